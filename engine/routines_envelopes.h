// Audio routines of the envelope kinds.
//
// Gate envelopes ("ADSR - Env", "AR - Env", "DR - Env", "DSR - Env", "ADBR - Env",
// "DBR - Env") have no audio inputs: their setters turn the gate and the times into a peak
// level, an attack step and per-sample decay and release factors, and start and end the
// phases; the routine only moves the level one frame on. Trigger envelopes ("D - Env",
// "H - Env", "HR - Env", "AD - Env") watch an audio trigger for rising edges themselves and
// scale their level by an audio amplitude. Every decaying level gets kDecayBias added.
//
// Each routine computes one frame of every voice of the current entry. Audio thread only.
#pragma once

#include <span>

#include "engine/routines_arith.h"

void HEnvRoutine(TEngineCore& engine);     // "H - Env" (kind 32)
void HrEnvRoutine(TEngineCore& engine);    // "HR - Env" (33)
void ArEnvRoutine(TEngineCore& engine);    // "AR - Env" (34)
void DEnvRoutine(TEngineCore& engine);     // "D - Env" (35)
void DrEnvRoutine(TEngineCore& engine);    // "DR - Env" (36)
void DsrEnvRoutine(TEngineCore& engine);   // "DSR - Env" (37)
void AdsrEnvRoutine(TEngineCore& engine);  // "ADSR - Env" (38)
void AdbrEnvRoutine(TEngineCore& engine);  // "ADBR - Env" (39)
void DbrEnvRoutine(TEngineCore& engine);   // "DBR - Env" (95)
void AdEnvRoutine(TEngineCore& engine);    // "AD - Env" (132)
// "EventH - Env" (165) works through its setters alone; its routine does nothing.
void EventHEnvRoutine(TEngineCore& engine);

// The slots these routines touch, for the test against the catalogue's counts.
std::span<const RoutineSlotUse> EnvelopeSlotUse();

// The routine of each kind of this family, for the routine table.
inline constexpr KindRoutineRow kEnvelopeRoutines[] = {
    {kIndexHEnv, &HEnvRoutine},           {kIndexHrEnv, &HrEnvRoutine},
    {kIndexArEnv, &ArEnvRoutine},         {kIndexDEnv, &DEnvRoutine},
    {kIndexDrEnv, &DrEnvRoutine},         {kIndexDsrEnv, &DsrEnvRoutine},
    {kIndexAdsrEnv, &AdsrEnvRoutine},     {kIndexAdbrEnv, &AdbrEnvRoutine},
    {kIndexDbrEnv, &DbrEnvRoutine},       {kIndexAdEnv, &AdEnvRoutine},
    {kIndexEventHEnv, &EventHEnvRoutine},
};
