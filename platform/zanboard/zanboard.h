/* The DSP board's library (libzanboard.so), as the board port calls it.
 *
 * The port hands the board one buffer of 257 unsigned 16-bit words: 256 sample words and a
 * marker word behind them. Once started, the board takes the block whenever the marker word
 * is 1 (it copies the 256 words and clears the marker), and calls `notify(context)` for each
 * block taken, from its own context; the notification never waits for anything. A transfer
 * that stopped (no block taken for a while) is restarted with zanBoardStart.
 *
 * zanBoardClose returns after a notification in progress has returned, so the port may free
 * its buffer afterwards; it ignores handles that are closed or unknown. A rate code given for a
 * closed handle holds from the next zanBoardOpen.
 *
 * Plain C, so that a board library of any origin can stand behind it. */
#ifndef ZAN_PLATFORM_ZANBOARD_ZANBOARD_H
#define ZAN_PLATFORM_ZANBOARD_ZANBOARD_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The board's capabilities: a capability number below 256 is an old board (fixed rates, one
 * output); `outputs` is 1 or 2. */
typedef struct ZanBoardCaps {
  uint32_t reserved0;
  uint32_t capability;
  uint32_t reserved2;
  uint32_t outputs;
} ZanBoardCaps;

typedef int32_t ZanBoardHandle;
typedef void (*ZanBoardNotify)(void* context);

void zanBoardCaps(ZanBoardCaps* caps);
/* Opens the board on `buffer` (257 words) with `frames` frames per block of `mode` words (1
 * or 2); 0 on success, with the handle filled. `reserved` is 0. */
int zanBoardOpen(uint16_t* buffer, int frames, int mode, ZanBoardNotify notify, void* context,
                 ZanBoardHandle* handle, int reserved);
/* Starts or restarts the transfer; `how` is 5. */
void zanBoardStart(ZanBoardHandle handle, int how);
/* Selects the rate of an old board: 320000 / (16 - code) Hz. */
void zanBoardSampleRate(ZanBoardHandle handle, uint16_t code);
void zanBoardClose(ZanBoardHandle handle);

#ifdef __cplusplus
}
#endif

#endif
