// The oscillator and noise family: its state-word layout, routines, setters and the rows they
// add to the routine and setter tables.
//
// Accumulator oscillators keep, per voice, the phase increment or frequency in state word 0
// (written by the pitch setters), the phase in s1 (-1 to 1; "Saw Pulse" 0 to 2) and the output
// in their "Out" word; further words hold a direction, a high/low flag, a held value or the
// previous sync input. Kinds with a pitch-only input get s0 as the increment per frame; kinds
// with an audio frequency input ("F", FM) get s0 in Hz and add the input to it every frame.
// An edge that falls inside a frame is drawn as a straight line through the point where it
// lies, so that the step is spread over that frame. A sync input restarts the wave only on a
// rising edge: the previous value not greater than 0, the new one greater than 0 (bit-pattern
// tests, voice_lanes.h).
//
// The noise kinds draw from the entry's 32-bit noise seed, shared by the voices of the entry
// and advanced once per voice and frame.
//
// All routines follow the contract of routine_helpers.h: audio thread, current entry, per voice
// inputs loaded first and state stored last.
#pragma once

#include <span>

#include "engine/routine_helpers.h"
#include "engine/setters.h"

// The state words of the oscillator kinds.
namespace oscillator_words {
enum : int {
  kPitch = 0,  // increment per frame (pitch-only kinds) or Hz (kinds with an FM input), from "P"
  kPhase = 1,
  kOut = 2,
  kLastSync = 3,        // "Saw Sync", "Impulse Sync": the previous sync input
  kDirection = 3,       // triangle and parabola kinds: ±1.0, 0.0 until the phase first turns
  kBounceLastSync = 4,  // "Tri Sync", "Par Sync": the previous sync input
  kHigh = 3,            // pulse kinds: 1.0 while the level is high
  kPulseLastSync = 4,   // "Pulse Sync": the previous sync input
  kBreak = 3,           // PWM kinds: the break point, from "P-Width"
  kSlopeAfter = 4,      // "Tri PWM": the slopes after and before the break point
  kSlopeBefore = 5,
  kFactorAfter = 4,  // "Par PWM": the factors and offsets after and before the break point
  kFactorBefore = 5,
  kOffsetAfter = 6,
  kOffsetBefore = 7,
  kRamp = 3,  // "Pulse 2-Ramp": the ramp value and the output (kOut stays 0)
  kRampOut = 4,
  kHolding = 3,  // "Saw Pulse": 1.0 while the level holds, and the level held
  kHoldLevel = 4,
  kSineY = 1,  // "Sine": the coupled pair (x, 1 - z), its z and the output
  kSineX = 2,
  kSineZ = 3,
  kSineOut = 4,
  kNoiseOut = 0,  // "Noise"
  kHeld = 2,      // "Random": the value held since the last wrap, and the output
  kRandomOut = 3,
};
}  // namespace oscillator_words

// The footprints of the kinds in this file.
std::span<const RoutineSlotUse> OscillatorSlotUse();

// Setters (any thread, engine lock held; see engine/setters.h). "P" as a frequency in Hz (also
// the filters' cutoff, their word 0) or as a phase increment over 2 or 4 per period; the PWM
// kinds' widths.
void PitchHz(CtrlSourceRec* r, int voice, float pitch) noexcept;
void PitchIncrement2(CtrlSourceRec* r, int voice, float pitch) noexcept;
void PitchIncrement4(CtrlSourceRec* r, int voice, float pitch) noexcept;
void TriPwmWidth(CtrlSourceRec* r, int voice, float width) noexcept;
void ParPwmWidth(CtrlSourceRec* r, int voice, float width) noexcept;

void SawtoothRoutine(TEngineCore& core);     // "Sawtooth"
void SawFmRoutine(TEngineCore& core);        // "Saw FM"
void SawSyncRoutine(TEngineCore& core);      // "Saw Sync"
void TriangleRoutine(TEngineCore& core);     // "Triangle"
void TriFmRoutine(TEngineCore& core);        // "Tri FM"
void TriSyncRoutine(TEngineCore& core);      // "Tri Sync"
void TriPwmRoutine(TEngineCore& core);       // "Tri PWM"
void ParabolRoutine(TEngineCore& core);      // "Parabol"
void ParFmRoutine(TEngineCore& core);        // "Par FM"
void ParSyncRoutine(TEngineCore& core);      // "Par Sync"
void ParPwmRoutine(TEngineCore& core);       // "Par PWM"
void PulseRoutine(TEngineCore& core);        // "Pulse"
void PulseFmRoutine(TEngineCore& core);      // "Pulse FM"
void PulseSyncRoutine(TEngineCore& core);    // "Pulse Sync"
void Pulse1RampRoutine(TEngineCore& core);   // "Pulse 1-Ramp"
void Pulse2RampRoutine(TEngineCore& core);   // "Pulse 2-Ramp"
void SawPulseRoutine(TEngineCore& core);     // "Saw Pulse"
void BiSawRoutine(TEngineCore& core);        // "Bi-Saw"
void BiPulseRoutine(TEngineCore& core);      // "Bi-Pulse"
void ImpulseRoutine(TEngineCore& core);      // "Impulse"
void ImpulseFmRoutine(TEngineCore& core);    // "Impulse FM"
void ImpulseSyncRoutine(TEngineCore& core);  // "Impulse Sync"
void SineRoutine(TEngineCore& core);         // "Sine"
void NoiseRoutine(TEngineCore& core);        // "Noise"
void RandomRoutine(TEngineCore& core);       // "Random"
// "Clock Osc": computes nothing per frame; the kind works through its setters.
void ClockOscRoutine(TEngineCore& core);

// The routine of each kind of this family, for the routine table.
inline constexpr KindRoutineRow kOscillatorRoutines[] = {
    {kIndexSawFm, &SawFmRoutine},
    {kIndexSawSync, &SawSyncRoutine},
    {kIndexTriFm, &TriFmRoutine},
    {kIndexParFm, &ParFmRoutine},
    {kIndexPulseFm, &PulseFmRoutine},
    {kIndexPulseSync, &PulseSyncRoutine},
    {kIndexPulse1Ramp, &Pulse1RampRoutine},
    {kIndexPulse2Ramp, &Pulse2RampRoutine},
    {kIndexNoise, &NoiseRoutine},
    {kIndexRandom, &RandomRoutine},
    {kIndexSine, &SineRoutine},
    {kIndexSawtooth, &SawtoothRoutine},
    {kIndexSawPulse, &SawPulseRoutine},
    {kIndexTriangle, &TriangleRoutine},
    {kIndexTriSync, &TriSyncRoutine},
    {kIndexParabol, &ParabolRoutine},
    {kIndexParSync, &ParSyncRoutine},
    {kIndexPulse, &PulseRoutine},
    {kIndexTriPwm, &TriPwmRoutine},
    {kIndexImpulse, &ImpulseRoutine},
    {kIndexImpulseFm, &ImpulseFmRoutine},
    {kIndexImpulseSync, &ImpulseSyncRoutine},
    {kIndexParPwm, &ParPwmRoutine},
    {kIndexBiPulse, &BiPulseRoutine},
    {kIndexBiSaw, &BiSawRoutine},
    {kIndexClockOsc, &ClockOscRoutine},
};

// The setter of each setter number of this family, for the setter table.
inline constexpr SetterRow kOscillatorSetters[] = {
    {kSetPitchHz, &PitchHz},
    {kSetPitchIncrement2, &PitchIncrement2},
    {kSetPitchIncrement4, &PitchIncrement4},
    {kSetTriPwmWidth, &TriPwmWidth},
    {kSetParPwmWidth, &ParPwmWidth},
};
