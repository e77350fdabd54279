// Structure kinds: Macro, Instrument, the In and Out terminals, the switches of group 7,
// the audio driver's Audio In and Audio Out, and the group-0 kinds that only show or send
// values: comment, panel lamps and meters, MIDI outputs.
//
// Constant data only, in the units the engine's setters and routines expect, with the rows
// this family adds to the catalogue's index tables (catalogue_index.cpp assembles them).
#pragma once

#include <span>

#include "model/catalogue_ports.h"

namespace catalogue {

// Help texts shared by several kinds of this file.
inline constexpr char kHelpMasterTune[] = "Master tuning of the engine (semitones, -1 to 1).";
// Shared, with kHelpMasterTune above, by the Tun and Lvl inputs of all three Audio Out port
// arrays, so editing either string changes the help of every Audio Out variant. The level runs in
// dB from -60 to 0, so 0 is full level and -6 roughly halves the amplitude.
inline constexpr char kHelpMasterLevel[] = "Master level of the outputs (dB, -60 to 0).";

// Group 4, index 0: "Macro".
inline constexpr ModuleDescriptor kMacro{
    .name = "Macro",
    .iconId = 11139,
    .classCode = kClassMacro,
    .monoDefault = false,  // its ports come from its terminals
    .help = "Macro: modules grouped into one; its In and Out terminals make its ports.",
    .ui = {.dialog = kMacroDialog}};

// Output of the audio In terminal. In all four terminal arrays and every switch array below, the
// third argument is -1, where the driver, lamp, meter and MIDI-out ports use a slot number or
// setter. The audio and event In terminals share the name "In", so their group 5 index, 0 or 2,
// tells them apart, not the name. All four terminals set infoEditable.
inline constexpr PortDescriptor kAudioInTerminalOut[] = {
    OutPort("", kPolyAudio, -1, "Output of the audio in terminal."),
};
// Group 5, index 0: "In".
inline constexpr ModuleDescriptor kAudioInTerminal{
    .name = "In",
    .outPorts = kAudioInTerminalOut,
    .infoEditable = true,
    .help = "Audio in terminal.",
    .ui = {.insert = {248, "Audio In Port", InsertMenu::Terminal, 0}, .dialog = kMonoModDialog}};

// Output of the event In terminal, polyphonic like the audio one. Both In terminals open
// kMonoModDialog and sit at terminal insert positions 0 and 1; the Out terminals take positions 2
// and 3.
inline constexpr PortDescriptor kEventInTerminalOut[] = {
    OutPort("", kPolyEvent, -1, "Output of the event in terminal."),
};
// Group 5, index 2: "In".
inline constexpr ModuleDescriptor kEventInTerminal{
    .name = "In",
    .outPorts = kEventInTerminalOut,
    .infoEditable = true,
    .help = "Event in terminal.",
    .ui = {.insert = {249, "Event In Port", InsertMenu::Terminal, 1}, .dialog = kMonoModDialog}};

// Input of the audio Out terminal, from -1 to 1 under kSignal. The two Out terminals share the
// name "Out" and differ by group 6 index, 0 or 2.
inline constexpr PortDescriptor kAudioOutTerminalIn[] = {
    InPort("", kPolyAudio, -1, "Out", kSignal, "Input of the audio out terminal (-1 to 1)."),
};
// Group 6, index 0: "Out".
inline constexpr ModuleDescriptor kAudioOutTerminal{
    .name = "Out",
    .inPorts = kAudioOutTerminalIn,
    .infoEditable = true,
    .help = "Audio out terminal.",
    .ui = {.insert = {250, "Audio Out Port", InsertMenu::Terminal, 2}, .dialog = kMonoModDialog}};

// Input of the event Out terminal. Unlike the audio Out terminal it uses kUnit with a 0 to 1
// range, while the event switch inputs below keep kSignal and -1 to 1.
inline constexpr PortDescriptor kEventOutTerminalIn[] = {
    InPort("", kPolyEvent, -1, "Out", kUnit, "Input of the event out terminal (0 to 1)."),
};
// Group 6, index 2: "Out".
inline constexpr ModuleDescriptor kEventOutTerminal{
    .name = "Out",
    .inPorts = kEventOutTerminalIn,
    .infoEditable = true,
    .help = "Event out terminal.",
    .ui = {.insert = {251, "Event Out Port", InsertMenu::Terminal, 3}, .dialog = kMonoModDialog}};

// Single input of audio Switch 1. Its name is "In", not "In 1", so it cannot be a slice of
// kAudioSwitch8In. UserInPort is used for every switch input and for no other port in this file.
inline constexpr PortDescriptor kAudioSwitch1In[] = {
    UserInPort("In", kPolyAudio, -1, "In", kSignal, "Audio input (-1 to 1)."),
};
// Output shared by all seven audio switches, Switch 1 to 6 and Switch 8, so any change here
// applies to all of them. Per the help texts, Switch 1 turns one signal on or off, while the
// others pass one chosen input.
inline constexpr PortDescriptor kAudioSwitchOut[] = {
    OutPort("", kPolyAudio, -1, "Output for the selected audio signal."),
};
// Group 7, index 0: "Switch 1".
inline constexpr ModuleDescriptor kAudioSwitch1{
    .name = "Switch 1",
    .inPorts = kAudioSwitch1In,
    .outPorts = kAudioSwitchOut,
    .classCode = kClassSwitch,
    .help = "On/off switch for an audio signal, set on the panel.",
    .ui = {.insert = {252, "Audio Switch 1", InsertMenu::Panel, 3}, .dialog = kSwitchDialog}};

// Eight audio inputs shared by Switch 2 to 6 and Switch 8. Switch n takes std::span::first(n), the
// first n entries, so Switch 3 gets In 1 to In 3, while Switch 8 uses the whole array. The entries
// must stay in order, and the array must keep at least six, since first(6) requires that many.
inline constexpr PortDescriptor kAudioSwitch8In[] = {
    UserInPort("In 1", kPolyAudio, -1, "In 1", kSignal, "Audio input 1 (-1 to 1)."),
    UserInPort("In 2", kPolyAudio, -1, "In 2", kSignal, "Audio input 2 (-1 to 1)."),
    UserInPort("In 3", kPolyAudio, -1, "In 3", kSignal, "Audio input 3 (-1 to 1)."),
    UserInPort("In 4", kPolyAudio, -1, "In 4", kSignal, "Audio input 4 (-1 to 1)."),
    UserInPort("In 5", kPolyAudio, -1, "In 5", kSignal, "Audio input 5 (-1 to 1)."),
    UserInPort("In 6", kPolyAudio, -1, "In 6", kSignal, "Audio input 6 (-1 to 1)."),
    UserInPort("In 7", kPolyAudio, -1, "In 7", kSignal, "Audio input 7 (-1 to 1)."),
    UserInPort("In 8", kPolyAudio, -1, "In 8", kSignal, "Audio input 8 (-1 to 1)."),
};
// Group 7, index 1: "Switch 2".
inline constexpr ModuleDescriptor kAudioSwitch2{
    .name = "Switch 2",
    .iconId = 11195,
    .inPorts = std::span(kAudioSwitch8In).first(2),
    .outPorts = kAudioSwitchOut,
    .classCode = kClassSwitch,
    .help = "Switch that passes one of 2 audio signals, chosen on the panel.",
    .ui = {.insert = {253, "Audio Switch 2", InsertMenu::Panel, 4}, .dialog = kSwitchDialog}};

// Group 7, index 2: "Switch 3".
inline constexpr ModuleDescriptor kAudioSwitch3{
    .name = "Switch 3",
    .inPorts = std::span(kAudioSwitch8In).first(3),
    .outPorts = kAudioSwitchOut,
    .classCode = kClassSwitch,
    .help = "Switch that passes one of 3 audio signals, chosen on the panel.",
    .ui = {.insert = {254, "Audio Switch 3", InsertMenu::Panel, 5}, .dialog = kSwitchDialog}};

// Group 7, index 3: "Switch 4".
inline constexpr ModuleDescriptor kAudioSwitch4{
    .name = "Switch 4",
    .inPorts = std::span(kAudioSwitch8In).first(4),
    .outPorts = kAudioSwitchOut,
    .classCode = kClassSwitch,
    .help = "Switch that passes one of 4 audio signals, chosen on the panel.",
    .ui = {.insert = {255, "Audio Switch 4", InsertMenu::Panel, 6}, .dialog = kSwitchDialog}};

// Group 7, index 4: "Switch 5".
inline constexpr ModuleDescriptor kAudioSwitch5{
    .name = "Switch 5",
    .inPorts = std::span(kAudioSwitch8In).first(5),
    .outPorts = kAudioSwitchOut,
    .classCode = kClassSwitch,
    .help = "Switch that passes one of 5 audio signals, chosen on the panel.",
    .ui = {.insert = {256, "Audio Switch 5", InsertMenu::Panel, 7}, .dialog = kSwitchDialog}};

// Group 7, index 5: "Switch 6".
inline constexpr ModuleDescriptor kAudioSwitch6{
    .name = "Switch 6",
    .inPorts = std::span(kAudioSwitch8In).first(6),
    .outPorts = kAudioSwitchOut,
    .classCode = kClassSwitch,
    .help = "Switch that passes one of 6 audio signals, chosen on the panel.",
    .ui = {.insert = {257, "Audio Switch 6", InsertMenu::Panel, 8}, .dialog = kSwitchDialog}};

// Single input of event Switch 1. Like its audio counterpart it is named "In", so it is kept apart
// from kEventSwitch8In. The event switch inputs use kSignal with -1 to 1.
inline constexpr PortDescriptor kEventSwitch1In[] = {
    UserInPort("In", kPolyEvent, -1, "In", kSignal, "Event input (-1 to 1)."),
};
// Output shared by all seven event switches. Their panel insert positions run 10 to 16 with Switch
// 8 at 16, just as the audio switches run 3 to 9 with Switch 8 at 9. Their group 7 indices,
// however, put both Switch 8 kinds last, at 12 and 13.
inline constexpr PortDescriptor kEventSwitchOut[] = {
    OutPort("", kPolyEvent, -1, "Output for the selected event signal."),
};
// Group 7, index 6: "Switch 1".
inline constexpr ModuleDescriptor kEventSwitch1{
    .name = "Switch 1",
    .inPorts = kEventSwitch1In,
    .outPorts = kEventSwitchOut,
    .classCode = kClassSwitch,
    .help = "On/off switch for an event signal, set on the panel.",
    .ui = {.insert = {258, "Event Switch 1", InsertMenu::Panel, 10}, .dialog = kSwitchDialog}};

// Eight event inputs sliced like kAudioSwitch8In: event Switch n takes first(n), so Switch 5 gets
// In 1 to In 5. kSwitchKinds below lists all 14 switches, audio and event, each paired with its
// group 7 constant.
inline constexpr PortDescriptor kEventSwitch8In[] = {
    UserInPort("In 1", kPolyEvent, -1, "In 1", kSignal, "Event input 1 (-1 to 1)."),
    UserInPort("In 2", kPolyEvent, -1, "In 2", kSignal, "Event input 2 (-1 to 1)."),
    UserInPort("In 3", kPolyEvent, -1, "In 3", kSignal, "Event input 3 (-1 to 1)."),
    UserInPort("In 4", kPolyEvent, -1, "In 4", kSignal, "Event input 4 (-1 to 1)."),
    UserInPort("In 5", kPolyEvent, -1, "In 5", kSignal, "Event input 5 (-1 to 1)."),
    UserInPort("In 6", kPolyEvent, -1, "In 6", kSignal, "Event input 6 (-1 to 1)."),
    UserInPort("In 7", kPolyEvent, -1, "In 7", kSignal, "Event input 7 (-1 to 1)."),
    UserInPort("In 8", kPolyEvent, -1, "In 8", kSignal, "Event input 8 (-1 to 1)."),
};
// Group 7, index 7: "Switch 2".
inline constexpr ModuleDescriptor kEventSwitch2{
    .name = "Switch 2",
    .inPorts = std::span(kEventSwitch8In).first(2),
    .outPorts = kEventSwitchOut,
    .classCode = kClassSwitch,
    .help = "Switch that passes one of 2 event signals, chosen on the panel.",
    .ui = {.insert = {259, "Event Switch 2", InsertMenu::Panel, 11}, .dialog = kSwitchDialog}};

// Group 7, index 8: "Switch 3".
inline constexpr ModuleDescriptor kEventSwitch3{
    .name = "Switch 3",
    .inPorts = std::span(kEventSwitch8In).first(3),
    .outPorts = kEventSwitchOut,
    .classCode = kClassSwitch,
    .help = "Switch that passes one of 3 event signals, chosen on the panel.",
    .ui = {.insert = {260, "Event Switch 3", InsertMenu::Panel, 12}, .dialog = kSwitchDialog}};

// Group 7, index 9: "Switch 4".
inline constexpr ModuleDescriptor kEventSwitch4{
    .name = "Switch 4",
    .inPorts = std::span(kEventSwitch8In).first(4),
    .outPorts = kEventSwitchOut,
    .classCode = kClassSwitch,
    .help = "Switch that passes one of 4 event signals, chosen on the panel.",
    .ui = {.insert = {261, "Event Switch 4", InsertMenu::Panel, 13}, .dialog = kSwitchDialog}};

// Group 7, index 10: "Switch 5".
inline constexpr ModuleDescriptor kEventSwitch5{
    .name = "Switch 5",
    .inPorts = std::span(kEventSwitch8In).first(5),
    .outPorts = kEventSwitchOut,
    .classCode = kClassSwitch,
    .help = "Switch that passes one of 5 event signals, chosen on the panel.",
    .ui = {.insert = {262, "Event Switch 5", InsertMenu::Panel, 14}, .dialog = kSwitchDialog}};

// Group 7, index 11: "Switch 6".
inline constexpr ModuleDescriptor kEventSwitch6{
    .name = "Switch 6",
    .inPorts = std::span(kEventSwitch8In).first(6),
    .outPorts = kEventSwitchOut,
    .classCode = kClassSwitch,
    .help = "Switch that passes one of 6 event signals, chosen on the panel.",
    .ui = {.insert = {263, "Event Switch 6", InsertMenu::Panel, 15}, .dialog = kSwitchDialog}};

// Group 7, index 12: "Switch 8".
inline constexpr ModuleDescriptor kAudioSwitch8{
    .name = "Switch 8",
    .inPorts = kAudioSwitch8In,
    .outPorts = kAudioSwitchOut,
    .classCode = kClassSwitch,
    .help = "Switch that passes one of 8 audio signals, chosen on the panel.",
    .ui = {.insert = {318, "Audio Switch 8", InsertMenu::Panel, 9}, .dialog = kSwitchDialog}};

// Group 7, index 13: "Switch 8".
inline constexpr ModuleDescriptor kEventSwitch8{
    .name = "Switch 8",
    .inPorts = kEventSwitch8In,
    .outPorts = kEventSwitchOut,
    .classCode = kClassSwitch,
    .help = "Switch that passes one of 8 event signals, chosen on the panel.",
    .ui = {.insert = {319, "Event Switch 8", InsertMenu::Panel, 16}, .dialog = kSwitchDialog}};

// Group 9, index 0: "Instrument".
inline constexpr ModuleDescriptor kInstrument{
    .name = "Instrument",
    .iconId = 11137,
    .classCode = kClassInstrument,
    .monoDefault = false,
    .monoSwitchable = false,
    .fixedPorts = false,
    .help = "Instrument: a group of modules played from MIDI with its own voices and panel.",
    .ui = {.dialog = kNoDialog}};

// Outputs of the driver's Audio In: L on slot 0 and R on slot 1. The kind has no ui entry, so it
// has no insert position or dialog, and nameEditable is false. It is listed in neither
// kStructureKinds nor kSwitchKinds, and the same holds for the three Audio Out kinds, Macro,
// Instrument and the terminals.
inline constexpr PortDescriptor kAudioInOut[] = {
    OutPort("L", kMonoAudio, 0, "Left input channel."),
    OutPort("R", kMonoAudio, 1, "Right input channel."),
};
// "Audio In" of the audio driver (In).
inline constexpr ModuleDescriptor kAudioIn{.name = "Audio In",
                                           .nameEditable = false,
                                           .iconId = 11101,
                                           .outPorts = kAudioInOut,
                                           .stateValues = 6,
                                           .help = "Audio input from the sound card or the host."};

// Inputs of the mono Audio Out. Tun and Lvl are mono event inputs bound to the setters
// kSetRateScale and kSetLevelGain1, and In is the audio signal on slot 0. The three Audio Out
// kinds share name, icon 11110 and help, and differ only in their port arrays and state value
// counts, 4, 7 and 25.
inline constexpr PortDescriptor kAudioOut1In[] = {
    InPort("Tun", kMonoEvent, kSetRateScale, "Tune", kTune, kHelpMasterTune),
    InPort("Lvl", kMonoEvent, kSetLevelGain1, "Master", kLevel, kHelpMasterLevel),
    InPort("In", kMonoAudio, 0, "In", kSignal, "Mono output signal (-1 to 1)."),
};
// "Audio Out" of the audio driver (Out 1).
inline constexpr ModuleDescriptor kAudioOut1{.name = "Audio Out",
                                             .nameEditable = false,
                                             .iconId = 11110,
                                             .inPorts = kAudioOut1In,
                                             .stateValues = 4,
                                             .help = "Audio output to the sound card or the host."};

// Stereo Audio Out inputs: the same Tun and Lvl entries, then L on slot 0 and R on slot 1, the
// same slot numbers as Audio In's L and R outputs.
inline constexpr PortDescriptor kAudioOut2In[] = {
    InPort("Tun", kMonoEvent, kSetRateScale, "Tune", kTune, kHelpMasterTune),
    InPort("Lvl", kMonoEvent, kSetLevelGain1, "Master", kLevel, kHelpMasterLevel),
    InPort("L", kMonoAudio, 0, "L", kSignal, "Left output signal (-1 to 1)."),
    InPort("R", kMonoAudio, 1, "R", kSignal, "Right output signal (-1 to 1)."),
};
// "Audio Out" of the audio driver (Out 2).
inline constexpr ModuleDescriptor kAudioOut2{.name = "Audio Out",
                                             .nameEditable = false,
                                             .iconId = 11110,
                                             .inPorts = kAudioOut2In,
                                             .stateValues = 7,
                                             .help = "Audio output to the sound card or the host."};

// Eight-channel Audio Out inputs: channel n sits on slot n - 1, so "3" is slot 2 and "8" is slot
// 7. The first two entries repeat the Tun and Lvl inputs of the mono and stereo arrays, so a
// change to one of them must be made in all three arrays to keep the variants alike.
inline constexpr PortDescriptor kAudioOut8In[] = {
    InPort("Tun", kMonoEvent, kSetRateScale, "Tune", kTune, kHelpMasterTune),
    InPort("Lvl", kMonoEvent, kSetLevelGain1, "Master", kLevel, kHelpMasterLevel),
    InPort("1", kMonoAudio, 0, "1", kSignal, "Signal of output channel 1 (-1 to 1)."),
    InPort("2", kMonoAudio, 1, "2", kSignal, "Signal of output channel 2 (-1 to 1)."),
    InPort("3", kMonoAudio, 2, "3", kSignal, "Signal of output channel 3 (-1 to 1)."),
    InPort("4", kMonoAudio, 3, "4", kSignal, "Signal of output channel 4 (-1 to 1)."),
    InPort("5", kMonoAudio, 4, "5", kSignal, "Signal of output channel 5 (-1 to 1)."),
    InPort("6", kMonoAudio, 5, "6", kSignal, "Signal of output channel 6 (-1 to 1)."),
    InPort("7", kMonoAudio, 6, "7", kSignal, "Signal of output channel 7 (-1 to 1)."),
    InPort("8", kMonoAudio, 7, "8", kSignal, "Signal of output channel 8 (-1 to 1)."),
};
// "Audio Out" of the audio driver (Out 8).
inline constexpr ModuleDescriptor kAudioOut8{.name = "Audio Out",
                                             .nameEditable = false,
                                             .iconId = 11110,
                                             .inPorts = kAudioOut8In,
                                             .stateValues = 25,
                                             .help = "Audio output to the sound card or the host."};

// Group 0, index 151: "Comment".
inline constexpr ModuleDescriptor kComment{
    .name = "Comment",
    .infoEditable = true,
    .help = "Comment: a note in the structure; it does nothing to the sound.",
    .ui = {.insert = {299, "Comment", InsertMenu::Panel, 17}, .dialog = kCommentDialog}};

// Input of the audio Lamp. Per its help it lights when low < v <= high. With thresholds 0.2 and
// 0.8, a value of 0.2 stays dark, 0.5 and 0.8 light, and 0.81 stays dark. Audio and Event Lamp
// share the name "Lmp", kClassLamp, kLampDialog and kTailRangeAndPlace. They differ in input type
// and third argument: slot 0 versus kSetEventLampIn.
inline constexpr PortDescriptor kAudioLampIn[] = {
    InPort(
        "Lamp", kMonoAudio, 0, "Lamp", kUnit,
        "Value shown by the lamp; it lights above the low and up to the high threshold (0 to 1)."),
};
// Group 0, index 152: "Lmp".
inline constexpr ModuleDescriptor kAudioLamp{
    .name = "Lmp",
    .inPorts = kAudioLampIn,
    .classCode = kClassLamp,
    .stateValues = 1,
    .help =
        "Panel lamp: lights while the audio signal lies above "
        "the low and at most at the high threshold.",
    .traits = {.tail = kTailRangeAndPlace},
    .ui = {.insert = {300, "Audio Lamp", InsertMenu::Panel, 18}, .dialog = kLampDialog}};

// Input of the event Lamp, bound to the setter kSetEventLampIn, with the same threshold rule and 0
// to 1 range as the audio lamp. The audio lamp takes panel insert position 18 and the event lamp
// 19.
inline constexpr PortDescriptor kEventLampIn[] = {
    InPort(
        "Lamp", kMonoEvent, kSetEventLampIn, "Lamp", kUnit,
        "Value shown by the lamp; it lights above the low and up to the high threshold (0 to 1)."),
};
// Group 0, index 153: "Lmp".
inline constexpr ModuleDescriptor kEventLamp{
    .name = "Lmp",
    .inPorts = kEventLampIn,
    .classCode = kClassLamp,
    .stateValues = 1,
    .help =
        "Panel lamp: lights while the event value lies above the "
        "low and at most at the high threshold.",
    .traits = {.tail = kTailRangeAndPlace},
    .ui = {.insert = {301, "Event Lamp", InsertMenu::Panel, 19}, .dialog = kLampDialog}};

// Input of the audio Meter, a signal from -1 to 1 on slot 0. The traits set low -40 and high 0,
// the dB span of the peak scale named in the help. It is the only meter or lamp with range traits.
inline constexpr PortDescriptor kAudioMeterIn[] = {
    InPort("Lvl", kMonoAudio, 0, "Lvl", kSignal, "Signal to measure (-1 to 1)."),
};
// Group 0, index 154: "Mtr".
inline constexpr ModuleDescriptor kAudioMeter{
    .name = "Mtr",
    .inPorts = kAudioMeterIn,
    .classCode = kClassMeter,
    .stateValues = 1,
    .help = "Panel meter: shows the peak level of an audio signal on a dB scale.",
    .traits = {.tail = kTailRangeAndPlace, .low = -40.0f, .high = 0.0f},
    .ui = {.insert = {302, "Level Meter", InsertMenu::Panel, 20}, .dialog = kMeterDialog}};

// Input of the event Meter, bound to kSetEventMeterIn, showing 0 to 1 on a linear scale per its
// help. Its traits set no low or high. It shares the name "Mtr", kClassMeter, kMeterDialog and
// kTailRangeAndPlace with the audio meter.
inline constexpr PortDescriptor kEventMeterIn[] = {
    InPort("Meter", kMonoEvent, kSetEventMeterIn, "Meter", kUnit, "Value to show (0 to 1)."),
};
// Group 0, index 155: "Mtr".
inline constexpr ModuleDescriptor kEventMeter{
    .name = "Mtr",
    .inPorts = kEventMeterIn,
    .classCode = kClassMeter,
    .stateValues = 1,
    .help = "Panel meter: shows event values on a linear scale.",
    .traits = {.tail = kTailRangeAndPlace},
    .ui = {.insert = {303, "Meter", InsertMenu::Panel, 21}, .dialog = kMeterDialog}};

// Input of the MIDI-out Controller. With the default module range of 0 to 1, the value is scaled
// to 0 to 127, so 0 sends 0, 1 sends 127 and 0.5 lands halfway. Controller and SelPolyAT take tail
// kTailMidiOutNumber, while Note and Pitchbend take kTailMidiOut. It shares the name "Controller"
// with the group 1 source.
inline constexpr PortDescriptor kMidiOutControllerIn[] = {
    InPort("Ctrl", kMonoEvent, kSetMidiOutController, "Ctrl", kUnit,
           "Value to send, scaled from the module range (0 to 1 by default) to 0 to 127."),
};
// Group 0, index 156: "Controller".
inline constexpr ModuleDescriptor kMidiOutController{
    .name = "Controller",
    .inPorts = kMidiOutControllerIn,
    .help =
        "MIDI output of a controller: sends the value, scaled from the module range to 0 to 127, "
        "as a control change.",
    .traits = {.tail = kTailMidiOutNumber},
    .ui = {.insert = {304, "Controller", InsertMenu::MidiOut, 0}, .dialog = kEtmCtrlDialog}};

// Input of the MIDI-out SelPolyAT, scaled like the controller value to 0 to 127 and sent as
// polyphonic aftertouch for the module's note number. It shares the name "SelPolyAT" with the
// group 1 source but opens its own kEtmPolyAtDialog.
inline constexpr PortDescriptor kMidiOutSelPolyAtIn[] = {
    InPort("Sel.PolyAT", kMonoEvent, kSetMidiOutPolyAT, "Sel.PolyAT", kUnit,
           "Value to send, scaled from the module range (0 to 1 by default) to 0 to 127."),
};
// Group 0, index 157: "SelPolyAT".
inline constexpr ModuleDescriptor kMidiOutSelPolyAt{
    .name = "SelPolyAT",
    .inPorts = kMidiOutSelPolyAtIn,
    .help =
        "MIDI output of polyphonic aftertouch for the module's note number, scaled from the module "
        "range to 0 to 127.",
    .traits = {.tail = kTailMidiOutNumber},
    .ui = {.insert = {305, "Sel. Poly AT", InsertMenu::MidiOut, 1}, .dialog = kEtmPolyAtDialog}};

// Inputs of the MIDI-out Note: P is a poly audio input on slot 0, and G is a poly event input
// bound to kSetMidiOutNoteGate. Per the help, a gate above 0 sends a note on with velocity 127
// times the gate, so gate 1 gives velocity 127, and a gate of 0 sends the note off. Note is the
// only MIDI output with two inputs and a state value.
inline constexpr PortDescriptor kMidiOutNoteIn[] = {
    InPort("P", kPolyAudio, 0, "Ctrl", kUnitMiddle,
           "Pitch of the note, scaled from the module range (0 to 1 by default) to note numbers 0 "
           "to 127."),
    InPort("G", kPolyEvent, kSetMidiOutNoteGate, "Gate", kGateButton,
           "Gate: above 0 sends a note on with velocity 127 times the gate, 0 the note off."),
};
// Group 0, index 158: "Note".
inline constexpr ModuleDescriptor kMidiOutNote{
    .name = "Note",
    .inPorts = kMidiOutNoteIn,
    .stateValues = 1,
    .help =
        "MIDI output of notes: a gate above 0 sends a note on with the pitch input as note number, "
        "a gate of 0 the note off.",
    .traits = {.tail = kTailMidiOut, .low = 0.0f, .high = 127.0f},
    .ui = {.insert = {306, "Note", InsertMenu::MidiOut, 2}, .dialog = kEtmNoteDialog}};

// Input of the MIDI-out Pitchbend, with kUnitMiddle and the middle of the module range as no bend.
// The traits set -2 to 2, so 0 sends no bend, as on the PitchBend source. kStructureKinds below
// holds nine rows for the group 0 table: the comment, two lamps, two meters and four MIDI outputs.
inline constexpr PortDescriptor kMidiOutPitchbendIn[] = {
    InPort("P-Bend", kMonoEvent, kSetMidiOutPitchBend, "P-Bend", kUnitMiddle,
           "Bend value, scaled from the module range (0 to 1 by default); its middle is no bend."),
};
// Group 0, index 159: "Pitchbend".
inline constexpr ModuleDescriptor kMidiOutPitchbend{
    .name = "Pitchbend",
    .inPorts = kMidiOutPitchbendIn,
    .help = "MIDI output of pitch bend, scaled from the module range.",
    .traits = {.tail = kTailMidiOut, .low = -2.0f, .high = 2.0f},
    .ui = {.insert = {307, "Pitchbend", InsertMenu::MidiOut, 3}, .dialog = kMidiPitchbendDialog}};

// The index rows of the comment, lamps, meters and MIDI outputs, for the group 0 table.
inline constexpr KindRow kStructureKinds[] = {
    {kIndexComment, &kComment},
    {kIndexAudioLamp, &kAudioLamp},
    {kIndexEventLamp, &kEventLamp},
    {kIndexAudioMeter, &kAudioMeter},
    {kIndexEventMeter, &kEventMeter},
    {kIndexMidiOutController, &kMidiOutController},
    {kIndexMidiOutSelPolyAt, &kMidiOutSelPolyAt},
    {kIndexMidiOutNote, &kMidiOutNote},
    {kIndexMidiOutPitchbend, &kMidiOutPitchbend},
};

// The index rows of the switches, for the group 7 table.
inline constexpr KindRow kSwitchKinds[] = {
    {kSwitchAudio1, &kAudioSwitch1}, {kSwitchAudio2, &kAudioSwitch2},
    {kSwitchAudio3, &kAudioSwitch3}, {kSwitchAudio4, &kAudioSwitch4},
    {kSwitchAudio5, &kAudioSwitch5}, {kSwitchAudio6, &kAudioSwitch6},
    {kSwitchEvent1, &kEventSwitch1}, {kSwitchEvent2, &kEventSwitch2},
    {kSwitchEvent3, &kEventSwitch3}, {kSwitchEvent4, &kEventSwitch4},
    {kSwitchEvent5, &kEventSwitch5}, {kSwitchEvent6, &kEventSwitch6},
    {kSwitchAudio8, &kAudioSwitch8}, {kSwitchEvent8, &kEventSwitch8},
};

}  // namespace catalogue
