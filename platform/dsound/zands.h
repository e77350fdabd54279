/* libzands.so: the low-latency output library of the sound-card port.
 *
 * Nine plain C functions over ALSA playback devices opened for mmap access, and a tenth,
 * optional one that tells the library the caller's block and play-ahead. The program loads
 * the library by name at run time (dlopen) and takes the entry points; it works only when the
 * nine are there. One device is open at a time.
 *
 * DsLock hands out a region of `frames` 16-bit stereo frames to be filled, valid until
 * DsUnLock commits it; the region is always one contiguous, zero-filled staging block (second
 * is null). DsGetNumSamplesAhead counts the frames committed and not yet played. After DsStart
 * the device plays once it holds the play-ahead of DsSetLayout, and again so after it ran dry. No
 * call blocks: what the device cannot take yet stays staged and goes out with the next call. One
 * thread at a time (the port's pump, or its user-interface thread while the pump is stopped). */
#ifndef ZANDORINE_ZANDS_H
#define ZANDORINE_ZANDS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TDsRegion {
  void* first;
  int32_t firstFrames;
  void* second;
  int32_t secondFrames;
} TDsRegion;

/* Devices that take 16-bit stereo at 44100 Hz. */
int DsGetNumDevices(void);
/* The device's name; "" for an index outside the list. */
const char* DsGetDeviceName(int index);
/* Opens device `id` (its index in the list); non-zero on success. `unused` is ignored. */
int DsOpen(int id, void* unused);
void DsClose(void);
void DsStart(void);
void DsStop(void);
/* A region of `frames` frames (clamped to the staging size); null when no device is open,
 * also once the open device was lost (it failed in a way no recovery mends and was closed). */
TDsRegion* DsLock(int frames);
/* Commits the region of the last DsLock. */
void DsUnLock(void);
int DsGetNumSamplesAhead(void);
/* Optional: the period (at least one block of the caller) and the play-ahead, in frames, that
 * the next DsOpen asks the device for; 0 keeps the library's choice. */
void DsSetLayout(int periodFrames, int aheadFrames);

#ifdef __cplusplus
}
#endif

#endif
