// The scroll layout of a frame: which scroll bars a document needs and their ranges.
//
// Frames scroll in units of 4 pixels. The layout is a pure function of the frame's client
// area as it is without scroll bars, the document's extent in client coordinates (children
// scroll with the content, so a scrolled document starts left of or above the origin) and the
// bars' thickness. Working from the area without bars keeps the answer independent of which
// bars happen to be shown, so showing a bar can never change whether it is needed.
#pragma once

#include "base/geometry.h"
#include "platform/ui/window.h"

inline constexpr int kScrollUnit = 4;   // pixels per scroll unit
inline constexpr int kScrollPage = 10;  // units per page step

struct TScrollLayout {
  bool horizontal = false;  // whether each bar is needed
  bool vertical = false;
  TRect view;         // the client area left beside the needed bars
  TRect total;        // the document united with the view
  TScrollInfo hInfo;  // range, page and position in units (for both bars, needed or not)
  TScrollInfo vInfo;
};

// `area`: the client area without bars (its top-left corner is the view's origin).
// `barWidth`: the width of a vertical bar; `barHeight`: the height of a horizontal one.
TScrollLayout ComputeScrollLayout(const TSize& area, const TRect& document, int barWidth,
                                  int barHeight);

// The new position of a bar after a scroll code (SB_), limited to 0 .. (extent + 3) / 4 - page:
// lines move 1 unit, pages 10, the thumb codes go to `thumb`. `extent` is the total extent in
// pixels along the bar; `page` and `current` are in units.
int ScrollTarget(int code, int current, int thumb, int extent, int page);
