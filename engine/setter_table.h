// SetterTable: the numbered table of the 125 event routines.
//
// An event in-port's descriptor names its routine by number (the port's index word). Numbers
// 41 to 45 have no routine and no descriptor names them; 95 to 110 hold routines that do
// nothing. The table is constant data, built at compile time.
#pragma once

#include "model/audio_in_out.h"

inline constexpr int kSetterCount = 125;

// The routine of number `index`; numbers without one (41..45, and any number outside
// 0..124) give IgnoreEvent. Never null, never an out-of-range read.
SetterRoutine SetterAt(int index);
