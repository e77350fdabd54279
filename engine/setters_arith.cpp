// Event routines of the arithmetic and conversion kinds: voice combiner, adders, multipliers,
// inverter, reciprocal and divider, the exponential and logarithmic converters, gains of
// amplifiers and mixers, the stereo amplifier, the control shapers, Randomize, Spread and the
// engine's rate scale.
//
// The adders, multipliers and the divider keep the latest value of each input in a state
// slot. A new value is combined with the other slots, the result is fanned out, and only then
// is the new value stored in its own slot.
#include <cmath>

#include "engine/event_dispatch.h"
#include "engine/setter_access.h"
#include "engine/setters.h"

namespace {

// Event adders: the latest value of input k in state[k] (k = 1..6), the sum in state[0].
template <int Slot>
void AddInput(CtrlSourceRec* r, int voice, float value) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  float sum = value;
  for (int k = 1; k <= 6; ++k) {
    if (k != Slot) sum += s[k];
  }
  Emit(*r, 0, voice, sum);
  s[Slot] = value;
}

// Event multipliers: the latest factor of input k in state[k] (k = 1..4, 1.0 at the start).
template <int Slot>
void MultiplyInput(CtrlSourceRec* r, int voice, float value) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  float product = value;
  for (int k = 1; k <= 4; ++k) {
    if (k != Slot) product *= s[k];
  }
  Emit(*r, 0, voice, product);
  s[Slot] = value;
}

// Level in dB to the gain factor that the routine of "Amp" or a mixer reads in state[Slot].
template <int Slot>
void LevelGain(CtrlSourceRec* r, int voice, float db) noexcept {
  if (const TVoiceState s = StateOf(*r, voice)) s[Slot] = DbToGain(*r, db, 0.0f);
}

// "/" (event): X in state[1], Y in state[2]; 0 for a zero divisor.
float Quotient(float x, float y) {
  return y == 0.0f ? 0.0f : x / y;
}

template <int Slot>
void DivideInput(CtrlSourceRec* r, int voice, float value) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  const float x = Slot == 1 ? value : s[1];
  const float y = Slot == 2 ? value : s[2];
  Emit(*r, 0, voice, Quotient(x, y));
  s[Slot] = value;
}

// Control shapers: a line through the values of the audio inputs 0 .. Segments, at equally
// spaced points of the input range 0..1 (beyond it the end segments go on).
template <int Segments>
void ShapeControl(CtrlSourceRec* r, int voice, float x) noexcept {
  static_assert(Segments >= 2 && Segments <= 4);
  // The break points as the shapers have always used them.
  static constexpr float kBreaks[3][3] = {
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
  s[0] = value;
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
  if (const TVoiceState s = StateOf(*r, voice)) s[0] = value;
}

void IntegratorSet(CtrlSourceRec* r, int voice, float value) noexcept {
  if (const TVoiceState s = StateOf(*r, voice)) s[0] = value;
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
  s[1] = value;
}

void EventDivideX(CtrlSourceRec* r, int voice, float value) noexcept {
  DivideInput<1>(r, voice, value);
}
void EventDivideY(CtrlSourceRec* r, int voice, float value) noexcept {
  DivideInput<2>(r, voice, value);
}

// "Stereo Amp": gain in state[5], pan in state[4], left and right factors in state[2], [3].
void StereoAmpLevel(CtrlSourceRec* r, int voice, float db) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  const float gain = DbToGain(*r, db, 0.0f);
  s[5] = gain;
  s[2] = gain * (1.0f - s[4]);
  s[3] = gain * (1.0f + s[4]);
}

void StereoAmpPan(CtrlSourceRec* r, int voice, float pan) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  s[4] = pan;
  s[2] = (1.0f - pan) * s[5];
  s[3] = s[5] * (1.0f + pan);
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

// "Spread": the amount in voice 0's state[0]; each voice's unison number in its state[1].
// The voice's destinations get the offset of its unison number.
void SpreadIn(CtrlSourceRec* r, int voice, float amount) noexcept {
  const TVoiceState first = StateOf(*r, 0);
  const TVoiceState s = StateOf(*r, voice);
  if (!first || !s) return;
  first[0] = amount;
  FanOut(*r, 0, voice, SpreadOffset(ToInt(s[1], 0, 1 << 20), amount));
}

// The engine's rate scale (no module uses it): 2^(-x / 12), then every rate constant again.
void RateScale(CtrlSourceRec* r, int, float x) noexcept {
  TEngineCore& core = CoreOf(*r);
  core.rates.rateScale = ExpLookup(core.exp, 1200.0f - 5.0f * x, core.exp.p[0]);
  UpdateRateConstants(core.rates);
}
