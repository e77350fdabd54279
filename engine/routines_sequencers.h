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

#include "engine/routines_arith.h"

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

// The routine of each kind of this family, for the routine table.
inline constexpr KindRoutineRow kSequencerRoutines[] = {
    {kIndexStep4, &FourStepRoutine},          {kIndexStep5, &FiveStepRoutine},
    {kIndexStep6, &SixStepRoutine},           {kIndexStep8, &EightStepRoutine},
    {kIndexRamp4, &FourRampRoutine},          {kIndexRamp5, &FiveRampRoutine},
    {kIndexRamp6, &SixRampRoutine},           {kIndexRamp8, &EightRampRoutine},
    {kIndexSequencer6, &Sequencer6Routine},   {kIndexSequencer8, &Sequencer8Routine},
    {kIndexSequencer12, &Sequencer12Routine}, {kIndexSequencer16, &Sequencer16Routine},
};
