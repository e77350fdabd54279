// The shaper family: the non-linear kinds (soft and hard clipping, mirroring, breakpoint and
// polynomial shapers, slew limiting, quantising, sample-and-hold, the frequency divider) and the
// timer; their state-word layout, audio routines, the timer's setter and the rows they add to
// the routine and setter tables.
//
// Each routine computes one frame of every voice of the current entry (the timer: once per
// frame). "Above zero" tests read the bit pattern (IsPositive). Audio thread only.
#pragma once

#include <span>

#include "engine/routine_helpers.h"
#include "engine/setters.h"

// The state words of the shaper kinds: the output of most kinds, and the words of the kinds
// that keep more.
namespace shaper_words {
enum : int {
  kOut = 0,
  kQuantError = 1,   // "Quantizer": the rounding error
  kLastTrigger = 0,  // "Sample & H.": the previous trigger and the held sample
  kHeld = 1,
  kLastSign = 0,    // "Freq. Divider": the trigger's last sign, the output, the direction and
  kDividedOut = 1,  // the edge counters of the two half-waves
  kDirection = 2,
  kUpEdges = 3,
  kDownEdges = 4,
};
}  // namespace shaper_words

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

// Setters (any thread, engine lock held; see engine/setters.h).
// "Timer": the time since the previous event, from the frames its routine counted.
void TimerIn(CtrlSourceRec* r, int voice, float value) noexcept;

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

// The setter of each setter number of this family, for the setter table.
inline constexpr SetterRow kShaperSetters[] = {
    {kSetTimerIn, &TimerIn},
};
