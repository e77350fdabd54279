// zanhost's options, the loading of the plug-in and the block loop.
#include "platform/host/host_run.h"

#include <dlfcn.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/host/host_pcm.h"
#include "platform/host/zanx_library.h"

namespace {

// 1048576 frames. At 8 bytes per frame (stereo float), Stream's buffer is at most 8 MiB.
constexpr uint32_t kMaxBlock = 1u << 20;

// A whole number from `min` to `max`.
bool ParseNumber(const char* text, uint32_t min, uint32_t max, uint32_t& value) {
  char* end = nullptr;
  errno = 0;
  const unsigned long long parsed = std::strtoull(text, &end, 10);
  // Rejects overflow (errno), no digits, trailing text ("12x"), a leading minus that strtoull
  // would wrap, and anything outside min..max. For example, "512" gives 512.
  if (errno || end == text || *end || text[0] == '-' || parsed < min || parsed > max) return false;
  value = uint32_t(parsed);
  return true;
}

// A text stored as given.
template <std::string THostOptions::*text>
bool TakeText(const char* value, THostOptions& options) {
  // One instantiation per string field; the pointer-to-member picks which field is set.
  options.*text = value;
  return true;
}

bool TakeBlock(const char* value, THostOptions& options) {
  return ParseNumber(value, 1, kMaxBlock, options.block);
}

bool TakeRate(const char* value, THostOptions& options) {
  return ParseNumber(value, 1, INT_MAX / 3, options.deviceFormat.rate);
}

bool TakeChannels(const char* value, THostOptions& options) {
  uint32_t channels = 0;
  if (!ParseNumber(value, 1, 2, channels)) return false;
  options.deviceFormat.channels = int(channels);
  return true;
}

bool TakeFormat(const char* value, THostOptions& options) {
  // Both comparisons are nonzero only when the value is neither name.
  if (std::strcmp(value, "s16") && std::strcmp(value, "float")) return false;
  options.deviceFormat.isFloat = !std::strcmp(value, "float");
  return true;
}

// An option that takes a value, and the function that checks the value (false: refused) and
// stores it.
struct TValueOption {
  const char* name;
  bool (*take)(const char* value, THostOptions& options);
};

// Searched linearly by exact name; each option takes the argument that follows it.
constexpr TValueOption kValueOptions[] = {
    {"--input", TakeText<&THostOptions::input>},
    {"--capture", TakeText<&THostOptions::capture>},
    {"--output", TakeText<&THostOptions::output>},
    {"--playback", TakeText<&THostOptions::playback>},
    {"--plugin", TakeText<&THostOptions::plugin>},
    {"--block", TakeBlock},
    {"--rate", TakeRate},
    {"--channels", TakeChannels},
    {"--format", TakeFormat},
};

const TValueOption* FindValueOption(const std::string& name) {
  for (const TValueOption& option : kValueOptions) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

std::string PlugInPath(const THostOptions& options) {
  if (!options.plugin.empty()) return options.plugin;
  std::error_code error;
  // zanhost's own path. On failure the path is empty, and the result is the bare name
  // "libzanx.so".
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return (self.parent_path() / "libzanx.so").string();
}

ZanxFormat FormatRecord(const THostFormat& format) {
  ZanxFormat record{};
  record.formatTag = format.Tag();
  record.channels = uint16_t(format.channels);
  record.samplesPerSec = format.rate;
  // For example, 44100 Hz stereo 16-bit gives 4-byte frames, 176400 bytes per second and a
  // blockAlign of 4.
  record.avgBytesPerSec = format.rate * format.FrameBytes();
  record.blockAlign = uint16_t(format.FrameBytes());
  record.bitsPerSample = format.BitsPerSample();
  return record;
}

std::unique_ptr<IHostSource> OpenSource(const THostOptions& options, std::string& error) {
  // --input wins over the capture device, and the capture format options are then unused.
  if (!options.input.empty()) {
    auto file = std::make_unique<THostWavReader>();
    if (!file->Open(options.input, error)) return nullptr;
    return file;
  }
  auto device = std::make_unique<THostCapture>();
  if (!device->Open(options.capture, true, options.deviceFormat, error)) return nullptr;
  return device;
}

std::unique_ptr<IHostSink> OpenSink(const THostOptions& options, const THostFormat& format,
                                    std::string& error) {
  if (!options.output.empty()) {
    auto file = std::make_unique<THostWavWriter>();
    if (!file->Open(options.output, format, error)) return nullptr;
    return file;
  }
  auto device = std::make_unique<THostPlayback>();
  if (!device->Open(options.playback, false, format, error)) return nullptr;
  return device;
}

// Blocks from the source through the plug-in into the sink, until the source ends or a stop
// is requested; false when the sink refuses a block.
bool Stream(const TZanxLibrary& plugIn, IHostSource& source, IHostSink& sink,
            uint32_t blockFrames) {
  // The sink is opened in the source's format, so one buffer serves the read, the in-place
  // transform and the write.
  std::vector<uint8_t> buffer(size_t(blockFrames) * source.Format().FrameBytes());
  while (!StopRequested()) {
    // A WAV source can return a short last block; 0 ends the stream.
    const uint32_t frames = source.Read(buffer.data(), blockFrames);
    if (frames == 0) break;
    const ZanxBlock block{buffer.data(), frames};
    plugIn.transform(&block);
    if (!sink.Write(buffer.data(), frames)) return false;
  }
  return true;
}

// With the window open: the format, then the sink (made only now, so that a run that fails
// before leaves no output behind) and the blocks.
int RunWindow(const THostOptions& options, const TZanxLibrary& plugIn, IHostSource& source) {
  const THostFormat& input = source.Format();
  const ZanxFormat format = FormatRecord(input);
  // A refused format exits with 2 before any output exists.
  if (!plugIn.setFormat(&format)) {
    std::fprintf(stderr, "zanhost: the plug-in cannot take the input's format (%s, %d %s, %u Hz)\n",
                 input.isFloat ? "float" : "16-bit", input.channels,
                 input.channels == 1 ? "channel" : "channels", input.rate);
    return kHostBadInput;
  }
  std::string error;
  std::unique_ptr<IHostSink> sink = OpenSink(options, input, error);
  if (!sink) {
    std::fprintf(stderr, "zanhost: %s\n", error.c_str());
    return kHostBadInput;
  }
  // Only a capture source needs the hint; a file source ends by itself.
  if (options.input.empty()) std::fprintf(stderr, "zanhost: playing through; Enter ends\n");
  const bool streamed = Stream(plugIn, source, *sink, options.block);
  // Close runs even after a failed stream, so a WAV header is still finalized and the file is
  // closed.
  const bool closed = sink->Close(error);
  if (streamed && closed) return kHostDone;
  // When Close succeeded, the failure was a refused write; otherwise Close's own reason is shown.
  std::fprintf(stderr, "zanhost: %s\n", closed ? "the output cannot be written" : error.c_str());
  return kHostBadInput;
}

}  // namespace

const char* HostUsage() {
  return "usage: zanhost [--input FILE.wav | --capture PCM] [--output FILE.wav | --playback PCM]\n"
         "               [--block N] [--rate HZ] [--channels 1|2] [--format s16|float]\n"
         "               [--plugin PATH]\n"
         "       zanhost --help\n";
}

bool ParseHostOptions(int argc, char** argv, THostOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    // --help takes no value; the remaining options are still checked, and main looks at the flag
    // only after parsing succeeds.
    if (name == "--help") {
      options.help = true;
      continue;
    }
    const TValueOption* option = FindValueOption(name);
    if (!option) {
      error = "unknown option: " + name;
      return false;
    }
    if (i + 1 >= argc) {
      error = "option " + name + " needs a value";
      return false;
    }
    if (!option->take(argv[i + 1], options)) {
      error = "bad value for option " + name + ": " + argv[i + 1];
      return false;
    }
    // Skips the value just consumed.
    ++i;
  }
  return true;
}

int RunHost(const THostOptions& options) {
  std::string error;
  // Handlers go in first, so a signal during setup only marks a stop instead of killing the
  // process.
  WatchForStop();
  std::unique_ptr<IHostSource> source = OpenSource(options, error);
  // The source is opened before the plug-in is loaded, so a bad input exits with 2 without loading
  // it.
  if (!source) {
    std::fprintf(stderr, "zanhost: %s\n", error.c_str());
    return kHostBadInput;
  }
  TZanxLibrary plugIn;
  if (!OpenZanxLibrary(PlugInPath(options), plugIn, error)) {
    std::fprintf(stderr, "zanhost: %s\n", error.c_str());
    return kHostPlugInFailed;
  }
  int status = kHostPlugInFailed;
  if (plugIn.create(0)) {
    status = RunWindow(options, plugIn, *source);
    // destroy is called only when create succeeded, and always before dlclose unloads the code it
    // runs.
    plugIn.destroy(0);
  } else {
    std::fprintf(stderr, "zanhost: the plug-in's window did not open\n");
  }
  dlclose(plugIn.handle);
  return status;
}
