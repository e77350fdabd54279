// The audio-routine contract, and the routines of the arithmetic, mixing, conversion and
// utility kinds.
//
// Contract: the tick calls a kind's routine once per frame for the module's entry; the routine
// computes that frame for every voice v = 0 .. V-1 in order. It reaches the entry only through
// TEntry (engine/entry_access.h): audio input i of a voice is the value its in-port reads now,
// state word k holds out-port k or a parameter that a setter wrote (gains, increments,
// coefficients). Per voice a routine loads every input and state word it needs first, then
// computes, then stores; a module fed back into itself through a switch or terminal therefore
// reads last frame's values, and a vector version over voices gives the same results.
// Everything is float arithmetic. Routines never allocate, lock, throw or call out.
//
// The helpers below are shared by every routine family: the recursion bias and the per-voice
// loops, one voice at a time or eight in lanes where the voices are independent (lanes, the
// bit-pattern tests IsPositive and IsNegative and the table lookup ExpLookup are in
// engine/voice_lanes.h).
#pragma once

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

// As ForEachVoice for a step written once for both paths (a generic lambda over the inputs
// and state of one voice or of eight): the voices come in groups of eight lanes
// (TLaneInputs, TLaneState) while eight remain, the rest one by one. Only for kinds whose
// voices are independent of each other; call it from a ZAN_LANE_ROUTINE.
template <typename VoiceStep>
inline void ForEachVoiceInLanes(TEngineCore& core, VoiceStep voice) {
  const TEntry entry = TEntry::Current(core);
  const int voices = entry.Voices();
  const TStateBlock state = entry.StateBlock();
  float* const* const* inputs = entry.InputSlots();
  const TLaneSource* sources = core.lanePlan.Entry(entry.Index());
  const int slots = sources ? entry.Record().audioInputs : 0;
  int v = 0;
  for (; v + kStateLanes <= voices; v += kStateLanes, sources += slots) {
    voice(TLaneInputs(inputs + v, sources), TLaneState(state.words + v, state.stride));
  }
  for (; v < voices; ++v) voice(TVoiceInputs(inputs[v]), state[v]);
}

// As ForEachVoiceInLanes for kinds without audio inputs: voiceStep(state).
template <typename VoiceStep>
inline void ForEachVoiceStateInLanes(TEngineCore& core, VoiceStep voiceStep) {
  const TEntry entry = TEntry::Current(core);
  const int voices = entry.Voices();
  const TStateBlock state = entry.StateBlock();
  int v = 0;
  for (; v + kStateLanes <= voices; v += kStateLanes) {
    voiceStep(TLaneState(state.words + v, state.stride));
  }
  for (; v < voices; ++v) voiceStep(state[v]);
}

// The footprint of a kind's routine: the highest state word and the highest audio-input slot
// it reads or writes (-1: none). Each routine family lists its kinds; a test runs every listed
// routine with guard words past these slots and checks them against the catalogue's counts.
// One row of the routine table: a kind and its routine.
using KindRoutineRow = NumberedRow<AudioRoutine>;

struct RoutineSlotUse {
  int kind;       // group-0 kind index
  int lastState;  // highest state word touched
  int lastInput;  // highest audio-input slot read
};

// The footprints of the kinds in this file.
std::span<const RoutineSlotUse> ArithSlotUse();

// --- Routines (audio thread, called by the tick for the current entry) ---------------------

// "+" with N inputs: s0 = in0 + ... + in(N-1). N = 2, 3, 4, 6, 8.
template <int N>
void AddRoutine(TEngineCore& core);
// "X" with N inputs: s0 = in0 × ... × in(N-1). N = 2, 3, 4, 6.
template <int N>
void MultRoutine(TEngineCore& core);
// "Mixer N": s[N] = s0 × in0 + ... + s[N-1] × in[N-1]; s0 .. s[N-1] are the level factors.
// N = 2, 3, 4, 5, 6, 8.
template <int N>
void MixerRoutine(TEngineCore& core);

void InvertRoutine(TEngineCore& core);          // "-1"
void ReciprocalRoutine(TEngineCore& core);      // "1/x"
void DivideRoutine(TEngineCore& core);          // "/"
void AmpRoutine(TEngineCore& core);             // "Amp"
void CrossfadeRoutine(TEngineCore& core);       // "Crossfade"
void StereoPanRoutine(TEngineCore& core);       // "Stereo Pan"
void StereoAmpRoutine(TEngineCore& core);       // "Stereo Amp"
void Relay1Routine(TEngineCore& core);          // "Relay 1" (audio)
void Relay2Routine(TEngineCore& core);          // "Relay 2" (audio)
void ChopperRoutine(TEngineCore& core);         // "Chopper"
void RectifierRoutine(TEngineCore& core);       // "Rectifier"
void PeakDetectRoutine(TEngineCore& core);      // "Peak Detect."
void DifferentiatorRoutine(TEngineCore& core);  // "Differentiator"
void IntegratorRoutine(TEngineCore& core);      // "Integrator"
void UnitDelayRoutine(TEngineCore& core);       // "T"
void VoiceSumRoutine(TEngineCore& core);        // "}" (audio): all voices into voice 0
void PitchToFreqRoutine(TEngineCore& core);     // "Exp" (pitch in semitones to Hz)
void LevelToAmpRoutine(TEngineCore& core);      // "Exp" (level in dB to amplitude)
void AudioLampRoutine(TEngineCore& core);       // "Lmp" (audio)
void AudioMeterRoutine(TEngineCore& core);      // "Mtr" (audio)

// The routine of each kind of this family, for the routine table.
inline constexpr KindRoutineRow kArithRoutines[] = {
    {kIndexAdd2, &AddRoutine<2>},
    {kIndexAdd3, &AddRoutine<3>},
    {kIndexAdd4, &AddRoutine<4>},
    {kIndexAdd6, &AddRoutine<6>},
    {kIndexAdd8, &AddRoutine<8>},
    {kIndexInvert, &InvertRoutine},
    {kIndexMult2, &MultRoutine<2>},
    {kIndexMult3, &MultRoutine<3>},
    {kIndexMult4, &MultRoutine<4>},
    {kIndexMult6, &MultRoutine<6>},
    {kIndexMixer2, &MixerRoutine<2>},
    {kIndexMixer3, &MixerRoutine<3>},
    {kIndexMixer4, &MixerRoutine<4>},
    {kIndexMixer5, &MixerRoutine<5>},
    {kIndexMixer6, &MixerRoutine<6>},
    {kIndexMixer8, &MixerRoutine<8>},
    {kIndexVoiceCombiner, &VoiceSumRoutine},
    {kIndexLevelToAmpl, &LevelToAmpRoutine},
    {kIndexPitchToFreq, &PitchToFreqRoutine},
    {kIndexRelay1, &Relay1Routine},
    {kIndexRelay2, &Relay2Routine},
    {kIndexCrossfade, &CrossfadeRoutine},
    {kIndexAmp, &AmpRoutine},
    {kIndexStereoPan, &StereoPanRoutine},
    {kIndexReciprocal, &ReciprocalRoutine},
    {kIndexDivide, &DivideRoutine},
    {kIndexRectifier, &RectifierRoutine},
    {kIndexDifferentiator, &DifferentiatorRoutine},
    {kIndexIntegrator, &IntegratorRoutine},
    {kIndexPeakDetector, &PeakDetectRoutine},
    {kIndexUnitDelay, &UnitDelayRoutine},
    {kIndexChopper, &ChopperRoutine},
    {kIndexAudioLamp, &AudioLampRoutine},
    {kIndexAudioMeter, &AudioMeterRoutine},
    {kIndexStereoAmp, &StereoAmpRoutine},
};
