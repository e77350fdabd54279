// The MIDI-out family: the modules "Controller", "SelPolyAT", "Note" and "Pitchbend" turn the
// events that reach them into MIDI messages on the engine's MIDI output (engine/midi_out.h).
// Their state-word layout, setters and the rows they add to the setter table; they have no
// audio routine.
#pragma once

#include "engine/setters.h"

// The state words of the MIDI-out kinds.
namespace midi_out_words {
enum : int {
  kSoundingNote = 0,  // "Note": the note a voice sounds, as midi_out_modules.cpp codes it
};
}  // namespace midi_out_words

// Setters (any thread, engine lock held; see engine/setters.h).
void MidiOutController(CtrlSourceRec* r, int voice, float value) noexcept;
void MidiOutPolyAT(CtrlSourceRec* r, int voice, float value) noexcept;
void MidiOutNoteGate(CtrlSourceRec* r, int voice, float gate) noexcept;
void MidiOutPitchBend(CtrlSourceRec* r, int voice, float value) noexcept;
// Ends every note a "Note" module has sounding, with a note-on of
// velocity 0, also while an edit bracket is open, and forgets them; nothing for other kinds.
// The engine calls it for a module leaving the engine, before its record and state are freed
// (deleted, muted, made inactive, made again for a new voice count). Under the engine lock.
void ReleaseMidiOutNotes(CtrlSourceRec& r) noexcept;

// The setter of each setter number of this family, for the setter table.
inline constexpr SetterRow kMidiOutSetters[] = {
    {kSetMidiOutController, &MidiOutController},
    {kSetMidiOutPolyAT, &MidiOutPolyAT},
    {kSetMidiOutNoteGate, &MidiOutNoteGate},
    {kSetMidiOutPitchBend, &MidiOutPitchBend},
};
