/* Control calls of the simulated Audiowerk8 library (platform/aw8/sim), for tests.
 *
 * The simulated card is present when the environment variable ZAN_SIMULATE_CARDS names "aw8"
 * (or after aw8SimSetPresent(1)). It plays nothing: in timed mode a thread of the library
 * delivers the events 0, 1 and 3 once per buffer at 44100 Hz; in step mode (the default for
 * tests) nothing happens until aw8SimStep delivers one block on the calling thread. The
 * output areas of the last block can be read back. Tests reach these calls with dlsym.
 *
 * Any thread; each call takes the library's lock. */
#ifndef ZAN_PLATFORM_AW8_AW8_SIM_H
#define ZAN_PLATFORM_AW8_AW8_SIM_H

#include <stdint.h>

#include "platform/aw8/aw8.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Closes the card and forgets every setting: absent unless ZAN_SIMULATE_CARDS names "aw8",
 * timed mode, the reported length 2 x buffer frames. */
void aw8SimReset(void);
void aw8SimSetPresent(int present);
/* 1: the library's thread delivers blocks in time; 0: only aw8SimStep does. */
void aw8SimSetTimed(int timed);
/* The length the card reports with each event (16-bit values); 0: twice the buffer frames. */
void aw8SimSetReportedLength(int32_t length);
/* Step mode: delivers one block (events 0, 1, 3) on the calling thread when the card is open
 * and started. 1 when delivered. */
int aw8SimStep(void);
/* The input the card delivers at event 0: `count` values (two per frame), repeated. */
void aw8SimSetInput(const int16_t* values, int32_t count);
/* The last block's output area (channels 1 to 4) and what the callback copied for channels 5
 * to 8, four values per frame: copies up to `count` values into `out`, returns how many the
 * block had. */
int32_t aw8SimReadArea(int16_t* out, int32_t count);
int32_t aw8SimReadSecond(int16_t* out, int32_t count);
/* Counters: blocks delivered, and the calls OpenAW8, StartAW8, StopAW8, CloseAW8 so far. */
int64_t aw8SimBlocks(void);
int aw8SimOpenCount(void);
int aw8SimIsOpen(void);
int aw8SimIsStarted(void);
/* The block of the last OpenAW8 and the length of the last SetBufferLenAW8. */
Aw8OpenBlock aw8SimLastOpen(void);
int32_t aw8SimBufferLen(void);

#ifdef __cplusplus
}
#endif

#endif
