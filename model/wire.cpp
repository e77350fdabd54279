// The wire's hit band and the selection it gives.
#include "model/wire.h"

#include <cstdint>

#include "model/ports.h"

namespace {

// How far the band reaches to each side of the line, along both axes.
constexpr int kBandHalf = 4;

}  // namespace

// Lines whose dx and dy share a sign, or have one zero, take the offset (-4, +4) so that it lies
// across the line; e.g. in (0,0), out (10,10) gives (-4,4), (6,14), (14,6), (4,-4).
TBand WireBand(TPoint inEnd, TPoint outEnd) {
  const int dx = outEnd.x - inEnd.x;
  const int dy = outEnd.y - inEnd.y;
  const bool falling = (dx >= 0) == (dy >= 0) || dx == 0 || dy == 0;
  const TPoint minus = falling ? TPoint(-kBandHalf, kBandHalf) : TPoint(kBandHalf, kBandHalf);
  const TPoint plus = TPoint(-minus.x, -minus.y);
  const auto at = [](TPoint p, TPoint d) { return TPoint(p.x + d.x, p.y + d.y); };
  return {at(inEnd, minus), at(outEnd, minus), at(outEnd, plus), at(inEnd, plus)};
}

// A point lies in the convex quadrilateral when its cross products against all four edges share
// one sign; a zero (point on an edge) counts for neither side, so edges are included.
bool PointInBand(const TBand& band, TPoint point) {
  int64_t area = 0;
  int positive = 0;
  int negative = 0;
  for (int i = 0; i < 4; ++i) {
    const TPoint a = band[i];
    const TPoint b = band[(i + 1) % 4];
    // Twice the signed area by the shoelace sum; it is zero when both ends coincide, and such a
    // band holds no point.
    area += int64_t{a.x} * b.y - int64_t{b.x} * a.y;
    const int64_t cross =
        int64_t{b.x - a.x} * (point.y - a.y) - int64_t{b.y - a.y} * (point.x - a.x);
    if (cross > 0) ++positive;
    if (cross < 0) ++negative;
  }
  return area != 0 && (positive == 0 || negative == 0);
}

TRect BandBounds(const TBand& band) {
  // Each corner adds a 1x1 rectangle, so right and bottom end one past the largest corner
  // coordinate.
  TRect bounds(band[0], TPoint(band[0].x + 1, band[0].y + 1));
  for (const TPoint& p : band) bounds |= TRect(p, TPoint(p.x + 1, p.y + 1));
  return bounds;
}

bool KWire::UpdatePoints(const IConnectionPoints& points) {
  TPoint inPoint;
  TPoint outPoint;
  // Both points are looked up before anything is stored, so a failed lookup keeps the old ends and
  // the placed flag.
  if (!points.ConnectionPoint(in, inPoint) || !points.ConnectionPoint(out, outPoint)) {
    return false;
  }
  SetEnds(inPoint, outPoint);
  return true;
}

bool KWire::HitTest(TPoint point) const {
  return placed && PointInBand(Band(), point);
}

bool KWire::SelectAtPoint(TPoint point) {
  if (placed) selected = HitTest(point);
  return selected;
}

bool KWire::SelectInRect(const TRect& rect) {
  if (!placed) return selected;
  const TRect bounds = BandBounds(Band());
  // Bounds that overlap `rect` without lying wholly inside it fall through both branches and keep
  // the flag.
  if (!bounds.Overlaps(rect)) {
    selected = false;
  } else if (rect.left <= bounds.left && rect.top <= bounds.top && bounds.right <= rect.right &&
             bounds.bottom <= rect.bottom) {
    selected = true;
  }
  return selected;
}
