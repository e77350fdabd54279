// The audio-to-event converter routines. In k is audio input k; all sends go through event
// output 0.
#include "engine/routines_converters.h"

#include <cmath>

#include "engine/event_dispatch.h"
#include "engine/routine_helpers.h"

namespace {

constexpr RoutineSlotUse kConverterSlotUse[] = {
    {kIndexEventDelay, 3, 0},            // "Event Delay"
    {kIndexAudioToEventTrig, 1, 1},      // "A to E Trig"
    {kIndexAudioToGate, 1, 1},           // "A to Gate"
    {kIndexAudioToEventPeriodic, 1, 1},  // "A to E Perm"
    {kIndexSmoother, 2, -1},             // "S" (audio)
    {kIndexEventSmoother, 4, -1},        // "S" (event)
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

}  // namespace

std::span<const RoutineSlotUse> ConverterSlotUse() {
  return kConverterSlotUse;
}

// in0 trigger, in1 the value to send. s0 the last value sent, s1 the previous trigger. Sends
// once per rising edge of the trigger.
void AudioToTriggerRoutine(TEngineCore& engine) {
  ForEachSendingVoice(
      engine, [](const TVoiceInputs& in, const TVoiceState& s, CtrlSourceRec& record, int voice) {
        const float trigger = in[0];
        const float value = in[1];
        const bool rises = Rises(trigger, s[1]);
        s[1] = trigger;
        if (rises) {
          s[0] = value;
          FanOut(record, kOutput, voice, value);
        }
      });
}

// in0 gate, in1 the value sent when it opens. s1 the previous gate. A rising gate sends the
// value when that is above zero; a falling gate sends 0.
void AudioToGateRoutine(TEngineCore& engine) {
  ForEachSendingVoice(
      engine, [](const TVoiceInputs& in, const TVoiceState& s, CtrlSourceRec& record, int voice) {
        const float gate = in[0];
        const float value = in[1];
        const bool wasOpen = IsPositive(s[1]);
        const bool open = IsPositive(gate);
        s[1] = gate;
        if (open && !wasOpen && IsPositive(value)) {
          FanOut(record, kOutput, voice, value);
        } else if (!open && wasOpen) {
          FanOut(record, kOutput, voice, 0.0f);
        }
      });
}

// in0 the send rate (Hz), in1 the value to send. s0 the last value sent, s1 a phase that
// runs from -1 to 1 at twice the rate: each time it passes 1 the value is sent and the phase
// goes back by 2. A rate above the engine rate (more than one send per frame) sends once per
// frame and reduces the phase into -1..1, so it never runs away. A negative rate holds the
// phase at -1 (wound further down, it would take as long to come back as it went, and the
// sends would stop for that long), and a NaN or infinite rate restarts it at 0.
void AudioToEventsRoutine(TEngineCore& engine) {
  const float twoT = engine.rates.T2;
  ForEachSendingVoice(engine, [twoT](const TVoiceInputs& in, const TVoiceState& s,
                                     CtrlSourceRec& record, int voice) {
    const float rate = in[0];
    const float value = in[1];
    float phase = s[1] + twoT * rate;
    const bool send = phase > 1.0f;
    if (send) {
      phase = phase - 2.0f;
      if (phase > 1.0f) phase = std::fmod(phase + 1.0f, 2.0f) - 1.0f;
      s[0] = value;
    }
    if (!(phase >= -1.0f)) phase = phase < -1.0f ? -1.0f : 0.0f;
    s[1] = phase;
    if (send) FanOut(record, kOutput, voice, value);
  });
}

// in0 the delay (ms). The setter of the "In" port keeps the incoming value in s3, clears the
// elapsed time s1 and raises the pending flag s2. While an event is pending the elapsed time
// grows by one frame (in ms); once it exceeds the delay the kept value becomes s0 and is sent.
void EventDelayRoutine(TEngineCore& engine) {
  const float frameMs = engine.rates.T1000;
  ForEachSendingVoice(engine, [frameMs](const TVoiceInputs& in, const TVoiceState& s,
                                        CtrlSourceRec& record, int voice) {
    const float delay = in[0];
    if (s[2] == 0.0f) return;
    if (delay >= s[1]) {
      s[1] = s[1] + frameMs;
      return;
    }
    const float value = s[3];
    s[0] = value;
    s[2] = 0.0f;
    FanOut(record, kOutput, voice, value);
  });
}

// Voice 0 only (the kind is mono). s0 the output, s1 the signed step per frame, s2 the target;
// its setter sets target and step.
void AudioSmootherRoutine(TEngineCore& engine) {
  const TVoiceState s = TEntry::Current(engine).State(0);
  float value = s[0];
  float step = s[1];
  StepTowardTarget(value, step, s[2]);
  s[0] = value;
  s[1] = step;
}

// Voice 0 only (the kind is mono). s0 the value, s1 the signed step, s2 the target, s3 frames
// counted since the last step, s4 frames per step. Every s4 + 1 frames while a step runs the
// value moves one step (ending exactly at the target) and is sent.
void EventSmootherRoutine(TEngineCore& engine) {
  const TEntry entry = TEntry::Current(engine);
  const TVoiceState s = entry.State(0);
  float step = s[1];
  if (step == 0.0f) return;
  if (s[3] < s[4]) {
    s[3] = s[3] + 1.0f;
    return;
  }
  float value = s[0];
  StepTowardTarget(value, step, s[2]);
  s[0] = value;
  s[1] = step;
  s[3] = 0.0f;
  FanOut(entry.Record(), kOutput, 0, value);
}
