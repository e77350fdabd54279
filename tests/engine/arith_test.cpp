// The arithmetic, mixing, conversion and utility routines, run through the tick on entries
// filled by hand: a table of one-frame cases with hand-computed results, then the kinds whose
// result depends on earlier frames, on several voices or on the module's record; then the
// family's event setters (adders, multipliers, divider, converters, control shapers, Randomize,
// Spread, the voice combiner, the rate scale) with their outputs recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/arith.h"
#include "event_setters.h"
#include "routine_harness.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kTiny = std::numeric_limits<float>::denorm_min();

// One frame of one voice: the inputs, the state words set before (as the setters would), and
// the words expected after.
struct FrameCase {
  std::string name;
  int kind;
  std::vector<float> inputs;
  std::vector<std::pair<int, float>> before;
  std::vector<std::pair<int, float>> after;
};

// Zeros are compared by bit pattern (the sign matters); other values to 4 ulps.
void ExpectWord(float actual, float expected, const std::string& what) {
  if (expected == 0.0f || std::isnan(expected)) {
    EXPECT_EQ(std::bit_cast<uint32_t>(actual), std::bit_cast<uint32_t>(expected))
        << what << ": " << actual;
  } else {
    EXPECT_FLOAT_EQ(actual, expected) << what;
  }
}

using namespace arith_words;

const std::vector<FrameCase>& FrameCases() {
  static const std::vector<FrameCase> cases = {
      {"Add2", kIndexAdd2, {1.5f, -0.25f}, {}, {{kOut, 1.25f}}},
      {"Add8", kIndexAdd8, {1, 2, 3, 4, 5, 6, 7, 8}, {}, {{kOut, 36.0f}}},
      {"Mult3", kIndexMult3, {2.0f, -3.0f, 0.5f}, {}, {{kOut, -3.0f}}},
      {"Mult6", kIndexMult6, {1, 2, 3, 4, 5, -6}, {}, {{kOut, -720.0f}}},
      {"Invert", kIndexInvert, {0.75f}, {}, {{kOut, -0.75f}}},
      {"Reciprocal", kIndexReciprocal, {4.0f}, {}, {{kOut, 0.25f}}},
      {"ReciprocalOfMinusZeroIsZero", kIndexReciprocal, {-0.0f}, {{kOut, 5.0f}}, {{kOut, 0.0f}}},
      {"Divide", kIndexDivide, {3.0f, -2.0f}, {}, {{kOut, -1.5f}}},
      {"DivideByMinusZeroIsZero", kIndexDivide, {3.0f, -0.0f}, {{kOut, 5.0f}}, {{kOut, 0.0f}}},
      {"Amp", kIndexAmp, {0.8f}, {{kAmpGain, 0.5f}}, {{kAmpGain, 0.5f}, {kAmpOut, 0.4f}}},
      {"Mixer2",
       kIndexMixer2,
       {1.0f, 3.0f},
       {{kMixerLevel, 0.5f}, {kMixerLevel + 1, 2.0f}},
       {{kMixerLevel + 2, 6.5f}}},
      {"Mixer8",
       kIndexMixer8,
       {1, -1, 1, -1, 1, -1, 1, -1},
       {{kMixerLevel, 1},
        {kMixerLevel + 1, 2},
        {kMixerLevel + 2, 3},
        {kMixerLevel + 3, 4},
        {kMixerLevel + 4, 5},
        {kMixerLevel + 5, 6},
        {kMixerLevel + 6, 7},
        {kMixerLevel + 7, 8}},
       {{kMixerLevel + 8, -4.0f}, {kMixerLevel + 7, 8.0f}}},
      {"Crossfade", kIndexCrossfade, {0.25f, 2.0f, 4.0f}, {}, {{kOut, 2.5f}}},
      {"StereoPan", kIndexStereoPan, {0.5f, 2.0f}, {}, {{kLeft, 1.0f}, {kRight, 3.0f}}},
      {"StereoAmp",
       kIndexStereoAmp,
       {2.0f},
       {{kLeftGain, 0.25f}, {kRightGain, 0.75f}},
       {{kLeft, 0.5f}, {kRight, 1.5f}}},
      {"Relay1Passes", kIndexRelay1, {1.0f, 0.7f}, {}, {{kOut, 0.7f}}},
      // The smallest subnormal is greater than 0 by its bit pattern, although the tick runs
      // with denormals-are-zero.
      {"Relay1PassesOnSubnormal", kIndexRelay1, {kTiny, 0.7f}, {}, {{kOut, 0.7f}}},
      {"Relay1BlocksZero", kIndexRelay1, {0.0f, 0.7f}, {{kOut, 5.0f}}, {{kOut, 0.0f}}},
      {"Relay1BlocksMinusZero", kIndexRelay1, {-0.0f, 0.7f}, {{kOut, 5.0f}}, {{kOut, 0.0f}}},
      {"Relay1BlocksNegative", kIndexRelay1, {-1.0f, 0.7f}, {{kOut, 5.0f}}, {{kOut, 0.0f}}},
      {"Relay2First", kIndexRelay2, {0.1f, 2.0f, 3.0f}, {}, {{kOut, 2.0f}}},
      {"Relay2SecondOnMinusZero", kIndexRelay2, {-0.0f, 2.0f, 3.0f}, {}, {{kOut, 3.0f}}},
      {"ChopperOn", kIndexChopper, {1.0f, 0.5f, 3.0f}, {}, {{kOut, 1.5f}}},
      {"ChopperOff", kIndexChopper, {0.0f, 0.5f, 3.0f}, {}, {{kOut, 0.5f}}},
      {"RectifierNegative", kIndexRectifier, {-2.0f}, {}, {{kMagnitude, 2.0f}, {kSign, -1.0f}}},
      {"RectifierPositive", kIndexRectifier, {3.0f}, {}, {{kMagnitude, 3.0f}, {kSign, 1.0f}}},
      {"RectifierMinusZeroIsNotNegative",
       kIndexRectifier,
       {-0.0f},
       {},
       {{kMagnitude, -0.0f}, {kSign, 1.0f}}},
      {"UnitDelay",
       kIndexUnitDelay,
       {7.0f},
       {{kDelayNow, 5.0f}},
       {{kDelayNow, 7.0f}, {kDelayBefore, 5.0f}}},
      {"PitchToFreqBelowTable", kIndexPitchToFreq, {-300.0f}, {{kOut, 5.0f}}, {{kOut, 0.0f}}},
      {"PitchToFreqAboveTable", kIndexPitchToFreq, {300.0f}, {}, {{kOut, 1048576.0f}}},
      // Values whose truncation to an integer would be undefined are limited first.
      {"PitchToFreqHuge", kIndexPitchToFreq, {1e30f}, {}, {{kOut, 1048576.0f}}},
      {"PitchToFreqInfinite", kIndexPitchToFreq, {kInf}, {}, {{kOut, 1048576.0f}}},
      {"PitchToFreqMinusHuge", kIndexPitchToFreq, {-1e30f}, {{kOut, 5.0f}}, {{kOut, 0.0f}}},
      {"PitchToFreqNaN", kIndexPitchToFreq, {kNaN}, {{kOut, 5.0f}}, {{kOut, 0.0f}}},
      {"LevelToAmpUnity", kIndexLevelToAmpl, {0.0f}, {}, {{kOut, 1.0f}}},
      {"LevelToAmpPlus6dB", kIndexLevelToAmpl, {6.0f}, {}, {{kOut, 2.0f}}},
      {"LevelToAmpMinus6dB", kIndexLevelToAmpl, {-6.0f}, {}, {{kOut, 0.5f}}},
      {"LevelToAmpTableStart", kIndexLevelToAmpl, {-120.0f}, {}, {{kOut, 1.0f / 1048576.0f}}},
      // Between -1 and 0 table steps the index truncates to 0: still on the table.
      {"LevelToAmpJustBelowStart", kIndexLevelToAmpl, {-120.05f}, {}, {{kOut, 9.4813373e-07f}}},
      {"LevelToAmpBelowTable", kIndexLevelToAmpl, {-121.0f}, {{kOut, 5.0f}}, {{kOut, 0.0f}}},
      {"LevelToAmpHuge", kIndexLevelToAmpl, {3e38f}, {}, {{kOut, 1048576.0f}}},
      {"LevelToAmpNaN", kIndexLevelToAmpl, {kNaN}, {{kOut, 5.0f}}, {{kOut, 0.0f}}},
  };
  return cases;
}

void PrintTo(const FrameCase& c, std::ostream* os) {
  *os << c.name;
}

class ArithFrame : public RoutineHarness, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(ArithFrame, ComputesTheFormula) {
  const FrameCase& c = GetParam();
  KSModul& m = Add(c.kind);
  for (size_t i = 0; i < c.inputs.size(); ++i) Connect(m, static_cast<int>(i), c.inputs[i]);
  for (auto [word, value] : c.before) Word(m, word) = value;
  Run(1);
  for (auto [word, value] : c.after) ExpectWord(Word(m, word), value, "s" + std::to_string(word));
}

INSTANTIATE_TEST_SUITE_P(Table, ArithFrame, ::testing::ValuesIn(FrameCases()),
                         [](const auto& info) { return info.param.name; });

class Arith : public RoutineHarness {};

// Pitch 69 is 440 Hz; the rest of the error is the table's linear interpolation.
TEST_F(Arith, PitchToFreqGivesConcertPitch) {
  KSModul& m = Add(kIndexPitchToFreq);
  const float pitches[] = {69.0f, 81.0f, 57.0f, 0.0f, 127.0f};
  for (float pitch : pitches) {
    Connect(m, 0, pitch);
    Run(1);
    const double expected = 440.0 * std::exp2((pitch - 69.0) / 12.0);
    EXPECT_NEAR(Word(m, kOut), expected, expected * 2e-5) << "pitch " << pitch;
  }
}

TEST_F(Arith, EveryVoiceComputesItsOwnFrame) {
  KSModul& m = Add(kIndexMult3, 3);
  const float a[] = {1.0f, 2.0f, 3.0f};
  const float b = -2.0f, c = 0.5f;
  for (int v = 0; v < 3; ++v) Connect(m, 0, a[v], v);
  Connect(m, 1, b);
  Connect(m, 2, c);
  Run(1);
  for (int v = 0; v < 3; ++v) EXPECT_EQ(Word(m, kOut, v), -a[v]) << "voice " << v;
}

// The voice combiner sums its poly input into voice 0 once per frame; with one voice it copies.
TEST_F(Arith, VoiceSumCombinesEveryVoiceIntoVoiceZero) {
  KSModul& poly = Add(kIndexVoiceCombiner, 4);
  KSModul& mono = Add(kIndexVoiceCombiner);
  const float in[] = {1.0f, 2.0f, 3.0f, 4.5f};
  for (int v = 0; v < 4; ++v) Connect(poly, 0, in[v], v);
  Connect(mono, 0, in[3]);
  Word(poly, kOut, 1) = -7.0f;
  Run(2);
  EXPECT_EQ(Word(poly, kOut), 10.5f);
  EXPECT_EQ(Word(poly, kOut, 1), -7.0f);  // the other voices are left alone
  EXPECT_EQ(Word(mono, kOut), 4.5f);
}

// A module whose input reads its own output gets last frame's value: a "T" fed by its own
// older word swaps the two words each frame instead of keeping one.
TEST_F(Arith, InputsAreReadBeforeTheStateChanges) {
  KSModul& m = Add(kIndexUnitDelay);
  Connect(m, 0, Word(m, kDelayBefore));
  Word(m, kDelayNow) = 1.0f;
  Word(m, kDelayBefore) = 2.0f;
  Run(1);
  EXPECT_EQ(Word(m, kDelayNow), 2.0f);
  EXPECT_EQ(Word(m, kDelayBefore), 1.0f);
}

TEST_F(Arith, PeakDetectFollowsPeaksAndReleases) {
  KSModul& m = Add(kIndexPeakDetector);
  float in = 0.0f;
  Connect(m, 0, in);
  Word(m, kPeakRelease) = 0.5f;
  const std::pair<float, float> steps[] = {{-0.8f, 0.8f}, {0.2f, 0.4f}, {0.1f, 0.2f}, {0.9f, 0.9f}};
  for (auto [input, peak] : steps) {
    in = input;
    Run(1);
    EXPECT_FLOAT_EQ(Word(m, kPeak), peak) << "input " << input;
  }
  // In silence the bias keeps the peak at 1e-12, far above the subnormal range.
  in = 0.0f;
  Run(2000);
  EXPECT_NEAR(Word(m, kPeak), 1e-12f, 1e-15f);
  EXPECT_EQ(std::fpclassify(Word(m, kPeak)), FP_NORMAL);
}

// Change per millisecond and integral over milliseconds, at a rate other than the start rate.
TEST_F(Arith, DifferentiatorAndIntegratorWorkInMilliseconds) {
  SetRate(kRate22050);
  KSModul& diff = Add(kIndexDifferentiator);
  KSModul& integ = Add(kIndexIntegrator);
  float in = 0.25f;
  Connect(diff, 0, in);
  Connect(integ, 0, in);
  Run(1);
  EXPECT_FLOAT_EQ(Word(diff, kChange), 0.25f * 22.05f);
  EXPECT_FLOAT_EQ(Word(diff, kPreviousInput), 0.25f);
  in = 1.0f;
  Word(integ, kOut) = 0.0f;  // as the "Set" setter would
  Run(441);                  // 20 ms
  EXPECT_NEAR(Word(integ, kOut), 20.0f, 1e-3f);
  EXPECT_EQ(Word(diff, kChange), 0.0f);  // a constant has no change
}

// The kinds that keep a value from frame to frame: one frame of a NaN, infinite or huge input
// may show in that frame's output, but after a few ordinary frames every state word of every
// voice is finite again (nine voices: eight in lanes and one alone). An infinite peak would
// never decay and a NaN integral never return.
TEST_F(Arith, NonFiniteInputLeavesNoNonFiniteState) {
  constexpr int kVoices = 9;
  const struct {
    int kind;
    std::vector<std::pair<int, float>> words;
  } cases[] = {
      {kIndexPeakDetector, {{kPeakRelease, 0.5f}}},
      {kIndexIntegrator, {}},
      {kIndexDifferentiator, {}},
      {kIndexUnitDelay, {}},
  };
  for (const auto& c : cases) {
    KSModul& m = Add(c.kind, kVoices);
    for (auto [word, value] : c.words) {
      for (int v = 0; v < kVoices; ++v) Word(m, word, v) = value;
    }
    float in = 0.5f;
    Connect(m, 0, in);
    for (float bad : {kNaN, kInf, -kInf, 3e38f, -3e38f}) {
      SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", input " << bad);
      in = bad;
      Run(1);
      in = 0.5f;
      Run(3);
      for (int v = 0; v < kVoices; ++v) {
        for (int w = 0; w < m.GetRuntime()->stateValues; ++w) {
          EXPECT_TRUE(std::isfinite(Word(m, w, v))) << "voice " << v << ", word " << w;
        }
      }
    }
  }
}

// The lamp lights while low < in <= high and only ever sets its word; the control clears it.
TEST_F(Arith, AudioLampLightsAboveLowUpToHigh) {
  KSModul& m = Add(kIndexAudioLamp);
  CtrlSourceRec& record = *m.GetRuntime();
  record.lowValue = 0.2f;
  record.highValue = 0.8f;
  float in = 0.0f;
  Connect(m, 0, in);
  const std::pair<float, float> cases[] = {{0.2f, 0.0f}, {0.8f, 1.0f}, {0.5f, 1.0f}, {0.9f, 0.0f}};
  for (auto [input, lit] : cases) {
    Word(m, kOut) = 0.0f;
    in = input;
    Run(1);
    EXPECT_EQ(Word(m, kOut), lit) << "input " << input;
  }
  Word(m, kOut) = 1.0f;  // not yet read by the control
  in = 0.9f;
  Run(1);
  EXPECT_EQ(Word(m, kOut), 1.0f);
}

TEST_F(Arith, AudioMeterKeepsThePeakOfTheSquare) {
  KSModul& m = Add(kIndexAudioMeter);
  float in = 0.0f;
  Connect(m, 0, in);
  const std::pair<float, float> steps[] = {{0.5f, 0.25f}, {-0.7f, 0.49f}, {0.1f, 0.49f}};
  for (auto [input, peak] : steps) {
    in = input;
    Run(1);
    EXPECT_FLOAT_EQ(Word(m, kOut), peak) << "input " << input;
  }
}

// --- Event setters ---------------------------------------------------------------------------

using Values = std::vector<float>;

TEST_F(EventSetters, AddersCombineTheLatestInputs) {
  CtrlSourceRec& add = Module(1, 7, 0, 1);
  EventAdd1(&add, 0, 1.0f);
  EventAdd2(&add, 0, 2.0f);
  EventAdd6(&add, 0, 4.0f);
  EventAdd1(&add, 0, 5.0f);  // replaces input 1
  EXPECT_EQ(Sent(), (Values{1.0f, 3.0f, 7.0f, 11.0f}));
  EXPECT_EQ(bench.State(add, 0)[kLatestInput + 1], 5.0f);

  CtrlSourceRec& mult = Module(1, 5, 0, 1);
  for (int k = 1; k <= 4; ++k) bench.State(mult, 0)[k] = 1.0f;  // as the engine sets them up
  Calls().clear();
  EventMultiply1(&mult, 0, 2.0f);
  EventMultiply4(&mult, 0, 3.0f);
  EventMultiply1(&mult, 0, -1.0f);
  EXPECT_EQ(Sent(), (Values{2.0f, 6.0f, -3.0f}));
}

TEST_F(EventSetters, DivisionsByZeroGiveZero) {
  CtrlSourceRec& reciprocal = Module(1, 2, 0, 1);
  EventReciprocal(&reciprocal, 0, 4.0f);
  EventReciprocal(&reciprocal, 0, 0.0f);
  EventReciprocal(&reciprocal, 0, -0.0f);
  EXPECT_EQ(Sent(), (Values{0.25f, 0.0f, 0.0f}));
  EXPECT_EQ(bench.State(reciprocal, 0)[kReciprocalInput], -0.0f);

  CtrlSourceRec& divide = Module(1, 3, 0, 1);
  Calls().clear();
  EventDivideX(&divide, 0, 3.0f);  // Y still 0
  EventDivideY(&divide, 0, 2.0f);
  EventDivideY(&divide, 0, -0.0f);
  EventDivideX(&divide, 0, 1.0f);
  EXPECT_EQ(Sent(), (Values{0.0f, 1.5f, 0.0f, 0.0f}));
}

TEST_F(EventSetters, ConvertersBetweenLevelsPitchesAndFrequencies) {
  CtrlSourceRec& m = Module(1, 1, 0, 1);
  LevelToAmplitude(&m, 0, 20.0f);
  LevelToAmplitude(&m, 0, -1000.0f);
  PitchToFrequency(&m, 0, 69.0f);
  AmplitudeToLevel(&m, 0, 1.0f);
  AmplitudeToLevel(&m, 0, 0.5f);
  AmplitudeToLevel(&m, 0, 0.0f);
  AmplitudeToLevel(&m, 0, -2.0f);
  FrequencyToPitch(&m, 0, 440.0f);
  FrequencyToPitch(&m, 0, 880.0f);
  FrequencyToPitch(&m, 0, -0.0f);
  const Values sent = Sent();
  ASSERT_EQ(sent.size(), 10u);
  EXPECT_NEAR(sent[0], 10.0f, 1e-3f);
  EXPECT_EQ(sent[1], 0.0f);
  EXPECT_NEAR(sent[2], 440.0f, 0.01f);
  EXPECT_NEAR(sent[3], 0.0f, 0.1f);  // the polynomial is good to about 0.1 dB
  EXPECT_NEAR(sent[4], -6.02f, 0.1f);
  EXPECT_EQ(sent[5], -250.0f);
  EXPECT_EQ(sent[6], -250.0f);
  EXPECT_NEAR(sent[7], 69.0f, 0.1f);
  EXPECT_NEAR(sent[8], 81.0f, 0.1f);
  EXPECT_EQ(sent[9], -500.0f);
}

TEST_F(EventSetters, ControlShapersRunThroughTheirInputs) {
  // "Ctrl. Shp 1": points 0, 0.5, 1 read inputs 0, 1, 2.
  CtrlSourceRec& shape = Module(1, 1, 3, 1);
  bench.SetInput(shape, 0, 0, 0.0f);
  bench.SetInput(shape, 0, 1, 10.0f);
  bench.SetInput(shape, 0, 2, 40.0f);
  for (float x : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, -0.5f, 1.5f}) ControlShape2(&shape, 0, x);
  EXPECT_EQ(Sent(), (Values{0.0f, 5.0f, 10.0f, 25.0f, 40.0f, -10.0f, 70.0f}));

  // "Ctr. Shp 3": four segments.
  CtrlSourceRec& four = Module(1, 1, 5, 1);
  for (int k = 0; k < 5; ++k) bench.SetInput(four, 0, k, static_cast<float>(k * k));
  Calls().clear();
  for (float x : {0.125f, 0.375f, 0.625f, 1.0f}) ControlShape4(&four, 0, x);
  EXPECT_EQ(Sent(), (Values{0.5f, 2.5f, 6.5f, 16.0f}));
}

TEST_F(EventSetters, RandomizeAddsAShareOfTheRangeFromTheEntrySeed) {
  CtrlSourceRec& m = Module(1, 1, 1, 1);
  bench.SetInput(m, 0, 0, 0.5f);
  uint32_t& seed = bench.core.list.noiseSeed[m.entry];
  seed = 0xAFAA5505u;
  Values sent;
  for (int i = 0; i < 50; ++i) {
    const uint32_t before = seed;
    RandomizeIn(&m, 0, 3.0f);
    EXPECT_EQ(seed, (before >> 1) | ((before ^ (before >> 5) ^ (before >> 13)) << 31));
    EXPECT_NEAR(Sent().back(), 3.0f + (((before >> 1) & 0xFFFF) * 3.0518e-05f - 1.0f) * 0.5f,
                1e-6f);
  }
  const Values values = Sent();
  EXPECT_GT(*std::max_element(values.begin(), values.end()), 3.0f);
  EXPECT_LT(*std::min_element(values.begin(), values.end()), 3.0f);
}

// "Spread": each voice's destinations get the offset of its unison number, 0, +s, -s, +2s.
TEST_F(EventSetters, SpreadSendsEachVoiceItsUnisonOffset) {
  CtrlSourceRec& spread = Module(4, 2, 0, 1);
  for (int v = 0; v < 4; ++v) bench.State(spread, v)[kUnison] = static_cast<float>(v);
  for (int v = 0; v < 4; ++v) SpreadIn(&spread, v, 0.5f);
  const std::vector<TSetterCall> expected = {{destinations[0], 0, 0.0f},
                                             {destinations[0], 1, 0.5f},
                                             {destinations[0], 2, -0.5f},
                                             {destinations[0], 3, 1.0f}};
  EXPECT_EQ(Calls(), expected);
  EXPECT_EQ(bench.State(spread, 0)[kSpreadAmount], 0.5f);  // the amount, for the note-on handler
}

// The voice combiner and the maximum and minimum send one value to every destination voice.
TEST_F(EventSetters, VoiceCombinerSendsAMonoValue) {
  CtrlSourceRec& combiner = bench.Make(3, 1, 0, 1);
  CtrlSourceRec& poly = bench.Make(4, 1, 0, 0);
  TSetterBench::Connect(combiner, 0, poly, &TRecordingSetter::Routine);
  VoiceCombinerIn(&combiner, 2, 0.75f);
  EXPECT_EQ(Calls().size(), 4u);
  EXPECT_EQ(bench.State(combiner, 0)[kOut], 0.75f);
}

TEST_F(EventSetters, RateScaleChangesTheRateConstants) {
  CtrlSourceRec& any = bench.Make(1, 1, 0, 0);
  RateScale(&any, 0, 12.0f);
  EXPECT_EQ(bench.core.rates.rateScale, 0.5f);
  EXPECT_FLOAT_EQ(bench.core.rates.T, 2.0f / 44100.0f);
  RateScale(&any, 0, kNaN);  // the bottom of the table, never 0
  EXPECT_GT(bench.core.rates.rateScale, 0.0f);
}

}  // namespace
