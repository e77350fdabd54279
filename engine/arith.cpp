// The arithmetic family: routines, setters and footprints, over the state words named in
// arith.h. The per-voice bodies load their inputs and state first and store last.
#include "engine/arith.h"

#include <cmath>

#include "engine/display_values.h"
#include "engine/event_dispatch.h"
#include "engine/setter_access.h"

using namespace arith_words;

namespace {

// Pitch in semitones to table steps: 5 steps per semitone, note 69 lands on 440 Hz.
constexpr float kPitchStepsPerSemitone = 5.0f;
constexpr float kPitchStepsOffset = 1381.88158f;
// Level in dB to table steps: 10 steps per dB, 0 dB lands on 1.0.
constexpr float kLevelStepsPerDb = 10.0f;
constexpr float kLevelStepsOffset = 1200.0f;

// The footprint of each kind's routine: kind, highest state word, highest audio input.
constexpr RoutineSlotUse kArithSlotUse[] = {
    {kIndexAdd2, kOut, 1},                  // "+" 2
    {kIndexAdd3, kOut, 2},                  // "+" 3
    {kIndexAdd4, kOut, 3},                  // "+" 4
    {kIndexAdd6, kOut, 5},                  // "+" 6
    {kIndexAdd8, kOut, 7},                  // "+" 8
    {kIndexMult2, kOut, 1},                 // "X" 2
    {kIndexMult3, kOut, 2},                 // "X" 3
    {kIndexMult4, kOut, 3},                 // "X" 4
    {kIndexMult6, kOut, 5},                 // "X" 6
    {kIndexMixer2, kMixerLevel + 2, 1},     // "Mixer 2"
    {kIndexMixer3, kMixerLevel + 3, 2},     // "Mixer 3"
    {kIndexMixer4, kMixerLevel + 4, 3},     // "Mixer 4"
    {kIndexMixer5, kMixerLevel + 5, 4},     // "Mixer 5"
    {kIndexMixer6, kMixerLevel + 6, 5},     // "Mixer 6"
    {kIndexMixer8, kMixerLevel + 8, 7},     // "Mixer 8"
    {kIndexInvert, kOut, 0},                // "-1"
    {kIndexReciprocal, kOut, 0},            // "1/x"
    {kIndexDivide, kOut, 1},                // "/"
    {kIndexAmp, kAmpOut, 0},                // "Amp"
    {kIndexCrossfade, kOut, 2},             // "Crossfade"
    {kIndexStereoPan, kRight, 1},           // "Stereo Pan"
    {kIndexStereoAmp, kRightGain, 0},       // "Stereo Amp"
    {kIndexRelay1, kOut, 1},                // "Relay 1"
    {kIndexRelay2, kOut, 2},                // "Relay 2"
    {kIndexChopper, kOut, 2},               // "Chopper"
    {kIndexRectifier, kSign, 0},            // "Rectifier"
    {kIndexPeakDetector, kPeakRelease, 0},  // "Peak Detect."
    {kIndexDifferentiator, kChange, 0},     // "Differentiator"
    {kIndexIntegrator, kOut, 0},            // "Integrator"
    {kIndexUnitDelay, kDelayBefore, 0},     // "T"
    {kIndexVoiceCombiner, kOut, 0},         // "}"
    {kIndexPitchToFreq, kOut, 0},           // "Exp" (pitch)
    {kIndexLevelToAmpl, kOut, 0},           // "Exp" (level)
    {kIndexAudioLamp, kOut, 0},             // "Lmp"
    {kIndexAudioMeter, kOut, 0},            // "Mtr"
};

// The exponential conversion of both "Exp" kinds: the table read at steps × in0 + offset,
// 0 below the table.
template <float kSteps, float kOffset>
inline void ExpConvert(TEngineCore& core) {
  const ExpTable& table = core.exp;
  ForEachVoiceInLanes(core, [&table](auto in, auto s) {
    const auto x = in[0];
    s[kOut] = ExpLookup(table, kSteps * x + kOffset, 0.0f);
  });
}

}  // namespace

std::span<const RoutineSlotUse> ArithSlotUse() {
  return kArithSlotUse;
}

// The routine templates of "+", "X" and the mixers carry no ZAN_LANE_ROUTINE: the routine table
// in arith.h makes their instances before these definitions, which would drop the attribute.
// Their lanes run in RunDirectLanes or RunVoiceLanes, which have both processor versions of
// their own.
template <int N>
void AddRoutine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    auto sum = in[0];
    for (int i = 1; i < N; ++i) sum += in[i];
    s[kOut] = sum;
  });
}
template void AddRoutine<2>(TEngineCore&);
template void AddRoutine<3>(TEngineCore&);
template void AddRoutine<4>(TEngineCore&);
template void AddRoutine<6>(TEngineCore&);
template void AddRoutine<8>(TEngineCore&);

template <int N>
void MultRoutine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    auto product = in[0];
    for (int i = 1; i < N; ++i) product *= in[i];
    s[kOut] = product;
  });
}
template void MultRoutine<2>(TEngineCore&);
template void MultRoutine<3>(TEngineCore&);
template void MultRoutine<4>(TEngineCore&);
template void MultRoutine<6>(TEngineCore&);

template <int N>
void MixerRoutine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    decltype(in[0]) x[N];
    for (int i = 0; i < N; ++i) x[i] = in[i];
    auto sum = s[kMixerLevel] * x[0];
    for (int i = 1; i < N; ++i) sum += s[kMixerLevel + i] * x[i];
    s[kMixerLevel + N] = sum;
  });
}
template void MixerRoutine<2>(TEngineCore&);
template void MixerRoutine<3>(TEngineCore&);
template void MixerRoutine<4>(TEngineCore&);
template void MixerRoutine<5>(TEngineCore&);
template void MixerRoutine<6>(TEngineCore&);
template void MixerRoutine<8>(TEngineCore&);

ZAN_LANE_ROUTINE void InvertRoutine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) { s[kOut] = -in[0]; });
}

// A zero divisor (0.0 or -0.0) gives +0.0.
ZAN_LANE_ROUTINE void ReciprocalRoutine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    const auto x = in[0];
    s[kOut] = Select(x == 0.0f, 0.0f, 1.0f / x);
  });
}

ZAN_LANE_ROUTINE void DivideRoutine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    const auto x = in[0];
    const auto y = in[1];
    s[kOut] = Select(y == 0.0f, 0.0f, x / y);
  });
}

// The level factor comes from the "Lvl" setter.
ZAN_LANE_ROUTINE void AmpRoutine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    const auto x = in[0];
    s[kAmpOut] = s[kAmpGain] * x;
  });
}

// Inputs "X" (0 gives In1, 1 gives In2), "In1", "In2".
ZAN_LANE_ROUTINE void CrossfadeRoutine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    const auto mix = in[0];
    const auto a = in[1];
    const auto b = in[2];
    s[kOut] = a + (b - a) * mix;
  });
}

// Inputs "Pan", "In"; outputs "L" and "R".
ZAN_LANE_ROUTINE void StereoPanRoutine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    const auto pan = in[0];
    const auto x = in[1];
    s[kLeft] = (1.0f - pan) * x;
    s[kRight] = (1.0f + pan) * x;
  });
}

// The left and right factors come from the "Lvl" and "Pan" setters.
ZAN_LANE_ROUTINE void StereoAmpRoutine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    const auto x = in[0];
    s[kLeft] = s[kLeftGain] * x;
    s[kRight] = s[kRightGain] * x;
  });
}

ZAN_LANE_ROUTINE void Relay1Routine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    const auto control = in[0];
    const auto x = in[1];
    s[kOut] = Select(IsPositive(control), x, 0.0f);
  });
}

ZAN_LANE_ROUTINE void Relay2Routine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    const auto control = in[0];
    const auto a = in[1];
    const auto b = in[2];
    s[kOut] = Select(IsPositive(control), a, b);
  });
}

// Inputs "M", "In", "X": the factor applies while M is above 0.
ZAN_LANE_ROUTINE void ChopperRoutine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    const auto mod = in[0];
    const auto x = in[1];
    const auto factor = in[2];
    s[kOut] = Select(IsPositive(mod), x * factor, x);
  });
}

// "Sign": -1.0 for a negative input, else 1.0 (also for -0.0).
ZAN_LANE_ROUTINE void RectifierRoutine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    const auto x = in[0];
    const auto negative = IsNegative(x);
    s[kMagnitude] = Select(negative, -x, x);
    s[kSign] = Select(negative, -1.0f, 1.0f);
  });
}

// A peak that is not finite (an infinite input) would never decay: it restarts from 0 the frame
// after.
ZAN_LANE_ROUTINE void PeakDetectRoutine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    const auto level = Abs(in[0]);
    const auto peak = Finite(s[kPeak]);
    s[kPeak] = Select(level < peak, (peak + kDecayBias) * s[kPeakRelease], level);
  });
}

ZAN_LANE_ROUTINE void DifferentiatorRoutine(TEngineCore& core) {
  const float perMs = core.rates.samplesPerMs;
  ForEachVoiceInLanes(core, [perMs](auto in, auto s) {
    const auto x = in[0];
    s[kChange] = (x - s[kPreviousInput]) * perMs;
    s[kPreviousInput] = x;
  });
}

// The output is the integral over milliseconds; the "Set" setter writes it. An integral that a NaN
// or infinite input has made NaN or infinite restarts from 0 the frame after.
ZAN_LANE_ROUTINE void IntegratorRoutine(TEngineCore& core) {
  const float msPerFrame = core.rates.T1000;
  ForEachVoiceInLanes(core, [msPerFrame](auto in, auto s) {
    const auto x = in[0];
    s[kOut] = Finite(s[kOut]) + x * msPerFrame;
  });
}

ZAN_LANE_ROUTINE void UnitDelayRoutine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    const auto x = in[0];
    const auto before = s[kDelayNow];
    s[kDelayBefore] = before;
    s[kDelayNow] = x;
  });
}

namespace {

// `sum` plus the values of voices 8g + kFrom .. 8g + 7 of a group the plan reads (eight
// neighbouring words, or one word for all), one addition after the other in voice order.
// Unrolled: the additions form one chain, and with no loop around them the processor holds
// more of the following entries' work in flight while the chain completes.
template <int kFrom>
inline float AddGroup(float sum, const TLaneSource& source) {
  if (source.mode == TLaneSource::kSpan) {
#pragma GCC unroll 8
    for (int j = kFrom; j < kStateLanes; ++j) sum += source.first[j];
  } else {
    const float x = *source.first;
#pragma GCC unroll 8
    for (int j = kFrom; j < kStateLanes; ++j) sum += x;
  }
  return sum;
}

}  // namespace

// Once per frame: the input of every voice, summed into voice 0's output in voice order. With
// the block's plan, eight voices that read neighbouring words (or one word) are read without
// following their pointers; the sum stays one float addition after the other.
void VoiceSumRoutine(TEngineCore& core) {
  const TLaneEntry& entry = core.lanePlan.Lanes(core.list, core.rates.currentEntry);
  if (entry.direct && entry.voices % kStateLanes == 0) [[likely]] {
    const TLaneSource* source = entry.sources;
    float sum = AddGroup<1>(*source->first, *source);  // voice 0 reads the first word
    for (int g = 1; g < entry.groups; ++g) {
      source += entry.sourcesPerGroup;
      sum = AddGroup<0>(sum, *source);
    }
    entry.state[0][kOut] = sum;
    return;
  }
  const int voices = entry.voices;
  float* const* const* inputs = entry.inputs;
  float sum = *inputs[0][0];
  int v = 1;
  if (const TLaneSource* sources = entry.sources) {
    const int slots = entry.sourcesPerGroup;
    const int groups = voices / kStateLanes;
    for (int g = 0; g < groups; ++g) {
      const TLaneSource& source = sources[g * slots];
      if (source.mode == TLaneSource::kPointers) break;
      sum = g == 0 ? AddGroup<1>(sum, source) : AddGroup<0>(sum, source);
      v = (g + 1) * kStateLanes;
    }
  }
  for (; v < voices; ++v) sum += *inputs[v][0];
  entry.state[0][kOut] = sum;
}

// 440 × 2^((in0 - 69) / 12) Hz for a pitch in semitones.
ZAN_LANE_ROUTINE void PitchToFreqRoutine(TEngineCore& core) {
  ExpConvert<kPitchStepsPerSemitone, kPitchStepsOffset>(core);
}

// 2^(in0 / 6) for a level in dB.
ZAN_LANE_ROUTINE void LevelToAmpRoutine(TEngineCore& core) {
  ExpConvert<kLevelStepsPerDb, kLevelStepsOffset>(core);
}

// Voice 0 only: lights (1.0) while low < in0 <= high; the lamp control reads and clears it.
void AudioLampRoutine(TEngineCore& core) {
  const TEntry entry = TEntry::Current(core);
  const CtrlSourceRec& record = entry.Record();
  const float x = entry.Inputs(0)[0];
  if (record.lowValue < x && x <= record.highValue) WriteDisplayValue(&entry.State(0)[kOut], 1.0f);
}

// Voice 0 only: keeps the peak of the squared input; the meter control reads and clears it.
void AudioMeterRoutine(TEngineCore& core) {
  const TEntry entry = TEntry::Current(core);
  const float x = entry.Inputs(0)[0];
  float* word = &entry.State(0)[kOut];
  const float power = x * x;
  if (std::atomic_ref<float>(*word).load(std::memory_order_relaxed) < power) {
    WriteDisplayValue(word, power);
  }
}

// --- Setters ---

namespace {

// Event adders: the latest value of input k (1..6) in its word.
template <int Slot>
void AddInput(CtrlSourceRec* r, int voice, float value) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  float sum = value;
  for (int k = 1; k <= 6; ++k) {
    if (k != Slot) sum += s[kLatestInput + k];
  }
  Emit(*r, 0, voice, sum);
  s[kLatestInput + Slot] = value;
}

// Event multipliers: the latest factor of input k (1..4) in its word (1.0 at the start).
template <int Slot>
void MultiplyInput(CtrlSourceRec* r, int voice, float value) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  float product = value;
  for (int k = 1; k <= 4; ++k) {
    if (k != Slot) product *= s[kLatestInput + k];
  }
  Emit(*r, 0, voice, product);
  s[kLatestInput + Slot] = value;
}

// Level in dB to the gain factor of mixer input Slot ("Amp": its one factor).
template <int Slot>
void LevelGain(CtrlSourceRec* r, int voice, float db) noexcept {
  if (const TVoiceState s = StateOf(*r, voice)) s[kMixerLevel + Slot] = DbToGain(*r, db, 0.0f);
}

// "/" (event): 0 for a zero divisor.
float Quotient(float x, float y) {
  return y == 0.0f ? 0.0f : x / y;
}

template <int Word>
void DivideInput(CtrlSourceRec* r, int voice, float value) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  const float x = Word == kDivideX ? value : s[kDivideX];
  const float y = Word == kDivideY ? value : s[kDivideY];
  Emit(*r, 0, voice, Quotient(x, y));
  s[Word] = value;
}

// Control shapers: a line through the values of the audio inputs 0 .. Segments, at equally
// spaced points of the input range 0..1 (beyond it the end segments go on).
template <int Segments>
void ShapeControl(CtrlSourceRec* r, int voice, float x) noexcept {
  static_assert(Segments >= 2 && Segments <= 4);
  // The break points as the shapers have always used them.
  static constexpr float kBreaks[][3] = {
      {0.5f, 0.0f, 0.0f}, {0.333333f, 0.666666f, 0.0f}, {0.25f, 0.5f, 0.75f}};
  const float* breaks = kBreaks[Segments - 2];
  int segment = 0;
  while (segment < Segments - 1 && x >= breaks[segment]) ++segment;
  const float start = segment == 0 ? 0.0f : breaks[segment - 1];
  const float from = InputOf(*r, voice, segment);
  const float to = InputOf(*r, voice, segment + 1);
  Emit(*r, 0, voice, from + (to - from) * static_cast<float>(Segments) * (x - start));
}

// The offset of unison number n for a spread of s: 0, +s, -s, +2s, -2s ...
float SpreadOffset(int n, float s) {
  return (n & 1) ? static_cast<float>((n + 1) >> 1) * s : -static_cast<float>(n >> 1) * s;
}

}  // namespace

void VoiceCombinerIn(CtrlSourceRec* r, int, float value) noexcept {
  const TVoiceState s = StateOf(*r, 0);
  if (!s) return;
  s[kOut] = value;
  FanOutToAllVoices(*r, 0, value);
}

void EventAdd1(CtrlSourceRec* r, int voice, float value) noexcept {
  AddInput<1>(r, voice, value);
}
void EventAdd2(CtrlSourceRec* r, int voice, float value) noexcept {
  AddInput<2>(r, voice, value);
}
void EventAdd3(CtrlSourceRec* r, int voice, float value) noexcept {
  AddInput<3>(r, voice, value);
}
void EventAdd4(CtrlSourceRec* r, int voice, float value) noexcept {
  AddInput<4>(r, voice, value);
}
void EventAdd5(CtrlSourceRec* r, int voice, float value) noexcept {
  AddInput<5>(r, voice, value);
}
void EventAdd6(CtrlSourceRec* r, int voice, float value) noexcept {
  AddInput<6>(r, voice, value);
}

void EventMultiply1(CtrlSourceRec* r, int voice, float value) noexcept {
  MultiplyInput<1>(r, voice, value);
}
void EventMultiply2(CtrlSourceRec* r, int voice, float value) noexcept {
  MultiplyInput<2>(r, voice, value);
}
void EventMultiply3(CtrlSourceRec* r, int voice, float value) noexcept {
  MultiplyInput<3>(r, voice, value);
}
void EventMultiply4(CtrlSourceRec* r, int voice, float value) noexcept {
  MultiplyInput<4>(r, voice, value);
}

void EventInvert(CtrlSourceRec* r, int voice, float value) noexcept {
  if (StateOf(*r, voice)) Emit(*r, 0, voice, -value);
}

void LevelGain1(CtrlSourceRec* r, int voice, float db) noexcept {
  LevelGain<0>(r, voice, db);
}
void LevelGain2(CtrlSourceRec* r, int voice, float db) noexcept {
  LevelGain<1>(r, voice, db);
}
void LevelGain3(CtrlSourceRec* r, int voice, float db) noexcept {
  LevelGain<2>(r, voice, db);
}
void LevelGain4(CtrlSourceRec* r, int voice, float db) noexcept {
  LevelGain<3>(r, voice, db);
}
void LevelGain5(CtrlSourceRec* r, int voice, float db) noexcept {
  LevelGain<4>(r, voice, db);
}
void LevelGain6(CtrlSourceRec* r, int voice, float db) noexcept {
  LevelGain<5>(r, voice, db);
}
void LevelGain7(CtrlSourceRec* r, int voice, float db) noexcept {
  LevelGain<6>(r, voice, db);
}
void LevelGain8(CtrlSourceRec* r, int voice, float db) noexcept {
  LevelGain<7>(r, voice, db);
}

void EventToAudioIn(CtrlSourceRec* r, int voice, float value) noexcept {
  if (const TVoiceState s = StateOf(*r, voice)) s[kOut] = value;
}

void IntegratorSet(CtrlSourceRec* r, int voice, float value) noexcept {
  if (const TVoiceState s = StateOf(*r, voice)) s[kOut] = value;
}

void LevelToAmplitude(CtrlSourceRec* r, int voice, float db) noexcept {
  // 9.9657843 x + 1200 steps of the table give 10^(x / 20).
  if (StateOf(*r, voice)) {
    Emit(*r, 0, voice, ExpLookup(CoreOf(*r).exp, 9.9657843f * db + 1200.0f, 0.0f));
  }
}

void PitchToFrequency(CtrlSourceRec* r, int voice, float pitch) noexcept {
  if (StateOf(*r, voice)) Emit(*r, 0, voice, PitchToHz(*r, pitch));
}

// Amplitude to dB through a short polynomial of the mantissa: with a = m 2^e (0.5 <= m < 1),
// (e + log2-approximation of m) x 6.0206. Zero and negative amplitudes give -250 dB.
void AmplitudeToLevel(CtrlSourceRec* r, int voice, float a) noexcept {
  if (!StateOf(*r, voice)) return;
  float level = -250.0f;
  if (IsPositive(a)) {
    int e = 0;
    const float m = std::frexp(a, &e);
    level = (static_cast<float>(e) + m * (m * -1.3502f + 3.9957f) - 2.6519f) * 6.0206f;
  }
  Emit(*r, 0, voice, level);
}

// Frequency in Hz to a note number, the same way; zero and negative frequencies give -500.
void FrequencyToPitch(CtrlSourceRec* r, int voice, float hz) noexcept {
  if (!StateOf(*r, voice)) return;
  float pitch = -500.0f;
  if (IsPositive(hz)) {
    int e = 0;
    const float m = std::frexp(hz, &e);
    pitch = m * (m * -16.2024f + 47.9484f) - 68.199117f + 12.0f * static_cast<float>(e);
  }
  Emit(*r, 0, voice, pitch);
}

void EventReciprocal(CtrlSourceRec* r, int voice, float value) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  Emit(*r, 0, voice, Quotient(1.0f, value));
  s[kReciprocalInput] = value;
}

void EventDivideX(CtrlSourceRec* r, int voice, float value) noexcept {
  DivideInput<kDivideX>(r, voice, value);
}
void EventDivideY(CtrlSourceRec* r, int voice, float value) noexcept {
  DivideInput<kDivideY>(r, voice, value);
}

// "Stereo Amp": the gain and the pan, and from them the left and right factors.
void StereoAmpLevel(CtrlSourceRec* r, int voice, float db) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  const float gain = DbToGain(*r, db, 0.0f);
  s[kStereoGain] = gain;
  s[kLeftGain] = gain * (1.0f - s[kStereoPan]);
  s[kRightGain] = gain * (1.0f + s[kStereoPan]);
}

void StereoAmpPan(CtrlSourceRec* r, int voice, float pan) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  s[kStereoPan] = pan;
  s[kLeftGain] = (1.0f - pan) * s[kStereoGain];
  s[kRightGain] = s[kStereoGain] * (1.0f + pan);
}

void ControlShape2(CtrlSourceRec* r, int voice, float x) noexcept {
  ShapeControl<2>(r, voice, x);
}
void ControlShape3(CtrlSourceRec* r, int voice, float x) noexcept {
  ShapeControl<3>(r, voice, x);
}
void ControlShape4(CtrlSourceRec* r, int voice, float x) noexcept {
  ShapeControl<4>(r, voice, x);
}

// "Randomize": the value plus a random share of the "Rng" input, from the entry's noise seed
// (shared by the voices): bits 1..16 of the seed give -1 .. +1, then the seed moves on.
void RandomizeIn(CtrlSourceRec* r, int voice, float value) noexcept {
  if (!StateOf(*r, voice)) return;
  uint32_t& seed = CoreOf(*r).list.noiseSeed[r->entry];
  const uint32_t s = seed;
  seed = (s >> 1) | ((s ^ (s >> 5) ^ (s >> 13)) << 31);
  const float random = static_cast<float>((s >> 1) & 0xFFFFu) * 3.0518e-05f - 1.0f;
  Emit(*r, 0, voice, value + random * InputOf(*r, voice, 0));
}

// "Spread": the amount is kept in voice 0's state, each voice's unison number in its own.
// The voice's destinations get the offset of its unison number.
void SpreadIn(CtrlSourceRec* r, int voice, float amount) noexcept {
  const TVoiceState first = StateOf(*r, 0);
  const TVoiceState s = StateOf(*r, voice);
  if (!first || !s) return;
  first[kSpreadAmount] = amount;
  FanOut(*r, 0, voice, SpreadOffset(ToInt(s[kUnison], 0, 1 << 20), amount));
}

// The engine's rate scale (no module uses it): 2^(-x / 12), then every rate constant again.
void RateScale(CtrlSourceRec* r, int, float x) noexcept {
  TEngineCore& core = CoreOf(*r);
  core.rates.rateScale = ExpLookup(core.exp, 1200.0f - 5.0f * x, core.exp.p[0]);
  UpdateRateConstants(core.rates);
}
