// Audio routines of the non-linear kinds: soft and hard clipping, mirroring, breakpoint and
// polynomial shapers, slew limiting, quantising, sample-and-hold, the frequency divider and
// the frame counter of the timer.
//
// Each routine computes one frame of every voice of the current entry (the timer: once per
// frame). "Above zero" tests read the bit pattern (IsPositive). Audio thread only.
#pragma once

#include <span>

#include "engine/routines_arith.h"

void QuantizerRoutine(TEngineCore& engine);      // "Quantizer" (kind 50)
void SlewLimiterRoutine(TEngineCore& engine);    // "Slew Limiter" (54)
void FreqDividerRoutine(TEngineCore& engine);    // "Freq. Divider" (55)
void ClipperRoutine(TEngineCore& engine);        // "Clipper" (57)
void ModClipperRoutine(TEngineCore& engine);     // "Mod. Clipper" (58)
void Mirror1Routine(TEngineCore& engine);        // "Mirror 1" (59)
void Mirror2Routine(TEngineCore& engine);        // "Mirror 2" (60)
void SaturatorRoutine(TEngineCore& engine);      // "Saturator" (61)
void Shaper1BpRoutine(TEngineCore& engine);      // "Shaper 1 BP" (62)
void Shaper2BpRoutine(TEngineCore& engine);      // "Shaper 2 BP" (63)
void Shaper3BpRoutine(TEngineCore& engine);      // "Shaper 3 BP" (64)
void ParabolShaperRoutine(TEngineCore& engine);  // "Parabol Shp" (66)
void CubicShaperRoutine(TEngineCore& engine);    // "Cubic Shp" (67)
void SampleHoldRoutine(TEngineCore& engine);     // "Sample & H." (109)
// "Timer" (139): counts frames in the entry's noise-seed word, which its setter reads.
void TimerRoutine(TEngineCore& engine);

// The slots these routines touch, for the test against the catalogue's counts.
std::span<const RoutineSlotUse> ShaperSlotUse();

// The noise-seed word of a "Timer" that has just entered the engine: its frame count starts
// at 0. Set by AddModule.
inline constexpr uint32_t kTimerStartFrame = 0;

// The routine of each kind of this family, for the routine table.
inline constexpr KindRoutineRow kShaperRoutines[] = {
    {kIndexQuantizer, &QuantizerRoutine},
    {kIndexSlewLimiter, &SlewLimiterRoutine},
    {kIndexFreqDivider, &FreqDividerRoutine},
    {kIndexClipper, &ClipperRoutine},
    {kIndexModClipper, &ModClipperRoutine},
    {kIndexMirror1, &Mirror1Routine},
    {kIndexMirror2, &Mirror2Routine},
    {kIndexSaturator, &SaturatorRoutine},
    {kIndexShaper1Bp, &Shaper1BpRoutine},
    {kIndexShaper2Bp, &Shaper2BpRoutine},
    {kIndexShaper3Bp, &Shaper3BpRoutine},
    {kIndexParabolShaper, &ParabolShaperRoutine},
    {kIndexCubicShaper, &CubicShaperRoutine},
    {kIndexSampleAndHold, &SampleHoldRoutine},
    {kIndexTimer, &TimerRoutine},
};
