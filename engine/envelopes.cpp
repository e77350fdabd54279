// The envelope family: routines, setters and footprints, over the state words named in
// envelopes.h.
//
// Gates start or end something and therefore act only outside a replay of stored values;
// during a replay they only bring the sustain level up to date, so that an edit or a snapshot
// recall never starts or releases a note.
#include "engine/envelopes.h"

#include <cmath>
#include <utility>

#include "engine/routine_helpers.h"
#include "engine/setter_access.h"

using namespace envelope_words;

namespace {

// Trigger envelopes: audio input 0 is the trigger, input 1 the amplitude.
constexpr int kTriggerInput = 0;
constexpr int kAmplitudeInput = 1;
// The gate envelopes have no audio inputs, "EventH - Env" no state either.
constexpr int kNone = -1;

constexpr RoutineSlotUse kEnvelopeSlotUse[] = {
    {kIndexHEnv, kHold, kAmplitudeInput}, {kIndexHrEnv, kHrLastTrigger, kAmplitudeInput},
    {kIndexArEnv, kAttackStep, kNone},    {kIndexDEnv, kLevel, kAmplitudeInput},
    {kIndexDrEnv, kDecaying, kNone},      {kIndexDsrEnv, kDecaying, kNone},
    {kIndexAdsrEnv, kDecaying, kNone},    {kIndexAdbrEnv, kDecay2, kNone},
    {kIndexDbrEnv, kDecay2, kNone},       {kIndexAdEnv, kAdLevel, kAmplitudeInput},
    {kIndexEventHEnv, kNone, kNone},
};

// "Test Module" is checked apart: its voices are not run in lanes.
constexpr RoutineSlotUse kTestModuleSlotUse[] = {
    {kIndexTestModule, kPhase, kNone},  // "Test Module"
};

// One step of a decaying level towards 0 by `factor`.
template <typename T, typename F>
inline T Settle(T level, F factor) {
  return (level + kDecayBias) * factor;
}

// Moves an attack one frame on: the level grows by the step and stops exactly at the peak,
// where the attack ends (the step becomes 0). Gives whether an attack runs (the step is not 0)
// and the level it reaches; without an attack nothing changes.
template <typename State>
inline auto StepAttack(const State& s) {
  const auto level = s[kOut];
  const auto step = s[kAttackStep];
  const auto peak = s[kPeak];
  const auto raised = level + step;
  const auto reached = raised > peak;
  const auto running = step != 0.0f;
  s[kAttackStep] = Select(running & reached, 0.0f, step);
  return std::pair{running, Select(reached, peak, raised)};
}

template <typename State>
inline auto GateOn(const State& s) {
  return s[kPeak] != 0.0f;
}

// The gate kinds without attack store the gate itself and restart their level at it, so a NaN
// or infinite gate would become the level and stay in it (a decay or release never brings it
// back). Such a gate counts as absent: the gate word, the level and the words derived from the
// gate return to rest, as after a gate of 0 that has run out, and the next gate starts afresh.
template <typename State>
inline void RestOnNonFiniteGate(const State& s) {
  const auto finite = IsWithin(s[kPeak], kFloatMax);
  for (const int word : {kOut, kPeak, kSustain, kDecaying}) s[word] = Select(finite, s[word], 0.0f);
}

}  // namespace

std::span<const RoutineSlotUse> EnvelopeSlotUse() {
  return kEnvelopeSlotUse;
}

std::span<const RoutineSlotUse> TestModuleSlotUse() {
  return kTestModuleSlotUse;
}

ZAN_LANE_ROUTINE void AdsrEnvRoutine(TEngineCore& engine) {
  ForEachVoiceStateInLanes(engine, [](auto s) {
    const auto level = s[kOut];
    const auto [attacking, attackLevel] = StepAttack(s);
    const auto gateOn = GateOn(s);
    const auto held = s[kDecaying];
    const auto decaying = Settle(held, s[kDecay]);
    s[kDecaying] = Select(attacking, held, Select(gateOn, decaying, held));
    s[kOut] = Select(attacking, attackLevel,
                     Select(gateOn, decaying + s[kSustain], Settle(level, s[kRelease])));
  });
}

ZAN_LANE_ROUTINE void ArEnvRoutine(TEngineCore& engine) {
  ForEachVoiceStateInLanes(engine, [](auto s) {
    const auto level = s[kOut];
    const auto [attacking, attackLevel] = StepAttack(s);
    s[kOut] = Select(attacking, attackLevel, Select(GateOn(s), level, Settle(level, s[kRelease])));
  });
}

ZAN_LANE_ROUTINE void DrEnvRoutine(TEngineCore& engine) {
  ForEachVoiceStateInLanes(engine, [](auto s) {
    RestOnNonFiniteGate(s);
    s[kOut] = Settle(s[kOut], Select(GateOn(s), s[kDecay], s[kRelease]));
  });
}

ZAN_LANE_ROUTINE void DsrEnvRoutine(TEngineCore& engine) {
  ForEachVoiceStateInLanes(engine, [](auto s) {
    RestOnNonFiniteGate(s);
    const auto gateOn = GateOn(s);
    const auto held = s[kDecaying];
    const auto decaying = Settle(held, s[kDecay]);
    s[kDecaying] = Select(gateOn, decaying, held);
    s[kOut] = Select(gateOn, decaying + s[kSustain], Settle(s[kOut], s[kRelease]));
  });
}

// Above the breakpoint the level decays with the first factor, at or below it with the second.
ZAN_LANE_ROUTINE void AdbrEnvRoutine(TEngineCore& engine) {
  ForEachVoiceStateInLanes(engine, [](auto s) {
    const auto level = s[kOut];
    const auto [attacking, attackLevel] = StepAttack(s);
    const auto below = level <= s[kSustain];
    const auto factor = Select(GateOn(s), Select(below, s[kDecay2], s[kDecay]), s[kRelease]);
    s[kOut] = Select(attacking, attackLevel, Settle(level, factor));
  });
}

// No attack. A positive gate decays with the first factor down to the breakpoint and with the
// second below it; a negative gate swaps the two sides; a gate of 0 releases.
ZAN_LANE_ROUTINE void DbrEnvRoutine(TEngineCore& engine) {
  ForEachVoiceStateInLanes(engine, [](auto s) {
    RestOnNonFiniteGate(s);
    const auto level = s[kOut];
    const auto gate = s[kPeak];
    const auto breakpoint = s[kSustain];
    const auto whenNegative =
        Select(gate < 0.0f, Select(breakpoint > level, s[kDecay], s[kDecay2]), s[kRelease]);
    const auto factor =
        Select(IsPositive(gate), Select(breakpoint >= level, s[kDecay2], s[kDecay]), whenNegative);
    s[kOut] = Settle(level, factor);
  });
}

// Trigger envelopes: audio input 0 is the trigger, input 1 the amplitude.

ZAN_LANE_ROUTINE void DEnvRoutine(TEngineCore& engine) {
  ForEachVoiceInLanes(engine, [](auto in, auto s) {
    const auto trigger = in[kTriggerInput];
    const auto amplitude = in[kAmplitudeInput];
    const auto level = Select(Rises(trigger, s[kLastTrigger]), 1.0f, Settle(s[kLevel], s[kDecay]));
    s[kLastTrigger] = trigger;
    s[kLevel] = level;
    s[kOut] = level * amplitude;
  });
}

ZAN_LANE_ROUTINE void HEnvRoutine(TEngineCore& engine) {
  const float period = engine.rates.T;
  ForEachVoiceInLanes(engine, [period](auto in, auto s) {
    const auto trigger = in[kTriggerInput];
    const auto amplitude = in[kAmplitudeInput];
    const auto elapsed = s[kElapsed];
    const auto holding = s[kHold] > elapsed;
    const auto rises = Rises(trigger, s[kLastTrigger]);
    const auto level = Select(rises, 1.0f, Select(holding, s[kLevel], 0.0f));
    s[kElapsed] = Select(rises, 0.0f, Select(holding, elapsed + period, elapsed));
    s[kLastTrigger] = trigger;
    s[kLevel] = level;
    s[kOut] = level * amplitude;
  });
}

ZAN_LANE_ROUTINE void HrEnvRoutine(TEngineCore& engine) {
  const float period = engine.rates.T;
  ForEachVoiceInLanes(engine, [period](auto in, auto s) {
    const auto trigger = in[kTriggerInput];
    const auto amplitude = in[kAmplitudeInput];
    const auto elapsed = s[kElapsed];
    const auto level = s[kLevel];
    const auto holding = s[kHold] > elapsed;
    const auto rises = Rises(trigger, s[kHrLastTrigger]);
    const auto next = Select(rises, 1.0f, Select(holding, level, Settle(level, s[kRelease])));
    s[kElapsed] = Select(rises, 0.0f, Select(holding, elapsed + period, elapsed));
    s[kLevel] = next;
    s[kHrLastTrigger] = trigger;
    s[kOut] = next * amplitude;
  });
}

// A rising trigger starts an attack from the current level up to 1.0, then the level decays.
ZAN_LANE_ROUTINE void AdEnvRoutine(TEngineCore& engine) {
  ForEachVoiceInLanes(engine, [](auto in, auto s) {
    const auto trigger = in[kTriggerInput];
    const auto amplitude = in[kAmplitudeInput];
    const auto attacking = Select(Rises(trigger, s[kLastTrigger]), 1.0f, s[kAdAttacking]);
    const auto level = s[kAdLevel];
    const auto running = attacking != 0.0f;
    const auto raised = level + s[kAttackRate];
    const auto reached = raised > 1.0f;
    const auto next = Select(running, Select(reached, 1.0f, raised), Settle(level, s[kDecay]));
    s[kLastTrigger] = trigger;
    s[kAdAttacking] = Select(running & reached, 0.0f, attacking);
    s[kAdLevel] = next;
    s[kOut] = next * amplitude;
  });
}

void EventHEnvRoutine(TEngineCore&) {}

// The state words as the gate envelopes' setters keep them, with the phase (negative release,
// positive attack, 0 decay) that the Test Module's own gate setter keeps.
void TestModuleRoutine(TEngineCore& engine) {
  ForEachVoiceState(engine, [](const TVoiceState& s) {
    const float phase = s[kPhase];
    if (phase < 0.0f) {
      s[kOut] = (s[kOut] + kDecayBias) * s[kRelease];
    } else if (phase > 0.0f) {
      const float level = s[kOut] + s[kAttackStep];
      if (level >= s[kPeak]) {
        s[kOut] = s[kPeak];
        s[kPhase] = 0.0f;
      } else {
        s[kOut] = level;
      }
    } else {
      const float decaying = (s[kDecaying] + kDecayBias) * s[kDecay];
      s[kDecaying] = decaying;
      s[kOut] = decaying + s[kSustain];
    }
  });
}

// --- Setters ---

namespace {

constexpr float kPhaseAttack = 1.0f;
constexpr float kPhaseDecay = 0.0f;
constexpr float kPhaseRelease = -1.0f;

// A per-sample rate r as the factor 1 - r of a decay; 0 when the rate exceeds one step.
float DecayFactor(const CtrlSourceRec& r, float time) {
  const float rate = TimeToRate(r, time);
  return rate <= 1.0f ? 1.0f - rate : 0.0f;
}

void UpdateSustain(const TVoiceState& s) {
  s[kSustain] = s[kSustainShare] * s[kPeak];
  s[kDecaying] = s[kPeak] - s[kSustain];
}

// The gate of the attack envelopes; returns the phase it started.
float AttackGate(const TVoiceState& s, float gate) {
  float phase;
  // A NaN or infinite gate would become the peak, and the level would never come back from it:
  // it releases as a gate of 0 does.
  if (!IsPositive(gate) || !std::isfinite(gate)) {
    s[kPeak] = 0.0f;  // release
    s[kAttackStep] = 0.0f;
    phase = kPhaseRelease;
  } else if (gate > s[kOut]) {
    s[kPeak] = gate;
    s[kAttackStep] = gate * s[kAttackRate];
    phase = kPhaseAttack;
  } else {
    s[kPeak] = s[kOut];  // already above the gate: decay from where it stands
    s[kAttackStep] = 0.0f;
    phase = kPhaseDecay;
  }
  UpdateSustain(s);
  return phase;
}

}  // namespace

void EnvelopeHold(CtrlSourceRec* r, int voice, float time) noexcept {
  // 2^(x / 6 - 10) seconds.
  if (const TVoiceState s = StateOf(*r, voice)) {
    s[kHold] = ExpLookup(CoreOf(*r).exp, 10.0f * time + 600.0f, 0.0f);
  }
}

void EnvelopeAttack(CtrlSourceRec* r, int voice, float time) noexcept {
  if (const TVoiceState s = StateOf(*r, voice)) s[kAttackRate] = TimeToRate(*r, time);
}

void EnvelopeDecay(CtrlSourceRec* r, int voice, float time) noexcept {
  if (const TVoiceState s = StateOf(*r, voice)) s[kDecay] = DecayFactor(*r, time);
}

void EnvelopeDecay2(CtrlSourceRec* r, int voice, float time) noexcept {
  if (const TVoiceState s = StateOf(*r, voice)) s[kDecay2] = DecayFactor(*r, time);
}

void EnvelopeRelease(CtrlSourceRec* r, int voice, float time) noexcept {
  if (const TVoiceState s = StateOf(*r, voice)) s[kRelease] = DecayFactor(*r, time);
}

// Sustain share (or the breakpoint of the DBR and ADBR kinds) of the peak.
void EnvelopeSustain(CtrlSourceRec* r, int voice, float share) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  s[kSustainShare] = share;
  s[kSustain] = share * s[kPeak];
}

// The gates below pass over replayed values (an edit neither starts nor ends a note), except the
// gate-off of a gate that lost the source holding it: the note ends instead of droning on.

// "AR", "ADSR" and "ADBR": a gate above the current level attacks up to it, one at or below
// it decays from the current level, a gate of 0 or less releases.
void EnvelopeGate(CtrlSourceRec* r, int voice, float gate) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  if (IsReplayedValue(*r, gate)) {
    s[kSustain] = s[kSustainShare] * s[kPeak];
    return;
  }
  AttackGate(s, gate);
}

// "DR", "DSR" and "DBR" (no attack): the gate is stored; a non-zero gate restarts the
// envelope at the gate level.
void DecayEnvelopeGate(CtrlSourceRec* r, int voice, float gate) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  if (IsReplayedValue(*r, gate)) {
    s[kSustain] = s[kSustainShare] * s[kPeak];
    return;
  }
  s[kPeak] = gate;
  if (gate == 0.0f) return;
  s[kOut] = gate;
  UpdateSustain(s);
}

// "Test Module": the ADSR gate with its phase word, one factor for decay and release.
void TestModuleGate(CtrlSourceRec* r, int voice, float gate) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  if (IsReplayedValue(*r, gate)) {
    s[kSustain] = s[kSustainShare] * s[kPeak];
    return;
  }
  s[kPhase] = AttackGate(s, gate);
}

void TestModuleDecay(CtrlSourceRec* r, int voice, float time) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  s[kDecay] = s[kRelease] = DecayFactor(*r, time);
}
