// The kind -> routine table, as data. Grouped by family; every kind of a family has its own
// routine. Families not written yet use PlaceholderRoutine, so that modules still take their
// places in the processing list.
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

namespace {

struct KindRoutineRow {
  int index;
  AudioRoutine routine;
};

constexpr AudioRoutine P = &PlaceholderRoutine;

constexpr KindRoutineRow kKindRoutines[] = {
    // Arithmetic, mixing and utilities: +, -1, X, mixers, }, Exp, relays, Crossfade, Amp,
    // Stereo Pan, 1/x, /, Rectifier, Differentiator, Integrator, Peak Detect., T, Chopper,
    // Lmp and Mtr (audio), Stereo Amp.
    {0, &AddRoutine<2>},
    {1, &AddRoutine<3>},
    {2, &AddRoutine<4>},
    {4, &AddRoutine<6>},
    {5, &AddRoutine<8>},
    {7, &InvertRoutine},
    {9, &MultRoutine<2>},
    {10, &MultRoutine<3>},
    {11, &MultRoutine<4>},
    {13, &MultRoutine<6>},
    {41, &MixerRoutine<2>},
    {48, &MixerRoutine<3>},
    {86, &MixerRoutine<4>},
    {160, &MixerRoutine<5>},
    {161, &MixerRoutine<6>},
    {162, &MixerRoutine<8>},
    {69, &VoiceSumRoutine},
    {75, &LevelToAmpRoutine},
    {103, &PitchToFreqRoutine},
    {76, &Relay1Routine},
    {77, &Relay2Routine},
    {78, &CrossfadeRoutine},
    {87, &AmpRoutine},
    {98, &StereoPanRoutine},
    {115, &ReciprocalRoutine},
    {116, &DivideRoutine},
    {119, &RectifierRoutine},
    {124, &DifferentiatorRoutine},
    {125, &IntegratorRoutine},
    {133, &PeakDetectRoutine},
    {147, &UnitDelayRoutine},
    {56, &ChopperRoutine},
    {152, &AudioLampRoutine},
    {154, &AudioMeterRoutine},
    {163, &StereoAmpRoutine},
    // Oscillators and noise.
    {15, &SawFmRoutine},
    {16, &SawSyncRoutine},
    {17, &TriFmRoutine},
    {18, &ParFmRoutine},
    {19, &PulseFmRoutine},
    {20, &PulseSyncRoutine},
    {21, &Pulse1RampRoutine},
    {22, &Pulse2RampRoutine},
    {24, &NoiseRoutine},
    {25, &RandomRoutine},
    {49, &SineRoutine},
    {88, &SawtoothRoutine},
    {89, &SawPulseRoutine},
    {90, &TriangleRoutine},
    {91, &TriSyncRoutine},
    {92, &ParabolRoutine},
    {93, &ParSyncRoutine},
    {94, &PulseRoutine},
    {110, &TriPwmRoutine},
    {126, &ImpulseRoutine},
    {127, &ImpulseFmRoutine},
    {128, &ImpulseSyncRoutine},
    {141, &ParPwmRoutine},
    {142, &BiPulseRoutine},
    {143, &BiSawRoutine},
    {164, &ClockOscRoutine},
    // Envelopes.
    {32, &HEnvRoutine},
    {33, &HrEnvRoutine},
    {34, &ArEnvRoutine},
    {35, &DEnvRoutine},
    {36, &DrEnvRoutine},
    {37, &DsrEnvRoutine},
    {38, &AdsrEnvRoutine},
    {39, &AdbrEnvRoutine},
    {95, &DbrEnvRoutine},
    {132, &AdEnvRoutine},
    {165, &EventHEnvRoutine},
    // Filters and equalisers.
    {40, &OnePoleFilterRoutine},
    {42, &TwoPoleFilterRoutine},
    {43, &FourPoleFilterRoutine},
    {44, &PeakEqRoutine},
    {45, &HiShelfEqRoutine},
    {46, &LoShelfEqRoutine},
    {47, &TwoPoleNotchRoutine},
    {111, &FourPoleHpRoutine},
    {140, &AllpassFilterRoutine},
    // Shapers, limiters and counters.
    {50, &QuantizerRoutine},
    {54, &SlewLimiterRoutine},
    {55, &FreqDividerRoutine},
    {57, &ClipperRoutine},
    {58, &ModClipperRoutine},
    {59, &Mirror1Routine},
    {60, &Mirror2Routine},
    {61, &SaturatorRoutine},
    {62, &Shaper1BpRoutine},
    {63, &Shaper2BpRoutine},
    {64, &Shaper3BpRoutine},
    {66, &ParabolShaperRoutine},
    {67, &CubicShaperRoutine},
    {109, &SampleHoldRoutine},
    {139, &TimerRoutine},
    // Audio-to-event converters.
    {53, &EventDelayRoutine},
    {99, &AudioToTriggerRoutine},
    {108, &AudioToGateRoutine},
    {112, &AudioToEventsRoutine},
    {167, &AudioSmootherRoutine},
    {168, &EventSmootherRoutine},
    // Step and ramp sources, sequencers.
    {30, &FourStepRoutine},
    {31, &FiveStepRoutine},
    {84, &SixStepRoutine},
    {96, &EightStepRoutine},
    {104, &FourRampRoutine},
    {105, &FiveRampRoutine},
    {106, &SixRampRoutine},
    {107, &EightRampRoutine},
    {26, &Sequencer6Routine},
    {27, &Sequencer8Routine},
    {28, &Sequencer12Routine},
    {29, &Sequencer16Routine},
    // Delays, tape, samplers and grains (the samplers' linear form; their buffers install the
    // form of the module's interpolation setting).
    {79, &StaticDelayRoutine},
    {80, &Tapedeck1Routine},
    {81, &Tapedeck2Routine},
    {120, &ModDelayRoutine},
    {129, &TestModuleRoutine},
    {130, &SamplerRoutine<TInterp::kLinear>},
    {131, &SamplerFmRoutine<TInterp::kLinear>},
    {135, &SamplerLoopRoutine<TInterp::kLinear>},
    {136, &ScrubRoutine<TInterp::kLinear>},
    {137, &ShuttleRoutine<TInterp::kLinear>},
    {144, &Shuttle8Routine},
    {166, &DiffuserDelayRoutine},
    {169, &GrainDelayRoutine},
    {170, &BeatLoopRoutine},
};

constexpr std::array<AudioRoutine, kAudioRoutineSlots> BuildTable() {
  std::array<AudioRoutine, kAudioRoutineSlots> table{};
  for (const KindRoutineRow& row : kKindRoutines) table[row.index] = row.routine;
  return table;
}

constexpr std::array<AudioRoutine, kAudioRoutineSlots> kTable = BuildTable();

}  // namespace

void PlaceholderRoutine(TEngineCore&) {}

AudioRoutine KindRoutine(int index) {
  return index >= 0 && index < kAudioRoutineSlots ? kTable[index] : nullptr;
}
