// Routine helpers beside those of routines_arith.h, shared by the routine families: the
// rising-edge test of triggers and clocks, the restart of a state that is not finite, and the
// voice loop of kinds without audio inputs.
//
// Audio thread only (called from routines inside the tick). Everything is inline.
#pragma once

#include <limits>

#include "engine/routines_arith.h"

inline constexpr float kFloatMax = std::numeric_limits<float>::max();

// A trigger or clock rises when it is above zero now (bit-pattern test) and was not before.
inline bool Rises(float now, float before) {
  return IsPositive(now) && !IsPositive(before);
}
inline TLaneMask Rises(TLane now, TLane before) {
  return IsPositive(now) & ~IsPositive(before);
}

// A stored state, 0 where it is infinite or NaN (float, or TLane for eight voices). A state
// that feeds itself from frame to frame would otherwise keep a single NaN or infinite input
// for good; loaded through this, it restarts from rest the frame after.
template <typename T>
inline T Finite(T state) {
  return Select(IsWithin(state, kFloatMax), state, 0.0f);
}

// Runs voiceStep(state) for every voice of the entry the tick is computing, in voice order.
// For kinds without audio inputs (their entry has no input arrays).
template <typename VoiceStep>
inline void ForEachVoiceState(TEngineCore& engine, VoiceStep voiceStep) {
  const TEntry entry = TEntry::Current(engine);
  const int voices = entry.Voices();
  for (int v = 0; v < voices; ++v) voiceStep(entry.State(v));
}
