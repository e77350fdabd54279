// The step, ramp and sequencer family: routines, setters and footprints, over the state words
// named in sequencers.h.
#include "engine/sequencers.h"

#include <cmath>

#include "engine/event_dispatch.h"
#include "engine/routine_helpers.h"
#include "engine/setter_access.h"

using namespace sequencer_words;

namespace {

constexpr RoutineSlotUse kSequencerSlotUse[] = {
    {kIndexStep4, kCycleOut, 4},         {kIndexStep5, kCycleOut, 5},
    {kIndexStep6, kCycleOut, 6},         {kIndexStep8, kCycleOut, 8},
    {kIndexRamp4, kRampSlope + 3, 0},    {kIndexRamp5, kRampSlope + 4, 0},
    {kIndexRamp6, kRampSlope + 5, 0},    {kIndexRamp8, kRampSlope + 7, 0},
    {kIndexSequencer6, kLastReset, 9},   {kIndexSequencer8, kLastReset, 11},
    {kIndexSequencer12, kLastReset, 15}, {kIndexSequencer16, kLastReset, 19},
};

// --- Step and ramp sources -------------------------------------------------------------------
//
// Audio input 0 is the amplitude "A"; the N-step kinds read their steps from inputs 1..N.

// Advances the phase one frame: by the rate times N T (the rate word of N). A phase that
// passes N starts the next cycle: one subtraction of N, which suffices for every rate up to
// the engine rate; a higher rate reduces it modulo N, so that the phase never grows without
// bound. Returns whether the cycle wrapped.
template <int N>
inline bool AdvancePhase(float& phase, float rate, float nT) {
  constexpr float kN = static_cast<float>(N);
  phase = phase + nT * rate;
  if (!(phase > kN)) return false;
  phase = phase - kN;
  if (phase > kN) phase = std::fmod(phase, kN);
  return true;
}

// The segment k (0..N-1) with k < phase <= k + 1, found by comparing the phase with 1, 2, ...
// N-1 in turn: a phase of 1.0 or less is segment 0, one above N-1 segment N-1.
template <int N>
inline int SegmentOf(float phase) {
  int k = 0;
  while (k < N - 1 && phase > static_cast<float>(k + 1)) ++k;
  return k;
}

template <int N, float EngineRateBlock::*NT>
void RunSteps(TEngineCore& engine) {
  const float nT = engine.rates.*NT;
  ForEachVoice(engine, [nT](const TVoiceInputs& in, const TVoiceState& s) {
    float phase = s[kPhase];
    const int segment = AdvancePhase<N>(phase, s[kRate], nT) ? 0 : SegmentOf<N>(phase);
    const float amplitude = in[0];
    const float step = in[1 + segment];
    s[kPhase] = phase;
    s[kCycleOut] = amplitude * step;
  });
}

template <int N, float EngineRateBlock::*NT>
void RunRamps(TEngineCore& engine) {
  const float nT = engine.rates.*NT;
  ForEachVoice(engine, [nT](const TVoiceInputs& in, const TVoiceState& s) {
    const float amplitude = in[0];
    float phase = s[kPhase];
    const int k = AdvancePhase<N>(phase, s[kRate], nT) ? 0 : SegmentOf<N>(phase);
    const float level = s[kRampStart + k] + (phase - static_cast<float>(k)) * s[kRampSlope + k];
    s[kPhase] = phase;
    s[kCycleOut] = level * amplitude;
  });
}

// --- Sequencers ------------------------------------------------------------------------------
//
// Audio inputs: 0 clock "C", 1 reset "Rst", 2 gate amplitude "GA", 3 the current step (no
// port: it stays at SilentValue and stands for "no step"), 4 .. Steps + 3 the steps "S1" ..
// "Sn". State words (voice 0): s0 the current step's value, s1 the gate value, s2 the previous
// clock, s3 the previous reset. The noise-seed word holds the input number of the current
// step, 4 .. Steps + 3; any other value means no step. Event outputs: 0 "Out", 1 "G".

enum SequencerInput : int {
  kClock = 0,
  kReset = 1,
  kGateAmplitude = 2,
  kNoStepInput = 3,
  kFirstStepInput = 4,
};

enum SequencerOutput : int {
  kValueOutput = 0,
  kGateOutput = 1,
};

// The input the current step reads: the step input the noise-seed word names, or the
// port-less input 3 (0.0) when it names none.
template <int Steps>
inline int StepInput(uint32_t step) {
  return step >= kFirstStepInput && step < kFirstStepInput + Steps ? static_cast<int>(step)
                                                                   : kNoStepInput;
}

// The step after `step`: the next step input; "S1" after the last step and from no step.
template <int Steps>
inline uint32_t NextStep(uint32_t step) {
  const int input = StepInput<Steps>(step);
  const bool restart = input == kNoStepInput || input == kFirstStepInput + Steps - 1;
  return static_cast<uint32_t>(restart ? static_cast<int>(kFirstStepInput) : input + 1);
}

// Each frame: a rising reset makes "S1" current (sending nothing); a rising clock sends the
// current step's value on "Out" and the gate amplitude on "G" and moves to the next step
// (after the last, or from no step, to "S1"); a falling clock sends 0.0 on "G". A reset and a
// clock rising in the same frame send "S1" and move to "S2". The step inputs are read at the
// frame they are sent, so rewiring a step takes effect at once. The sequencer is mono
// whatever its voices: it computes voice 0 and sends to every voice of each destination.
template <int Steps>
void RunSequencer(TEngineCore& engine) {
  const TEntry entry = TEntry::Current(engine);
  const TVoiceInputs in = entry.Inputs(0);
  const TVoiceState s = entry.State(0);
  uint32_t& step = entry.NoiseSeed();
  const float clock = in[kClock];
  const float reset = in[kReset];
  const float gateAmplitude = in[kGateAmplitude];
  if (Rises(reset, s[kLastReset])) step = kFirstStepInput;
  const float value = in[StepInput<Steps>(step)];
  const float lastClock = s[kLastClock];
  s[kStepValue] = value;
  s[kLastClock] = clock;
  s[kLastReset] = reset;
  CtrlSourceRec& record = entry.Record();
  if (!IsPositive(clock)) {
    if (IsPositive(lastClock)) {
      s[kGate] = 0.0f;
      FanOutToAllVoices(record, kGateOutput, 0.0f);
    }
  } else if (!IsPositive(lastClock)) {
    s[kGate] = gateAmplitude;
    step = NextStep<Steps>(step);
    FanOutToAllVoices(record, kValueOutput, value);
    FanOutToAllVoices(record, kGateOutput, gateAmplitude);
  }
}

// Step value `Step` of an N-ramp of `Steps` segments, with the slopes into and out of it.
template <int Step, int Steps>
void RampStep(CtrlSourceRec* r, int voice, float value) noexcept {
  static_assert(Step >= 0 && Step < Steps && Steps <= 8);
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  constexpr int kNext = (Step + 1) % Steps;
  constexpr int kPrevious = (Step + Steps - 1) % Steps;
  s[kRampStart + Step] = value;
  s[kRampSlope + Step] = s[kRampStart + kNext] - value;
  s[kRampSlope + kPrevious] = value - s[kRampStart + kPrevious];
}

}  // namespace

std::span<const RoutineSlotUse> SequencerSlotUse() {
  return kSequencerSlotUse;
}

void FourStepRoutine(TEngineCore& engine) {
  RunSteps<4, &EngineRateBlock::T4>(engine);
}
void FiveStepRoutine(TEngineCore& engine) {
  RunSteps<5, &EngineRateBlock::T5>(engine);
}
void SixStepRoutine(TEngineCore& engine) {
  RunSteps<6, &EngineRateBlock::T6>(engine);
}
void EightStepRoutine(TEngineCore& engine) {
  RunSteps<8, &EngineRateBlock::T8>(engine);
}
void FourRampRoutine(TEngineCore& engine) {
  RunRamps<4, &EngineRateBlock::T4>(engine);
}
void FiveRampRoutine(TEngineCore& engine) {
  RunRamps<5, &EngineRateBlock::T5>(engine);
}
void SixRampRoutine(TEngineCore& engine) {
  RunRamps<6, &EngineRateBlock::T6>(engine);
}
void EightRampRoutine(TEngineCore& engine) {
  RunRamps<8, &EngineRateBlock::T8>(engine);
}
void Sequencer6Routine(TEngineCore& engine) {
  RunSequencer<6>(engine);
}
void Sequencer8Routine(TEngineCore& engine) {
  RunSequencer<8>(engine);
}
void Sequencer12Routine(TEngineCore& engine) {
  RunSequencer<12>(engine);
}
void Sequencer16Routine(TEngineCore& engine) {
  RunSequencer<16>(engine);
}

// --- Setters ---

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
