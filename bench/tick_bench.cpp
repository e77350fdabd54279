// The tick over a processing list of N entries of V voices each, every entry running a
// trivial routine (two inputs added per voice). Reports the time per entry-frame and per
// voice-frame: the baseline that the engine's routine and list work is measured against.
//
//   bench_tick [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/driver_base.h"
#include "engine/engine_core.h"
#include "engine/engine_face.h"
#include "model/ensemble.h"
#include "model/instr.h"
#include "model/smodul.h"

namespace {

constexpr uint32_t kBlockFrames = 256;
constexpr int kPerMacro = 90;

void AddTwo(TEngineCore& engine) {
  const int e = engine.rates.currentEntry;
  float*** inputs = engine.list.inputs[e];
  const TStateBlock& state = engine.list.state[e];
  const int voices = engine.list.voices[e];
  for (int v = 0; v < voices; ++v) state[v][0] = *inputs[v][0] + *inputs[v][1];
}

// An ensemble whose one instrument of `voices` voices holds `entries` "+" modules, spread
// over macros of kPerMacro.
class TickBench {
 public:
  TickBench(int entries, int voices) : ensemble(EngineFactory()) {
    KSModul& instrument = *ensemble.GetRoot().InsertModule(kGroupInstrument, 0, 1, false);
    instrument.GetInstr().SetVoices(voices, 1, 1);
    KSModul* macro = nullptr;
    std::vector<KSModul*> adders;
    for (int i = 0; i < entries; ++i) {
      if (!macro || macro->GetChildCount() == kPerMacro) {
        macro = instrument.InsertModule(kGroupMacro, 0, 1, false);
      }
      adders.push_back(macro->InsertModule(kGroupProcessing, 0, 1, false));
    }
    // Nothing joins the adders to an output, so the live analysis of each insertion leaves them
    // out of the engine: they are put in once the tree is complete.
    for (KSModul* adder : adders) {
      Driver().AddModule(*adder);
      Driver().SetModuleRoutine(*adder, &AddTwo);
    }
    Driver().SetBlockLength(kBlockFrames);
  }
  TAudioInOut& Driver() { return dynamic_cast<TAudioInOut&>(ensemble.GetAudioInOut()); }
  int Entries() { return EngineCoreOf(ensemble).list.routineCount; }

 private:
  KEnsemble ensemble;
};

void BM_Tick(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  const int voices = static_cast<int>(state.range(1));
  TickBench bench(entries, voices);
  if (bench.Entries() != entries) {
    state.SkipWithError("the engine refused modules");
    return;
  }
  for (auto _ : state) bench.Driver().ProcessBlock();
  const double entryFrames = static_cast<double>(entries) * kBlockFrames;
  using benchmark::Counter;
  state.counters["s_per_entry_frame"] =
      Counter(entryFrames, Counter::kIsIterationInvariantRate | Counter::kInvert);
  state.counters["s_per_voice_frame"] =
      Counter(entryFrames * voices, Counter::kIsIterationInvariantRate | Counter::kInvert);
}

BENCHMARK(BM_Tick)->ArgsProduct({{16, 128, 999}, {1, 8, 64}})->ArgNames({"entries", "voices"});

}  // namespace

BENCHMARK_MAIN();
