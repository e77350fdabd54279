// The oscillator and noise routines.
//
// Accumulator oscillators keep, per voice, the phase increment or frequency in state word 0
// (written by the pitch setters), the phase in s1 (-1 to 1; "Saw Pulse" 0 to 2) and the output
// in their "Out" word; further words hold a direction, a high/low flag, a held value or the
// previous sync input. Kinds with a pitch-only input get s0 as the increment per frame; kinds
// with an audio frequency input ("F", FM) get s0 in Hz and add the input to it every frame.
// An edge that falls inside a frame is drawn as a straight line through the point where it
// lies, so that the step is spread over that frame. A sync input restarts the wave only on a
// rising edge: the previous value not greater than 0, the new one greater than 0 (bit-pattern
// tests, routines_arith.h).
//
// The noise kinds draw from the entry's 32-bit noise seed, shared by the voices of the entry
// and advanced once per voice and frame.
//
// All routines follow the contract of routines_arith.h: audio thread, current entry, per voice
// inputs loaded first and state stored last.
#pragma once

#include <span>

#include "engine/routines_arith.h"

// The footprints of the kinds in this file.
std::span<const RoutineSlotUse> OscillatorSlotUse();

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
