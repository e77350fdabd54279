// The frame's scroll layout.
#include "shell/scroll_layout.h"

#include <algorithm>
#include <cstdint>

namespace {

// Range and page are whole units rounded down, and the position is how far the view starts past
// the total's start: a document from x -40 to 400 and a 200-pixel view at 0 give total width 440,
// Max 110, Page 50, Pos 10.
TScrollInfo BarInfo(int totalExtent, int viewExtent, int viewOrigin, int totalOrigin) {
  TScrollInfo info;
  info.Min = 0;
  info.Max = totalExtent / kScrollUnit;
  info.Page = viewExtent / kScrollUnit;
  // Worked out wide: a document placed far out may begin further from the view than an int
  // can count, and its extent is then cut to the largest int.
  const std::int64_t offset = std::int64_t{viewOrigin} - totalOrigin;
  info.Pos = int(std::min<std::int64_t>(offset / kScrollUnit, info.Max));
  return info;
}

}  // namespace

TScrollLayout ComputeScrollLayout(const TSize& area, const TRect& document, int barWidth,
                                  int barHeight) {
  TScrollLayout layout;
  layout.view = TRect(0, 0, area.cx, area.cy);
  // Uniting with the view makes the total always cover the view, so an area the view already shows
  // never needs a bar.
  layout.total = document | layout.view;
  layout.horizontal = layout.view.Width() < layout.total.Width();
  layout.vertical = layout.view.Height() < layout.total.Height();
  if (layout.horizontal != layout.vertical) {
    // One bar takes room from the view; test the other again against what is left.
    if (layout.horizontal) {
      // Taking off a bar's thickness is clamped at the opposite edge, so a view thinner than the
      // bar ends at zero size, never negative.
      layout.view.bottom = std::max(layout.view.top, layout.view.bottom - barHeight);
    } else {
      layout.view.right = std::max(layout.view.left, layout.view.right - barWidth);
    }
    layout.total = document | layout.view;
    layout.horizontal = layout.view.Width() < layout.total.Width();
    layout.vertical = layout.view.Height() < layout.total.Height();
  }
  // Reached when both bars were needed from the start or the second test added one; both
  // thicknesses then come off the full area, e.g. 300 by 200 with 17-pixel bars leaves 283 by 183.
  if (layout.horizontal && layout.vertical) {
    layout.view.right = std::max(layout.view.left, area.cx - barWidth);
    layout.view.bottom = std::max(layout.view.top, area.cy - barHeight);
    layout.total = document | layout.view;
  }
  layout.hInfo =
      BarInfo(layout.total.Width(), layout.view.Width(), layout.view.left, layout.total.left);
  layout.vInfo =
      BarInfo(layout.total.Height(), layout.view.Height(), layout.view.top, layout.total.top);
  return layout;
}

int ScrollTarget(int code, int current, int thumb, int extent, int page) {
  // Any code not listed leaves the current position, still subject to the clamp.
  int target = current;
  switch (code) {
    case SB_LINEUP:
      target = current - 1;
      break;
    case SB_LINEDOWN:
      target = current + 1;
      break;
    case SB_PAGEUP:
      target = current - kScrollPage;
      break;
    case SB_PAGEDOWN:
      target = current + kScrollPage;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      target = thumb;
      break;
    case SB_TOP:
      target = 0;
      break;
    case SB_BOTTOM:
      // The bottom aims at the pixel extent, which the clamp brings down to the last unit
      // position.
      target = extent;
      break;
    default:
      break;
  }
  // Worked wide so rounding up an extent near the int limit cannot overflow: extent 441 and page
  // 50 give 111 units and last 61; a page wider than the document gives last 0.
  const std::int64_t units = (std::int64_t{extent} + kScrollUnit - 1) / kScrollUnit;
  const int last = int(std::max<std::int64_t>(0, units - page));
  return std::clamp(target, 0, last);
}
