// The texts of the structure window's hints.
//
// Over a box or a port the hint shows its info text ("No Info" when empty); over a wire it
// shows the values its in-port reads: "Muted" when a mute stops the signal, "Inactive" with
// the reason in words (where it is known) when the engine does not compute it, "Multiple Wiring"
// with more than one source, else one line per voice of the in-port's module. With more than one
// voice a line starts with the voice's note ("Note: Off, " or "Note:" and the number in 4 places);
// an audio port shows the smallest and largest value seen since the hint appeared (one value
// when they are equal), each in 8 places, an event port its current value.
#pragma once

#include <vector>

#include "base/str.h"

class KInPort;

struct TVoiceValue {
  int note;    // below -299: none
  float low;   // smallest value seen
  float high;  // largest value seen
};

TStr InfoHintText(const TStr& info);
TStr FormatHintValues(const std::vector<TVoiceValue>& voices);

// Why a wire's in-port shows no values, or empty when it reads one live source: "Muted" when
// the port or its module is muted, or every wire's source (port, module, or the terminal behind
// a macro's port); "Inactive" when the port has a poly conflict or the source or the port's
// module is out of the engine, followed by ": " and the reason where it is a poly conflict or
// that the signal reaches no output; "Multiple Wiring" with more than one source.
TStr WireHintRefusal(const KInPort& in);

// The words for the poly conflict at `port`: what reaches which input, and which module kind
// (by its menu path) combines the voices, and where: at the port when the voices are of the
// port's own instrument, else inside the instrument they come from, before its out-port (or,
// for the ensemble's voices, before the port's instrument takes them in). A module whose name
// is a sign is named with its kind: "} (Audio VC)". Empty without a conflict.
TStr PolyConflictText(const KInPort& port);

// Reads the in-port's current value per voice under the engine lock, with the notes of the
// voices, into `voices` (resized to the module's voices): an audio port's value is folded into
// the smallest and largest seen, an event port's is what its source last sent. False when the
// module is not in the engine, or an event port's source keeps no value.
bool ReadHintValues(const KInPort& in, std::vector<TVoiceValue>& voices);
