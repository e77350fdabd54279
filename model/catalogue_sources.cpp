// The MIDI and panel sources of group 1: constant, fader, button and the MIDI event sources.
//
// Constant data only, in the units the engine's setters and routines expect; the lookup that
// reaches these descriptors is in catalogue.cpp.
#include "model/catalogue_ports.h"
#include "model/catalogue_tables.h"

namespace catalogue {

// Every output label in this file is empty; per the help text, the value appears in the module
// label instead. This descriptor shows the common pattern of the file: no inputs, one event
// record, no audio inputs, icon 0 and fixed ports.
constexpr PortDescriptor kConstantOut[] = {
    OutPort("", kMonoEvent, 0, "Output for the constant value. The value is shown in the label."),
};
// Group 1, index 0: "1".
constexpr ModuleDescriptor kConstant{.name = "1",
                                     .nameEditable = true,
                                     .iconId = 0,
                                     .inPorts = {},
                                     .outPorts = kConstantOut,
                                     .classCode = kClassOrdinary,
                                     .eventRecords = 1,
                                     .audioInputs = 0,
                                     .stateValues = 1,
                                     .monoDefault = true,
                                     .monoSwitchable = false,
                                     .fixedPorts = true,
                                     .infoEditable = false,
                                     .help = "Source for a constant event/audio signal."};

// Fader and Button are the only sources here with a class code of their own and with infoEditable
// set. The Fader's help text is empty.
constexpr PortDescriptor kFaderOut[] = {
    OutPort("", kMonoEvent, 0, "Output for the control value."),
};
// Group 1, index 1: "Fader".
constexpr ModuleDescriptor kFader{.name = "Fader",
                                  .nameEditable = true,
                                  .iconId = 0,
                                  .inPorts = {},
                                  .outPorts = kFaderOut,
                                  .classCode = kClassFader,
                                  .eventRecords = 1,
                                  .audioInputs = 0,
                                  .stateValues = 1,
                                  .monoDefault = true,
                                  .monoSwitchable = false,
                                  .fixedPorts = true,
                                  .infoEditable = true,
                                  .help = ""};

// Shared by ST Gate and Sel. Gate, both mono. ST Gate keeps two state values where most sources
// keep one; only Spread does the same. With keys pressed in the order C then E, releasing C turns
// the gate off even while E is held, since C was the first key.
constexpr PortDescriptor kMonoGateOut[] = {
    OutPort("", kMonoEvent, 0, "Output for the gate value."),
};
// Group 1, index 3: "ST Gate".
constexpr ModuleDescriptor kStGate{.name = "ST Gate",
                                   .nameEditable = true,
                                   .iconId = 0,
                                   .inPorts = {},
                                   .outPorts = kMonoGateOut,
                                   .classCode = kClassOrdinary,
                                   .eventRecords = 1,
                                   .audioInputs = 0,
                                   .stateValues = 2,
                                   .monoDefault = true,
                                   .monoSwitchable = false,
                                   .fixedPorts = true,
                                   .infoEditable = false,
                                   .help =
                                       "Single-trigger gate from MIDI notes: on with the first "
                                       "held key, off when that key is released."};

// Shared by On. Vel and Off Vel. Every source here with a poly output, these included, sets
// monoDefault false and monoSwitchable true, while every mono source sets the reverse.
constexpr PortDescriptor kVelocityOut[] = {
    OutPort("", kPolyEvent, 0, "Output for the velocity value."),
};
// Group 1, index 4: "On. Vel".
constexpr ModuleDescriptor kOnVelocity{
    .name = "On. Vel",
    .nameEditable = true,
    .iconId = 0,
    .inPorts = {},
    .outPorts = kVelocityOut,
    .classCode = kClassOrdinary,
    .eventRecords = 1,
    .audioInputs = 0,
    .stateValues = 1,
    .monoDefault = false,
    .monoSwitchable = true,
    .fixedPorts = true,
    .infoEditable = false,
    .help = "Note-on velocity of each voice, mapped to the module range."};

// Group 1, index 5: "Off Vel.".
constexpr ModuleDescriptor kOffVelocity{
    .name = "Off Vel.",
    .nameEditable = true,
    .iconId = 0,
    .inPorts = {},
    .outPorts = kVelocityOut,
    .classCode = kClassOrdinary,
    .eventRecords = 1,
    .audioInputs = 0,
    .stateValues = 1,
    .monoDefault = false,
    .monoSwitchable = true,
    .fixedPorts = true,
    .infoEditable = false,
    .help = "Note-off (release) velocity of each voice, mapped to the module range."};

// Per voice, a key whose velocity maps to 0.7 gives 0.7 while held and 0 after release, so a
// release returns the gate to 0 whatever the velocity.
constexpr PortDescriptor kGateOut[] = {
    OutPort("", kPolyEvent, 0, "Output for the gate value."),
};
// Group 1, index 6: "Gate".
constexpr ModuleDescriptor kGate{.name = "Gate",
                                 .nameEditable = true,
                                 .iconId = 0,
                                 .inPorts = {},
                                 .outPorts = kGateOut,
                                 .classCode = kClassOrdinary,
                                 .eventRecords = 1,
                                 .audioInputs = 0,
                                 .stateValues = 1,
                                 .monoDefault = false,
                                 .monoSwitchable = true,
                                 .fixedPorts = true,
                                 .infoEditable = false,
                                 .help =
                                     "Gate of each voice from MIDI notes: the velocity value while "
                                     "the key is held, 0 after release."};

// Values are in semitones, so one octave is 12. Because unison spread is included, two voices of
// one note can carry different pitches.
constexpr PortDescriptor kNotePitchOut[] = {
    OutPort("", kPolyEvent, 0, "Output for the note pitch in semitones."),
};
// Group 1, index 7: "NotePitch".
constexpr ModuleDescriptor kNotePitch{
    .name = "NotePitch",
    .nameEditable = true,
    .iconId = 0,
    .inPorts = {},
    .outPorts = kNotePitchOut,
    .classCode = kClassOrdinary,
    .eventRecords = 1,
    .audioInputs = 0,
    .stateValues = 1,
    .monoDefault = false,
    .monoSwitchable = true,
    .fixedPorts = true,
    .infoEditable = false,
    .help =
        "Note pitch of each voice in semitones, with the instrument's tuning and unison spread."};

// Group 1, index 8: "Sel. Gate".
constexpr ModuleDescriptor kSelGate{.name = "Sel. Gate",
                                    .nameEditable = true,
                                    .iconId = 0,
                                    .inPorts = {},
                                    .outPorts = kMonoGateOut,
                                    .classCode = kClassOrdinary,
                                    .eventRecords = 1,
                                    .audioInputs = 0,
                                    .stateValues = 1,
                                    .monoDefault = true,
                                    .monoSwitchable = false,
                                    .fixedPorts = true,
                                    .infoEditable = false,
                                    .help =
                                        "Gate of one chosen MIDI note: the velocity value while "
                                        "that key is held, 0 after release."};

// Gives one value per voice. SelPolyAt, further down, reads polyphonic aftertouch for one chosen
// note and sends it mono through kMonoAftertouchOut.
constexpr PortDescriptor kPolyAtOut[] = {
    OutPort("", kPolyEvent, 0, "Output for the aftertouch value."),
};
// Group 1, index 9: "Poly AT".
constexpr ModuleDescriptor kPolyAt{
    .name = "Poly AT",
    .nameEditable = true,
    .iconId = 0,
    .inPorts = {},
    .outPorts = kPolyAtOut,
    .classCode = kClassOrdinary,
    .eventRecords = 1,
    .audioInputs = 0,
    .stateValues = 1,
    .monoDefault = false,
    .monoSwitchable = true,
    .fixedPorts = true,
    .infoEditable = false,
    .help = "Polyphonic aftertouch of each voice's note, mapped to the module range."};

// Mapped with 0 in the middle: for a module range of -2 to 2, the bend wheel at its centre gives
// 0.
constexpr PortDescriptor kPitchBendOut[] = {
    OutPort("", kMonoEvent, 0, "Output for the pitch bend value."),
};
// Group 1, index 10: "PitchBend".
constexpr ModuleDescriptor kPitchBend{
    .name = "PitchBend",
    .nameEditable = true,
    .iconId = 0,
    .inPorts = {},
    .outPorts = kPitchBendOut,
    .classCode = kClassOrdinary,
    .eventRecords = 1,
    .audioInputs = 0,
    .stateValues = 1,
    .monoDefault = true,
    .monoSwitchable = false,
    .fixedPorts = true,
    .infoEditable = false,
    .help = "MIDI pitch bend, mapped to the module range (0 in the middle)."};

// Shared by Chan. AT and SelPolyAt, both mono with one state value.
constexpr PortDescriptor kMonoAftertouchOut[] = {
    OutPort("", kMonoEvent, 0, "Output for the aftertouch value."),
};
// Group 1, index 11: "Chan. AT".
constexpr ModuleDescriptor kChannelAt{
    .name = "Chan. AT",
    .nameEditable = true,
    .iconId = 0,
    .inPorts = {},
    .outPorts = kMonoAftertouchOut,
    .classCode = kClassOrdinary,
    .eventRecords = 1,
    .audioInputs = 0,
    .stateValues = 1,
    .monoDefault = true,
    .monoSwitchable = false,
    .fixedPorts = true,
    .infoEditable = false,
    .help = "MIDI channel aftertouch, mapped to the module range."};

// Nothing in this descriptor holds the controller number, so the same descriptor serves every
// chosen controller.
constexpr PortDescriptor kControllerOut[] = {
    OutPort("", kMonoEvent, 0, "Output for the controller value."),
};
// Group 1, index 12: "Controller".
constexpr ModuleDescriptor kController{
    .name = "Controller",
    .nameEditable = true,
    .iconId = 0,
    .inPorts = {},
    .outPorts = kControllerOut,
    .classCode = kClassOrdinary,
    .eventRecords = 1,
    .audioInputs = 0,
    .stateValues = 1,
    .monoDefault = true,
    .monoSwitchable = false,
    .fixedPorts = true,
    .infoEditable = false,
    .help = "MIDI controller of a chosen number, mapped to the module range."};

// Group 1, index 13: "SelPolyAT".
constexpr ModuleDescriptor kSelPolyAt{
    .name = "SelPolyAT",
    .nameEditable = true,
    .iconId = 0,
    .inPorts = {},
    .outPorts = kMonoAftertouchOut,
    .classCode = kClassOrdinary,
    .eventRecords = 1,
    .audioInputs = 0,
    .stateValues = 1,
    .monoDefault = true,
    .monoSwitchable = false,
    .fixedPorts = true,
    .infoEditable = false,
    .help = "Polyphonic aftertouch of one chosen note, mapped to the module range."};

// Its class code and its editable info set it apart from the MIDI sources. The low and high values
// named in the help are the only two values it sends.
constexpr PortDescriptor kButtonOut[] = {
    OutPort("", kMonoEvent, 0, "Output for the button value."),
};
// Group 1, index 17: "Button".
constexpr ModuleDescriptor kButton{.name = "Button",
                                   .nameEditable = true,
                                   .iconId = 0,
                                   .inPorts = {},
                                   .outPorts = kButtonOut,
                                   .classCode = kClassButton,
                                   .eventRecords = 1,
                                   .audioInputs = 0,
                                   .stateValues = 1,
                                   .monoDefault = true,
                                   .monoSwitchable = false,
                                   .fixedPorts = true,
                                   .infoEditable = true,
                                   .help = "Panel button: outputs its low or high value."};

// At 24 messages per quarter note, a tempo of 120 quarter notes per minute gives 48 clock events
// per second.
constexpr PortDescriptor kMidiClockOut[] = {
    OutPort("", kMonoEvent, 0, "Output for the clock events."),
};
// Group 1, index 18: "Clock".
constexpr ModuleDescriptor kMidiClock{
    .name = "Clock",
    .nameEditable = true,
    .iconId = 0,
    .inPorts = {},
    .outPorts = kMidiClockOut,
    .classCode = kClassOrdinary,
    .eventRecords = 1,
    .audioInputs = 0,
    .stateValues = 1,
    .monoDefault = true,
    .monoSwitchable = false,
    .fixedPorts = true,
    .infoEditable = false,
    .help = "MIDI clock: sends its value at each MIDI clock message (24 per quarter note)."};

// Start sends its own value when a MIDI start arrives, while Continue, below it, sends 1; both
// send 0 on stop.
constexpr PortDescriptor kMidiStartOut[] = {
    OutPort("", kMonoEvent, 0, "Output for the start events."),
};
// Group 1, index 19: "Start".
constexpr ModuleDescriptor kMidiStart{
    .name = "Start",
    .nameEditable = true,
    .iconId = 0,
    .inPorts = {},
    .outPorts = kMidiStartOut,
    .classCode = kClassOrdinary,
    .eventRecords = 1,
    .audioInputs = 0,
    .stateValues = 1,
    .monoDefault = true,
    .monoSwitchable = false,
    .fixedPorts = true,
    .infoEditable = false,
    .help = "MIDI start: sends its value when a MIDI start arrives and 0 on stop."};

// Same layout as Start; only the message it answers and the value it sends differ.
constexpr PortDescriptor kMidiContinueOut[] = {
    OutPort("", kMonoEvent, 0, "Output for the continue events."),
};
// Group 1, index 20: "Continue".
constexpr ModuleDescriptor kMidiContinue{
    .name = "Continue",
    .nameEditable = true,
    .iconId = 0,
    .inPorts = {},
    .outPorts = kMidiContinueOut,
    .classCode = kClassOrdinary,
    .eventRecords = 1,
    .audioInputs = 0,
    .stateValues = 1,
    .monoDefault = true,
    .monoSwitchable = false,
    .fixedPorts = true,
    .infoEditable = false,
    .help = "MIDI continue: sends 1 when a MIDI continue arrives and 0 on stop."};

// With a chosen number of 24 the pulse comes once per quarter note, and with 6 it comes four times
// per quarter note, in both cases only while the sequence runs.
constexpr PortDescriptor kMidiSyncOut[] = {
    OutPort("", kMonoEvent, 0, "Output for the clock pulses."),
};
// Group 1, index 21: "Sync".
constexpr ModuleDescriptor kMidiSync{.name = "Sync",
                                     .nameEditable = true,
                                     .iconId = 0,
                                     .inPorts = {},
                                     .outPorts = kMidiSyncOut,
                                     .classCode = kClassOrdinary,
                                     .eventRecords = 1,
                                     .audioInputs = 0,
                                     .stateValues = 1,
                                     .monoDefault = true,
                                     .monoSwitchable = false,
                                     .fixedPorts = true,
                                     .infoEditable = false,
                                     .help =
                                         "MIDI clock divider: sends a pulse every chosen number of "
                                         "MIDI clocks while the sequence runs."};

// Shared by RPN and NRPN, both mono with one state value.
constexpr PortDescriptor kParameterOut[] = {
    OutPort("", kMonoEvent, 0, "Output for the parameter value."),
};
// Group 1, index 22: "RPN".
constexpr ModuleDescriptor kRpn{.name = "RPN",
                                .nameEditable = true,
                                .iconId = 0,
                                .inPorts = {},
                                .outPorts = kParameterOut,
                                .classCode = kClassOrdinary,
                                .eventRecords = 1,
                                .audioInputs = 0,
                                .stateValues = 1,
                                .monoDefault = true,
                                .monoSwitchable = false,
                                .fixedPorts = true,
                                .infoEditable = false,
                                .help = "MIDI registered parameter (RPN) source."};

// Group 1, index 23: "NRPN".
constexpr ModuleDescriptor kNrpn{.name = "NRPN",
                                 .nameEditable = true,
                                 .iconId = 0,
                                 .inPorts = {},
                                 .outPorts = kParameterOut,
                                 .classCode = kClassOrdinary,
                                 .eventRecords = 1,
                                 .audioInputs = 0,
                                 .stateValues = 1,
                                 .monoDefault = true,
                                 .monoSwitchable = false,
                                 .fixedPorts = true,
                                 .infoEditable = false,
                                 .help = "MIDI non-registered parameter (NRPN) source."};

// Spread is the only source here that takes an input and whose name cannot be edited; its input
// uses the setter constant kSetSpreadIn as its index. With s at 0.1 and five unison voices, the
// offsets are 0, 0.1, -0.1, 0.2 and -0.2.
constexpr PortDescriptor kSpreadIn[] = {
    InPort("", kPolyEvent, kSetSpreadIn, "Spread", kSpreadStep,
           "Spread step s between unison voices (0 to 1, in the unit of the destination, for "
           "example semitones)."),
};
// Each voice gets its own offset at this poly output, in the unit of whatever it drives. Like ST
// Gate, this kind keeps two state values.
constexpr PortDescriptor kSpreadOut[] = {
    OutPort("", kPolyEvent, 0, "Output for the offset of each voice."),
};
// Group 1, index 24: "Spread".
constexpr ModuleDescriptor kSpread{.name = "Spread",
                                   .nameEditable = false,
                                   .iconId = 0,
                                   .inPorts = kSpreadIn,
                                   .outPorts = kSpreadOut,
                                   .classCode = kClassOrdinary,
                                   .eventRecords = 1,
                                   .audioInputs = 0,
                                   .stateValues = 2,
                                   .monoDefault = false,
                                   .monoSwitchable = true,
                                   .fixedPorts = true,
                                   .infoEditable = false,
                                   .help =
                                       "Unison spread: gives each unison voice of a note its own "
                                       "offset 0, +s, -s, +2s, -2s, ... for detuning."};

}  // namespace catalogue
