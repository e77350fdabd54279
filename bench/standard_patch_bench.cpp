// The standard patch: one instrument of N voices, each a sawtooth through a resonant two-pole
// low-pass, shaped by an ADSR envelope and summed into the Audio Out, with one shared sine that
// sweeps the cutoff ±1 octave around 2 kHz. Built from the program's own modules and wires
// through the model, played by sending pitches and gates through the setters, and rendered at
// 44.1 kHz through the capture driver for 60 s of audio, for N = 1, 4, 16 and 64.
//
// Reports the CPU time per second of audio and per voice-frame (one voice computed for one
// frame). Every render must end without an overload hold and with sound at the output.
//
//   bench_standard_patch [--pd[=GEN_PY]] [--runs=R] [benchmark flags]
//   bench_standard_patch --digest
//
// --pd renders the same patch in Pure Data beside ours (the generator script gen.py of the peer
// patches, by default the one in shared/bench/peers beside the source tree): for every voice
// count ours, then Pure Data's, R times in turn (5 by default), so that a machine whose load
// changes meanwhile weighs on both alike. It prints the best and the median cost of each per
// voice-frame, their ratios, and the load average before and after. Pure Data's cost of a run
// is its CPU time for 60 s of audio less its time for 1 s (its start-up), over 59 s.
//
// --digest renders the patch once per voice count and prints a digest of the captured output
// (FNV-1a over its bytes): two builds of the engine that print the same digests computed the
// same bits.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/standard_patch.h"
#include "tests/engine/capture_device.h"

extern char** environ;

namespace {

constexpr int kRate = 44100;
constexpr int kSeconds = 60;
constexpr int kFrames = kRate * kSeconds;
constexpr uint32_t kBlockFrames = 64;

// Seconds of CPU time of this thread.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The patch of `voices` voices in an ensemble of its own, ready to render.
class TRenderedPatch {
 public:
  explicit TRenderedPatch(int voices) : ensemble(Factory()), patch(ensemble, voices) {
    Driver().SetMaxUsage(1 << 30);  // the usage limit must not stop a slow (profiled) run
  }

  // Renders `frames` frames in device-sized blocks, as a device thread calls the tick (the
  // driver looked up once, so that only the engine's time is measured).
  void Render(int frames) {
    TCaptureDriver& driver = Driver();
    for (int done = 0; done < frames; done += static_cast<int>(kBlockFrames)) {
      driver.RunBlock(std::min<uint32_t>(kBlockFrames, static_cast<uint32_t>(frames - done)));
    }
  }

  bool OverloadHeld() { return Driver().TakeOverloadNotice(); }
  // The largest magnitude captured on the left channel.
  float Peak() {
    const std::vector<float>& captured = Driver().Captured();
    float peak = 0.0f;
    for (size_t f = 0; f < Driver().CapturedFrames(); ++f) {
      peak = std::max(peak, std::fabs(captured[2 * f]));
    }
    return peak;
  }
  // FNV-1a (64 bits) over the bytes of everything captured.
  uint64_t Digest() {
    const std::vector<float>& captured = Driver().Captured();
    const auto* bytes = reinterpret_cast<const unsigned char*>(captured.data());
    uint64_t digest = 0xcbf29ce484222325u;
    for (size_t i = 0; i < captured.size() * sizeof(float); ++i) {
      digest = (digest ^ bytes[i]) * 0x100000001b3u;
    }
    return digest;
  }

 private:
  static const TEngineFactory& Factory() {
    TCaptureSettings& settings = CaptureSettings();
    settings.outputs = 2;
    settings.captureFrames = kFrames;
    return CaptureFactory();
  }
  TCaptureDriver& Driver() { return dynamic_cast<TCaptureDriver&>(ensemble.GetAudioInOut()); }

  KEnsemble ensemble;
  TStandardPatch patch;
};

constexpr int kVoiceCounts[] = {1, 4, 16, 64};

// ns per voice-frame of one render of `frames` frames.
double NsPerVoiceFrame(double seconds, int frames, int voices) {
  return seconds / (static_cast<double>(frames) * voices) * 1e9;
}

// Our ns per voice-frame for one render of the patch, checked for a hold and for sound.
double RenderOnce(TRenderedPatch& patch, int voices, int frames) {
  const double start = ThreadSeconds();
  patch.Render(frames);
  return NsPerVoiceFrame(ThreadSeconds() - start, frames, voices);
}

void BM_StandardPatch(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  TRenderedPatch patch(voices);
  for (auto _ : state) patch.Render(kFrames);
  if (patch.OverloadHeld()) state.SkipWithError("the engine held for overload");
  if (!(patch.Peak() > 0.01f)) state.SkipWithError("the output is silent");
  const double voiceFrames = static_cast<double>(kFrames) * voices;
  using benchmark::Counter;
  state.counters["cpu_per_audio_s"] =
      Counter(kSeconds, Counter::kIsIterationInvariantRate | Counter::kInvert);
  state.counters["s_per_voice_frame"] =
      Counter(voiceFrames, Counter::kIsIterationInvariantRate | Counter::kInvert);
}

BENCHMARK(BM_StandardPatch)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Arg(64)
    ->ArgName("voices")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// --- Pure Data side by side ------------------------------------------------------------

// Runs `argv` and returns its CPU seconds (user and system), or a negative value on failure.
double ChildSeconds(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1.0;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return -1.0;
  }
  auto seconds = [](const timeval& t) { return t.tv_sec + 1e-6 * t.tv_usec; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The Pure Data patch for `voices` and `seconds`, written by the generator: its file name, or
// empty when the generator failed.
std::string PdPatch(const std::string& gen, const std::filesystem::path& dir, int voices,
                    int seconds) {
  const std::string stem =
      (dir / ("pd-" + std::to_string(voices) + "-" + std::to_string(seconds))).string();
  const bool written = ChildSeconds({"python3", gen, "pd", "b64", std::to_string(voices),
                                     std::to_string(seconds), stem + ".wav", stem + ".pd"}) >= 0.0;
  return written ? stem + ".pd" : std::string();
}

// Pure Data's CPU seconds for one render of `patch`, negative on failure.
double PdSeconds(const std::string& patch) {
  return ChildSeconds({"pd", "-batch", "-noaudio", "-nomidi", "-nrt", "-stderr", "-open", patch});
}

// Pure Data's ns per voice-frame of one run: the 60 s render less the 1 s one (its start-up),
// over 59 s; negative on failure.
double PdOnce(const std::string& full, const std::string& startUp, int voices) {
  const double fullSeconds = PdSeconds(full);
  const double startSeconds = PdSeconds(startUp);
  if (fullSeconds < 0.0 || startSeconds < 0.0) return -1.0;
  return NsPerVoiceFrame(fullSeconds - startSeconds, kRate * (kSeconds - 1), voices);
}

struct TCosts {
  std::vector<double> ours;
  std::vector<double> pd;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}
double Best(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

void PrintLoad(const char* when) {
  double load[3] = {};
  if (getloadavg(load, 3) == 3) {
    std::printf("load average %s: %.2f %.2f %.2f\n", when, load[0], load[1], load[2]);
  }
}

// Renders the patch in our engine and in Pure Data, one after the other, `runs` times per voice
// count, and prints the best and the median of each with their ratios.
int ComparePd(const std::string& gen, int runs) {
  std::error_code error;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zan-pd-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir, error);
  std::map<int, std::pair<std::string, std::string>> patches;
  for (const int voices : kVoiceCounts) {
    patches[voices] = {PdPatch(gen, dir, voices, kSeconds), PdPatch(gen, dir, voices, 1)};
    if (patches[voices].first.empty() || patches[voices].second.empty()) {
      std::fprintf(stderr, "standard patch: the Pure Data patch generator failed\n");
      return 1;
    }
  }
  std::map<int, std::unique_ptr<TRenderedPatch>> ours;
  for (const int voices : kVoiceCounts) ours[voices] = std::make_unique<TRenderedPatch>(voices);
  PrintLoad("before");
  std::map<int, TCosts> costs;
  for (int run = 0; run < runs; ++run) {
    for (const int voices : kVoiceCounts) {
      costs[voices].ours.push_back(RenderOnce(*ours[voices], voices, kFrames));
      const auto& [full, startUp] = patches[voices];
      const double pd = PdOnce(full, startUp, voices);
      if (pd < 0.0) {
        std::fprintf(stderr, "standard patch: Pure Data failed at %d voices\n", voices);
        return 1;
      }
      costs[voices].pd.push_back(pd);
    }
  }
  PrintLoad("after");
  int failures = 0;
  std::printf("\nns per voice-frame, %d alternating runs (Pure Data at block 64)\n", runs);
  std::printf("%6s %10s %10s %10s %10s %10s %10s\n", "voices", "ours best", "ours med", "Pd best",
              "Pd med", "best/best", "med/med");
  for (const int voices : kVoiceCounts) {
    const TCosts& c = costs[voices];
    std::printf("%6d %10.2f %10.2f %10.2f %10.2f %10.3f %10.3f\n", voices, Best(c.ours),
                Median(c.ours), Best(c.pd), Median(c.pd), Best(c.ours) / Best(c.pd),
                Median(c.ours) / Median(c.pd));
    if (ours[voices]->OverloadHeld() || !(ours[voices]->Peak() > 0.01f)) {
      std::printf("%6d: held for overload or silent\n", voices);
      ++failures;
    }
  }
  std::filesystem::remove_all(dir, error);
  return failures == 0 ? 0 : 1;
}

}  // namespace

// Renders the patch once per voice count and prints the digest of its output.
int PrintDigests() {
  for (const int voices : kVoiceCounts) {
    TRenderedPatch patch(voices);
    patch.Render(kFrames);
    std::printf("%2d voices: %016llx\n", voices, static_cast<unsigned long long>(patch.Digest()));
  }
  return 0;
}

int main(int argc, char** argv) {
  std::string gen;
  int runs = 5;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--pd") {
      gen = ZAN_PEERS_DIR "/gen.py";
    } else if (arg.rfind("--pd=", 0) == 0) {
      gen = arg.substr(5);
    } else if (arg == "--digest") {
      return PrintDigests();
    } else if (arg.rfind("--runs=", 0) == 0) {
      runs = std::max(1, std::atoi(arg.c_str() + 7));
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (!gen.empty()) return ComparePd(gen, runs);
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  if (benchmark::ReportUnrecognizedArguments(count, rest.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
