// The instrument properties as the properties dialog edits them, and their way back.
//
// InstrumentPropertiesXfer holds what the dialog's controls show, in control order: texts for
// the edits, flags for the check boxes. FillInstrumentProperties takes them from an Instrument
// module and its KInstr; ApplyInstrumentProperties writes a record the user confirmed back as
// one undo step ("Change Properties"), changing only what differs from what the module holds:
//   - name and info when their text differs (a long name is never cut);
//   - mute, automatic voice reduction;
//   - voices and unison (KInstr::SetVoices clamps them) only when one of the three numbers
//     changed, so that a note held while only Tune changes sounds on; the control box then
//     shows the new count when the instrument is the current one;
//   - tune and unison spread only when their text reads as a number other than the current one;
//   - note limits, sustain and hold controllers clamped to 0..127, note shift to -127..127;
//   - the MIDI options, and the receive channels rebuilt from the sixteen boxes;
//   - then the captions of the module's open structure window and panel, and its box.
// Numbers are read as the dialog's users type them: leading blanks and a sign, up to the first
// other character; a text without a number reads as 0; numbers beyond 32 bits saturate.
//
// User-interface thread; never with the engine lock held (the undo step writes a file).
#pragma once

#include "base/str.h"

class KSModul;

struct InstrumentPropertiesXfer {
  static constexpr int kChannels = 16;

  TStr label;
  bool mute = false;
  TStr info;
  TStr file;  // shown only
  TStr voices;
  bool autoVoiceReduction = false;
  TStr maxUnison;
  TStr minUnison;
  TStr tune;
  TStr unisonSpread;
  TStr lowerNoteLimit;
  TStr upperNoteLimit;
  TStr noteShift;
  TStr sustainControl;
  TStr holdControl;
  bool progChange = false;
  bool incremental = false;
  bool softTakeover = false;
  bool panelToMidiOut = false;
  bool remoteToMidiOut = false;
  bool channels[kChannels] = {};  // channel c (0..15) is received
};

// The record of an Instrument module (or the root) as the dialog opens on it.
InstrumentPropertiesXfer FillInstrumentProperties(const KSModul& module);
// Writes a confirmed record back into the module and its KInstr (see above).
void ApplyInstrumentProperties(KSModul& module, const InstrumentPropertiesXfer& record);
// The text a tune or spread value is shown with.
TStr FormatInstrumentReal(float value);
