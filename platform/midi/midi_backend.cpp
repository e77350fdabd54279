// The choice of MIDI backend at start: the sequencer when this machine has one, otherwise the
// null backend, so that everything runs, without MIDI, where there is no sound hardware.
#include "platform/midi/midi_backend.h"

std::unique_ptr<IMidiBackend> NewMidiBackend() {
  if (auto sequencer = NewAlsaMidiBackend()) return sequencer;
  return NewNullMidiBackend();
}
