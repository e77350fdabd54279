// The shaper, limiter and counter routines as tables of input -> output, and frame sequences
// for the kinds that keep state: slew limiter, sample-and-hold, frequency divider, timer; and
// the timer's setter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "engine/shapers.h"
#include "event_setters.h"
#include "model/instr.h"
#include "model/kind_ids.h"
#include "routine_harness.h"

namespace {

const float kTiny = std::numeric_limits<float>::denorm_min();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

class Shapers : public RoutineHarness {
 protected:
  // A module of `kind` whose audio inputs read inputs[0..7].
  KSModul& AddWithInputs(int kind, float* inputs) {
    KSModul& m = Add(kind);
    for (int i = 0; i < m.GetAudioInputs(); ++i) Connect(m, i, inputs[i]);
    return m;
  }
};

// Equal, NaN equal to NaN, +0 and -0 told apart.
void ExpectSame(float actual, float expected) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << actual;
  } else {
    EXPECT_NEAR(actual, expected, 1e-6f);
    EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << actual;
  }
}

struct ShapeRow {
  int kind;
  std::vector<float> inputs;
  float out;     // s0
  float second;  // s1 where the kind has a second output, else unused
};

TEST_F(Shapers, StatelessKindsMapInputsToOutputs) {
  const std::vector<ShapeRow> rows = {
      // "Saturator": a parabola up to +-4, flat beyond; both branches meet at +-4.
      {61, {0}, 0, 0},
      {61, {-0.0f}, -0.0f, 0},
      {61, {1}, 0.875f, 0},
      {61, {2}, 1.5f, 0},
      {61, {3.99f}, 3.99f * (1.0f - 0.125f * 3.99f), 0},
      {61, {4}, 2, 0},
      {61, {9}, 2, 0},
      {61, {-1}, -0.875f, 0},
      {61, {-4}, -2, 0},
      {61, {-9}, -2, 0},
      // "Clipper": in, upper, lower.
      {57, {0.5f, 1, -1}, 0.5f, 0},
      {57, {2, 1, -1}, 1, 0},
      {57, {-2, 1, -1}, -1, 0},
      {57, {0, -1, 1}, -1, 0},  // crossed limits: the upper one wins
      // "Mod. Clipper": v, L.
      {58, {0.5f, 1}, 0.5f, 0},
      {58, {2, 1}, 1, 0},
      {58, {2, -3}, -2, 0},
      {58, {-0.5f, 1}, -0.5f, 0},
      {58, {-2, 1}, -1, 0},
      {58, {-2, -3}, 2, 0},
      // "Mirror 1": in, upper.
      {59, {0.5f, 1}, 0.5f, 0},
      {59, {1.5f, 1}, 0.5f, 0},
      {59, {3, 1}, -1, 0},
      // "Mirror 2": in, upper, lower.
      {60, {0.5f, 1, -1}, 0.5f, 0},
      {60, {1.5f, 1, -1}, 0.5f, 0},
      {60, {-1.5f, 1, -1}, -0.5f, 0},
      // "Shaper 1 BP": in, breakpoint, slope.
      {62, {0.3f, 0.5f, 2}, 0.3f, 0},
      {62, {0.5f, 0.5f, 2}, 0.5f, 0},
      {62, {0.7f, 0.5f, 2}, 0.9f, 0},
      // "Shaper 2 BP": in, upper breakpoint and slope, lower breakpoint and slope.
      {63, {0.2f, 0.5f, 2, -0.5f, 0.5f}, 0.2f, 0},
      {63, {0.7f, 0.5f, 2, -0.5f, 0.5f}, 0.9f, 0},
      {63, {-0.7f, 0.5f, 2, -0.5f, 0.5f}, -0.6f, 0},
      {63, {0.7f, 0.5f, -4, -0.5f, 0.5f}, -0.3f, 0},
      {63, {0.9f, 0.5f, -4, -0.5f, 0.5f}, -0.8f, 0},  // above, then below the lower one
      // "Shaper 3 BP": as "Shaper 2 BP", then gains for above and not above zero.
      {64, {0.7f, 0.5f, 2, -0.5f, 0.5f, 3, 5}, 2.7f, 0},
      {64, {-0.7f, 0.5f, 2, -0.5f, 0.5f, 3, 5}, -3.0f, 0},
      {64, {-0.0f, 0.5f, 2, -0.5f, 0.5f, 3, 5}, -0.0f, 0},
      // "Parabol Shp": in, linear, square.
      {66, {2, 1, 0.5f}, 4, 0},
      {66, {-1, 0.5f, 2}, 1.5f, 0},
      // "Cubic Shp": in, linear, square, cubic.
      {67, {2, 1, 0.5f, 0.25f}, 6, 0},
      {67, {-1, 1, 1, 1}, -1, 0},
      // "Quantizer": in, step -> rounded, error. Halves round away from zero.
      {50, {0.74f, 0.5f}, 0.5f, 0.5f - 0.74f},
      {50, {0.76f, 0.5f}, 1.0f, 1.0f - 0.76f},
      {50, {-0.26f, 0.5f}, -0.5f, -0.5f + 0.26f},
      {50, {0.25f, 0.5f}, 0.5f, 0.25f},
      {50, {-0.25f, 0.5f}, -0.5f, -0.25f},
      {50, {7.3f, -2}, 8, 8 - 7.3f},
      {50, {0.3f, 0}, 0.3f, 0},
      {50, {0.3f, -0.0f}, 0.3f, 0},
      // Far beyond the step the signal already lies on the grid: it passes unrounded (a
      // conversion of the quotient to an integer would be undefined there).
      {50, {3e9f, 1}, 3e9f, 0},
      {50, {1e20f, 1e-10f}, 1e20f, 0},
      {50, {kNaN, 1}, kNaN, 0},
  };
  float inputs[8] = {};
  std::vector<KSModul*> modules;
  for (const ShapeRow& row : rows) modules.push_back(&AddWithInputs(row.kind, inputs));
  for (size_t r = 0; r < rows.size(); ++r) {
    const ShapeRow& row = rows[r];
    SCOPED_TRACE(testing::Message() << "kind " << row.kind << " row " << r);
    std::fill(std::begin(inputs), std::end(inputs), 0.0f);
    std::copy(row.inputs.begin(), row.inputs.end(), inputs);
    Run(1);
    ExpectSame(Word(*modules[r], 0), row.out);
    if (row.kind == 50) ExpectSame(Word(*modules[r], 1), row.second);
  }
}

// "Slew Limiter" (T = 1 / 44100): a rise rate of 4410 per second moves 0.1 per frame, a fall
// rate of 2205 moves 0.05; a target within reach is taken at once; a rate of 0 holds.
TEST_F(Shapers, SlewLimiterFollowsAtMostItsRates) {
  ASSERT_EQ(Rates().rate, 44100.0f);
  struct Frame {
    float target, rise, fall, out;
  };
  const std::vector<Frame> frames = {
      {1, 4410, 2205, 0.1f}, {1, 4410, 2205, 0.2f},  {0.25f, 4410, 2205, 0.25f},
      {0, 4410, 2205, 0.2f}, {0, 0, 0, 0.2f},        {1, 0, 0, 0.2f},
      {0.2f, 0, 0, 0.2f},    {0.5f, 44100, 0, 0.5f}, {-1, 0, 88200, -1},
  };
  float inputs[8] = {};
  KSModul& slew = AddWithInputs(kIndexSlewLimiter, inputs);
  for (const Frame& f : frames) {
    inputs[0] = f.target;
    inputs[1] = f.rise;
    inputs[2] = f.fall;
    Run(1);
    EXPECT_NEAR(Word(slew, shaper_words::kOut), f.out, 1e-5f) << f.target;
  }
}

// The kinds that keep state: one frame with every input NaN, infinite or huge, then ordinary
// frames, leaves every state word finite. An infinite slew-limiter output could never move
// again, whatever the rates (also with rates of 0, which hold it).
TEST_F(Shapers, NonFiniteInputsLeaveNoNonFiniteState) {
  const float kInf = std::numeric_limits<float>::infinity();
  const struct {
    const char* name;
    int kind;
    std::vector<float> ordinary;
  } cases[] = {
      {"Slew Limiter", kIndexSlewLimiter, {0.5f, 4410, 2205}},
      {"Slew Limiter holding", kIndexSlewLimiter, {0.5f, 0, 0}},
      {"Freq. Divider", kIndexFreqDivider, {1, 2, 2, 1}},
      {"Quantizer", kIndexQuantizer, {0.3f, 0.25f}},
  };
  for (const auto& c : cases) {
    float inputs[8] = {};
    KSModul& m = AddWithInputs(c.kind, inputs);
    for (float bad : {kNaN, kInf, -kInf, 3e38f}) {
      SCOPED_TRACE(testing::Message() << c.name << ", inputs " << bad);
      std::fill(std::begin(inputs), std::end(inputs), bad);
      Run(1);
      std::copy(c.ordinary.begin(), c.ordinary.end(), inputs);
      Run(3);
      for (int w = 0; w < m.GetRuntime()->stateValues; ++w) {
        EXPECT_TRUE(std::isfinite(Word(m, w))) << "word " << w;
      }
    }
  }
}

// "Sample & H." takes the signal only on the frame its trigger rises above zero (a
// bit-pattern test: -0.0 does not count, the smallest denormal does).
TEST_F(Shapers, SampleAndHoldSamplesOnRisingTriggers) {
  const std::vector<std::vector<float>> frames = {
      // trigger, signal, held
      {0, 5, 0}, {1, 6, 6}, {1, 7, 6}, {-0.0f, 8, 6}, {kTiny, 9, 9}, {-1, 10, 9}, {0.5f, 11, 11},
  };
  float inputs[8] = {};
  KSModul& sh = AddWithInputs(kIndexSampleAndHold, inputs);
  for (const auto& f : frames) {
    inputs[0] = f[0];
    inputs[1] = f[1];
    Run(1);
    EXPECT_EQ(Word(sh, shaper_words::kHeld), f[2]) << "signal " << f[1];
  }
}

// "Freq. Divider" with 2 edges per half-wave: every edge of the trigger counts; after the first
// (longer) cycle the output alternates every two edges, scaled by the amplitude. A frame
// without an edge changes nothing.
TEST_F(Shapers, FreqDividerCountsEdges) {
  float inputs[8] = {0, 2, 2, 0.5f};
  KSModul& divider = AddWithInputs(kIndexFreqDivider, inputs);
  const std::vector<float> trigger = {1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0};
  const std::vector<float> out = {0, 0, 0, 1, 1, 1, 1, 1, -1, -1, 1, 1, -1, -1, 1};
  for (size_t f = 0; f < trigger.size(); ++f) {
    inputs[0] = trigger[f];
    Run(1);
    EXPECT_EQ(Word(divider, shaper_words::kDividedOut), 0.5f * out[f]) << "frame " << f;
  }
}

// "Timer" counts frames in its entry's word, once per frame whatever its voices, starting at
// 0 even where the entry before it left a word of its own.
TEST_F(Shapers, TimerCountsFramesFromZero) {
  KSModul& instrument = Insert(kGroupInstrument, 0);
  instrument.GetInstr().SetVoices(4, 1, 1);
  KSModul& noise = Insert(kGroupProcessing, kIndexNoise);  // "Noise" seeds the word of its place
  if (!noise.GetRuntime()) Driver().AddModule(noise);
  const int place = noise.GetRuntime()->entry;
  ASSERT_NE(List().noiseSeed[place], kTimerStartFrame);
  Driver().RemoveModule(noise);
  KSModul& timer = Insert(kGroupProcessing, kIndexTimer, &instrument);
  if (!timer.GetRuntime()) Driver().AddModule(timer);
  ASSERT_EQ(timer.GetRuntime()->entry, place);
  ASSERT_EQ(timer.GetRuntime()->voices, 4);
  EXPECT_EQ(List().noiseSeed[place], kTimerStartFrame);
  Run(10);
  EXPECT_EQ(List().noiseSeed[timer.GetRuntime()->entry], kTimerStartFrame + 10);
}

// --- Setters -------------------------------------------------------------------------------

using ::testing::ElementsAre;
using ::testing::FloatEq;

TEST_F(EventSetters, TimerMeasuresTheFramesBetweenEvents) {
  CtrlSourceRec& timer = Module(1, 3, 0, 2);
  uint32_t& frames = bench.core.list.noiseSeed[timer.entry];
  frames = 44100;
  TimerIn(&timer, 0, 1.0f);
  frames += 22050;  // the routine counts
  TimerIn(&timer, 0, 1.0f);
  TimerIn(&timer, 0, 1.0f);  // no frame since: time 0, no rate
  EXPECT_THAT(Sent(0), ElementsAre(FloatEq(1000.0f), FloatEq(500.0f), 0.0f));
  EXPECT_THAT(Sent(1), ElementsAre(FloatEq(1.0f), FloatEq(2.0f)));

  // A very long wait is measured as exactly as a short one.
  frames = 100000000;
  TimerIn(&timer, 0, 1.0f);
  EXPECT_FLOAT_EQ(Sent(0).back(), 100000000.0f / 44.1f);

  frames = 441;
  bench.core.BeginReplay();
  TimerIn(&timer, 0, 1.0f);
  bench.core.EndReplay();
  TimerIn(&timer, 0, 0.0f);
  EXPECT_EQ(frames, 441u);
}

}  // namespace
