// The arithmetic family: sums, products, mixers and amplifiers, panners, relays and choppers,
// rectifier, peak detector, differentiator and integrator, the voice combiners, the pitch and
// level converters, the audio lamp and meter, and the event kinds of the same sums and
// conversions (adders, multipliers, inverter, reciprocal and divider, the exponential and
// logarithmic converters, control shapers, Randomize, Spread); with their state-word layout,
// routines, setters and the rows they add to the routine and setter tables.
//
// Each routine is the formula of its kind applied per voice (see engine/routine_helpers.h).
// The event adders, multipliers and the divider keep the latest value of each input in a state
// word: a new value is combined with the other words, the result is fanned out, and only then
// is the new value stored in its own word.
#pragma once

#include <span>

#include "engine/routine_helpers.h"
#include "engine/setters.h"

// The state words of the arithmetic kinds.
namespace arith_words {
enum : int {
  // Every kind with one output ("+", "X", "-1", "1/x", "/", "Crossfade", "Relay 1", "Relay 2",
  // "Chopper", "Integrator", "}", "Exp", "E/A") keeps it in word 0; the lamp and the meter
  // their display value.
  kOut = 0,
  // "Mixer N": the level factor of input k in word kMixerLevel + k, the output in word
  // kMixerLevel + N.
  kMixerLevel = 0,
  // "Amp": the level factor from "Lvl", the output.
  kAmpGain = 0,
  kAmpOut = 1,
  // "Stereo Pan" and "Stereo Amp": outputs "L" and "R".
  kLeft = 0,
  kRight = 1,
  // "Stereo Amp": the left and right factors, the pan and the gain its setters keep.
  kLeftGain = 2,
  kRightGain = 3,
  kStereoPan = 4,
  kStereoGain = 5,
  // "Rectifier": the magnitude and "Sign".
  kMagnitude = 0,
  kSign = 1,
  // "Peak Detect.": the detected peak and the release factor of "Rel".
  kPeak = 0,
  kPeakRelease = 1,
  // "Differentiator": the previous input and the change per millisecond (the output).
  kPreviousInput = 0,
  kChange = 1,
  // "T": the input and the input of the frame before (the output).
  kDelayNow = 0,
  kDelayBefore = 1,
  // Event adders (inputs 1..6) and multipliers (1..4): the latest value of input k in word k;
  // the event divider: "Div X" and "Div Y"; the event reciprocal: its latest input.
  kLatestInput = 0,
  kDivideX = 1,
  kDivideY = 2,
  kReciprocalInput = 1,
  // "Spread": the amount in voice 0's word 0; each voice's unison number.
  kSpreadAmount = 0,
  kUnison = 1,
};
}  // namespace arith_words

// The slots these routines touch, for the test against the catalogue's counts.
std::span<const RoutineSlotUse> ArithSlotUse();

// --- Routines (audio thread, called by the tick for the current entry) ---------------------

// "+" with N inputs: out = in0 + ... + in(N-1). N = 2, 3, 4, 6, 8.
template <int N>
void AddRoutine(TEngineCore& core);
// "X" with N inputs: out = in0 × ... × in(N-1). N = 2, 3, 4, 6.
template <int N>
void MultRoutine(TEngineCore& core);
// "Mixer N": out = level0 × in0 + ... + level(N-1) × in(N-1), the levels from kMixerLevel on,
// the output after them. N = 2, 3, 4, 5, 6, 8.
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

// Setters (any thread, engine lock held; see engine/setters.h).
void VoiceCombinerIn(CtrlSourceRec* r, int voice, float value) noexcept;
void EventAdd1(CtrlSourceRec* r, int voice, float value) noexcept;
void EventAdd2(CtrlSourceRec* r, int voice, float value) noexcept;
void EventAdd3(CtrlSourceRec* r, int voice, float value) noexcept;
void EventAdd4(CtrlSourceRec* r, int voice, float value) noexcept;
void EventAdd5(CtrlSourceRec* r, int voice, float value) noexcept;
void EventAdd6(CtrlSourceRec* r, int voice, float value) noexcept;
void EventMultiply1(CtrlSourceRec* r, int voice, float value) noexcept;
void EventMultiply2(CtrlSourceRec* r, int voice, float value) noexcept;
void EventMultiply3(CtrlSourceRec* r, int voice, float value) noexcept;
void EventMultiply4(CtrlSourceRec* r, int voice, float value) noexcept;
void EventInvert(CtrlSourceRec* r, int voice, float value) noexcept;
// Level in dB as the gain of "Amp" (1) or mixer level k.
void LevelGain1(CtrlSourceRec* r, int voice, float db) noexcept;
void LevelGain2(CtrlSourceRec* r, int voice, float db) noexcept;
void LevelGain3(CtrlSourceRec* r, int voice, float db) noexcept;
void LevelGain4(CtrlSourceRec* r, int voice, float db) noexcept;
void LevelGain5(CtrlSourceRec* r, int voice, float db) noexcept;
void LevelGain6(CtrlSourceRec* r, int voice, float db) noexcept;
void LevelGain7(CtrlSourceRec* r, int voice, float db) noexcept;
void LevelGain8(CtrlSourceRec* r, int voice, float db) noexcept;
void EventToAudioIn(CtrlSourceRec* r, int voice, float value) noexcept;
void IntegratorSet(CtrlSourceRec* r, int voice, float value) noexcept;
void LevelToAmplitude(CtrlSourceRec* r, int voice, float db) noexcept;
void PitchToFrequency(CtrlSourceRec* r, int voice, float pitch) noexcept;
void AmplitudeToLevel(CtrlSourceRec* r, int voice, float amplitude) noexcept;
void FrequencyToPitch(CtrlSourceRec* r, int voice, float hz) noexcept;
void EventReciprocal(CtrlSourceRec* r, int voice, float value) noexcept;
void EventDivideX(CtrlSourceRec* r, int voice, float value) noexcept;
void EventDivideY(CtrlSourceRec* r, int voice, float value) noexcept;
void StereoAmpLevel(CtrlSourceRec* r, int voice, float db) noexcept;
void StereoAmpPan(CtrlSourceRec* r, int voice, float pan) noexcept;
void ControlShape2(CtrlSourceRec* r, int voice, float x) noexcept;
void ControlShape3(CtrlSourceRec* r, int voice, float x) noexcept;
void ControlShape4(CtrlSourceRec* r, int voice, float x) noexcept;
void RandomizeIn(CtrlSourceRec* r, int voice, float value) noexcept;
void SpreadIn(CtrlSourceRec* r, int voice, float amount) noexcept;
void RateScale(CtrlSourceRec* r, int voice, float x) noexcept;

// The setter of each setter number of this family, for the setter table.
inline constexpr SetterRow kArithSetters[] = {
    {kSetVoiceCombinerIn, &VoiceCombinerIn},
    {kSetEventAdd1, &EventAdd1},
    {kSetEventAdd2, &EventAdd2},
    {kSetEventInvert, &EventInvert},
    {kSetEventMultiply1, &EventMultiply1},
    {kSetEventMultiply2, &EventMultiply2},
    {kSetEventAdd3, &EventAdd3},
    {kSetEventAdd4, &EventAdd4},
    {kSetLevelGain1, &LevelGain1},
    {kSetEventToAudioIn, &EventToAudioIn},
    {kSetLevelGain2, &LevelGain2},
    {kSetControlShape2, &ControlShape2},
    {kSetControlShape3, &ControlShape3},
    {kSetControlShape4, &ControlShape4},
    {kSetRandomizeIn, &RandomizeIn},
    {kSetLevelToAmplitude, &LevelToAmplitude},
    {kSetEventReciprocal, &EventReciprocal},
    {kSetLevelGain3, &LevelGain3},
    {kSetLevelGain4, &LevelGain4},
    {kSetRateScale, &RateScale},
    {kSetEventAdd5, &EventAdd5},
    {kSetEventAdd6, &EventAdd6},
    {kSetEventMultiply3, &EventMultiply3},
    {kSetEventMultiply4, &EventMultiply4},
    {kSetEventDivideX, &EventDivideX},
    {kSetEventDivideY, &EventDivideY},
    {kSetPitchToFrequency, &PitchToFrequency},
    {kSetAmplitudeToLevel, &AmplitudeToLevel},
    {kSetFrequencyToPitch, &FrequencyToPitch},
    {kSetIntegratorSet, &IntegratorSet},
    {kSetSpreadIn, &SpreadIn},
    {kSetLevelGain5, &LevelGain5},
    {kSetLevelGain6, &LevelGain6},
    {kSetLevelGain7, &LevelGain7},
    {kSetLevelGain8, &LevelGain8},
    {kSetStereoAmpLevel, &StereoAmpLevel},
    {kSetStereoAmpPan, &StereoAmpPan},
};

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
