// Envelope kinds of group 0, with the test envelope "Test Module".
//
// Constant data only, in the units the engine's setters and routines expect, with the rows
// this family adds to the catalogue's index tables (catalogue_index.cpp assembles them).
#pragma once

#include "model/catalogue_ports.h"

namespace catalogue {

// Help texts shared by several kinds of this file.
inline constexpr char kHelpAttackGate[] =
    "Gate: a value above 0 starts the attack towards that value, 0 starts the release.";
// This is a log-time scale. By the stated rule, 60 steps are ten doublings of 6, so 0 is 1 s /
// 1024, about 0.98 ms. 54 gives 0.5 s, 48 gives 0.25 s, and the top value 63.5 gives about 1.5 s.
inline constexpr char kHelpAttack[] =
    "Attack time (0 to 63.5; 0 is about 1 ms, 60 is 1 s, 6 more doubles the time).";
// This uses the same scale as attack: a value of 66 would be 2 s, but the range stops at 63.5. The
// text is used for the R port of every release-capable kind in this file.
inline constexpr char kHelpRelease[] =
    "Release time (0 to 63.5; 0 is about 1 ms, 60 is 1 s, 6 more doubles the time).";
// This uses the same time scale as attack and release. The ADBR and DBR kinds do not use it for
// their two decays, because their help texts add where each decay applies.
inline constexpr char kHelpDecay[] =
    "Decay time (0 to 63.5; 0 is about 1 ms, 60 is 1 s, 6 more doubles the time).";
// This is used with kSetDecayEnvelopeGate by the kinds that have no attack (DR, DSR, DBR). The
// envelope jumps straight to the gate value, while kHelpAttackGate describes a rise towards it.
inline constexpr char kHelpDecayGate[] =
    "Gate: a value above 0 restarts the envelope at that value, 0 starts the release.";
// Used by the trigger-driven kinds (H, HR, D, AD). Their trigger is an audio port in slot 0, so it
// is read as a signal crossing above 0 and not as an event.
inline constexpr char kHelpEnvTrigger[] = "Trigger: starts the envelope when it rises above 0.";
// Amplitude is an audio port in slot 1 for every trigger-driven kind. Because of that, it can be
// modulated at audio rate, unlike the event-set times.
inline constexpr char kHelpEnvAmpl[] = "Amplitude of the envelope (0 to 1).";

// Trigger and amplitude are audio slots 0 and 1, and the hold time is a poly event through
// kSetEnvelopeHold. The hold help text is written out here and again in HR, instead of being
// shared like the other time texts.
inline constexpr PortDescriptor kHEnvIn[] = {
    InPort("T", kPolyAudio, 0, "Trigger", kTriggerButton, kHelpEnvTrigger),
    InPort("A", kPolyAudio, 1, "Ampl", kAmpl, kHelpEnvAmpl),
    InPort("H", kPolyEvent, kSetEnvelopeHold, "Hold", kHold,
           "Hold time (0 to 63.5; 0 is about 1 ms, 60 is 1 s, 6 more doubles the time)."),
};
// Every envelope kind in this file that has ports shares this single output in slot 0, except Test
// Module, which declares its own.
inline constexpr PortDescriptor kEnvelopeOut[] = {
    OutPort("Out", kPolyAudio, 0, "Output for the envelope signal."),
};
// Group 0, index 32: "H - Env".
inline constexpr ModuleDescriptor kHEnv{
    .name = "H - Env",
    .inPorts = kHEnvIn,
    .outPorts = kEnvelopeOut,
    .stateValues = 5,
    .help =
        "Hold envelope: a rising trigger opens it at full level for "
        "the hold time, then it closes.",
    .ui = {.insert = {183, "H", InsertMenu::Envelope, 0}}};

// This is the H - Env layout with a release event added after hold. The descriptor's stateValues
// also grows, from 5 to 6.
inline constexpr PortDescriptor kHrEnvIn[] = {
    InPort("T", kPolyAudio, 0, "Trigger", kTriggerButton, kHelpEnvTrigger),
    InPort("A", kPolyAudio, 1, "Ampl", kAmpl, kHelpEnvAmpl),
    InPort("H", kPolyEvent, kSetEnvelopeHold, "Hold", kHold,
           "Hold time (0 to 63.5; 0 is about 1 ms, 60 is 1 s, 6 more doubles the time)."),
    InPort("R", kPolyEvent, kSetEnvelopeRelease, "Release", kRelease, kHelpRelease),
};
// Group 0, index 33: "HR - Env".
inline constexpr ModuleDescriptor kHrEnv{
    .name = "HR - Env",
    .inPorts = kHrEnvIn,
    .outPorts = kEnvelopeOut,
    .stateValues = 6,
    .help =
        "Hold-release envelope: full level for the hold time after a "
        "rising trigger, then an exponential release.",
    .ui = {.insert = {184, "HR", InsertMenu::Envelope, 1}}};

// This kind is driven only by events: a gate, plus attack and release through their setters. It
// has no trigger or amplitude audio port, and the gate value itself sets the peak.
inline constexpr PortDescriptor kArEnvIn[] = {
    InPort("G", kPolyEvent, kSetEnvelopeGate, "Gate", kGateButton, kHelpAttackGate),
    InPort("A", kPolyEvent, kSetEnvelopeAttack, "Attack", kAttack, kHelpAttack),
    InPort("R", kPolyEvent, kSetEnvelopeRelease, "Release", kRelease, kHelpRelease),
};
// Group 0, index 34: "AR - Env".
inline constexpr ModuleDescriptor kArEnv{
    .name = "AR - Env",
    .inPorts = kArEnvIn,
    .outPorts = kEnvelopeOut,
    .stateValues = 9,
    .help =
        "Attack-release envelope: rises to the gate value while the "
        "gate is on and releases when it goes off.",
    .ui = {.insert = {186, "AR", InsertMenu::Envelope, 7}}};

// This uses the same trigger and amplitude audio slots as H - Env. Hold is replaced by a decay
// event through kSetEnvelopeDecay, which AR, DR and the other decaying kinds also use.
inline constexpr PortDescriptor kDEnvIn[] = {
    InPort("T", kPolyAudio, 0, "Trigger", kTriggerButton, kHelpEnvTrigger),
    InPort("A", kPolyAudio, 1, "Ampl", kAmpl, kHelpEnvAmpl),
    InPort("D", kPolyEvent, kSetEnvelopeDecay, "Decay", kDecay, kHelpDecay),
};
// Group 0, index 35: "D - Env".
inline constexpr ModuleDescriptor kDEnv{
    .name = "D - Env",
    .inPorts = kDEnvIn,
    .outPorts = kEnvelopeOut,
    .stateValues = 4,
    .help = "Decay envelope: jumps to full level on a rising trigger and decays exponentially.",
    .ui = {.insert = {187, "D", InsertMenu::Envelope, 2}}};

// This uses kSetDecayEnvelopeGate rather than kSetEnvelopeGate, since there is no attack stage.
// Decay and release reuse the shared envelope setters.
inline constexpr PortDescriptor kDrEnvIn[] = {
    InPort("G", kPolyEvent, kSetDecayEnvelopeGate, "Gate", kGateButton, kHelpDecayGate),
    InPort("D", kPolyEvent, kSetEnvelopeDecay, "Decay", kDecay, kHelpDecay),
    InPort("R", kPolyEvent, kSetEnvelopeRelease, "Release", kRelease, kHelpRelease),
};
// Group 0, index 36: "DR - Env".
inline constexpr ModuleDescriptor kDrEnv{
    .name = "DR - Env",
    .inPorts = kDrEnvIn,
    .outPorts = kEnvelopeOut,
    .stateValues = 9,
    .help =
        "Decay-release envelope: starts at the gate value, decays "
        "while the gate is on and releases when it goes off.",
    .ui = {.insert = {188, "DR", InsertMenu::Envelope, 3}}};

// Sustain is a kUnitMiddle event through kSetEnvelopeSustain and is scaled by the gate. For
// example, a gate of 0.8 with sustain 0.5 settles at 0.4.
inline constexpr PortDescriptor kDsrEnvIn[] = {
    InPort("G", kPolyEvent, kSetDecayEnvelopeGate, "Gate", kGateButton, kHelpDecayGate),
    InPort("D", kPolyEvent, kSetEnvelopeDecay, "Decay", kDecay, kHelpDecay),
    InPort("S", kPolyEvent, kSetEnvelopeSustain, "Sustain", kUnitMiddle,
           "Sustain level, relative to the gate value (0 to 1)."),
    InPort("R", kPolyEvent, kSetEnvelopeRelease, "Release", kRelease, kHelpRelease),
};
// Group 0, index 37: "DSR - Env".
inline constexpr ModuleDescriptor kDsrEnv{
    .name = "DSR - Env",
    .inPorts = kDsrEnvIn,
    .outPorts = kEnvelopeOut,
    .stateValues = 9,
    .help =
        "Decay-sustain-release envelope: starts at the gate value "
        "and decays to the sustain level while the gate is on.",
    .ui = {.insert = {189, "DSR", InsertMenu::Envelope, 4}}};

// This is the AR layout with decay and sustain inserted between attack and release. All five
// controls are poly events on the shared envelope setters.
inline constexpr PortDescriptor kAdsrEnvIn[] = {
    InPort("G", kPolyEvent, kSetEnvelopeGate, "Gate", kGateButton, kHelpAttackGate),
    InPort("A", kPolyEvent, kSetEnvelopeAttack, "Attack", kAttack, kHelpAttack),
    InPort("D", kPolyEvent, kSetEnvelopeDecay, "Decay", kDecay, kHelpDecay),
    InPort("S", kPolyEvent, kSetEnvelopeSustain, "Sustain", kUnitMiddle,
           "Sustain level, relative to the gate value (0 to 1)."),
    InPort("R", kPolyEvent, kSetEnvelopeRelease, "Release", kRelease, kHelpRelease),
};
// Group 0, index 38: "ADSR - Env".
inline constexpr ModuleDescriptor kAdsrEnv{
    .name = "ADSR - Env",
    .inPorts = kAdsrEnvIn,
    .outPorts = kEnvelopeOut,
    .stateValues = 9,
    .help = "Attack-decay-sustain-release envelope driven by a gate event.",
    .ui = {.insert = {191, "ADSR", InsertMenu::Envelope, 8}}};

// The breakpoint reuses kSetEnvelopeSustain, the setter behind the sustain in ADSR. The second
// decay has its own setter, kSetEnvelopeDecay2. For example, with a gate of 0.8 and a breakpoint
// of 0.5, Decay 1 runs down to 0.4 and Decay 2 runs from there.
inline constexpr PortDescriptor kAdbrEnvIn[] = {
    InPort("G", kPolyEvent, kSetEnvelopeGate, "Gate", kGateButton, kHelpAttackGate),
    InPort("A", kPolyEvent, kSetEnvelopeAttack, "Attack", kAttack, kHelpAttack),
    InPort("D1", kPolyEvent, kSetEnvelopeDecay, "Decay 1", kDecay,
           "Decay time above the breakpoint (0 to 63.5; 0 is about 1 ms, 60 is 1 s, 6 more doubles "
           "the time)."),
    InPort("B", kPolyEvent, kSetEnvelopeSustain, "Breakp.", kUnitMiddle,
           "Level where Decay 1 changes to Decay 2, relative to the gate value (0 to 1)."),
    InPort("D2", kPolyEvent, kSetEnvelopeDecay2, "Decay 2", kDecay,
           "Decay time below the breakpoint (0 to 63.5; 0 is about 1 ms, 60 is 1 s, 6 more doubles "
           "the time)."),
    InPort("R", kPolyEvent, kSetEnvelopeRelease, "Release", kRelease, kHelpRelease),
};
// Group 0, index 39: "ADBR - Env".
inline constexpr ModuleDescriptor kAdbrEnv{
    .name = "ADBR - Env",
    .inPorts = kAdbrEnvIn,
    .outPorts = kEnvelopeOut,
    .stateValues = 10,
    .help =
        "Attack-decay-breakpoint-release envelope: after the attack it decays with Decay 1 down to "
        "the breakpoint, then with Decay 2.",
    .ui = {.insert = {192, "ADBR", InsertMenu::Envelope, 9}}};

// This is ADBR without the attack, so the gate is kSetDecayEnvelopeGate and the envelope starts at
// the gate value. The breakpoint and second decay are wired as in ADBR.
inline constexpr PortDescriptor kDbrEnvIn[] = {
    InPort("G", kPolyEvent, kSetDecayEnvelopeGate, "Gate", kGateButton, kHelpDecayGate),
    InPort("D1", kPolyEvent, kSetEnvelopeDecay, "Decay 1", kDecay,
           "Decay time above the breakpoint (0 to 63.5; 0 is about 1 ms, 60 is 1 s, 6 more doubles "
           "the time)."),
    InPort("B", kPolyEvent, kSetEnvelopeSustain, "Breakp.", kUnitMiddle,
           "Level where Decay 1 changes to Decay 2, relative to the gate value (0 to 1)."),
    InPort("D2", kPolyEvent, kSetEnvelopeDecay2, "Decay 2", kDecay,
           "Decay time below the breakpoint (0 to 63.5; 0 is about 1 ms, 60 is 1 s, 6 more doubles "
           "the time)."),
    InPort("R", kPolyEvent, kSetEnvelopeRelease, "Release", kRelease, kHelpRelease),
};
// Group 0, index 95: "DBR - Env".
inline constexpr ModuleDescriptor kDbrEnv{
    .name = "DBR - Env",
    .inPorts = kDbrEnvIn,
    .outPorts = kEnvelopeOut,
    .stateValues = 10,
    .help =
        "Decay-breakpoint-release envelope: starts at the gate value, decays with Decay 1 down to "
        "the breakpoint, then with Decay 2.",
    .ui = {.insert = {190, "DBR", InsertMenu::Envelope, 5}}};

// Trigger and amplitude are audio slots 0 and 1, followed by attack and decay events on the shared
// setters. This puts the attack stage into a trigger-driven kind instead of a gate-driven one.
inline constexpr PortDescriptor kAdEnvIn[] = {
    InPort("T", kPolyAudio, 0, "Trig", kTriggerButton, kHelpEnvTrigger),
    InPort("A", kPolyAudio, 1, "Ampl", kAmpl, kHelpEnvAmpl),
    InPort("A", kPolyEvent, kSetEnvelopeAttack, "Attack", kAttack, kHelpAttack),
    InPort("D", kPolyEvent, kSetEnvelopeDecay, "Decay", kDecay, kHelpDecay),
};
// Group 0, index 132: "AD - Env".
inline constexpr ModuleDescriptor kAdEnv{
    .name = "AD - Env",
    .inPorts = kAdEnvIn,
    .outPorts = kEnvelopeOut,
    .stateValues = 6,
    .help =
        "Attack-decay envelope: a rising trigger starts the attack to full level, then it decays.",
    .ui = {.insert = {185, "AD", InsertMenu::Envelope, 6}}};

// Group 0, index 165: "EventH - Env".
inline constexpr ModuleDescriptor kEventHEnv{
    .name = "EventH - Env",
};

// There are 17 ports, each bound to its own kSetTestModule setter. They are declared with
// UserInPort and have empty help texts. The control types reuse the envelope ones (kAttack,
// kDecay, kUnitMiddle) next to pitch, amplitude, cutoff and signal controls.
inline constexpr PortDescriptor kTestModuleIn[] = {
    UserInPort("G", kPolyEvent, kSetTestModuleGate, "G", kGateButton, ""),
    UserInPort("FA", kPolyEvent, kSetTestModuleAttack, "FA", kAttack, ""),
    UserInPort("FDR", kPolyEvent, kSetTestModuleDecay, "FDR", kDecay, ""),
    UserInPort("FS", kPolyEvent, kSetTestModuleSustain, "FS", kUnitMiddle, ""),
    UserInPort("FAm", kPolyEvent, kSetTestModuleFAm, "FAm", kUnit, ""),
    UserInPort("FPi", kPolyEvent, kSetTestModuleFPi, "FPi", kCutoff, ""),
    UserInPort("FRe", kPolyEvent, kSetTestModuleFRe, "FRe", kUnit, ""),
    UserInPort("P1", kPolyEvent, kSetTestModuleP1, "P1", kPitch, ""),
    UserInPort("A1", kPolyEvent, kSetTestModuleA1, "A1", kAmpl, ""),
    UserInPort("W1", kPolyEvent, kSetTestModuleW1, "W1", kSignal, ""),
    UserInPort("P2", kPolyEvent, kSetTestModuleP2, "P2", kPitch, ""),
    UserInPort("A2", kPolyEvent, kSetTestModuleA2, "A2", kAmpl, ""),
    UserInPort("P3", kPolyEvent, kSetTestModuleP3, "P3", kPitch, ""),
    UserInPort("A3", kPolyEvent, kSetTestModuleA3, "A3", kAmpl, ""),
    UserInPort("AA", kPolyEvent, kSetTestModuleAA, "AA", kAttack, ""),
    UserInPort("ADR", kPolyEvent, kSetTestModuleADR, "ADR", kDecay, ""),
    UserInPort("AS", kPolyEvent, kSetTestModuleAS, "AS", kUnitMiddle, ""),
};
// This single output in slot 0 is declared with UserOutPort, so it is kept apart from the shared
// kEnvelopeOut.
inline constexpr PortDescriptor kTestModuleOut[] = {
    UserOutPort("0ut", kPolyAudio, 0, ""),
};
// Group 0, index 129: "Test Module".
inline constexpr ModuleDescriptor kTestModule{
    .name = "Test Module",
    .inPorts = kTestModuleIn,
    .outPorts = kTestModuleOut,
    .stateValues = 10,
};

// The index rows of the envelope kinds, for the group 0 table.
inline constexpr KindRow kEnvelopeKinds[] = {
    {kIndexHEnv, &kHEnv},       {kIndexHrEnv, &kHrEnv},
    {kIndexArEnv, &kArEnv},     {kIndexDEnv, &kDEnv},
    {kIndexDrEnv, &kDrEnv},     {kIndexDsrEnv, &kDsrEnv},
    {kIndexAdsrEnv, &kAdsrEnv}, {kIndexAdbrEnv, &kAdbrEnv},
    {kIndexDbrEnv, &kDbrEnv},   {kIndexTestModule, &kTestModule},
    {kIndexAdEnv, &kAdEnv},     {kIndexEventHEnv, &kEventHEnv},
};

}  // namespace catalogue
