// The instrument properties record: filled from an Instrument module, applied back.
#include "model/instr_properties.h"

#include <algorithm>

#include "model/decimal_text.h"
#include "model/ensemble.h"
#include "model/instr.h"
#include "model/smodul.h"
#include "model/undo.h"
#include "model/views.h"

namespace {

// Reads the text as ReadDecimal does and forces it into low..high; with 0..127, "200" gives 127
// and "-5" gives 0, and a text without a number stays 0.
int ReadClamped(const TStr& text, int low, int high) {
  return std::clamp(ReadDecimal(text), low, high);
}

// The value a tune or spread text gives: `current` when the text is the one `current` is shown
// with (its few digits need not read back to the very same float) or holds no number.
float ReadRealOr(const TStr& text, float current) {
  // Comparing with the shown text first keeps an untouched edit from reading back as a slightly
  // different float, which would call a setter when nothing changed.
  if (text == FormatInstrumentReal(current)) return current;
  float value = 0.0f;
  const TStr rest = text.ReadReal(value);
  // ReadReal hands back the unread rest; a rest as long as the text means no character was taken,
  // so the current value stands.
  return rest.Length() == text.Length() ? current : value;
}

// True when the voices were set anew.
bool ApplyVoices(KSModul& module, KInstr& instrument, const InstrumentPropertiesXfer& record) {
  const int voices = ReadDecimal(record.voices);
  const int maxUnison = ReadDecimal(record.maxUnison);
  const int minUnison = ReadDecimal(record.minUnison);
  // Automatic voice reduction is written every time, before the test below, so it takes effect
  // even when all three counts stay as they are.
  module.SetAutoVoiceReduction(record.autoVoiceReduction);
  if (voices == instrument.GetVoices() && maxUnison == module.GetMaxUnison() &&
      minUnison == module.GetMinUnison()) {
    return false;
  }
  instrument.SetVoices(voices, maxUnison, minUnison);
  return true;
}

// The control box shows the current instrument's count as the instrument holds it.
void ShowVoices(KInstr& instrument) {
  KEnsemble& ensemble = instrument.GetOwner();
  // Nothing is shown when another instrument is current or the ensemble has no window open.
  if (ensemble.GetCurrentInstr() == &instrument && ensemble.GetWindow()) {
    ensemble.GetWindow()->ShowVoices(instrument.GetVoices());
  }
}

void ApplyMidi(KInstr& instrument, const InstrumentPropertiesXfer& record) {
  // Each value is written only when it differs from what the instrument holds, while the four MIDI
  // option flags further down are set every time.
  const float tune = ReadRealOr(record.tune, instrument.GetTune());
  if (tune != instrument.GetTune()) instrument.SetTune(tune);
  const float spread = ReadRealOr(record.unisonSpread, instrument.GetUnisonSpread());
  if (spread != instrument.GetUnisonSpread()) instrument.SetUnisonSpread(spread);

  const int lower = ReadClamped(record.lowerNoteLimit, 0, 127);
  const int upper = ReadClamped(record.upperNoteLimit, 0, 127);
  // Both limits are passed to SetNoteLimits as one pair whenever either of them changed.
  if (lower != instrument.GetLowerNoteLimit() || upper != instrument.GetUpperNoteLimit()) {
    instrument.SetNoteLimits(lower, upper);
  }
  const int shift = ReadClamped(record.noteShift, -127, 127);
  if (shift != instrument.GetNoteShift()) instrument.SetNoteShift(shift);
  const int sustain = ReadClamped(record.sustainControl, 0, 127);
  if (sustain != instrument.GetSustainControl()) instrument.SetSustainControl(sustain);
  const int hold = ReadClamped(record.holdControl, 0, 127);
  if (hold != instrument.GetHoldControl()) instrument.SetHoldControl(hold);

  if (record.progChange != instrument.IsProgChangeEnabled()) {
    instrument.SetProgChangeEnable(record.progChange);
  }
  instrument.SetIncremental(record.incremental);
  instrument.SetSoftTakeover(record.softTakeover);
  instrument.SetPanelToMidiOut(record.panelToMidiOut);
  instrument.SetRemoteToMidiOut(record.remoteToMidiOut);

  // The receive set is rebuilt rather than compared: every channel is removed, then each checked
  // box from 0 to 15 is added, so with no box checked none remains.
  instrument.RemoveReceiveChannels();
  for (int c = 0; c < InstrumentPropertiesXfer::kChannels; ++c) {
    if (record.channels[c]) instrument.AddReceiveChannel(c);
  }
}

void ShowNewName(KSModul& module) {
  if (IStructureWindow* structure = module.GetStructureWindow()) {
    // Captions are rebuilt from the current name whether or not it changed; a module named Bass
    // gets "Bass - Structure" and "Bass - Panel".
    structure->SetCaption(module.GetName() + " - Structure");
  }
  if (IPanelDecFrame* panel = module.GetPanelFrame()) {
    panel->SetCaption(module.GetName() + " - Panel");
  }
  module.RedrawBox();
}

}  // namespace

TStr FormatInstrumentReal(float value) {
  TStr text;
  // %.7G prints at most seven significant digits and drops trailing zeros, so 440.0f shows as
  // "440" and 0.25f as "0.25".
  text.Format("%.7G", static_cast<double>(value));
  return text;
}

InstrumentPropertiesXfer FillInstrumentProperties(const KSModul& module) {
  const KInstr& instrument = module.GetInstr();
  InstrumentPropertiesXfer record;
  record.label = module.GetName();
  record.mute = module.IsMuted();
  record.info = module.GetInfo();
  record.file = module.GetFileName();
  record.voices = DecimalText(instrument.GetVoices());
  record.autoVoiceReduction = module.IsAutoVoiceReduction();
  // The unison settings as kept, also where they stand above a reduced voice count.
  record.maxUnison = DecimalText(module.GetMaxUnison());
  record.minUnison = DecimalText(module.GetMinUnison());
  record.tune = FormatInstrumentReal(instrument.GetTune());
  record.unisonSpread = FormatInstrumentReal(instrument.GetUnisonSpread());
  record.lowerNoteLimit = DecimalText(instrument.GetLowerNoteLimit());
  record.upperNoteLimit = DecimalText(instrument.GetUpperNoteLimit());
  record.noteShift = DecimalText(instrument.GetNoteShift());
  record.sustainControl = DecimalText(instrument.GetSustainControl());
  record.holdControl = DecimalText(instrument.GetHoldControl());
  record.progChange = instrument.IsProgChangeEnabled();
  record.incremental = instrument.IsIncremental();
  record.softTakeover = instrument.IsSoftTakeover();
  record.panelToMidiOut = instrument.IsPanelToMidiOut();
  record.remoteToMidiOut = instrument.IsRemoteToMidiOut();
  // Channels outside 0..15 have no box and are skipped; a channel listed twice just sets its box
  // again.
  for (int i = 0; i < instrument.GetReceiveChannelCount(); ++i) {
    const int c = instrument.GetReceiveChannel(i);
    if (c >= 0 && c < InstrumentPropertiesXfer::kChannels) record.channels[c] = true;
  }
  return record;
}

void ApplyInstrumentProperties(KSModul& module, const InstrumentPropertiesXfer& record) {
  // The undo step is added first, before any setter below runs.
  module.GetOwner().AddUndo(kUndoProperties, nullptr, 0);
  KInstr& instrument = module.GetInstr();
  // Every change lies inside this edit bracket; the voice count and the captions are shown only
  // after EndEdit closes it.
  module.BeginEdit();
  if (record.label != module.GetName()) module.SetName(record.label);
  if (record.info != module.GetInfo()) module.SetInfo(record.info);
  // Mute and Unmute are called only on a change, never to repeat the state the module already has.
  if (record.mute != module.IsMuted()) {
    if (record.mute) {
      module.Mute();
    } else {
      module.Unmute();
    }
  }
  const bool voicesSet = ApplyVoices(module, instrument, record);
  ApplyMidi(instrument, record);
  module.EndEdit();
  if (voicesSet) ShowVoices(instrument);
  ShowNewName(module);
}
