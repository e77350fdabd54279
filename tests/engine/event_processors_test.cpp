// The event processors: maximum and minimum of the gated voices, the event frequency divider
// and quantizer, the relays and the separator, the event lamp and meter, each driven through
// its setters on a TSetterBench with its outputs recorded.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/event_processors.h"
#include "event_setters.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using Values = std::vector<float>;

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
  EXPECT_EQ(bench.State(max, 0)[event_words::kSelectOut], 50.0f);

  bench.core.BeginReplay();  // gates do nothing during a replay
  SelectMaxGate(&max, 1, 1.0f);
  bench.core.EndReplay();
  EXPECT_EQ(bench.State(max, 1)[event_words::kSelectGate], 0.0f);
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
  EXPECT_EQ(bench.State(meter, 0)[event_words::kDisplay], -3.0f);
  EXPECT_EQ(changes.load(), 6u);
}

}  // namespace
