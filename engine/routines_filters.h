// Audio routines of the filter and equaliser kinds.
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

#include "engine/routines_arith.h"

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
