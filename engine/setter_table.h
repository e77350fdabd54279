// SetterTable: the numbered table of the 125 event routines.
//
// An event in-port's descriptor names its routine by number (the port's index word). Numbers
// 41 to 45 and 108 to 110 have no routine and no descriptor names them; 95 to 107 hold
// routines that do nothing. The table is constant data, built at compile time; the numbers are
// named in model/setter_ids.h.
#pragma once

#include "model/audio_in_out.h"
#include "model/setter_ids.h"

// The routine of number `index`; numbers without one (41..45, 108..110, and any number outside
// 0..124) give IgnoreEvent. Never null, never an out-of-range read.
SetterRoutine SetterAt(int index);
