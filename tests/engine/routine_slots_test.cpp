// Every audio routine stays within the slots of its entry.
//
// Each routine family lists the footprint of its kinds (the highest state word and audio-input
// slot the routine touches, RoutineSlotUse). This test checks that every footprint lies within
// the catalogue's counts for the kind, that every kind with a written routine has one, and that
// each routine really keeps to it: the routine runs on an entry whose state words and input
// slots past the footprint are guard values, with random inputs and state, and must neither
// change a guard word nor give a result that depends on one.
//
// A new routine family adds its footprint function to kFamilies.
#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <string>
#include <vector>

#include "engine/arith.h"
#include "engine/converters.h"
#include "engine/delays.h"
#include "engine/envelopes.h"
#include "engine/filters.h"
#include "engine/grains.h"
#include "engine/oscillators.h"
#include "engine/routine_table.h"
#include "engine/samplers.h"
#include "engine/sequencers.h"
#include "engine/shapers.h"
#include "model/catalogue.h"
#include "routine_harness.h"

// Names a footprint in failure messages (found by argument-dependent lookup).
void PrintTo(const RoutineSlotUse& use, std::ostream* os) {
  *os << "kind " << use.kind;
}

namespace {

using FootprintTable = std::span<const RoutineSlotUse> (*)();

constexpr FootprintTable kFamilies[] = {
    &ArithSlotUse,  &OscillatorSlotUse, &EnvelopeSlotUse,  &FilterSlotUse,
    &ShaperSlotUse, &ConverterSlotUse,  &SequencerSlotUse, &TestModuleSlotUse,
};
// Families whose routines follow memory pointers that their buffers lay into the slots: they
// cannot run on random slots and are run on laid-out buffers by their own tests.
constexpr FootprintTable kBufferFamilies[] = {&DelaySlotUse, &GrainSlotUse, &SamplerSlotUse};

std::vector<RoutineSlotUse> Footprints(std::span<const FootprintTable> families) {
  std::vector<RoutineSlotUse> all;
  for (FootprintTable family : families) {
    for (const RoutineSlotUse& use : family()) all.push_back(use);
  }
  return all;
}

// The footprints the guard test runs.
std::vector<RoutineSlotUse> RunnableFootprints() {
  return Footprints(kFamilies);
}

std::vector<RoutineSlotUse> AllFootprints() {
  std::vector<RoutineSlotUse> all = Footprints(kFamilies);
  for (const RoutineSlotUse& use : Footprints(kBufferFamilies)) all.push_back(use);
  return all;
}

TEST(RoutineFootprints, LieWithinTheCatalogueCounts) {
  for (const RoutineSlotUse& use : AllFootprints()) {
    const ModuleDescriptor* d = FindModuleDescriptor(nullptr, kGroupProcessing, use.kind);
    ASSERT_NE(d, nullptr) << "kind " << use.kind;
    EXPECT_LT(use.lastState, d->stateValues) << "kind " << use.kind << " " << d->name;
    EXPECT_LT(use.lastInput, d->audioInputs) << "kind " << use.kind << " " << d->name;
  }
}

// Every kind with a routine (not the driver's converters) has exactly one footprint, and every
// footprint belongs to a kind with a routine.
TEST(RoutineFootprints, CoverEveryWrittenRoutine) {
  std::vector<int> listed(kAudioRoutineSlots, 0);
  for (const RoutineSlotUse& use : AllFootprints()) {
    ASSERT_GE(use.kind, 0);
    ASSERT_LT(use.kind, kAudioRoutineSlots);
    ++listed[use.kind];
    EXPECT_NE(KindRoutine(use.kind), nullptr) << "kind " << use.kind;
  }
  for (int kind = 0; kind < kAudioRoutineSlots; ++kind) {
    const AudioRoutine routine = KindRoutine(kind);
    const bool written = routine != nullptr;
    EXPECT_EQ(listed[kind], written ? 1 : 0) << "kind " << kind;
  }
}

// The catalogue's traits agree with the routines: the kinds with a buffer are those whose
// routines run on the memory their buffer lays into the input slots.
TEST(RoutineFootprints, AgreeWithTheBufferTraits) {
  std::vector<int> bufferRoutine(kAudioRoutineSlots, 0);
  for (const RoutineSlotUse& use : Footprints(kBufferFamilies)) bufferRoutine[use.kind] = 1;
  for (int kind = 0; kind < kAudioRoutineSlots; ++kind) {
    const bool buffer = FindKindTraits(kGroupProcessing, kind).buffer != kNoBuffer;
    EXPECT_EQ(buffer, bufferRoutine[kind] == 1) << "kind " << kind;
  }
}

// The entry of one module, replaced for the test by arrays with guard slots past the
// footprint; the engine's own arrays come back when the test ends.
class GuardedEntry {
 public:
  static constexpr int kGuards = 4;

  GuardedEntry(TEngineCore& core, int entry, const RoutineSlotUse& use)
      : list(core.list),
        entry(entry),
        voices(core.list.voices[entry]),
        words(use.lastState + 1),
        slots(use.lastInput + 1),
        savedState(list.state[entry]),
        savedInputs(list.inputs[entry]),
        state(TStateBlock::FloatsFor(voices, words + kGuards) + kStateLanes),
        inputs(voices * slots),
        inputPointers(voices * (slots + kGuards)),
        inputRows(voices) {
    // The block starts on a vector boundary, as the engine's own blocks do.
    float* first = state.data();
    while (reinterpret_cast<uintptr_t>(first) % kStateAlignment != 0) ++first;
    block = TStateBlock::Of(first, words + kGuards);
    for (int v = 0; v < voices; ++v) {
      inputRows[v] = &inputPointers[v * (slots + kGuards)];
      for (int i = 0; i < slots + kGuards; ++i) {
        inputRows[v][i] = i < slots ? &inputs[v * slots + i] : &guardInput;
      }
    }
    list.state[entry] = block;
    list.inputs[entry] = inputRows.data();
  }
  ~GuardedEntry() {
    list.state[entry] = savedState;
    list.inputs[entry] = savedInputs;
  }

  // Puts `start` into the footprint's words of every voice and `guard` everywhere past it.
  void Reset(const std::vector<float>& start, float guard) {
    guardInput = guard;
    for (int v = 0; v < voices; ++v) {
      for (int k = 0; k < words + kGuards; ++k) {
        block[v][k] = k < words ? start[v * words + k] : guard;
      }
    }
  }
  void SetInputs(const float* values) {
    std::copy(values, values + voices * slots, inputs.begin());
  }
  // True while every guard word still holds `guard`, bit for bit.
  bool GuardsIntact(float guard) const {
    for (int v = 0; v < voices; ++v) {
      for (int k = words; k < words + kGuards; ++k) {
        if (std::bit_cast<uint32_t>(block[v][k]) != std::bit_cast<uint32_t>(guard)) {
          return false;
        }
      }
    }
    return true;
  }
  // The footprint's words of every voice, as bit patterns.
  std::vector<uint32_t> Words() const {
    std::vector<uint32_t> bits;
    for (int v = 0; v < voices; ++v) {
      for (int k = 0; k < words; ++k) bits.push_back(std::bit_cast<uint32_t>(block[v][k]));
    }
    return bits;
  }

  int Voices() const { return voices; }
  int StateWords() const { return voices * words; }
  int InputValues() const { return voices * slots; }

 private:
  TProcessList& list;
  const int entry;
  const int voices, words, slots;
  const TStateBlock savedState;
  float*** const savedInputs;
  std::vector<float> state;
  TStateBlock block;
  std::vector<float> inputs;
  float guardInput = 0.0f;
  std::vector<float*> inputPointers;
  std::vector<float**> inputRows;
};

class RoutineSlots : public RoutineHarness, public ::testing::WithParamInterface<RoutineSlotUse> {
 protected:
  // Runs the entry's routine for `frames` frames from `start` with every guard at `guard`;
  // returns the footprint's words and the noise seed at the end, or fails on a changed guard.
  std::vector<uint32_t> RunGuarded(GuardedEntry& guarded, int e, const std::vector<float>& start,
                                   const std::vector<float>& inputs, uint32_t seed, float guard) {
    guarded.Reset(start, guard);
    List().noiseSeed[e] = seed;
    const int frames = static_cast<int>(inputs.size()) / std::max(guarded.InputValues(), 1);
    for (int f = 0; f < frames; ++f) {
      guarded.SetInputs(inputs.data() + f * guarded.InputValues());
      Core().rates.currentEntry = e;
      List().routine[e](Core());
      EXPECT_TRUE(guarded.GuardsIntact(guard)) << "a word past the footprint changed";
    }
    std::vector<uint32_t> result = guarded.Words();
    result.push_back(List().noiseSeed[e]);
    return result;
  }
};

TEST_P(RoutineSlots, TouchOnlyTheirFootprint) {
  const RoutineSlotUse use = GetParam();
  KSModul& m = Add(use.kind, 2);
  const int e = m.GetRuntime()->entry;
  GuardedEntry guarded(Core(), e, use);
  const uint32_t seed = List().noiseSeed[e];
  std::mt19937 random(static_cast<uint32_t>(use.kind));
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  constexpr int kFrames = 16;
  const float scales[] = {1.0f, 100.0f, 30000.0f};
  for (int trial = 0; trial < 24; ++trial) {
    // Half the trials start from the words as the entry was made, half from random words.
    std::vector<float> start(guarded.StateWords(), 0.0f);
    if (trial % 2) {
      for (float& word : start) word = unit(random);
    }
    std::vector<float> inputs(kFrames * guarded.InputValues());
    for (float& value : inputs) value = unit(random) * scales[trial % 3];
    const std::vector<uint32_t> a = RunGuarded(guarded, e, start, inputs, seed, 3.0e5f);
    const std::vector<uint32_t> b = RunGuarded(guarded, e, start, inputs, seed, -7.0e-3f);
    ASSERT_EQ(a, b) << "the result depends on a slot past the footprint (trial " << trial << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RoutineSlots, ::testing::ValuesIn(RunnableFootprints()),
                         [](const auto& info) { return "Kind" + std::to_string(info.param.kind); });

}  // namespace
