// Oscillator and noise kinds of group 0.
//
// Constant data only, in the units the engine's setters and routines expect, with the rows
// this family adds to the catalogue's index tables (catalogue_index.cpp assembles them).
#pragma once

#include "model/catalogue_ports.h"

namespace catalogue {

// Help texts shared by several kinds of this file.
inline constexpr char kHelpOscPitch[] =
    "Pitch of the oscillator (semitones, 0 to 127; 69 is 440 Hz).";
// Shared by the W ports of Pulse FM, Pulse Sync and Pulse, all of which take W as an audio port.
// Pulse 1-Ramp and Pulse 2-Ramp use the same W label, but with help texts of their own, because
// there W means an offset or a fall point.
inline constexpr char kHelpPulseWidth[] = "Pulse width; 0 gives a square wave (-1 to 1).";

// Shared by Saw FM, Tri FM, Par FM, Sine and Impulse FM. P is an event port set through
// kSetPitchHz, while F and A are audio numbers 0 and 1. P at 57 is one octave below 69, which is
// 220 Hz.
inline constexpr PortDescriptor kFmOscIn[] = {
    InPort("P", kPolyEvent, kSetPitchHz, "Pitch", kPitch, kHelpOscPitch),
    InPort("F", kPolyAudio, 0, "Freq", kFreqOffset, kHelpFmFreq),
    InPort("A", kPolyAudio, 1, "Ampl", kAmpl, kHelpAmpl),
};
// Shared by Saw FM, Saw Sync, Sawtooth and Bi-Saw, which declare 3, 4, 3 and 3 state values.
// Output number 2 lies within each of them.
inline constexpr PortDescriptor kSawtoothOut[] = {
    OutPort("Out", kPolyAudio, 2, "Output for the sawtooth wave."),
};
// Group 0, index 15: "Saw FM".
inline constexpr ModuleDescriptor kSawFm{
    .name = "Saw FM",
    .inPorts = kFmOscIn,
    .outPorts = kSawtoothOut,
    .stateValues = 3,
    .help = "Sawtooth oscillator with an audio-rate frequency input for frequency modulation.",
    .ui = {.insert = {149, "Saw FM", InsertMenu::Oscillator, 1}}};

// kFmOscIn plus Snc at audio number 2. Shared by Saw Sync, Tri Sync, Par Sync and Impulse Sync,
// each of which declares exactly one state value more than its FM counterpart (4 against 3, 5
// against 4, 5 against 4, 4 against 3). A sync input going from -0.5 to 0.2 restarts the wave; one
// that then stays at 0.2 does not restart it again.
inline constexpr PortDescriptor kFmSyncOscIn[] = {
    InPort("P", kPolyEvent, kSetPitchHz, "Pitch", kPitch, kHelpOscPitch),
    InPort("F", kPolyAudio, 0, "Freq", kFreqOffset, kHelpFmFreq),
    InPort("A", kPolyAudio, 1, "Ampl", kAmpl, kHelpAmpl),
    InPort("Snc", kPolyAudio, 2, "Sync", kTriggerButton,
           "Hard sync: restarts the wave when it rises above 0."),
};
// Group 0, index 16: "Saw Sync".
inline constexpr ModuleDescriptor kSawSync{
    .name = "Saw Sync",
    .inPorts = kFmSyncOscIn,
    .outPorts = kSawtoothOut,
    .stateValues = 4,
    .help =
        "Sawtooth oscillator with frequency modulation and hard "
        "sync: a rising sync signal restarts the wave.",
    .ui = {.insert = {150, "Saw Sync", InsertMenu::Oscillator, 2}}};

// Shared by Tri FM, Triangle, Tri Sync and Tri PWM, which declare 4, 4, 5 and 6 state values. All
// of them read output number 2.
inline constexpr PortDescriptor kTriangleOut[] = {
    OutPort("Out", kPolyAudio, 2, "Output for the triangle wave."),
};
// Group 0, index 17: "Tri FM".
inline constexpr ModuleDescriptor kTriFm{
    .name = "Tri FM",
    .inPorts = kFmOscIn,
    .outPorts = kTriangleOut,
    .stateValues = 4,
    .help = "Triangle oscillator with an audio-rate frequency input for frequency modulation.",
    .ui = {.insert = {155, "Tri FM", InsertMenu::Oscillator, 6}}};

// Shared by Par FM, Parabol, Par Sync and Par PWM, which declare 4, 4, 5 and 8 state values. All
// of them read output number 2.
inline constexpr PortDescriptor kParabolOut[] = {
    OutPort("Out", kPolyAudio, 2, "Output for the parabolic wave."),
};
// Group 0, index 18: "Par FM".
inline constexpr ModuleDescriptor kParFm{
    .name = "Par FM",
    .inPorts = kFmOscIn,
    .outPorts = kParabolOut,
    .stateValues = 4,
    .help =
        "Parabolic oscillator with an audio-rate frequency input: "
        "arcs of alternating sign, close to a sine.",
    .ui = {.insert = {158, "Par FM", InsertMenu::Oscillator, 10}}};

// The ports of kFmOscIn plus W at audio number 2. Here W is an audio port, unlike Tri PWM and Par
// PWM, which take their width as an event through a setter.
inline constexpr PortDescriptor kPulseFmIn[] = {
    InPort("P", kPolyEvent, kSetPitchHz, "Pitch", kPitch, kHelpOscPitch),
    InPort("F", kPolyAudio, 0, "Freq", kFreqOffset, kHelpFmFreq),
    InPort("A", kPolyAudio, 1, "Ampl", kAmpl, kHelpAmpl),
    InPort("W", kPolyAudio, 2, "P-Width", kSignal, kHelpPulseWidth),
};
// Shared by Pulse FM, Pulse Sync, Pulse and Bi-Pulse, which declare 4, 5, 4 and 3 state values.
// Output number 2 lies within each of them.
inline constexpr PortDescriptor kPulseOut[] = {
    OutPort("Out", kPolyAudio, 2, "Output for the pulse wave."),
};
// Group 0, index 19: "Pulse FM".
inline constexpr ModuleDescriptor kPulseFm{
    .name = "Pulse FM",
    .inPorts = kPulseFmIn,
    .outPorts = kPulseOut,
    .stateValues = 4,
    .help = "Pulse oscillator with frequency modulation and pulse-width inputs.",
    .ui = {.insert = {162, "Pulse FM", InsertMenu::Oscillator, 15}}};

// kPulseFmIn plus Snc at audio number 3, so the sync input sits after W here rather than at 2 as
// in kFmSyncOscIn. Pulse Sync declares five state values, one more than Pulse FM.
inline constexpr PortDescriptor kPulseSyncIn[] = {
    InPort("P", kPolyEvent, kSetPitchHz, "Pitch", kPitch, kHelpOscPitch),
    InPort("F", kPolyAudio, 0, "Freq", kFreqOffset, kHelpFmFreq),
    InPort("A", kPolyAudio, 1, "Ampl", kAmpl, kHelpAmpl),
    InPort("W", kPolyAudio, 2, "P-Width", kSignal, kHelpPulseWidth),
    InPort("Snc", kPolyAudio, 3, "Sync", kTriggerButton,
           "Hard sync: restarts the wave when it rises above 0."),
};
// Group 0, index 20: "Pulse Sync".
inline constexpr ModuleDescriptor kPulseSync{
    .name = "Pulse Sync",
    .inPorts = kPulseSyncIn,
    .outPorts = kPulseOut,
    .stateValues = 5,
    .help = "Pulse oscillator with frequency modulation, pulse width and hard sync.",
    .ui = {.insert = {163, "Pulse Sync", InsertMenu::Oscillator, 16}}};

// Shares its first three ports with kPulseFmIn, but W is an offset added to the ramp before the
// slope is applied. Slp at audio number 3 sets the steepness: 1 gives a plain ramp, and larger
// values up to 50 turn it into a trapezoid and then a pulse.
inline constexpr PortDescriptor kPulse1RampIn[] = {
    InPort("P", kPolyEvent, kSetPitchHz, "Pitch", kPitch, kHelpOscPitch),
    InPort("F", kPolyAudio, 0, "Freq", kFreqOffset, kHelpFmFreq),
    InPort("A", kPolyAudio, 1, "Ampl", kAmpl, kHelpAmpl),
    InPort("W", kPolyAudio, 2, "P-Width", kSignal,
           "Offset added to the ramp before the slope (-1 to 1)."),
    InPort("Slp", kPolyAudio, 3, "Slope", kSteepness,
           "Steepness of the ramp; 1 gives a plain ramp, more a trapezoid or pulse (0 to 50)."),
};
// Output number 2 within only three state values, one fewer than Pulse FM declares even though
// Pulse 1-Ramp has one input more.
inline constexpr PortDescriptor kPulse1RampOut[] = {
    OutPort("Out", kPolyAudio, 2, "Output for the ramp wave."),
};
// Group 0, index 21: "Pulse 1-Ramp".
inline constexpr ModuleDescriptor kPulse1Ramp{
    .name = "Pulse 1-Ramp",
    .inPorts = kPulse1RampIn,
    .outPorts = kPulse1RampOut,
    .stateValues = 3,
    .help =
        "Ramp oscillator with frequency modulation: the offset shifts the ramp and the slope "
        "steepens it into a trapezoid or a pulse.",
    .ui = {.insert = {164, "Pulse 1-ramp", InsertMenu::Oscillator, 17}}};

// W sets the point of the period where the fall starts. Up and Dn are audio numbers 3 and 4, both
// in the kRampSlope range of 0 to 50, where 1 spreads the rise or the fall over the whole period.
inline constexpr PortDescriptor kPulse2RampIn[] = {
    InPort("P", kPolyEvent, kSetPitchHz, "Pitch", kPitch, kHelpOscPitch),
    InPort("F", kPolyAudio, 0, "Freq", kFreqOffset, kHelpFmFreq),
    InPort("A", kPolyAudio, 1, "Ampl", kAmpl, kHelpAmpl),
    InPort("W", kPolyAudio, 2, "P-Width", kSignal,
           "Point of the period where the fall starts (-1 to 1)."),
    InPort("Up", kPolyAudio, 3, "Up", kRampSlope,
           "Steepness of the rise; 1 spans the whole period (0 to 50)."),
    InPort("Dn", kPolyAudio, 4, "Down", kRampSlope,
           "Steepness of the fall; 1 spans the whole period (0 to 50)."),
};
// Output number 4, the highest output number among this file's kinds, lies within the five state
// values of Pulse 2-Ramp.
inline constexpr PortDescriptor kPulse2RampOut[] = {
    OutPort("Out", kPolyAudio, 4, "Output for the trapezoid wave."),
};
// Group 0, index 22: "Pulse 2-Ramp".
inline constexpr ModuleDescriptor kPulse2Ramp{
    .name = "Pulse 2-Ramp",
    .inPorts = kPulse2RampIn,
    .outPorts = kPulse2RampOut,
    .stateValues = 5,
    .help =
        "Trapezoid oscillator with frequency modulation: rises with the Up slope, holds, and falls "
        "with the Down slope from the W point on.",
    .ui = {.insert = {165, "Pulse 2-ramp", InsertMenu::Oscillator, 18}}};

// Noise has only the amplitude input, at audio number 0, and no pitch port at all.
inline constexpr PortDescriptor kNoiseIn[] = {
    InPort("A", kPolyAudio, 0, "Ampl", kAmpl, kHelpAmpl),
};
// Out is number 0 and the kind declares a single state value. Noise and Random are the only kinds
// in this file that set traits.start, both to kStartRandomSeed.
inline constexpr PortDescriptor kNoiseOut[] = {
    OutPort("Out", kPolyAudio, 0, "Output for the noise signal."),
};
// Group 0, index 24: "Noise".
inline constexpr ModuleDescriptor kNoise{
    .name = "Noise",
    .inPorts = kNoiseIn,
    .outPorts = kNoiseOut,
    .stateValues = 1,
    .help = "White noise generator.",
    .traits = {.start = kStartRandomSeed},
    .ui = {.insert = {177, "Noise", InsertMenu::Oscillator, 23}}};

// P sets how often a new value is drawn, given as a pitch through kSetPitchHz. At 69 a new value
// comes 440 times per second; at 57, 220 times.
inline constexpr PortDescriptor kRandomIn[] = {
    InPort("P", kPolyEvent, kSetPitchHz, "Pitch", kPitch,
           "Rate of the new values, given as a pitch (semitones, 0 to 127; 69 is 440 Hz)."),
    InPort("A", kPolyAudio, 0, "Ampl", kAmpl, kHelpAmpl),
};
// Output number 3 within four state values. Each drawn value is held at this output until the next
// one arrives.
inline constexpr PortDescriptor kRandomOut[] = {
    OutPort("Out", kPolyAudio, 3, "Output for the random steps."),
};
// Group 0, index 25: "Random".
inline constexpr ModuleDescriptor kRandom{
    .name = "Random",
    .inPorts = kRandomIn,
    .outPorts = kRandomOut,
    .stateValues = 4,
    .help =
        "Random step generator: a new random value at a rate set by "
        "the pitch, held until the next one.",
    .traits = {.start = kStartRandomSeed},
    .ui = {.insert = {178, "Random", InsertMenu::Oscillator, 24}}};

// Sine reuses kFmOscIn and reads output number 4 within five state values. That is the most state
// values of any kind built on kFmOscIn; Saw FM and Impulse FM declare 3, Tri FM and Par FM declare
// 4.
inline constexpr PortDescriptor kSineOut[] = {
    OutPort("Out", kPolyAudio, 4, "Output for the sine wave."),
};
// Group 0, index 49: "Sine".
inline constexpr ModuleDescriptor kSine{
    .name = "Sine",
    .inPorts = kFmOscIn,
    .outPorts = kSineOut,
    .stateValues = 5,
    .help = "Sine oscillator with an audio-rate frequency input for frequency modulation.",
    .ui = {.insert = {160, "Sine", InsertMenu::Oscillator, 13}}};

// Shared by Sawtooth and Impulse. Pitch goes through kSetPitchIncrement2 rather than kSetPitchHz.
// With no F port ahead of it, A takes audio number 0.
inline constexpr PortDescriptor kPitchOscIn[] = {
    InPort("P", kPolyEvent, kSetPitchIncrement2, "Pitch", kPitch, kHelpOscPitch),
    InPort("A", kPolyAudio, 0, "Ampl", kAmpl, kHelpAmpl),
};
// Group 0, index 88: "Sawtooth".
inline constexpr ModuleDescriptor kSawtooth{
    .name = "Sawtooth",
    .inPorts = kPitchOscIn,
    .outPorts = kSawtoothOut,
    .stateValues = 3,
    .help = "Sawtooth oscillator.",
    .ui = {.insert = {148, "Sawtooth", InsertMenu::Oscillator, 0}}};

// Slp at audio number 1 sets the rising share of the period as 1/(1 + Slope). Slope 0 rises over
// the whole period; Slope 3 rises over a quarter and holds for the other three quarters; Slope 10
// rises over 1/11.
inline constexpr PortDescriptor kSawPulseIn[] = {
    InPort("P", kPolyEvent, kSetPitchIncrement2, "Pitch", kPitch, kHelpOscPitch),
    InPort("A", kPolyAudio, 0, "Ampl", kAmpl, kHelpAmpl),
    InPort("Slp", kPolyAudio, 1, "Slope", kSawSlope,
           "Steepness of the rise: the rise takes 1/(1 + Slope) of the period (0 to 10)."),
};
// Output number 2 within the five state values that Saw Pulse declares.
inline constexpr PortDescriptor kSawPulseOut[] = {
    OutPort("Out", kPolyAudio, 2, "Output for the saw-pulse wave."),
};
// Group 0, index 89: "Saw Pulse".
inline constexpr ModuleDescriptor kSawPulse{
    .name = "Saw Pulse",
    .inPorts = kSawPulseIn,
    .outPorts = kSawPulseOut,
    .stateValues = 5,
    .help =
        "Saw-pulse oscillator: a rise over part of the period "
        "followed by a hold; the slope sets the rising part.",
    .ui = {.insert = {152, "Saw Pulse", InsertMenu::Oscillator, 3}}};

// Shared by Triangle and Parabol, the only kinds here whose pitch goes through
// kSetPitchIncrement4. Otherwise it matches kPitchOscIn, with A at audio number 0.
inline constexpr PortDescriptor kTriangleParabolIn[] = {
    InPort("P", kPolyEvent, kSetPitchIncrement4, "Pitch", kPitch, kHelpOscPitch),
    InPort("A", kPolyAudio, 0, "Ampl", kAmpl, kHelpAmpl),
};
// Group 0, index 90: "Triangle".
inline constexpr ModuleDescriptor kTriangle{
    .name = "Triangle",
    .inPorts = kTriangleParabolIn,
    .outPorts = kTriangleOut,
    .stateValues = 4,
    .help = "Triangle oscillator.",
    .ui = {.insert = {154, "Triangle", InsertMenu::Oscillator, 5}}};

// Group 0, index 91: "Tri Sync".
inline constexpr ModuleDescriptor kTriSync{
    .name = "Tri Sync",
    .inPorts = kFmSyncOscIn,
    .outPorts = kTriangleOut,
    .stateValues = 5,
    .help = "Triangle oscillator with frequency modulation and hard sync.",
    .ui = {.insert = {156, "Tri Sync", InsertMenu::Oscillator, 7}}};

// Group 0, index 92: "Parabol".
inline constexpr ModuleDescriptor kParabol{
    .name = "Parabol",
    .inPorts = kTriangleParabolIn,
    .outPorts = kParabolOut,
    .stateValues = 4,
    .help = "Parabolic oscillator: arcs of alternating sign, close to a sine.",
    .ui = {.insert = {157, "Parabol", InsertMenu::Oscillator, 9}}};

// Group 0, index 93: "Par Sync".
inline constexpr ModuleDescriptor kParSync{
    .name = "Par Sync",
    .inPorts = kFmSyncOscIn,
    .outPorts = kParabolOut,
    .stateValues = 5,
    .help = "Parabolic oscillator with frequency modulation and hard sync.",
    .ui = {.insert = {159, "Par Sync", InsertMenu::Oscillator, 11}}};

// Pulse takes W as audio number 1 after A at 0, with the same pulse-width meaning as the FM pulse
// kinds, where W sits at 2.
inline constexpr PortDescriptor kPulseIn[] = {
    InPort("P", kPolyEvent, kSetPitchIncrement2, "Pitch", kPitch, kHelpOscPitch),
    InPort("A", kPolyAudio, 0, "Ampl", kAmpl, kHelpAmpl),
    InPort("W", kPolyAudio, 1, "P-Width", kSignal, kHelpPulseWidth),
};
// Group 0, index 94: "Pulse".
inline constexpr ModuleDescriptor kPulse{
    .name = "Pulse",
    .inPorts = kPulseIn,
    .outPorts = kPulseOut,
    .stateValues = 4,
    .help = "Pulse oscillator with a pulse-width input.",
    .ui = {.insert = {161, "Pulse", InsertMenu::Oscillator, 14}}};

// W is an event port set through kSetTriPwmWidth, not an audio number. A width of 0 gives a
// triangle, and values near -1 or 1 give a sawtooth. Tri PWM declares six state values.
inline constexpr PortDescriptor kTriPwmIn[] = {
    InPort("P", kPolyEvent, kSetPitchIncrement2, "Pitch", kPitch, kHelpOscPitch),
    InPort("A", kPolyAudio, 0, "Ampl", kAmpl, kHelpAmpl),
    InPort("W", kPolyEvent, kSetTriPwmWidth, "P-Width", kSignal,
           "Symmetry: 0 gives a triangle, towards -1 or 1 a sawtooth (-1 to 1)."),
};
// Group 0, index 110: "Tri PWM".
inline constexpr ModuleDescriptor kTriPwm{
    .name = "Tri PWM",
    .inPorts = kTriPwmIn,
    .outPorts = kTriangleOut,
    .stateValues = 6,
    .help =
        "Triangle oscillator with variable symmetry: the width "
        "moves the peak towards either end of the period.",
    .ui = {.insert = {153, "Tri PWM", InsertMenu::Oscillator, 8}}};

// Shared by Impulse, Impulse FM and Impulse Sync. Their input tables are kPitchOscIn, kFmOscIn and
// kFmSyncOscIn, and they declare 3, 3 and 4 state values.
inline constexpr PortDescriptor kImpulseOut[] = {
    OutPort("Out", kPolyAudio, 2, "Output for the impulse wave."),
};
// Group 0, index 126: "Impulse".
inline constexpr ModuleDescriptor kImpulse{
    .name = "Impulse",
    .inPorts = kPitchOscIn,
    .outPorts = kImpulseOut,
    .stateValues = 3,
    .help = "Impulse oscillator: one narrow impulse per period, with no constant part.",
    .ui = {.insert = {166, "Impulse", InsertMenu::Oscillator, 20}}};

// Group 0, index 127: "Impulse FM".
inline constexpr ModuleDescriptor kImpulseFm{
    .name = "Impulse FM",
    .inPorts = kFmOscIn,
    .outPorts = kImpulseOut,
    .stateValues = 3,
    .help = "Impulse oscillator with an audio-rate frequency input for frequency modulation.",
    .ui = {.insert = {167, "Impulse FM", InsertMenu::Oscillator, 21}}};

// Group 0, index 128: "Impulse Sync".
inline constexpr ModuleDescriptor kImpulseSync{
    .name = "Impulse Sync",
    .inPorts = kFmSyncOscIn,
    .outPorts = kImpulseOut,
    .stateValues = 4,
    .help = "Impulse oscillator with frequency modulation and hard sync.",
    .ui = {.insert = {168, "Impulse Sync", InsertMenu::Oscillator, 22}}};

// Built like kTriPwmIn, but W goes through kSetParPwmWidth. Par PWM declares eight state values,
// the most of any kind in this file.
inline constexpr PortDescriptor kParPwmIn[] = {
    InPort("P", kPolyEvent, kSetPitchIncrement2, "Pitch", kPitch, kHelpOscPitch),
    InPort("A", kPolyAudio, 0, "Ampl", kAmpl, kHelpAmpl),
    InPort("W", kPolyEvent, kSetParPwmWidth, "P-Width", kSignal,
           "Symmetry: 0 gives even arcs, towards -1 or 1 lopsided ones (-1 to 1)."),
};
// Group 0, index 141: "Par PWM".
inline constexpr ModuleDescriptor kParPwm{
    .name = "Par PWM",
    .inPorts = kParPwmIn,
    .outPorts = kParabolOut,
    .stateValues = 8,
    .help = "Parabolic oscillator with variable symmetry: the width moves the turning point.",
    .ui = {.insert = {287, "Par PWM", InsertMenu::Oscillator, 12}}};

// W uses the kUnit range of 0 to 1, not the -1 to 1 of kHelpPulseWidth. At 0 the two pulses fill
// the period as a square wave; at 1 the output is silent.
inline constexpr PortDescriptor kBiPulseIn[] = {
    InPort("P", kPolyEvent, kSetPitchIncrement2, "Pitch", kPitch, kHelpOscPitch),
    InPort("A", kPolyAudio, 0, "Ampl", kAmpl, kHelpAmpl),
    InPort("W", kPolyAudio, 1, "P-Width", kUnit,
           "Gap between the pulses: 0 gives a square wave, 1 silence (0 to 1)."),
};
// Group 0, index 142: "Bi-Pulse".
inline constexpr ModuleDescriptor kBiPulse{
    .name = "Bi-Pulse",
    .inPorts = kBiPulseIn,
    .outPorts = kPulseOut,
    .stateValues = 3,
    .help =
        "Bipolar pulse oscillator: a negative and a positive pulse "
        "per period, separated by gaps that the width sets.",
    .ui = {.insert = {288, "Bi-Pulse", InsertMenu::Oscillator, 19}}};

// W uses the kWidth range of 0 to 4. It steepens the ramp, and the part of the period the ramp no
// longer covers is filled with 0.
inline constexpr PortDescriptor kBiSawIn[] = {
    InPort("P", kPolyEvent, kSetPitchIncrement2, "Pitch", kPitch, kHelpOscPitch),
    InPort("A", kPolyAudio, 0, "Ampl", kAmpl, kHelpAmpl),
    InPort("W", kPolyAudio, 1, "P-Width", kWidth,
           "Steepening of the ramp; the rest of the period is 0 (0 to 4)."),
};
// Group 0, index 143: "Bi-Saw".
inline constexpr ModuleDescriptor kBiSaw{
    .name = "Bi-Saw",
    .inPorts = kBiSawIn,
    .outPorts = kSawtoothOut,
    .stateValues = 3,
    .help =
        "Bipolar sawtooth oscillator: the width steepens the ramp "
        "and fills the rest of the period with 0.",
    .ui = {.insert = {286, "Bi-Saw", InsertMenu::Oscillator, 4}}};

// Group 0, index 164: "Clock Osc".
inline constexpr ModuleDescriptor kClockOsc{
    .name = "Clock Osc",
};

// The index rows of the oscillator and noise kinds, for the group 0 table.
inline constexpr KindRow kOscillatorKinds[] = {
    {kIndexSawFm, &kSawFm},
    {kIndexSawSync, &kSawSync},
    {kIndexTriFm, &kTriFm},
    {kIndexParFm, &kParFm},
    {kIndexPulseFm, &kPulseFm},
    {kIndexPulseSync, &kPulseSync},
    {kIndexPulse1Ramp, &kPulse1Ramp},
    {kIndexPulse2Ramp, &kPulse2Ramp},
    {kIndexNoise, &kNoise},
    {kIndexRandom, &kRandom},
    {kIndexSine, &kSine},
    {kIndexSawtooth, &kSawtooth},
    {kIndexSawPulse, &kSawPulse},
    {kIndexTriangle, &kTriangle},
    {kIndexTriSync, &kTriSync},
    {kIndexParabol, &kParabol},
    {kIndexParSync, &kParSync},
    {kIndexPulse, &kPulse},
    {kIndexTriPwm, &kTriPwm},
    {kIndexImpulse, &kImpulse},
    {kIndexImpulseFm, &kImpulseFm},
    {kIndexImpulseSync, &kImpulseSync},
    {kIndexParPwm, &kParPwm},
    {kIndexBiPulse, &kBiPulse},
    {kIndexBiSaw, &kBiSaw},
    {kIndexClockOsc, &kClockOsc},
};

}  // namespace catalogue
