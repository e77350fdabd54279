// Filter and equaliser kinds of group 0.
//
// Constant data only, in the units the engine's setters and routines expect, with the rows
// this family adds to the catalogue's index tables (catalogue_index.cpp assembles them).
#pragma once

#include "model/catalogue_ports.h"

namespace catalogue {

// Help texts shared by several kinds of this file.
inline constexpr char kHelpCutoff[] =
    "Cutoff frequency, given as a pitch (semitones, 0 to 127; 69 is 440 Hz).";
// Shared by the F port of every kind in this file. The value is added to the cutoff, so a cutoff
// at pitch 69 (440 Hz) with F at -100 filters at 340 Hz, and with F at 1000 it filters at 1440 Hz.
inline constexpr char kHelpCutoffFm[] =
    "Frequency added to the cutoff, for modulation (Hz, -1000 to 1000).";
// Used by the In port of the three equaliser kinds (Peak, Hi Shelf and Lo Shelf), while
// kHelpFilterSignal serves the In port of the filter kinds.
inline constexpr char kHelpEqualiseSignal[] = "Signal to equalise (-1 to 1).";
inline constexpr char kHelpFilterSignal[] = "Signal to filter (-1 to 1).";
// kHelpHighPassOut and kHelpLowPassOut serve 1-Pole, 2-Pole and 2-Pole Notch. The 4-pole kinds
// give each output a help text of its own so the two stages can be told apart.
inline constexpr char kHelpHighPassOut[] = "High-pass output.";
inline constexpr char kHelpLowPassOut[] = "Low-pass output.";

// P is an event port and names the setter kSetPitchHz, where the audio ports F and In give numbers
// 1 and 0. The listed order does not follow those numbers. P at 81 asks for a cutoff one octave
// above 69, which is 880 Hz.
inline constexpr PortDescriptor kOnePoleFilterIn[] = {
    InPort("P", kPolyEvent, kSetPitchHz, "P Cutoff", kCutoff, kHelpCutoff),
    InPort("F", kPolyAudio, 1, "F Cutoff", kFreqOffset, kHelpCutoffFm),
    InPort("In", kPolyAudio, 0, "In", kSignal, kHelpFilterSignal),
};
// Output numbers 1 and 2 both lie below the descriptor's three state values. At 6 dB per octave,
// well above the cutoff each further octave roughly halves the amplitude at LP.
inline constexpr PortDescriptor kOnePoleFilterOut[] = {
    OutPort("HP", kPolyAudio, 1, kHelpHighPassOut),
    OutPort("LP", kPolyAudio, 2, kHelpLowPassOut),
};
// Group 0, index 40: "1-Pole Filter".
inline constexpr ModuleDescriptor kOnePoleFilter{
    .name = "1-Pole Filter",
    .inPorts = kOnePoleFilterIn,
    .outPorts = kOnePoleFilterOut,
    .stateValues = 3,
    .help = "One-pole filter (6 dB per octave) with high-pass and low-pass outputs.",
    .ui = {.insert = {193, "HP/LP 1-Pole", InsertMenu::Filter, 0}}};

// Shared by 2-Pole Filter, 4-Pole Filter, 2-Pole Notch and Allpass Filter, so any change here
// alters all four kinds. Res is a second event port, set through kSetFilterResonance. F keeps
// audio number 1 and In keeps 0, as in the one-pole inputs.
inline constexpr PortDescriptor kResonantFilterIn[] = {
    InPort("P", kPolyEvent, kSetPitchHz, "P Cutoff", kCutoff, kHelpCutoff),
    InPort("F", kPolyAudio, 1, "F Cutoff", kFreqOffset, kHelpCutoffFm),
    InPort("Res", kPolyEvent, kSetFilterResonance, "Reson", kUnit, "Resonance (0 to 1)."),
    InPort("In", kPolyAudio, 0, "In", kSignal, kHelpFilterSignal),
};
// HP, BP and LP take numbers 1, 2 and 3, all within the six state values of the 2-Pole Filter.
// kTwoPoleNotchOut repeats these three rows and adds N.
inline constexpr PortDescriptor kTwoPoleFilterOut[] = {
    OutPort("HP", kPolyAudio, 1, kHelpHighPassOut),
    OutPort("BP", kPolyAudio, 2, "Band-pass output."),
    OutPort("LP", kPolyAudio, 3, kHelpLowPassOut),
};
// Group 0, index 42: "2-Pole Filter".
inline constexpr ModuleDescriptor kTwoPoleFilter{
    .name = "2-Pole Filter",
    .inPorts = kResonantFilterIn,
    .outPorts = kTwoPoleFilterOut,
    .stateValues = 6,
    .help = "Two-pole state-variable filter (12 dB per octave) with resonance.",
    .ui = {.insert = {194, "Multi 2-Pole", InsertMenu::Filter, 1}}};

// Numbers 1 to 3 are the first stage's HP, BP and LP; numbers 6 to 8 are the second stage's
// high-pass, band-pass and low-pass, as the help texts tell. All six fall within nine state
// values. The name BP4 here is the second stage's high-pass at 6, whereas in kFourPoleHighPassOut
// the same name is the second stage's low-pass at 8.
inline constexpr PortDescriptor kFourPoleFilterOut[] = {
    OutPort("HP2", kPolyAudio, 1, "High-pass output of the first stage."),
    OutPort("BP2", kPolyAudio, 2, "Band-pass output of the first stage."),
    OutPort("LP2", kPolyAudio, 3, "Low-pass output of the first stage (12 dB per octave)."),
    OutPort("BP4", kPolyAudio, 6,
            "Band-pass output: the high-pass of the second stage, fed by the first low-pass."),
    OutPort("BL4", kPolyAudio, 7,
            "Band-pass output of the second stage, fed by the first low-pass."),
    OutPort("LP4", kPolyAudio, 8, "Low-pass output (24 dB per octave)."),
};
// Group 0, index 43: "4-Pole Filter".
inline constexpr ModuleDescriptor kFourPoleFilter{
    .name = "4-Pole Filter",
    .inPorts = kResonantFilterIn,
    .outPorts = kFourPoleFilterOut,
    .stateValues = 9,
    .help = "Four-pole filter (24 dB per octave): two resonant state-variable stages in series.",
    .ui = {.insert = {196, "Multi/LP 4-Pole", InsertMenu::Filter, 3}}};

// Adds B to the resonant inputs: an event port set through kSetPeakEqBoost. At the centre, a boost
// of +6 dB roughly doubles the amplitude, -6 dB roughly halves it, and 0 dB leaves the band
// unchanged.
inline constexpr PortDescriptor kPeakEqIn[] = {
    InPort("P", kPolyEvent, kSetPitchHz, "P Cutoff", kCutoff, kHelpCutoff),
    InPort("F", kPolyAudio, 1, "F Cutoff", kFreqOffset, kHelpCutoffFm),
    InPort("Res", kPolyEvent, kSetFilterResonance, "Res", kUnit,
           "Resonance: higher values give a narrower band (0 to 1)."),
    InPort("B", kPolyEvent, kSetPeakEqBoost, "Boost", kBoost,
           "Boost or cut of the band (dB, -24 to 24)."),
    InPort("In", kPolyAudio, 0, "In", kSignal, kHelpEqualiseSignal),
};
// Shared by Peak EQ (7 state values) and Hi Shelf EQ (6), which both read output number 3. Lo
// Shelf EQ needs its own table.
inline constexpr PortDescriptor kEqualiserOut[] = {
    OutPort("Out", kPolyAudio, 3, "Output for the equalised signal."),
};
// Group 0, index 44: "Peak EQ".
inline constexpr ModuleDescriptor kPeakEq{
    .name = "Peak EQ",
    .inPorts = kPeakEqIn,
    .outPorts = kEqualiserOut,
    .stateValues = 7,
    .help = "Peaking equaliser: boosts or cuts a band around the cutoff frequency.",
    .ui = {.insert = {198, "Peak EQ", InsertMenu::Filter, 5}}};

// Has no Res port: the shelf takes only cutoff, F, boost and the signal. At +12 dB through
// kSetHiShelfBoost, frequencies well above the cutoff come out about four times louder.
inline constexpr PortDescriptor kHiShelfEqIn[] = {
    InPort("P", kPolyEvent, kSetPitchHz, "P Cutoff", kCutoff, kHelpCutoff),
    InPort("F", kPolyAudio, 1, "F Cutoff", kFreqOffset, kHelpCutoffFm),
    InPort("B", kPolyEvent, kSetHiShelfBoost, "Boost", kBoost,
           "Boost or cut above the cutoff (dB, -24 to 24)."),
    InPort("In", kPolyAudio, 0, "In", kSignal, kHelpEqualiseSignal),
};
// Group 0, index 45: "Hi Shelf EQ".
inline constexpr ModuleDescriptor kHiShelfEq{
    .name = "Hi Shelf EQ",
    .inPorts = kHiShelfEqIn,
    .outPorts = kEqualiserOut,
    .stateValues = 6,
    .help = "High-shelf equaliser: boosts or cuts the frequencies above the cutoff.",
    .ui = {.insert = {199, "High Shelf EQ", InsertMenu::Filter, 6}}};

// Mirrors kHiShelfEqIn, with B set through kSetLoShelfBoost so the boost or cut acts below the
// cutoff. At -12 dB, frequencies well below it drop to about a quarter of their amplitude.
inline constexpr PortDescriptor kLoShelfEqIn[] = {
    InPort("P", kPolyEvent, kSetPitchHz, "P Cutoff", kCutoff, kHelpCutoff),
    InPort("F", kPolyAudio, 1, "F Cutoff", kFreqOffset, kHelpCutoffFm),
    InPort("B", kPolyEvent, kSetLoShelfBoost, "Boost", kBoost,
           "Boost or cut below the cutoff (dB, -24 to 24)."),
    InPort("In", kPolyAudio, 0, "In", kSignal, kHelpEqualiseSignal),
};
// Uses output number 2 rather than the 3 in kEqualiserOut, so Lo Shelf EQ cannot share that table
// even though it also has six state values.
inline constexpr PortDescriptor kLoShelfEqOut[] = {
    OutPort("Out", kPolyAudio, 2, "Output for the equalised signal."),
};
// Group 0, index 46: "Lo Shelf EQ".
inline constexpr ModuleDescriptor kLoShelfEq{
    .name = "Lo Shelf EQ",
    .inPorts = kLoShelfEqIn,
    .outPorts = kLoShelfEqOut,
    .stateValues = 6,
    .help = "Low-shelf equaliser: boosts or cuts the frequencies below the cutoff.",
    .ui = {.insert = {200, "Low Shelf EQ", InsertMenu::Filter, 7}}};

// The first three rows match kTwoPoleFilterOut. N at number 6 lies within the seven state values
// that 2-Pole Notch declares, one more than the 2-Pole Filter's six.
inline constexpr PortDescriptor kTwoPoleNotchOut[] = {
    OutPort("HP", kPolyAudio, 1, kHelpHighPassOut),
    OutPort("BP", kPolyAudio, 2, "Band-pass output."),
    OutPort("LP", kPolyAudio, 3, kHelpLowPassOut),
    OutPort("N", kPolyAudio, 6, "Notch (band-reject) output."),
};
// Group 0, index 47: "2-Pole Notch".
inline constexpr ModuleDescriptor kTwoPoleNotch{
    .name = "2-Pole Notch",
    .inPorts = kResonantFilterIn,
    .outPorts = kTwoPoleNotchOut,
    .stateValues = 7,
    .help = "Two-pole state-variable filter with resonance and a notch output.",
    .ui = {.insert = {195, "Multi/Notch 2-Pole", InsertMenu::Filter, 2}}};

// Same ports, numbers, setters and help as kResonantFilterIn; only the Res port's label differs,
// "Res" instead of "Reson".
inline constexpr PortDescriptor kFourPoleHighPassIn[] = {
    InPort("P", kPolyEvent, kSetPitchHz, "P Cutoff", kCutoff, kHelpCutoff),
    InPort("F", kPolyAudio, 1, "F Cutoff", kFreqOffset, kHelpCutoffFm),
    InPort("Res", kPolyEvent, kSetFilterResonance, "Res", kUnit, "Resonance (0 to 1)."),
    InPort("In", kPolyAudio, 0, "In", kSignal, kHelpFilterSignal),
};
// Follows the same 1 to 3 and 6 to 8 layout as kFourPoleFilterOut, but here the second stage is
// fed by the first high-pass. HP4 at 6 is the 24 dB per octave high-pass, and BP4 at 8 is that
// stage's low-pass.
inline constexpr PortDescriptor kFourPoleHighPassOut[] = {
    OutPort("HP2", kPolyAudio, 1, "High-pass output of the first stage (12 dB per octave)."),
    OutPort("BP2", kPolyAudio, 2, "Band-pass output of the first stage."),
    OutPort("LP2", kPolyAudio, 3, "Low-pass output of the first stage."),
    OutPort("HP4", kPolyAudio, 6, "High-pass output (24 dB per octave)."),
    OutPort("BH4", kPolyAudio, 7,
            "Band-pass output of the second stage, fed by the first high-pass."),
    OutPort("BP4", kPolyAudio, 8,
            "Band-pass output: the low-pass of the second stage, fed by the first high-pass."),
};
// Group 0, index 111: "4-Pole HP".
inline constexpr ModuleDescriptor kFourPoleHighPass{
    .name = "4-Pole HP",
    .inPorts = kFourPoleHighPassIn,
    .outPorts = kFourPoleHighPassOut,
    .stateValues = 9,
    .help =
        "Four-pole high-pass filter: two resonant state-variable stages, the second fed by the "
        "high-pass of the first.",
    .ui = {.insert = {197, "Multi/HP 4-Pole", InsertMenu::Filter, 4}}};

// Allpass reuses kResonantFilterIn and outputs only number 3 of its six state values. Its
// descriptor sets no .ui. Each other kind here carries an insert row whose first numbers, 193 to
// 200, and last numbers, 0 to 7, rise together in this order: 1-Pole, 2-Pole, Notch, 4-Pole,
// 4-Pole HP, Peak, Hi Shelf, Lo Shelf.
inline constexpr PortDescriptor kAllpassFilterOut[] = {
    OutPort("Out", kPolyAudio, 3, "Output for the phase-shifted signal."),
};
// Group 0, index 140: "Allpass Filter".
inline constexpr ModuleDescriptor kAllpassFilter{
    .name = "Allpass Filter",
    .inPorts = kResonantFilterIn,
    .outPorts = kAllpassFilterOut,
    .stateValues = 6,
    .help =
        "Allpass filter: shifts the phase around the cutoff frequency without changing the level."};

// The index rows of the filter kinds, for the group 0 table.
inline constexpr KindRow kFilterKinds[] = {
    {kIndexOnePoleFilter, &kOnePoleFilter},   {kIndexTwoPoleFilter, &kTwoPoleFilter},
    {kIndexFourPoleFilter, &kFourPoleFilter}, {kIndexPeakEq, &kPeakEq},
    {kIndexHiShelfEq, &kHiShelfEq},           {kIndexLoShelfEq, &kLoShelfEq},
    {kIndexTwoPoleNotch, &kTwoPoleNotch},     {kIndexFourPoleHighPass, &kFourPoleHighPass},
    {kIndexAllpassFilter, &kAllpassFilter},
};

}  // namespace catalogue
