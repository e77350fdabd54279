// The frame's scroll layout as a pure function, and the limits of scrolling.
#include "shell/scroll_layout.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr int kBar = 16;  // the bars' thickness in these cases

struct TLayoutCase {
  const char* name;
  TRect document;
  bool horizontal;
  bool vertical;
};

// The area is 200 x 100 without bars.
const TLayoutCase kLayoutCases[] = {
    {"smaller than the view", TRect(4, 4, 150, 80), false, false},
    {"exactly the view", TRect(0, 0, 200, 100), false, false},
    {"one pixel wider, low enough", TRect(0, 0, 201, 84), true, false},
    {"one pixel wider, too high beside the bar", TRect(0, 0, 201, 85), true, true},
    {"one pixel higher, narrow enough", TRect(0, 0, 184, 101), false, true},
    {"one pixel higher, too wide beside the bar", TRect(0, 0, 185, 101), true, true},
    {"both larger", TRect(0, 0, 400, 300), true, true},
    {"scrolled to the left", TRect(-40, 0, 150, 50), true, false},
    {"empty document", TRect(), false, false},
};

TEST(ScrollLayout, BarsFollowTheDocument) {
  for (const TLayoutCase& c : kLayoutCases) {
    TScrollLayout layout = ComputeScrollLayout(TSize(200, 100), c.document, kBar, kBar);
    EXPECT_EQ(layout.horizontal, c.horizontal) << c.name;
    EXPECT_EQ(layout.vertical, c.vertical) << c.name;
    int viewWidth = 200 - (layout.vertical ? kBar : 0);
    int viewHeight = 100 - (layout.horizontal ? kBar : 0);
    EXPECT_EQ(layout.view, TRect(0, 0, viewWidth, viewHeight)) << c.name;
  }
}

TEST(ScrollLayout, RangesArePageAndPositionInFourPixelUnits) {
  TScrollLayout layout =
      ComputeScrollLayout(TSize(200, 100), TRect(-40, -10, 400, 300), kBar, kBar);
  // Total: (-40, -10) to (400, 300); view: 184 x 84.
  EXPECT_EQ(layout.total, TRect(-40, -10, 400, 300));
  EXPECT_EQ(layout.hInfo.Max, 440 / 4);
  EXPECT_EQ(layout.hInfo.Page, 184 / 4);
  EXPECT_EQ(layout.hInfo.Pos, 10);
  EXPECT_EQ(layout.vInfo.Max, 310 / 4);
  EXPECT_EQ(layout.vInfo.Page, 84 / 4);
  EXPECT_EQ(layout.vInfo.Pos, 2);  // 10 pixels: whole units only
}

TEST(ScrollLayout, DoesNotDependOnTheBarsShown) {
  // The same area and document give the same answer whatever was shown before: a frame
  // whose document shrank back into the view loses its bars.
  TScrollLayout big = ComputeScrollLayout(TSize(200, 100), TRect(0, 0, 300, 300), kBar, kBar);
  TScrollLayout back = ComputeScrollLayout(TSize(200, 100), TRect(0, 0, 190, 95), kBar, kBar);
  EXPECT_TRUE(big.horizontal && big.vertical);
  EXPECT_FALSE(back.horizontal);
  EXPECT_FALSE(back.vertical);
}

TEST(ScrollTarget, StepsAndLimits) {
  struct TCase {
    int code;
    int current;
    int thumb;
    int expected;
  };
  // Extent 440 pixels, page 46 units: positions 0 .. 110 - 46 = 64.
  const TCase cases[] = {
      {SB_LINEDOWN, 10, 0, 11},   {SB_LINEUP, 10, 0, 9},         {SB_LINEUP, 0, 0, 0},
      {SB_PAGEDOWN, 10, 0, 20},   {SB_PAGEUP, 5, 0, 0},          {SB_PAGEDOWN, 60, 0, 64},
      {SB_THUMBTRACK, 0, 30, 30}, {SB_THUMBPOSITION, 0, 99, 64}, {SB_TOP, 40, 0, 0},
      {SB_BOTTOM, 0, 0, 64},      {SB_ENDSCROLL, 12, 0, 12},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(ScrollTarget(c.code, c.current, c.thumb, 440, 46), c.expected) << c.code;
  }
  EXPECT_EQ(ScrollTarget(SB_LINEDOWN, 0, 0, 441, 46), 1);  // (441 + 3) / 4 = 111 units
  EXPECT_EQ(ScrollTarget(SB_PAGEDOWN, 0, 0, 100, 46), 0);  // smaller than a page
  // The widest document (boxes placed far apart by a damaged file) still scrolls to its end.
  EXPECT_EQ(ScrollTarget(SB_BOTTOM, 0, 0, INT32_MAX, 46), (1 << 29) - 46);
}

TEST(ScrollLayout, FarApartDocumentKeepsItsPositionInRange) {
  TScrollLayout layout =
      ComputeScrollLayout(TSize(200, 100), TRect(INT32_MIN, 0, 1000, 50), kBar, kBar);
  // The view's left edge lies 2^31 pixels into the document: further than the range, whose
  // extent is cut to the largest int, reaches. The position stays at its end.
  EXPECT_TRUE(layout.horizontal);
  EXPECT_EQ(layout.hInfo.Max, INT32_MAX / 4);
  EXPECT_EQ(layout.hInfo.Pos, layout.hInfo.Max);
}

}  // namespace
