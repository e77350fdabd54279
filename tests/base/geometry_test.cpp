// TRect: extents, containment, overlap, and the intersection / union / growth rules.
#include "base/geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(GeometryTest, ExtentsAndContainment) {
  // TRect takes left, top, right, bottom. Width is right minus left clamped at 0, so right 5
  // before left 10 gives an empty rectangle, not a negative width.
  EXPECT_EQ(TRect(10, 10, 5, 20).Width(), 0);
  EXPECT_TRUE(TRect(10, 10, 5, 20).IsEmpty());
  EXPECT_TRUE(NullRect.IsEmpty());
  EXPECT_EQ(TRect(TSize(3, 4)), TRect(0, 0, 3, 4));
  EXPECT_EQ(TRect(TPoint(1, 2), TPoint(5, 6)).Height(), 4);
  TRect r(0, 0, 10, 10);
  // Contains is half-open: the left and top edges belong to the rectangle, while x or y equal to
  // right or bottom (10) lie outside.
  EXPECT_TRUE(r.Contains({0, 0}));
  EXPECT_TRUE(r.Contains({9, 9}));
  EXPECT_FALSE(r.Contains({10, 5}));
  EXPECT_FALSE(r.Contains({5, -1}));
  // SetWidth and SetHeight move the right and bottom sides from left and top and return the
  // rectangle, so they chain: 2+5=7, 3+6=9.
  EXPECT_EQ(TRect(2, 3, 0, 0).SetWidth(5).SetHeight(6), TRect(2, 3, 7, 9));
  EXPECT_EQ(TPoint(1, 2).SetX(7).SetY(8), TPoint(7, 8));
}

TEST(GeometryTest, CombinationTable) {
  enum Op { kAnd, kOr };
  struct Case {
    TRect a;
    Op op;
    TRect b;
    TRect expected;
  } cases[] = {
      {{0, 0, 10, 10}, kAnd, {5, 5, 20, 20}, {5, 5, 10, 10}},
      {{0, 0, 10, 10}, kOr, {5, 5, 20, 20}, {0, 0, 20, 20}},
      {{0, 0, 10, 10}, kAnd, {10, 0, 20, 10}, {10, 0, 10, 10}},  // touching: empty
      {NullRect, kAnd, {1, 2, 3, 4}, {1, 2, 3, 4}},              // empty gives the other
      {{1, 2, 3, 4}, kAnd, NullRect, {1, 2, 3, 4}},
      {NullRect, kOr, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {{1, 2, 3, 4}, kOr, {9, 9, 9, 12}, {1, 2, 3, 4}},
  };
  // Each case is checked through both the binary operator and its compound form, and the two must
  // agree.
  for (const Case& c : cases) {
    // An empty operand is ignored by both & and |. For example, {9,9,9,12} has zero width, so the
    // union leaves {1,2,3,4} as it was.
    TRect r = c.op == kAnd ? (c.a & c.b) : (c.a | c.b);
    EXPECT_EQ(r, c.expected);
    TRect inPlace = c.a;
    if (c.op == kAnd)
      inPlace &= c.b;
    else
      inPlace |= c.b;
    EXPECT_EQ(inPlace, c.expected);
  }
  // Rectangles sharing only the edge x=10 intersect to left 10, right 10: zero width, so empty.
  EXPECT_TRUE((TRect(0, 0, 10, 10) & TRect(10, 0, 20, 10)).IsEmpty());
}

TEST(GeometryTest, OverlapNeedsSharedPixels) {
  EXPECT_FALSE(TRect(0, 0, 10, 10).Overlaps(TRect(10, 0, 20, 10)));
  EXPECT_TRUE(TRect(0, 0, 10, 10).Overlaps(TRect(9, 9, 20, 20)));
  // {5,5,5,8} lies inside the first rectangle but has zero width, so it shares no pixel and does
  // not overlap.
  EXPECT_FALSE(TRect(0, 0, 10, 10).Overlaps(TRect(5, 5, 5, 8)));
  EXPECT_FALSE(NullRect.Overlaps(MaxRect));
}

TEST(GeometryTest, GrowingByPoints) {
  // Adding a point to an empty rectangle gives the one-pixel rectangle at it: 5..6 by 7..8.
  EXPECT_EQ(NullRect | TPoint(5, 7), TRect(5, 7, 6, 8));
  EXPECT_EQ(NullRect | MinPoint, NullRect);
  TRect r;
  r |= TPoint(5, 7);
  r |= TPoint(2, 9);
  r |= MinPoint;
  // The points grow r to left 2, top 7, right 5+1=6 and bottom 9+1=10. MinPoint, like an empty
  // rectangle, changes nothing.
  EXPECT_EQ(r, TRect(2, 7, 6, 10));
}

// Sides far apart must not wrap the extent around to a negative number, and a point at the
// largest coordinate must not wrap the side past it.
TEST(GeometryTest, ExtremeSidesKeepExtentsInRange) {
  struct Case {
    TRect rect;
    int width, height;
  } cases[] = {
      {MaxRect | MaxPoint, INT32_MAX, INT32_MAX},
      {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, INT32_MAX, INT32_MAX},
      {{INT32_MIN, 0, 0, 1}, INT32_MAX, 1},
      {{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}, 0, 0},
  };
  for (const Case& c : cases) {
    // The case's sides are printed on failure, since the extremes are hard to read from the
    // rectangle alone.
    EXPECT_EQ(c.rect.Width(), c.width) << c.rect.left << ".." << c.rect.right;
    EXPECT_EQ(c.rect.Height(), c.height) << c.rect.top << ".." << c.rect.bottom;
    EXPECT_EQ(c.rect.IsEmpty(), c.width == 0 || c.height == 0);
  }
  // Adding a point at INT32_MAX leaves the right and bottom at INT32_MAX instead of one past it.
  TRect edge = TRect(0, 0, 10, 10) | TPoint(INT32_MAX, INT32_MAX);
  EXPECT_EQ(edge, TRect(0, 0, INT32_MAX, INT32_MAX));
  // On an empty rectangle the same saturation gives a zero-width result at INT32_MAX, one pixel
  // high: 3..4.
  EXPECT_EQ(NullRect | TPoint(INT32_MAX, 3), TRect(INT32_MAX, 3, INT32_MAX, 4));
}

}  // namespace
