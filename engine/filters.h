// The filter and equaliser family: its state-word layout, audio routines, setters and the rows
// they add to the routine and setter tables.
//
// All are state-variable designs run once per frame and voice. The cutoff is the sum of the
// frequency the "P" setter wrote into state word 0 (Hz) and the audio input "F" (input 1, Hz,
// for modulation); it becomes the per-sample coefficient d = cutoff x 6.283 T. The two- and
// four-pole filters, the notch and the peak equaliser hold d between 0 and the upper limit
// that the resonance setter computed, so a negative cutoff stops them and a high one cannot
// make them unstable; the one-pole filter, the shelves and the all-pass treat the extremes
// in their own ways (see each routine). Audio input 0 is the signal. Every recursive state
// gets kDecayBias added, so that silence leaves small constants, never denormals. A state that
// turns infinite or NaN, or a resonant stage that audio-rate cutoff modulation has pumped up
// beyond any ordinary level, restarts from rest, so a voice recovers once its inputs do.
//
// Each routine computes one frame of every voice of the current entry. Audio thread only.
#pragma once

#include <span>

#include "engine/routine_helpers.h"
#include "engine/setters.h"

// The state words of the filter kinds. A state-variable stage keeps its high-pass, band-pass
// and low-pass in three words from its first.
namespace filter_words {
enum : int {
  kCutoff = 0,   // every kind: the cutoff (Hz) from "P"
  kDamping = 4,  // resonant kinds: 2 - 2 x resonance, from "Res"
  kScale = 4,    // shelves: the coefficient scale, from "B"
  kLimit = 5,    // upper limit of the per-sample coefficient, from "Res" or "B"
  // "1-Pole Filter": outputs.
  kOnePoleHighPass = 1,
  kOnePoleLowPass = 2,
  // "2-Pole Filter", "4-Pole Filter", "4-Pole HP", "2-Pole Notch": the first stage (outputs
  // HP 1, BP 2, LP 3); the four-pole kinds' second stage (outputs 6, 7, 8); the notch output.
  kStageHighPass = 0,  // offsets within a stage
  kStageBandPass = 1,
  kStageLowPass = 2,
  kFirstStage = 1,
  kSecondStage = 6,
  kNotch = 6,
  // "Peak EQ": its stage from word 0 (band-pass 1, low-pass 2), output 3, boost (gain - 1) 6.
  kPeakStage = 0,
  kPeakOut = 3,
  kPeakBoost = 6,
  // "Hi Shelf EQ": boost (gain - 1) 1, low-pass state 2, output 3.
  kHiShelfBoost = 1,
  kHiShelfLowPass = 2,
  kHiShelfOut = 3,
  // "Lo Shelf EQ": low-pass state 1, output 2, boost (gain - 1) 3.
  kLoShelfLowPass = 1,
  kLoShelfOut = 2,
  kLoShelfBoost = 3,
  // "Allpass Filter": inner states 1 and 2, output 3.
  kAllpassState1 = 1,
  kAllpassState2 = 2,
  kAllpassOut = 3,
};
}  // namespace filter_words

void OnePoleFilterRoutine(TEngineCore& engine);   // "1-Pole Filter" (kind 40)
void TwoPoleFilterRoutine(TEngineCore& engine);   // "2-Pole Filter" (42)
void FourPoleFilterRoutine(TEngineCore& engine);  // "4-Pole Filter" (43)
void PeakEqRoutine(TEngineCore& engine);          // "Peak EQ" (44)
void HiShelfEqRoutine(TEngineCore& engine);       // "Hi Shelf EQ" (45)
void LoShelfEqRoutine(TEngineCore& engine);       // "Lo Shelf EQ" (46)
void TwoPoleNotchRoutine(TEngineCore& engine);    // "2-Pole Notch" (47)
void FourPoleHpRoutine(TEngineCore& engine);      // "4-Pole HP" (111)
void AllpassFilterRoutine(TEngineCore& engine);   // "Allpass Filter" (140)

// The slots these routines touch, for the test against the catalogue's counts.
std::span<const RoutineSlotUse> FilterSlotUse();

// Setters (any thread, engine lock held; see engine/setters.h).
// Resonance 0..1 as the damping and the coefficient limit.
void FilterResonance(CtrlSourceRec* r, int voice, float resonance) noexcept;
// Boosts in dB of the equalisers.
void HiShelfBoost(CtrlSourceRec* r, int voice, float db) noexcept;
void LoShelfBoost(CtrlSourceRec* r, int voice, float db) noexcept;
void PeakEqBoost(CtrlSourceRec* r, int voice, float db) noexcept;

// The routine of each kind of this family, for the routine table.
inline constexpr KindRoutineRow kFilterRoutines[] = {
    {kIndexOnePoleFilter, &OnePoleFilterRoutine},   {kIndexTwoPoleFilter, &TwoPoleFilterRoutine},
    {kIndexFourPoleFilter, &FourPoleFilterRoutine}, {kIndexPeakEq, &PeakEqRoutine},
    {kIndexHiShelfEq, &HiShelfEqRoutine},           {kIndexLoShelfEq, &LoShelfEqRoutine},
    {kIndexTwoPoleNotch, &TwoPoleNotchRoutine},     {kIndexFourPoleHighPass, &FourPoleHpRoutine},
    {kIndexAllpassFilter, &AllpassFilterRoutine},
};

// The setter of each setter number of this family, for the setter table.
inline constexpr SetterRow kFilterSetters[] = {
    {kSetFilterResonance, &FilterResonance},
    {kSetHiShelfBoost, &HiShelfBoost},
    {kSetLoShelfBoost, &LoShelfBoost},
    {kSetPeakEqBoost, &PeakEqBoost},
};
