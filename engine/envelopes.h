// The envelope family: its state-word layout, audio routines, setters and the rows they add to
// the routine and setter tables.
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

#include "engine/routine_helpers.h"
#include "engine/setters.h"

// The state words of the envelope kinds. Word 0 is the output everywhere.
namespace envelope_words {
enum : int {
  kOut = 0,
  // Gate envelopes (and "Test Module"), from their setters:
  kDecay = 1,         // per-sample decay factor (first decay of the breakpoint kinds)
  kRelease = 2,       // per-sample release factor
  kAttackRate = 3,    // per-sample attack rate
  kSustainShare = 4,  // sustain share of the peak (breakpoint of the breakpoint kinds)
  kSustain = 5,       // sustain level: share x peak
  kPeak = 6,          // peak level; 0 while the gate is off (the gate value for "DBR - Env")
  kAttackStep = 7,    // added per frame while the attack runs; 0 when no attack runs
  kDecaying = 8,      // the part of the level above the sustain level, decaying
  kDecay2 = 9,        // second decay factor of the breakpoint kinds ("Decay 2")
  kPhase = 9,         // "Test Module": 1 attack, 0 decay, -1 release
  // Trigger envelopes: "D - Env" and "AD - Env" decay by kDecay, "HR - Env" releases by
  // kRelease, "AD - Env" attacks by kAttackRate.
  kElapsed = 1,        // "H", "HR": time since the trigger (s)
  kLastTrigger = 2,    // "D", "H", "AD": the trigger of the previous frame
  kLevel = 3,          // "D", "H", "HR": the level before the amplitude
  kHold = 4,           // "H", "HR": the hold time (s), from "Hold"
  kHrLastTrigger = 5,  // "HR": the trigger of the previous frame
  kAdAttacking = 4,    // "AD": 1 while the attack runs
  kAdLevel = 5,        // "AD": the level before the amplitude
};
}  // namespace envelope_words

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
// "Test Module": a gate envelope driven by its own gate and decay setters.
void TestModuleRoutine(TEngineCore& engine);

// The slots these routines touch, for the test against the catalogue's counts.
std::span<const RoutineSlotUse> EnvelopeSlotUse();
std::span<const RoutineSlotUse> TestModuleSlotUse();

// Setters (any thread, engine lock held; see engine/setters.h): times on the envelope time
// scale, the sustain share and the gates; "Test Module" has its own gate and decay.
void EnvelopeHold(CtrlSourceRec* r, int voice, float time) noexcept;
void EnvelopeAttack(CtrlSourceRec* r, int voice, float time) noexcept;
void EnvelopeDecay(CtrlSourceRec* r, int voice, float time) noexcept;
void EnvelopeDecay2(CtrlSourceRec* r, int voice, float time) noexcept;
void EnvelopeRelease(CtrlSourceRec* r, int voice, float time) noexcept;
void EnvelopeSustain(CtrlSourceRec* r, int voice, float share) noexcept;
void EnvelopeGate(CtrlSourceRec* r, int voice, float gate) noexcept;
void DecayEnvelopeGate(CtrlSourceRec* r, int voice, float gate) noexcept;
void TestModuleGate(CtrlSourceRec* r, int voice, float gate) noexcept;
void TestModuleDecay(CtrlSourceRec* r, int voice, float time) noexcept;

// The routine of each kind of this family, for the routine table.
inline constexpr KindRoutineRow kEnvelopeRoutines[] = {
    {kIndexHEnv, &HEnvRoutine},           {kIndexHrEnv, &HrEnvRoutine},
    {kIndexArEnv, &ArEnvRoutine},         {kIndexDEnv, &DEnvRoutine},
    {kIndexDrEnv, &DrEnvRoutine},         {kIndexDsrEnv, &DsrEnvRoutine},
    {kIndexAdsrEnv, &AdsrEnvRoutine},     {kIndexAdbrEnv, &AdbrEnvRoutine},
    {kIndexDbrEnv, &DbrEnvRoutine},       {kIndexAdEnv, &AdEnvRoutine},
    {kIndexEventHEnv, &EventHEnvRoutine}, {kIndexTestModule, &TestModuleRoutine},
};

// The setter of each setter number of this family, for the setter table.
inline constexpr SetterRow kEnvelopeSetters[] = {
    {kSetEnvelopeHold, &EnvelopeHold},       {kSetEnvelopeDecay2, &EnvelopeDecay2},
    {kSetEnvelopeGate, &EnvelopeGate},       {kSetEnvelopeAttack, &EnvelopeAttack},
    {kSetEnvelopeDecay, &EnvelopeDecay},     {kSetEnvelopeRelease, &EnvelopeRelease},
    {kSetEnvelopeSustain, &EnvelopeSustain}, {kSetDecayEnvelopeGate, &DecayEnvelopeGate},
    {kSetTestModuleGate, &TestModuleGate},   {kSetTestModuleAttack, &EnvelopeAttack},
    {kSetTestModuleDecay, &TestModuleDecay}, {kSetTestModuleSustain, &EnvelopeSustain},
    {kSetTestModuleFAm, &IgnoreEvent},       {kSetTestModuleFPi, &IgnoreEvent},
    {kSetTestModuleFRe, &IgnoreEvent},       {kSetTestModuleP1, &IgnoreEvent},
    {kSetTestModuleA1, &IgnoreEvent},        {kSetTestModuleW1, &IgnoreEvent},
    {kSetTestModuleP2, &IgnoreEvent},        {kSetTestModuleA2, &IgnoreEvent},
    {kSetTestModuleP3, &IgnoreEvent},        {kSetTestModuleA3, &IgnoreEvent},
    {kSetTestModuleAA, &IgnoreEvent},        {kSetTestModuleADR, &IgnoreEvent},
    {kSetTestModuleAS, &IgnoreEvent},
};
