// The envelope routines. The state words follow the setters that fill them: see the layouts
// below.
#include "engine/routines_envelopes.h"

#include "engine/routine_helpers.h"

namespace {

constexpr RoutineSlotUse kEnvelopeSlotUse[] = {
    {32, 4, 1},     // "H - Env"
    {33, 5, 1},     // "HR - Env"
    {34, 7, -1},    // "AR - Env"
    {35, 3, 1},     // "D - Env"
    {36, 6, -1},    // "DR - Env"
    {37, 8, -1},    // "DSR - Env"
    {38, 8, -1},    // "ADSR - Env"
    {39, 9, -1},    // "ADBR - Env"
    {95, 9, -1},    // "DBR - Env"
    {132, 5, 1},    // "AD - Env"
    {165, -1, -1},  // "EventH - Env"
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
inline float Settle(float level, float factor) {
  return (level + kDecayBias) * factor;
}

// Moves an attack one frame on: the level grows by the step and stops exactly at the peak,
// where the attack ends. Returns false, changing nothing, when no attack runs.
inline bool StepAttack(const TVoiceState& s, float& level) {
  const float step = s[kAttackStep];
  if (step == 0.0f) return false;
  const float peak = s[kPeak];
  level = level + step;
  if (level > peak) {
    level = peak;
    s[kAttackStep] = 0.0f;
  }
  return true;
}

inline bool GateOn(const TVoiceState& s) {
  return s[kPeak] != 0.0f;
}

}  // namespace

std::span<const RoutineSlotUse> EnvelopeSlotUse() {
  return kEnvelopeSlotUse;
}

void AdsrEnvRoutine(TEngineCore& engine) {
  ForEachVoiceState(engine, [](const TVoiceState& s) {
    float level = s[kOut];
    if (!StepAttack(s, level)) {
      if (GateOn(s)) {
        const float decaying = Settle(s[kDecaying], s[kDecay]);
        s[kDecaying] = decaying;
        level = decaying + s[kSustain];
      } else {
        level = Settle(level, s[kRelease]);
      }
    }
    s[kOut] = level;
  });
}

void ArEnvRoutine(TEngineCore& engine) {
  ForEachVoiceState(engine, [](const TVoiceState& s) {
    float level = s[kOut];
    if (!StepAttack(s, level) && !GateOn(s)) level = Settle(level, s[kRelease]);
    s[kOut] = level;
  });
}

void DrEnvRoutine(TEngineCore& engine) {
  ForEachVoiceState(engine, [](const TVoiceState& s) {
    s[kOut] = Settle(s[kOut], GateOn(s) ? s[kDecay] : s[kRelease]);
  });
}

void DsrEnvRoutine(TEngineCore& engine) {
  ForEachVoiceState(engine, [](const TVoiceState& s) {
    if (GateOn(s)) {
      const float decaying = Settle(s[kDecaying], s[kDecay]);
      s[kDecaying] = decaying;
      s[kOut] = decaying + s[kSustain];
    } else {
      s[kOut] = Settle(s[kOut], s[kRelease]);
    }
  });
}

// Above the breakpoint the level decays with the first factor, at or below it with the second.
void AdbrEnvRoutine(TEngineCore& engine) {
  ForEachVoiceState(engine, [](const TVoiceState& s) {
    float level = s[kOut];
    if (!StepAttack(s, level)) {
      const bool below = level <= s[kSustain];
      level = Settle(level, GateOn(s) ? (below ? s[kDecay2] : s[kDecay]) : s[kRelease]);
    }
    s[kOut] = level;
  });
}

// No attack. A positive gate decays with the first factor down to the breakpoint and with the
// second below it; a negative gate swaps the two sides; a gate of 0 releases.
void DbrEnvRoutine(TEngineCore& engine) {
  ForEachVoiceState(engine, [](const TVoiceState& s) {
    const float level = s[kOut];
    const float gate = s[kPeak];
    const float breakpoint = s[kSustain];
    float factor;
    if (IsPositive(gate)) {
      factor = breakpoint >= level ? s[kDecay2] : s[kDecay];
    } else if (gate < 0.0f) {
      factor = breakpoint > level ? s[kDecay] : s[kDecay2];
    } else {
      factor = s[kRelease];
    }
    s[kOut] = Settle(level, factor);
  });
}

// Trigger envelopes: audio input 0 is the trigger, input 1 the amplitude.

// s1 decay factor, s2 previous trigger, s3 level.
void DEnvRoutine(TEngineCore& engine) {
  ForEachVoice(engine, [](const TVoiceInputs& in, const TVoiceState& s) {
    const float trigger = in[0];
    const float amplitude = in[1];
    float level = Settle(s[3], s[1]);
    if (Rises(trigger, s[2])) level = 1.0f;
    s[2] = trigger;
    s[3] = level;
    s[0] = level * amplitude;
  });
}

// s1 time since the trigger (s), s2 previous trigger, s3 level, s4 hold time (s).
void HEnvRoutine(TEngineCore& engine) {
  const float period = engine.rates.T;
  ForEachVoice(engine, [period](const TVoiceInputs& in, const TVoiceState& s) {
    const float trigger = in[0];
    const float amplitude = in[1];
    float elapsed = s[1];
    float level = s[3];
    if (s[4] > elapsed) {
      elapsed = elapsed + period;
    } else {
      level = 0.0f;
    }
    if (Rises(trigger, s[2])) {
      level = 1.0f;
      elapsed = 0.0f;
    }
    s[1] = elapsed;
    s[2] = trigger;
    s[3] = level;
    s[0] = level * amplitude;
  });
}

// s1 time since the trigger (s), s2 release factor, s3 level, s4 hold time (s), s5 previous
// trigger.
void HrEnvRoutine(TEngineCore& engine) {
  const float period = engine.rates.T;
  ForEachVoice(engine, [period](const TVoiceInputs& in, const TVoiceState& s) {
    const float trigger = in[0];
    const float amplitude = in[1];
    float elapsed = s[1];
    float level = s[3];
    if (s[4] > elapsed) {
      elapsed = elapsed + period;
    } else {
      level = Settle(level, s[2]);
    }
    if (Rises(trigger, s[5])) {
      level = 1.0f;
      elapsed = 0.0f;
    }
    s[1] = elapsed;
    s[3] = level;
    s[5] = trigger;
    s[0] = level * amplitude;
  });
}

// s1 decay factor, s2 previous trigger, s3 attack step, s4 attack flag, s5 level. A rising
// trigger starts an attack from the current level up to 1.0, then the level decays.
void AdEnvRoutine(TEngineCore& engine) {
  ForEachVoice(engine, [](const TVoiceInputs& in, const TVoiceState& s) {
    const float trigger = in[0];
    const float amplitude = in[1];
    float attacking = Rises(trigger, s[2]) ? 1.0f : s[4];
    float level = s[5];
    if (attacking != 0.0f) {
      level = level + s[3];
      if (level > 1.0f) {
        level = 1.0f;
        attacking = 0.0f;
      }
    } else {
      level = Settle(level, s[1]);
    }
    s[2] = trigger;
    s[4] = attacking;
    s[5] = level;
    s[0] = level * amplitude;
  });
}

void EventHEnvRoutine(TEngineCore&) {}
