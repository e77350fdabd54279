// The one wave format on an ALSA PCM, shared by the wave backend and libzands.so, and the
// guard that keeps a write into a dead pipe from ending the program.
#pragma once

#include <alsa/asoundlib.h>
#include <signal.h>

#include "platform/wave/wave_backend.h"

// Sets 16-bit stereo at 44100 Hz with `access` on `pcm`. With a layout it also asks for a
// period of at least layout->periodFrames and a buffer of at least layout->bufferFrames
// (nearest the device grants where it cannot), applies the parameters, asks to be woken
// every ServerCycleFrames of the granted layout, and lets an output start once it holds
// StartFrames of the granted layout (an input with its first frame); without one it only tests
// that the device takes the format.
// False when refused.
bool SetWaveFormat(snd_pcm_t* pcm, snd_pcm_access_t access, const TWaveLayout* layout = nullptr);

// The period and buffer `pcm` was granted, with `aheadFrames` as the play-ahead; 0 and 0 when
// its parameters are not set.
TWaveLayout GrantedLayout(snd_pcm_t* pcm, uint32_t aheadFrames);

// Blocks SIGPIPE for the calling thread while it lives: a file device writing into a pipe
// whose reader ended then fails with an error instead of ending the process. On destruction
// a SIGPIPE raised meanwhile is taken and the thread's mask restored.
class TSigPipeGuard {
 public:
  TSigPipeGuard();
  ~TSigPipeGuard();
  TSigPipeGuard(const TSigPipeGuard&) = delete;
  TSigPipeGuard& operator=(const TSigPipeGuard&) = delete;

 private:
  sigset_t previous;
};
