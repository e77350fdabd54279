// The audio-to-event converter routines, with a recording setter wired into their event
// output: what they send, on which frames, to which voices.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <vector>

#include "model/instr.h"
#include "routine_harness.h"
#include "setter_bench.h"

namespace {

// One recorded setter call and the frame (counted from 1) that made it.
struct Call {
  const CtrlSourceRec* destination;
  int voice;
  float value;
  int frame;
};

class Converters : public RoutineHarness {
 protected:
  Converters() { TRecordingSetter::Clear(); }

  // Wires event output 0 of `sender` to the recording setter of a destination of `voices`.
  CtrlSourceRec& WireToRecorder(const KSModul& sender, int voices) {
    CtrlSourceRec& destination = destinations.emplace_back();
    destination.voices = voices;
    TSetterBench::Connect(*sender.GetRuntime(), 0, destination, &TRecordingSetter::Routine);
    return destination;
  }
  // Runs frames one by one and collects the setter calls each made.
  void RunFrames(int frames) {
    for (int f = 0; f < frames; ++f) {
      ++frame;
      Run(1);
      for (const TSetterCall& c : TRecordingSetter::Calls()) {
        calls.push_back({c.record, c.voice, c.value, frame});
      }
      TRecordingSetter::Clear();
    }
  }
  std::vector<int> FramesOfCalls() const {
    std::vector<int> frames;
    for (const Call& c : calls) frames.push_back(c.frame);
    return frames;
  }

  int frame = 0;
  std::vector<Call> calls;
  std::deque<CtrlSourceRec> destinations;
};

// "A to E Trig" sends its value once per rising edge, also while the trigger stays above 0.
TEST_F(Converters, TriggerSendsOncePerRisingEdge) {
  KSModul& sender = Add(kIndexAudioToEventTrig);
  WireToRecorder(sender, 1);
  float trigger = 0.0f, value = 0.0f;
  Connect(sender, 0, trigger);
  Connect(sender, 1, value);
  const float tiny = std::numeric_limits<float>::denorm_min();
  const std::vector<float> triggers = {0, 1, 1, 1, 0, -0.0f, tiny, 2, -1, 0.5f};
  frame = 0;
  for (size_t f = 0; f < triggers.size(); ++f) {
    trigger = triggers[f];
    value = static_cast<float>(f);
    RunFrames(1);
  }
  ASSERT_EQ(FramesOfCalls(), (std::vector<int>{2, 7, 10}));
  EXPECT_EQ(calls[0].value, 1.0f);
  EXPECT_EQ(calls[1].value, 6.0f);
  EXPECT_EQ(calls[2].value, 9.0f);
  EXPECT_EQ(Word(sender, 0), 9.0f);  // the last value sent
}

// A mono sender reaches every voice of a poly destination; a poly sender reaches the
// destination's voice of its own number.
TEST_F(Converters, MonoSenderReachesEveryDestinationVoice) {
  KSModul& mono = Add(kIndexAudioToEventTrig);
  KSModul& poly = Add(kIndexAudioToEventTrig, 2);
  ASSERT_EQ(mono.GetRuntime()->voices, 1);
  ASSERT_EQ(poly.GetRuntime()->voices, 2);
  const CtrlSourceRec& fromMono = WireToRecorder(mono, 4);
  const CtrlSourceRec& fromPoly = WireToRecorder(poly, 4);
  const float trigger = 1.0f, value = 0.5f;
  for (const KSModul* m : {&mono, &poly}) {
    Connect(*m, 0, trigger);
    Connect(*m, 1, value);
  }
  RunFrames(3);  // one edge
  std::vector<int> monoVoices, polyVoices;
  for (const Call& c : calls) {
    EXPECT_EQ(c.value, 0.5f);
    (c.destination == &fromMono ? monoVoices : polyVoices).push_back(c.voice);
  }
  EXPECT_EQ(monoVoices, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(polyVoices, (std::vector<int>{0, 1}));
  EXPECT_EQ(fromPoly.voices, 4);
}

// "A to Gate" sends its value when the gate opens (if the value is above 0) and 0 when it
// closes.
TEST_F(Converters, GateSendsOpeningValueAndZero) {
  KSModul& sender = Add(kIndexAudioToGate);
  WireToRecorder(sender, 1);
  float gate = 0.0f, value = 0.0f;
  Connect(sender, 0, gate);
  Connect(sender, 1, value);
  struct Frame {
    float gate, value;
  };
  const std::vector<Frame> frames = {{1, 0.7f}, {1, 0.9f}, {0, 0.9f}, {-0.0f, 0.9f},
                                     {1, 0.0f}, {0, 0.5f}, {1, -1},   {0.5f, 0.3f}};
  frame = 0;
  for (const Frame& f : frames) {
    gate = f.gate;
    value = f.value;
    RunFrames(1);
  }
  ASSERT_EQ(FramesOfCalls(), (std::vector<int>{1, 3, 6}));
  EXPECT_EQ(calls[0].value, 0.7f);
  EXPECT_EQ(calls[1].value, 0.0f);
  EXPECT_EQ(calls[2].value, 0.0f);  // the opening at frame 5 sent nothing (value 0)
}

// "A to E Perm" sends at the rate of its input (Hz). A rate above the engine rate sends once
// per frame, and a normal rate afterwards sends at its own rate at once.
TEST_F(Converters, PermanentSendsAtItsRate) {
  KSModul& sender = Add(kIndexAudioToEventPeriodic);
  WireToRecorder(sender, 1);
  float rate = 4410.0f;
  const float value = 0.25f;
  Connect(sender, 0, rate);
  Connect(sender, 1, value);
  const int second = static_cast<int>(Rates().rate);
  RunFrames(second);
  EXPECT_NEAR(static_cast<double>(calls.size()), 4410.0, 1.0);
  EXPECT_EQ(calls.back().value, 0.25f);
  EXPECT_EQ(Word(sender, 0), 0.25f);

  rate = 100.0f * Rates().rate;
  calls.clear();
  RunFrames(1000);
  EXPECT_EQ(calls.size(), 1000u);
  EXPECT_LE(std::fabs(Word(sender, 1)), 1.0f);  // the phase
  rate = 4410.0f;
  calls.clear();
  RunFrames(second);
  EXPECT_NEAR(static_cast<double>(calls.size()), 4410.0, 1.0);
}

// A negative rate stops "A to E Perm" without winding its phase below -1, and a NaN rate
// leaves it at 0: either way, a rate of 441 Hz afterwards sends at once at its own rate (the
// first send within a period of 100 frames), not after as long as the pause lasted, or never.
TEST_F(Converters, PermanentSendsAgainAfterANegativeOrNaNRate) {
  const float pauses[] = {-4410.0f, -0.5f * Rates().rate, std::numeric_limits<float>::quiet_NaN(),
                          -std::numeric_limits<float>::infinity()};
  constexpr int kSenders = std::size(pauses);
  float rates[kSenders];
  const float value = 0.5f;
  KSModul* senders[kSenders];
  for (KSModul*& sender : senders) sender = &Add(kIndexAudioToEventPeriodic);
  const CtrlSourceRec* recorders[kSenders];
  for (int i = 0; i < kSenders; ++i) {
    recorders[i] = &WireToRecorder(*senders[i], 1);
    rates[i] = pauses[i];
    Connect(*senders[i], 0, rates[i]);
    Connect(*senders[i], 1, value);
  }
  RunFrames(static_cast<int>(10 * Rates().rate));
  EXPECT_TRUE(calls.empty());
  for (float& rate : rates) rate = 441.0f;
  const int resumed = frame;
  RunFrames(static_cast<int>(Rates().rate));
  for (int i = 0; i < kSenders; ++i) {
    SCOPED_TRACE(testing::Message() << "rate " << pauses[i]);
    std::vector<int> frames;
    for (const Call& c : calls) {
      if (c.destination == recorders[i]) frames.push_back(c.frame - resumed);
    }
    ASSERT_FALSE(frames.empty());
    EXPECT_LE(frames.front(), 101);
    EXPECT_NEAR(static_cast<double>(frames.size()), 441.0, 1.0);
  }
}

// "Event Delay": the "In" setter keeps the value in s3, clears the elapsed time s1 and marks
// the event pending (s2). Once the elapsed time exceeds the delay the kept value becomes the
// output s0 and is sent, once. At 44100 Hz a frame is 0.0227 ms: a delay of 0 ms sends on the
// second frame, 1 ms on the 46th.
TEST_F(Converters, EventDelaySendsTheKeptValueOnceTheDelayHasPassed) {
  for (auto [delayMs, sendFrame] : {std::pair{0.0f, 2}, std::pair{1.0f, 46}}) {
    SCOPED_TRACE(delayMs);
    KSModul& delay = Add(kIndexEventDelay);
    WireToRecorder(delay, 1);
    const float ms = delayMs;
    Connect(delay, 0, ms);
    Word(delay, 3) = 0.625f;
    Word(delay, 1) = 0.0f;
    Word(delay, 2) = 1.0f;
    calls.clear();
    frame = 0;
    RunFrames(100);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].frame, sendFrame);
    EXPECT_EQ(calls[0].value, 0.625f);
    EXPECT_EQ(Word(delay, 0), 0.625f);
    EXPECT_EQ(Word(delay, 2), 0.0f);
  }
}

// "S" (event): every s4 + 1 frames the value moves one step towards the target and is sent;
// a step that finds it at (or past) the target sets it to the target and ends. "S" (audio)
// moves every frame.
TEST_F(Converters, SmoothersStepToTheirTargets) {
  KSModul& events = Add(kIndexEventSmoother);
  KSModul& audio = Add(kIndexSmoother);
  WireToRecorder(events, 1);
  Word(events, 1) = 0.25f;  // step
  Word(events, 2) = 1.0f;   // target
  Word(events, 4) = 2.0f;   // frames per step
  Word(audio, 1) = -0.25f;
  Word(audio, 2) = -1.0f;
  frame = 0;
  std::vector<float> audioOut;
  for (int f = 0; f < 20; ++f) {
    RunFrames(1);
    audioOut.push_back(Word(audio, 0));
  }
  // The step that finds the value at the target ends the run and sends the target again.
  ASSERT_EQ(FramesOfCalls(), (std::vector<int>{3, 6, 9, 12, 15}));
  const std::vector<float> sent = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
  for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].value, sent[i]);
  EXPECT_EQ(Word(events, 1), 0.0f);
  EXPECT_EQ(std::vector<float>(audioOut.begin(), audioOut.begin() + 6),
            (std::vector<float>{-0.25f, -0.5f, -0.75f, -1.0f, -1.0f, -1.0f}));
  EXPECT_EQ(Word(audio, 1), 0.0f);
}

}  // namespace
