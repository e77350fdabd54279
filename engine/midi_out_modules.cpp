// The MIDI-out family: setters over the state words named in midi_out_modules.h.
//
// The setters act only when the module's instrument receives at least one MIDI channel, and send on
// every chosen port (port 0) on the first of those channels. A value is scaled from the
// module's low..high range to 0..127; a range of zero width sends nothing.
//
// Every edit disconnects the in-ports and settles the modules with values of 0, and replays
// the stored values at its end. Those calls must neither send nor change the remembered
// note, so while an edit bracket of the ensemble is open (its closing refresh included) these
// setters do nothing. A snapshot recall replays outside a bracket and does send.
//
// A note the "Note" module has started sounds on the receiving device until its note-off, so
// two ends of a note are not left to the bracket's silence: a gate in-port that the edit left
// without a live source (the one setter call the in-ports make in the bracket's step that
// connects them), and the module leaving the engine (ReleaseMidiOutNotes).
#include "engine/midi_out_modules.h"

#include "engine/midi_out_sink.h"
#include "engine/setter_access.h"
#include "model/ensemble.h"
#include "model/kind_ids.h"
#include "model/smodul.h"

using namespace midi_out_words;

namespace {

constexpr int kAllPorts = 0;
constexpr float kMaxData = 127.0f;

// The "Note" module remembers the sounding note of a voice as 1 + note + 128 x the channel it
// went out on (0: none), so that its end goes where it started whatever the instrument
// receives by then.
constexpr float kNoNote = 0.0f;
constexpr int kNotesPerChannel = 128;
// Its first audio input is the pitch.
constexpr int kPitchInput = 0;

bool IsEditOpen(const CtrlSourceRec& r) {
  return r.module && r.module->GetOwner().EditNesting() > 0;
}

// The channel to send on, or -1 when the module must stay silent.
int SendChannelOf(const CtrlSourceRec& r) {
  if (IsEditOpen(r)) return -1;
  return CoreOf(r).events.midiOut->SendChannel(r);
}

void RememberNote(TVoiceState s, int note, int channel) {
  s[kSoundingNote] = static_cast<float>(1 + note + kNotesPerChannel * channel);
}

// Ends the note remembered in `s` with a note-on of velocity 0 on the channel the note started
// on, and forgets it.
void EndNote(const CtrlSourceRec& r, TVoiceState s) {
  if (s[kSoundingNote] == kNoNote) return;
  const int code = ToInt(s[kSoundingNote] - 1.0f, 0, 16 * kNotesPerChannel - 1);
  CoreOf(r).events.midiOut->SendNoteOn(kAllPorts, code / kNotesPerChannel, code % kNotesPerChannel,
                                       0);
  s[kSoundingNote] = kNoNote;
}

// x on the module's range as 0..127 unrounded; the callers refuse a range of zero width.
float RangePosition(const CtrlSourceRec& r, float x) {
  return (x - r.lowValue) * kMaxData / (r.highValue - r.lowValue);
}

// x scaled to a data byte; false for a range of zero width.
bool ScaleToData(const CtrlSourceRec& r, float x, int& data) {
  if (r.highValue == r.lowValue) return false;
  data = ToInt(RangePosition(r, x), 0, 127);
  return true;
}

}  // namespace

void MidiOutController(CtrlSourceRec* r, int, float x) noexcept {
  const int channel = SendChannelOf(*r);
  int value = 0;
  if (channel < 0 || !ScaleToData(*r, x, value)) return;
  CoreOf(*r).events.midiOut->SendController(kAllPorts, channel, r->number, value);
}

void MidiOutPolyAT(CtrlSourceRec* r, int, float x) noexcept {
  const int channel = SendChannelOf(*r);
  int value = 0;
  if (channel < 0 || !ScaleToData(*r, x, value)) return;
  CoreOf(*r).events.midiOut->SendPolyAT(kAllPorts, channel, r->number, value);
}

// The position on the range as two bytes: its whole part, and the part below it x 127;
// below the range both are 0, above it both 127.
void MidiOutPitchBend(CtrlSourceRec* r, int, float x) noexcept {
  const int channel = SendChannelOf(*r);
  if (channel < 0 || r->highValue == r->lowValue) return;
  const float v = RangePosition(*r, x);
  int high = 0;
  int low = 0;
  if (v > kMaxData) {
    high = low = 127;
  } else if (v >= 0.0f) {
    high = ToInt(v, 0, 127);
    low = ToInt((v - static_cast<float>(high)) * kMaxData, 0, 127);
  }
  CoreOf(*r).events.midiOut->SendPitchBend(kAllPorts, channel, low, high);
}

// "Gate": a positive gate with no note sounding starts the note of the pitch input with the
// gate as velocity and remembers it; a gate of 0 or less ends the remembered note with a
// note-on of velocity 0, on the channel the note started on. A gate-off with no note
// remembered sends nothing.
void MidiOutNoteGate(CtrlSourceRec* r, int voice, float gate) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  if (!IsPositive(gate)) {
    if (IsEditOpen(*r) && !IsConnectingPorts(*r)) return;
    EndNote(*r, s);
    return;
  }
  const int channel = SendChannelOf(*r);
  const int velocity = ToInt(kMaxData * gate, 0, 127);
  int note = 0;
  if (channel < 0 || s[kSoundingNote] != kNoNote || velocity <= 0 ||
      !ScaleToData(*r, InputOf(*r, voice, kPitchInput), note)) {
    return;
  }
  CoreOf(*r).events.midiOut->SendNoteOn(kAllPorts, channel, note, velocity);
  RememberNote(s, note, channel);
}

void ReleaseMidiOutNotes(CtrlSourceRec& r) noexcept {
  if (!r.module || !r.module->IsType(kGroupProcessing, kIndexMidiOutNote)) return;
  for (int v = 0; v < r.voices; ++v) {
    if (const TVoiceState s = StateOf(r, v)) EndNote(r, s);
  }
}
