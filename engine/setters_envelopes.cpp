// Event routines of the envelopes: times as per-sample rates and factors, sustain levels, and
// the gates that start and end them.
//
// Envelope state words (per voice): s0 output, s1 decay factor, s2 release factor, s3 attack
// rate, s4 sustain share, s5 sustain level (share x peak), s6 peak level and gate flag (0 while
// the gate is off), s7 attack increment (0 while no attack runs), s8 the part above the
// sustain level that decays, s9 the second decay factor ("Decay 2") or, in "Test Module", the
// phase (1 attack, 0 decay, -1 release). "H - Env" and "HR - Env" keep the hold time in
// seconds in s4.
//
// Gates start or end something and therefore act only outside a replay of stored values;
// during a replay they only bring the sustain level up to date, so that an edit or a snapshot
// recall never starts or releases a note.
#include <cmath>

#include "engine/setter_access.h"
#include "engine/setters.h"

namespace {

enum EnvelopeWord : int {
  kOutput = 0,
  kDecayFactor = 1,
  kReleaseFactor = 2,
  kAttackRate = 3,
  kSustainShare = 4,
  kSustainLevel = 5,
  kPeak = 6,
  kAttackStep = 7,
  kDecaying = 8,
  kDecay2OrPhase = 9,
};

constexpr float kPhaseAttack = 1.0f;
constexpr float kPhaseDecay = 0.0f;
constexpr float kPhaseRelease = -1.0f;

// A per-sample rate r as the factor 1 - r of a decay; 0 when the rate exceeds one step.
float DecayFactor(const CtrlSourceRec& r, float time) {
  const float rate = TimeToRate(r, time);
  return rate <= 1.0f ? 1.0f - rate : 0.0f;
}

void UpdateSustain(const TVoiceState& s) {
  s[kSustainLevel] = s[kSustainShare] * s[kPeak];
  s[kDecaying] = s[kPeak] - s[kSustainLevel];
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
  } else if (gate > s[kOutput]) {
    s[kPeak] = gate;
    s[kAttackStep] = gate * s[kAttackRate];
    phase = kPhaseAttack;
  } else {
    s[kPeak] = s[kOutput];  // already above the gate: decay from where it stands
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
    s[4] = ExpLookup(CoreOf(*r).exp, 10.0f * time + 600.0f, 0.0f);
  }
}

void EnvelopeAttack(CtrlSourceRec* r, int voice, float time) noexcept {
  if (const TVoiceState s = StateOf(*r, voice)) s[kAttackRate] = TimeToRate(*r, time);
}

void EnvelopeDecay(CtrlSourceRec* r, int voice, float time) noexcept {
  if (const TVoiceState s = StateOf(*r, voice)) s[kDecayFactor] = DecayFactor(*r, time);
}

void EnvelopeDecay2(CtrlSourceRec* r, int voice, float time) noexcept {
  if (const TVoiceState s = StateOf(*r, voice)) s[kDecay2OrPhase] = DecayFactor(*r, time);
}

void EnvelopeRelease(CtrlSourceRec* r, int voice, float time) noexcept {
  if (const TVoiceState s = StateOf(*r, voice)) s[kReleaseFactor] = DecayFactor(*r, time);
}

// Sustain share (or the breakpoint of the DBR and ADBR kinds) of the peak.
void EnvelopeSustain(CtrlSourceRec* r, int voice, float share) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  s[kSustainShare] = share;
  s[kSustainLevel] = share * s[kPeak];
}

// The gates below pass over replayed values (an edit neither starts nor ends a note), except the
// gate-off of a gate that lost the source holding it: the note ends instead of droning on.

// "AR", "ADSR" and "ADBR": a gate above the current level attacks up to it, one at or below
// it decays from the current level, a gate of 0 or less releases.
void EnvelopeGate(CtrlSourceRec* r, int voice, float gate) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  if (IsReplayedValue(*r, gate)) {
    s[kSustainLevel] = s[kSustainShare] * s[kPeak];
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
    s[kSustainLevel] = s[kSustainShare] * s[kPeak];
    return;
  }
  s[kPeak] = gate;
  if (gate == 0.0f) return;
  s[kOutput] = gate;
  UpdateSustain(s);
}

// "Test Module": the ADSR gate with its phase word, one factor for decay and release.
void TestModuleGate(CtrlSourceRec* r, int voice, float gate) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  if (IsReplayedValue(*r, gate)) {
    s[kSustainLevel] = s[kSustainShare] * s[kPeak];
    return;
  }
  s[kDecay2OrPhase] = AttackGate(s, gate);
}

void TestModuleDecay(CtrlSourceRec* r, int voice, float time) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  s[kDecayFactor] = s[kReleaseFactor] = DecayFactor(*r, time);
}
