// The MIDI and panel sources of group 1: constant, fader, button and the MIDI event sources.
//
// Constant data only, in the units the engine's setters and routines expect, with the rows
// this family adds to the catalogue's index tables (catalogue_index.cpp assembles them).
#pragma once

#include "model/catalogue_ports.h"

namespace catalogue {

// Output of Constant; like every output in this file it has an empty name and passes 0 as its
// third argument. The traits set only low to 1.0f, and per the help the value is shown in the
// module's label. Constant is the only kind here placed in the top insert menu.
inline constexpr PortDescriptor kConstantOut[] = {
    OutPort("", kMonoEvent, 0, "Output for the constant value. The value is shown in the label."),
};
// Group 1, index 0: "1".
inline constexpr ModuleDescriptor kConstant{
    .name = "1",
    .outPorts = kConstantOut,
    .stateValues = 1,
    .help = "Source for a constant event/audio signal.",
    .traits = {.low = 1.0f},
    .ui = {.insert = {101, "Constant", InsertMenu::Top, 0}, .dialog = kConstantDialog}};

// Output of Fader. Fader and Button are the only kinds in this file with a class code and the only
// ones in the panel insert menu, at positions 0 and 2. Fader is also the only one whose value
// table is kComputedValueTable; every other source here that sets a value table uses
// kStoredValueTable. Controller and SelPolyAT share its positionTable and stepSize traits.
inline constexpr PortDescriptor kFaderOut[] = {
    OutPort("", kMonoEvent, 0, "Output for the control value."),
};
// Group 1, index 1: "Fader".
inline constexpr ModuleDescriptor kFader{
    .name = "Fader",
    .outPorts = kFaderOut,
    .classCode = kClassFader,
    .stateValues = 1,
    .traits = {.positionTable = true, .valueTable = kComputedValueTable, .stepSize = true},
    .ui = {.insert = {102, "Fader", InsertMenu::Panel, 0}, .dialog = kFaderDialog}};

// Mono event output shared by ST Gate and Sel. Gate, so a change here changes both kinds. ST Gate
// and Spread are the only kinds of this file with a start trait and two state values. Per the
// help, ST Gate follows the first held key only: with C then E held, releasing C turns the output
// off even though E is still down.
inline constexpr PortDescriptor kMonoGateOut[] = {
    OutPort("", kMonoEvent, 0, "Output for the gate value."),
};
// Group 1, index 3: "ST Gate".
inline constexpr ModuleDescriptor kStGate{
    .name = "ST Gate",
    .outPorts = kMonoGateOut,
    .stateValues = 2,
    .help =
        "Single-trigger gate from MIDI notes: on with the first "
        "held key, off when that key is released.",
    .traits = {.start = kStartNoGateVoice, .valueTable = kStoredValueTable},
    .ui = {.insert = {106, "Single Trig. Gate", InsertMenu::Midi, 1}, .dialog = kMidiCaStgDialog}};

// Poly event output shared by On. Vel and Off Vel. The two kinds differ only in name, help text
// and insert entry (MIDI positions 5 and 6), and both open kMidiPolyDialog. The output is
// polyphonic, so each voice carries the velocity of its own note.
inline constexpr PortDescriptor kVelocityOut[] = {
    OutPort("", kPolyEvent, 0, "Output for the velocity value."),
};
// Group 1, index 4: "On. Vel".
inline constexpr ModuleDescriptor kOnVelocity{
    .name = "On. Vel",
    .outPorts = kVelocityOut,
    .stateValues = 1,
    .help = "Note-on velocity of each voice, mapped to the module range.",
    .traits = {.valueTable = kStoredValueTable},
    .ui = {.insert = {109, "On Velocity", InsertMenu::Midi, 5}, .dialog = kMidiPolyDialog}};

// Group 1, index 5: "Off Vel.".
inline constexpr ModuleDescriptor kOffVelocity{
    .name = "Off Vel.",
    .outPorts = kVelocityOut,
    .stateValues = 1,
    .help = "Note-off (release) velocity of each voice, mapped to the module range.",
    .traits = {.valueTable = kStoredValueTable},
    .ui = {.insert = {110, "Off Velocity", InsertMenu::Midi, 6}, .dialog = kMidiPolyDialog}};

// Poly event output of Gate. Per its help, a voice whose key is struck with velocity value v
// outputs v while the key is held and 0 after release, so one output carries both gate and
// velocity. Gate takes position 0 in the MIDI insert menu. The positions of this file's MIDI kinds
// run 0 to 14 without repeats, in an order unlike the group index.
inline constexpr PortDescriptor kGateOut[] = {
    OutPort("", kPolyEvent, 0, "Output for the gate value."),
};
// Group 1, index 6: "Gate".
inline constexpr ModuleDescriptor kGate{
    .name = "Gate",
    .outPorts = kGateOut,
    .stateValues = 1,
    .help =
        "Gate of each voice from MIDI notes: the velocity value while "
        "the key is held, 0 after release.",
    .traits = {.valueTable = kStoredValueTable},
    .ui = {.insert = {105, "Gate", InsertMenu::Midi, 0}, .dialog = kMidiPolyDialog}};

// Poly event output of NotePitch, in semitones. Its traits set low 0 and high 127, the span of
// MIDI note numbers. Per the help, the value already includes the instrument's tuning and any
// unison spread, so the voices of one note can differ.
inline constexpr PortDescriptor kNotePitchOut[] = {
    OutPort("", kPolyEvent, 0, "Output for the note pitch in semitones."),
};
// Group 1, index 7: "NotePitch".
inline constexpr ModuleDescriptor kNotePitch{
    .name = "NotePitch",
    .outPorts = kNotePitchOut,
    .stateValues = 1,
    .help =
        "Note pitch of each voice in semitones, with the instrument's tuning and unison spread.",
    .traits = {.low = 0.0f, .high = 127.0f, .valueTable = kStoredValueTable},
    .ui = {.insert = {108, "Note Pitch", InsertMenu::Midi, 3}, .dialog = kMidiPolyDialog}};

// Group 1, index 8: "Sel. Gate".
inline constexpr ModuleDescriptor kSelGate{
    .name = "Sel. Gate",
    .outPorts = kMonoGateOut,
    .stateValues = 1,
    .help =
        "Gate of one chosen MIDI note: the velocity value while "
        "that key is held, 0 after release.",
    .traits = {.valueTable = kStoredValueTable},
    .ui = {.insert = {107, "Sel. Note Gate", InsertMenu::Midi, 2}, .dialog = kSelNoteGateDialog}};

// Poly event output of Poly AT: each voice reports the aftertouch of its own note. SelPolyAT reads
// aftertouch for one chosen note and uses the mono kMonoAftertouchOut instead.
inline constexpr PortDescriptor kPolyAtOut[] = {
    OutPort("", kPolyEvent, 0, "Output for the aftertouch value."),
};
// Group 1, index 9: "Poly AT".
inline constexpr ModuleDescriptor kPolyAt{
    .name = "Poly AT",
    .outPorts = kPolyAtOut,
    .stateValues = 1,
    .help = "Polyphonic aftertouch of each voice's note, mapped to the module range.",
    .traits = {.valueTable = kStoredValueTable},
    .ui = {.insert = {111, "Poly Aftertouch", InsertMenu::Midi, 7}, .dialog = kMidiPolyDialog}};

// Mono output of PitchBend. The traits set low -2 and high 2, and the help maps the bend onto that
// range with 0 in the middle. A centred wheel gives 0, and the two ends give -2 and 2. The
// MIDI-out Pitchbend kind in catalogue_structure.h uses the same -2 to 2 range and the same
// kMidiPitchbendDialog.
inline constexpr PortDescriptor kPitchBendOut[] = {
    OutPort("", kMonoEvent, 0, "Output for the pitch bend value."),
};
// Group 1, index 10: "PitchBend".
inline constexpr ModuleDescriptor kPitchBend{
    .name = "PitchBend",
    .outPorts = kPitchBendOut,
    .stateValues = 1,
    .help = "MIDI pitch bend, mapped to the module range (0 in the middle).",
    .traits = {.low = -2.0f, .high = 2.0f, .valueTable = kStoredValueTable},
    .ui = {.insert = {112, "Pitchbend", InsertMenu::Midi, 4}, .dialog = kMidiPitchbendDialog}};

// Mono output shared by Chan. AT and SelPolyAT; each outputs a single value, one from channel
// aftertouch and one from the aftertouch of a chosen note. The two kinds open different dialogs:
// kMidiCaStgDialog, also used by ST Gate, and kCtrlSelAtDialog.
inline constexpr PortDescriptor kMonoAftertouchOut[] = {
    OutPort("", kMonoEvent, 0, "Output for the aftertouch value."),
};
// Group 1, index 11: "Chan. AT".
inline constexpr ModuleDescriptor kChannelAt{
    .name = "Chan. AT",
    .outPorts = kMonoAftertouchOut,
    .stateValues = 1,
    .help = "MIDI channel aftertouch, mapped to the module range.",
    .traits = {.valueTable = kStoredValueTable},
    .ui = {.insert = {113, "Ch. Aftertouch", InsertMenu::Midi, 8}, .dialog = kMidiCaStgDialog}};

// Mono output of Controller. kCtrlSelAtDialog serves Controller, SelPolyAT, RPN and NRPN, the
// kinds whose help speaks of a chosen number, note or parameter. Controller and SelPolyAT also
// share the traits positionTable, kStoredValueTable and stepSize.
inline constexpr PortDescriptor kControllerOut[] = {
    OutPort("", kMonoEvent, 0, "Output for the controller value."),
};
// Group 1, index 12: "Controller".
inline constexpr ModuleDescriptor kController{
    .name = "Controller",
    .outPorts = kControllerOut,
    .stateValues = 1,
    .help = "MIDI controller of a chosen number, mapped to the module range.",
    .traits = {.positionTable = true, .valueTable = kStoredValueTable, .stepSize = true},
    .ui = {.insert = {114, "Controller", InsertMenu::Midi, 9}, .dialog = kCtrlSelAtDialog}};

// Group 1, index 13: "SelPolyAT".
inline constexpr ModuleDescriptor kSelPolyAt{
    .name = "SelPolyAT",
    .outPorts = kMonoAftertouchOut,
    .stateValues = 1,
    .help = "Polyphonic aftertouch of one chosen note, mapped to the module range.",
    .traits = {.positionTable = true, .valueTable = kStoredValueTable, .stepSize = true},
    .ui = {.insert = {115, "Sel. Poly AT", InsertMenu::Midi, 10}, .dialog = kCtrlSelAtDialog}};

// Mono output of Button. Its traits set only positionTable, with no value table, and per the help
// it outputs just its low or high value.
inline constexpr PortDescriptor kButtonOut[] = {
    OutPort("", kMonoEvent, 0, "Output for the button value."),
};
// Group 1, index 17: "Button".
inline constexpr ModuleDescriptor kButton{
    .name = "Button",
    .outPorts = kButtonOut,
    .classCode = kClassButton,
    .stateValues = 1,
    .help = "Panel button: outputs its low or high value.",
    .traits = {.positionTable = true},
    .ui = {.insert = {104, "Button", InsertMenu::Panel, 2}, .dialog = kButtonDialog}};

// Mono output of Clock. Per its help it sends its value at each MIDI clock message, 24 per quarter
// note, so at 120 beats per minute that is 48 events a second. Its traits set low 1.0f, as do
// those of Constant, Start, Continue and Sync.
inline constexpr PortDescriptor kMidiClockOut[] = {
    OutPort("", kMonoEvent, 0, "Output for the clock events."),
};
// Group 1, index 18: "Clock".
inline constexpr ModuleDescriptor kMidiClock{
    .name = "Clock",
    .outPorts = kMidiClockOut,
    .stateValues = 1,
    .help = "MIDI clock: sends its value at each MIDI clock message (24 per quarter note).",
    .traits = {.low = 1.0f},
    .ui = {.insert = {116, "Clock", InsertMenu::Midi, 13}, .dialog = kMidiClockDialog}};

// Mono output of Start. Per its help it sends its value when a MIDI start arrives and 0 on stop.
// It sits at MIDI insert position 11 and is the only kind here with kMidiStartDialog.
inline constexpr PortDescriptor kMidiStartOut[] = {
    OutPort("", kMonoEvent, 0, "Output for the start events."),
};
// Group 1, index 19: "Start".
inline constexpr ModuleDescriptor kMidiStart{
    .name = "Start",
    .outPorts = kMidiStartOut,
    .stateValues = 1,
    .help = "MIDI start: sends its value when a MIDI start arrives and 0 on stop.",
    .traits = {.low = 1.0f},
    .ui = {.insert = {117, "Start/Stop", InsertMenu::Midi, 11}, .dialog = kMidiStartDialog}};

// Mono output of Continue. Unlike Start, its help says it sends 1 rather than its value. Its
// descriptor has no insert entry, only kMidiClockDialog, the dialog Clock also uses.
inline constexpr PortDescriptor kMidiContinueOut[] = {
    OutPort("", kMonoEvent, 0, "Output for the continue events."),
};
// Group 1, index 20: "Continue".
inline constexpr ModuleDescriptor kMidiContinue{
    .name = "Continue",
    .outPorts = kMidiContinueOut,
    .stateValues = 1,
    .help = "MIDI continue: sends 1 when a MIDI continue arrives and 0 on stop.",
    .traits = {.low = 1.0f},
    .ui = {.dialog = kMidiClockDialog}};

// Mono output of Sync, which per its help sends a pulse every chosen number of MIDI clocks while
// the sequence runs. At 24 clocks per quarter note, a choice of 3 gives eight pulses per quarter
// note. The traits syncA 12 and syncB 6 are the only sync traits set in this file.
inline constexpr PortDescriptor kMidiSyncOut[] = {
    OutPort("", kMonoEvent, 0, "Output for the clock pulses."),
};
// Group 1, index 21: "Sync".
inline constexpr ModuleDescriptor kMidiSync{
    .name = "Sync",
    .outPorts = kMidiSyncOut,
    .stateValues = 1,
    .help =
        "MIDI clock divider: sends a pulse every chosen number of "
        "MIDI clocks while the sequence runs.",
    .traits = {.low = 1.0f, .syncA = 12, .syncB = 6},
    .ui = {.insert = {283, "Sync", InsertMenu::Midi, 12}, .dialog = kMidiSyncDialog}};

// Mono output shared by RPN and NRPN. These two set no traits and no insert entry, only
// kCtrlSelAtDialog, and differ only in name and help.
inline constexpr PortDescriptor kParameterOut[] = {
    OutPort("", kMonoEvent, 0, "Output for the parameter value."),
};
// Group 1, index 22: "RPN".
inline constexpr ModuleDescriptor kRpn{.name = "RPN",
                                       .outPorts = kParameterOut,
                                       .stateValues = 1,
                                       .help = "MIDI registered parameter (RPN) source.",
                                       .ui = {.dialog = kCtrlSelAtDialog}};

// Group 1, index 23: "NRPN".
inline constexpr ModuleDescriptor kNrpn{.name = "NRPN",
                                        .outPorts = kParameterOut,
                                        .stateValues = 1,
                                        .help = "MIDI non-registered parameter (NRPN) source.",
                                        .ui = {.dialog = kCtrlSelAtDialog}};

// The only input port of this file. Its third argument is the setter kSetSpreadIn rather than 0,
// and it carries the step s from 0 to 1 in the destination's unit. For s = 0.1 and five unison
// voices of one note, the offsets 0, +s, -s, +2s, -2s come to 0, 0.1, -0.1, 0.2 and -0.2. Added to
// a pitch in semitones, these detune the voices around the note.
inline constexpr PortDescriptor kSpreadIn[] = {
    InPort("", kPolyEvent, kSetSpreadIn, "Spread", kSpreadStep,
           "Spread step s between unison voices (0 to 1, in the unit of the destination, for "
           "example semitones)."),
};
// Poly event output of Spread, one offset per voice. Spread is the only source here with an input
// and the only one with nameEditable set to false. kSourceKinds below has 21 rows, one for each
// descriptor of this file, each pairing an index constant with the descriptor's address.
inline constexpr PortDescriptor kSpreadOut[] = {
    OutPort("", kPolyEvent, 0, "Output for the offset of each voice."),
};
// Group 1, index 24: "Spread".
inline constexpr ModuleDescriptor kSpread{
    .name = "Spread",
    .nameEditable = false,
    .inPorts = kSpreadIn,
    .outPorts = kSpreadOut,
    .stateValues = 2,
    .help =
        "Unison spread: gives each unison voice of a note its own "
        "offset 0, +s, -s, +2s, -2s, ... for detuning.",
    .traits = {.start = kStartVoiceNumbers},
    .ui = {.insert = {308, "Unison Spread", InsertMenu::Midi, 14}, .dialog = kMonoModDialog}};

// The index rows of the sources, for the group 1 table.
inline constexpr KindRow kSourceKinds[] = {
    {kSourceConstant, &kConstant},
    {kSourceFader, &kFader},
    {kSourceSingleTriggerGate, &kStGate},
    {kSourceOnVelocity, &kOnVelocity},
    {kSourceOffVelocity, &kOffVelocity},
    {kSourceGate, &kGate},
    {kSourceNotePitch, &kNotePitch},
    {kSourceSelGate, &kSelGate},
    {kSourcePolyAftertouch, &kPolyAt},
    {kSourcePitchBend, &kPitchBend},
    {kSourceChannelAftertouch, &kChannelAt},
    {kSourceController, &kController},
    {kSourceSelPolyAftertouch, &kSelPolyAt},
    {kSourceButton, &kButton},
    {kSourceClock, &kMidiClock},
    {kSourceStart, &kMidiStart},
    {kSourceContinue, &kMidiContinue},
    {kSourceSync, &kMidiSync},
    {kSourceRpn, &kRpn},
    {kSourceNrpn, &kNrpn},
    {kSourceSpread, &kSpread},
};

}  // namespace catalogue
