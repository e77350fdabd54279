// Step, ramp and sequencer kinds of group 0.
//
// Constant data only, in the units the engine's setters and routines expect, with the rows
// this family adds to the catalogue's index tables (catalogue_index.cpp assembles them).
#pragma once

#include <span>

#include "model/catalogue_ports.h"

namespace catalogue {

// Help texts shared by several kinds of this file.
inline constexpr char kHelpCyclePitch[] =
    "Rate of the cycle, given as a pitch (semitones, 0 to 127; 69 is 440 Hz).";
// These five shared texts cover steps 1 to 5, and each ramp kind uses as many as it has steps. The
// texts for steps 6 to 8 are written inline in kRamp6In and kRamp8In.
inline constexpr char kHelpRampStep1[] = "Level at the start of segment 1 (-1 to 1).";
inline constexpr char kHelpRampStep2[] = "Level at the start of segment 2 (-1 to 1).";
inline constexpr char kHelpRampStep3[] = "Level at the start of segment 3 (-1 to 1).";
inline constexpr char kHelpRampStep4[] = "Level at the start of segment 4 (-1 to 1).";
// Used by 5-Ramp, 6-Ramp and 8-Ramp; 4-Ramp stops at kHelpRampStep4.
inline constexpr char kHelpRampStep5[] = "Level at the start of segment 5 (-1 to 1).";

// One list serves all four sequencer kinds. Each takes a prefix of it with std::span::first: three
// control ports plus its steps. So 6 steps take 9 ports, 8 take 11, 12 take 15, and 16 take all
// 19. C, Rst and GA must stay first and the steps in order, or a shorter kind would lose a control
// or a step. C and Rst are audio ports but use kTriggerButton, so they become clock buttons. S n
// sits at audio slot n + 3 with kPitch (0 to 127, default 60).
inline constexpr PortDescriptor kSequencer16In[] = {
    InPort("C", kMonoAudio, 0, "Clock", kTriggerButton,
           "Clock: each rise above 0 sends the current step and moves on."),
    InPort("Rst", kMonoAudio, 1, "Reset", kTriggerButton,
           "Reset: a rise above 0 returns to the first step."),
    InPort("GA", kMonoAudio, 2, "Gate", kAmpl,
           "Gate value sent on G at each rising clock (0 to 1)."),
    InPort("S1", kMonoAudio, 4, "Step 1", kPitch,
           "Value of step 1, sent on Out when the step plays (0 to 127, for example a pitch in "
           "semitones)."),
    InPort("S2", kMonoAudio, 5, "Step 2", kPitch,
           "Value of step 2, sent on Out when the step plays (0 to 127, for example a pitch in "
           "semitones)."),
    InPort("S3", kMonoAudio, 6, "Step 3", kPitch,
           "Value of step 3, sent on Out when the step plays (0 to 127, for example a pitch in "
           "semitones)."),
    InPort("S4", kMonoAudio, 7, "Step 4", kPitch,
           "Value of step 4, sent on Out when the step plays (0 to 127, for example a pitch in "
           "semitones)."),
    InPort("S5", kMonoAudio, 8, "Step 5", kPitch,
           "Value of step 5, sent on Out when the step plays (0 to 127, for example a pitch in "
           "semitones)."),
    InPort("S6", kMonoAudio, 9, "Step 6", kPitch,
           "Value of step 6, sent on Out when the step plays (0 to 127, for example a pitch in "
           "semitones)."),
    InPort("S7", kMonoAudio, 10, "Step 7", kPitch,
           "Value of step 7, sent on Out when the step plays (0 to 127, for example a pitch in "
           "semitones)."),
    InPort("S8", kMonoAudio, 11, "Step 8", kPitch,
           "Value of step 8, sent on Out when the step plays (0 to 127, for example a pitch in "
           "semitones)."),
    InPort("S9", kMonoAudio, 12, "Step 9", kPitch,
           "Value of step 9, sent on Out when the step plays (0 to 127, for example a pitch in "
           "semitones)."),
    InPort("S10", kMonoAudio, 13, "Step 10", kPitch,
           "Value of step 10, sent on Out when the step plays (0 to 127, for example a pitch in "
           "semitones)."),
    InPort("S11", kMonoAudio, 14, "Step 11", kPitch,
           "Value of step 11, sent on Out when the step plays (0 to 127, for example a pitch in "
           "semitones)."),
    InPort("S12", kMonoAudio, 15, "Step 12", kPitch,
           "Value of step 12, sent on Out when the step plays (0 to 127, for example a pitch in "
           "semitones)."),
    InPort("S13", kMonoAudio, 16, "Step 13", kPitch,
           "Value of step 13, sent on Out when the step plays (0 to 127, for example a pitch in "
           "semitones)."),
    InPort("S14", kMonoAudio, 17, "Step 14", kPitch,
           "Value of step 14, sent on Out when the step plays (0 to 127, for example a pitch in "
           "semitones)."),
    InPort("S15", kMonoAudio, 18, "Step 15", kPitch,
           "Value of step 15, sent on Out when the step plays (0 to 127, for example a pitch in "
           "semitones)."),
    InPort("S16", kMonoAudio, 19, "Step 16", kPitch,
           "Value of step 16, sent on Out when the step plays (0 to 127, for example a pitch in "
           "semitones)."),
};
// Shared by all four sequencers. Out is a mono event at slot 0 that carries each played step. G at
// slot 1 sends the GA value on a rising clock and 0 when the clock falls.
inline constexpr PortDescriptor kSequencerOut[] = {
    OutPort("Out", kMonoEvent, 0, "Output for the step values."),
    OutPort("G", kMonoEvent, 1,
            "Gate output: the GA value at each rising clock, 0 when the clock falls."),
};
// Group 0, index 26: "Sequencer".
inline constexpr ModuleDescriptor kSequencer6{
    .name = "Sequencer",
    .inPorts = std::span(kSequencer16In).first(9),
    .outPorts = kSequencerOut,
    .stateValues = 4,
    .help =
        "Event step sequencer with 6 steps: each rising clock sends the current step on Out and "
        "moves to the next step.",
    .traits = {.start = kStartNoStep},
    .ui = {.insert = {179, "6-Step", InsertMenu::Sequencer, 0}, .dialog = kMonoModDialog}};

// Group 0, index 27: "Sequencer".
inline constexpr ModuleDescriptor kSequencer8{
    .name = "Sequencer",
    .inPorts = std::span(kSequencer16In).first(11),
    .outPorts = kSequencerOut,
    .stateValues = 4,
    .help =
        "Event step sequencer with 8 steps: each rising clock sends the current step on Out and "
        "moves to the next step.",
    .traits = {.start = kStartNoStep},
    .ui = {.insert = {180, "8-Step", InsertMenu::Sequencer, 1}, .dialog = kMonoModDialog}};

// Group 0, index 28: "Sequencer".
inline constexpr ModuleDescriptor kSequencer12{
    .name = "Sequencer",
    .inPorts = std::span(kSequencer16In).first(15),
    .outPorts = kSequencerOut,
    .stateValues = 4,
    .help =
        "Event step sequencer with 12 steps: each rising clock sends the current step on Out and "
        "moves to the next step.",
    .traits = {.start = kStartNoStep},
    .ui = {.insert = {181, "12-Step", InsertMenu::Sequencer, 2}, .dialog = kMonoModDialog}};

// Group 0, index 29: "Sequencer".
inline constexpr ModuleDescriptor kSequencer16{
    .name = "Sequencer",
    .inPorts = kSequencer16In,
    .outPorts = kSequencerOut,
    .stateValues = 4,
    .help =
        "Event step sequencer with 16 steps: each rising clock sends the current step on Out and "
        "moves to the next step.",
    .traits = {.start = kStartNoStep},
    .ui = {.insert = {182, "16-Step", InsertMenu::Sequencer, 3}, .dialog = kMonoModDialog}};

// The staircase kinds also take prefixes. P and A come first, then S1 to S8 at audio slots 1 to 8.
// So first(6) gives 4-Step P, A and S1 to S4, first(7) serves 5-Step and first(8) serves 6-Step.
// Here the step levels are audio inputs, and P is the only event port, with the setter kSetPitchHz
// common to all four kinds.
inline constexpr PortDescriptor kStep8In[] = {
    InPort("P", kPolyEvent, kSetPitchHz, "Pitch", kPitch, kHelpCyclePitch),
    InPort("A", kPolyAudio, 0, "Ampl", kAmpl, kHelpAmpl),
    InPort("S1", kPolyAudio, 1, "Step 1", kSignal, "Level of step 1 (-1 to 1)."),
    InPort("S2", kPolyAudio, 2, "Step 2", kSignal, "Level of step 2 (-1 to 1)."),
    InPort("S3", kPolyAudio, 3, "Step 3", kSignal, "Level of step 3 (-1 to 1)."),
    InPort("S4", kPolyAudio, 4, "Step 4", kSignal, "Level of step 4 (-1 to 1)."),
    InPort("S5", kPolyAudio, 5, "Step 5", kSignal, "Level of step 5 (-1 to 1)."),
    InPort("S6", kPolyAudio, 6, "Step 6", kSignal, "Level of step 6 (-1 to 1)."),
    InPort("S7", kPolyAudio, 7, "Step 7", kSignal, "Level of step 7 (-1 to 1)."),
    InPort("S8", kPolyAudio, 8, "Step 8", kSignal, "Level of step 8 (-1 to 1)."),
};
// One poly audio output at slot 2, shared by all four staircase kinds. Those kinds keep
// stateValues at 3 whatever their step count.
inline constexpr PortDescriptor kStepOut[] = {
    OutPort("Out", kPolyAudio, 2, "Output for the stepped wave."),
};
// Group 0, index 30: "4-Step".
inline constexpr ModuleDescriptor kStep4{
    .name = "4-Step",
    .inPorts = std::span(kStep8In).first(6),
    .outPorts = kStepOut,
    .stateValues = 3,
    .help = "Staircase oscillator: cycles through 4 step levels once per period.",
    .ui = {.insert = {169, "4-Step", InsertMenu::Multistep, 0}}};

// Group 0, index 31: "5-Step".
inline constexpr ModuleDescriptor kStep5{
    .name = "5-Step",
    .inPorts = std::span(kStep8In).first(7),
    .outPorts = kStepOut,
    .stateValues = 3,
    .help = "Staircase oscillator: cycles through 5 step levels once per period.",
    .ui = {.insert = {171, "5-Step", InsertMenu::Multistep, 2}}};

// Group 0, index 84: "6-Step".
inline constexpr ModuleDescriptor kStep6{
    .name = "6-Step",
    .inPorts = std::span(kStep8In).first(8),
    .outPorts = kStepOut,
    .stateValues = 3,
    .help = "Staircase oscillator: cycles through 6 step levels once per period.",
    .ui = {.insert = {173, "6-Step", InsertMenu::Multistep, 4}}};

// Group 0, index 96: "8-Step".
inline constexpr ModuleDescriptor kStep8{
    .name = "8-Step",
    .inPorts = kStep8In,
    .outPorts = kStepOut,
    .stateValues = 3,
    .help = "Staircase oscillator: cycles through 8 step levels once per period.",
    .ui = {.insert = {175, "8-Step", InsertMenu::Multistep, 6}}};

// Here the steps are event ports, each with a setter. S1 and S4 have 4-Ramp setters of their own,
// while S2 and S3 use kSetRampStep2 and kSetRampStep3, which every ramp kind shares. Since the
// first and last steps' setters differ per kind, each ramp kind has its own list: a prefix of
// kRamp8In would give 4-Ramp the setter kSetRamp8Step1.
inline constexpr PortDescriptor kRamp4In[] = {
    InPort("P", kPolyEvent, kSetPitchHz, "Pitch", kPitch, kHelpCyclePitch),
    InPort("A", kPolyAudio, 0, "Ampl", kAmpl, kHelpAmpl),
    InPort("S1", kPolyEvent, kSetRamp4Step1, "Step 1", kSignal, kHelpRampStep1),
    InPort("S2", kPolyEvent, kSetRampStep2, "Step 2", kSignal, kHelpRampStep2),
    InPort("S3", kPolyEvent, kSetRampStep3, "Step 3", kSignal, kHelpRampStep3),
    InPort("S4", kPolyEvent, kSetRamp4Step4, "Step 4", kSignal, kHelpRampStep4),
};
// Shared by the four ramp kinds. Their stateValues are 12 more than their step count: 16, 17, 18
// and 20 for 4, 5, 6 and 8 steps.
inline constexpr PortDescriptor kRampOut[] = {
    OutPort("Out", kPolyAudio, 2, "Output for the segmented wave."),
};
// Group 0, index 104: "4-Ramp".
inline constexpr ModuleDescriptor kRamp4{
    .name = "4-Ramp",
    .inPorts = kRamp4In,
    .outPorts = kRampOut,
    .stateValues = 16,
    .help = "Segment oscillator: 4 straight segments through the step levels, once per period.",
    .ui = {.insert = {170, "4-Ramp", InsertMenu::Multistep, 1}}};

// S4, which has its own setter in 4-Ramp, uses the shared kSetRampStep4 here. S1 and S5 take
// 5-Ramp setters.
inline constexpr PortDescriptor kRamp5In[] = {
    InPort("P", kPolyEvent, kSetPitchHz, "Pitch", kPitch, kHelpCyclePitch),
    InPort("A", kPolyAudio, 0, "Ampl", kAmpl, kHelpAmpl),
    InPort("S1", kPolyEvent, kSetRamp5Step1, "Step 1", kSignal, kHelpRampStep1),
    InPort("S2", kPolyEvent, kSetRampStep2, "Step 2", kSignal, kHelpRampStep2),
    InPort("S3", kPolyEvent, kSetRampStep3, "Step 3", kSignal, kHelpRampStep3),
    InPort("S4", kPolyEvent, kSetRampStep4, "Step 4", kSignal, kHelpRampStep4),
    InPort("S5", kPolyEvent, kSetRamp5Step5, "Step 5", kSignal, kHelpRampStep5),
};
// Group 0, index 105: "5-Ramp".
inline constexpr ModuleDescriptor kRamp5{
    .name = "5-Ramp",
    .inPorts = kRamp5In,
    .outPorts = kRampOut,
    .stateValues = 17,
    .help = "Segment oscillator: 5 straight segments through the step levels, once per period.",
    .ui = {.insert = {172, "5-Ramp", InsertMenu::Multistep, 3}}};

// S2 to S5 use the shared setters, and S1 and S6 take 6-Ramp setters.
inline constexpr PortDescriptor kRamp6In[] = {
    InPort("P", kPolyEvent, kSetPitchHz, "Pitch", kPitch, kHelpCyclePitch),
    InPort("A", kPolyAudio, 0, "Ampl", kAmpl, kHelpAmpl),
    InPort("S1", kPolyEvent, kSetRamp6Step1, "Step 1", kSignal, kHelpRampStep1),
    InPort("S2", kPolyEvent, kSetRampStep2, "Step 2", kSignal, kHelpRampStep2),
    InPort("S3", kPolyEvent, kSetRampStep3, "Step 3", kSignal, kHelpRampStep3),
    InPort("S4", kPolyEvent, kSetRampStep4, "Step 4", kSignal, kHelpRampStep4),
    InPort("S5", kPolyEvent, kSetRampStep5, "Step 5", kSignal, kHelpRampStep5),
    InPort("S6", kPolyEvent, kSetRamp6Step6, "Step 6", kSignal,
           "Level at the start of segment 6 (-1 to 1)."),
};
// Group 0, index 106: "6-Ramp".
inline constexpr ModuleDescriptor kRamp6{
    .name = "6-Ramp",
    .inPorts = kRamp6In,
    .outPorts = kRampOut,
    .stateValues = 18,
    .help = "Segment oscillator: 6 straight segments through the step levels, once per period.",
    .ui = {.insert = {174, "6-Ramp", InsertMenu::Multistep, 5}}};

// S1 and S6 to S8 take 8-Ramp setters, and S2 to S5 the shared ones. S6's help text repeats the
// one in kRamp6In, since no shared constant exists for it.
inline constexpr PortDescriptor kRamp8In[] = {
    InPort("P", kPolyEvent, kSetPitchHz, "Pitch", kPitch, kHelpCyclePitch),
    InPort("A", kPolyAudio, 0, "Ampl", kAmpl, kHelpAmpl),
    InPort("S1", kPolyEvent, kSetRamp8Step1, "Step 1", kSignal, kHelpRampStep1),
    InPort("S2", kPolyEvent, kSetRampStep2, "Step 2", kSignal, kHelpRampStep2),
    InPort("S3", kPolyEvent, kSetRampStep3, "Step 3", kSignal, kHelpRampStep3),
    InPort("S4", kPolyEvent, kSetRampStep4, "Step 4", kSignal, kHelpRampStep4),
    InPort("S5", kPolyEvent, kSetRampStep5, "Step 5", kSignal, kHelpRampStep5),
    InPort("S6", kPolyEvent, kSetRamp8Step6, "Step 6", kSignal,
           "Level at the start of segment 6 (-1 to 1)."),
    InPort("S7", kPolyEvent, kSetRamp8Step7, "Step 7", kSignal,
           "Level at the start of segment 7 (-1 to 1)."),
    InPort("S8", kPolyEvent, kSetRamp8Step8, "Step 8", kSignal,
           "Level at the start of segment 8 (-1 to 1)."),
};
// Group 0, index 107: "8-Ramp".
inline constexpr ModuleDescriptor kRamp8{
    .name = "8-Ramp",
    .inPorts = kRamp8In,
    .outPorts = kRampOut,
    .stateValues = 20,
    .help = "Segment oscillator: 8 straight segments through the step levels, once per period.",
    .ui = {.insert = {176, "8-Ramp", InsertMenu::Multistep, 7}}};

// The index rows of the step, ramp and sequencer kinds, for the group 0 table.
inline constexpr KindRow kSequencerKinds[] = {
    {kIndexSequencer6, &kSequencer6},
    {kIndexSequencer8, &kSequencer8},
    {kIndexSequencer12, &kSequencer12},
    {kIndexSequencer16, &kSequencer16},
    {kIndexStep4, &kStep4},
    {kIndexStep5, &kStep5},
    {kIndexStep6, &kStep6},
    {kIndexStep8, &kStep8},
    {kIndexRamp4, &kRamp4},
    {kIndexRamp5, &kRamp5},
    {kIndexRamp6, &kRamp6},
    {kIndexRamp8, &kRamp8},
};

}  // namespace catalogue
