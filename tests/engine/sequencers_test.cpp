// The step and ramp sources and the sequencers: which step or segment a phase selects, the
// cycle rate, the phase kept within 0..N at any rate, and what the sequencers send on clocks
// and resets.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/sequencers.h"
#include "model/instr.h"
#include "routine_harness.h"
#include "setter_bench.h"

namespace {

struct CycleKind {
  int kind;
  int n;
  bool ramp;
};

const std::vector<CycleKind>& CycleKinds() {
  static const std::vector<CycleKind> kinds = {
      {30, 4, false}, {31, 5, false}, {84, 6, false}, {96, 8, false},
      {104, 4, true}, {105, 5, true}, {106, 6, true}, {107, 8, true},
  };
  return kinds;
}

class Cycles : public RoutineHarness {};

// "4-Step" with steps 10, 20, 30, 40 and amplitude 0.5. A phase k < p <= k + 1 selects step
// k + 1, so whole phases belong to the lower step; a phase that passes 4 wraps to step 1.
TEST_F(Cycles, PhaseSelectsTheStep) {
  KSModul& steps = Add(kIndexStep4);
  const float amplitude = 0.5f;
  const float values[4] = {10, 20, 30, 40};
  Connect(steps, 0, amplitude);
  for (int i = 0; i < 4; ++i) Connect(steps, 1 + i, values[i]);
  struct Row {
    float phase, rate, out, phaseAfter;
  };
  const float quarter = 0.25f / Rates().T4;  // the rate that adds 0.25 per frame
  const std::vector<Row> rows = {
      {0.0f, 0, 5, 0},  {1.0f, 0, 5, 1},           {1.5f, 0, 10, 1.5f},
      {2.0f, 0, 10, 2}, {2.001f, 0, 15, 2.001f},   {3.5f, 0, 20, 3.5f},
      {4.0f, 0, 20, 4}, {3.9f, quarter, 5, 0.15f}, {1.875f, quarter, 15, 2.125f},
  };
  for (const Row& row : rows) {
    Word(steps, 1) = row.phase;
    Word(steps, 0) = row.rate;
    Run(1);
    EXPECT_EQ(Word(steps, 2), row.out) << "phase " << row.phase;
    EXPECT_NEAR(Word(steps, 1), row.phaseAfter, 1e-5f) << "phase " << row.phase;
  }
}

// "4-Ramp" with steps 0, 1, 0.5, -1 as its setters store them (start of segment k in s4 + k,
// its slope, next step minus this one, in s12 + k; the last slope wraps to step 1) and
// amplitude 2: straight lines between the steps, segment 1 again after the wrap.
TEST_F(Cycles, RampInterpolatesItsSegments) {
  KSModul& ramp = Add(kIndexRamp4);
  const float amplitude = 2.0f;
  Connect(ramp, 0, amplitude);
  const float step[4] = {0, 1, 0.5f, -1};
  for (int k = 0; k < 4; ++k) {
    Word(ramp, 4 + k) = step[k];
    Word(ramp, 12 + k) = step[(k + 1) % 4] - step[k];
  }
  struct Row {
    float phase, rate, out;
  };
  const float tenth = 0.2f / Rates().T4;  // adds 0.2 per frame
  const std::vector<Row> rows = {
      {0.5f, 0, 1.0f},  {1.0f, 0, 2.0f}, {2.5f, 0, -0.5f},
      {3.5f, 0, -1.0f}, {4.0f, 0, 0.0f}, {3.9f, tenth, 0.2f},
  };
  for (const Row& row : rows) {
    Word(ramp, 1) = row.phase;
    Word(ramp, 0) = row.rate;
    Run(1);
    EXPECT_NEAR(Word(ramp, 2), row.out, 1e-5f) << "phase " << row.phase;
  }
}

// Every step and ramp kind cycles at its rate in Hz: 100 cycles in a second at 100 Hz, at
// 22050, 44100 and 132300 Hz engine rates. At rate 0 it stays on step 1.
TEST_F(Cycles, CycleAtTheirRate) {
  for (int code : {kRate22050, kRate44100, kRate132300}) {
    SetRate(code);
    SCOPED_TRACE(Rates().rate);
    std::vector<KSModul*> modules;
    for (const CycleKind& k : CycleKinds()) modules.push_back(&Add(k.kind));
    std::vector<int> wraps(modules.size(), 0);
    for (KSModul* m : modules) Word(*m, 0) = 100.0f;
    std::vector<float> last(modules.size(), 0.0f);
    Run(static_cast<int>(Rates().rate), [&] {
      for (size_t i = 0; i < modules.size(); ++i) {
        const float phase = Word(*modules[i], 1);
        if (phase < last[i]) ++wraps[i];
        last[i] = phase;
      }
    });
    for (size_t i = 0; i < modules.size(); ++i) {
      EXPECT_NEAR(wraps[i], 100, 1) << "kind " << CycleKinds()[i].kind;
    }
  }
}

// A rate above the engine rate reduces the phase modulo N: it stays within 0..N, and the ramp
// output within what segment 1 reaches over the whole phase (after a wrap the output follows
// segment 1 whatever the phase).
TEST_F(Cycles, PhaseStaysWithinTheCycleAtAnyRate) {
  std::vector<KSModul*> modules;
  for (const CycleKind& k : CycleKinds()) modules.push_back(&Add(k.kind));
  const float one = 1.0f;
  for (size_t i = 0; i < modules.size(); ++i) {
    KSModul& m = *modules[i];
    Connect(m, 0, one);
    const int n = CycleKinds()[i].n;
    for (int k = 0; k < n && CycleKinds()[i].ramp; ++k) {
      Word(m, 4 + k) = k % 2 ? 1.0f : -1.0f;
      Word(m, 12 + k) = k % 2 ? -2.0f : 2.0f;
    }
    Word(m, 0) = 37.3f * Rates().rate;
  }
  Run(1000, [&] {
    for (size_t i = 0; i < modules.size(); ++i) {
      const float phase = Word(*modules[i], 1);
      ASSERT_GE(phase, 0.0f) << CycleKinds()[i].kind;
      ASSERT_LE(phase, static_cast<float>(CycleKinds()[i].n)) << CycleKinds()[i].kind;
      if (CycleKinds()[i].ramp) {
        ASSERT_LE(std::fabs(Word(*modules[i], 2)), 1.0f + 2.0f * CycleKinds()[i].n);
      }
    }
  });
}

// --- Sequencers ----------------------------------------------------------------------------

class Sequencers : public RoutineHarness {
 protected:
  Sequencers() { TRecordingSetter::Clear(); }

  // A sequencer of `steps` steps, S1..Sn = 10, 11, ...; "Out" and "G" wired to recorded
  // destinations of `voices` voices.
  KSModul& AddSequencer(int kind, int steps, int voices = 1) {
    if (last) {
      for (EventFanOut& fan : last->GetRuntime()->fanOut) fan.count = 0;  // silence it
    }
    KSModul& seq = Add(kind);
    last = &seq;
    Wire(seq, steps, voices);
    return seq;
  }
  void Wire(const KSModul& seq, int steps, int voices) {
    for (int i = 0; i < steps; ++i) {
      stepValues[i] = 10.0f + static_cast<float>(i);
      Connect(seq, 4 + i, stepValues[i]);
    }
    Connect(seq, 0, clock);
    Connect(seq, 1, reset);
    Connect(seq, 2, gateAmplitude);
    outDestination.voices = voices;
    gateDestination.voices = voices;
    TSetterBench::Connect(*seq.GetRuntime(), 0, outDestination, &TRecordingSetter::Routine);
    TSetterBench::Connect(*seq.GetRuntime(), 1, gateDestination, &TRecordingSetter::Routine);
  }
  // One frame with the clock and reset at these values; returns what was sent, as
  // "Out=v" / "G=v" per call (voice 0 only).
  std::vector<std::string> Frame(float clockValue, float resetValue) {
    clock = clockValue;
    reset = resetValue;
    Run(1);
    std::vector<std::string> sent;
    for (const TSetterCall& c : TRecordingSetter::Calls()) {
      if (c.voice != 0) continue;
      std::ostringstream text;
      text << (c.record == &outDestination ? "Out=" : "G=") << c.value;
      sent.push_back(text.str());
    }
    TRecordingSetter::Clear();
    return sent;
  }
  // A rising and a falling clock frame; what both sent.
  std::vector<std::string> Clock() {
    std::vector<std::string> sent = Frame(1, 0);
    for (const std::string& s : Frame(0, 0)) sent.push_back(s);
    return sent;
  }

  float clock = 0, reset = 0, gateAmplitude = 0.75f;
  float stepValues[16] = {};
  CtrlSourceRec outDestination, gateDestination;
  KSModul* last = nullptr;  // the sequencer added last
};

using Sent = std::vector<std::string>;

std::string OutOf(float v) {
  std::ostringstream text;
  text << "Out=" << v;
  return text.str();
}

// After a reset, n + 1 clocks send S1 .. Sn, S1 on "Out", the gate amplitude on "G" at each
// rising clock and 0 on "G" at each falling clock. The reset itself sends nothing.
TEST_F(Sequencers, ResetThenClocksSendEveryStepInTurn) {
  for (auto [kind, steps] : {std::pair{26, 6}, {27, 8}, {28, 12}, {29, 16}}) {
    SCOPED_TRACE(kind);
    AddSequencer(kind, steps);
    EXPECT_EQ(Frame(0, 1), Sent{});
    EXPECT_EQ(Frame(0, 0), Sent{});
    for (int i = 0; i <= steps; ++i) {
      EXPECT_EQ(Clock(), (Sent{OutOf(stepValues[i % steps]), "G=0.75", "G=0"})) << i;
    }
  }
}

// The sequencer is mono: each send reaches every voice of its destinations.
TEST_F(Sequencers, SendsReachEveryDestinationVoice) {
  AddSequencer(kIndexSequencer6, 6, 3);
  Frame(0, 1);
  Frame(0, 0);
  clock = 1;
  Run(1);
  std::vector<int> outVoices, gateVoices;
  for (const TSetterCall& c : TRecordingSetter::Calls()) {
    (c.record == &outDestination ? outVoices : gateVoices).push_back(c.voice);
    EXPECT_EQ(c.value, c.record == &outDestination ? 10.0f : 0.75f);
  }
  EXPECT_EQ(outVoices, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(gateVoices, (std::vector<int>{0, 1, 2}));
}

// A clock or reset held above 0 acts once; a reset and a clock rising in the same frame send
// "S1" and move on to "S2".
TEST_F(Sequencers, EdgesActOnceAndResetWithClockSendsTheFirstStep) {
  AddSequencer(kIndexSequencer6, 6);
  Frame(0, 1);
  Frame(0, 0);
  EXPECT_EQ(Frame(1, 0), (Sent{"Out=10", "G=0.75"}));
  EXPECT_EQ(Frame(1, 0), Sent{});  // held clock
  EXPECT_EQ(Frame(0, 1), Sent{"G=0"});
  EXPECT_EQ(Frame(1, 1), (Sent{"Out=10", "G=0.75"}));  // reset rose before: held now
  EXPECT_EQ(Frame(0, 1), Sent{"G=0"});
  EXPECT_EQ(Frame(1, 1), (Sent{"Out=11", "G=0.75"}));  // a held reset does not act again
  EXPECT_EQ(Frame(0, 0), Sent{"G=0"});
  Clock();                                             // S3
  EXPECT_EQ(Frame(1, 1), (Sent{"Out=10", "G=0.75"}));  // reset and clock together
  EXPECT_EQ(Frame(0, 0), Sent{"G=0"});
  EXPECT_EQ(Clock(), (Sent{"Out=11", "G=0.75", "G=0"}));
  stepValues[2] = 99.0f;  // a step read at the frame it is sent
  EXPECT_EQ(Clock(), (Sent{"Out=99", "G=0.75", "G=0"}));
}

// A sequencer that enters the engine has no current step, whatever the entry that held its
// place left in the entry's word: its first clock sends the unconnected step (0), the next
// one "S1".
TEST_F(Sequencers, FreshSequencerStartsBeforeTheFirstStep) {
  KSModul& seq = AddSequencer(kIndexSequencer6, 6);
  const int place = seq.GetRuntime()->entry;
  Driver().RemoveModule(seq);
  List().noiseSeed[place] = 9;  // left by an entry that held the place
  ASSERT_TRUE(Driver().AddModule(seq));
  ASSERT_EQ(seq.GetRuntime()->entry, place);
  EXPECT_EQ(List().noiseSeed[place], kSequencerNoStep);
  Wire(seq, 6, 1);
  EXPECT_EQ(Clock(), (Sent{"Out=0", "G=0.75", "G=0"}));
  EXPECT_EQ(Clock(), (Sent{"Out=10", "G=0.75", "G=0"}));
}

}  // namespace
