// The converter family: routines, setters and footprints, over the state words named in
// converters.h. In k is audio input k; all sends go through event output 0.
#include "engine/converters.h"

#include <cmath>

#include "engine/event_dispatch.h"
#include "engine/setter_access.h"

using namespace converter_words;

namespace {

constexpr RoutineSlotUse kConverterSlotUse[] = {
    {kIndexEventDelay, kWaiting, 0},              // "Event Delay"
    {kIndexAudioToEventTrig, kLastTrigger, 1},    // "A to E Trig"
    {kIndexAudioToGate, kLastTrigger, 1},         // "A to Gate"
    {kIndexAudioToEventPeriodic, kSendPhase, 1},  // "A to E Perm"
    {kIndexSmoother, kTarget, -1},                // "S" (audio)
    {kIndexEventSmoother, kFramesPerStep, -1},    // "S" (event)
};

constexpr int kOutput = 0;

// Runs voiceStep(inputs, state, voice) for every voice of the current entry, with the record
// the sends go through.
template <typename VoiceStep>
inline void ForEachSendingVoice(TEngineCore& engine, VoiceStep voiceStep) {
  const TEntry entry = TEntry::Current(engine);
  CtrlSourceRec& record = entry.Record();
  const int voices = entry.Voices();
  for (int v = 0; v < voices; ++v) voiceStep(entry.Inputs(v), entry.State(v), record, v);
}

// One step of a smoother's value towards its target: a positive step rises to the target, a
// negative one falls to it; on reaching it the value becomes the target and the step 0.
// A step of 0 leaves both alone.
inline void StepTowardTarget(float& value, float& step, float target) {
  if (step == 0.0f) return;
  if (IsPositive(step)) {
    if (target > value) {
      value = value + step;
    } else {
      value = target;
      step = 0.0f;
    }
  } else if (target >= value) {
    value = target;
    step = 0.0f;
  } else {
    value = value + step;
  }
}

// A smoother step: (target - value) spread over `steps` steps; none when there is no time
// (0, negative or NaN), which would give an infinite step.
bool SmootherStep(float target, float value, float steps, float& step) {
  if (!(steps > 0.0f)) return false;
  step = (target - value) / steps;
  return std::isfinite(step);
}

}  // namespace

std::span<const RoutineSlotUse> ConverterSlotUse() {
  return kConverterSlotUse;
}

// in0 trigger, in1 the value to send. Sends once per rising edge of the trigger.
void AudioToTriggerRoutine(TEngineCore& engine) {
  ForEachSendingVoice(
      engine, [](const TVoiceInputs& in, const TVoiceState& s, CtrlSourceRec& record, int voice) {
        const float trigger = in[0];
        const float value = in[1];
        const bool rises = Rises(trigger, s[kLastTrigger]);
        s[kLastTrigger] = trigger;
        if (rises) {
          s[kOut] = value;
          FanOut(record, kOutput, voice, value);
        }
      });
}

// in0 gate, in1 the value sent when it opens. A rising gate sends the
// value when that is above zero; a falling gate sends 0.
void AudioToGateRoutine(TEngineCore& engine) {
  ForEachSendingVoice(
      engine, [](const TVoiceInputs& in, const TVoiceState& s, CtrlSourceRec& record, int voice) {
        const float gate = in[0];
        const float value = in[1];
        const bool wasOpen = IsPositive(s[kLastTrigger]);
        const bool open = IsPositive(gate);
        s[kLastTrigger] = gate;
        if (open && !wasOpen && IsPositive(value)) {
          FanOut(record, kOutput, voice, value);
        } else if (!open && wasOpen) {
          FanOut(record, kOutput, voice, 0.0f);
        }
      });
}

// in0 the send rate (Hz), in1 the value to send. The send phase runs from -1 to 1 at twice the
// rate: each time it passes 1 the value is sent and the phase goes back by 2. A rate above the
// engine rate (more than one send per frame) sends once per frame and reduces the phase into -1..1,
// so it never runs away. A negative rate holds the phase at -1 (wound further down, it would take
// as long to come back as it went, and the sends would stop for that long), and a NaN or infinite
// rate restarts it at 0.
void AudioToEventsRoutine(TEngineCore& engine) {
  const float twoT = engine.rates.T2;
  ForEachSendingVoice(engine, [twoT](const TVoiceInputs& in, const TVoiceState& s,
                                     CtrlSourceRec& record, int voice) {
    const float rate = in[0];
    const float value = in[1];
    float phase = s[kSendPhase] + twoT * rate;
    const bool send = phase > 1.0f;
    if (send) {
      phase = phase - 2.0f;
      if (phase > 1.0f) phase = std::fmod(phase + 1.0f, 2.0f) - 1.0f;
      s[kOut] = value;
    }
    if (!(phase >= -1.0f)) phase = phase < -1.0f ? -1.0f : 0.0f;
    s[kSendPhase] = phase;
    if (send) FanOut(record, kOutput, voice, value);
  });
}

// in0 the delay (ms). The setter of the "In" port keeps the incoming value waiting, clears the
// elapsed time and raises the pending flag. While an event is pending the elapsed time grows by
// one frame (in ms); once it exceeds the delay the waiting value becomes the output and is sent.
void EventDelayRoutine(TEngineCore& engine) {
  const float frameMs = engine.rates.T1000;
  ForEachSendingVoice(engine, [frameMs](const TVoiceInputs& in, const TVoiceState& s,
                                        CtrlSourceRec& record, int voice) {
    const float delay = in[0];
    if (s[kPending] == 0.0f) return;
    if (delay >= s[kElapsed]) {
      s[kElapsed] = s[kElapsed] + frameMs;
      return;
    }
    const float value = s[kWaiting];
    s[kOut] = value;
    s[kPending] = 0.0f;
    FanOut(record, kOutput, voice, value);
  });
}

// Voice 0 only (the kind is mono). The step is per frame; the setter sets target and step.
void AudioSmootherRoutine(TEngineCore& engine) {
  const TVoiceState s = TEntry::Current(engine).State(0);
  float value = s[kOut];
  float step = s[kStep];
  StepTowardTarget(value, step, s[kTarget]);
  s[kOut] = value;
  s[kStep] = step;
}

// Voice 0 only (the kind is mono). Every kFramesPerStep + 1 frames while a step runs the value
// moves one step (ending exactly at the target) and is sent.
void EventSmootherRoutine(TEngineCore& engine) {
  const TEntry entry = TEntry::Current(engine);
  const TVoiceState s = entry.State(0);
  float step = s[kStep];
  if (step == 0.0f) return;
  if (s[kFramesSinceStep] < s[kFramesPerStep]) {
    s[kFramesSinceStep] = s[kFramesSinceStep] + 1.0f;
    return;
  }
  float value = s[kOut];
  StepTowardTarget(value, step, s[kTarget]);
  s[kOut] = value;
  s[kStep] = step;
  s[kFramesSinceStep] = 0.0f;
  FanOut(entry.Record(), kOutput, 0, value);
}

// --- Setters ---

// "Event Delay": the value waits until the audio routine has counted the delay and sends it. A
// replayed value passes at once, still inside the replay: sent later by the routine it would arrive
// as a new event, so that every edit would restart (or end) the notes behind the delay. An event
// waiting stays as it was.
void EventDelayIn(CtrlSourceRec* r, int voice, float value) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  if (IsReplaying(*r)) {
    Emit(*r, 0, voice, value);
    return;
  }
  s[kWaiting] = value;
  s[kElapsed] = 0.0f;
  s[kPending] = 1.0f;
}

// "S" (audio): the step is per frame. The time in ms is the
// record's high value; without a time (0, negative, none) the output jumps to the target.
void SmootherToAudioIn(CtrlSourceRec* r, int, float target) noexcept {
  const TVoiceState s = StateOf(*r, 0);
  if (!s) return;
  s[kTarget] = target;
  float step = 0.0f;
  if (SmootherStep(target, s[kOut], r->highValue * 0.001f * RatesOf(*r).rate, step)) {
    s[kStep] = step;
  } else {
    s[kOut] = target;
    s[kStep] = 0.0f;
  }
}

// "S" (event): the step is per event step. The time in ms is the record's high value, the event
// rate in Hz its low value; without either the value goes out at once.
void SmootherToEventIn(CtrlSourceRec* r, int, float target) noexcept {
  const TVoiceState s = StateOf(*r, 0);
  if (!s) return;
  const float eventRate = r->lowValue;
  float step = 0.0f;
  s[kTarget] = target;
  if (eventRate > 0.0f && SmootherStep(target, s[kOut], r->highValue * 0.001f * eventRate, step)) {
    s[kStep] = step;
    s[kFramesSinceStep] = 0.0f;
    s[kFramesPerStep] = std::trunc(Limit(RatesOf(*r).rate / eventRate, 0.0f, 16777216.0f));
    return;
  }
  s[kStep] = 0.0f;
  Emit(*r, 0, 0, target);
}
