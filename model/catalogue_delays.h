// Delay and tape kinds of group 0: the delay lines and the tape recorders.
//
// Constant data only, in the units the engine's setters and routines expect, with the rows
// this family adds to the catalogue's index tables (catalogue_index.cpp assembles them).
//
// The engine counts cover the slots the routines use without a port: the delays' and tapes'
// memory pointers stand in the input slots after (or around) their audio inputs.
#pragma once

#include "model/catalogue_ports.h"

namespace catalogue {

// Help texts shared by several kinds of this file.
inline constexpr char kHelpDelaySignal[] = "Signal to delay (-1 to 1).";

// Delay time arrives as an event through the kSetDelayTime setter, so no audio slot carries it.
// The signal sits in audio slot 1, and slot 0 stays without a port. Up to 1000 ms is accepted,
// which is the same top value the descriptor gives as traits.high.
inline constexpr PortDescriptor kStaticDelayIn[] = {
    InPort("Dly", kPolyEvent, kSetDelayTime, "Delay", kDelay,
           "Delay time, at most the buffer length (ms, 0 to 1000)."),
    InPort("In", kPolyAudio, 1, "In", kSignal, kHelpDelaySignal),
};
// Static Delay and Mod. Delay share this one output, which writes to audio slot 0. Any change here
// alters both kinds at once.
inline constexpr PortDescriptor kDelayedOut[] = {
    OutPort("Out", kPolyAudio, 0, "Output for the delayed signal."),
};
// Group 0, index 79: "Static Delay".
inline constexpr ModuleDescriptor kStaticDelay{
    .name = "Static Delay",
    .inPorts = kStaticDelayIn,
    .outPorts = kDelayedOut,
    .audioInputs = 5,
    .stateValues = 1,
    .help = "Delay line with a delay time set by event.",
    .traits = {.buffer = kDelayBuffer, .high = 1000.0f},
    .ui = {.insert = {203, "Static Delay", InsertMenu::Delay, 0}, .dialog = kStaticDelayDialog}};

// Unlike Static Delay, the delay time is an audio port in slot 0, so it can change on every
// sample. The signal keeps slot 1, which lets both kinds share the same output array and the same
// slot layout below audioInputs = 5.
inline constexpr PortDescriptor kModDelayIn[] = {
    InPort(
        "Dly", kPolyAudio, 0, "Delay", kDelay,
        "Delay time, at most the buffer length; may be modulated at audio rate (ms, 0 to 1000)."),
    InPort("In", kPolyAudio, 1, "In", kSignal, kHelpDelaySignal),
};
// Group 0, index 120: "Mod. Delay".
inline constexpr ModuleDescriptor kModDelay{
    .name = "Mod. Delay",
    .inPorts = kModDelayIn,
    .outPorts = kDelayedOut,
    .audioInputs = 5,
    .stateValues = 1,
    .help = "Delay line whose delay time can be modulated at audio rate, with interpolation.",
    .traits = {.buffer = kDelayBuffer, .high = 1000.0f},
    .ui = {.insert = {204, "Modulation Delay", InsertMenu::Delay, 1}, .dialog = kDelayDialog}};

// Both controls are mono events, each with its own setter. Delay time uses kShortDelay and is
// capped at 200 ms, which matches traits.high in the descriptor. The diffusion coefficient is
// signed, from -1 to 1. Only the signal in slot 1 is audio.
inline constexpr PortDescriptor kDiffuserDelayIn[] = {
    InPort("Dly", kMonoEvent, kSetDelayTime, "Delay", kShortDelay,
           "Delay time, at most the buffer length (ms, 0 to 200)."),
    InPort("Dffs", kMonoEvent, kSetDelayDiffusion, "Diffusion", kDiffusion,
           "Diffusion coefficient (-1 to 1)."),
    InPort("In", kMonoAudio, 1, "In", kSignal, "Signal to diffuse (-1 to 1)."),
};
// This is its own array rather than kDelayedOut because the diffuser is mono (kMonoAudio), while
// the shared output is poly.
inline constexpr PortDescriptor kDiffuserDelayOut[] = {
    OutPort("Out", kMonoAudio, 0, "Output for the diffused signal."),
};
// Group 0, index 166: "Diffuser Delay".
inline constexpr ModuleDescriptor kDiffuserDelay{
    .name = "Diffuser Delay",
    .inPorts = kDiffuserDelayIn,
    .outPorts = kDiffuserDelayOut,
    .audioInputs = 5,
    .stateValues = 2,
    .help = "Diffuser: a short allpass delay that smears the signal in time without colouring it.",
    .traits = {.buffer = kDelayBuffer, .high = 200.0f},
    .ui = {.insert = {315, "Diffuser Delay", InsertMenu::Delay, 3}, .dialog = kStaticDelayDialog}};

// Record, play and loop are mono toggle events, each with its own setter. The recorded signal is
// placed at audio slot 5 rather than slot 0, and the output uses slot 1. The slots below 5 that
// have no port are left to the routine.
inline constexpr PortDescriptor kTapedeck1In[] = {
    InPort("R", kMonoEvent, kSetTapeRecord, "Rec", kToggleButton,
           "Record: on starts recording at the start of the tape, off stops it."),
    InPort("P", kMonoEvent, kSetTapePlay, "Play", kToggleButton,
           "Play: on plays the recording from its start, off stops it."),
    InPort("Lp", kMonoEvent, kSetTapeLoop, "Loop", kToggleButton, "Loop: on repeats the playback."),
    InPort("In", kMonoAudio, 5, "In", kSignal,
           "Signal to record; heard at the output while the tape is not playing (-1 to 1)."),
};
// The output is in slot 1, not 0. This must agree with the slot the routine writes, because slot 0
// is not given to any port here.
inline constexpr PortDescriptor kTapedeck1Out[] = {
    OutPort("Out", kMonoAudio, 1,
            "Output for the playback, or the input while the tape is not playing."),
};
// Group 0, index 80: "Tapedeck 1".
inline constexpr ModuleDescriptor kTapedeck1{
    .name = "Tapedeck 1",
    .inPorts = kTapedeck1In,
    .outPorts = kTapedeck1Out,
    .classCode = kClassSample,
    .stateValues = 2,
    .help = "Mono tape recorder: records the input into memory and plays it back, once or looped.",
    .traits = {.buffer = kTapeBuffer, .high = 20.0f},
    .ui = {.insert = {244, "Tapedeck 1-Ch", InsertMenu::Delay, 6}, .dialog = kTapedeckDialog}};

// This is the Tapedeck 1 layout with a second input: the three toggle controls come first in the
// same order with the same setters. Left and right take audio slots 5 and 6.
inline constexpr PortDescriptor kTapedeck2In[] = {
    InPort("R", kMonoEvent, kSetTapeRecord, "Rec", kToggleButton,
           "Record: on starts recording at the start of the tape, off stops it."),
    InPort("P", kMonoEvent, kSetTapePlay, "Play", kToggleButton,
           "Play: on plays the recording from its start, off stops it."),
    InPort("Lp", kMonoEvent, kSetTapeLoop, "Loop", kToggleButton, "Loop: on repeats the playback."),
    InPort("In L", kMonoAudio, 5, "In L", kSignal,
           "Left signal to record; heard at L while the tape is not playing (-1 to 1)."),
    InPort("In R", kMonoAudio, 6, "In R", kSignal,
           "Right signal to record; heard at R while the tape is not playing (-1 to 1)."),
};
// Left and right playback take slots 1 and 2, which mirrors the input pair at 5 and 6. When the
// tape is not playing, each output passes on its own side's input.
inline constexpr PortDescriptor kTapedeck2Out[] = {
    OutPort("L", kMonoAudio, 1,
            "Left output: the playback, or the left input while the tape is not playing."),
    OutPort("R", kMonoAudio, 2,
            "Right output: the playback, or the right input while the tape is not playing."),
};
// Group 0, index 81: "Tapedeck 2".
inline constexpr ModuleDescriptor kTapedeck2{
    .name = "Tapedeck 2",
    .inPorts = kTapedeck2In,
    .outPorts = kTapedeck2Out,
    .classCode = kClassSample,
    .stateValues = 3,
    .help =
        "Stereo tape recorder: records the two inputs into "
        "memory and plays them back, once or looped.",
    .traits = {.buffer = kTapeBuffer, .high = 20.0f},
    .ui = {.insert = {245, "Tapedeck 2-Ch", InsertMenu::Delay, 7}, .dialog = kTapedeckDialog}};

// The index rows of the delay and tape kinds, for the group 0 table.
inline constexpr KindRow kDelayKinds[] = {
    {kIndexStaticDelay, &kStaticDelay},     {kIndexTapedeck1, &kTapedeck1},
    {kIndexTapedeck2, &kTapedeck2},         {kIndexModDelay, &kModDelay},
    {kIndexDiffuserDelay, &kDiffuserDelay},
};

}  // namespace catalogue
