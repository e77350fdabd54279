// Event routines of oscillators and ramps: pitches as frequencies or per-sample phase
// increments, pulse widths, and the step values of the N-ramp kinds.
#include "engine/setter_access.h"
#include "engine/setters.h"

namespace {

// The N-ramp kinds keep the start value of segment k in state[4 + k] and its slope (the next
// start minus this one; the last segment runs back to the first start) in state[12 + k].
constexpr int kRampStarts = 4;
constexpr int kRampSlopes = 12;

template <int Step, int Steps>
void RampStep(CtrlSourceRec* r, int voice, float value) noexcept {
  static_assert(Step >= 0 && Step < Steps && Steps <= 8);
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  constexpr int kNext = (Step + 1) % Steps;
  constexpr int kPrevious = (Step + Steps - 1) % Steps;
  s[kRampStarts + Step] = value;
  s[kRampSlopes + Step] = s[kRampStarts + kNext] - value;
  s[kRampSlopes + kPrevious] = value - s[kRampStarts + kPrevious];
}

}  // namespace

void PitchHz(CtrlSourceRec* r, int voice, float pitch) noexcept {
  if (const TVoiceState s = StateOf(*r, voice)) s[0] = PitchToHz(*r, pitch);
}

void SamplePitchHz(CtrlSourceRec* r, int voice, float pitch) noexcept {
  if (const TVoiceState s = StateOf(*r, voice)) s[10] = PitchToHz(*r, pitch);
}

// Phase increments of the oscillators whose phase runs over 2 per period (at most 1.0, half
// a period per sample) and of those that run over 4 (at most 1.99).
void PitchIncrement2(CtrlSourceRec* r, int voice, float pitch) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  const float increment = PitchToHz(*r, pitch) * RatesOf(*r).T2;
  s[0] = increment > 1.0f ? 1.0f : increment;
}

void PitchIncrement4(CtrlSourceRec* r, int voice, float pitch) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  const float increment = PitchToHz(*r, pitch) * RatesOf(*r).T4;
  s[0] = increment > 1.99f ? 1.99f : increment;
}

// "Tri PWM": break point in state[3], the slopes on both sides in state[4] and [5].
void TriPwmWidth(CtrlSourceRec* r, int voice, float width) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  const float w = Limit(width, -0.995f, 0.995f);
  s[3] = w;
  s[4] = 2.0f / (w - 1.0f);
  s[5] = 2.0f / (w + 1.0f);
}

// "Par PWM": break point in state[3], factors in state[4], [5], offsets in state[6], [7].
void ParPwmWidth(CtrlSourceRec* r, int voice, float width) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  const float w = Limit(width, -0.999f, 0.999f);
  s[3] = w;
  s[4] = 3.0f / (w - 1.0f);
  s[5] = 3.0f / (w + 1.0f);
  s[6] = w / 3.0f * (w + 2.0f);
  s[7] = w / 3.0f * (w - 2.0f);
}

void Ramp4Step1(CtrlSourceRec* r, int voice, float v) noexcept {
  RampStep<0, 4>(r, voice, v);
}
void Ramp5Step1(CtrlSourceRec* r, int voice, float v) noexcept {
  RampStep<0, 5>(r, voice, v);
}
void Ramp6Step1(CtrlSourceRec* r, int voice, float v) noexcept {
  RampStep<0, 6>(r, voice, v);
}
void Ramp8Step1(CtrlSourceRec* r, int voice, float v) noexcept {
  RampStep<0, 8>(r, voice, v);
}
// Steps 2 and 3 have inner neighbours for every ramp length.
void RampStep2(CtrlSourceRec* r, int voice, float v) noexcept {
  RampStep<1, 4>(r, voice, v);
}
void RampStep3(CtrlSourceRec* r, int voice, float v) noexcept {
  RampStep<2, 4>(r, voice, v);
}
void Ramp4Step4(CtrlSourceRec* r, int voice, float v) noexcept {
  RampStep<3, 4>(r, voice, v);
}
void RampStep4(CtrlSourceRec* r, int voice, float v) noexcept {
  RampStep<3, 5>(r, voice, v);
}
void Ramp5Step5(CtrlSourceRec* r, int voice, float v) noexcept {
  RampStep<4, 5>(r, voice, v);
}
void RampStep5(CtrlSourceRec* r, int voice, float v) noexcept {
  RampStep<4, 6>(r, voice, v);
}
void Ramp6Step6(CtrlSourceRec* r, int voice, float v) noexcept {
  RampStep<5, 6>(r, voice, v);
}
void Ramp8Step6(CtrlSourceRec* r, int voice, float v) noexcept {
  RampStep<5, 8>(r, voice, v);
}
void Ramp8Step7(CtrlSourceRec* r, int voice, float v) noexcept {
  RampStep<6, 8>(r, voice, v);
}
void Ramp8Step8(CtrlSourceRec* r, int voice, float v) noexcept {
  RampStep<7, 8>(r, voice, v);
}
