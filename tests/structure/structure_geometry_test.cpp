// The structure editor's pure geometry: the grid, the hit bands of wires and their selection.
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

// A click 3 pixels beside a wire hits it, 6 pixels beside misses; across a diagonal the band
// reaches 4 * sqrt(2) pixels.
TEST(WireBandTest, HitsThreePixelsBesideAndMissesSix) {
  struct TCase {
    const char* name;
    TPoint in;
    TPoint out;
    TPoint near;
    TPoint far;
  };
  const TCase cases[] = {
      {"horizontal", {100, 50}, {10, 50}, {50, 53}, {50, 56}},
      {"horizontal, other side", {10, 50}, {100, 50}, {50, 47}, {50, 44}},
      {"vertical", {40, 10}, {40, 90}, {43, 50}, {46, 50}},
      {"vertical, other side", {40, 90}, {40, 10}, {37, 50}, {34, 50}},
      {"falling diagonal", {0, 0}, {100, 100}, {52, 48}, {55, 45}},
      {"rising diagonal", {0, 100}, {100, 0}, {52, 52}, {55, 55}},
  };
  for (const TCase& c : cases) {
    const TBand band = WireBand(c.in, c.out);
    EXPECT_TRUE(PointInBand(band, c.near)) << c.name;
    EXPECT_FALSE(PointInBand(band, c.far)) << c.name;
    EXPECT_TRUE(PointInBand(band, c.in)) << c.name;
    EXPECT_TRUE(PointInBand(band, c.out)) << c.name;
  }
}

// The corners go round the band (never a bow-tie): in-, out-, out+, in+.
TEST(WireBandTest, CornersFollowTheTwoOffsetPatterns) {
  const TBand falling = WireBand(TPoint(0, 0), TPoint(20, 10));
  EXPECT_EQ(falling[0], TPoint(-4, 4));
  EXPECT_EQ(falling[1], TPoint(16, 14));
  EXPECT_EQ(falling[2], TPoint(24, 6));
  EXPECT_EQ(falling[3], TPoint(4, -4));
  const TBand rising = WireBand(TPoint(0, 10), TPoint(20, 0));
  EXPECT_EQ(rising[0], TPoint(4, 14));
  EXPECT_EQ(rising[1], TPoint(24, 4));
  EXPECT_EQ(rising[2], TPoint(16, -4));
  EXPECT_EQ(rising[3], TPoint(-4, 6));
}

TEST(WireBandTest, AZeroLengthWireHasNoArea) {
  const TBand band = WireBand(TPoint(30, 30), TPoint(30, 30));
  EXPECT_FALSE(PointInBand(band, TPoint(30, 30)));
  EXPECT_FALSE(PointInBand(band, TPoint(31, 29)));
}

class WireLookTest : public ::testing::Test {
 protected:
  // Ports are never touched by the look functions.
  KWire wire{*reinterpret_cast<KInPort*>(&dummy), *reinterpret_cast<KOutPort*>(&dummy)};
  alignas(8) char dummy[8] = {};
};

TEST_F(WireLookTest, AWireNeverPlacedIsNeverHitNorSelected) {
  EXPECT_FALSE(WireHitTest(wire, TPoint(0, 0)));
  EXPECT_FALSE(SelectWireAtPoint(wire, TPoint(0, 0)));
  EXPECT_FALSE(SelectWireInRect(wire, TRect(-100, -100, 100, 100)));
  EXPECT_TRUE(WireInvalidRect(wire).IsEmpty());
}

TEST_F(WireLookTest, ClicksSelectOnTheBandAndDeselectBeside) {
  wire.SetEnds(TPoint(100, 50), TPoint(10, 50));
  EXPECT_TRUE(SelectWireAtPoint(wire, TPoint(60, 52)));
  EXPECT_FALSE(SelectWireAtPoint(wire, TPoint(60, 70)));
}

// A band holding the whole hit region selects; one meeting it keeps the flag; one missing it
// deselects.
TEST_F(WireLookTest, RectanglesSelectInsideKeepOverlappingDeselectOutside) {
  wire.SetEnds(TPoint(100, 50), TPoint(10, 50));
  EXPECT_TRUE(SelectWireInRect(wire, TRect(0, 40, 110, 60)));
  EXPECT_TRUE(SelectWireInRect(wire, TRect(50, 40, 60, 60)));
  EXPECT_FALSE(SelectWireInRect(wire, TRect(0, 0, 110, 40)));
  EXPECT_FALSE(SelectWireInRect(wire, TRect(50, 40, 60, 60)));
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
