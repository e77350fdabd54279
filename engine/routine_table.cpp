// The kind -> routine table, as data. Grouped by family; every kind of a family has its own
// routine. Each row names its kind; a kind given twice stops the compile. Families not written
// yet use PlaceholderRoutine, so that modules still take their places in the processing list.
#include "engine/routine_table.h"

#include <array>

#include "engine/routines_arith.h"
#include "engine/routines_converters.h"
#include "engine/routines_delays.h"
#include "engine/routines_envelopes.h"
#include "engine/routines_filters.h"
#include "engine/routines_oscillators.h"
#include "engine/routines_samplers.h"
#include "engine/routines_sequencers.h"
#include "engine/routines_shapers.h"
#include "model/numbered_table.h"

namespace {

using KindRoutineRow = NumberedRow<AudioRoutine>;

constexpr AudioRoutine P = &PlaceholderRoutine;

constexpr KindRoutineRow kKindRoutines[] = {
    // Arithmetic, mixing and utilities: +, -1, X, mixers, }, Exp, relays, Crossfade, Amp,
    // Stereo Pan, 1/x, /, Rectifier, Differentiator, Integrator, Peak Detect., T, Chopper,
    // Lmp and Mtr (audio), Stereo Amp.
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
    // Oscillators and noise.
    {kIndexSawFm, &SawFmRoutine},
    {kIndexSawSync, &SawSyncRoutine},
    {kIndexTriFm, &TriFmRoutine},
    {kIndexParFm, &ParFmRoutine},
    {kIndexPulseFm, &PulseFmRoutine},
    {kIndexPulseSync, &PulseSyncRoutine},
    {kIndexPulse1Ramp, &Pulse1RampRoutine},
    {kIndexPulse2Ramp, &Pulse2RampRoutine},
    {kIndexNoise, &NoiseRoutine},
    {kIndexRandom, &RandomRoutine},
    {kIndexSine, &SineRoutine},
    {kIndexSawtooth, &SawtoothRoutine},
    {kIndexSawPulse, &SawPulseRoutine},
    {kIndexTriangle, &TriangleRoutine},
    {kIndexTriSync, &TriSyncRoutine},
    {kIndexParabol, &ParabolRoutine},
    {kIndexParSync, &ParSyncRoutine},
    {kIndexPulse, &PulseRoutine},
    {kIndexTriPwm, &TriPwmRoutine},
    {kIndexImpulse, &ImpulseRoutine},
    {kIndexImpulseFm, &ImpulseFmRoutine},
    {kIndexImpulseSync, &ImpulseSyncRoutine},
    {kIndexParPwm, &ParPwmRoutine},
    {kIndexBiPulse, &BiPulseRoutine},
    {kIndexBiSaw, &BiSawRoutine},
    {kIndexClockOsc, &ClockOscRoutine},
    // Envelopes.
    {kIndexHEnv, &HEnvRoutine},
    {kIndexHrEnv, &HrEnvRoutine},
    {kIndexArEnv, &ArEnvRoutine},
    {kIndexDEnv, &DEnvRoutine},
    {kIndexDrEnv, &DrEnvRoutine},
    {kIndexDsrEnv, &DsrEnvRoutine},
    {kIndexAdsrEnv, &AdsrEnvRoutine},
    {kIndexAdbrEnv, &AdbrEnvRoutine},
    {kIndexDbrEnv, &DbrEnvRoutine},
    {kIndexAdEnv, &AdEnvRoutine},
    {kIndexEventHEnv, &EventHEnvRoutine},
    // Filters and equalisers.
    {kIndexOnePoleFilter, &OnePoleFilterRoutine},
    {kIndexTwoPoleFilter, &TwoPoleFilterRoutine},
    {kIndexFourPoleFilter, &FourPoleFilterRoutine},
    {kIndexPeakEq, &PeakEqRoutine},
    {kIndexHiShelfEq, &HiShelfEqRoutine},
    {kIndexLoShelfEq, &LoShelfEqRoutine},
    {kIndexTwoPoleNotch, &TwoPoleNotchRoutine},
    {kIndexFourPoleHighPass, &FourPoleHpRoutine},
    {kIndexAllpassFilter, &AllpassFilterRoutine},
    // Shapers, limiters and counters.
    {kIndexQuantizer, &QuantizerRoutine},
    {kIndexSlewLimiter, &SlewLimiterRoutine},
    {kIndexFreqDivider, &FreqDividerRoutine},
    {kIndexClipper, &ClipperRoutine},
    {kIndexModClipper, &ModClipperRoutine},
    {kIndexMirror1, &Mirror1Routine},
    {kIndexMirror2, &Mirror2Routine},
    {kIndexSaturator, &SaturatorRoutine},
    {kIndexShaper1Bp, &Shaper1BpRoutine},
    {kIndexShaper2Bp, &Shaper2BpRoutine},
    {kIndexShaper3Bp, &Shaper3BpRoutine},
    {kIndexParabolShaper, &ParabolShaperRoutine},
    {kIndexCubicShaper, &CubicShaperRoutine},
    {kIndexSampleAndHold, &SampleHoldRoutine},
    {kIndexTimer, &TimerRoutine},
    // Audio-to-event converters.
    {kIndexEventDelay, &EventDelayRoutine},
    {kIndexAudioToEventTrig, &AudioToTriggerRoutine},
    {kIndexAudioToGate, &AudioToGateRoutine},
    {kIndexAudioToEventPeriodic, &AudioToEventsRoutine},
    {kIndexSmoother, &AudioSmootherRoutine},
    {kIndexEventSmoother, &EventSmootherRoutine},
    // Step and ramp sources, sequencers.
    {kIndexStep4, &FourStepRoutine},
    {kIndexStep5, &FiveStepRoutine},
    {kIndexStep6, &SixStepRoutine},
    {kIndexStep8, &EightStepRoutine},
    {kIndexRamp4, &FourRampRoutine},
    {kIndexRamp5, &FiveRampRoutine},
    {kIndexRamp6, &SixRampRoutine},
    {kIndexRamp8, &EightRampRoutine},
    {kIndexSequencer6, &Sequencer6Routine},
    {kIndexSequencer8, &Sequencer8Routine},
    {kIndexSequencer12, &Sequencer12Routine},
    {kIndexSequencer16, &Sequencer16Routine},
    // Delays, tape, samplers and grains (the samplers' linear form; their buffers install the
    // form of the module's interpolation setting).
    {kIndexStaticDelay, &StaticDelayRoutine},
    {kIndexTapedeck1, &Tapedeck1Routine},
    {kIndexTapedeck2, &Tapedeck2Routine},
    {kIndexModDelay, &ModDelayRoutine},
    {kIndexTestModule, &TestModuleRoutine},
    {kIndexSampler, &SamplerRoutine<TInterp::kLinear>},
    {kIndexSamplerFm, &SamplerFmRoutine<TInterp::kLinear>},
    {kIndexSamplerLoop, &SamplerLoopRoutine<TInterp::kLinear>},
    {kIndexScrub, &ScrubRoutine<TInterp::kLinear>},
    {kIndexShuttle, &ShuttleRoutine<TInterp::kLinear>},
    {kIndexShuttle8, &Shuttle8Routine},
    {kIndexDiffuserDelay, &DiffuserDelayRoutine},
    {kIndexGrainDelay, &GrainDelayRoutine},
    {kIndexBeatLoop, &BeatLoopRoutine},
};

constexpr std::array<AudioRoutine, kAudioRoutineSlots> kTable =
    NumberedTable<AudioRoutine, kAudioRoutineSlots>(kKindRoutines);

}  // namespace

void PlaceholderRoutine(TEngineCore&) {}

AudioRoutine KindRoutine(int index) {
  return index >= 0 && index < kAudioRoutineSlots ? kTable[index] : nullptr;
}
