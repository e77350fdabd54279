// The audio-to-event converter routines, with a recording setter wired into their event
// output: what they send, on which frames, to which voices; the setters of the smoothers and
// the Event Delay; and an Event Delay in a structure, whose replays after an edit pass at once.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <vector>

#include "engine/converters.h"
#include "engine/envelopes.h"
#include "engine/sources.h"
#include "event_setters.h"
#include "midi_fixture.h"
#include "model/instr.h"
#include "model/ports.h"
#include "routine_harness.h"
#include "setter_bench.h"

namespace {

namespace conv = converter_words;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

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
  EXPECT_EQ(Word(sender, conv::kOut), 9.0f);  // the last value sent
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
  EXPECT_EQ(Word(sender, conv::kOut), 0.25f);

  rate = 100.0f * Rates().rate;
  calls.clear();
  RunFrames(1000);
  EXPECT_EQ(calls.size(), 1000u);
  EXPECT_LE(std::fabs(Word(sender, conv::kSendPhase)), 1.0f);  // the phase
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
    Word(delay, conv::kWaiting) = 0.625f;
    Word(delay, conv::kElapsed) = 0.0f;
    Word(delay, conv::kPending) = 1.0f;
    calls.clear();
    frame = 0;
    RunFrames(100);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].frame, sendFrame);
    EXPECT_EQ(calls[0].value, 0.625f);
    EXPECT_EQ(Word(delay, conv::kOut), 0.625f);
    EXPECT_EQ(Word(delay, conv::kPending), 0.0f);
  }
}

// "S" (event): every s4 + 1 frames the value moves one step towards the target and is sent;
// a step that finds it at (or past) the target sets it to the target and ends. "S" (audio)
// moves every frame.
TEST_F(Converters, SmoothersStepToTheirTargets) {
  KSModul& events = Add(kIndexEventSmoother);
  KSModul& audio = Add(kIndexSmoother);
  WireToRecorder(events, 1);
  Word(events, conv::kStep) = 0.25f;
  Word(events, conv::kTarget) = 1.0f;
  Word(events, conv::kFramesPerStep) = 2.0f;
  Word(audio, conv::kStep) = -0.25f;
  Word(audio, conv::kTarget) = -1.0f;
  frame = 0;
  std::vector<float> audioOut;
  for (int f = 0; f < 20; ++f) {
    RunFrames(1);
    audioOut.push_back(Word(audio, conv::kOut));
  }
  // The step that finds the value at the target ends the run and sends the target again.
  ASSERT_EQ(FramesOfCalls(), (std::vector<int>{3, 6, 9, 12, 15}));
  const std::vector<float> sent = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
  for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].value, sent[i]);
  EXPECT_EQ(Word(events, conv::kStep), 0.0f);
  EXPECT_EQ(std::vector<float>(audioOut.begin(), audioOut.begin() + 6),
            (std::vector<float>{-0.25f, -0.5f, -0.75f, -1.0f, -1.0f, -1.0f}));
  EXPECT_EQ(Word(audio, conv::kStep), 0.0f);
}

// --- Setters -------------------------------------------------------------------------------

using Values = std::vector<float>;

// "S" (audio): the step spreads the change over the record's time; no time (0, negative,
// NaN) sets the output at once instead of an infinite step.
TEST_F(EventSetters, AudioSmootherStepsOrJumps) {
  CtrlSourceRec& smoother = bench.Make(1, 3, 0, 0);
  const TVoiceState s = bench.State(smoother, 0);
  smoother.highValue = 10.0f;  // ms: 441 frames
  SmootherToAudioIn(&smoother, 0, 1.0f);
  EXPECT_FLOAT_EQ(s[conv::kStep], 1.0f / 441.0f);
  EXPECT_EQ(s[conv::kTarget], 1.0f);
  EXPECT_EQ(s[conv::kOut], 0.0f);
  for (float time : {0.0f, -5.0f, kNaN}) {
    smoother.highValue = time;
    SmootherToAudioIn(&smoother, 0, 2.0f);
    EXPECT_EQ(s[conv::kOut], 2.0f) << time;
    EXPECT_EQ(s[conv::kStep], 0.0f) << time;
    EXPECT_EQ(s[conv::kTarget], 2.0f) << time;
    s[conv::kOut] = 0.0f;
  }
}

// "S" (event): the step per event tick and the frames per tick; without a time or an event
// rate the target goes out at once.
TEST_F(EventSetters, EventSmootherStepsOrSendsAtOnce) {
  CtrlSourceRec& smoother = Module(1, 5, 0, 1);
  const TVoiceState s = bench.State(smoother, 0);
  smoother.lowValue = 100.0f;  // events per second
  smoother.highValue = 50.0f;  // ms: 5 steps
  s[conv::kOut] = 1.0f;
  SmootherToEventIn(&smoother, 0, 2.0f);
  EXPECT_FLOAT_EQ(s[conv::kStep], 0.2f);
  EXPECT_EQ(s[conv::kTarget], 2.0f);
  EXPECT_EQ(s[conv::kFramesPerStep], 441.0f);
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
  EXPECT_EQ(s[conv::kOut], 5.0f);

  smoother.lowValue = 1e-3f;  // one event tick per 1000 s: the frames per tick are limited
  smoother.highValue = 1e6f;
  SmootherToEventIn(&smoother, 0, 6.0f);
  EXPECT_FLOAT_EQ(s[conv::kStep], 1.0f);
  EXPECT_EQ(s[conv::kFramesPerStep], 16777216.0f);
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
  EXPECT_EQ(s[conv::kWaiting], 0.5f);
  EXPECT_EQ(s[conv::kPending], 1.0f);
  s[conv::kElapsed] = 2.0f;  // the routine has counted 2 ms

  bench.core.BeginReplay();
  EventDelayIn(&delay, 1, 0.0f);
  EventDelayIn(&delay, 1, 1.0f);
  bench.core.EndReplay();
  const std::vector<TSetterCall> expected = {{destinations[0], 1, 0.0f},
                                             {destinations[0], 1, 1.0f}};
  EXPECT_EQ(Calls(), expected);
  EXPECT_EQ(s[conv::kOut], 1.0f);
  // The waiting event: value, flag and elapsed time as they were.
  EXPECT_EQ(s[conv::kWaiting], 0.5f);
  EXPECT_EQ(s[conv::kPending], 1.0f);
  EXPECT_EQ(s[conv::kElapsed], 2.0f);
}

}  // namespace

// --- Replays behind an Event Delay -----------------------------------------------------------

namespace {

// A Fader's gate reaching an "ADSR - Env" through an "Event Delay" (0 ms), the envelope feeding
// the Audio Out; the ensemble replays its sources after every edit, as the program does.
class DelayedGate : public MidiEnsemble {
 protected:
  DelayedGate() {
    KSModul* out = Root().InsertModule(kGroupProcessing, kIndexAudioOut, kPlaceOutTerminal, false);
    ensemble.SetAudioOut(out);
    gate = &Place(kGroupSources, kSourceFader);
    KSModul& delay = Place(kGroupProcessing, kIndexEventDelay);
    envelope = &Place(kGroupProcessing, kIndexAdsrEnv);
    Wire(*gate, 0, delay, 1);
    Wire(delay, 0, *envelope, 0);
    Wire(*envelope, 0, *out, 2);
    Driver().StartAudio();
  }
  float Envelope(int word) { return List().state[envelope->GetRuntime()->entry][0][word]; }

  KSModul* gate = nullptr;
  KSModul* envelope = nullptr;
};

// An edit elsewhere neither restarts a held note nor starts a silent one.
TEST_F(DelayedGate, AnEditNeitherStartsNorRestartsTheNote) {
  for (const int position : {127, 0}) {
    SCOPED_TRACE(position);
    SetCtrlPosition(*gate, position);
    Driver().RunBlock(44100);  // attack and decay are over
    ASSERT_NE(envelope->GetRuntime(), nullptr);
    const float peak = Envelope(envelope_words::kPeak);
    EXPECT_EQ(peak, position ? 1.0f : 0.0f);
    KSModul& other = Place(kGroupProcessing, kIndexSawtooth);
    Driver().RunBlock(4);
    EXPECT_EQ(Envelope(envelope_words::kPeak), peak);
    EXPECT_EQ(Envelope(envelope_words::kAttackStep), 0.0f);
    EXPECT_TRUE(Root().DeleteChild(&other, false));
  }
}

}  // namespace
