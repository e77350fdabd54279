// Finding room for a new box or control among the ones already placed.
//
// A new module's box and panel control go where the editor asks (the insert position, or a
// fixed step from the last one); when that place would cover one already there, the nearest
// grid point where the new rectangle covers nothing is taken instead. Pure geometry: the
// callers bring the rectangles.
#pragma once

#include <climits>
#include <span>

#include "base/geometry.h"

// The point nearest `wanted` (straight-line distance) at which a rectangle of `size` overlaps
// none of `taken`: `wanted` itself when it is free, else a point whose coordinates are each
// `wanted`'s own or a multiple of `grid` (> 0). Of points equally near, the upper one wins,
// then the left one. An empty `size` is free anywhere; so is every place among empty rects.
// No point lies left of `least.x` or above `least.y` (`wanted` is first moved there).
TPoint NearestFreeSpot(TPoint wanted, TSize size, std::span<const TRect> taken, int grid,
                       TPoint least = {INT_MIN, INT_MIN});
