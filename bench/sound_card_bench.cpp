// The sound-card port as a player hears it: the standard patch (bench/standard_patch.h) at N
// voices played through TMultiMedia into an ALSA device, normally a private PipeWire's null
// sink that bench/sound_card_bench.sh starts. Not a test: it needs a running sound server.
//
//   bench_sound_card --voices=N [--delay=MS] [--resolution=MS] [--hold=S] [--keys=K]
//   bench_sound_card --gaps=FILE.wav --hold=S
//
// The first form holds every voice's note for S seconds (10 by default), then releases and
// presses the key K times (8 by default), and prints one line: the voices, the play-ahead and
// resolution, whether the audio threads got real-time priority, key to sound (median and
// largest of the K presses, in ms), the underruns the device reported, the dropouts the port
// counted (underruns, and blocks handed over when the device had all but run dry), the longest
// pause between two blocks the program handed to the device, and how often a thread
// of the audio threads' priority that does nothing but sleep one sound-server cycle (128
// frames) woke more than a cycle late, and how late the worst wake-up was: what the machine
// does to real-time threads, the server's included, while the run lasts. Key to sound is the
// time from the key (the gates set through their setters, as the MIDI thread does) until the
// first frame of the first block computed after it plays: the device completes a block when it
// has played it, so that moment is the block's completion less its own length.
//
// The second form reads a 16-bit stereo WAV recorded from the sink while the note was held
// and prints the silent gaps of 1 ms or more within the S seconds after the sound began.
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/standard_patch.h"
#include "drivers/multimedia.h"
#include "engine/engine_core.h"
#include "model/settings.h"
#include "platform/kernel/thread_queue.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kGapFrames = 44;        // 1 ms at 44.1 kHz
constexpr int kSilentBelow = 4;       // sample magnitude counted as silence
constexpr int kSoundAbove = 200;      // the first sample of the sound
constexpr auto kReleaseTime = 400ms;  // the envelope's release has ended by then
constexpr int kRate44100 = 8;         // the port's rate code of 44100 Hz
constexpr auto kServerCycle = std::chrono::nanoseconds(128 * 1000000000LL / 44100);

struct TOptions {
  int voices = 16;
  int delay = TMultiMedia::kDefaultOutDelay;
  int resolution = TMultiMedia::kDefaultResolution;
  int hold = 10;
  int keys = 8;
  std::string gaps;
};

TOptions ReadOptions(int argc, char** argv) {
  TOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&](const char* name) -> const char* {
      const std::string prefix = std::string("--") + name + "=";
      return arg.rfind(prefix, 0) == 0 ? argv[i] + prefix.size() : nullptr;
    };
    if (const char* v = value("voices")) options.voices = std::atoi(v);
    if (const char* v = value("delay")) options.delay = std::atoi(v);
    if (const char* v = value("resolution")) options.resolution = std::atoi(v);
    if (const char* v = value("hold")) options.hold = std::atoi(v);
    if (const char* v = value("keys")) options.keys = std::atoi(v);
    if (const char* v = value("gaps")) options.gaps = v;
  }
  return options;
}

// The samples of a 16-bit WAV file's data chunk (empty when it has none).
std::vector<int16_t> ReadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  for (size_t at = 12; at + 8 <= bytes.size();) {
    uint32_t size;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
      const size_t length = std::min<size_t>(size, bytes.size() - at - 8);
      std::vector<int16_t> samples(length / 2);
      std::memcpy(samples.data(), bytes.data() + at + 8, samples.size() * 2);
      return samples;
    }
    at += 8 + size + (size & 1);
  }
  return {};
}

// Silent stretches of kGapFrames frames or more in the `seconds` after the sound began;
// `heard` is set to the seconds of sound looked at.
int CountGaps(const std::vector<int16_t>& samples, int seconds, double& heard) {
  const size_t frames = samples.size() / 2;
  const auto loud = [&](size_t f, int level) {
    return std::abs(samples[2 * f]) >= level || std::abs(samples[2 * f + 1]) >= level;
  };
  size_t start = 0;
  while (start < frames && !loud(start, kSoundAbove)) ++start;
  const size_t end = std::min(frames, start + static_cast<size_t>(seconds) * 44100);
  heard = static_cast<double>(end - start) / 44100.0;
  int gaps = 0, silent = 0;
  for (size_t f = start; f < end; ++f) {
    silent = loud(f, kSilentBelow) ? 0 : silent + 1;
    if (silent == kGapFrames) ++gaps;
  }
  return gaps;
}

IAudioInOut* NewPort(int, KEnsemble& ensemble) {
  return NewMultiMedia(ensemble);
}
IEngineCore* NewCore() {
  return NewEngineCore();
}
constexpr TEngineFactory kFactory{&NewCore, &NewPort};

// Settings of their own, in a temporary folder removed at the end: the default device at the
// delays asked for.
class TBenchSettings {
 public:
  explicit TBenchSettings(const TOptions& options) {
    char pattern[] = "/tmp/zan_bench_XXXXXX";
    folder = mkdtemp(pattern);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    OpenAppRegKey("Software\\Velloran\\ZandorineBench");
    WriteRegStr("MmeOutPort", "ALSA: default");
    WriteRegInt("MmeOutDelay", options.delay);
    WriteRegInt("MmeResolution", options.resolution);
  }
  ~TBenchSettings() {
    CloseAppRegKey();
    std::filesystem::remove_all(folder);
  }

 private:
  std::string folder;
};

// A thread at the audio threads' priority that sleeps one server cycle at a time and counts
// the wake-ups that came more than a cycle late.
class TWakeProbe {
 public:
  TWakeProbe() : thread([this] { Run(); }) { SetTimeCriticalPriority(thread.native_handle()); }
  ~TWakeProbe() { Stop(); }
  void Stop() {
    stop.store(true);
    if (thread.joinable()) thread.join();
  }
  int Late() const { return late; }
  double WorstMs() const { return std::chrono::duration<double, std::milli>(worst).count(); }

 private:
  void Run() {
    timespec due;
    clock_gettime(CLOCK_MONOTONIC, &due);
    while (!stop.load()) {
      due.tv_nsec += kServerCycle.count();
      if (due.tv_nsec >= 1000000000) {
        due.tv_nsec -= 1000000000;
        ++due.tv_sec;
      }
      clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr);
      timespec now;
      clock_gettime(CLOCK_MONOTONIC, &now);
      const auto lateBy = std::chrono::seconds(now.tv_sec - due.tv_sec) +
                          std::chrono::nanoseconds(now.tv_nsec - due.tv_nsec);
      worst = std::max(worst, lateBy);
      if (lateBy > kServerCycle) {
        ++late;
        due = now;  // go on from now rather than catch up
      }
    }
  }

  std::atomic<bool> stop{false};
  int late = 0;
  std::chrono::nanoseconds worst{0};
  std::thread thread;
};

// A thread at the audio threads' priority that looks every half millisecond at the blocks
// the port has handed over and keeps the longest time the count stood still: what the sink
// heard late even when every frame came whole.
class TWritePause {
 public:
  explicit TWritePause(const TMultiMedia& port) : port(port), thread([this] { Run(); }) {
    SetTimeCriticalPriority(thread.native_handle());
  }
  ~TWritePause() { Stop(); }
  void Stop() {
    stop.store(true);
    if (thread.joinable()) thread.join();
  }
  double LongestMs() const { return std::chrono::duration<double, std::milli>(longest).count(); }

 private:
  void Run() {
    int64_t blocks = port.BlocksWritten();
    auto since = Clock::now();
    while (!stop.load()) {
      std::this_thread::sleep_for(500us);
      const auto now = Clock::now();
      const int64_t seen = port.BlocksWritten();
      if (seen == blocks) continue;
      longest =
          std::max(longest, std::chrono::duration_cast<std::chrono::nanoseconds>(now - since));
      blocks = seen;
      since = now;
    }
  }

  const TMultiMedia& port;
  std::atomic<bool> stop{false};
  std::chrono::nanoseconds longest{0};
  std::thread thread;
};

// Milliseconds from one press of the key until its first block plays; negative when the
// device played nothing for a second.
double PressOnce(TStandardPatch& patch, TMultiMedia& port) {
  patch.Gate(false);
  std::this_thread::sleep_for(kReleaseTime);
  const int64_t block = port.BlocksWritten() + 1;
  const auto pressed = Clock::now();
  patch.Gate(true);
  while (port.OutputBlocksDone() < block) {
    if (Clock::now() - pressed > 1s) return -1;
    std::this_thread::sleep_for(100us);
  }
  const auto played = Clock::now();
  const double blockMs = port.LongFrames() * 1000.0 / 44100.0;
  return std::max(0.0,
                  std::chrono::duration<double, std::milli>(played - pressed).count() - blockMs);
}

int Play(const TOptions& options, const char* program) {
  TBenchSettings settings(options);
  bool refused = false;
  TMultiMediaEnv& env = MultiMediaEnv();
  env.dsFolder = (std::filesystem::absolute(program).parent_path() / "../drivers").string();
  env.notice = [](const TStr& text) { std::fprintf(stderr, "notice: %s\n", text.CStr()); };
  env.trace = [&](const TStr&) { refused = true; };
  KEnsemble ensemble(kFactory);
  auto& port = dynamic_cast<TMultiMedia&>(ensemble.GetAudioInOut());
  if (port.GetOutputIndex() == 0) {
    std::fprintf(stderr, "no ALSA default device\n");
    return 1;
  }
  port.SetRate(kRate44100);
  port.StartAudio();
  TWakeProbe probe;
  TWritePause pause(port);
  TStandardPatch patch(ensemble, options.voices);
  std::this_thread::sleep_for(std::chrono::seconds(options.hold));
  std::vector<double> presses;
  for (int k = 0; k < options.keys; ++k) {
    const double ms = PressOnce(patch, port);
    if (ms < 0) {
      std::fprintf(stderr, "the device plays nothing\n");
      return 1;
    }
    presses.push_back(ms);
  }
  port.PollDevice();
  const int underruns = port.GetDeviceStatus().underruns;
  const int dropouts = port.GetDropouts();
  pause.Stop();
  port.StopAudio();
  probe.Stop();
  std::sort(presses.begin(), presses.end());
  const double median = presses.empty() ? 0 : presses[presses.size() / 2];
  const double largest = presses.empty() ? 0 : presses.back();
  std::printf(
      "voices %2d  play-ahead %3d ms  resolution %2d ms  real-time %-3s  "
      "key to sound median %5.1f ms  max %5.1f ms  underruns %d  dropouts %d  longest pause "
      "%.1f ms  late wake-ups %d (worst %.1f ms)\n",
      options.voices, options.delay, options.resolution, refused ? "no" : "yes", median, largest,
      underruns, dropouts, pause.LongestMs(), probe.Late(), probe.WorstMs());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const TOptions options = ReadOptions(argc, argv);
  if (!options.gaps.empty()) {
    double heard = 0;
    const int gaps = CountGaps(ReadWav(options.gaps), options.hold, heard);
    std::printf("gaps %d in %.1f s\n", gaps, heard);
    return 0;
  }
  return Play(options, argv[0]);
}
