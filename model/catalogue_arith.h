// Arithmetic, mixing, conversion and routing kinds of group 0: adders, multipliers and
// inverters, mixers and amplifiers, panners, relays, converters between pitch, frequency,
// level and amplitude, and the small utilities (voice combiner, smoothers, separator).
//
// Constant data only, in the units the engine's setters and routines expect, with the rows
// this family adds to the catalogue's index tables (catalogue_index.cpp assembles them).
#pragma once

#include <span>

#include "model/catalogue_ports.h"

namespace catalogue {

// Help texts shared by several kinds of this file.
inline constexpr char kHelpMixedOut[] = "Output for the mixed signal.";

// Eight poly audio in-ports with slot indices 0 to 7, shared by every audio adder. Each adder
// takes a prefix with std::span::first(n), so AudioSlotCount gives n slots: first(2) holds indices
// 0 and 1, the highest is 1, and the count is 2. Since every port is poly, OnlyMonoPorts is false,
// so a new adder is poly and may be switched to mono. The rows must stay in index order, or a
// prefix would leave gaps in the slots.
inline constexpr PortDescriptor kAdd8In[] = {
    InPort("", kPolyAudio, 0, "Add 1", kSignal, "Input 1 of the sum (-1 to 1)."),
    InPort("", kPolyAudio, 1, "Add 2", kSignal, "Input 2 of the sum (-1 to 1)."),
    InPort("", kPolyAudio, 2, "Add 3", kSignal, "Input 3 of the sum (-1 to 1)."),
    InPort("", kPolyAudio, 3, "Add 4", kSignal, "Input 4 of the sum (-1 to 1)."),
    InPort("", kPolyAudio, 4, "Add 5", kSignal, "Input 5 of the sum (-1 to 1)."),
    InPort("", kPolyAudio, 5, "Add 6", kSignal, "Input 6 of the sum (-1 to 1)."),
    InPort("", kPolyAudio, 6, "Add 7", kSignal, "Input 7 of the sum (-1 to 1)."),
    InPort("", kPolyAudio, 7, "Add 8", kSignal, "Input 8 of the sum (-1 to 1)."),
};
// The single poly audio out-port of all five audio adders. Its kind is audio, so EventPortCount
// counts nothing here, and each adder's eventRecords defaults to 0.
inline constexpr PortDescriptor kSumOut[] = {
    OutPort("", kPolyAudio, 0, "Output for the sum signal."),
};
// Group 0, index 0: "+".
inline constexpr ModuleDescriptor kAdd2{
    .name = "+",
    .nameEditable = false,
    .inPorts = std::span(kAdd8In).first(2),
    .outPorts = kSumOut,
    .stateValues = 1,
    .help = "Adder for two audio signals.",
    .ui = {.insert = {119, "Audio Add 2", InsertMenu::Arith, 1}}};

// Group 0, index 1: "+".
inline constexpr ModuleDescriptor kAdd3{
    .name = "+",
    .nameEditable = false,
    .inPorts = std::span(kAdd8In).first(3),
    .outPorts = kSumOut,
    .stateValues = 1,
    .help = "Adder for three audio signals.",
    .ui = {.insert = {120, "Audio Add 3", InsertMenu::Arith, 2}}};

// Group 0, index 2: "+".
inline constexpr ModuleDescriptor kAdd4{
    .name = "+",
    .nameEditable = false,
    .inPorts = std::span(kAdd8In).first(4),
    .outPorts = kSumOut,
    .stateValues = 1,
    .help = "Adder for four audio signals.",
    .ui = {.insert = {121, "Audio Add 4", InsertMenu::Arith, 3}}};

// Six poly event in-ports, shared by the event adders through first(n). Each port's index is a
// setter number, not an audio slot, so AudioSlotCount finds no audio port and audioInputs defaults
// to 0. A prefix keeps the first n setters, in list order.
inline constexpr PortDescriptor kEventAdd6In[] = {
    InPort("", kPolyEvent, kSetEventAdd1, "Add 1", kSignal, "Input 1 of the sum (-1 to 1)."),
    InPort("", kPolyEvent, kSetEventAdd2, "Add 2", kSignal, "Input 2 of the sum (-1 to 1)."),
    InPort("", kPolyEvent, kSetEventAdd3, "Add 3", kSignal, "Input 3 of the sum (-1 to 1)."),
    InPort("", kPolyEvent, kSetEventAdd4, "Add 4", kSignal, "Input 4 of the sum (-1 to 1)."),
    InPort("", kPolyEvent, kSetEventAdd5, "Add 5", kSignal, "Input 5 of the sum (-1 to 1)."),
    InPort("", kPolyEvent, kSetEventAdd6, "Add 6", kSignal, "Input 6 of the sum (-1 to 1)."),
};
// The single poly event out-port of the event adders. It is an event kind with index 0, which is 0
// or more, so EventPortCount returns 1 and each event adder gets one event record.
inline constexpr PortDescriptor kEventSumOut[] = {
    OutPort("", kPolyEvent, 0, "Output for the sum signal."),
};
// Group 0, index 3: "+".
inline constexpr ModuleDescriptor kEventAdd3{
    .name = "+",
    .nameEditable = false,
    .inPorts = std::span(kEventAdd6In).first(3),
    .outPorts = kEventSumOut,
    .stateValues = 7,
    .help = "Adder for three event signals.",
    .ui = {.insert = {125, "Event Add 3", InsertMenu::Arith, 8}}};

// Group 0, index 4: "+".
inline constexpr ModuleDescriptor kAdd6{
    .name = "+",
    .nameEditable = false,
    .inPorts = std::span(kAdd8In).first(6),
    .outPorts = kSumOut,
    .stateValues = 1,
    .help = "Adder for six audio signals.",
    .ui = {.insert = {122, "Audio Add 6", InsertMenu::Arith, 4}}};

// Group 0, index 5: "+".
inline constexpr ModuleDescriptor kAdd8{
    .name = "+",
    .nameEditable = false,
    .inPorts = kAdd8In,
    .outPorts = kSumOut,
    .stateValues = 1,
    .help = "Adder for eight audio signals.",
    .ui = {.insert = {123, "Audio Add 8", InsertMenu::Arith, 5}}};

// Group 0, index 6: "+".
inline constexpr ModuleDescriptor kEventAdd2{
    .name = "+",
    .nameEditable = false,
    .inPorts = std::span(kEventAdd6In).first(2),
    .outPorts = kEventSumOut,
    .stateValues = 7,
    .help = "Adder for two event signals.",
    .ui = {.insert = {124, "Event Add 2", InsertMenu::Arith, 7}}};

// The one poly audio in-port of the audio inverter. It has slot 0, so AudioSlotCount gives one
// audio input.
inline constexpr PortDescriptor kInvertIn[] = {
    InPort("", kPolyAudio, 0, "Invert", kSignal, "Signal to invert (-1 to 1)."),
};
// The poly audio output of the inverter. It is not an event port, so the inverter's default
// event-record count is 0.
inline constexpr PortDescriptor kInvertOut[] = {
    OutPort("", kPolyAudio, 0, "Output for the inverted signal."),
};
// Group 0, index 7: "-1".
inline constexpr ModuleDescriptor kInvert{
    .name = "-1",
    .nameEditable = false,
    .inPorts = kInvertIn,
    .outPorts = kInvertOut,
    .stateValues = 1,
    .help = "Inverter: outputs the audio signal with its sign reversed.",
    .ui = {.insert = {128, "Audio Invert", InsertMenu::Arith, 0}}};

// The inverter's input as a poly event port. Its index is the setter kSetEventInvert, so the event
// inverter has no audio-input slots by default.
inline constexpr PortDescriptor kEventInvertIn[] = {
    InPort("", kPolyEvent, kSetEventInvert, "Invert", kSignal, "Signal to invert (-1 to 1)."),
};
// The event output at index 0. EventPortCount counts it, so kEventInvert gets exactly one event
// record without naming eventRecords.
inline constexpr PortDescriptor kEventInvertOut[] = {
    OutPort("", kPolyEvent, 0, "Output for the inverted signal."),
};
// Group 0, index 8: "-1".
inline constexpr ModuleDescriptor kEventInvert{
    .name = "-1",
    .nameEditable = false,
    .inPorts = kEventInvertIn,
    .outPorts = kEventInvertOut,
    .stateValues = 1,
    .help = "Inverter: sends each event on with its sign reversed.",
    .ui = {.insert = {129, "Event Invert", InsertMenu::Arith, 6}}};

// Six poly audio factors with slots 0 to 5, shared through first(n) by the audio multipliers. Mult
// 2, 3, 4 and 6 get 2, 3, 4 and 6 input slots. The ports use the kFactor preset, where the adders
// use kSignal.
inline constexpr PortDescriptor kMult6In[] = {
    InPort("", kPolyAudio, 0, "Mult 1", kFactor, "Factor 1 of the product (-1 to 1)."),
    InPort("", kPolyAudio, 1, "Mult 2", kFactor, "Factor 2 of the product (-1 to 1)."),
    InPort("", kPolyAudio, 2, "Mult 3", kFactor, "Factor 3 of the product (-1 to 1)."),
    InPort("", kPolyAudio, 3, "Mult 4", kFactor, "Factor 4 of the product (-1 to 1)."),
    InPort("", kPolyAudio, 4, "Mult 5", kFactor, "Factor 5 of the product (-1 to 1)."),
    InPort("", kPolyAudio, 5, "Mult 6", kFactor, "Factor 6 of the product (-1 to 1)."),
};
// The one poly audio output of every audio multiplier. It adds no event record.
inline constexpr PortDescriptor kProductOut[] = {
    OutPort("", kPolyAudio, 0, "Output for the product signal."),
};
// Group 0, index 9: "X".
inline constexpr ModuleDescriptor kMult2{
    .name = "X",
    .nameEditable = false,
    .inPorts = std::span(kMult6In).first(2),
    .outPorts = kProductOut,
    .stateValues = 1,
    .help = "Multiplier for two audio signals.",
    .ui = {.insert = {130, "Audio Mult 2", InsertMenu::Arith, 11}}};

// Group 0, index 10: "X".
inline constexpr ModuleDescriptor kMult3{
    .name = "X",
    .nameEditable = false,
    .inPorts = std::span(kMult6In).first(3),
    .outPorts = kProductOut,
    .stateValues = 1,
    .help = "Multiplier for three audio signals.",
    .ui = {.insert = {131, "Audio Mult 3", InsertMenu::Arith, 12}}};

// Group 0, index 11: "X".
inline constexpr ModuleDescriptor kMult4{
    .name = "X",
    .nameEditable = false,
    .inPorts = std::span(kMult6In).first(4),
    .outPorts = kProductOut,
    .stateValues = 1,
    .help = "Multiplier for four audio signals.",
    .ui = {.insert = {132, "Audio Mult 4", InsertMenu::Arith, 13}}};

// Four poly event factors, taken by the event multipliers through first(2), first(3) and the whole
// list. They all use setter numbers, so there are no audio slots. The multipliers that use them
// also set kStartUnitFactors, which starts words 1 to 4 of every voice at 1.
inline constexpr PortDescriptor kEventMult4In[] = {
    InPort("", kPolyEvent, kSetEventMultiply1, "Mult 1", kFactor,
           "Factor 1 of the product (-1 to 1)."),
    InPort("", kPolyEvent, kSetEventMultiply2, "Mult 2", kFactor,
           "Factor 2 of the product (-1 to 1)."),
    InPort("", kPolyEvent, kSetEventMultiply3, "Mult 3", kFactor,
           "Factor 3 of the product (-1 to 1)."),
    InPort("", kPolyEvent, kSetEventMultiply4, "Mult 4", kFactor,
           "Factor 4 of the product (-1 to 1)."),
};
// The poly event output at index 0 of the event multipliers. It gives each of them one event
// record.
inline constexpr PortDescriptor kEventProductOut[] = {
    OutPort("", kPolyEvent, 0, "Output for the product signal."),
};
// Group 0, index 12: "X".
inline constexpr ModuleDescriptor kEventMult3{
    .name = "X",
    .nameEditable = false,
    .inPorts = std::span(kEventMult4In).first(3),
    .outPorts = kEventProductOut,
    .stateValues = 5,
    .help = "Multiplier for three event signals.",
    .traits = {.start = kStartUnitFactors},
    .ui = {.insert = {135, "Event Mult 3", InsertMenu::Arith, 16}}};

// Group 0, index 13: "X".
inline constexpr ModuleDescriptor kMult6{
    .name = "X",
    .nameEditable = false,
    .inPorts = kMult6In,
    .outPorts = kProductOut,
    .stateValues = 1,
    .help = "Multiplier for six audio signals.",
    .ui = {.insert = {133, "Audio Mult 6", InsertMenu::Arith, 14}}};

// Group 0, index 14: "X".
inline constexpr ModuleDescriptor kEventMult2{
    .name = "X",
    .nameEditable = false,
    .inPorts = std::span(kEventMult4In).first(2),
    .outPorts = kEventProductOut,
    .stateValues = 5,
    .help = "Multiplier for two event signals.",
    .traits = {.start = kStartUnitFactors},
    .ui = {.insert = {134, "Event Mult 2", InsertMenu::Arith, 15}}};

// Group 0, index 100: "+".
inline constexpr ModuleDescriptor kEventAdd4{
    .name = "+",
    .nameEditable = false,
    .inPorts = std::span(kEventAdd6In).first(4),
    .outPorts = kEventSumOut,
    .stateValues = 7,
    .help = "Adder for four event signals.",
    .ui = {.insert = {126, "Event Add 4", InsertMenu::Arith, 9}}};

// Group 0, index 101: "+".
inline constexpr ModuleDescriptor kEventAdd6{
    .name = "+",
    .nameEditable = false,
    .inPorts = kEventAdd6In,
    .outPorts = kEventSumOut,
    .stateValues = 7,
    .help = "Adder for six event signals.",
    .ui = {.insert = {127, "Event Add 6", InsertMenu::Arith, 10}}};

// Group 0, index 102: "X".
inline constexpr ModuleDescriptor kEventMult4{
    .name = "X",
    .nameEditable = false,
    .inPorts = kEventMult4In,
    .outPorts = kEventProductOut,
    .stateValues = 5,
    .help = "Multiplier for four event signals.",
    .traits = {.start = kStartUnitFactors},
    .ui = {.insert = {136, "Event Mult 4", InsertMenu::Arith, 17}}};

// Level and input ports for up to eight channels, interleaved as level (a poly event setter) then
// input (a poly audio slot). An n-channel mixer takes first(2n), which keeps whole pairs. For
// example, Mixer 2 takes first(4): Lvl1, In1, Lvl2, In2. The audio slots there are 0 and 1, so
// AudioSlotCount gives 2. Reordering the list would break this pairing for every mixer.
inline constexpr PortDescriptor kMixer8In[] = {
    InPort("Lvl1", kPolyEvent, kSetLevelGain1, "Level 1", kLevel,
           "Level of input 1 (dB, -60 to 0)."),
    InPort("In1", kPolyAudio, 0, "In 1", kSignal, "Audio input 1 (-1 to 1)."),
    InPort("Lvl2", kPolyEvent, kSetLevelGain2, "Level 2", kLevel,
           "Level of input 2 (dB, -60 to 0)."),
    InPort("In2", kPolyAudio, 1, "In 2", kSignal, "Audio input 2 (-1 to 1)."),
    InPort("Lvl3", kPolyEvent, kSetLevelGain3, "Level 3", kLevel,
           "Level of input 3 (dB, -60 to 0)."),
    InPort("In3", kPolyAudio, 2, "In 3", kSignal, "Audio input 3 (-1 to 1)."),
    InPort("Lvl4", kPolyEvent, kSetLevelGain4, "Level 4", kLevel,
           "Level of input 4 (dB, -60 to 0)."),
    InPort("In4", kPolyAudio, 3, "In 4", kSignal, "Audio input 4 (-1 to 1)."),
    InPort("Lvl5", kPolyEvent, kSetLevelGain5, "Level 5", kLevel,
           "Level of input 5 (dB, -60 to 0)."),
    InPort("In5", kPolyAudio, 4, "In 5", kSignal, "Audio input 5 (-1 to 1)."),
    InPort("Lvl6", kPolyEvent, kSetLevelGain6, "Level 6", kLevel,
           "Level of input 6 (dB, -60 to 0)."),
    InPort("In6", kPolyAudio, 5, "In 6", kSignal, "Audio input 6 (-1 to 1)."),
    InPort("Lvl7", kPolyEvent, kSetLevelGain7, "Level 7", kLevel,
           "Level of input 7 (dB, -60 to 0)."),
    InPort("In7", kPolyAudio, 6, "In 7", kSignal, "Audio input 7 (-1 to 1)."),
    InPort("Lvl8", kPolyEvent, kSetLevelGain8, "Level 8", kLevel,
           "Level of input 8 (dB, -60 to 0)."),
    InPort("In8", kPolyAudio, 7, "In 8", kSignal, "Audio input 8 (-1 to 1)."),
};
// Mixer 2's output, with its index set to 2. Across the mixers the out index equals the channel
// count: 3, 4, 5, 6 and 8 below. stateValues is always one more than the channel count.
inline constexpr PortDescriptor kMixer2Out[] = {
    OutPort("Out", kPolyAudio, 2, kHelpMixedOut),
};
// Group 0, index 41: "Mixer 2".
inline constexpr ModuleDescriptor kMixer2{
    .name = "Mixer 2",
    .inPorts = std::span(kMixer8In).first(4),
    .outPorts = kMixer2Out,
    .stateValues = 3,
    .help = "Mixer for two audio signals, each with its own level.",
    .ui = {.insert = {143, "Mixer 2", InsertMenu::Mixer, 1}}};

// Mixer 3 takes first(6), which holds input slots 0 to 2, so it has 3 audio inputs. Its output
// index is 3.
inline constexpr PortDescriptor kMixer3Out[] = {
    OutPort("Out", kPolyAudio, 3, kHelpMixedOut),
};
// Group 0, index 48: "Mixer 3".
inline constexpr ModuleDescriptor kMixer3{
    .name = "Mixer 3",
    .inPorts = std::span(kMixer8In).first(6),
    .outPorts = kMixer3Out,
    .stateValues = 4,
    .help = "Mixer for three audio signals, each with its own level.",
    .ui = {.insert = {144, "Mixer 3", InsertMenu::Mixer, 2}}};

// Mixer 4 takes first(8), the first four level and input pairs, so it has 4 audio inputs. Its
// output index is 4.
inline constexpr PortDescriptor kMixer4Out[] = {
    OutPort("Out", kPolyAudio, 4, kHelpMixedOut),
};
// Group 0, index 86: "Mixer 4".
inline constexpr ModuleDescriptor kMixer4{
    .name = "Mixer 4",
    .inPorts = std::span(kMixer8In).first(8),
    .outPorts = kMixer4Out,
    .stateValues = 5,
    .help = "Mixer for four audio signals, each with its own level.",
    .ui = {.insert = {145, "Mixer 4", InsertMenu::Mixer, 3}}};

// Mixer 5 takes first(10), so the highest input slot is 4 and it has 5 audio inputs. Its output
// index is 5.
inline constexpr PortDescriptor kMixer5Out[] = {
    OutPort("Out", kPolyAudio, 5, kHelpMixedOut),
};
// Group 0, index 160: "Mixer 5".
inline constexpr ModuleDescriptor kMixer5{
    .name = "Mixer 5",
    .inPorts = std::span(kMixer8In).first(10),
    .outPorts = kMixer5Out,
    .stateValues = 6,
    .help = "Mixer for five audio signals, each with its own level.",
    .ui = {.insert = {309, "Mixer 5", InsertMenu::Mixer, 4}}};

// Mixer 6 takes first(12), which holds input slots 0 to 5, so it has 6 audio inputs. Its output
// index is 6.
inline constexpr PortDescriptor kMixer6Out[] = {
    OutPort("Out", kPolyAudio, 6, kHelpMixedOut),
};
// Group 0, index 161: "Mixer 6".
inline constexpr ModuleDescriptor kMixer6{
    .name = "Mixer 6",
    .inPorts = std::span(kMixer8In).first(12),
    .outPorts = kMixer6Out,
    .stateValues = 7,
    .help = "Mixer for six audio signals, each with its own level.",
    .ui = {.insert = {310, "Mixer 6", InsertMenu::Mixer, 5}}};

// Mixer 8 takes the whole list, with slots 0 to 7, so it has 8 audio inputs. Its output index is
// 8, and stateValues is 9.
inline constexpr PortDescriptor kMixer8Out[] = {
    OutPort("Out", kPolyAudio, 8, kHelpMixedOut),
};
// Group 0, index 162: "Mixer 8".
inline constexpr ModuleDescriptor kMixer8{
    .name = "Mixer 8",
    .inPorts = kMixer8In,
    .outPorts = kMixer8Out,
    .stateValues = 9,
    .help = "Mixer for eight audio signals, each with its own level.",
    .ui = {.insert = {311, "Mixer 8", InsertMenu::Mixer, 6}}};

// The amp reuses the first mixer setter, kSetLevelGain1, for its level. It has one audio slot, 0,
// for the signal, so AudioSlotCount gives 1.
inline constexpr PortDescriptor kAmpIn[] = {
    InPort("Lvl", kPolyEvent, kSetLevelGain1, "Level", kLevel, "Gain (dB, -60 to 0)."),
    InPort("In", kPolyAudio, 0, "In", kSignal, "Signal to amplify (-1 to 1)."),
};
// The amp's output takes index 1, not 0. This is a plain value in the table; no count is derived
// from it.
inline constexpr PortDescriptor kAmpOut[] = {
    OutPort("Out", kPolyAudio, 1, "Output for the amplified signal."),
};
// Group 0, index 87: "Amp".
inline constexpr ModuleDescriptor kAmp{.name = "Amp",
                                       .inPorts = kAmpIn,
                                       .outPorts = kAmpOut,
                                       .stateValues = 2,
                                       .help = "Amplifier with its gain set in dB.",
                                       .ui = {.insert = {142, "Amp", InsertMenu::Mixer, 0}}};

// The stereo amp's level and pan are event setters, and the signal is the only audio port, at slot
// 0. That gives one audio input.
inline constexpr PortDescriptor kStereoAmpIn[] = {
    InPort("Lvl", kPolyEvent, kSetStereoAmpLevel, "Level", kLevel, "Gain (dB, -60 to 0)."),
    InPort("Pan", kPolyEvent, kSetStereoAmpPan, "Pan", kSignal,
           "Pan position (-1 left, 0 centre, 1 right)."),
    InPort("In", kPolyAudio, 0, "In", kSignal, "Signal to amplify (-1 to 1)."),
};
// Left at index 0 and right at index 1, shared by the stereo amp and the stereo panner. Both are
// audio ports, so neither adds an event record.
inline constexpr PortDescriptor kStereoAmpOut[] = {
    OutPort("L", kPolyAudio, 0, kHelpLeftOut),
    OutPort("R", kPolyAudio, 1, kHelpRightOut),
};
// Group 0, index 163: "Stereo Amp".
inline constexpr ModuleDescriptor kStereoAmp{
    .name = "Stereo Amp",
    .inPorts = kStereoAmpIn,
    .outPorts = kStereoAmpOut,
    .stateValues = 6,
    .help = "Stereo amplifier: gain in dB and a pan position for the left and right outputs.",
    .ui = {.insert = {312, "Stereo Amp", InsertMenu::Mixer, 9}}};

// Unlike the stereo amp, the pan position arrives here as audio, at slot 0, beside the signal at
// slot 1. That gives two audio inputs.
inline constexpr PortDescriptor kStereoPanIn[] = {
    InPort("Pan", kPolyAudio, 0, "Pan", kSignal, "Pan position (-1 left, 0 centre, 1 right)."),
    InPort("In", kPolyAudio, 1, "In", kSignal, "Signal to pan (-1 to 1)."),
};
// Group 0, index 98: "Stereo Pan".
inline constexpr ModuleDescriptor kStereoPan{
    .name = "Stereo Pan",
    .inPorts = kStereoPanIn,
    .outPorts = kStereoAmpOut,
    .stateValues = 2,
    .help = "Stereo panner: places a mono signal between the left and right outputs.",
    .ui = {.insert = {147, "Stereo Pan", InsertMenu::Mixer, 8}}};

// The mix ratio and both signals are audio, at slots 0 to 2, so the crossfader has three audio
// inputs. The X port uses the kMixRatio preset.
inline constexpr PortDescriptor kCrossfadeIn[] = {
    InPort("X", kPolyAudio, 0, "X-Fade", kMixRatio,
           "Mix ratio: 0 gives In 1, 1 gives In 2 (0 to 1)."),
    InPort("In1", kPolyAudio, 1, "In 1", kSignal, "Signal heard at X = 0 (-1 to 1)."),
    InPort("In2", kPolyAudio, 2, "In 2", kSignal, "Signal heard at X = 1 (-1 to 1)."),
};
// The single crossfaded audio output at index 0.
inline constexpr PortDescriptor kCrossfadeOut[] = {
    OutPort("Out", kPolyAudio, 0, "Output for the crossfaded signal."),
};
// Group 0, index 78: "Crossfade".
inline constexpr ModuleDescriptor kCrossfade{
    .name = "Crossfade",
    .iconId = 11199,
    .inPorts = kCrossfadeIn,
    .outPorts = kCrossfadeOut,
    .stateValues = 1,
    .help =
        "Crossfading module. The output signal is mixed from the both input signals (In1) and "
        "(In2). The mix ratio is controlled by the (X) input.",
    .ui = {.insert = {146, "Crossfade", InsertMenu::Mixer, 7}}};

// The relay's control is an audio port at slot 0 with the kToggleButton preset. Together with the
// signal at slot 1 it gives two audio inputs.
inline constexpr PortDescriptor kRelay1In[] = {
    InPort("Ctrl", kPolyAudio, 0, "Relay", kToggleButton,
           "Relay control: the input passes while above 0."),
    InPort("In", kPolyAudio, 1, "In", kSignal,
           "Signal passed while the control is above 0 (-1 to 1)."),
};
// The audio output shared by Relay 1 and Relay 2.
inline constexpr PortDescriptor kRelayOut[] = {
    OutPort("Out", kPolyAudio, 0, "Output for the relayed signal."),
};
// Group 0, index 76: "Relay 1".
inline constexpr ModuleDescriptor kRelay1{
    .name = "Relay 1",
    .inPorts = kRelay1In,
    .outPorts = kRelayOut,
    .stateValues = 1,
    .help = "Relay: passes the audio signal while the control is above 0, else outputs 0.",
    .ui = {.insert = {228, "Audio Relay 1", InsertMenu::Auxiliary, 1}}};

// The changeover relay has its control at slot 0 and the two signals at slots 1 and 2, so it has
// three audio inputs.
inline constexpr PortDescriptor kRelay2In[] = {
    InPort("Ctrl", kPolyAudio, 0, "Relay", kToggleButton,
           "Relay control: In 1 passes while above 0, else In 2."),
    InPort("In1", kPolyAudio, 1, "In 1", kSignal,
           "Signal passed while the control is above 0 (-1 to 1)."),
    InPort("In2", kPolyAudio, 2, "In 2", kSignal,
           "Signal passed while the control is 0 or below (-1 to 1)."),
};
// Group 0, index 77: "Relay 2".
inline constexpr ModuleDescriptor kRelay2{
    .name = "Relay 2",
    .inPorts = kRelay2In,
    .outPorts = kRelayOut,
    .stateValues = 1,
    .help = "Changeover relay: passes In 1 while the control is above 0, else In 2.",
    .ui = {.insert = {229, "Audio Relay 2", InsertMenu::Auxiliary, 2}}};

// The control stays an audio port at slot 0, while the relayed input is an event setter. This
// event relay therefore still has one audio input.
inline constexpr PortDescriptor kEventRelay1In[] = {
    InPort("Ctrl", kPolyAudio, 0, "Relay", kToggleButton,
           "Relay control: the input passes while above 0."),
    InPort("In", kPolyEvent, kSetRelayIn, "In", kSignal,
           "Events passed while the control is above 0 (-1 to 1)."),
};
// The event output shared by both event relays. Its index is 0, so each relay gets one event
// record.
inline constexpr PortDescriptor kEventRelayOut[] = {
    OutPort("Out", kPolyEvent, 0, "Output for the relayed events."),
};
// Group 0, index 148: "Relay 1".
inline constexpr ModuleDescriptor kEventRelay1{
    .name = "Relay 1",
    .inPorts = kEventRelay1In,
    .outPorts = kEventRelayOut,
    .stateValues = 1,
    .help = "Event relay: passes events on while the control is above 0.",
    .ui = {.insert = {296, "Event Relay 1", InsertMenu::Auxiliary, 3}}};

// The control is audio at slot 0, and the two inputs are distinct event setters. That gives one
// audio input and no slot for In 1 or In 2.
inline constexpr PortDescriptor kEventRelay2In[] = {
    InPort("Ctrl", kPolyAudio, 0, "Relay", kToggleButton,
           "Relay control: In 1 passes while above 0, else In 2."),
    InPort("In1", kPolyEvent, kSetRelayIn, "In 1", kSignal,
           "Events passed while the control is above 0 (-1 to 1)."),
    InPort("In2", kPolyEvent, kSetRelayIn2, "In 2", kSignal,
           "Events passed while the control is 0 or below (-1 to 1)."),
};
// Group 0, index 149: "Relay 2".
inline constexpr ModuleDescriptor kEventRelay2{
    .name = "Relay 2",
    .inPorts = kEventRelay2In,
    .outPorts = kEventRelayOut,
    .stateValues = 1,
    .help =
        "Event changeover relay: passes In 1 events while the "
        "control is above 0 and In 2 events while it is not.",
    .ui = {.insert = {297, "Event Relay 2", InsertMenu::Auxiliary, 4}}};

// The voice combiner's input is poly. OnlyMonoPorts therefore returns false even though the output
// is mono, so a new combiner is poly and may be switched to mono.
inline constexpr PortDescriptor kVoiceCombinerIn[] = {
    InPort("", kPolyAudio, 0, "In", kSignal, "Poly signal whose voices are summed (-1 to 1)."),
};
// The summed output is a mono audio port at index 0. It adds no event record.
inline constexpr PortDescriptor kVoiceCombinerOut[] = {
    OutPort("", kMonoAudio, 0, "Output for the mono sum of all voices."),
};
// Group 0, index 69: "}".
inline constexpr ModuleDescriptor kVoiceCombiner{
    .name = "}",
    .nameEditable = false,
    .inPorts = kVoiceCombinerIn,
    .outPorts = kVoiceCombinerOut,
    .stateValues = 1,
    .help = "Voice combiner: sums the voices of a poly audio signal into one mono signal.",
    .ui = {.insert = {230, "Audio VC", InsertMenu::Auxiliary, 6}, .dialog = kMonoModDialog}};

// A poly event input reached through the kSetVoiceCombinerIn setter. As with the audio combiner,
// this poly port makes the module poly by default.
inline constexpr PortDescriptor kEventVoiceCombinerIn[] = {
    InPort("", kPolyEvent, kSetVoiceCombinerIn, "In", kSignal, "Events of every voice (-1 to 1)."),
};
// A mono event output at index 0, which gives the event voice combiner one event record.
inline constexpr PortDescriptor kEventVoiceCombinerOut[] = {
    OutPort("", kMonoEvent, 0, "Output for the mono event signal."),
};
// Group 0, index 70: "}".
inline constexpr ModuleDescriptor kEventVoiceCombiner{
    .name = "}",
    .nameEditable = false,
    .inPorts = kEventVoiceCombinerIn,
    .outPorts = kEventVoiceCombinerOut,
    .stateValues = 1,
    .help =
        "Voice combiner for events: sends the events of every voice on as one mono event signal.",
    .ui = {.insert = {231, "Event VC All", InsertMenu::Auxiliary, 7}, .dialog = kMonoModDialog}};

// The converter's only input is an event setter, so it has no audio-input slots.
inline constexpr PortDescriptor kEventToAudioIn[] = {
    InPort("", kPolyEvent, kSetEventToAudioIn, "In", kSignal, "Events to convert (-1 to 1)."),
};
// The converter's output is audio, so EventPortCount finds no sending event port and eventRecords
// is 0. The converter has no audio inputs or event records at all.
inline constexpr PortDescriptor kEventToAudioOut[] = {
    OutPort("", kPolyAudio, 0, "Output for the audio signal."),
};
// Group 0, index 73: "E/A".
inline constexpr ModuleDescriptor kEventToAudio{
    .name = "E/A",
    .nameEditable = false,
    .inPorts = kEventToAudioIn,
    .outPorts = kEventToAudioOut,
    .stateValues = 1,
    .help = "Event to audio converter: holds the latest event value as an audio signal.",
    .ui = {.insert = {234, "E to A", InsertMenu::Auxiliary, 10}}};

// The level reaches this converter as an event through the kSetLevelToAmplitude setter, with the
// kLevel preset.
inline constexpr PortDescriptor kEventLevelToAmplIn[] = {
    InPort("Lvl", kPolyEvent, kSetLevelToAmplitude, "Level", kLevel,
           "Level to convert (dB, -60 to 0)."),
};
// The amplitude output is an event port at index 0, which gives one event record.
inline constexpr PortDescriptor kEventLevelToAmplOut[] = {
    OutPort("A", kPolyEvent, 0, "Output for the amplitude factor."),
};
// Group 0, index 74: "Exp".
inline constexpr ModuleDescriptor kEventLevelToAmpl{
    .name = "Exp",
    .nameEditable = false,
    .inPorts = kEventLevelToAmplIn,
    .outPorts = kEventLevelToAmplOut,
    .stateValues = 1,
    .help = "Converts a level in dB, sent as events, to an amplitude factor (0 dB gives 1).",
    .ui = {.insert = {238, "Event Expon. (A)", InsertMenu::Shaper, 8}}};

// The audio twin of the level converter. Its level comes in at audio slot 0.
inline constexpr PortDescriptor kLevelToAmplIn[] = {
    InPort("Lvl", kPolyAudio, 0, "Level", kLevel, "Level to convert (dB, -60 to 0)."),
};
// An audio output at index 0, so this converter has no event records.
inline constexpr PortDescriptor kLevelToAmplOut[] = {
    OutPort("A", kPolyAudio, 0, "Output for the amplitude factor."),
};
// Group 0, index 75: "Exp".
inline constexpr ModuleDescriptor kLevelToAmpl{
    .name = "Exp",
    .nameEditable = false,
    .inPorts = kLevelToAmplIn,
    .outPorts = kLevelToAmplOut,
    .stateValues = 1,
    .help = "Converts an audio level in dB to an amplitude factor (0 dB gives 1, 6 dB doubles it).",
    .ui = {.insert = {240, "Audio Expon. (A)", InsertMenu::Shaper, 12}}};

// The pitch arrives as audio at slot 0 with the kPitch preset.
inline constexpr PortDescriptor kPitchToFreqIn[] = {
    InPort("P", kPolyAudio, 0, "Pitch", kPitch,
           "Pitch to convert (semitones, 0 to 127; 69 is 440 Hz)."),
};
// The frequency output is audio, so this converter has no event records.
inline constexpr PortDescriptor kPitchToFreqOut[] = {
    OutPort("F", kPolyAudio, 0, "Output for the frequency in Hz."),
};
// Group 0, index 103: "Exp".
inline constexpr ModuleDescriptor kPitchToFreq{
    .name = "Exp",
    .nameEditable = false,
    .inPorts = kPitchToFreqIn,
    .outPorts = kPitchToFreqOut,
    .stateValues = 1,
    .help = "Converts an audio pitch in semitones to a frequency in Hz.",
    .ui = {.insert = {241, "Audio Expon. (F)", InsertMenu::Shaper, 13}}};

// The event pitch input through the kSetPitchToFrequency setter, so there are no audio slots.
inline constexpr PortDescriptor kEventPitchToFreqIn[] = {
    InPort("P", kPolyEvent, kSetPitchToFrequency, "Pitch", kPitch,
           "Pitch to convert (semitones, 0 to 127; 69 is 440 Hz)."),
};
// The event frequency output at index 0, which gives one event record.
inline constexpr PortDescriptor kEventPitchToFreqOut[] = {
    OutPort("F", kPolyEvent, 0, "Output for the frequency in Hz."),
};
// Group 0, index 121: "Exp".
inline constexpr ModuleDescriptor kEventPitchToFreq{
    .name = "Exp",
    .nameEditable = false,
    .inPorts = kEventPitchToFreqIn,
    .outPorts = kEventPitchToFreqOut,
    .stateValues = 1,
    .help = "Converts pitch events in semitones to frequency events in Hz.",
    .ui = {.insert = {239, "Event Expon. (F)", InsertMenu::Shaper, 9}}};

// The amplitude arrives as events through kSetAmplitudeToLevel, using the kAmpl preset.
inline constexpr PortDescriptor kEventAmplToLevelIn[] = {
    InPort("A", kPolyEvent, kSetAmplitudeToLevel, "Ampl", kAmpl, "Amplitude to convert (0 to 1)."),
};
// The level output as events at index 0, which gives one event record.
inline constexpr PortDescriptor kEventAmplToLevelOut[] = {
    OutPort("Lvl", kPolyEvent, 0, "Output for the level in dB (-250 for 0 or less)."),
};
// Group 0, index 122: "Log".
inline constexpr ModuleDescriptor kEventAmplToLevel{
    .name = "Log",
    .nameEditable = false,
    .inPorts = kEventAmplToLevelIn,
    .outPorts = kEventAmplToLevelOut,
    .stateValues = 1,
    .help = "Converts amplitude events to levels in dB.",
    .ui = {.insert = {242, "Event Log (A)", InsertMenu::Shaper, 10}}};

// The frequency arrives as events through kSetFrequencyToPitch, using the kFrequency preset.
inline constexpr PortDescriptor kEventFreqToPitchIn[] = {
    InPort("F", kPolyEvent, kSetFrequencyToPitch, "Freq", kFrequency,
           "Frequency to convert (Hz, 0 to 10000)."),
};
// The pitch output as events at index 0, which gives one event record.
inline constexpr PortDescriptor kEventFreqToPitchOut[] = {
    OutPort("P", kPolyEvent, 0, "Output for the pitch in semitones (-500 for 0 or less)."),
};
// Group 0, index 123: "Log".
inline constexpr ModuleDescriptor kEventFreqToPitch{
    .name = "Log",
    .nameEditable = false,
    .inPorts = kEventFreqToPitchIn,
    .outPorts = kEventFreqToPitchOut,
    .stateValues = 1,
    .help = "Converts frequency events in Hz to pitches in semitones.",
    .ui = {.insert = {243, "Event Log (F)", InsertMenu::Shaper, 11}}};

// x arrives as audio at slot 0, using the kFactor preset.
inline constexpr PortDescriptor kReciprocalIn[] = {
    InPort("", kPolyAudio, 0, "1/x In", kFactor, "Value x (-1 to 1)."),
};
// The poly audio result at index 0. It adds no event record.
inline constexpr PortDescriptor kReciprocalOut[] = {
    OutPort("", kPolyAudio, 0, "Output for 1/x."),
};
// Group 0, index 115: "1/x".
inline constexpr ModuleDescriptor kReciprocal{
    .name = "1/x",
    .nameEditable = false,
    .inPorts = kReciprocalIn,
    .outPorts = kReciprocalOut,
    .stateValues = 1,
    .help = "Reciprocal of an audio signal, 1/x; 0 for an input of 0.",
    .ui = {.insert = {137, "Audio 1/x", InsertMenu::Arith, 18}}};

// The dividend uses the kSignal preset and the divisor uses kFactor. They sit at audio slots 0 and
// 1, so the divider has two audio inputs.
inline constexpr PortDescriptor kDivideIn[] = {
    InPort("", kPolyAudio, 0, "Div X", kSignal, "Dividend (-1 to 1)."),
    InPort("", kPolyAudio, 1, "Div Y", kFactor, "Divisor (-1 to 1)."),
};
// The quotient's poly audio output at index 0.
inline constexpr PortDescriptor kDivideOut[] = {
    OutPort("", kPolyAudio, 0, "Output for the quotient."),
};
// Group 0, index 116: "/".
inline constexpr ModuleDescriptor kDivide{
    .name = "/",
    .nameEditable = false,
    .inPorts = kDivideIn,
    .outPorts = kDivideOut,
    .stateValues = 1,
    .help = "Divider for audio signals: Div X divided by Div Y; 0 when Div Y is 0.",
    .ui = {.insert = {138, "Audio x/y", InsertMenu::Arith, 19}}};

// x arrives as events through kSetEventReciprocal, so this module has no audio slots.
inline constexpr PortDescriptor kEventReciprocalIn[] = {
    InPort("", kPolyEvent, kSetEventReciprocal, "1/x In", kFactor, "Value x (-1 to 1)."),
};
// The event result at index 0, which gives one event record.
inline constexpr PortDescriptor kEventReciprocalOut[] = {
    OutPort("", kPolyEvent, 0, "Output for 1/x."),
};
// Group 0, index 117: "1/x".
inline constexpr ModuleDescriptor kEventReciprocal{
    .name = "1/x",
    .nameEditable = false,
    .inPorts = kEventReciprocalIn,
    .outPorts = kEventReciprocalOut,
    .stateValues = 2,
    .help = "Reciprocal of event values, 1/x; 0 for a value of 0.",
    .ui = {.insert = {140, "Event 1/x", InsertMenu::Arith, 20}}};

// The dividend and divisor arrive through two setters, so the event divider has no audio inputs.
inline constexpr PortDescriptor kEventDivideIn[] = {
    InPort("", kPolyEvent, kSetEventDivideX, "Div X", kSignal, "Dividend (-1 to 1)."),
    InPort("", kPolyEvent, kSetEventDivideY, "Div Y", kFactor, "Divisor (-1 to 1)."),
};
// The event quotient at index 0, which gives one event record.
inline constexpr PortDescriptor kEventDivideOut[] = {
    OutPort("", kPolyEvent, 0, "Output for the quotient."),
};
// Group 0, index 118: "/".
inline constexpr ModuleDescriptor kEventDivide{
    .name = "/",
    .nameEditable = false,
    .inPorts = kEventDivideIn,
    .outPorts = kEventDivideOut,
    .stateValues = 3,
    .help = "Divider for event signals: Div X divided by Div Y; 0 when Div Y is 0.",
    .ui = {.insert = {141, "Event x/y", InsertMenu::Arith, 21}}};

// The signal sits at audio slot 0, so the rectifier has one audio input.
inline constexpr PortDescriptor kRectifierIn[] = {
    InPort("In", kPolyAudio, 0, "In", kSignal, "Signal to rectify (-1 to 1)."),
};
// The list order differs from the slot order: Sign comes first in the list but has index 1, and
// Out has index 0. OutPortDescriptor(d, 0) therefore returns Sign.
inline constexpr PortDescriptor kRectifierOut[] = {
    OutPort("Sign", kPolyAudio, 1, "Output for the sign: -1 for a negative input, else 1."),
    OutPort("Out", kPolyAudio, 0, "Output for the rectified signal."),
};
// Group 0, index 119: "Rectifier".
inline constexpr ModuleDescriptor kRectifier{
    .name = "Rectifier",
    .inPorts = kRectifierIn,
    .outPorts = kRectifierOut,
    .stateValues = 2,
    .help = "Full-wave rectifier: outputs the magnitude of the signal and its sign.",
    .ui = {.insert = {210, "Rectifier", InsertMenu::Modifier, 3}}};

// The signal sits at audio slot 0.
inline constexpr PortDescriptor kDifferentiatorIn[] = {
    InPort("In", kPolyAudio, 0, "In", kSignal, "Signal to differentiate (-1 to 1)."),
};
// The single output has index 1, not 0. Neither count depends on it, since it is not an event
// port.
inline constexpr PortDescriptor kDifferentiatorOut[] = {
    OutPort("Out", kPolyAudio, 1, "Output for the change per millisecond."),
};
// Group 0, index 124: "Differentiator".
inline constexpr ModuleDescriptor kDifferentiator{
    .name = "Differentiator",
    .inPorts = kDifferentiatorIn,
    .outPorts = kDifferentiatorOut,
    .stateValues = 2,
    .help = "Differentiator: outputs the change of the signal per millisecond.",
    .ui = {.insert = {201, "Differentiator", InsertMenu::Filter, 8}}};

// Set is an event setter, and only the signal is audio, at slot 0. The integrator therefore has
// one audio input.
inline constexpr PortDescriptor kIntegratorIn[] = {
    InPort("Set", kPolyEvent, kSetIntegratorSet, "Set", kSignal,
           "Sets the integrated value at once (-1 to 1)."),
    InPort("In", kPolyAudio, 0, "In", kSignal, "Signal to integrate (-1 to 1)."),
};
// The integral's poly audio output at index 0.
inline constexpr PortDescriptor kIntegratorOut[] = {
    OutPort("Out", kPolyAudio, 0, "Output for the integral."),
};
// Group 0, index 125: "Integrator".
inline constexpr ModuleDescriptor kIntegrator{
    .name = "Integrator",
    .inPorts = kIntegratorIn,
    .outPorts = kIntegratorOut,
    .stateValues = 1,
    .help = "Integrator: sums the signal over time, per second.",
    .ui = {.insert = {202, "Integrator", InsertMenu::Filter, 9}}};

// The release arrives through kSetEnvelopeDecay with the kRelease preset. Only the followed signal
// is audio, at slot 0.
inline constexpr PortDescriptor kPeakDetectorIn[] = {
    InPort("Rel", kPolyEvent, kSetEnvelopeDecay, "Release", kRelease,
           "Release time: how fast the output falls back from a peak (0 to 63.5; 0 is about 1 ms, "
           "60 is 1 s, 6 more doubles the time)."),
    InPort("In", kPolyAudio, 0, "In", kSignal, "Signal whose peaks are followed (-1 to 1)."),
};
// The peak level's poly audio output at index 0.
inline constexpr PortDescriptor kPeakDetectorOut[] = {
    OutPort("Out", kPolyAudio, 0, "Output for the peak level."),
};
// Group 0, index 133: "Peak Detect.".
inline constexpr ModuleDescriptor kPeakDetector{
    .name = "Peak Detect.",
    .inPorts = kPeakDetectorIn,
    .outPorts = kPeakDetectorOut,
    .stateValues = 2,
    .help = "Peak detector: follows the peaks of the signal and falls back with the release time.",
    .ui = {.insert = {211, "Peak Detector", InsertMenu::Modifier, 8}}};

// The signal sits at audio slot 0, so this module has one audio input.
inline constexpr PortDescriptor kUnitDelayIn[] = {
    InPort("", kPolyAudio, 0, "In", kSignal, "Signal to pass on (-1 to 1)."),
};
// kUnitDelay below sets no ui. Its insert id therefore stays 0, so the kind is not offered in the
// Modules menu, and it keeps the default processing dialog.
inline constexpr PortDescriptor kUnitDelayOut[] = {
    OutPort("", kPolyAudio, 0, "Output for the delayed signal."),
};
// Group 0, index 147: "T".
inline constexpr ModuleDescriptor kUnitDelay{
    .name = "T",
    .nameEditable = false,
    .inPorts = kUnitDelayIn,
    .outPorts = kUnitDelayOut,
    .stateValues = 2,
    .help =
        "Passes the audio signal on one sample later where the "
        "wiring forms a loop; used to close feedback paths."};

// Listed in the order M, X, In, but with slots 0, 2 and 1. AudioSlotCount uses the highest index,
// 2, and gives 3 slots whatever the order.
inline constexpr PortDescriptor kChopperIn[] = {
    InPort("M", kPolyAudio, 0, "Mod", kToggleButton, "Switches the factor on while above 0."),
    InPort("X", kPolyAudio, 2, "Factor", kSignal, "Factor applied while M is above 0 (-1 to 1)."),
    InPort("In", kPolyAudio, 1, "In", kSignal, "Signal to chop (-1 to 1)."),
};
inline constexpr PortDescriptor kChopperOut[] = {
    OutPort("Out", kPolyAudio, 0, "Output for the chopped signal."),
};
// Group 0, index 56: "Chopper".
inline constexpr ModuleDescriptor kChopper{
    .name = "Chopper",
    .inPorts = kChopperIn,
    .outPorts = kChopperOut,
    .stateValues = 1,
    .help = "Chopper: multiplies the signal by the factor X while the M input is above 0.",
    .ui = {.insert = {214, "Chopper", InsertMenu::Modifier, 6}}};

// A mono event input through kSetSmootherToAudioIn. With the mono output, OnlyMonoPorts is true,
// so the audio smoother starts mono and monoSwitchable is false.
inline constexpr PortDescriptor kSmootherIn[] = {
    InPort("", kMonoEvent, kSetSmootherToAudioIn, "In", kSignal,
           "Target value to glide to (-1 to 1)."),
};
// The output is mono audio, so the audio smoother has no event records and no audio inputs. Its
// record keeps a range, with the high end at 100 and the low end at the default.
inline constexpr PortDescriptor kSmootherOut[] = {
    OutPort("", kMonoAudio, 0, "Output for the smoothed signal."),
};
// Group 0, index 167: "S".
inline constexpr ModuleDescriptor kSmoother{
    .name = "S",
    .nameEditable = false,
    .inPorts = kSmootherIn,
    .outPorts = kSmootherOut,
    .stateValues = 3,
    .help =
        "Smoother: turns events into an audio signal that glides "
        "to each new value in the module's glide time.",
    .traits = {.tail = kTailRange, .high = 100.0f},
    .ui = {.insert = {316, "Audio Smoother", InsertMenu::Auxiliary, 14},
           .dialog = kSmootherADialog}};

// A mono event input through kSetSmootherToEventIn. Since no port is poly, the event smoother is
// mono and cannot be switched to poly.
inline constexpr PortDescriptor kEventSmootherIn[] = {
    InPort("", kMonoEvent, kSetSmootherToEventIn, "In", kSignal,
           "Target value to glide to (-1 to 1)."),
};
// A mono event output at index 0, which gives one event record. A new module's range starts at low
// 200 and high 100, as its traits set.
inline constexpr PortDescriptor kEventSmootherOut[] = {
    OutPort("", kMonoEvent, 0, "Output for the smoothed events."),
};
// Group 0, index 168: "S".
inline constexpr ModuleDescriptor kEventSmoother{
    .name = "S",
    .nameEditable = false,
    .inPorts = kEventSmootherIn,
    .outPorts = kEventSmootherOut,
    .stateValues = 5,
    .help =
        "Smoother for events: sends a stream of events that glide to each new value in the "
        "module's glide time.",
    .traits = {.tail = kTailRange, .low = 200.0f, .high = 100.0f},
    .ui = {.insert = {317, "Event Smoother", InsertMenu::Auxiliary, 15},
           .dialog = kSmootherEDialog}};

// The threshold is audio at slot 0 and the input is an event setter, so the separator has one
// audio input.
inline constexpr PortDescriptor kSeparatorIn[] = {
    InPort("Thld", kPolyAudio, 0, "Threshld", kSignal, "Threshold (-1 to 1)."),
    InPort("In", kPolyEvent, kSetSeparatorIn, "In", kSignal, "Events to separate (-1 to 1)."),
};
// Hi comes first in the list but has index 1, and Lo has index 0. Both are event ports with
// indices of 0 or more, so EventPortCount gives 2 event records.
inline constexpr PortDescriptor kSeparatorOut[] = {
    OutPort("Hi", kPolyEvent, 1, "Output for the events above the threshold."),
    OutPort("Lo", kPolyEvent, 0, "Output for the events at or below the threshold."),
};
// Group 0, index 150: "Separator".
inline constexpr ModuleDescriptor kSeparator{
    .name = "Separator",
    .inPorts = kSeparatorIn,
    .outPorts = kSeparatorOut,
    .stateValues = 2,
    .help = "Separator: sends each event to Hi when it lies above the threshold, else to Lo.",
    .ui = {.insert = {298, "Event Separator", InsertMenu::Auxiliary, 5}}};

// The index rows of the arithmetic, mixing and routing kinds, for the group 0 table.
inline constexpr KindRow kArithKinds[] = {
    {kIndexAdd2, &kAdd2},
    {kIndexAdd3, &kAdd3},
    {kIndexAdd4, &kAdd4},
    {kIndexEventAdd3, &kEventAdd3},
    {kIndexAdd6, &kAdd6},
    {kIndexAdd8, &kAdd8},
    {kIndexEventAdd2, &kEventAdd2},
    {kIndexInvert, &kInvert},
    {kIndexEventInvert, &kEventInvert},
    {kIndexMult2, &kMult2},
    {kIndexMult3, &kMult3},
    {kIndexMult4, &kMult4},
    {kIndexEventMult3, &kEventMult3},
    {kIndexMult6, &kMult6},
    {kIndexEventMult2, &kEventMult2},
    {kIndexMixer2, &kMixer2},
    {kIndexMixer3, &kMixer3},
    {kIndexChopper, &kChopper},
    {kIndexVoiceCombiner, &kVoiceCombiner},
    {kIndexEventVoiceCombiner, &kEventVoiceCombiner},
    {kIndexEventToAudio, &kEventToAudio},
    {kIndexEventLevelToAmpl, &kEventLevelToAmpl},
    {kIndexLevelToAmpl, &kLevelToAmpl},
    {kIndexRelay1, &kRelay1},
    {kIndexRelay2, &kRelay2},
    {kIndexCrossfade, &kCrossfade},
    {kIndexMixer4, &kMixer4},
    {kIndexAmp, &kAmp},
    {kIndexStereoPan, &kStereoPan},
    {kIndexEventAdd4, &kEventAdd4},
    {kIndexEventAdd6, &kEventAdd6},
    {kIndexEventMult4, &kEventMult4},
    {kIndexPitchToFreq, &kPitchToFreq},
    {kIndexReciprocal, &kReciprocal},
    {kIndexDivide, &kDivide},
    {kIndexEventReciprocal, &kEventReciprocal},
    {kIndexEventDivide, &kEventDivide},
    {kIndexRectifier, &kRectifier},
    {kIndexEventPitchToFreq, &kEventPitchToFreq},
    {kIndexEventAmplToLevel, &kEventAmplToLevel},
    {kIndexEventFreqToPitch, &kEventFreqToPitch},
    {kIndexDifferentiator, &kDifferentiator},
    {kIndexIntegrator, &kIntegrator},
    {kIndexPeakDetector, &kPeakDetector},
    {kIndexUnitDelay, &kUnitDelay},
    {kIndexEventRelay1, &kEventRelay1},
    {kIndexEventRelay2, &kEventRelay2},
    {kIndexSeparator, &kSeparator},
    {kIndexMixer5, &kMixer5},
    {kIndexMixer6, &kMixer6},
    {kIndexMixer8, &kMixer8},
    {kIndexStereoAmp, &kStereoAmp},
    {kIndexSmoother, &kSmoother},
    {kIndexEventSmoother, &kEventSmoother},
};

}  // namespace catalogue
