/* The interface of the plug-in library libzanx.so: four C functions a host program calls.
 *
 * Shared by the plug-in, the host zanhost and the tests. Plain C with the platform's C calling
 * convention (x86-64 System V); the four names are exported undecorated, and nothing else is.
 * Samples are little-endian and interleaved (left, right).
 *
 * Results and waits (any host thread may call any of them):
 *
 * CreateZandorineWindow: opens the window and the ensemble and starts the engine, 16-bit stereo
 *   at 44100 Hz until SetAudioFormat takes a format. Returns 1 once the window is up and its
 *   start-up ensemble open (a second call while a window is open returns 1 and starts nothing);
 *   0 when the window could not start: no display (neither DISPLAY nor QT_QPA_PLATFORM set, or
 *   the X server that DISPLAY names does not answer), the host runs a user interface on the
 *   same toolkit, or the application ended before its start-up. A failure prints one line on
 *   stderr. Waits for the window to be up.
 * SetAudioFormat: takes a new host format: tag 1 or 3, 1 or 2 channels, 1 to 715827882 Hz
 *   (INT_MAX / 3). Returns 1 when taken; 0 when refused (any other tag, channel count or
 *   rate), when no window is running or when `format` is null. A refused format keeps the
 *   earlier one's rate and rate menu, but from then on AudioTransform leaves every block as it
 *   came until a format is taken. Waits for a window that CreateZandorineWindow is opening,
 *   then for the window's thread to apply the format.
 * AudioTransform: runs one block through the ensemble, in place, in the caller's thread: it
 *   reads and writes exactly `length` frames of the format in force, never more. Returns 1
 *   when done (a stopped engine, or a refused format, leaves the buffer as it came); 0 when no
 *   window is running, `block` is null, or its buffer is null for a non-zero length. Waits only
 *   for the engine lock (an edit of the ensemble), never for the window's thread.
 * DestroyZandorineWindow: closes the window (a modified ensemble asks to be saved first; open
 *   dialogs are cancelled). Returns 1 once closed, 0 when no window is open. Waits for the
 *   close and for any AudioTransform still running.
 *
 * CreateZandorineWindow and DestroyZandorineWindow are serialised with each other; the plug-in
 * waits for a host thread only to let a running AudioTransform end.
 */
#ifndef ZANDORINE_PLATFORM_HOST_ZANX_H
#define ZANDORINE_PLATFORM_HOST_ZANX_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ZanxBlock { /* AudioTransform's record, 16 bytes */
  void* buffer;            /* 0: interleaved frames, changed in place */
  uint32_t length;         /* 8: frames */
} ZanxBlock;

typedef struct ZanxFormat { /* SetAudioFormat's record: a WAV "fmt " chunk body, 16 bytes;
                               only bytes 0-7 are read, so a host may pass just those */
  uint16_t formatTag;       /* 0: 1 = 16-bit signed PCM, 3 = 32-bit float */
  uint16_t channels;        /* 2: 1 or 2 */
  uint32_t samplesPerSec;   /* 4 */
  uint32_t avgBytesPerSec;  /* 8: not read */
  uint16_t blockAlign;      /* 12: not read */
  uint16_t bitsPerSample;   /* 14: not read (tag 1 is always 16-bit) */
} ZanxFormat;

#ifdef __cplusplus
#define ZANX_STATIC_ASSERT static_assert
#else
#define ZANX_STATIC_ASSERT _Static_assert
#endif
ZANX_STATIC_ASSERT(sizeof(ZanxBlock) == 16, "ZanxBlock is 16 bytes");
ZANX_STATIC_ASSERT(offsetof(ZanxBlock, buffer) == 0, "ZanxBlock.buffer at 0");
ZANX_STATIC_ASSERT(offsetof(ZanxBlock, length) == 8, "ZanxBlock.length at 8");
ZANX_STATIC_ASSERT(sizeof(ZanxFormat) == 16, "ZanxFormat is 16 bytes");
ZANX_STATIC_ASSERT(offsetof(ZanxFormat, formatTag) == 0, "ZanxFormat.formatTag at 0");
ZANX_STATIC_ASSERT(offsetof(ZanxFormat, channels) == 2, "ZanxFormat.channels at 2");
ZANX_STATIC_ASSERT(offsetof(ZanxFormat, samplesPerSec) == 4, "ZanxFormat.samplesPerSec at 4");
ZANX_STATIC_ASSERT(offsetof(ZanxFormat, avgBytesPerSec) == 8, "ZanxFormat.avgBytesPerSec at 8");
ZANX_STATIC_ASSERT(offsetof(ZanxFormat, blockAlign) == 12, "ZanxFormat.blockAlign at 12");
ZANX_STATIC_ASSERT(offsetof(ZanxFormat, bitsPerSample) == 14, "ZanxFormat.bitsPerSample at 14");
#undef ZANX_STATIC_ASSERT

/* The bytes of a format record that SetAudioFormat reads. */
#define ZANX_FORMAT_READ_BYTES 8

int CreateZandorineWindow(intptr_t ignored);
int DestroyZandorineWindow(intptr_t ignored);
int AudioTransform(const ZanxBlock* block);
int SetAudioFormat(const ZanxFormat* format);

/* The exports' types, for dlsym. */
typedef int (*ZanxCreateFn)(intptr_t ignored);
typedef int (*ZanxDestroyFn)(intptr_t ignored);
typedef int (*ZanxTransformFn)(const ZanxBlock* block);
typedef int (*ZanxSetFormatFn)(const ZanxFormat* format);

#ifdef __cplusplus
}
#endif

#endif /* ZANDORINE_PLATFORM_HOST_ZANX_H */
