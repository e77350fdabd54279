// Event routines that compute and send values: adders, multipliers, divider and converters,
// the control shapers, Randomize, Spread, the voice combiner, maximum and minimum, frequency
// divider, quantizer, timer, relays, separator, smoothers, lamp and meter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/arith.h"
#include "engine/converters.h"
#include "engine/event_processors.h"
#include "engine/shapers.h"
#include "setter_bench.h"

namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A module under test with its event outputs wired to one recording destination each.
class EventSetters : public ::testing::Test {
 protected:
  EventSetters() { TRecordingSetter::Clear(); }
  ~EventSetters() override { TRecordingSetter::Clear(); }

  CtrlSourceRec& Module(int voices, int stateWords, int inputs, int outputs) {
    CtrlSourceRec& record = bench.Make(voices, stateWords, inputs, outputs);
    for (int output = 0; output < outputs; ++output) {
      destinations[output] = &bench.Make(record.voices, 1, 0, 0);
      TSetterBench::Connect(record, output, *destinations[output], &TRecordingSetter::Routine);
    }
    return record;
  }
  // The values sent on `output`, in order.
  std::vector<float> Sent(int output = 0) const {
    std::vector<float> values;
    for (const TSetterCall& call : TRecordingSetter::Calls()) {
      if (call.record == destinations[output]) values.push_back(call.value);
    }
    return values;
  }
  static std::vector<TSetterCall>& Calls() { return TRecordingSetter::Calls(); }

  TSetterBench bench;
  CtrlSourceRec* destinations[2] = {};
};

using Values = std::vector<float>;

TEST_F(EventSetters, AddersCombineTheLatestInputs) {
  CtrlSourceRec& add = Module(1, 7, 0, 1);
  EventAdd1(&add, 0, 1.0f);
  EventAdd2(&add, 0, 2.0f);
  EventAdd6(&add, 0, 4.0f);
  EventAdd1(&add, 0, 5.0f);  // replaces input 1
  EXPECT_EQ(Sent(), (Values{1.0f, 3.0f, 7.0f, 11.0f}));
  EXPECT_EQ(bench.State(add, 0)[1], 5.0f);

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
  EXPECT_EQ(bench.State(reciprocal, 0)[1], -0.0f);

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
  for (int v = 0; v < 4; ++v) bench.State(spread, v)[1] = static_cast<float>(v);
  for (int v = 0; v < 4; ++v) SpreadIn(&spread, v, 0.5f);
  const std::vector<TSetterCall> expected = {{destinations[0], 0, 0.0f},
                                             {destinations[0], 1, 0.5f},
                                             {destinations[0], 2, -0.5f},
                                             {destinations[0], 3, 1.0f}};
  EXPECT_EQ(Calls(), expected);
  EXPECT_EQ(bench.State(spread, 0)[0], 0.5f);  // the amount, for the note-on handler
}

// The voice combiner and the maximum and minimum send one value to every destination voice.
TEST_F(EventSetters, VoiceCombinerSendsAMonoValue) {
  CtrlSourceRec& combiner = bench.Make(3, 1, 0, 1);
  CtrlSourceRec& poly = bench.Make(4, 1, 0, 0);
  TSetterBench::Connect(combiner, 0, poly, &TRecordingSetter::Routine);
  VoiceCombinerIn(&combiner, 2, 0.75f);
  EXPECT_EQ(Calls().size(), 4u);
  EXPECT_EQ(bench.State(combiner, 0)[0], 0.75f);
}

TEST_F(EventSetters, SelectMaxFollowsTheBestGatedVoice) {
  CtrlSourceRec& max = bench.Make(3, 3, 0, 1);
  CtrlSourceRec& out = bench.Make(1, 1, 0, 0);
  destinations[0] = &out;
  TSetterBench::Connect(max, 0, out, &TRecordingSetter::Routine);
  SelectMaxIn(&max, 0, 60.0f);   // nothing gated: passes
  SelectMaxGate(&max, 0, 1.0f);  // voice 0 on: 60
  SelectMaxIn(&max, 1, 64.0f);   // higher: passes ahead of its gate
  SelectMaxGate(&max, 1, 1.0f);  // 64
  SelectMaxIn(&max, 2, 50.0f);   // below a gated voice: kept only
  SelectMaxGate(&max, 2, 1.0f);  // lower than gated 64: marked only
  SelectMaxGate(&max, 1, 0.0f);  // 64 goes: the best of 60 and 50
  SelectMaxIn(&max, 0, 40.0f);   // the output's voice drops below voice 2: 50
  SelectMaxGate(&max, 0, 0.0f);
  SelectMaxGate(&max, 2, 0.0f);  // none gated: the output stays
  EXPECT_EQ(Sent(), (Values{60.0f, 60.0f, 64.0f, 64.0f, 60.0f, 50.0f, 50.0f}));
  EXPECT_EQ(bench.State(max, 0)[0], 50.0f);

  bench.core.BeginReplay();  // gates do nothing during a replay
  SelectMaxGate(&max, 1, 1.0f);
  bench.core.EndReplay();
  EXPECT_EQ(bench.State(max, 1)[2], 0.0f);
}

TEST_F(EventSetters, SelectMinMirrorsTheMaximum) {
  CtrlSourceRec& min = Module(2, 3, 0, 1);
  SelectMinIn(&min, 0, 60.0f);
  SelectMinGate(&min, 0, 1.0f);
  SelectMinIn(&min, 1, 64.0f);  // above a gated voice: kept only
  SelectMinGate(&min, 1, 1.0f);
  SelectMinGate(&min, 0, -1.0f);
  EXPECT_EQ(Sent(), (Values{60.0f, 60.0f, 60.0f, 60.0f, 64.0f, 64.0f}));
}

// Every third positive trigger passes, the output drops to 0 after N x W triggers; a reset
// ends the output and lets the next trigger pass at once; replays change nothing.
TEST_F(EventSetters, FrequencyDividerPassesEveryNthTrigger) {
  CtrlSourceRec& divider = Module(1, 2, 2, 1);
  bench.SetInput(divider, 0, 0, 3.0f);  // N
  bench.SetInput(divider, 0, 1, 0.5f);  // W
  for (int i = 0; i < 6; ++i) {
    DividerIn(&divider, 0, 0.0f);  // not above 0: ignored
    DividerIn(&divider, 0, 0.8f);
  }
  EXPECT_EQ(Sent(), (Values{0.8f, 0.0f, 0.8f}));
  DividerReset(&divider, 0, 1.0f);
  DividerIn(&divider, 0, 0.9f);
  EXPECT_EQ(Sent(), (Values{0.8f, 0.0f, 0.8f, 0.0f, 0.9f}));

  bench.core.BeginReplay();
  DividerReset(&divider, 0, 1.0f);
  for (int i = 0; i < 5; ++i) DividerIn(&divider, 0, 1.0f);
  bench.core.EndReplay();
  EXPECT_EQ(Sent().size(), 5u);
}

TEST_F(EventSetters, QuantizerRoundsHalfAwayFromZeroAndReportsTheError) {
  CtrlSourceRec& q = Module(1, 2, 2, 2);
  bench.SetInput(q, 0, 1, 0.5f);  // step
  for (float x : {0.74f, 0.76f, -0.26f, -0.24f}) QuantizerIn(&q, 0, x);
  EXPECT_EQ(Sent(0), (Values{0.5f, 1.0f, -0.5f, -0.0f}));
  const Values errors = Sent(1);
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_FLOAT_EQ(errors[0], -0.24f);
  EXPECT_FLOAT_EQ(errors[2], -0.24f);

  bench.SetInput(q, 0, 0, 0.1f);  // offset
  Calls().clear();
  QuantizerIn(&q, 0, 0.74f);
  EXPECT_FLOAT_EQ(Sent(0)[0], 0.6f);

  bench.SetInput(q, 0, 1, 0.0f);  // step 0 passes the value, error 0
  Calls().clear();
  QuantizerIn(&q, 0, 0.33f);
  bench.SetInput(q, 0, 1, 1e-30f);  // a grid far too fine stays defined
  QuantizerIn(&q, 0, 1e30f);
  QuantizerIn(&q, 0, kNaN);
  EXPECT_EQ(Sent(0)[0], 0.33f);
  EXPECT_EQ(Sent(1)[0], 0.0f);
}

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

TEST_F(EventSetters, RelaysAndSeparatorRouteByTheirControlInput) {
  CtrlSourceRec& relay = Module(1, 1, 1, 1);
  RelayIn(&relay, 0, 1.0f);   // control 0.0: closed
  RelayIn2(&relay, 0, 2.0f);  // the second input passes while the control is not above 0
  bench.SetInput(relay, 0, 0, 1e-40f);
  RelayIn(&relay, 0, 3.0f);
  RelayIn2(&relay, 0, 4.0f);
  EXPECT_EQ(Sent(), (Values{2.0f, 3.0f}));

  CtrlSourceRec& separator = Module(1, 2, 1, 2);
  bench.SetInput(separator, 0, 0, 0.5f);
  for (float x : {0.7f, 0.3f, 0.5f}) SeparatorIn(&separator, 0, x);
  EXPECT_EQ(Sent(1), (Values{0.7f}));
  EXPECT_EQ(Sent(0), (Values{0.3f, 0.5f}));
}

TEST_F(EventSetters, LampAndMeterShowTheValueAndRaiseTheDisplayCount) {
  CtrlSourceRec& lamp = bench.Make(1, 1, 0, 0);
  lamp.lowValue = 0.0f;
  lamp.highValue = 1.0f;
  std::atomic<uint32_t>& changes = bench.core.events.displayChanges;
  const TVoiceState s = bench.State(lamp, 0);
  Values lit;
  for (float x : {0.0f, 0.5f, 1.0f, 1.5f, kNaN}) {
    EventLampIn(&lamp, 0, x);
    lit.push_back(s[0]);
  }
  EXPECT_EQ(lit, (Values{0.0f, 1.0f, 1.0f, 0.0f, 0.0f}));
  CtrlSourceRec& meter = bench.Make(1, 1, 0, 0);
  EventMeterIn(&meter, 0, -3.0f);
  EXPECT_EQ(bench.State(meter, 0)[0], -3.0f);
  EXPECT_EQ(changes.load(), 6u);
}

// "S" (audio): the step spreads the change over the record's time; no time (0, negative,
// NaN) sets the output at once instead of an infinite step.
TEST_F(EventSetters, AudioSmootherStepsOrJumps) {
  CtrlSourceRec& smoother = bench.Make(1, 3, 0, 0);
  const TVoiceState s = bench.State(smoother, 0);
  smoother.highValue = 10.0f;  // ms: 441 frames
  SmootherToAudioIn(&smoother, 0, 1.0f);
  EXPECT_FLOAT_EQ(s[1], 1.0f / 441.0f);
  EXPECT_EQ(s[2], 1.0f);
  EXPECT_EQ(s[0], 0.0f);
  for (float time : {0.0f, -5.0f, kNaN}) {
    smoother.highValue = time;
    SmootherToAudioIn(&smoother, 0, 2.0f);
    EXPECT_EQ(s[0], 2.0f) << time;
    EXPECT_EQ(s[1], 0.0f) << time;
    EXPECT_EQ(s[2], 2.0f) << time;
    s[0] = 0.0f;
  }
}

// "S" (event): the step per event tick and the frames per tick; without a time or an event
// rate the target goes out at once.
TEST_F(EventSetters, EventSmootherStepsOrSendsAtOnce) {
  CtrlSourceRec& smoother = Module(1, 5, 0, 1);
  const TVoiceState s = bench.State(smoother, 0);
  smoother.lowValue = 100.0f;  // events per second
  smoother.highValue = 50.0f;  // ms: 5 steps
  s[0] = 1.0f;
  SmootherToEventIn(&smoother, 0, 2.0f);
  EXPECT_FLOAT_EQ(s[1], 0.2f);
  EXPECT_EQ(s[2], 2.0f);
  EXPECT_EQ(s[4], 441.0f);
  EXPECT_TRUE(Sent().empty());

  smoother.lowValue = 0.0f;
  SmootherToEventIn(&smoother, 0, 3.0f);
  smoother.lowValue = 100.0f;
  smoother.highValue = 0.0f;
  SmootherToEventIn(&smoother, 0, 4.0f);
  smoother.lowValue = 1e-40f;  // a step too large for a float: at once as well
  smoother.highValue = 1.0f;
  SmootherToEventIn(&smoother, 0, 5.0f);
  EXPECT_EQ(Sent(), (Values{3.0f, 4.0f, 5.0f}));
  EXPECT_EQ(s[0], 5.0f);

  smoother.lowValue = 1e-3f;  // one event tick per 1000 s: the frames per tick are limited
  smoother.highValue = 1e6f;
  SmootherToEventIn(&smoother, 0, 6.0f);
  EXPECT_FLOAT_EQ(s[1], 1.0f);
  EXPECT_EQ(s[4], 16777216.0f);
}

// "Event Delay": a live value waits for the audio routine (s3, pending flag s2, elapsed s1).
// A replayed value (an edit's disconnect and refresh, a snapshot recall) passes at once as the
// replay it is: held back, it would reach gates after the replay as a new event and start or
// end notes on every edit. An event already waiting stays as it was.
TEST_F(EventSetters, EventDelayHoldsLiveValuesAndPassesReplaysAtOnce) {
  CtrlSourceRec& delay = Module(2, 4, 1, 1);
  const TVoiceState s = bench.State(delay, 1);
  EventDelayIn(&delay, 1, 0.5f);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(s[3], 0.5f);
  EXPECT_EQ(s[2], 1.0f);
  s[1] = 2.0f;  // the routine has counted 2 ms

  bench.core.BeginReplay();
  EventDelayIn(&delay, 1, 0.0f);
  EventDelayIn(&delay, 1, 1.0f);
  bench.core.EndReplay();
  const std::vector<TSetterCall> expected = {{destinations[0], 1, 0.0f},
                                             {destinations[0], 1, 1.0f}};
  EXPECT_EQ(Calls(), expected);
  EXPECT_EQ(s[0], 1.0f);
  // The waiting event: value, flag and elapsed time as they were.
  EXPECT_EQ(s[3], 0.5f);
  EXPECT_EQ(s[2], 1.0f);
  EXPECT_EQ(s[1], 2.0f);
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
