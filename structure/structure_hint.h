// The texts of the structure window's hints.
//
// Over a box or a port the hint shows its info text ("No Info" when empty); over a wire it
// shows the values its in-port reads: "Muted" without a live source, "Multiple Wiring" with
// more than one, else one line per voice of the in-port's module. With more than one voice a
// line starts with the voice's note ("Note: Off, " or "Note:" and the number in 4 places);
// an audio port shows the smallest and largest value seen since the hint appeared (one value
// when they are equal), each in 8 places, an event port its current value.
#pragma once

#include <vector>

#include "model/str.h"

class KInPort;

struct TVoiceValue {
  int note;    // below -299: none
  float low;   // smallest value seen
  float high;  // largest value seen
};

TStr InfoHintText(const TStr& info);
TStr FormatHintValues(const std::vector<TVoiceValue>& voices);

// Why a wire's in-port shows no values ("Muted", "Multiple Wiring"), or empty when it reads
// one live source.
TStr WireHintRefusal(const KInPort& in);

// Reads the in-port's current value per voice under the engine lock, with the notes of the
// voices, into `voices` (resized to the module's voices): an audio port's value is folded into
// the smallest and largest seen, an event port's is what its source last sent. False when the
// module is not in the engine, or an event port's source keeps no value.
bool ReadHintValues(const KInPort& in, std::vector<TVoiceValue>& voices);
