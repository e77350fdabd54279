// The setter table as data: one row per setter, naming its number. A number given twice, or
// one left without a row that is not listed as having no setter, stops the compile. The
// routines themselves are in the setters_*.cpp files.
#include "engine/setter_table.h"

#include <array>

#include "engine/setters.h"
#include "model/numbered_table.h"

namespace {

using SetterRow = NumberedRow<SetterRoutine>;

constexpr SetterRow kSetterRows[] = {
    {kSetVoiceCombinerIn, &VoiceCombinerIn},
    {kSetSelectMaxIn, &SelectMaxIn},
    {kSetSelectMinIn, &SelectMinIn},
    {kSetEventAdd1, &EventAdd1},
    {kSetEventAdd2, &EventAdd2},
    {kSetEventInvert, &EventInvert},
    {kSetEventMultiply1, &EventMultiply1},
    {kSetEventMultiply2, &EventMultiply2},
    {kSetEventAdd3, &EventAdd3},
    {kSetEventAdd4, &EventAdd4},
    {kSetLevelGain1, &LevelGain1},
    {kSetEventToAudioIn, &EventToAudioIn},
    {kSetFilterResonance, &FilterResonance},
    {kSetEventDelayIn, &EventDelayIn},
    {kSetEnvelopeHold, &EnvelopeHold},
    {kSetPitchHz, &PitchHz},
    {kSetLevelGain2, &LevelGain2},
    {kSetEnvelopeDecay2, &EnvelopeDecay2},
    {kSetEnvelopeGate, &EnvelopeGate},
    {kSetEnvelopeAttack, &EnvelopeAttack},
    {kSetEnvelopeDecay, &EnvelopeDecay},
    {kSetEnvelopeRelease, &EnvelopeRelease},
    {kSetEnvelopeSustain, &EnvelopeSustain},
    {kSetDelayTime, &DelayTime},
    {kSetTapeRecord, &TapeRecord},
    {kSetTapePlay, &TapePlay},
    {kSetTapeLoop, &TapeLoop},
    {kSetControlShape2, &ControlShape2},
    {kSetControlShape3, &ControlShape3},
    {kSetControlShape4, &ControlShape4},
    {kSetRandomizeIn, &RandomizeIn},
    {kSetLevelToAmplitude, &LevelToAmplitude},
    {kSetEventReciprocal, &EventReciprocal},
    {kSetLevelGain3, &LevelGain3},
    {kSetLevelGain4, &LevelGain4},
    {kSetRateScale, &RateScale},
    {kSetDecayEnvelopeGate, &DecayEnvelopeGate},
    {kSetEventAdd5, &EventAdd5},
    {kSetEventAdd6, &EventAdd6},
    {kSetEventMultiply3, &EventMultiply3},
    {kSetEventMultiply4, &EventMultiply4},
    {kSetRamp4Step1, &Ramp4Step1},
    {kSetRamp5Step1, &Ramp5Step1},
    {kSetRamp6Step1, &Ramp6Step1},
    {kSetRamp8Step1, &Ramp8Step1},
    {kSetRampStep2, &RampStep2},
    {kSetRampStep3, &RampStep3},
    {kSetRamp4Step4, &Ramp4Step4},
    {kSetRampStep4, &RampStep4},
    {kSetRamp5Step5, &Ramp5Step5},
    {kSetRampStep5, &RampStep5},
    {kSetRamp6Step6, &Ramp6Step6},
    {kSetRamp8Step6, &Ramp8Step6},
    {kSetRamp8Step7, &Ramp8Step7},
    {kSetRamp8Step8, &Ramp8Step8},
    {kSetSelectMaxGate, &SelectMaxGate},
    {kSetSelectMinGate, &SelectMinGate},
    {kSetEventDivideX, &EventDivideX},
    {kSetTriPwmWidth, &TriPwmWidth},
    {kSetEventDivideY, &EventDivideY},
    {kSetPitchToFrequency, &PitchToFrequency},
    {kSetAmplitudeToLevel, &AmplitudeToLevel},
    {kSetFrequencyToPitch, &FrequencyToPitch},
    {kSetIntegratorSet, &IntegratorSet},
    {kSetSamplerTrigger, &SamplerTrigger},
    {kSetSamplerFmTrigger, &SamplerFmTrigger},
    {kSetDividerIn, &DividerIn},
    {kSetSamplePitchHz, &SamplePitchHz},
    {kSetSamplerLoopStart, &SamplerLoopStart},
    {kSetSamplerLoopLength, &SamplerLoopLength},
    {kSetDividerReset, &DividerReset},
    {kSetQuantizerIn, &QuantizerIn},
    {kSetTimerIn, &TimerIn},
    {kSetRelayIn, &RelayIn},
    {kSetRelayIn2, &RelayIn2},
    {kSetSeparatorIn, &SeparatorIn},
    {kSetEventLampIn, &EventLampIn},
    {kSetEventMeterIn, &EventMeterIn},
    {kSetParPwmWidth, &ParPwmWidth},
    {kSetHiShelfBoost, &HiShelfBoost},
    {kSetLoShelfBoost, &LoShelfBoost},
    {kSetPeakEqBoost, &PeakEqBoost},
    {kSetMidiOutController, &MidiOutController},
    {kSetMidiOutPolyAT, &MidiOutPolyAT},
    {kSetMidiOutNoteGate, &MidiOutNoteGate},
    {kSetMidiOutPitchBend, &MidiOutPitchBend},
    {kSetTestModuleGate, &TestModuleGate},
    {kSetTestModuleAttack, &EnvelopeAttack},
    {kSetTestModuleDecay, &TestModuleDecay},
    {kSetTestModuleSustain, &EnvelopeSustain},
    {kSetTestModuleFAm, &IgnoreEvent},
    {kSetTestModuleFPi, &IgnoreEvent},
    {kSetTestModuleFRe, &IgnoreEvent},
    {kSetTestModuleP1, &IgnoreEvent},
    {kSetTestModuleA1, &IgnoreEvent},
    {kSetTestModuleW1, &IgnoreEvent},
    {kSetTestModuleP2, &IgnoreEvent},
    {kSetTestModuleA2, &IgnoreEvent},
    {kSetTestModuleP3, &IgnoreEvent},
    {kSetTestModuleA3, &IgnoreEvent},
    {kSetTestModuleAA, &IgnoreEvent},
    {kSetTestModuleADR, &IgnoreEvent},
    {kSetTestModuleAS, &IgnoreEvent},
    {kSetSamplerLoopTrigger, &SamplerLoopTrigger},
    {kSetSpreadIn, &SpreadIn},
    {kSetLevelGain5, &LevelGain5},
    {kSetLevelGain6, &LevelGain6},
    {kSetLevelGain7, &LevelGain7},
    {kSetLevelGain8, &LevelGain8},
    {kSetStereoAmpLevel, &StereoAmpLevel},
    {kSetStereoAmpPan, &StereoAmpPan},
    {kSetPitchIncrement2, &PitchIncrement2},
    {kSetPitchIncrement4, &PitchIncrement4},
    {kSetDelayDiffusion, &DelayDiffusion},
    {kSetSmootherToAudioIn, &SmootherToAudioIn},
    {kSetSmootherToEventIn, &SmootherToEventIn},
    {kSetBeatLoopFreeze, &BeatLoopFreeze},
};
// The numbers without a setter.
constexpr int kNoSetter[] = {41, 42, 43, 44, 45, 108, 109, 110};

constexpr std::array<SetterRoutine, kSetterCount> kSetterTable =
    CompleteNumberedTable<SetterRoutine, kSetterCount>(kSetterRows, kNoSetter);

}  // namespace

void IgnoreEvent(CtrlSourceRec*, int, float) noexcept {}

SetterRoutine SetterAt(int index) {
  if (index < 0 || index >= kSetterCount || !kSetterTable[index]) return &IgnoreEvent;
  return kSetterTable[index];
}
