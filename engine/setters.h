// The event routines ("setters"), by family. Each is called with the destination module's
// runtime record, a voice and the new value when an event reaches one of its in-ports; the
// numbered table that in-port descriptors refer to is engine/setter_table.h.
//
// Setters run in the thread of their caller with the engine lock held; they never allocate,
// lock, wait or throw, and every value they take (NaN and infinities included) leaves the
// arithmetic defined. A voice outside the record is ignored.
#pragma once

#include "model/audio_in_out.h"
#include "model/numbered_table.h"
#include "model/setter_ids.h"

// One row of the setter table: a setter number and its routine. Each family lists its rows
// after its declarations.
using SetterRow = NumberedRow<SetterRoutine>;

// The routine of the numbers that do nothing (and of every number without a routine).
void IgnoreEvent(CtrlSourceRec* r, int voice, float value) noexcept;

// Arithmetic and conversions (setters_arith.cpp).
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

// Event processing (setters_events.cpp).
void SelectMaxIn(CtrlSourceRec* r, int voice, float value) noexcept;
void SelectMinIn(CtrlSourceRec* r, int voice, float value) noexcept;
void SelectMaxGate(CtrlSourceRec* r, int voice, float gate) noexcept;
void SelectMinGate(CtrlSourceRec* r, int voice, float gate) noexcept;
void EventDelayIn(CtrlSourceRec* r, int voice, float value) noexcept;
void DividerIn(CtrlSourceRec* r, int voice, float value) noexcept;
void DividerReset(CtrlSourceRec* r, int voice, float value) noexcept;
void QuantizerIn(CtrlSourceRec* r, int voice, float value) noexcept;
void TimerIn(CtrlSourceRec* r, int voice, float value) noexcept;
void RelayIn(CtrlSourceRec* r, int voice, float value) noexcept;
void RelayIn2(CtrlSourceRec* r, int voice, float value) noexcept;
void SeparatorIn(CtrlSourceRec* r, int voice, float value) noexcept;
void EventLampIn(CtrlSourceRec* r, int voice, float value) noexcept;
void EventMeterIn(CtrlSourceRec* r, int voice, float value) noexcept;
void SmootherToAudioIn(CtrlSourceRec* r, int voice, float target) noexcept;
void SmootherToEventIn(CtrlSourceRec* r, int voice, float target) noexcept;

inline constexpr SetterRow kEventSetters[] = {
    {kSetSelectMaxIn, &SelectMaxIn},
    {kSetSelectMinIn, &SelectMinIn},
    {kSetEventDelayIn, &EventDelayIn},
    {kSetSelectMaxGate, &SelectMaxGate},
    {kSetSelectMinGate, &SelectMinGate},
    {kSetDividerIn, &DividerIn},
    {kSetDividerReset, &DividerReset},
    {kSetQuantizerIn, &QuantizerIn},
    {kSetTimerIn, &TimerIn},
    {kSetRelayIn, &RelayIn},
    {kSetRelayIn2, &RelayIn2},
    {kSetSeparatorIn, &SeparatorIn},
    {kSetEventLampIn, &EventLampIn},
    {kSetEventMeterIn, &EventMeterIn},
    {kSetSmootherToAudioIn, &SmootherToAudioIn},
    {kSetSmootherToEventIn, &SmootherToEventIn},
};

// Delays, tapes, samplers and BeatLoop (setters_buffers.cpp).
void DelayTime(CtrlSourceRec* r, int voice, float ms) noexcept;
void DelayDiffusion(CtrlSourceRec* r, int voice, float diffusion) noexcept;
void TapeRecord(CtrlSourceRec* r, int voice, float value) noexcept;
void TapePlay(CtrlSourceRec* r, int voice, float value) noexcept;
void TapeLoop(CtrlSourceRec* r, int voice, float value) noexcept;
void SamplePitchHz(CtrlSourceRec* r, int voice, float pitch) noexcept;
void SamplerTrigger(CtrlSourceRec* r, int voice, float value) noexcept;
void SamplerFmTrigger(CtrlSourceRec* r, int voice, float value) noexcept;
void SamplerLoopTrigger(CtrlSourceRec* r, int voice, float value) noexcept;
void SamplerLoopStart(CtrlSourceRec* r, int voice, float ms) noexcept;
void SamplerLoopLength(CtrlSourceRec* r, int voice, float ms) noexcept;
void BeatLoopFreeze(CtrlSourceRec* r, int voice, float value) noexcept;

inline constexpr SetterRow kBufferSetters[] = {
    {kSetSamplePitchHz, &SamplePitchHz},
    {kSetDelayTime, &DelayTime},
    {kSetTapeRecord, &TapeRecord},
    {kSetTapePlay, &TapePlay},
    {kSetTapeLoop, &TapeLoop},
    {kSetSamplerTrigger, &SamplerTrigger},
    {kSetSamplerFmTrigger, &SamplerFmTrigger},
    {kSetSamplerLoopStart, &SamplerLoopStart},
    {kSetSamplerLoopLength, &SamplerLoopLength},
    {kSetSamplerLoopTrigger, &SamplerLoopTrigger},
    {kSetDelayDiffusion, &DelayDiffusion},
    {kSetBeatLoopFreeze, &BeatLoopFreeze},
};

// MIDI output (setters_midi_out.cpp).
void MidiOutController(CtrlSourceRec* r, int voice, float value) noexcept;
void MidiOutPolyAT(CtrlSourceRec* r, int voice, float value) noexcept;
void MidiOutNoteGate(CtrlSourceRec* r, int voice, float gate) noexcept;
void MidiOutPitchBend(CtrlSourceRec* r, int voice, float value) noexcept;
// Ends every note a "Note" module (group 0, index 158) has sounding, with a note-on of
// velocity 0, also while an edit bracket is open, and forgets them; nothing for other kinds.
// The engine calls it for a module leaving the engine, before its record and state are freed
// (deleted, muted, made inactive, made again for a new voice count). Under the engine lock.
void ReleaseMidiOutNotes(CtrlSourceRec& r) noexcept;

inline constexpr SetterRow kMidiOutSetters[] = {
    {kSetMidiOutController, &MidiOutController},
    {kSetMidiOutPolyAT, &MidiOutPolyAT},
    {kSetMidiOutNoteGate, &MidiOutNoteGate},
    {kSetMidiOutPitchBend, &MidiOutPitchBend},
};
