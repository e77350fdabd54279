/* The Audiowerk8 card library (libzanaw8.so), as the Audiowerk8 port calls it.
 *
 * One card per process. The port sets the buffer length, opens the card with its callback and
 * starts it; from then on the library calls the callback once per event from its own context:
 *   0  input data ready: `data` holds `length` 16-bit values (stereo, two per frame);
 *   1  start of a block: `data` is the card's output area for channels 1 to 4, four values
 *      per frame, `length` / 2 frames;
 *   3  second output wanted: the callback copies channels 5 to 8 to `data`, four per frame.
 * Other event codes may come; they carry no data. StopAW8 and CloseAW8 return only after a
 * callback in progress has returned, so the port may free its buffers after either.
 *
 * Plain C, so that a card library of any origin can stand behind it. */
#ifndef ZAN_PLATFORM_AW8_AW8_H
#define ZAN_PLATFORM_AW8_AW8_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* What the callback receives: the opener's user value, the event's data, its length in 16-bit
 * values and the event code. */
typedef struct Aw8Record {
  void* user;
  int16_t* data;
  int32_t length;
  int32_t event;
} Aw8Record;

typedef void (*Aw8Callback)(const Aw8Record* record);

/* The block OpenAW8 reads: user value, callback, buffer length in frames, mode (1 safe, 0 fast)
 * and input (1 analog, 0 digital). */
typedef struct Aw8OpenBlock {
  void* user;
  Aw8Callback callback;
  int32_t bufferFrames;
  int32_t mode;
  int32_t analogInput;
} Aw8OpenBlock;

/* Non-zero when a card is present (the argument is 1). */
int SupportedAW8(int version);
/* The buffer length in frames for the next OpenAW8. */
void SetBufferLenAW8(int frames);
/* Opens the card; the callback is called with the block's user value from StartAW8 on. */
int OpenAW8(const Aw8OpenBlock* block);
void StartAW8(void);
void StopAW8(void);
void CloseAW8(void);

#ifdef __cplusplus
}
#endif

#endif
