// The envelope routines. The state words follow the setters that fill them: see the layouts
// below.
#include "engine/routines_envelopes.h"

#include <utility>

#include "engine/routine_helpers.h"

namespace {

constexpr RoutineSlotUse kEnvelopeSlotUse[] = {
    {kIndexHEnv, 4, 1},         // "H - Env"
    {kIndexHrEnv, 5, 1},        // "HR - Env"
    {kIndexArEnv, 7, -1},       // "AR - Env"
    {kIndexDEnv, 3, 1},         // "D - Env"
    {kIndexDrEnv, 8, -1},       // "DR - Env"
    {kIndexDsrEnv, 8, -1},      // "DSR - Env"
    {kIndexAdsrEnv, 8, -1},     // "ADSR - Env"
    {kIndexAdbrEnv, 9, -1},     // "ADBR - Env"
    {kIndexDbrEnv, 9, -1},      // "DBR - Env"
    {kIndexAdEnv, 5, 1},        // "AD - Env"
    {kIndexEventHEnv, -1, -1},  // "EventH - Env"
};

// State words of the gate envelopes.
enum GateEnvWord : int {
  kOut = 0,         // the level
  kDecay = 1,       // per-sample decay factor (first decay of the breakpoint kinds)
  kRelease = 2,     // per-sample release factor
  kSustain = 5,     // sustain level (breakpoint of the breakpoint kinds)
  kPeak = 6,        // peak level; 0 while the gate is off (the gate value for "DBR - Env")
  kAttackStep = 7,  // added per frame while the attack runs; 0 when no attack runs
  kDecaying = 8,    // the part of the level above the sustain level, decaying
  kDecay2 = 9,      // second decay factor of the breakpoint kinds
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

// s1 decay factor, s2 previous trigger, s3 level.
ZAN_LANE_ROUTINE void DEnvRoutine(TEngineCore& engine) {
  ForEachVoiceInLanes(engine, [](auto in, auto s) {
    const auto trigger = in[0];
    const auto amplitude = in[1];
    const auto level = Select(Rises(trigger, s[2]), 1.0f, Settle(s[3], s[1]));
    s[2] = trigger;
    s[3] = level;
    s[0] = level * amplitude;
  });
}

// s1 time since the trigger (s), s2 previous trigger, s3 level, s4 hold time (s).
ZAN_LANE_ROUTINE void HEnvRoutine(TEngineCore& engine) {
  const float period = engine.rates.T;
  ForEachVoiceInLanes(engine, [period](auto in, auto s) {
    const auto trigger = in[0];
    const auto amplitude = in[1];
    const auto elapsed = s[1];
    const auto holding = s[4] > elapsed;
    const auto rises = Rises(trigger, s[2]);
    const auto level = Select(rises, 1.0f, Select(holding, s[3], 0.0f));
    s[1] = Select(rises, 0.0f, Select(holding, elapsed + period, elapsed));
    s[2] = trigger;
    s[3] = level;
    s[0] = level * amplitude;
  });
}

// s1 time since the trigger (s), s2 release factor, s3 level, s4 hold time (s), s5 previous
// trigger.
ZAN_LANE_ROUTINE void HrEnvRoutine(TEngineCore& engine) {
  const float period = engine.rates.T;
  ForEachVoiceInLanes(engine, [period](auto in, auto s) {
    const auto trigger = in[0];
    const auto amplitude = in[1];
    const auto elapsed = s[1];
    const auto level = s[3];
    const auto holding = s[4] > elapsed;
    const auto rises = Rises(trigger, s[5]);
    const auto next = Select(rises, 1.0f, Select(holding, level, Settle(level, s[2])));
    s[1] = Select(rises, 0.0f, Select(holding, elapsed + period, elapsed));
    s[3] = next;
    s[5] = trigger;
    s[0] = next * amplitude;
  });
}

// s1 decay factor, s2 previous trigger, s3 attack step, s4 attack flag, s5 level. A rising
// trigger starts an attack from the current level up to 1.0, then the level decays.
ZAN_LANE_ROUTINE void AdEnvRoutine(TEngineCore& engine) {
  ForEachVoiceInLanes(engine, [](auto in, auto s) {
    const auto trigger = in[0];
    const auto amplitude = in[1];
    const auto attacking = Select(Rises(trigger, s[2]), 1.0f, s[4]);
    const auto level = s[5];
    const auto running = attacking != 0.0f;
    const auto raised = level + s[3];
    const auto reached = raised > 1.0f;
    const auto next = Select(running, Select(reached, 1.0f, raised), Settle(level, s[1]));
    s[2] = trigger;
    s[4] = Select(running & reached, 0.0f, attacking);
    s[5] = next;
    s[0] = next * amplitude;
  });
}

void EventHEnvRoutine(TEngineCore&) {}
