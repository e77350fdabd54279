// The grain kind of group 0, "GrainDelay": a delay line replayed as grains.
//
// Constant data only, in the units the engine's setters and routines expect, with the rows
// this family adds to the catalogue's index tables (catalogue_index.cpp assembles them).
//
// Its engine counts cover one input slot more than its audio ports, where its buffer lays each
// voice's play state.
#pragma once

#include "model/catalogue_delays.h"
#include "model/catalogue_samplers.h"

namespace catalogue {

inline constexpr PortDescriptor kGrainDelayIn[] = {
    InPort("P", kPolyEvent, kSetSamplePitchHz, "Pitch", kPitch,
           "Playback pitch of the grains (semitones, 0 to 127; 69 is 440 Hz)."),
    InPort("F", kPolyAudio, 2, "Freq", kFreqOffset, kHelpFmFreq),
    InPort("GrP", kPolyAudio, 3, "Gr.Prd", kGrainLength, "Length of each grain (ms, 0 to 500)."),
    InPort("Dly", kPolyAudio, 1, "Delay", kDelay,
           "How far back each grain starts (ms, 0 to 1000)."),
    InPort("XFd", kPolyAudio, 4, "XFade", kUnitMiddle, kHelpSegmentCrossfade),
    InPort("Pan", kPolyAudio, 5, "Pan", kSignal,
           "Pan position of each new grain (-1 left, 0 centre, 1 right)."),
    InPort("A", kPolyAudio, 0, "Ampl", kAmpl, kHelpAmpl),
    InPort("In", kPolyAudio, 6, "In", kSignal, kHelpDelaySignal),
};
inline constexpr PortDescriptor kGrainDelayOut[] = {
    OutPort("L", kPolyAudio, 2, kHelpLeftOut),
    OutPort("R", kPolyAudio, 3, kHelpRightOut),
    OutPort("G", kPolyEvent, 0, "Output for the delay of the latest grain in ms."),
};
// Group 0, index 169: "GrainDelay".
inline constexpr ModuleDescriptor kGrainDelay{
    .name = "GrainDelay",
    .inPorts = kGrainDelayIn,
    .outPorts = kGrainDelayOut,
    .audioInputs = 8,
    .stateValues = 24,
    .infoEditable = true,
    .help =
        "Granular delay: replays overlapping grains of the delayed input with pitch change, "
        "crossfades and panning.",
    .traits = {.buffer = kDelayBuffer, .high = 1000.0f},
    .ui = {.dialog = kDelayDialog}};

// The index rows of the grain kind, for the group 0 table.
inline constexpr KindRow kGrainKinds[] = {
    {kIndexGrainDelay, &kGrainDelay},
};

}  // namespace catalogue
