// The computer keyboard as a MIDI keyboard: key events of the windows that have the keyboard
// focus become note messages for the MIDI input thread.
//
// Two rows of keys play the ensemble's current instrument on its first receive channel
// (TNoteKeys holds the note table, the Shift and Ctrl octaves and the held keys). The message
// goes to the MIDI thread exactly as if a MIDI device had sent it, so it is dispatched like any
// MIDI input. An instrument that receives no channel takes no keyboard notes.
//
// Auto-repeat: the window system repeats a held key as a press (and, under X11, as a release
// and press pair). Auto-repeated presses and releases are both ignored, so a held key sounds
// one note until it really goes up.
//
// User-interface thread only.
#pragma once

#include <cstdint>

class KEnsemble;
class TNoteKeys;

// One key message: `virtualKey` (16 Shift, 17 Ctrl), `lParam` with the scan code in bits
// 16-23 and the repeat and transition bits 30 and 31, `down` non-zero for a press, and
// `autoRepeat` when the window system generated the message by repeating a held key. Posts
// the note on or off to the ensemble's MIDI thread; nothing when the ensemble has no MIDI
// thread or no current instrument that receives a channel.
void TranslateNoteKey(KEnsemble& ensemble, TNoteKeys& keys, int virtualKey, uint32_t lParam,
                      int down, bool autoRepeat = false);

// The focus went elsewhere: every held key's note ends and Shift and Ctrl count as up.
void ReleaseNoteKeys(KEnsemble& ensemble, TNoteKeys& keys);
