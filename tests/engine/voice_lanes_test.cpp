// Voices computed in lanes equal voices computed one by one, bit for bit.
//
// For every kind whose voices are independent, one module of V voices (eight voices at a time
// in lanes where its routine has a lane form, the rest one by one) runs beside V modules of one
// voice each (always one by one). Voice v of the first and the v-th single module start from
// the same random state words and read the same inputs, which change randomly every frame; after
// every frame their state words must hold the same bits. V covers one voice, fewer than eight,
// exactly eight, one more, and several groups.
//
// The inputs are the test's own floats, or words of other modules' state blocks as the tick
// finds them when modules are wired: the tick runs a group of fewer than eight voices in lanes
// only when each input reads a state row of the list, or one word.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "engine/arith.h"
#include "engine/converters.h"
#include "engine/envelopes.h"
#include "engine/filters.h"
#include "engine/oscillators.h"
#include "engine/shapers.h"
#include "model/catalogue.h"
#include "routine_harness.h"

namespace {

using FootprintTable = std::span<const RoutineSlotUse> (*)();

constexpr FootprintTable kFamilies[] = {&ArithSlotUse,  &OscillatorSlotUse, &EnvelopeSlotUse,
                                        &FilterSlotUse, &ShaperSlotUse,     &ConverterSlotUse};

// Kinds whose voices share something per entry, so that a module of V voices is not V modules
// of one voice: the voice combiner (all voices into voice 0), the noise kinds (one seed steps
// through the voices), the timer (one frame count), the lamp and meter (voice 0 only), and the
// converters that send events (one send per frame and entry).
constexpr int kSharedKinds[] = {kIndexVoiceCombiner, kIndexNoise,
                                kIndexRandom,        kIndexTimer,
                                kIndexAudioLamp,     kIndexAudioMeter,
                                kIndexEventDelay,    kIndexAudioToEventTrig,
                                kIndexAudioToGate,   kIndexAudioToEventPeriodic,
                                kIndexSmoother,      kIndexEventSmoother};

std::vector<int> IndependentKinds() {
  std::vector<int> kinds;
  for (FootprintTable family : kFamilies) {
    for (const RoutineSlotUse& use : family()) {
      const ModuleDescriptor* d = FindModuleDescriptor(nullptr, kGroupProcessing, use.kind);
      if (d->monoDefault && !d->monoSwitchable) continue;  // always one voice
      if (std::find(std::begin(kSharedKinds), std::end(kSharedKinds), use.kind) ==
          std::end(kSharedKinds)) {
        kinds.push_back(use.kind);
      }
    }
  }
  return kinds;
}

// Bits of a word; every NaN counts as one pattern (an operation on two NaNs may pass on either).
uint32_t Bits(float x) {
  return std::isnan(x) ? 0x7FC00000u : std::bit_cast<uint32_t>(x);
}

// How the inputs of the voices lie: each its own value in no order, neighbouring values, or
// one value for all; or each voice its own word of a state row (the cutoff word of a filter,
// which only setters write), as a poly module's inputs read the outputs of another.
enum Wiring { kScattered, kSpan, kShared, kRows };

class VoiceLanes : public RoutineHarness,
                   public ::testing::WithParamInterface<std::tuple<int, int>> {
 protected:
  // A value for a word or an input: mostly random at one of three scales, sometimes one of the
  // values where branches turn (zeros of both signs, ±1, ±2) or one that the routines must
  // keep out of their state (infinities, NaN, values whose products overflow).
  float RandomValue() {
    static constexpr float kInf = std::numeric_limits<float>::infinity();
    static constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    static constexpr float kSpecial[] = {0.0f, -0.0f, 1.0f,  -1.0f, 2.0f, -2.0f,
                                         0.5f, kInf,  -kInf, kNaN,  3e38f};
    if (pick(random) < 0.1f) return kSpecial[random() % std::size(kSpecial)];
    static constexpr float kScales[] = {1.0f, 4.0f, 300.0f};
    return unit(random) * kScales[random() % std::size(kScales)];
  }

  std::mt19937 random{12345};
  std::uniform_real_distribution<float> unit{-1.0f, 1.0f};
  std::uniform_real_distribution<float> pick{0.0f, 1.0f};
};

TEST_P(VoiceLanes, EqualVoicesComputedOneByOne) {
  const auto [kind, voices] = GetParam();
  random.seed(static_cast<uint32_t>(kind * 100 + voices));
  KSModul& poly = Add(kind, voices);
  std::vector<KSModul*> singles;
  for (int v = 0; v < voices; ++v) singles.push_back(&Add(kind, 1));
  ASSERT_EQ(poly.GetRuntime()->voices, voices);
  const int words = poly.GetRuntime()->stateValues;
  const int slots = poly.GetRuntime()->audioInputs;
  std::vector<KSModul*> rows;  // one per slot, for kRows
  for (int slot = 0; slot < slots; ++slot) rows.push_back(&Add(kIndexTwoPoleFilter, voices));

  // Voice v of the module and the v-th single module read the same inputs. The tick reads the
  // inputs of eight voices as one span of neighbouring values, as one shared value, or value by
  // value: every trial wires the inputs one of these ways.
  std::vector<float> values(static_cast<size_t>(voices) * slots);
  std::vector<int> order(voices);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), random);
  for (int v = 0; v < voices; ++v) ASSERT_EQ(singles[v]->GetRuntime()->voices, 1);
  for (int trial = 0; trial < 8; ++trial) {
    const Wiring wiring = static_cast<Wiring>(trial % 4);
    for (int v = 0; v < voices; ++v) {
      const int source = wiring == kSpan ? v : (wiring == kShared ? 0 : order[v]);
      for (int slot = 0; slot < slots; ++slot) {
        const float& value = wiring == kRows ? Word(*rows[slot], filter_words::kCutoff, v)
                                             : values[static_cast<size_t>(slot) * voices + source];
        Connect(poly, slot, value, v);
        Connect(*singles[v], slot, value);
      }
      for (int k = 0; k < words; ++k) Word(poly, k, v) = Word(*singles[v], k) = RandomValue();
    }
    for (int frame = 0; frame < 64; ++frame) {
      for (float& value : values) value = RandomValue();
      for (int slot = 0; wiring == kRows && slot < slots; ++slot) {
        for (int v = 0; v < voices; ++v) {
          Word(*rows[slot], filter_words::kCutoff, v) = RandomValue();
        }
      }
      Run(1);
      for (int v = 0; v < voices; ++v) {
        for (int k = 0; k < words; ++k) {
          ASSERT_EQ(Bits(Word(poly, k, v)), Bits(Word(*singles[v], k)))
              << "word " << k << " of voice " << v << ", trial " << trial << ", frame " << frame
              << ": " << Word(poly, k, v) << " in lanes, " << Word(*singles[v], k) << " alone";
        }
      }
    }
  }
}

// The voice combiner reads the inputs of eight voices at once where the plan allows, but adds
// them one after the other in voice order, so its sum is bit for bit the plain float sum.
TEST_F(VoiceLanes, VoiceSumAddsInVoiceOrderHoweverTheInputsLie) {
  constexpr int kVoices = 21;  // two groups of eight and five more
  KSModul& sum = Add(kIndexVoiceCombiner, kVoices);
  std::vector<float> values(kVoices);
  for (const Wiring wiring : {kScattered, kSpan, kShared}) {
    for (int v = 0; v < kVoices; ++v) {
      const int source = wiring == kSpan ? v : (wiring == kShared ? 0 : (v * 5) % kVoices);
      Connect(sum, 0, values[source], v);
    }
    for (int frame = 0; frame < 32; ++frame) {
      for (float& value : values) value = RandomValue();
      Run(1);
      float expected = values[0];
      for (int v = 1; v < kVoices; ++v) {
        const int source = wiring == kSpan ? v : (wiring == kShared ? 0 : (v * 5) % kVoices);
        expected += values[source];
      }
      ASSERT_EQ(Bits(Word(sum, 0)), Bits(expected)) << "wiring " << wiring << ", frame " << frame;
    }
  }
}

// A group of fewer than eight voices is read as whole rows of eight words: the plan runs it in
// lanes (direct) only where every input reads a state row of the list or one word, never where
// a span lies in other memory, however aligned.
TEST_F(VoiceLanes, ShortGroupsRunInLanesOnlyFromStateRows) {
  constexpr int kVoices = 5;
  KSModul& reader = Add(kIndexTwoPoleFilter, kVoices);
  KSModul& rows = Add(kIndexTwoPoleFilter, kVoices);
  alignas(kStateAlignment) static float ownRow[kStateLanes] = {};
  auto direct = [&] {
    Run(1);
    TLaneInputPlan& plan = Core().lanePlan;
    plan.Begin();
    const bool result = plan.Lanes(Core().list, reader.GetRuntime()->entry).direct;
    plan.End();
    return result;
  };
  const int slots = reader.GetRuntime()->audioInputs;
  for (int v = 0; v < kVoices; ++v) {
    for (int slot = 0; slot < slots; ++slot) {
      Connect(reader, slot, Word(rows, filter_words::kCutoff, v), v);
    }
  }
  EXPECT_TRUE(direct()) << "spans of state rows";
  for (int v = 0; v < kVoices; ++v) Connect(reader, 0, ownRow[v], v);
  EXPECT_FALSE(direct()) << "a span outside the state blocks";
  for (int v = 0; v < kVoices; ++v) Connect(reader, 0, ownRow[0], v);
  EXPECT_TRUE(direct()) << "one word for every voice";
}

INSTANTIATE_TEST_SUITE_P(Kinds, VoiceLanes,
                         ::testing::Combine(::testing::ValuesIn(IndependentKinds()),
                                            ::testing::Values(1, 7, 8, 9, 16, 64)),
                         [](const auto& info) {
                           return "Kind" + std::to_string(std::get<0>(info.param)) + "Voices" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
