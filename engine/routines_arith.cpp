// The arithmetic, mixing, conversion and utility routines: sums, products, mixers and
// amplifiers, panners, relays and choppers, rectifier, peak detector, differentiator and
// integrator, the voice combiner, the pitch and level converters, and the audio lamp and meter.
//
// Each routine is the formula of its kind applied per voice; the per-voice bodies load their
// inputs and state first and store last (see routines_arith.h).
#include "engine/routines_arith.h"

#include "engine/display_values.h"
#include "engine/routine_helpers.h"

namespace {

// Pitch in semitones to table steps: 5 steps per semitone, note 69 lands on 440 Hz.
constexpr float kPitchStepsPerSemitone = 5.0f;
constexpr float kPitchStepsOffset = 1381.88158f;
// Level in dB to table steps: 10 steps per dB, 0 dB lands on 1.0.
constexpr float kLevelStepsPerDb = 10.0f;
constexpr float kLevelStepsOffset = 1200.0f;

// The footprint of each kind's routine: kind, highest state word, highest audio input.
constexpr RoutineSlotUse kArithSlotUse[] = {
    {kIndexAdd2, 0, 1},            // "+" 2
    {kIndexAdd3, 0, 2},            // "+" 3
    {kIndexAdd4, 0, 3},            // "+" 4
    {kIndexAdd6, 0, 5},            // "+" 6
    {kIndexAdd8, 0, 7},            // "+" 8
    {kIndexMult2, 0, 1},           // "X" 2
    {kIndexMult3, 0, 2},           // "X" 3
    {kIndexMult4, 0, 3},           // "X" 4
    {kIndexMult6, 0, 5},           // "X" 6
    {kIndexMixer2, 2, 1},          // "Mixer 2"
    {kIndexMixer3, 3, 2},          // "Mixer 3"
    {kIndexMixer4, 4, 3},          // "Mixer 4"
    {kIndexMixer5, 5, 4},          // "Mixer 5"
    {kIndexMixer6, 6, 5},          // "Mixer 6"
    {kIndexMixer8, 8, 7},          // "Mixer 8"
    {kIndexInvert, 0, 0},          // "-1"
    {kIndexReciprocal, 0, 0},      // "1/x"
    {kIndexDivide, 0, 1},          // "/"
    {kIndexAmp, 1, 0},             // "Amp"
    {kIndexCrossfade, 0, 2},       // "Crossfade"
    {kIndexStereoPan, 1, 1},       // "Stereo Pan"
    {kIndexStereoAmp, 3, 0},       // "Stereo Amp"
    {kIndexRelay1, 0, 1},          // "Relay 1"
    {kIndexRelay2, 0, 2},          // "Relay 2"
    {kIndexChopper, 0, 2},         // "Chopper"
    {kIndexRectifier, 1, 0},       // "Rectifier"
    {kIndexPeakDetector, 1, 0},    // "Peak Detect."
    {kIndexDifferentiator, 1, 0},  // "Differentiator"
    {kIndexIntegrator, 0, 0},      // "Integrator"
    {kIndexUnitDelay, 1, 0},       // "T"
    {kIndexVoiceCombiner, 0, 0},   // "}"
    {kIndexPitchToFreq, 0, 0},     // "Exp" (pitch)
    {kIndexLevelToAmpl, 0, 0},     // "Exp" (level)
    {kIndexAudioLamp, 0, 0},       // "Lmp"
    {kIndexAudioMeter, 0, 0},      // "Mtr"
};

// The exponential conversion of both "Exp" kinds: the table read at steps × in0 + offset,
// 0 below the table.
template <float kSteps, float kOffset>
inline void ExpConvert(TEngineCore& core) {
  const ExpTable& table = core.exp;
  ForEachVoiceInLanes(core, [&table](auto in, auto s) {
    const auto x = in[0];
    s[0] = ExpLookup(table, kSteps * x + kOffset, 0.0f);
  });
}

}  // namespace

std::span<const RoutineSlotUse> ArithSlotUse() {
  return kArithSlotUse;
}

template <int N>
ZAN_LANE_ROUTINE void AddRoutine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    auto sum = in[0];
    for (int i = 1; i < N; ++i) sum += in[i];
    s[0] = sum;
  });
}
template void AddRoutine<2>(TEngineCore&);
template void AddRoutine<3>(TEngineCore&);
template void AddRoutine<4>(TEngineCore&);
template void AddRoutine<6>(TEngineCore&);
template void AddRoutine<8>(TEngineCore&);

template <int N>
ZAN_LANE_ROUTINE void MultRoutine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    auto product = in[0];
    for (int i = 1; i < N; ++i) product *= in[i];
    s[0] = product;
  });
}
template void MultRoutine<2>(TEngineCore&);
template void MultRoutine<3>(TEngineCore&);
template void MultRoutine<4>(TEngineCore&);
template void MultRoutine<6>(TEngineCore&);

template <int N>
ZAN_LANE_ROUTINE void MixerRoutine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    decltype(in[0]) x[N];
    for (int i = 0; i < N; ++i) x[i] = in[i];
    auto sum = s[0] * x[0];
    for (int i = 1; i < N; ++i) sum += s[i] * x[i];
    s[N] = sum;
  });
}
template void MixerRoutine<2>(TEngineCore&);
template void MixerRoutine<3>(TEngineCore&);
template void MixerRoutine<4>(TEngineCore&);
template void MixerRoutine<5>(TEngineCore&);
template void MixerRoutine<6>(TEngineCore&);
template void MixerRoutine<8>(TEngineCore&);

ZAN_LANE_ROUTINE void InvertRoutine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) { s[0] = -in[0]; });
}

// A zero divisor (0.0 or -0.0) gives +0.0.
ZAN_LANE_ROUTINE void ReciprocalRoutine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    const auto x = in[0];
    s[0] = Select(x == 0.0f, 0.0f, 1.0f / x);
  });
}

ZAN_LANE_ROUTINE void DivideRoutine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    const auto x = in[0];
    const auto y = in[1];
    s[0] = Select(y == 0.0f, 0.0f, x / y);
  });
}

// s0: the level factor of the "Lvl" setter; s1: the output.
ZAN_LANE_ROUTINE void AmpRoutine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    const auto x = in[0];
    s[1] = s[0] * x;
  });
}

// Inputs "X" (0 gives In1, 1 gives In2), "In1", "In2".
ZAN_LANE_ROUTINE void CrossfadeRoutine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    const auto mix = in[0];
    const auto a = in[1];
    const auto b = in[2];
    s[0] = a + (b - a) * mix;
  });
}

// Inputs "Pan", "In"; outputs "L" (s0) and "R" (s1).
ZAN_LANE_ROUTINE void StereoPanRoutine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    const auto pan = in[0];
    const auto x = in[1];
    s[0] = (1.0f - pan) * x;
    s[1] = (1.0f + pan) * x;
  });
}

// s2, s3: the left and right factors that the "Lvl" and "Pan" setters compute.
ZAN_LANE_ROUTINE void StereoAmpRoutine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    const auto x = in[0];
    s[0] = s[2] * x;
    s[1] = s[3] * x;
  });
}

ZAN_LANE_ROUTINE void Relay1Routine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    const auto control = in[0];
    const auto x = in[1];
    s[0] = Select(IsPositive(control), x, 0.0f);
  });
}

ZAN_LANE_ROUTINE void Relay2Routine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    const auto control = in[0];
    const auto a = in[1];
    const auto b = in[2];
    s[0] = Select(IsPositive(control), a, b);
  });
}

// Inputs "M", "In", "X": the factor applies while M is above 0.
ZAN_LANE_ROUTINE void ChopperRoutine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    const auto mod = in[0];
    const auto x = in[1];
    const auto factor = in[2];
    s[0] = Select(IsPositive(mod), x * factor, x);
  });
}

// s0: the magnitude; s1 ("Sign"): -1.0 for a negative input, else 1.0 (also for -0.0).
ZAN_LANE_ROUTINE void RectifierRoutine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    const auto x = in[0];
    const auto negative = IsNegative(x);
    s[0] = Select(negative, -x, x);
    s[1] = Select(negative, -1.0f, 1.0f);
  });
}

// s0: the detected peak; s1: the release factor of the "Rel" setter. A peak that is not
// finite (an infinite input) would never decay: it restarts from 0 the frame after.
ZAN_LANE_ROUTINE void PeakDetectRoutine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    const auto level = Abs(in[0]);
    const auto peak = Finite(s[0]);
    s[0] = Select(level < peak, (peak + kDecayBias) * s[1], level);
  });
}

// s1: the change per millisecond; s0: the previous input.
ZAN_LANE_ROUTINE void DifferentiatorRoutine(TEngineCore& core) {
  const float perMs = core.rates.samplesPerMs;
  ForEachVoiceInLanes(core, [perMs](auto in, auto s) {
    const auto x = in[0];
    s[1] = (x - s[0]) * perMs;
    s[0] = x;
  });
}

// s0: the integral over milliseconds; the "Set" setter writes it. An integral that a NaN or
// infinite input has made NaN or infinite restarts from 0 the frame after.
ZAN_LANE_ROUTINE void IntegratorRoutine(TEngineCore& core) {
  const float msPerFrame = core.rates.T1000;
  ForEachVoiceInLanes(core, [msPerFrame](auto in, auto s) {
    const auto x = in[0];
    s[0] = Finite(s[0]) + x * msPerFrame;
  });
}

// s0: the input; s1: the input of the frame before.
ZAN_LANE_ROUTINE void UnitDelayRoutine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    const auto x = in[0];
    const auto before = s[0];
    s[1] = before;
    s[0] = x;
  });
}

// Once per frame: the input of every voice, summed into voice 0's output in voice order. With
// the block's plan, eight voices that read neighbouring words (or one word) are read without
// following their pointers; the sum stays one float addition after the other.
void VoiceSumRoutine(TEngineCore& core) {
  const TEntry entry = TEntry::Current(core);
  const int voices = entry.Voices();
  float* const* const* inputs = entry.InputSlots();
  float sum = *inputs[0][0];
  int v = 1;
  if (const TLaneSource* sources = core.lanePlan.Entry(entry.Index())) {
    const int slots = entry.Record().audioInputs;
    for (int g = 0; (g + 1) * kStateLanes <= voices; ++g) {
      const TLaneSource& source = sources[g * slots];
      if (source.mode == TLaneSource::kSpan) {
        for (int j = v - g * kStateLanes; j < kStateLanes; ++j) sum += source.first[j];
      } else if (source.mode == TLaneSource::kSame) {
        for (int j = v - g * kStateLanes; j < kStateLanes; ++j) sum += *source.first;
      } else {
        break;
      }
      v = (g + 1) * kStateLanes;
    }
  }
  for (; v < voices; ++v) sum += *inputs[v][0];
  entry.State(0)[0] = sum;
}

// 440 × 2^((in0 - 69) / 12) Hz for a pitch in semitones.
ZAN_LANE_ROUTINE void PitchToFreqRoutine(TEngineCore& core) {
  ExpConvert<kPitchStepsPerSemitone, kPitchStepsOffset>(core);
}

// 2^(in0 / 6) for a level in dB.
ZAN_LANE_ROUTINE void LevelToAmpRoutine(TEngineCore& core) {
  ExpConvert<kLevelStepsPerDb, kLevelStepsOffset>(core);
}

// Voice 0 only: lights (s0 = 1.0) while low < in0 <= high; the lamp control reads and clears it.
void AudioLampRoutine(TEngineCore& core) {
  const TEntry entry = TEntry::Current(core);
  const CtrlSourceRec& record = entry.Record();
  const float x = entry.Inputs(0)[0];
  if (record.lowValue < x && x <= record.highValue) WriteDisplayValue(&entry.State(0)[0], 1.0f);
}

// Voice 0 only: s0 keeps the peak of the squared input; the meter control reads and clears it.
void AudioMeterRoutine(TEngineCore& core) {
  const TEntry entry = TEntry::Current(core);
  const float x = entry.Inputs(0)[0];
  float* word = &entry.State(0)[0];
  const float power = x * x;
  if (std::atomic_ref<float>(*word).load(std::memory_order_relaxed) < power) {
    WriteDisplayValue(word, power);
  }
}
