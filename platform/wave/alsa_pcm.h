// The one wave format on an ALSA PCM, shared by the wave backend and libzands.so.
#pragma once

#include <alsa/asoundlib.h>

// Sets 16-bit stereo at 44100 Hz with `access` on `pcm`. With a buffer time (µs) it also asks
// for a buffer near it and a period of a quarter of it, and applies the parameters; without,
// it only tests that the device takes the format. False when refused.
bool SetWaveFormat(snd_pcm_t* pcm, snd_pcm_access_t access, unsigned bufferUs = 0);
