// The wire's hit band, the selection it gives, and the end points a window places it at.
#include "model/wire.h"

#include <gtest/gtest.h>

#include <map>

#include "wiring_fixture.h"

namespace {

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
  // Ports are never touched by the band and the selection.
  KWire wire{*reinterpret_cast<KInPort*>(&dummy), *reinterpret_cast<KOutPort*>(&dummy)};
  alignas(8) char dummy[8] = {};
};

TEST_F(WireLookTest, AWireNeverPlacedIsNeverHitNorSelected) {
  EXPECT_FALSE(wire.HitTest(TPoint(0, 0)));
  EXPECT_FALSE(wire.SelectAtPoint(TPoint(0, 0)));
  EXPECT_FALSE(wire.SelectInRect(TRect(-100, -100, 100, 100)));
}

TEST_F(WireLookTest, ClicksSelectOnTheBandAndDeselectBeside) {
  wire.SetEnds(TPoint(100, 50), TPoint(10, 50));
  EXPECT_TRUE(wire.SelectAtPoint(TPoint(60, 52)));
  EXPECT_FALSE(wire.SelectAtPoint(TPoint(60, 70)));
}

// A band holding the whole hit region selects; one meeting it keeps the flag; one missing it
// deselects.
TEST_F(WireLookTest, RectanglesSelectInsideKeepOverlappingDeselectOutside) {
  wire.SetEnds(TPoint(100, 50), TPoint(10, 50));
  EXPECT_TRUE(wire.SelectInRect(TRect(0, 40, 110, 60)));
  EXPECT_TRUE(wire.SelectInRect(TRect(50, 40, 60, 60)));
  EXPECT_FALSE(wire.SelectInRect(TRect(0, 0, 110, 40)));
  EXPECT_FALSE(wire.SelectInRect(TRect(50, 40, 60, 60)));
}

// The end points come from the window's connection points of both ports; a port the window
// does not show leaves the wire as it was.
class ConnectionPoints : public IConnectionPoints {
 public:
  std::map<const KPort*, TPoint> points;
  bool ConnectionPoint(const KPort& port, TPoint& point) const override {
    const auto found = points.find(&port);
    if (found == points.end()) return false;
    point = found->second;
    return true;
  }
};

class WirePlaces : public WiringFixture {};

TEST_F(WirePlaces, UpdatePointsTakesBothConnectionPointsOrNone) {
  KSModul& saw = Add0(kind::kSaw);
  KSModul& add = Add0(kind::kAudioAdd2);
  ASSERT_TRUE(Wire(saw, 0, add, 0));
  KWire& wire = *add.GetInPort(0)->GetWire(0);
  ConnectionPoints window;
  window.points[add.GetInPort(0)] = TPoint(100, 50);
  EXPECT_FALSE(wire.UpdatePoints(window));
  EXPECT_FALSE(wire.IsPlaced());
  window.points[saw.GetOutPort(0)] = TPoint(10, 50);
  EXPECT_TRUE(wire.UpdatePoints(window));
  EXPECT_EQ(wire.GetInEnd(), TPoint(100, 50));
  EXPECT_EQ(wire.GetOutEnd(), TPoint(10, 50));
  EXPECT_TRUE(wire.HitTest(TPoint(60, 52)));
}

}  // namespace
