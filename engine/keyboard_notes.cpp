// TranslateNoteKey and ReleaseNoteKeys: the key events to the MIDI thread.
#include "engine/keyboard_notes.h"

#include "engine/midi_thread.h"
#include "engine/note_keys.h"
#include "model/ensemble.h"
#include "model/instr.h"

namespace {

// Drops the message when the ensemble has no MIDI thread, so key events are lost rather than
// queued.
void Post(KEnsemble& ensemble, uint32_t message) {
  if (ensemble.GetMidiThread()) MidiThreadOf(ensemble).PostMidi(message);
}

}  // namespace

void TranslateNoteKey(KEnsemble& ensemble, TNoteKeys& keys, int virtualKey, uint32_t lParam,
                      int down, bool autoRepeat) {
  // Auto-repeats return before Translate, so holding a key posts nothing more.
  if (autoRepeat) return;
  const KInstr* current = ensemble.GetCurrentInstr();
  // With no current instrument, Translate gets channel -1.
  const int channel = current ? current->GetFirstChannel() : -1;
  uint32_t message = 0;
  // Posts only when Translate returns true.
  if (keys.Translate(virtualKey, lParam, down, channel, message)) Post(ensemble, message);
}

void ReleaseNoteKeys(KEnsemble& ensemble, TNoteKeys& keys) {
  // Posts every message ReleaseAll returns.
  for (uint32_t message : keys.ReleaseAll()) Post(ensemble, message);
}
