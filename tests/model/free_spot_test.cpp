// The nearest free spot for a new box or control: the wanted place when free, else the
// nearest grid point past the rectangles in the way, ties to the upper then the left one.
#include "model/free_spot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TCase {
  const char* what;
  TPoint wanted;
  TSize size;
  std::vector<TRect> taken;
  TPoint expected;
};

TEST(FreeSpot, TakesTheNearestPlaceWhereNothingIsCovered) {
  const std::vector<TCase> cases = {
      {"free: stays", {40, 40}, {48, 144}, {{0, 0, 40, 40}}, {40, 40}},
      {"touching is free", {48, 0}, {16, 16}, {{0, 0, 48, 16}}, {48, 0}},
      {"nothing taken", {-12, 8}, {16, 16}, {}, {-12, 8}},
      {"empty size fits anywhere", {4, 4}, {0, 0}, {{0, 0, 40, 40}}, {4, 4}},
      {"empty rects take no room", {4, 4}, {16, 16}, {{0, 0, 0, 40}}, {4, 4}},
      // A fader 16 pixels on from one 48 x 144: right of it is 32 away, below 128.
      {"right of a tall control", {24, 24}, {48, 144}, {{8, 8, 56, 152}}, {56, 24}},
      // A wide box 8 pixels below another: moving down is shorter than moving aside.
      {"below a wide box", {16, 8}, {88, 16}, {{0, 0, 88, 16}}, {16, 16}},
      // Equally near up and down: the upper one.
      {"tie goes up", {0, 20}, {16, 16}, {{-100, 12, 100, 44}}, {0, -4}},
      // Equally near left and right: the left one.
      {"tie goes left", {20, 0}, {16, 16}, {{12, -100, 44, 100}}, {-4, 0}},
      // Sides off the grid: the spot keeps to the grid.
      {"grid past an odd side", {0, 0}, {16, 16}, {{-30, -30, 5, 29}}, {8, 0}},
      // The gap between two is the nearest room when it is wide enough.
      {"into a gap", {30, 0}, {16, 16}, {{0, 0, 32, 16}, {48, 0, 200, 16}}, {32, 0}},
      {"over a gap too narrow", {30, 0}, {20, 16}, {{0, 0, 32, 16}, {48, 0, 200, 16}}, {30, -16}},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(NearestFreeSpot(c.wanted, c.size, c.taken, 4), c.expected) << c.what;
  }
}

// With a least point (a panel's corner), no spot lies left of or above it: the nearest one past
// it is taken, however near one beyond it would be.
TEST(FreeSpot, KeepsRightOfAndBelowTheLeastPoint) {
  const std::vector<TCase> cases = {
      {"wanted beyond: moved in", {-12, -20}, {16, 16}, {}, {0, 0}},
      {"left is nearer but beyond", {20, 0}, {16, 16}, {{12, -100, 44, 100}}, {44, 0}},
      {"up is nearer but beyond", {0, 20}, {16, 16}, {{-100, 12, 100, 44}}, {0, 44}},
      // Without the least point the knob would go to x -28, 32 away; right of the fader is 64.
      {"a knob beside a fader near the corner", {4, 8}, {48, 56}, {{20, 0, 68, 144}}, {68, 8}},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(NearestFreeSpot(c.wanted, c.size, c.taken, 4, {0, 0}), c.expected) << c.what;
  }
}

// Wherever it lands, the new rectangle covers none of a crowd of others.
TEST(FreeSpot, TheSpotFoundIsFreeInACrowd) {
  std::vector<TRect> taken;
  for (int i = 0; i < 40; ++i) {
    const int x = (i * 37) % 300;
    const int y = (i * 53) % 200;
    taken.emplace_back(x, y, x + 40 + i % 3 * 8, y + 24 + i % 5 * 8);
  }
  for (TPoint wanted : {TPoint(0, 0), TPoint(100, 100), TPoint(148, 52), TPoint(-40, 300)}) {
    const TSize size(48, 56);
    const TPoint p = NearestFreeSpot(wanted, size, taken, 4);
    const TRect place(p.x, p.y, p.x + size.cx, p.y + size.cy);
    for (const TRect& r : taken) EXPECT_FALSE(place.Overlaps(r)) << wanted.x << "," << wanted.y;
  }
}

}  // namespace
