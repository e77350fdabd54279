// Internal to the catalogue: the descriptors that the data files define and the per-group
// index tables that the lookup in catalogue.cpp reads. Nothing outside the catalogue includes
// this file; everyone else goes through FindModuleDescriptor.
#pragma once

#include <array>

#include "model/catalogue.h"
#include "model/kind_ids.h"

namespace catalogue {

// Index tables: entry i is the descriptor of kind (group, i), or nullptr where the group has no
// entry of its own (group 0 also leaves the audio driver's indices 82, 83, 85, 113, 114 empty).
extern const std::array<const ModuleDescriptor*, kProcessingKindCount> kGroup0Kinds;
extern const std::array<const ModuleDescriptor*, kSourceKindCount> kGroup1Kinds;
extern const std::array<const ModuleDescriptor*, kSwitchKindCount> kGroup7Kinds;

// catalogue_arith.cpp
extern const ModuleDescriptor kAdd2, kAdd3, kAdd4, kEventAdd3, kAdd6, kAdd8, kEventAdd2, kInvert,
    kEventInvert, kMult2, kMult3, kMult4, kEventMult3, kMult6, kEventMult2, kEventAdd4, kEventAdd6,
    kEventMult4, kMixer2, kMixer3, kMixer4, kMixer5, kMixer6, kMixer8, kAmp, kStereoAmp, kStereoPan,
    kCrossfade, kRelay1, kRelay2, kEventRelay1, kEventRelay2, kVoiceCombiner, kEventVoiceCombiner,
    kEventToAudio, kEventLevelToAmpl, kLevelToAmpl, kPitchToFreq, kEventPitchToFreq,
    kEventAmplToLevel, kEventFreqToPitch, kReciprocal, kDivide, kEventReciprocal, kEventDivide,
    kRectifier, kDifferentiator, kIntegrator, kPeakDetector, kUnitDelay, kChopper, kSmoother,
    kEventSmoother, kSeparator;

// catalogue_oscillators.cpp
extern const ModuleDescriptor kSawFm, kSawSync, kTriFm, kParFm, kPulseFm, kPulseSync, kPulse1Ramp,
    kPulse2Ramp, kNoise, kRandom, kSine, kSawtooth, kSawPulse, kTriangle, kTriSync, kParabol,
    kParSync, kPulse, kTriPwm, kImpulse, kImpulseFm, kImpulseSync, kParPwm, kBiPulse, kBiSaw,
    kClockOsc;

// catalogue_envelopes_filters.cpp
extern const ModuleDescriptor kHEnv, kHrEnv, kArEnv, kDEnv, kDrEnv, kDsrEnv, kAdsrEnv, kAdbrEnv,
    kDbrEnv, kAdEnv, kEventHEnv, kTestModule, kOnePoleFilter, kTwoPoleFilter, kFourPoleFilter,
    kPeakEq, kHiShelfEq, kLoShelfEq, kTwoPoleNotch, kFourPoleHighPass, kAllpassFilter;

// catalogue_shapers.cpp
extern const ModuleDescriptor kQuantizer, kSlewLimiter, kFreqDivider, kClipper, kModClipper,
    kMirror1, kMirror2, kSaturator, kShaper1Bp, kShaper2Bp, kShaper3Bp, kParabolShaper,
    kCubicShaper, kSampleAndHold, kTimer, kCtrlShaper1, kCtrlShaper2, kCtrlShaper3, kRandomize,
    kSelectMax, kSelectMin, kEventFreqDivider, kEventQuantizer, kEventDelay, kAudioToEventTrig,
    kAudioToGate, kAudioToEventPeriodic;

// catalogue_sequencers.cpp
extern const ModuleDescriptor kSequencer6, kSequencer8, kSequencer12, kSequencer16, kStep4, kStep5,
    kStep6, kStep8, kRamp4, kRamp5, kRamp6, kRamp8;

// catalogue_samplers.cpp
extern const ModuleDescriptor kStaticDelay, kModDelay, kDiffuserDelay, kGrainDelay, kTapedeck1,
    kTapedeck2, kBeatLoop, kSampler, kSamplerFm, kSamplerLoop, kScrub, kShuttle, kShuttle8;

// catalogue_structure.cpp
extern const ModuleDescriptor kMacro, kAudioInTerminal, kEventInTerminal, kAudioOutTerminal,
    kEventOutTerminal, kAudioSwitch1, kAudioSwitch2, kAudioSwitch3, kAudioSwitch4, kAudioSwitch5,
    kAudioSwitch6, kEventSwitch1, kEventSwitch2, kEventSwitch3, kEventSwitch4, kEventSwitch5,
    kEventSwitch6, kAudioSwitch8, kEventSwitch8, kInstrument, kAudioIn, kAudioOut1, kAudioOut2,
    kAudioOut8, kComment, kAudioLamp, kEventLamp, kAudioMeter, kEventMeter, kMidiOutController,
    kMidiOutSelPolyAt, kMidiOutNote, kMidiOutPitchbend;

// catalogue_sources.cpp
extern const ModuleDescriptor kConstant, kFader, kStGate, kOnVelocity, kOffVelocity, kGate,
    kNotePitch, kSelGate, kPolyAt, kPitchBend, kChannelAt, kController, kSelPolyAt, kButton,
    kMidiClock, kMidiStart, kMidiContinue, kMidiSync, kRpn, kNrpn, kSpread;

}  // namespace catalogue
