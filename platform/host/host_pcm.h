// zanhost's sound devices: a capture source and a playback sink on ALSA PCM devices (any
// ALSA name, so PipeWire and PulseAudio work through their ALSA plugins), and the stop request
// that ends a run: Enter on the terminal, SIGINT or SIGTERM.
//
// The capture source reads until a stop is requested; an overrun is recovered and counted as
// silence lost, never as the end. The playback sink recovers from underruns the same way.
//
// Main thread of zanhost.
#pragma once

#include <alsa/asoundlib.h>

#include <string>

#include "platform/host/host_wav.h"

// Installs the handler of SIGINT and SIGTERM and starts watching the terminal: after this,
// StopRequested turns true on either signal or once a line is entered. A standard input at
// its end (not a terminal, nothing more to read) is no longer watched.
void WatchForStop();
bool StopRequested();

class THostPcm {
 public:
  ~THostPcm();
  // Opens `device` for capture or playback in `format` (interleaved frames, about 50 ms of
  // buffer); false with the reason in `error`.
  bool Open(const std::string& device, bool capture, const THostFormat& format, std::string& error);

 protected:
  snd_pcm_t* pcm = nullptr;
  THostFormat format;
};

class THostCapture final : public THostPcm, public IHostSource {
 public:
  const THostFormat& Format() const override { return format; }
  // Blocks until `count` frames are in; 0 once a stop is requested or the device fails.
  uint32_t Read(void* destination, uint32_t count) override;
};

class THostPlayback final : public THostPcm, public IHostSink {
 public:
  bool Write(const void* frames, uint32_t count) override;
  // Plays what is queued to its end.
  bool Close(std::string& error) override;
};
