// Shaper, limiter, counter and converter kinds of group 0: clippers, mirrors and
// breakpoint shapers, quantizers, dividers, event shapers and the audio-to-event converters.
//
// Constant data only, in the units the engine's setters and routines expect, with the rows
// this family adds to the catalogue's index tables (catalogue_index.cpp assembles them).
#pragma once

#include "model/catalogue_ports.h"

namespace catalogue {

// Help texts shared by several kinds of this file.
inline constexpr char kHelpShapeSignal[] = "Signal to shape (-1 to 1).";
// Used by the "100" port of each of the three control shapers, the point where each curve ends at
// input 1.
inline constexpr char kHelpShapePoint100[] = "Output value at input 1 (-1 to 1).";
// Used by the "0" port of each control shaper, the point where each curve starts. Like every point
// port, it may be set anywhere from -1 to 1, so a curve can start below zero.
inline constexpr char kHelpShapePoint0[] = "Output value at input 0 (-1 to 1).";
// Used by the event In port of each control shaper. Its range kUnit matches the 0 to 1 stated
// here, while the point ports reach down to -1, so a shaper can map a unit input onto a negative
// output.
inline constexpr char kHelpShapeIn[] = "Event value to shape (0 to 1).";

// The listing order differs from the third argument: St carries index 1 and In index 0, so In
// keeps index 0 as in most kinds here while the step control is listed first. Worked example: step
// 0.25 and input 0.3 give 0.25 at Out.
inline constexpr PortDescriptor kQuantizerIn[] = {
    InPort("St", kPolyAudio, 1, "Stepsize", kQuantStep,
           "Step size; 0 passes the input unchanged (0 to 1)."),
    InPort("In", kPolyAudio, 0, "Quant.In", kSignal, "Signal to quantize (-1 to 1)."),
};
// Err is Out minus In, so with step 0.25 and input 0.3 it reads -0.05. With step 0, Out equals the
// input and Err stays at 0.
inline constexpr PortDescriptor kQuantizerOut[] = {
    OutPort("Out", kPolyAudio, 0, "Output for the quantized value."),
    OutPort("Err", kPolyAudio, 1,
            "Output for the quantizing error: the quantized value minus the input."),
};
// Group 0, index 50: "Quantizer".
inline constexpr ModuleDescriptor kQuantizer{
    .name = "Quantizer",
    .inPorts = kQuantizerIn,
    .outPorts = kQuantizerOut,
    .stateValues = 2,
    .help = "Quantizer: rounds the audio signal to the nearest multiple of the step size.",
    .ui = {.insert = {216, "Audio Quantizer", InsertMenu::Modifier, 10}}};

// Rates are in units per second. With Up at 100, a jump from 0 to 1 at In takes at least 10 ms to
// reach Out. Dn bounds the fall separately, so rise and fall may differ.
inline constexpr PortDescriptor kSlewLimiterIn[] = {
    InPort("Up", kPolyAudio, 1, "Up", kSlewRate, "Largest rise per second (0 to 1000)."),
    InPort("Dn", kPolyAudio, 2, "Down", kSlewRate, "Largest fall per second (0 to 1000)."),
    InPort("In", kPolyAudio, 0, "In", kSignal, "Signal to limit (-1 to 1)."),
};
// The single output keeps index 0, the same index as the In signal it limits.
inline constexpr PortDescriptor kSlewLimiterOut[] = {
    OutPort("Out", kPolyAudio, 0, "Output for the limited signal."),
};
// Group 0, index 54: "Slew Limiter".
inline constexpr ModuleDescriptor kSlewLimiter{
    .name = "Slew Limiter",
    .inPorts = kSlewLimiterIn,
    .outPorts = kSlewLimiterOut,
    .stateValues = 1,
    .help = "Slew limiter: limits how fast the signal may rise and fall.",
    .ui = {.insert = {207, "Slew Limiter", InsertMenu::Modifier, 7}}};

// C+ and C- count edges of both directions. With both at 2, the output stays high for one input
// cycle (a rise and a fall) and low for the next, so Out runs at half the input frequency. With
// both at 1 it switches at each edge and keeps the input frequency.
inline constexpr PortDescriptor kFreqDividerIn[] = {
    InPort("C+", kPolyAudio, 1, "C+", kEdgeCount,
           "Edges counted while the output is high (0 to 64)."),
    InPort("C-", kPolyAudio, 2, "C-", kEdgeCount,
           "Edges counted while the output is low (0 to 64)."),
    InPort("A", kPolyAudio, 3, "A", kAmpl, kHelpAmpl),
    InPort("In", kPolyAudio, 0, "In", kTriggerButton,
           "Signal whose rising and falling edges are counted."),
};
// Out carries index 1, not 0 as in most kinds of this file, while In keeps index 0 among the
// inputs.
inline constexpr PortDescriptor kFreqDividerOut[] = {
    OutPort("Out", kPolyAudio, 1, "Output for the divided square wave."),
};
// Group 0, index 55: "Freq. Divider".
inline constexpr ModuleDescriptor kFreqDivider{
    .name = "Freq. Divider",
    .inPorts = kFreqDividerIn,
    .outPorts = kFreqDividerOut,
    .stateValues = 5,
    .help =
        "Frequency divider: counts the rising and falling edges of the input and switches its "
        "output between +A and -A after C+ and C- edges.",
    .ui = {.insert = {217, "Audio Freq. Divider", InsertMenu::Modifier, 13}}};

// Max 0.5 and Min -0.2 turn an input of 0.8 into 0.5 and -0.5 into -0.2, and pass 0.1 unchanged.
inline constexpr PortDescriptor kClipperIn[] = {
    InPort("Max", kPolyAudio, 1, "Max", kUpperLimit, "Upper limit (-1 to 1)."),
    InPort("Min", kPolyAudio, 2, "Min", kLowerLimit, "Lower limit (-1 to 1)."),
    InPort("In", kPolyAudio, 0, "In", kSignal, "Signal to clip (-1 to 1)."),
};
// Shared by the Clipper and the Mod. Clipper, whose outputs are alike.
inline constexpr PortDescriptor kClippedOut[] = {
    OutPort("Out", kPolyAudio, 0, "Output for the clipped signal."),
};
// Group 0, index 57: "Clipper".
inline constexpr ModuleDescriptor kClipper{
    .name = "Clipper",
    .inPorts = kClipperIn,
    .outPorts = kClippedOut,
    .stateValues = 1,
    .help = "Clipper: limits the signal to the range from Min to Max.",
    .ui = {.insert = {208, "Clipper", InsertMenu::Modifier, 1}}};

// The labels do not follow the roles: M, at index 0 with the signal range, is the signal, and In,
// at index 1 with the amplitude range, is the level. With In at 0.3, M of 0.7 gives 0.3 and M of
// -0.9 gives -0.3.
inline constexpr PortDescriptor kModClipperIn[] = {
    InPort("M", kPolyAudio, 0, "Mod", kSignal, "Signal to clip (-1 to 1)."),
    InPort("In", kPolyAudio, 1, "In", kAmpl,
           "Clipping level: the signal is limited to plus or minus this value (0 to 1)."),
};
// Group 0, index 58: "Mod. Clipper".
inline constexpr ModuleDescriptor kModClipper{
    .name = "Mod. Clipper",
    .inPorts = kModClipperIn,
    .outPorts = kClippedOut,
    .stateValues = 1,
    .help = "Symmetric clipper: limits the M signal to plus or minus the level at In.",
    .ui = {.insert = {209, "Mod. Clipper", InsertMenu::Modifier, 2}}};

// With Max at 0.6, an input of 0.8 lies 0.2 above the level and comes out 0.2 below it, at 0.4.
inline constexpr PortDescriptor kMirror1In[] = {
    InPort("Max", kPolyAudio, 1, "Max", kUpperLimit,
           "Level where the signal folds back down (-1 to 1)."),
    InPort("In", kPolyAudio, 0, "In", kSignal, "Signal to fold (-1 to 1)."),
};
// Shared by Mirror 1 and Mirror 2.
inline constexpr PortDescriptor kFoldedOut[] = {
    OutPort("Out", kPolyAudio, 0, "Output for the folded signal."),
};
// Group 0, index 59: "Mirror 1".
inline constexpr ModuleDescriptor kMirror1{
    .name = "Mirror 1",
    .inPorts = kMirror1In,
    .outPorts = kFoldedOut,
    .stateValues = 1,
    .help = "Mirror: folds the signal back down where it rises above Max.",
    .ui = {.insert = {212, "Mirror 1 Level", InsertMenu::Modifier, 4}}};

inline constexpr PortDescriptor kMirror2In[] = {
    InPort("Max", kPolyAudio, 1, "Max", kUpperLimit,
           "Level where the signal folds back down (-1 to 1)."),
    InPort("Min", kPolyAudio, 2, "Min", kLowerLimit,
           "Level where the signal folds back up (-1 to 1)."),
    InPort("In", kPolyAudio, 0, "In", kSignal, "Signal to fold (-1 to 1)."),
};
// Group 0, index 60: "Mirror 2".
inline constexpr ModuleDescriptor kMirror2{
    .name = "Mirror 2",
    .inPorts = kMirror2In,
    .outPorts = kFoldedOut,
    .stateValues = 1,
    .help = "Mirror: folds the signal back where it leaves the range from Min to Max.",
    .ui = {.insert = {213, "Mirror 2 Levels", InsertMenu::Modifier, 5}}};

// The only input: the saturation curve has no settings, so this kind has no control ports.
inline constexpr PortDescriptor kSaturatorIn[] = {
    InPort("In", kPolyAudio, 0, "In", kSignal, kHelpShapeSignal),
};
// Shared by the Saturator, the three breakpoint shapers and the parabolic and cubic shapers.
inline constexpr PortDescriptor kShapedOut[] = {
    OutPort("Out", kPolyAudio, 0, "Output for the shaped signal."),
};
// Group 0, index 61: "Saturator".
inline constexpr ModuleDescriptor kSaturator{
    .name = "Saturator",
    .inPorts = kSaturatorIn,
    .outPorts = kShapedOut,
    .stateValues = 1,
    .help =
        "Saturator: rounds the signal off softly; inputs beyond "
        "plus or minus 4 give plus or minus 2.",
    .ui = {.insert = {206, "Saturator", InsertMenu::Modifier, 0}}};

inline constexpr PortDescriptor kShaper1BpIn[] = {
    InPort("Bp", kPolyAudio, 1, "Breakpt", kUnitMiddle, "Breakpoint level (0 to 1)."),
    InPort("Sl", kPolyAudio, 2, "Slope", kSlope,
           "Slope above the breakpoint; 1 leaves the signal unchanged (0 to 4)."),
    InPort("In", kPolyAudio, 0, "In", kSignal, kHelpShapeSignal),
};
// Group 0, index 62: "Shaper 1 BP".
inline constexpr ModuleDescriptor kShaper1Bp{
    .name = "Shaper 1 BP",
    .inPorts = kShaper1BpIn,
    .outPorts = kShapedOut,
    .stateValues = 1,
    .help = "Breakpoint shaper: above the breakpoint the signal continues with its own slope.",
    .ui = {.insert = {219, "Shaper 1 BP", InsertMenu::Shaper, 0}}};

inline constexpr PortDescriptor kShaper2BpIn[] = {
    InPort("Bp1", kPolyAudio, 1, "Brkpt Up", kUnitMiddle, "Upper breakpoint level (0 to 1)."),
    InPort("Sl1", kPolyAudio, 2, "Slope Up", kSlope,
           "Slope above the upper breakpoint; 1 leaves the signal unchanged (0 to 4)."),
    InPort("Bp2", kPolyAudio, 3, "Brkpt Dn", kBreakpointDown, "Lower breakpoint level (-1 to 0)."),
    InPort("Sl2", kPolyAudio, 4, "Slope Dn", kSlope,
           "Slope below the lower breakpoint; 1 leaves the signal unchanged (0 to 4)."),
    InPort("In", kPolyAudio, 0, "In", kSignal, kHelpShapeSignal),
};
// Group 0, index 63: "Shaper 2 BP".
inline constexpr ModuleDescriptor kShaper2Bp{
    .name = "Shaper 2 BP",
    .inPorts = kShaper2BpIn,
    .outPorts = kShapedOut,
    .stateValues = 1,
    .help =
        "Shaper with two breakpoints: own slopes above the upper and below the lower breakpoint.",
    .ui = {.insert = {220, "Shaper 2 BP", InsertMenu::Shaper, 1}}};

// Keeps the five ports of Shaper 2 BP at the same indices and adds Sl+ and Sl- at 5 and 6. With
// Sl+ at 2 and Sl- at 0.5, the positive half comes out at twice its level and the negative half at
// half its level.
inline constexpr PortDescriptor kShaper3BpIn[] = {
    InPort("Bp1", kPolyAudio, 1, "Brkpt Up", kUnitMiddle, "Upper breakpoint level (0 to 1)."),
    InPort("Sl1", kPolyAudio, 2, "Slope Up", kSlope,
           "Slope above the upper breakpoint; 1 leaves the signal unchanged (0 to 4)."),
    InPort("Bp2", kPolyAudio, 3, "Brkpt Dn", kBreakpointDown, "Lower breakpoint level (-1 to 0)."),
    InPort("SL2", kPolyAudio, 4, "Slope Dn", kSlope,
           "Slope below the lower breakpoint; 1 leaves the signal unchanged (0 to 4)."),
    InPort("Sl+", kPolyAudio, 5, "Slope +", kSlope, "Gain of the positive half (0 to 4)."),
    InPort("Sl-", kPolyAudio, 6, "Slope -", kSlope, "Gain of the negative half (0 to 4)."),
    InPort("In", kPolyAudio, 0, "In", kSignal, kHelpShapeSignal),
};
// Group 0, index 64: "Shaper 3 BP".
inline constexpr ModuleDescriptor kShaper3Bp{
    .name = "Shaper 3 BP",
    .inPorts = kShaper3BpIn,
    .outPorts = kShapedOut,
    .stateValues = 1,
    .help = "Shaper with two breakpoints and separate gains for the positive and negative halves.",
    .ui = {.insert = {221, "Shaper 3 BP", InsertMenu::Shaper, 2}}};

// With Lin at 1 and Par at 0.5, an input of 0.6 becomes 0.78 but -0.6 becomes -0.42, because the
// squared term adds the same amount on both sides. With Par at 0, the shaper is a plain gain of
// Lin.
inline constexpr PortDescriptor kParabolShaperIn[] = {
    InPort("Lin", kPolyAudio, 1, "Linear", kLinearCoefficient, "Factor of x (-2 to 2)."),
    InPort("Par", kPolyAudio, 2, "Parabol", kCoefficient, "Factor of x squared (-2 to 2)."),
    InPort("In", kPolyAudio, 0, "In", kSignal, kHelpShapeSignal),
};
// Group 0, index 66: "Parabol Shp".
inline constexpr ModuleDescriptor kParabolShaper{
    .name = "Parabol Shp",
    .inPorts = kParabolShaperIn,
    .outPorts = kShapedOut,
    .stateValues = 1,
    .help = "Polynomial shaper: Linear times x plus Parabol times x squared.",
    .ui = {.insert = {222, "Shaper Parabolic", InsertMenu::Shaper, 3}}};

// With Lin at 1.5, Par at 0 and Cub at -0.5, an input of 0.5 gives 0.75 minus 0.0625, that is
// 0.6875, and an input of 1 gives exactly 1.
inline constexpr PortDescriptor kCubicShaperIn[] = {
    InPort("Lin", kPolyAudio, 1, "Linear", kLinearCoefficient, "Factor of x (-2 to 2)."),
    InPort("Par", kPolyAudio, 2, "Parabol", kCoefficient, "Factor of x squared (-2 to 2)."),
    InPort("Cub", kPolyAudio, 3, "Cubic", kCoefficient, "Factor of x cubed (-2 to 2)."),
    InPort("In", kPolyAudio, 0, "In", kSignal, kHelpShapeSignal),
};
// Group 0, index 67: "Cubic Shp".
inline constexpr ModuleDescriptor kCubicShaper{
    .name = "Cubic Shp",
    .inPorts = kCubicShaperIn,
    .outPorts = kShapedOut,
    .stateValues = 1,
    .help =
        "Polynomial shaper: Linear times x plus Parabol times x squared plus Cubic times x cubed.",
    .ui = {.insert = {223, "Shaper Cubic", InsertMenu::Shaper, 4}}};

// The clock takes index 0 and the signal index 1, the reverse of most kinds here, where the signal
// holds index 0.
inline constexpr PortDescriptor kSampleAndHoldIn[] = {
    InPort("C", kPolyAudio, 0, "Clock", kTriggerButton,
           "Clock: each rise above 0 samples the input."),
    InPort("In", kPolyAudio, 1, "In", kSignal, "Signal to sample (-1 to 1)."),
};
// Out carries index 1, the same index as the In signal whose value it holds.
inline constexpr PortDescriptor kSampleAndHoldOut[] = {
    OutPort("Out", kPolyAudio, 1, "Output for the held value."),
};
// Group 0, index 109: "Sample & H.".
inline constexpr ModuleDescriptor kSampleAndHold{
    .name = "Sample & H.",
    .inPorts = kSampleAndHoldIn,
    .outPorts = kSampleAndHoldOut,
    .stateValues = 2,
    .help =
        "Sample and hold: takes the input when the clock "
        "rises above 0 and holds it until the next rise.",
    .ui = {.insert = {215, "Sample + Hold", InsertMenu::Modifier, 9}}};

// The event input uses the setter constant kSetTimerIn in place of a plain index number. With
// events 250 ms apart, T reads 250 and F reads 4.
inline constexpr PortDescriptor kTimerIn[] = {
    InPort("In", kPolyEvent, kSetTimerIn, "Timer In", kTriggerButton,
           "Events to time; only values above 0 count."),
};
// F is listed first but carries index 1; T carries index 0.
inline constexpr PortDescriptor kTimerOut[] = {
    OutPort("F", kPolyEvent, 1, "Output for the rate of the events in events per second."),
    OutPort("T", kPolyEvent, 0, "Output for the time since the previous event in ms."),
};
// Group 0, index 139: "Timer".
inline constexpr ModuleDescriptor kTimer{
    .name = "Timer",
    .inPorts = kTimerIn,
    .outPorts = kTimerOut,
    .stateValues = 3,
    .help = "Timer: measures the time between events in ms and their rate in events per second.",
    .traits = {.start = kStartTimerFrame},
    .ui = {.insert = {292, "Timer", InsertMenu::Auxiliary, 0}}};

// Each point port holds one output value, and its fourth brace value equals the input position it
// stands for (1, 0.5, 0), so with those values the curve is the straight line y = x. An input of
// 0.25, halfway between 0 and 0.5, comes out halfway between the values of ports 0 and 50.
inline constexpr PortDescriptor kCtrlShaper1In[] = {
    InPort("100", kPolyAudio, 2, "100", {-1, 1, 0.02f, 1, kValuePlain}, kHelpShapePoint100),
    InPort("50", kPolyAudio, 1, "50", {-1, 1, 0.02f, 0.5f, kValuePlain},
           "Output value at input 0.5 (-1 to 1)."),
    InPort("0", kPolyAudio, 0, "0", {-1, 1, 0.02f, 0, kValuePlain}, kHelpShapePoint0),
    InPort("In", kPolyEvent, kSetControlShape2, "In", kUnit, kHelpShapeIn),
};
// Shared by the three control shapers.
inline constexpr PortDescriptor kShapedEventsOut[] = {
    OutPort("Out", kPolyEvent, 0, "Output for the shaped events."),
};
// Group 0, index 51: "Ctrl. Shp 1".
inline constexpr ModuleDescriptor kCtrlShaper1{
    .name = "Ctrl. Shp 1",
    .inPorts = kCtrlShaper1In,
    .outPorts = kShapedEventsOut,
    .stateValues = 1,
    .help =
        "Control shaper: maps event values from 0 to 1 through two straight segments set by the "
        "values at 0, 0.5 and 1.",
    .ui = {.insert = {224, "Ctrl. Shaper 1 BP", InsertMenu::Shaper, 5}}};

// The 66 and 33 ports carry 0.66 and 0.33 as their fourth brace value, close to the 2/3 and 1/3
// they stand for. An input of 0.5, halfway between 1/3 and 2/3, comes out halfway between the
// values of ports 33 and 66.
inline constexpr PortDescriptor kCtrlShaper2In[] = {
    InPort("100", kPolyAudio, 3, "100", {-1, 1, 0.02f, 1, kValuePlain}, kHelpShapePoint100),
    InPort("66", kPolyAudio, 2, "66", {-1, 1, 0.02f, 0.66f, kValuePlain},
           "Output value at input 2/3 (-1 to 1)."),
    InPort("33", kPolyAudio, 1, "33", {-1, 1, 0.02f, 0.33f, kValuePlain},
           "Output value at input 1/3 (-1 to 1)."),
    InPort("0", kPolyAudio, 0, "0", {-1, 1, 0.02f, 0, kValuePlain}, kHelpShapePoint0),
    InPort("In", kPolyEvent, kSetControlShape3, "In", kUnit, kHelpShapeIn),
};
// Group 0, index 52: "Ctrl. Shp 2".
inline constexpr ModuleDescriptor kCtrlShaper2{
    .name = "Ctrl. Shp 2",
    .inPorts = kCtrlShaper2In,
    .outPorts = kShapedEventsOut,
    .stateValues = 1,
    .help =
        "Control shaper: maps event values from 0 to 1 through three straight segments set by the "
        "values at 0, 1/3, 2/3 and 1.",
    .ui = {.insert = {225, "Ctrl. Shaper 2 BP", InsertMenu::Shaper, 6}}};

// An input of 0.6 lies 0.1 above 0.5, two fifths of the way to 0.75. It therefore comes out at the
// value of port 50 plus two fifths of the step to the value of port 75.
inline constexpr PortDescriptor kCtrlShaper3In[] = {
    InPort("100", kPolyAudio, 4, "100", {-1, 1, 0.02f, 1, kValuePlain}, kHelpShapePoint100),
    InPort("75", kPolyAudio, 3, "75", {-1, 1, 0.02f, 0.75f, kValuePlain},
           "Output value at input 0.75 (-1 to 1)."),
    InPort("50", kPolyAudio, 2, "50", {-1, 1, 0.02f, 0.5f, kValuePlain},
           "Output value at input 0.5 (-1 to 1)."),
    InPort("25", kPolyAudio, 1, "25", {-1, 1, 0.02f, 0.25f, kValuePlain},
           "Output value at input 0.25 (-1 to 1)."),
    InPort("0", kPolyAudio, 0, "0", {-1, 1, 0.02f, 0, kValuePlain}, kHelpShapePoint0),
    InPort("In", kPolyEvent, kSetControlShape4, "In", kUnit, kHelpShapeIn),
};
// Group 0, index 65: "Ctr. Shp 3".
inline constexpr ModuleDescriptor kCtrlShaper3{
    .name = "Ctr. Shp 3",
    .inPorts = kCtrlShaper3In,
    .outPorts = kShapedEventsOut,
    .stateValues = 1,
    .help =
        "Control shaper: maps event values from 0 to 1 through four straight segments set by the "
        "values at 0, 0.25, 0.5, 0.75 and 1.",
    .ui = {.insert = {226, "Ctrl. Shaper 3 BP", InsertMenu::Shaper, 7}}};

// Rng takes index 0 and bounds the offset. With Rng at 0.2, an event of 0.5 comes out somewhere
// from 0.3 to 0.7; with Rng at 0, events pass unchanged.
inline constexpr PortDescriptor kRandomizeIn[] = {
    InPort("Rng", kPolyAudio, 0, "Range", kUnit, "Largest random offset (0 to 1)."),
    InPort("In", kPolyEvent, kSetRandomizeIn, "In", kSignal, "Events to randomize (-1 to 1)."),
};
// One output event per input event. Randomize and the Timer are the only two kinds of this file
// that set a start trait.
inline constexpr PortDescriptor kRandomizeOut[] = {
    OutPort("Out", kPolyEvent, 0, "Output for the randomized events."),
};
// Group 0, index 68: "Randomize".
inline constexpr ModuleDescriptor kRandomize{
    .name = "Randomize",
    .inPorts = kRandomizeIn,
    .outPorts = kRandomizeOut,
    .stateValues = 1,
    .help = "Randomizer: adds a random offset of up to plus or minus Range to each event.",
    .traits = {.start = kStartRandomSeed},
    .ui = {.insert = {227, "Event Randomizer", InsertMenu::Modifier, 12}}};

// Both inputs are per voice while the output is mono, so the kind folds all voices into one value.
// With gated voices at 0.2 and 0.7 and an ungated voice at 0.9, Out gives 0.7.
inline constexpr PortDescriptor kSelectMaxIn[] = {
    InPort("In", kPolyEvent, kSetSelectMaxIn, "In", kSignal,
           "Event value of this voice (-1 to 1)."),
    InPort("G", kPolyEvent, kSetSelectMaxGate, "Gate", kGateButton,
           "Gate of this voice: the voice takes part while above 0."),
};
// Opens kMonoModDialog, as Select Min does.
inline constexpr PortDescriptor kSelectMaxOut[] = {
    OutPort("Out", kMonoEvent, 0, "Output for the greatest value of the gated voices."),
};
// Group 0, index 71: "Select Max".
inline constexpr ModuleDescriptor kSelectMax{
    .name = "Select Max",
    .inPorts = kSelectMaxIn,
    .outPorts = kSelectMaxOut,
    .stateValues = 3,
    .help = "Sends on the greatest event value among the voices whose gate is on.",
    .ui = {.insert = {232, "Event VC Max", InsertMenu::Auxiliary, 8}, .dialog = kMonoModDialog}};

// Same layout as Select Max, with its own setter constants. For the voices in that example, Out
// here gives 0.2.
inline constexpr PortDescriptor kSelectMinIn[] = {
    InPort("In", kPolyEvent, kSetSelectMinIn, "In", kSignal,
           "Event value of this voice (-1 to 1)."),
    InPort("G", kPolyEvent, kSetSelectMinGate, "Gate", kGateButton,
           "Gate of this voice: the voice takes part while above 0."),
};
// Mono output, like that of Select Max.
inline constexpr PortDescriptor kSelectMinOut[] = {
    OutPort("Out", kMonoEvent, 0, "Output for the smallest value of the gated voices."),
};
// Group 0, index 72: "Select Min".
inline constexpr ModuleDescriptor kSelectMin{
    .name = "Select Min",
    .inPorts = kSelectMinIn,
    .outPorts = kSelectMinOut,
    .stateValues = 3,
    .help = "Sends on the smallest event value among the voices whose gate is on.",
    .ui = {.insert = {233, "Event VC Min", InsertMenu::Auxiliary, 9}, .dialog = kMonoModDialog}};

// N and W are audio-rate settings at indices 0 and 1, while both event inputs use setter
// constants. With N at 4, one of every four input events passes, so the output rate is a quarter
// of the input rate.
inline constexpr PortDescriptor kEventFreqDividerIn[] = {
    InPort("N", kPolyAudio, 0, "Div by", kDivisor, "Divisor: every N-th event passes (1 to 32)."),
    InPort("W", kPolyAudio, 1, "Width", kUnitMiddle,
           "Pulse length as a share of the N events (0 to 1)."),
    InPort("In", kPolyEvent, kSetDividerIn, "Div In", kTriggerButton,
           "Events to divide; only values above 0 count."),
    InPort("Rst", kPolyEvent, kSetDividerReset, "Div Rst", kTriggerButton,
           "Reset: a value above 0 ends the pulse and lets the next event pass at once."),
};
// Shares the name "Freq. Divider" with the audio kind at index 55; only the insert labels tell the
// two apart in the menu.
inline constexpr PortDescriptor kEventFreqDividerOut[] = {
    OutPort("Out", kPolyEvent, 0, "Output for the divided events."),
};
// Group 0, index 134: "Freq. Divider".
inline constexpr ModuleDescriptor kEventFreqDivider{
    .name = "Freq. Divider",
    .inPorts = kEventFreqDividerIn,
    .outPorts = kEventFreqDividerOut,
    .stateValues = 2,
    .help =
        "Frequency divider for events: passes on every "
        "N-th event and ends each pulse after the width.",
    .ui = {.insert = {218, "Event Freq. Divider", InsertMenu::Modifier, 14}}};

// Steps lie at the offset plus whole multiples of the step size. With St at 0.25 and Ofs at 0.1,
// the steps include 0.35 and 0.6, so an input of 0.5 becomes 0.6 and Err reads 0.1.
inline constexpr PortDescriptor kEventQuantizerIn[] = {
    InPort("St", kPolyAudio, 1, "Stepsize", kPitchStep,
           "Step size; 0 passes the value unchanged (0 to 12, for example semitones)."),
    InPort("Ofs", kPolyAudio, 0, "Offset", kPitchOffset,
           "Offset of the steps (-6 to 6, for example semitones)."),
    InPort("In", kPolyEvent, kSetQuantizerIn, "Quant.In", kSignal, "Value to quantize (-1 to 1)."),
};
// Shares the name "Quantizer" with the audio kind at index 50; Out and Err keep the same indices
// as there.
inline constexpr PortDescriptor kEventQuantizerOut[] = {
    OutPort("Out", kPolyEvent, 0, "Output for the quantized value."),
    OutPort("Err", kPolyEvent, 1,
            "Output for the quantizing error: the quantized value minus the input."),
};
// Group 0, index 138: "Quantizer".
inline constexpr ModuleDescriptor kEventQuantizer{
    .name = "Quantizer",
    .inPorts = kEventQuantizerIn,
    .outPorts = kEventQuantizerOut,
    .stateValues = 2,
    .help = "Quantizer for events: rounds each value to the nearest step above the offset.",
    .ui = {.insert = {291, "Event Quantizer", InsertMenu::Modifier, 11}}};

// With Dly at 500, events arriving at 0 ms and 300 ms give a single output event, the second one,
// at 800 ms, because the second replaces the first while it is still waiting.
inline constexpr PortDescriptor kEventDelayIn[] = {
    InPort("Dly", kPolyAudio, 0, "Delay", kDelay, "Delay time (ms, 0 to 1000)."),
    InPort("In", kPolyEvent, kSetEventDelayIn, "In", kSignal, "Events to delay (-1 to 1)."),
};
// This is the only kind in this file that opens kDelayDialog and sits in the Delay insert menu.
inline constexpr PortDescriptor kEventDelayOut[] = {
    OutPort("Out", kPolyEvent, 0, "Output for the delayed events."),
};
// Group 0, index 53: "Event Delay".
inline constexpr ModuleDescriptor kEventDelay{
    .name = "Event Delay",
    .inPorts = kEventDelayIn,
    .outPorts = kEventDelayOut,
    .stateValues = 4,
    .help =
        "Event delay: sends an event on again after the delay "
        "time; a new event replaces one still waiting.",
    .ui = {.insert = {205, "Event Delay", InsertMenu::Delay, 2}, .dialog = kDelayDialog}};

inline constexpr PortDescriptor kAudioToEventTrigIn[] = {
    InPort("C", kPolyAudio, 0, "Clock", kTriggerButton,
           "Clock: each rise above 0 sends the In value."),
    InPort("In", kPolyAudio, 1, "In", kSignal, "Value sent at each rising clock (-1 to 1)."),
};
// The output is an event port, so this kind carries sampled audio values over into event
// connections.
inline constexpr PortDescriptor kAudioToEventTrigOut[] = {
    OutPort("Out", kPolyEvent, 0, "Output for the sampled events."),
};
// Group 0, index 99: "A to E Trig".
inline constexpr ModuleDescriptor kAudioToEventTrig{
    .name = "A to E Trig",
    .inPorts = kAudioToEventTrigIn,
    .outPorts = kAudioToEventTrigOut,
    .stateValues = 2,
    .help =
        "Audio to event converter: sends the In value as "
        "an event at each rising edge of the clock.",
    .ui = {.insert = {235, "A to E (Trig)", InsertMenu::Auxiliary, 11}}};

// With A at 0.8, T rising above 0 sends 0.8 and T falling to 0 or below sends 0, so each gate
// yields two events.
inline constexpr PortDescriptor kAudioToGateIn[] = {
    InPort("T", kPolyAudio, 0, "Trigger", kGateButton,
           "Gate: a rise above 0 sends A, a fall to 0 or below sends 0."),
    InPort("A", kPolyAudio, 1, "Ampl", kAmpl, "Gate value sent at each rising trigger (0 to 1)."),
};
// The single event output carries both the A value at the rise and the 0 at the fall.
inline constexpr PortDescriptor kAudioToGateOut[] = {
    OutPort("G", kPolyEvent, 0, "Output for the gate events."),
};
// Group 0, index 108: "A to Gate".
inline constexpr ModuleDescriptor kAudioToGate{
    .name = "A to Gate",
    .inPorts = kAudioToGateIn,
    .outPorts = kAudioToGateOut,
    .stateValues = 2,
    .help =
        "Audio to gate converter: sends the A value as an event when the trigger rises above 0, "
        "and 0 when it falls.",
    .ui = {.insert = {237, "A to Gate", InsertMenu::Auxiliary, 13}}};

// F is in Hz: at 50, an event goes out every 20 ms, each carrying the In value.
inline constexpr PortDescriptor kAudioToEventPeriodicIn[] = {
    InPort("F", kPolyAudio, 0, "Freq", kEventRate, "Rate of the events (Hz, 0 to 100)."),
    InPort("In", kPolyAudio, 1, "In", kSignal, "Value sent with each event (-1 to 1)."),
};
// Unlike the other two converters, this one sends without any clock or trigger edge.
inline constexpr PortDescriptor kAudioToEventPeriodicOut[] = {
    OutPort("Out", kPolyEvent, 0, "Output for the periodic events."),
};
// Group 0, index 112: "A to E Perm".
inline constexpr ModuleDescriptor kAudioToEventPeriodic{
    .name = "A to E Perm",
    .inPorts = kAudioToEventPeriodicIn,
    .outPorts = kAudioToEventPeriodicOut,
    .stateValues = 2,
    .help = "Audio to event converter: sends the In value as events at a steady rate.",
    .ui = {.insert = {236, "A to E (Perm)", InsertMenu::Auxiliary, 12}}};

// The index rows of the shaper, limiter and converter kinds, for the group 0 table.
inline constexpr KindRow kShaperKinds[] = {
    {kIndexQuantizer, &kQuantizer},
    {kIndexCtrlShaper1, &kCtrlShaper1},
    {kIndexCtrlShaper2, &kCtrlShaper2},
    {kIndexEventDelay, &kEventDelay},
    {kIndexSlewLimiter, &kSlewLimiter},
    {kIndexFreqDivider, &kFreqDivider},
    {kIndexClipper, &kClipper},
    {kIndexModClipper, &kModClipper},
    {kIndexMirror1, &kMirror1},
    {kIndexMirror2, &kMirror2},
    {kIndexSaturator, &kSaturator},
    {kIndexShaper1Bp, &kShaper1Bp},
    {kIndexShaper2Bp, &kShaper2Bp},
    {kIndexShaper3Bp, &kShaper3Bp},
    {kIndexCtrlShaper3, &kCtrlShaper3},
    {kIndexParabolShaper, &kParabolShaper},
    {kIndexCubicShaper, &kCubicShaper},
    {kIndexRandomize, &kRandomize},
    {kIndexSelectMax, &kSelectMax},
    {kIndexSelectMin, &kSelectMin},
    {kIndexAudioToEventTrig, &kAudioToEventTrig},
    {kIndexAudioToGate, &kAudioToGate},
    {kIndexSampleAndHold, &kSampleAndHold},
    {kIndexAudioToEventPeriodic, &kAudioToEventPeriodic},
    {kIndexEventFreqDivider, &kEventFreqDivider},
    {kIndexEventQuantizer, &kEventQuantizer},
    {kIndexTimer, &kTimer},
};

}  // namespace catalogue
