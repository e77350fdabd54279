// The structure editor's pure geometry: the grid, box layouts, connection points and the
// rectangle a wire repaints.
#include "structure/structure_geometry.h"

#include <gtest/gtest.h>

#include "model/wire.h"

namespace {

TEST(StructureGridTest, InsertPositionsSnapToTheNearestPointHalvesUpward) {
  struct TCase {
    TPoint in;
    TPoint out;
  };
  const TCase cases[] = {
      {{13, 18}, {12, 20}}, {{0, 0}, {0, 0}},     {{2, 2}, {4, 4}},   {{1, 1}, {0, 0}},
      {{-2, -2}, {0, 0}},   {{-3, -6}, {-4, -4}}, {{-7, 6}, {-8, 8}}, {{102, 97}, {104, 96}},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(SnapToGrid(c.in), c.out) << c.in.x << "," << c.in.y;
  }
}

TEST(StructureGridTest, DroppedBoxesSnapHalvesAwayFromZero) {
  struct TCase {
    TPoint in;
    TPoint out;
  };
  const TCase cases[] = {
      {{2, -2}, {4, -4}}, {{13, -6}, {12, -8}}, {{1, -1}, {0, 0}},
      {{-5, 5}, {-4, 4}}, {{-6, 6}, {-8, 8}},   {{21, 14}, {20, 16}},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(SnapDrop(c.in), c.out) << c.in.x << "," << c.in.y;
  }
}

// A wire that was never placed has nothing to repaint; a placed one repaints its band.
TEST(WireRepaintTest, OnlyAPlacedWireRepaintsItsBand) {
  alignas(8) char dummy[8] = {};
  KWire wire{*reinterpret_cast<KInPort*>(&dummy), *reinterpret_cast<KOutPort*>(&dummy)};
  EXPECT_TRUE(WireInvalidRect(wire).IsEmpty());
  wire.SetEnds(TPoint(100, 50), TPoint(10, 50));
  EXPECT_EQ(WireInvalidRect(wire), TRect(6, 46, 105, 55));
}

TEST(PortAttachTest, LabelledOutPortsAttachSixteenPixelsFurtherRight) {
  const TTextWidth narrow = [](const TStr& text) { return 3 * text.Length(); };
  const int labelled = PortWindowWidth("Out", narrow);
  const int plain = PortWindowWidth("", narrow);
  EXPECT_EQ(InPortAttach(), TPoint(-1, 8));
  EXPECT_EQ(OutPortAttach(labelled), TPoint(25, 8));
  EXPECT_EQ(OutPortAttach(plain), TPoint(9, 8));
  EXPECT_EQ(OutPortAttach(labelled).x - OutPortAttach(plain).x, 16);
}

// A label wider than the narrowest window widens its window: glyph, label, margin.
TEST(PortAttachTest, PortWindowsHoldTheirMeasuredLabels) {
  const TTextWidth wide = [](const TStr& text) { return 7 * text.Length(); };
  EXPECT_EQ(PortWindowWidth("", wide), kPortWidthPlain);
  EXPECT_EQ(PortWindowWidth("L", wide), kPortWidthLabelled);
  EXPECT_EQ(PortWindowWidth("Tune", wide), 10 + 28 + 2);
  EXPECT_EQ(OutPortAttach(PortWindowWidth("Tune", wide)), TPoint(39, 8));
}

}  // namespace
