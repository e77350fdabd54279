// TNoteKeys: two rows of the computer keyboard played as a MIDI keyboard.
//
// The windows with the keyboard focus hand their key presses and releases here. Keys are
// found by scan code (set 1, the physical position of a US layout key), so every layout
// plays the same rows. A press becomes a note-on message, a release a note-on with velocity 0
// (a note-off), packed the way the MIDI input thread receives them. The note and channel sent
// for each held key are remembered, so a release always ends the note its press started, even
// when Shift, Ctrl or the instrument changed in between.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <vector>

class TNoteKeys {
 public:
  static constexpr int kVirtualShift = 16;
  static constexpr int kVirtualCtrl = 17;
  static constexpr uint32_t kRepeatBits = (1u << 30) | (1u << 31);

  // One key message: the virtual key, the key message's lParam (scan code in bits 16-23,
  // repeat and transition bits 30 and 31), non-zero `down` for a press, and the channel the
  // current instrument receives on first (-1 when it receives none: nothing is played).
  // Returns true with the message to post in `message` when the key plays or ends a note.
  bool Translate(int virtualKey, uint32_t lParam, int down, int channel, uint32_t& message);

  // Focus was lost: returns the note-off messages of every held key and forgets Shift and Ctrl.
  std::vector<uint32_t> ReleaseAll();

  // The note offset of a scan code within the two rows, or -1 for a key that plays nothing.
  static int NoteOffset(int scanCode);
  // The message that the MIDI input thread decodes as a note-on (velocity 0: note-off).
  static uint32_t NoteMessage(int channel, int note, int velocity);

 private:
  struct HeldKey {
    int note = -1;  // -1: not held
    int channel = 0;
  };

  int BaseNote() const;

  bool shiftDown = false;
  bool ctrlDown = false;
  HeldKey held[256];  // by scan code
};
