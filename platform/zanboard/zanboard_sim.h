/* Control calls of the simulated DSP board (platform/zanboard/sim), for tests.
 *
 * The simulated board is present when the environment variable ZAN_SIMULATE_CARDS names
 * "board" (or after zanBoardSimSetPresent(1)); by default it is a newer board with two outputs.
 * It plays nothing: in timed mode a thread of the library takes a block (when the marker word
 * is 1) once per block time at the board's rate; in step mode only zanBoardSimStep does. A
 * board that "never answers" opens and starts but takes nothing. The last block taken can be
 * read back. Tests reach these calls with dlsym.
 *
 * Any thread; each call takes the library's lock. */
#ifndef ZAN_PLATFORM_ZANBOARD_ZANBOARD_SIM_H
#define ZAN_PLATFORM_ZANBOARD_ZANBOARD_SIM_H

#include <stdint.h>

#include "platform/zanboard/zanboard.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Closes the board and forgets every setting. */
void zanBoardSimReset(void);
void zanBoardSimSetPresent(int present);
void zanBoardSimSetCaps(uint32_t capability, uint32_t outputs);
void zanBoardSimSetNeverAnswers(int never);
/* 1: the library's thread paces the blocks; 0: only zanBoardSimStep takes them. */
void zanBoardSimSetTimed(int timed);
/* Step mode: takes one block when the board is open and started and the marker word is 1;
 * 1 when taken (the notification has then returned). */
int zanBoardSimStep(void);
/* The last block taken: copies up to `count` words into `out`; returns 256, or 0 before the
 * first block. */
int32_t zanBoardSimReadTaken(uint16_t* out, int32_t count);
int64_t zanBoardSimTaken(void);
int zanBoardSimIsOpen(void);
int zanBoardSimOpenCount(void);
/* Frames and mode of the last zanBoardOpen. */
int zanBoardSimOpenFrames(void);
int zanBoardSimOpenMode(void);
/* The rate code in effect (6, 32000 Hz, until one is given) and how many were given. */
int zanBoardSimRateCode(void);
int zanBoardSimRateCalls(void);

#ifdef __cplusplus
}
#endif

#endif
