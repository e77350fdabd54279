// Sampler kinds of group 0: the sample players and "BeatLoop", which own sample memory.
//
// Constant data only, in the units the engine's setters and routines expect, with the rows
// this family adds to the catalogue's index tables (catalogue_index.cpp assembles them).
//
// The players and "BeatLoop" have one input slot more than their audio ports, where their
// buffer lays each voice's play state.
#pragma once

#include "model/catalogue_ports.h"

namespace catalogue {

// Help texts shared by several kinds of this file.
inline constexpr char kHelpSegmentCrossfade[] =
    "Crossfade share of each segment; 1 crossfades all the time (0 to 1).";
// Shared by the P ports of Sampler, Sampler FM, Sampler Loop, Shuttle and Shuttle8. Each of them
// routes the pitch through the same setter, kSetSamplePitchHz, with kPitch (0 to 127 in whole
// semitones, default 60). Scrub and BeatLoop have no pitch port.
inline constexpr char kHelpSamplePitch[] =
    "Playback pitch; the sample's root note plays at the sample's own speed (semitones, 0 to 127; "
    "69 is 440 Hz).";
// Shared by the Trig ports of the three triggered players, all with the kTriggerButton range. Each
// of those ports still names its own setter (kSetSamplerTrigger, kSetSamplerFmTrigger,
// kSetSamplerLoopTrigger), so only the text and range are common.
inline constexpr char kHelpSampleTrigger[] = "Trigger: a value above 0 starts the sample.";
// Help of the mono event Lng out-port at slot 0. Every player here except Sampler carries it.
// BeatLoop's Lng has its own text because it sends only when the loop freezes.
inline constexpr char kHelpSampleLengthOut[] = "Output for the sample length in ms.";

// L and R take audio slots 0 and 1. Frz is an event port, so its index is the setter
// kSetBeatLoopFreeze rather than a slot, and kToggleButton makes it a 0/1 toggle. audioInputs is
// 3, the two audio ports plus the play-state slot.
inline constexpr PortDescriptor kBeatLoopIn[] = {
    InPort("L", kMonoAudio, 0, "L", kSignal, "Left input (-1 to 1)."),
    InPort("R", kMonoAudio, 1, "R", kSignal, "Right input (-1 to 1)."),
    InPort("Frz", kMonoEvent, kSetBeatLoopFreeze, "Freeze", kToggleButton,
           "Freeze: on repeats the latest loop, off passes the input again."),
};
// L and R are audio outputs at slots 2 and 3, and Lng is a mono event output at slot 0. BeatLoop's
// ui sets only the tape-deck dialog, with no insert-menu entry.
inline constexpr PortDescriptor kBeatLoopOut[] = {
    OutPort("L", kMonoAudio, 2, kHelpLeftOut),
    OutPort("R", kMonoAudio, 3, kHelpRightOut),
    OutPort("Lng", kMonoEvent, 0, "Output for the loop length in ms, sent when the loop freezes."),
};
// Group 0, index 170: "BeatLoop".
inline constexpr ModuleDescriptor kBeatLoop{
    .name = "BeatLoop",
    .inPorts = kBeatLoopIn,
    .outPorts = kBeatLoopOut,
    .classCode = kClassSample,
    .audioInputs = 3,
    .stateValues = 4,
    .help =
        "Beat looper: passes the stereo input through and, while frozen, repeats its latest loop.",
    .traits = {.buffer = kLoopBuffer, .high = 20.0f},
    .ui = {.dialog = kTapedeckDialog}};

// P and Trig are poly event ports whose index is a setter id. A is the only audio port, at slot 0,
// so audioInputs is 2 with the extra play-state slot. Only Sampler and Sampler FM have an insert
// entry, both in the Delay menu.
inline constexpr PortDescriptor kSamplerIn[] = {
    InPort("P", kPolyEvent, kSetSamplePitchHz, "Pitch", kPitch, kHelpSamplePitch),
    InPort("Trig", kPolyEvent, kSetSamplerTrigger, "Trigger", kTriggerButton, kHelpSampleTrigger),
    InPort("A", kPolyAudio, 0, "Ampl", kAmpl, kHelpAmpl),
};
// Out is the only output, poly audio at slot 2; unlike every other player here, Sampler reports no
// sample length.
inline constexpr PortDescriptor kSamplerOut[] = {
    OutPort("Out", kPolyAudio, 2, "Output for the sample."),
};
// Group 0, index 130: "Sampler".
inline constexpr ModuleDescriptor kSampler{
    .name = "Sampler",
    .inPorts = kSamplerIn,
    .outPorts = kSamplerOut,
    .classCode = kClassSample,
    .audioInputs = 2,
    .stateValues = 18,
    .help = "Sample player: plays the loaded sample on each trigger, at a speed set by the pitch.",
    .traits = {.buffer = kPlayerBuffer, .high = 20.0f},
    .ui = {.insert = {246, "Sampler", InsertMenu::Delay, 4}, .dialog = kSamplerDialog}};

// A, F and Strt fill audio slots 0 to 2, so audioInputs is 4. F adds Hz to the pitch over -1000 to
// 1000 in steps of 20. Strt uses kSamplePosition: 0 to 10000 ms in 100 ms steps, starting at 0.
inline constexpr PortDescriptor kSamplerFmIn[] = {
    InPort("P", kPolyEvent, kSetSamplePitchHz, "Pitch", kPitch, kHelpSamplePitch),
    InPort("F", kPolyAudio, 1, "Freq", kFreqOffset, kHelpFmFreq),
    InPort("Strt", kPolyAudio, 2, "Start", kSamplePosition,
           "Start position in the sample (ms, 0 to 10000)."),
    InPort("Trig", kPolyEvent, kSetSamplerFmTrigger, "Trigger", kTriggerButton, kHelpSampleTrigger),
    InPort("A", kPolyAudio, 0, "Ampl", kAmpl, kHelpAmpl),
};
// Sampler's Out at slot 2 plus Lng. Out is a poly port while Lng is a mono event port.
inline constexpr PortDescriptor kSamplerFmOut[] = {
    OutPort("Out", kPolyAudio, 2, "Output for the sample."),
    OutPort("Lng", kMonoEvent, 0, kHelpSampleLengthOut),
};
// Group 0, index 131: "Sampler FM".
inline constexpr ModuleDescriptor kSamplerFm{
    .name = "Sampler FM",
    .inPorts = kSamplerFmIn,
    .outPorts = kSamplerFmOut,
    .classCode = kClassSample,
    .audioInputs = 4,
    .stateValues = 18,
    .help =
        "Sample player with frequency modulation and a start position; reports the sample length.",
    .traits = {.buffer = kPlayerBuffer, .high = 20.0f},
    .ui = {.insert = {247, "SamplerFM", InsertMenu::Delay, 5}, .dialog = kSamplerDialog}};

// Same three audio inputs as Sampler FM (slots 0 to 2, audioInputs 4). LpSt and LpLn are event
// ports with their own setters. LpLn starts at 10000 ms, the top of kLoopLength, so by default the
// loop spans the whole sample range.
inline constexpr PortDescriptor kSamplerLoopIn[] = {
    InPort("P", kPolyEvent, kSetSamplePitchHz, "Pitch", kPitch, kHelpSamplePitch),
    InPort("F", kPolyAudio, 1, "Freq", kFreqOffset, kHelpFmFreq),
    InPort("Strt", kPolyAudio, 2, "Start", kSamplePosition,
           "Start position in the sample (ms, 0 to 10000)."),
    InPort("LpSt", kPolyEvent, kSetSamplerLoopStart, "LoopStrt", kSamplePosition,
           "Loop start (ms, 0 to 10000)."),
    InPort("LpLn", kPolyEvent, kSetSamplerLoopLength, "LoopLen", kLoopLength,
           "Loop length, at most the rest of the sample (ms, 0 to 10000)."),
    InPort("Trig", kPolyEvent, kSetSamplerLoopTrigger, "Trigger", kTriggerButton,
           kHelpSampleTrigger),
    InPort("A", kPolyAudio, 0, "Ampl", kAmpl, kHelpAmpl),
};
// L, R and Lng keep the slots of the other stereo players (2, 3 and 0). Hit sits at slot 18, apart
// from them, and reads 0 until the play position reaches the loop, then 1.
inline constexpr PortDescriptor kSamplerLoopOut[] = {
    OutPort("L", kPolyAudio, 2, kHelpLeftOut),
    OutPort("R", kPolyAudio, 3, kHelpRightOut),
    OutPort("Lng", kMonoEvent, 0, kHelpSampleLengthOut),
    OutPort("Hit", kPolyAudio, 18,
            "Output that is 1 once the play position has reached the loop, 0 before it."),
};
// Group 0, index 135: "Sampler Loop".
inline constexpr ModuleDescriptor kSamplerLoop{
    .name = "Sampler Loop",
    .inPorts = kSamplerLoopIn,
    .outPorts = kSamplerLoopOut,
    .classCode = kClassSample,
    .audioInputs = 4,
    .stateValues = 23,
    .help = "Sample player with a loop whose start and length may change while it plays.",
    .traits = {.buffer = kPlayerBuffer, .high = 20.0f},
    .ui = {.dialog = kSamplerDialog}};

// No pitch and no trigger. Pos at audio slot 1 gives the play position directly (0 to 10000 ms in
// 100 ms steps), and A sits at slot 0. With the play-state slot, audioInputs is 3.
inline constexpr PortDescriptor kScrubIn[] = {
    InPort("Pos", kPolyAudio, 1, "Position", kSamplePosition,
           "Play position in the sample (ms, 0 to 10000)."),
    InPort("A", kPolyAudio, 0, "Ampl", kAmpl, kHelpAmpl),
};
// Same outputs and slots as Sampler Loop, without Hit.
inline constexpr PortDescriptor kScrubOut[] = {
    OutPort("L", kPolyAudio, 2, kHelpLeftOut),
    OutPort("R", kPolyAudio, 3, kHelpRightOut),
    OutPort("Lng", kMonoEvent, 0, kHelpSampleLengthOut),
};
// Group 0, index 136: "Scrub".
inline constexpr ModuleDescriptor kScrub{
    .name = "Scrub",
    .inPorts = kScrubIn,
    .outPorts = kScrubOut,
    .classCode = kClassSample,
    .audioInputs = 3,
    .stateValues = 13,
    .help = "Scrub player: plays the sample at the position given by the Pos input.",
    .traits = {.buffer = kPlayerBuffer, .high = 20.0f},
    .ui = {.dialog = kSamplerDialog}};

// List order differs from slot order. Each audio port's index is its slot: A 0, Pos 1, F 2, GrP 3,
// XFd 4, Pan 5. That makes six audio slots, so audioInputs is 7. Adding an audio port means
// raising audioInputs with it.
inline constexpr PortDescriptor kShuttleIn[] = {
    InPort("P", kPolyEvent, kSetSamplePitchHz, "Pitch", kPitch, kHelpSamplePitch),
    InPort("F", kPolyAudio, 2, "Freq", kFreqOffset, kHelpFmFreq),
    InPort("GrP", kPolyAudio, 3, "Gr.Prd", kGrainLength, "Length of each segment (ms, 0 to 500)."),
    InPort("Pos", kPolyAudio, 1, "Pos'n", kSamplePosition,
           "Start position of each segment in the sample (ms, 0 to 10000)."),
    InPort("XFd", kPolyAudio, 4, "XFade", kUnitMiddle, kHelpSegmentCrossfade),
    InPort("Pan", kPolyAudio, 5, "Pan", kSignal,
           "Pan position of each new segment (-1 left, 0 centre, 1 right)."),
    InPort("A", kPolyAudio, 0, "Ampl", kAmpl, kHelpAmpl),
};
// Pos reports the start of the latest segment as a poly event at slot 1, beside the mono Lng at
// slot 0.
inline constexpr PortDescriptor kShuttleOut[] = {
    OutPort("L", kPolyAudio, 2, kHelpLeftOut),
    OutPort("R", kPolyAudio, 3, kHelpRightOut),
    OutPort("Lng", kMonoEvent, 0, kHelpSampleLengthOut),
    OutPort("Pos", kPolyEvent, 1, "Output for the start position of the latest segment in ms."),
};
// Group 0, index 137: "Shuttle".
inline constexpr ModuleDescriptor kShuttle{
    .name = "Shuttle",
    .inPorts = kShuttleIn,
    .outPorts = kShuttleOut,
    .classCode = kClassSample,
    .audioInputs = 7,
    .stateValues = 24,
    .help =
        "Granular sample player: plays overlapping segments of the sample from the Pos position, "
        "with crossfades and panning.",
    .traits = {.buffer = kPlayerBuffer, .high = 20.0f},
    .ui = {.dialog = kSamplerDialog}};

// Keeps Shuttle's inputs and slots and changes only Pan's range to kPan8, 0 to 8 in steps of 0.1.
// By its help text, 3 sends a segment to Ot3, and 2.5 shares it between Ot2 and Ot3.
inline constexpr PortDescriptor kShuttle8In[] = {
    InPort("P", kPolyEvent, kSetSamplePitchHz, "Pitch", kPitch, kHelpSamplePitch),
    InPort("F", kPolyAudio, 2, "Freq", kFreqOffset, kHelpFmFreq),
    InPort("GrP", kPolyAudio, 3, "Gr.Prd", kGrainLength, "Length of each segment (ms, 0 to 500)."),
    InPort("Pos", kPolyAudio, 1, "Pos'n", kSamplePosition,
           "Start position of each segment in the sample (ms, 0 to 10000)."),
    InPort("XFd", kPolyAudio, 4, "XFade", kUnitMiddle, kHelpSegmentCrossfade),
    InPort("Pan", kPolyAudio, 5, "Pan", kPan8,
           "Outputs of each new segment: n sends it to Ot n, a fraction shares it with the next "
           "output (0 to 8)."),
    InPort("A", kPolyAudio, 0, "Ampl", kAmpl, kHelpAmpl),
};
// The eight audio outputs take slots 24 to 31, Ot n at 24 + n, so Ot7 is at 31. Lng and Pos keep
// Shuttle's slots 0 and 1, and stateValues rises from Shuttle's 24 to 36.
inline constexpr PortDescriptor kShuttle8Out[] = {
    OutPort("Ot0", kPolyAudio, 24, "Output 0."),
    OutPort("Ot1", kPolyAudio, 25, "Output 1."),
    OutPort("Ot2", kPolyAudio, 26, "Output 2."),
    OutPort("Ot3", kPolyAudio, 27, "Output 3."),
    OutPort("Ot4", kPolyAudio, 28, "Output 4."),
    OutPort("Ot5", kPolyAudio, 29, "Output 5."),
    OutPort("Ot6", kPolyAudio, 30, "Output 6."),
    OutPort("Ot7", kPolyAudio, 31, "Output 7."),
    OutPort("Lng", kMonoEvent, 0, kHelpSampleLengthOut),
    OutPort("Pos", kPolyEvent, 1, "Output for the start position of the latest segment in ms."),
};
// Group 0, index 144: "Shuttle8".
inline constexpr ModuleDescriptor kShuttle8{
    .name = "Shuttle8",
    .inPorts = kShuttle8In,
    .outPorts = kShuttle8Out,
    .classCode = kClassSample,
    .audioInputs = 7,
    .stateValues = 36,
    .help =
        "Granular sample player with eight outputs: the Pan input "
        "chooses the outputs of each segment.",
    .traits = {.buffer = kPlayerBuffer, .high = 20.0f},
    .ui = {.dialog = kSamplerDialog}};

// The index rows of the sampler kinds, for the group 0 table.
inline constexpr KindRow kSamplerKinds[] = {
    {kIndexSampler, &kSampler},         {kIndexSamplerFm, &kSamplerFm},
    {kIndexSamplerLoop, &kSamplerLoop}, {kIndexScrub, &kScrub},
    {kIndexShuttle, &kShuttle},         {kIndexShuttle8, &kShuttle8},
    {kIndexBeatLoop, &kBeatLoop},
};

}  // namespace catalogue
