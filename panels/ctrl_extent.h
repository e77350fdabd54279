// Where a module's control stands on its instrument's panel, worked out from the module alone:
// the same rectangle its control window takes when the panel is open, also while it is closed.
// New controls are placed by it where they cover no other (KSModul::FreeControlSpot).
//
// User-interface thread only (the layouts read the module's options).
#pragma once

#include "base/geometry.h"

class KSModul;

// The control's rectangle in panel coordinates: its panel position and the size of its kind's
// layout in the module's design; a macro's frame around its children's controls; empty for a
// module whose control is hidden ("Show Control" off) or that has none on a panel (instruments
// are listed on no panel).
TRect ControlRectOf(const KSModul& module);
