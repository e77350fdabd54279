// The numbers of the event routines ("setters"), named once for the catalogue, the engine and
// the tests.
//
// An event in-port's descriptor names the setter an event reaching it calls by one of these
// numbers (the port's index word); the engine's setter table (engine/setter_table.h) holds the
// routine of each. The numbers are stored in the structure files with the ports: they never
// change. Numbers 41 to 45 and 108 to 110 have no setter; the Test Module's ports 95 to 107
// reach setters that do nothing.
#pragma once

enum SetterNumber : int {
  kSetVoiceCombinerIn = 0,       // Voice Combiner (event) "In"
  kSetSelectMaxIn = 1,           // Select Max "In"
  kSetSelectMinIn = 2,           // Select Min "In"
  kSetEventAdd1 = 3,             // event adders, input 1
  kSetEventAdd2 = 4,             // event adders, input 2
  kSetEventInvert = 5,           // event Inverter
  kSetEventMultiply1 = 6,        // event multipliers, input 1
  kSetEventMultiply2 = 7,        // event multipliers, input 2
  kSetEventAdd3 = 8,             // event adders, input 3
  kSetEventAdd4 = 9,             // event adders, input 4
  kSetLevelGain1 = 10,           // Amp "Level", Mixer "Level 1"
  kSetEventToAudioIn = 11,       // E/A "In"
  kSetFilterResonance = 12,      // filter resonance
  kSetEventDelayIn = 13,         // Event Delay "In"
  kSetEnvelopeHold = 14,         // H and HR envelopes "Hold"
  kSetPitchHz = 15,              // pitch or cutoff in Hz
  kSetLevelGain2 = 16,           // Mixer "Level 2"
  kSetEnvelopeDecay2 = 17,       // envelopes "Decay 2"
  kSetEnvelopeGate = 18,         // AR, ADSR, ADBR "Gate"
  kSetEnvelopeAttack = 19,       // envelopes "Attack"
  kSetEnvelopeDecay = 20,        // envelopes "Decay", Peak Detect. "Release"
  kSetEnvelopeRelease = 21,      // envelopes "Release"
  kSetEnvelopeSustain = 22,      // envelopes "Sustain", "Breakp."
  kSetDelayTime = 23,            // Static Delay, Diffuser Delay "Delay"
  kSetTapeRecord = 24,           // Tapedeck "Rec"
  kSetTapePlay = 25,             // Tapedeck "Play"
  kSetTapeLoop = 26,             // Tapedeck "Loop"
  kSetControlShape2 = 27,        // Ctrl. Shp 1 "In"
  kSetControlShape3 = 28,        // Ctrl. Shp 2 "In"
  kSetControlShape4 = 29,        // Ctr. Shp 3 "In"
  kSetRandomizeIn = 30,          // Randomize "In"
  kSetLevelToAmplitude = 31,     // Exp "Level"
  kSetEventReciprocal = 32,      // 1/x (event)
  kSetLevelGain3 = 33,           // Mixer "Level 3"
  kSetLevelGain4 = 34,           // Mixer "Level 4"
  kSetRateScale = 35,            // the engine's rate scale (no module)
  kSetDecayEnvelopeGate = 36,    // DR, DSR, DBR "Gate"
  kSetEventAdd5 = 37,            // event adders, input 5
  kSetEventAdd6 = 38,            // event adders, input 6
  kSetEventMultiply3 = 39,       // event multipliers, input 3
  kSetEventMultiply4 = 40,       // event multipliers, input 4
  kSetRamp4Step1 = 46,           // 4-Ramp "Step 1"
  kSetRamp5Step1 = 47,           // 5-Ramp "Step 1"
  kSetRamp6Step1 = 48,           // 6-Ramp "Step 1"
  kSetRamp8Step1 = 49,           // 8-Ramp "Step 1"
  kSetRampStep2 = 50,            // N-Ramp "Step 2"
  kSetRampStep3 = 51,            // N-Ramp "Step 3"
  kSetRamp4Step4 = 52,           // 4-Ramp "Step 4"
  kSetRampStep4 = 53,            // 5-, 6-, 8-Ramp "Step 4"
  kSetRamp5Step5 = 54,           // 5-Ramp "Step 5"
  kSetRampStep5 = 55,            // 6-, 8-Ramp "Step 5"
  kSetRamp6Step6 = 56,           // 6-Ramp "Step 6"
  kSetRamp8Step6 = 57,           // 8-Ramp "Step 6"
  kSetRamp8Step7 = 58,           // 8-Ramp "Step 7"
  kSetRamp8Step8 = 59,           // 8-Ramp "Step 8"
  kSetSelectMaxGate = 60,        // Select Max "Gate"
  kSetSelectMinGate = 61,        // Select Min "Gate"
  kSetEventDivideX = 62,         // / (event) "Div X"
  kSetTriPwmWidth = 63,          // Tri PWM "P-Width"
  kSetEventDivideY = 64,         // / (event) "Div Y"
  kSetPitchToFrequency = 65,     // Exp "Pitch"
  kSetAmplitudeToLevel = 66,     // Log "Ampl"
  kSetFrequencyToPitch = 67,     // Log "Freq"
  kSetIntegratorSet = 68,        // Integrator "Set"
  kSetSamplerTrigger = 69,       // Sampler "Trigger"
  kSetSamplerFmTrigger = 70,     // Sampler FM "Trigger"
  kSetDividerIn = 71,            // Freq. Divider (event) "Div In"
  kSetSamplePitchHz = 72,        // samplers, shuttles, GrainDelay "Pitch"
  kSetSamplerLoopStart = 73,     // Sampler Loop "LoopStrt"
  kSetSamplerLoopLength = 74,    // Sampler Loop "LoopLen"
  kSetDividerReset = 75,         // Freq. Divider (event) "Div Rst"
  kSetQuantizerIn = 76,          // Quantizer (event) "Quant.In"
  kSetTimerIn = 77,              // Timer "Timer In"
  kSetRelayIn = 78,              // Relay 1 "In", Relay 2 "In 1" (event)
  kSetRelayIn2 = 79,             // Relay 2 "In 2" (event)
  kSetSeparatorIn = 80,          // Separator "In"
  kSetEventLampIn = 81,          // event Lamp
  kSetEventMeterIn = 82,         // event Meter
  kSetParPwmWidth = 83,          // Par PWM "P-Width"
  kSetHiShelfBoost = 84,         // Hi Shelf EQ "Boost"
  kSetLoShelfBoost = 85,         // Lo Shelf EQ "Boost"
  kSetPeakEqBoost = 86,          // Peak EQ "Boost"
  kSetMidiOutController = 87,    // MIDI-out Controller
  kSetMidiOutPolyAT = 88,        // MIDI-out SelPolyAT
  kSetMidiOutNoteGate = 89,      // MIDI-out Note "Gate"
  kSetMidiOutPitchBend = 90,     // MIDI-out Pitchbend
  kSetTestModuleGate = 91,       // Test Module "G"
  kSetTestModuleAttack = 92,     // Test Module "FA"
  kSetTestModuleDecay = 93,      // Test Module "FDR"
  kSetTestModuleSustain = 94,    // Test Module "FS"
  kSetTestModuleFAm = 95,        // Test Module "FAm" (no effect)
  kSetTestModuleFPi = 96,        // Test Module "FPi" (no effect)
  kSetTestModuleFRe = 97,        // Test Module "FRe" (no effect)
  kSetTestModuleP1 = 98,         // Test Module "P1" (no effect)
  kSetTestModuleA1 = 99,         // Test Module "A1" (no effect)
  kSetTestModuleW1 = 100,        // Test Module "W1" (no effect)
  kSetTestModuleP2 = 101,        // Test Module "P2" (no effect)
  kSetTestModuleA2 = 102,        // Test Module "A2" (no effect)
  kSetTestModuleP3 = 103,        // Test Module "P3" (no effect)
  kSetTestModuleA3 = 104,        // Test Module "A3" (no effect)
  kSetTestModuleAA = 105,        // Test Module "AA" (no effect)
  kSetTestModuleADR = 106,       // Test Module "ADR" (no effect)
  kSetTestModuleAS = 107,        // Test Module "AS" (no effect)
  kSetSamplerLoopTrigger = 111,  // Sampler Loop "Trigger"
  kSetSpreadIn = 112,            // Spread "Spread"
  kSetLevelGain5 = 113,          // Mixer "Level 5"
  kSetLevelGain6 = 114,          // Mixer "Level 6"
  kSetLevelGain7 = 115,          // Mixer "Level 7"
  kSetLevelGain8 = 116,          // Mixer "Level 8"
  kSetStereoAmpLevel = 117,      // Stereo Amp "Level"
  kSetStereoAmpPan = 118,        // Stereo Amp "Pan"
  kSetPitchIncrement2 = 119,     // oscillators with a phase over 2 "Pitch"
  kSetPitchIncrement4 = 120,     // Triangle, Parabol "Pitch"
  kSetDelayDiffusion = 121,      // Diffuser Delay "Diffusion"
  kSetSmootherToAudioIn = 122,   // S (audio) "In"
  kSetSmootherToEventIn = 123,   // S (event) "In"
  kSetBeatLoopFreeze = 124,      // BeatLoop "Freeze"
};
// Setter numbers run from 0 to kSetterCount - 1.
inline constexpr int kSetterCount = 125;
