// Building blocks of the catalogue's family files: the value ranges of in-ports, the help texts
// that kinds of several families share, the constructors of port records and the index row.
//
// Ranges are in the units the engine's setters and routines expect, so that a fader made from
// an in-port spans a useful range with a useful step: pitches and cutoffs in semitones (note
// numbers, 69 is 440 Hz), levels and boosts in dB, envelope times on the 0 to 63.5 time scale
// (2^(x/6 - 10) seconds), delays, sample positions and grain lengths in ms. The value code
// decides what control the structure editor makes from a port: codes 1 and 2 a fader over the
// range, 3 to 5 a button (trigger, gate or toggle) whose off and on values are the range's ends.
#pragma once

#include "model/catalogue.h"
#include "model/kind_ids.h"
#include "model/numbered_table.h"
#include "model/setter_ids.h"

namespace catalogue {

// One row of an index table: a kind's index in its group and its descriptor.
using KindRow = NumberedRow<const ModuleDescriptor*>;

// The value range of an in-port: what a fader made from the port spans.
struct PortRange {
  float minimum;
  float maximum;
  float step;  // 0: continuous
  float defaultValue;
  int valueCode;  // ValueCode
};

// An audio or event signal.
inline constexpr PortRange kSignal{-1, 1, 0.02f, 0, kValuePlain};
// A factor or divisor, neutral at 1.
inline constexpr PortRange kFactor{-1, 1, 0.02f, 1, kValuePlain};
// An upper signal limit.
inline constexpr PortRange kUpperLimit{-1, 1, 0.02f, 1, kValuePlain};
// A lower signal limit.
inline constexpr PortRange kLowerLimit{-1, 1, 0.02f, -1, kValuePlain};
// A share or control value, 0 to 1.
inline constexpr PortRange kUnit{0, 1, 0.01f, 0, kValuePlain};
// A share or level starting in the middle.
inline constexpr PortRange kUnitMiddle{0, 1, 0.01f, 0.5f, kValuePlain};
// An amplitude, full by default.
inline constexpr PortRange kAmpl{0, 1, 0.01f, 1, kValuePlain};
// A pitch in semitones (note number, 69 is 440 Hz).
inline constexpr PortRange kPitch{0, 127, 1, 60, kValuePlain};
// A cutoff frequency as a pitch in semitones.
inline constexpr PortRange kCutoff{0, 127, 1, 84, kValuePlain};
// A frequency in Hz added to a pitch.
inline constexpr PortRange kFreqOffset{-1000, 1000, 20, 0, kValuePlain};
// A frequency in Hz.
inline constexpr PortRange kFrequency{0, 10000, 0, 440, kValuePlain};
// Events per second.
inline constexpr PortRange kEventRate{0, 100, 1, 10, kValuePlain};
// A level in dB.
inline constexpr PortRange kLevel{-60, 0, 0.5f, 0, kValueLevelDb};
// A boost or cut in dB.
inline constexpr PortRange kBoost{-24, 24, 0.5f, 0, kValuePlain};
// A tuning in semitones.
inline constexpr PortRange kTune{-1, 1, 0, 0, kValuePlain};
// Envelope time scale: 2^(x/6 - 10) s.
inline constexpr PortRange kAttack{0, 63.5f, 0.5f, 20, kValuePlain};
// Envelope time scale: 2^(x/6 - 10) s.
inline constexpr PortRange kDecay{0, 63.5f, 0.5f, 40, kValuePlain};
// Envelope time scale: 2^(x/6 - 10) s.
inline constexpr PortRange kRelease{0, 63.5f, 0.5f, 30, kValuePlain};
// Envelope time scale: 2^(x/6 - 10) s.
inline constexpr PortRange kHold{0, 63.5f, 0.5f, 30, kValuePlain};
// The crossfade control.
inline constexpr PortRange kMixRatio{0, 1, 0.01f, 0, kValueLevelDb};
// Clock, reset and trigger inputs.
inline constexpr PortRange kTriggerButton{0, 1, 1, 0, kValueClock};
// Gate inputs.
inline constexpr PortRange kGateButton{0, 1, 1, 0, kValueGate};
// Relay controls, tape transport and freeze.
inline constexpr PortRange kToggleButton{0, 1, 1, 0, kValueSwitch};
// A delay time in ms.
inline constexpr PortRange kDelay{0, 1000, 10, 100, kValuePlain};
// A short delay time in ms.
inline constexpr PortRange kShortDelay{0, 200, 2, 20, kValuePlain};
// A position in a sample in ms.
inline constexpr PortRange kSamplePosition{0, 10000, 100, 0, kValuePlain};
// A loop length in ms, the whole sample by default.
inline constexpr PortRange kLoopLength{0, 10000, 100, 10000, kValuePlain};
// A grain length in ms.
inline constexpr PortRange kGrainLength{0, 500, 5, 50, kValuePlain};
// A lower breakpoint.
inline constexpr PortRange kBreakpointDown{-1, 0, 0.01f, -0.5f, kValuePlain};
// A slope or gain, neutral at 1.
inline constexpr PortRange kSlope{0, 4, 0.04f, 1, kValuePlain};
// A ramp steepening.
inline constexpr PortRange kWidth{0, 4, 0.04f, 0, kValuePlain};
// The rise steepness of a saw-pulse.
inline constexpr PortRange kSawSlope{0, 10, 0.1f, 1, kValuePlain};
// A ramp steepness, plain ramp at 1.
inline constexpr PortRange kSteepness{0, 50, 0.5f, 1, kValuePlain};
// A rise or fall steepness.
inline constexpr PortRange kRampSlope{0, 50, 0.5f, 4, kValuePlain};
// A polynomial coefficient.
inline constexpr PortRange kCoefficient{-2, 2, 0.04f, 0, kValuePlain};
// The linear coefficient, identity at 1.
inline constexpr PortRange kLinearCoefficient{-2, 2, 0.04f, 1, kValuePlain};
// A change per second.
inline constexpr PortRange kSlewRate{0, 1000, 10, 100, kValuePlain};
// A count of edges.
inline constexpr PortRange kEdgeCount{0, 64, 1, 2, kValuePlain};
// An event divisor.
inline constexpr PortRange kDivisor{1, 32, 1, 2, kValuePlain};
// A diffusion coefficient.
inline constexpr PortRange kDiffusion{-1, 1, 0.02f, 0.5f, kValuePlain};
// A quantizing step of a signal.
inline constexpr PortRange kQuantStep{0, 1, 0.01f, 0.1f, kValuePlain};
// A quantizing step in semitones.
inline constexpr PortRange kPitchStep{0, 12, 0.1f, 1, kValuePlain};
// An offset in semitones.
inline constexpr PortRange kPitchOffset{-6, 6, 0.1f, 0, kValuePlain};
// A unison spread step.
inline constexpr PortRange kSpreadStep{0, 1, 0.01f, 0.1f, kValuePlain};
// An output position among eight outputs.
inline constexpr PortRange kPan8{0, 8, 0.1f, 0, kValuePlain};

// An in-port record; its name and info text follow the catalogue after every load.
constexpr PortDescriptor InPort(const char* shortName, int kind, int index, const char* longName,
                                const PortRange& range, const char* help) {
  return {shortName,          false,           kind,          index,
          longName,           range.minimum,   range.maximum, range.step,
          range.defaultValue, range.valueCode, false,         help};
}

// An in-port record whose name and info text the user may change (switch inputs, test ports).
constexpr PortDescriptor UserInPort(const char* shortName, int kind, int index,
                                    const char* longName, const PortRange& range,
                                    const char* help) {
  PortDescriptor port = InPort(shortName, kind, index, longName, range, help);
  port.nameEditable = true;
  port.infoEditable = true;
  return port;
}

// An out-port record: name, kind, output slot and help; the in-port fields stay empty.
constexpr PortDescriptor OutPort(const char* name, int kind, int index, const char* help) {
  return {name, false, kind, index, "", 0, 0, 0, 0, 0, false, help};
}

// An out-port record whose name and info text the user may change.
constexpr PortDescriptor UserOutPort(const char* name, int kind, int index, const char* help) {
  PortDescriptor port = OutPort(name, kind, index, help);
  port.nameEditable = true;
  port.infoEditable = true;
  return port;
}

// Help texts of ports that kinds of several data files share.
inline constexpr char kHelpAmpl[] = "Amplitude of the output (0 to 1).";
inline constexpr char kHelpFmFreq[] =
    "Frequency added to the pitch, for frequency modulation (Hz, -1000 to 1000).";
inline constexpr char kHelpLeftOut[] = "Left output.";
inline constexpr char kHelpRightOut[] = "Right output.";

}  // namespace catalogue
