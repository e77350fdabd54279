// zanhost: a plug-in host without a user interface of its own.
//
// It loads libzanx.so (from its own folder, or --plugin PATH) with dlopen, opens the plug-in's
// window (CreateZandorineWindow), hands it the format (SetAudioFormat) and feeds it blocks
// (AudioTransform): from a WAV file, as fast as they go, or from a capture device until Enter
// or SIGINT; the processed blocks go to a WAV file or a playback device. Then it closes the
// window (DestroyZandorineWindow) and unloads the library.
//
//   zanhost [--input FILE.wav | --capture PCM] [--output FILE.wav | --playback PCM]
//           [--block N] [--rate HZ] [--channels 1|2] [--format s16|float] [--plugin PATH]
//   zanhost --help
//
// Without --input the source is the capture device ("default" unless --capture names one),
// without --output the playback device likewise. --rate, --channels and --format set the
// capture device's format (44100 Hz, 2, s16 by default); a WAV input brings its own. The
// output is opened only once the plug-in has taken the format, so a run that fails before
// leaves no output file. SIGTERM ends a run as SIGINT does, with the output finished.
//
// Exit status: 0 done (--help too); 1 the plug-in cannot be loaded or its window cannot open;
// 2 bad options, an input the plug-in cannot take (a WAV file that is not 16-bit or float,
// mono or stereo, or a format SetAudioFormat refuses), a device that does not open, or an
// output that cannot be written.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host/host_wav.h"

inline constexpr int kHostDone = 0;
inline constexpr int kHostPlugInFailed = 1;
inline constexpr int kHostBadInput = 2;

struct THostOptions {
  std::string input;  // a WAV file, or empty
  std::string capture = "default";
  std::string output;  // a WAV file, or empty
  std::string playback = "default";
  std::string plugin;        // empty: libzanx.so beside zanhost
  uint32_t block = 512;      // frames per AudioTransform
  THostFormat deviceFormat;  // the capture device's format
  bool help = false;         // --help: the usage, nothing run
};

// Reads the command line; false with the reason in `error`.
bool ParseHostOptions(int argc, char** argv, THostOptions& options, std::string& error);
// The usage text.
const char* HostUsage();
// Runs the host; the exit status.
int RunHost(const THostOptions& options);
