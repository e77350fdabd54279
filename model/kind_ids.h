// The numbers of the module kinds, named once for the catalogue, the engine and the tests.
//
// A kind is a pair (group, index). Group 0 holds the processing kinds (oscillators, filters,
// envelopes, arithmetic, delays, samplers, lamps, MIDI outputs ...), group 1 the event sources
// (faders, buttons, MIDI sources), group 7 the switches; groups 4, 5, 6 and 9 are the macro, the
// terminals and the instrument. These numbers are stored in the structure files: they never
// change. Indices missing from a list (group 0: 23, 97, 145, 146; group 1: 2, 14 to 16) have no
// kind of their own and fall back as FindModuleDescriptor describes.
#pragma once

// Groups of the module catalogue.
enum ModuleGroup : int {
  kGroupProcessing = 0,
  kGroupSources = 1,
  kGroupMacro = 4,
  kGroupInTerminal = 5,
  kGroupOutTerminal = 6,
  kGroupSwitch = 7,
  kGroupInstrument = 9,
};

// The kinds of group 0 by index, with their default names.
enum ProcessingKind : int {
  kIndexAdd2 = 0,                    // "+"
  kIndexAdd3 = 1,                    // "+"
  kIndexAdd4 = 2,                    // "+"
  kIndexEventAdd3 = 3,               // "+"
  kIndexAdd6 = 4,                    // "+"
  kIndexAdd8 = 5,                    // "+"
  kIndexEventAdd2 = 6,               // "+"
  kIndexInvert = 7,                  // "-1"
  kIndexEventInvert = 8,             // "-1"
  kIndexMult2 = 9,                   // "X"
  kIndexMult3 = 10,                  // "X"
  kIndexMult4 = 11,                  // "X"
  kIndexEventMult3 = 12,             // "X"
  kIndexMult6 = 13,                  // "X"
  kIndexEventMult2 = 14,             // "X"
  kIndexSawFm = 15,                  // "Saw FM"
  kIndexSawSync = 16,                // "Saw Sync"
  kIndexTriFm = 17,                  // "Tri FM"
  kIndexParFm = 18,                  // "Par FM"
  kIndexPulseFm = 19,                // "Pulse FM"
  kIndexPulseSync = 20,              // "Pulse Sync"
  kIndexPulse1Ramp = 21,             // "Pulse 1-Ramp"
  kIndexPulse2Ramp = 22,             // "Pulse 2-Ramp"
  kIndexNoise = 24,                  // "Noise"
  kIndexRandom = 25,                 // "Random"
  kIndexSequencer6 = 26,             // "Sequencer"
  kIndexSequencer8 = 27,             // "Sequencer"
  kIndexSequencer12 = 28,            // "Sequencer"
  kIndexSequencer16 = 29,            // "Sequencer"
  kIndexStep4 = 30,                  // "4-Step"
  kIndexStep5 = 31,                  // "5-Step"
  kIndexHEnv = 32,                   // "H - Env"
  kIndexHrEnv = 33,                  // "HR - Env"
  kIndexArEnv = 34,                  // "AR - Env"
  kIndexDEnv = 35,                   // "D - Env"
  kIndexDrEnv = 36,                  // "DR - Env"
  kIndexDsrEnv = 37,                 // "DSR - Env"
  kIndexAdsrEnv = 38,                // "ADSR - Env"
  kIndexAdbrEnv = 39,                // "ADBR - Env"
  kIndexOnePoleFilter = 40,          // "1-Pole Filter"
  kIndexMixer2 = 41,                 // "Mixer 2"
  kIndexTwoPoleFilter = 42,          // "2-Pole Filter"
  kIndexFourPoleFilter = 43,         // "4-Pole Filter"
  kIndexPeakEq = 44,                 // "Peak EQ"
  kIndexHiShelfEq = 45,              // "Hi Shelf EQ"
  kIndexLoShelfEq = 46,              // "Lo Shelf EQ"
  kIndexTwoPoleNotch = 47,           // "2-Pole Notch"
  kIndexMixer3 = 48,                 // "Mixer 3"
  kIndexSine = 49,                   // "Sine"
  kIndexQuantizer = 50,              // "Quantizer"
  kIndexCtrlShaper1 = 51,            // "Ctrl. Shp 1"
  kIndexCtrlShaper2 = 52,            // "Ctrl. Shp 2"
  kIndexEventDelay = 53,             // "Event Delay"
  kIndexSlewLimiter = 54,            // "Slew Limiter"
  kIndexFreqDivider = 55,            // "Freq. Divider"
  kIndexChopper = 56,                // "Chopper"
  kIndexClipper = 57,                // "Clipper"
  kIndexModClipper = 58,             // "Mod. Clipper"
  kIndexMirror1 = 59,                // "Mirror 1"
  kIndexMirror2 = 60,                // "Mirror 2"
  kIndexSaturator = 61,              // "Saturator"
  kIndexShaper1Bp = 62,              // "Shaper 1 BP"
  kIndexShaper2Bp = 63,              // "Shaper 2 BP"
  kIndexShaper3Bp = 64,              // "Shaper 3 BP"
  kIndexCtrlShaper3 = 65,            // "Ctr. Shp 3"
  kIndexParabolShaper = 66,          // "Parabol Shp"
  kIndexCubicShaper = 67,            // "Cubic Shp"
  kIndexRandomize = 68,              // "Randomize"
  kIndexVoiceCombiner = 69,          // "}"
  kIndexEventVoiceCombiner = 70,     // "}"
  kIndexSelectMax = 71,              // "Select Max"
  kIndexSelectMin = 72,              // "Select Min"
  kIndexEventToAudio = 73,           // "E/A"
  kIndexEventLevelToAmpl = 74,       // "Exp"
  kIndexLevelToAmpl = 75,            // "Exp"
  kIndexRelay1 = 76,                 // "Relay 1"
  kIndexRelay2 = 77,                 // "Relay 2"
  kIndexCrossfade = 78,              // "Crossfade"
  kIndexStaticDelay = 79,            // "Static Delay"
  kIndexTapedeck1 = 80,              // "Tapedeck 1"
  kIndexTapedeck2 = 81,              // "Tapedeck 2"
  kIndexOldAudioOut1 = 82,           // Audio Out of one output, older files
  kIndexOldAudioOut2 = 83,           // Audio Out of two outputs, older files
  kIndexStep6 = 84,                  // "6-Step"
  kIndexOldAudioOut8 = 85,           // Audio Out of eight outputs, older files
  kIndexMixer4 = 86,                 // "Mixer 4"
  kIndexAmp = 87,                    // "Amp"
  kIndexSawtooth = 88,               // "Sawtooth"
  kIndexSawPulse = 89,               // "Saw Pulse"
  kIndexTriangle = 90,               // "Triangle"
  kIndexTriSync = 91,                // "Tri Sync"
  kIndexParabol = 92,                // "Parabol"
  kIndexParSync = 93,                // "Par Sync"
  kIndexPulse = 94,                  // "Pulse"
  kIndexDbrEnv = 95,                 // "DBR - Env"
  kIndexStep8 = 96,                  // "8-Step"
  kIndexStereoPan = 98,              // "Stereo Pan"
  kIndexAudioToEventTrig = 99,       // "A to E Trig"
  kIndexEventAdd4 = 100,             // "+"
  kIndexEventAdd6 = 101,             // "+"
  kIndexEventMult4 = 102,            // "X"
  kIndexPitchToFreq = 103,           // "Exp"
  kIndexRamp4 = 104,                 // "4-Ramp"
  kIndexRamp5 = 105,                 // "5-Ramp"
  kIndexRamp6 = 106,                 // "6-Ramp"
  kIndexRamp8 = 107,                 // "8-Ramp"
  kIndexAudioToGate = 108,           // "A to Gate"
  kIndexSampleAndHold = 109,         // "Sample & H."
  kIndexTriPwm = 110,                // "Tri PWM"
  kIndexFourPoleHighPass = 111,      // "4-Pole HP"
  kIndexAudioToEventPeriodic = 112,  // "A to E Perm"
  kIndexAudioIn = 113,               // "Audio In" of the audio driver
  kIndexAudioOut = 114,              // "Audio Out" of the audio driver
  kIndexReciprocal = 115,            // "1/x"
  kIndexDivide = 116,                // "/"
  kIndexEventReciprocal = 117,       // "1/x"
  kIndexEventDivide = 118,           // "/"
  kIndexRectifier = 119,             // "Rectifier"
  kIndexModDelay = 120,              // "Mod. Delay"
  kIndexEventPitchToFreq = 121,      // "Exp"
  kIndexEventAmplToLevel = 122,      // "Log"
  kIndexEventFreqToPitch = 123,      // "Log"
  kIndexDifferentiator = 124,        // "Differentiator"
  kIndexIntegrator = 125,            // "Integrator"
  kIndexImpulse = 126,               // "Impulse"
  kIndexImpulseFm = 127,             // "Impulse FM"
  kIndexImpulseSync = 128,           // "Impulse Sync"
  kIndexTestModule = 129,            // "Test Module"
  kIndexSampler = 130,               // "Sampler"
  kIndexSamplerFm = 131,             // "Sampler FM"
  kIndexAdEnv = 132,                 // "AD - Env"
  kIndexPeakDetector = 133,          // "Peak Detect."
  kIndexEventFreqDivider = 134,      // "Freq. Divider"
  kIndexSamplerLoop = 135,           // "Sampler Loop"
  kIndexScrub = 136,                 // "Scrub"
  kIndexShuttle = 137,               // "Shuttle"
  kIndexEventQuantizer = 138,        // "Quantizer"
  kIndexTimer = 139,                 // "Timer"
  kIndexAllpassFilter = 140,         // "Allpass Filter"
  kIndexParPwm = 141,                // "Par PWM"
  kIndexBiPulse = 142,               // "Bi-Pulse"
  kIndexBiSaw = 143,                 // "Bi-Saw"
  kIndexShuttle8 = 144,              // "Shuttle8"
  kIndexUnitDelay = 147,             // "T"
  kIndexEventRelay1 = 148,           // "Relay 1"
  kIndexEventRelay2 = 149,           // "Relay 2"
  kIndexSeparator = 150,             // "Separator"
  kIndexComment = 151,               // "Comment"
  kIndexAudioLamp = 152,             // "Lmp"
  kIndexEventLamp = 153,             // "Lmp"
  kIndexAudioMeter = 154,            // "Mtr"
  kIndexEventMeter = 155,            // "Mtr"
  kIndexMidiOutController = 156,     // "Controller"
  kIndexMidiOutSelPolyAt = 157,      // "SelPolyAT"
  kIndexMidiOutNote = 158,           // "Note"
  kIndexMidiOutPitchbend = 159,      // "Pitchbend"
  kIndexMixer5 = 160,                // "Mixer 5"
  kIndexMixer6 = 161,                // "Mixer 6"
  kIndexMixer8 = 162,                // "Mixer 8"
  kIndexStereoAmp = 163,             // "Stereo Amp"
  kIndexClockOsc = 164,              // "Clock Osc"
  kIndexEventHEnv = 165,             // "EventH - Env"
  kIndexDiffuserDelay = 166,         // "Diffuser Delay"
  kIndexSmoother = 167,              // "S"
  kIndexEventSmoother = 168,         // "S"
  kIndexGrainDelay = 169,            // "GrainDelay"
  kIndexBeatLoop = 170,              // "BeatLoop"
};
// Group 0's indices run from 0 to kProcessingKindCount - 1.
inline constexpr int kProcessingKindCount = 171;

// "Audio In" 113 and the Audio Outs 114 (now) and 82, 83, 85 (for 1, 2 and 8 outputs in older
// files): their descriptors come from the audio driver.
constexpr bool IsOldAudioOutIndex(int index) {
  return index == kIndexOldAudioOut1 || index == kIndexOldAudioOut2 || index == kIndexOldAudioOut8;
}
constexpr bool IsDriverKindIndex(int index) {
  return IsOldAudioOutIndex(index) || index == kIndexAudioIn || index == kIndexAudioOut;
}

// The sources of catalogue group 1 by index; kSourceRandom (25) lies beyond the group's own
// kinds and is the group-0 "Random" reached through group 1.
enum SourceKind : int {
  kSourceConstant = 0,
  kSourceFader = 1,
  kSourceSingleTriggerGate = 3,
  kSourceOnVelocity = 4,
  kSourceOffVelocity = 5,
  kSourceGate = 6,
  kSourceNotePitch = 7,
  kSourceSelGate = 8,
  kSourcePolyAftertouch = 9,
  kSourcePitchBend = 10,
  kSourceChannelAftertouch = 11,
  kSourceController = 12,
  kSourceSelPolyAftertouch = 13,
  kSourceButton = 17,
  kSourceClock = 18,
  kSourceStart = 19,
  kSourceContinue = 20,
  kSourceSync = 21,
  kSourceRpn = 22,
  kSourceNrpn = 23,
  kSourceSpread = 24,
  kSourceRandom = 25,
};
inline constexpr int kSourceKindCount = 25;

// The switches of group 7 by index: audio switches of 1 to 6 and 8 positions, event switches
// likewise.
enum SwitchKind : int {
  kSwitchAudio1 = 0,   // "Switch 1"
  kSwitchAudio2 = 1,   // "Switch 2"
  kSwitchAudio3 = 2,   // "Switch 3"
  kSwitchAudio4 = 3,   // "Switch 4"
  kSwitchAudio5 = 4,   // "Switch 5"
  kSwitchAudio6 = 5,   // "Switch 6"
  kSwitchEvent1 = 6,   // "Switch 1"
  kSwitchEvent2 = 7,   // "Switch 2"
  kSwitchEvent3 = 8,   // "Switch 3"
  kSwitchEvent4 = 9,   // "Switch 4"
  kSwitchEvent5 = 10,  // "Switch 5"
  kSwitchEvent6 = 11,  // "Switch 6"
  kSwitchAudio8 = 12,  // "Switch 8"
  kSwitchEvent8 = 13,  // "Switch 8"
};
inline constexpr int kSwitchKindCount = 14;

// The In and Out terminals of groups 5 and 6 by index: the index is the PortKind of the port
// the terminal makes on its macro or instrument; 0 and 1 read as the audio terminal, 2 and 3 as
// the event terminal. The insert commands make the poly ones.
enum TerminalKind : int {
  kTerminalMonoAudio = 0,
  kTerminalPolyAudio = 1,
  kTerminalMonoEvent = 2,
  kTerminalPolyEvent = 3,
};
inline constexpr int kTerminalKindCount = 4;

// Every group that holds kinds, with the count of its indices (0 to count - 1).
struct KindGroup {
  int group;
  int count;
};
inline constexpr KindGroup kKindGroups[] = {
    {kGroupProcessing, kProcessingKindCount},
    {kGroupSources, kSourceKindCount},
    {kGroupMacro, 1},
    {kGroupInTerminal, kTerminalKindCount},
    {kGroupOutTerminal, kTerminalKindCount},
    {kGroupSwitch, kSwitchKindCount},
    {kGroupInstrument, 1},
};
