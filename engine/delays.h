// The delay family: "Static Delay", "Diffuser Delay", "Mod. Delay" and the tapes "Tapedeck 1"
// and "Tapedeck 2"; their state-word layout, audio routines, setters and the rows they add to
// the routine and setter tables.
//
// Delay lines and tapes keep their memory pointers in their input slots (engine/buffer_events.h:
// DelaySlot, TapeSlot), laid there by the module's buffer. Lines hold floats, tapes 16-bit
// samples. Every line is a ring of floats from its start up to (not including) its end; the
// routines step the pointers in their slots and wrap them at the end. A voice whose slots hold
// no line (end not after start) outputs silence.
//
// Routines: audio thread only (called by the tick for the current entry). Setters: any thread,
// engine lock held (engine/setters.h). Real-time safe.
#pragma once

#include <span>

#include "engine/routine_helpers.h"
#include "engine/setters.h"

// The state words of the delay kinds.
namespace delay_words {
enum : int {
  kOut = 0,        // the delays: the output
  kDiffusion = 1,  // "Diffuser Delay": the diffusion -1 .. 1, from "Diffusion"
  // The tapes (voice 0): the loop flag from "Loop", the outputs (left and right of
  // "Tapedeck 2").
  kTapeLoop = 0,
  kTapeOut = 1,
  kTapeOutRight = 2,
};
}  // namespace delay_words

// The footprints of the kinds in this file (they also use memory pointers in their slots and
// are checked with laid-out buffers).
std::span<const RoutineSlotUse> DelaySlotUse();

// The "Mod. Delay" routine of interpolation setting `mode`: 0 none, 1 linear; null for any
// other setting (the routine in place stays).
AudioRoutine ModDelayRoutineOf(int mode);

void StaticDelayRoutine(TEngineCore& engine);    // "Static Delay"
void DiffuserDelayRoutine(TEngineCore& engine);  // "Diffuser Delay"
// "Mod. Delay": linear (the kind's table entry) and without interpolation.
void ModDelayRoutine(TEngineCore& engine);
void ModDelayStepRoutine(TEngineCore& engine);
void Tapedeck1Routine(TEngineCore& engine);  // "Tapedeck 1"
void Tapedeck2Routine(TEngineCore& engine);  // "Tapedeck 2"

// Setters. Transport starts or stops something, so it does nothing while stored values replay.
void DelayTime(CtrlSourceRec* r, int voice, float ms) noexcept;
void DelayDiffusion(CtrlSourceRec* r, int voice, float diffusion) noexcept;
void TapeRecord(CtrlSourceRec* r, int voice, float value) noexcept;
void TapePlay(CtrlSourceRec* r, int voice, float value) noexcept;
void TapeLoop(CtrlSourceRec* r, int voice, float value) noexcept;

// The routine of each kind of this family, for the routine table.
inline constexpr KindRoutineRow kDelayRoutines[] = {
    {kIndexStaticDelay, &StaticDelayRoutine},     {kIndexTapedeck1, &Tapedeck1Routine},
    {kIndexTapedeck2, &Tapedeck2Routine},         {kIndexModDelay, &ModDelayRoutine},
    {kIndexDiffuserDelay, &DiffuserDelayRoutine},
};

// The setter of each setter number of this family, for the setter table.
inline constexpr SetterRow kDelaySetters[] = {
    {kSetDelayTime, &DelayTime}, {kSetTapeRecord, &TapeRecord},         {kSetTapePlay, &TapePlay},
    {kSetTapeLoop, &TapeLoop},   {kSetDelayDiffusion, &DelayDiffusion},
};
