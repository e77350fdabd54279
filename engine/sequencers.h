// Audio routines of the step and ramp sources and of the sequencers.
//
// The N-step kinds ("4-Step", "5-Step", "6-Step", "8-Step") cycle through N audio inputs as a
// staircase, the N-ramp kinds ("4-Ramp" .. "8-Ramp") through N straight segments whose start
// values and slopes their setters keep in state words. Both run a phase from 0 to N at the
// rate (Hz) the rate setter writes into state word 0.
//
// The "Sequencer" kinds step through 6, 8, 12 or 16 step inputs on the rising edges of a clock
// input and send the step's value and a gate as events. They compute voice 0 only and keep
// the input number of the current step in the entry's noise-seed word.
//
// Each routine computes one frame of the current entry. Audio thread only.
#pragma once

#include <span>

#include "engine/routine_helpers.h"
#include "engine/setters.h"

// The state words of the step, ramp and sequencer kinds.
namespace sequencer_words {
enum : int {
  // Step and ramp sources: the rate (Hz), the phase 0..N, the output; the N-ramp kinds keep
  // the start value of segment k in kRampStart + k and its slope (the next start minus this
  // one; the last segment runs back to the first start) in kRampSlope + k.
  kRate = 0,
  kPhase = 1,
  kCycleOut = 2,
  kRampStart = 4,
  kRampSlope = 12,
};
enum : int {
  // "Sequencer": the current step's value, the gate, the previous clock and reset inputs.
  kStepValue = 0,
  kGate = 1,
  kLastClock = 2,
  kLastReset = 3,
};
}  // namespace sequencer_words

void FourStepRoutine(TEngineCore& engine);     // "4-Step" (kind 30)
void FiveStepRoutine(TEngineCore& engine);     // "5-Step" (31)
void SixStepRoutine(TEngineCore& engine);      // "6-Step" (84)
void EightStepRoutine(TEngineCore& engine);    // "8-Step" (96)
void FourRampRoutine(TEngineCore& engine);     // "4-Ramp" (104)
void FiveRampRoutine(TEngineCore& engine);     // "5-Ramp" (105)
void SixRampRoutine(TEngineCore& engine);      // "6-Ramp" (106)
void EightRampRoutine(TEngineCore& engine);    // "8-Ramp" (107)
void Sequencer6Routine(TEngineCore& engine);   // "Sequencer", 6 steps (26)
void Sequencer8Routine(TEngineCore& engine);   // "Sequencer", 8 steps (27)
void Sequencer12Routine(TEngineCore& engine);  // "Sequencer", 12 steps (28)
void Sequencer16Routine(TEngineCore& engine);  // "Sequencer", 16 steps (29)

// The noise-seed word of a sequencer that has just entered the engine: no step is current,
// so the first rising clock sends the value of the unconnected step input (0.0) and moves to
// "S1". Set by AddModule.
inline constexpr uint32_t kSequencerNoStep = 1;

// The slots these routines touch, for the test against the catalogue's counts.
std::span<const RoutineSlotUse> SequencerSlotUse();

// Setters (any thread, engine lock held; see engine/setters.h).
// Step values of the N-ramp kinds: RampNStepK for a step that only N-ramps have (the first
// and the last, whose neighbours wrap), RampStepK for a step with the same neighbours in
// every ramp that has it.
void Ramp4Step1(CtrlSourceRec* r, int voice, float value) noexcept;
void Ramp5Step1(CtrlSourceRec* r, int voice, float value) noexcept;
void Ramp6Step1(CtrlSourceRec* r, int voice, float value) noexcept;
void Ramp8Step1(CtrlSourceRec* r, int voice, float value) noexcept;
void RampStep2(CtrlSourceRec* r, int voice, float value) noexcept;
void RampStep3(CtrlSourceRec* r, int voice, float value) noexcept;
void Ramp4Step4(CtrlSourceRec* r, int voice, float value) noexcept;
void RampStep4(CtrlSourceRec* r, int voice, float value) noexcept;
void Ramp5Step5(CtrlSourceRec* r, int voice, float value) noexcept;
void RampStep5(CtrlSourceRec* r, int voice, float value) noexcept;
void Ramp6Step6(CtrlSourceRec* r, int voice, float value) noexcept;
void Ramp8Step6(CtrlSourceRec* r, int voice, float value) noexcept;
void Ramp8Step7(CtrlSourceRec* r, int voice, float value) noexcept;
void Ramp8Step8(CtrlSourceRec* r, int voice, float value) noexcept;

// The routine of each kind of this family, for the routine table.
inline constexpr KindRoutineRow kSequencerRoutines[] = {
    {kIndexStep4, &FourStepRoutine},          {kIndexStep5, &FiveStepRoutine},
    {kIndexStep6, &SixStepRoutine},           {kIndexStep8, &EightStepRoutine},
    {kIndexRamp4, &FourRampRoutine},          {kIndexRamp5, &FiveRampRoutine},
    {kIndexRamp6, &SixRampRoutine},           {kIndexRamp8, &EightRampRoutine},
    {kIndexSequencer6, &Sequencer6Routine},   {kIndexSequencer8, &Sequencer8Routine},
    {kIndexSequencer12, &Sequencer12Routine}, {kIndexSequencer16, &Sequencer16Routine},
};

// The setter of each setter number of this family, for the setter table.
inline constexpr SetterRow kSequencerSetters[] = {
    {kSetRamp4Step1, &Ramp4Step1}, {kSetRamp5Step1, &Ramp5Step1}, {kSetRamp6Step1, &Ramp6Step1},
    {kSetRamp8Step1, &Ramp8Step1}, {kSetRampStep2, &RampStep2},   {kSetRampStep3, &RampStep3},
    {kSetRamp4Step4, &Ramp4Step4}, {kSetRampStep4, &RampStep4},   {kSetRamp5Step5, &Ramp5Step5},
    {kSetRampStep5, &RampStep5},   {kSetRamp6Step6, &Ramp6Step6}, {kSetRamp8Step6, &Ramp8Step6},
    {kSetRamp8Step7, &Ramp8Step7}, {kSetRamp8Step8, &Ramp8Step8},
};
