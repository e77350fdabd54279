// What every event routine ("setter") shares: its contract, the row it takes in the setter
// table and the routine of the numbers that do nothing. A setter is called with the destination
// module's runtime record, a voice and the new value when an event reaches one of its in-ports;
// the numbered table that in-port descriptors refer to is engine/setter_table.h. Each family
// declares its setters and lists its rows in its own header (engine/arith.h, filters.h ...).
//
// Setters run in the thread of their caller with the engine lock held; they never allocate,
// lock, wait or throw, and every value they take (NaN and infinities included) leaves the
// arithmetic defined. A voice outside the record is ignored.
#pragma once

#include "model/audio_in_out.h"
#include "model/numbered_table.h"
#include "model/setter_ids.h"

// One row of the setter table: a setter number and its routine.
using SetterRow = NumberedRow<SetterRoutine>;

// The routine of the numbers that do nothing (and of every number without a routine).
void IgnoreEvent(CtrlSourceRec* r, int voice, float value) noexcept;
