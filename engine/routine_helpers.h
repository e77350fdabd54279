// Routine helpers beside those of routines_arith.h, shared by the envelope, shaper, converter
// and sequencer routines: the rising-edge test of triggers and clocks, and the voice loop of
// kinds without audio inputs.
//
// Audio thread only (called from routines inside the tick). Everything is inline.
#pragma once

#include "engine/routines_arith.h"

// A trigger or clock rises when it is above zero now (bit-pattern test) and was not before.
inline bool Rises(float now, float before) {
  return IsPositive(now) && !IsPositive(before);
}
inline TLaneMask Rises(TLane now, TLane before) {
  return IsPositive(now) & ~IsPositive(before);
}

// Runs voiceStep(state) for every voice of the entry the tick is computing, in voice order.
// For kinds without audio inputs (their entry has no input arrays).
template <typename VoiceStep>
inline void ForEachVoiceState(TEngineCore& engine, VoiceStep voiceStep) {
  const TEntry entry = TEntry::Current(engine);
  const int voices = entry.Voices();
  for (int v = 0; v < voices; ++v) voiceStep(entry.State(v));
}
