// The routines of the delay, tape and grain-delay kinds, and of the "Test Module" envelope.
//
// Delay lines and tapes keep their memory pointers in their input slots (engine/buffer_events.h:
// DelaySlot, TapeSlot), laid there by the module's buffer; "GrainDelay" keeps its ring and read
// heads in a TGrainDelayVoice (engine/buffers_voices.h). Lines hold floats, tapes 16-bit
// samples.
//
// Audio thread only (called by the tick for the current entry). Real-time safe.
#pragma once

#include <span>

#include "engine/routines_arith.h"

// The footprints of the kinds in this file. Test Module keeps to its state words alone; the
// others also use memory pointers in their slots and are checked with laid-out buffers.
std::span<const RoutineSlotUse> TestModuleSlotUse();
std::span<const RoutineSlotUse> DelaySlotUse();

// The "Mod. Delay" routine of interpolation setting `mode`: 0 none, 1 linear; null for any
// other setting (the routine in place stays).
AudioRoutine ModDelayRoutineOf(int mode);

void StaticDelayRoutine(TEngineCore& engine);    // "Static Delay"
void DiffuserDelayRoutine(TEngineCore& engine);  // "Diffuser Delay"
// "Mod. Delay": linear (the kind's table entry) and without interpolation.
void ModDelayRoutine(TEngineCore& engine);
void ModDelayStepRoutine(TEngineCore& engine);
void Tapedeck1Routine(TEngineCore& engine);   // "Tapedeck 1"
void Tapedeck2Routine(TEngineCore& engine);   // "Tapedeck 2"
void GrainDelayRoutine(TEngineCore& engine);  // "GrainDelay"
void TestModuleRoutine(TEngineCore& engine);  // "Test Module"

// The routine of each kind of this family, for the routine table.
inline constexpr KindRoutineRow kDelayRoutines[] = {
    {kIndexStaticDelay, &StaticDelayRoutine}, {kIndexTapedeck1, &Tapedeck1Routine},
    {kIndexTapedeck2, &Tapedeck2Routine},     {kIndexModDelay, &ModDelayRoutine},
    {kIndexTestModule, &TestModuleRoutine},   {kIndexDiffuserDelay, &DiffuserDelayRoutine},
    {kIndexGrainDelay, &GrainDelayRoutine},
};
