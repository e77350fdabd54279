// The audio-routine contract, and the helpers every routine family shares.
//
// Contract: the tick calls a kind's routine once per frame for the module's entry; the routine
// computes that frame for every voice v = 0 .. V-1 in order. It reaches the entry only through
// TEntry (engine/entry_access.h): audio input i of a voice is the value its in-port reads now,
// state word k holds out-port k or a parameter that a setter wrote (gains, increments,
// coefficients). Each family names its state words once, in its header (a namespace of word
// indices that its routines, setters, footprints and tests share). Per voice a routine loads
// every input and state word it needs first, then computes, then stores; a module fed back
// into itself through a switch or terminal therefore reads last frame's values, and a vector
// version over voices gives the same results. Everything is float arithmetic. Routines never
// allocate, lock, throw or call out.
//
// The helpers: the recursion bias, the per-voice loops (one voice at a time, or eight in lanes
// where the voices are independent; lanes, the bit-pattern tests IsPositive and IsNegative and
// the table lookup ExpLookup are in engine/voice_lanes.h), the rising-edge test of triggers and
// clocks, the restart of a state that is not finite, and the rows each family adds to the
// routine table. Audio thread only (called from routines inside the tick); all inline.
#pragma once

#include <limits>
#include <span>

#include "engine/entry_access.h"
#include "engine/voice_lanes.h"
#include "model/kind_ids.h"
#include "model/numbered_table.h"

// Added at each step of a decaying recursion so that it settles above the subnormal range.
inline constexpr float kDecayBias = 1e-12f;

// Runs `voice(inputs, state)` for every voice of the current entry, in voice order. For kinds
// with at least one audio input (the inputs array of an entry without any is absent).
template <typename VoiceStep>
inline void ForEachVoice(TEngineCore& core, VoiceStep voice) {
  const TEntry entry = TEntry::Current(core);
  const int voices = entry.Voices();
  for (int v = 0; v < voices; ++v) voice(entry.Inputs(v), entry.State(v));
}

// The voices of a direct entry of the plan (every input a span or one word), eight lanes at a
// time, the last partial group too (its padding lanes are computed and never read). Out of
// line, in both processor versions of its own, and without a call inside, so that the loop
// keeps no stack frame: the mono path of the routine that calls it then needs no vectors
// either, and a mono entry pays only for its one step.
template <typename VoiceStep>
[[gnu::noinline]] ZAN_LANE_ROUTINE void RunDirectLanes(const TLaneEntry& entry, VoiceStep voice) {
  const int slots = entry.sourcesPerGroup;
  const int stride = entry.state.groupStride;
  const TLaneSource* sources = entry.sources;
  float* group = entry.state.words;
  for (int g = entry.groups; g > 0; --g, sources += slots, group += stride) {
    voice(TLaneDirectInputs(sources), TLaneState(group));
  }
}

// The voices of any other entry: groups of eight lanes while eight remain, the inputs of each
// group read through the plan where it has sources and pointer by pointer elsewhere, then the
// voices of the last, partial group one by one.
template <typename VoiceStep>
[[gnu::noinline]] ZAN_LANE_ROUTINE void RunVoiceLanes(const TLaneEntry& entry, VoiceStep voice) {
  const int voices = entry.voices;
  const TStateBlock state = entry.state;
  float* const* const* inputs = entry.inputs;
  const TLaneSource* sources = entry.sources;
  const int slots = entry.sourcesPerGroup;
  float* group = state.words;
  int v = 0;
  for (; v + kStateLanes <= voices; v += kStateLanes, sources += slots) {
    voice(TLaneInputs(inputs + v, sources), TLaneState(group));
    group += state.groupStride;
  }
  for (float* lane = group; v < voices; ++v, ++lane) {
    voice(TVoiceInputs(inputs[v]), TVoiceState(lane));
  }
}

// As RunDirectLanes for kinds without audio inputs.
template <typename VoiceStep>
[[gnu::noinline]] ZAN_LANE_ROUTINE void RunDirectStateLanes(const TLaneEntry& entry,
                                                            VoiceStep voiceStep) {
  const int stride = entry.state.groupStride;
  float* group = entry.state.words;
  for (int g = entry.groups; g > 0; --g, group += stride) voiceStep(TLaneState(group));
}

// As RunVoiceLanes for kinds without audio inputs.
template <typename VoiceStep>
[[gnu::noinline]] ZAN_LANE_ROUTINE void RunVoiceStateLanes(const TLaneEntry& entry,
                                                           VoiceStep voiceStep) {
  const int voices = entry.voices;
  const TStateBlock state = entry.state;
  float* group = state.words;
  int v = 0;
  for (; v + kStateLanes <= voices; v += kStateLanes) {
    voiceStep(TLaneState(group));
    group += state.groupStride;
  }
  for (float* lane = group; v < voices; ++v, ++lane) voiceStep(TVoiceState(lane));
}

// As ForEachVoice for a step written once for both paths (a generic lambda over the inputs
// and state of one voice or of eight): the voices come in groups of eight lanes
// (TLaneInputs, TLaneState) while eight remain, the rest one by one. Only for kinds whose
// voices are independent of each other. A mono entry runs its one step here, inline, without
// lanes or plan; more voices run in RunDirectLanes or RunVoiceLanes.
template <typename VoiceStep>
inline void ForEachVoiceInLanes(TEngineCore& core, VoiceStep voice) {
  const TEntry entry = TEntry::Current(core);
  if (entry.Voices() == 1) {
    voice(TVoiceInputs(entry.InputSlots()[0]), entry.StateBlock()[0]);
    return;
  }
  const TLaneEntry& lanes = core.lanePlan.Lanes(core.list, entry.Index());
  if (lanes.direct) [[likely]] return RunDirectLanes(lanes, voice);
  RunVoiceLanes(lanes, voice);
}

// As ForEachVoiceInLanes for kinds without audio inputs: voiceStep(state).
template <typename VoiceStep>
inline void ForEachVoiceStateInLanes(TEngineCore& core, VoiceStep voiceStep) {
  const TEntry entry = TEntry::Current(core);
  if (entry.Voices() == 1) {
    voiceStep(entry.StateBlock()[0]);
    return;
  }
  const TLaneEntry& lanes = core.lanePlan.Lanes(core.list, entry.Index());
  if (lanes.direct) [[likely]] return RunDirectStateLanes(lanes, voiceStep);
  RunVoiceStateLanes(lanes, voiceStep);
}

// One row of the routine table: a kind and its routine. Each family lists its rows in its header.
using KindRoutineRow = NumberedRow<AudioRoutine>;

// The footprint of a kind's routine: the highest state word and the highest audio-input slot
// it reads or writes (-1: none). Each routine family lists its kinds; a test runs every listed
// routine with guard words past these slots and checks them against the catalogue's counts.
struct RoutineSlotUse {
  int kind;       // group-0 kind index
  int lastState;  // highest state word touched
  int lastInput;  // highest audio-input slot read
};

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
