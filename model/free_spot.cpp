// The nearest free spot: candidates where the new rectangle would touch an obstacle's edge.
#include "model/free_spot.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

namespace {

int FloorToGrid(int v, int grid) {
  const int r = v % grid;
  return r < 0 ? v - r - grid : v - r;
}

int CeilToGrid(int v, int grid) {
  return -FloorToGrid(-v, grid);
}

bool IsFree(const TRect& place, std::span<const TRect> taken) {
  return std::none_of(taken.begin(), taken.end(),
                      [&](const TRect& r) { return place.Overlaps(r); });
}

// Per axis, the coordinates worth trying: the wanted one, and for each obstacle the first grid
// coordinate past its far side and the last one before its near side, none below `least`.
std::vector<int> AxisCandidates(int wanted, int extent, std::span<const TRect> taken, int grid,
                                bool horizontal, int least) {
  std::vector<int> values{wanted};
  for (const TRect& r : taken) {
    if (r.IsEmpty()) continue;
    values.push_back(CeilToGrid(horizontal ? r.right : r.bottom, grid));
    values.push_back(FloorToGrid((horizontal ? r.left : r.top) - extent, grid));
  }
  std::erase_if(values, [least](int v) { return v < least; });
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

}  // namespace

// Moving a free rectangle along one axis towards `wanted` keeps it free until it meets an
// obstacle's side, so the nearest free point has each coordinate either at `wanted` or against
// a side (on the grid): the candidates below hold it. Past `least` the same holds for the
// candidates left: the one past every obstacle's far side (or `wanted`'s own) is always free.
TPoint NearestFreeSpot(TPoint wanted, TSize size, std::span<const TRect> taken, int grid,
                       TPoint least) {
  wanted = {std::max(wanted.x, least.x), std::max(wanted.y, least.y)};
  const auto placeAt = [&](TPoint p) { return TRect(p.x, p.y, p.x + size.cx, p.y + size.cy); };
  if (IsFree(placeAt(wanted), taken)) return wanted;
  const std::vector<int> xs = AxisCandidates(wanted.x, size.cx, taken, grid, true, least.x);
  const std::vector<int> ys = AxisCandidates(wanted.y, size.cy, taken, grid, false, least.y);
  using TCandidate = std::tuple<std::int64_t, int, int>;  // squared distance, y, x
  std::vector<TCandidate> candidates;
  candidates.reserve(xs.size() * ys.size());
  for (int y : ys) {
    for (int x : xs) {
      const std::int64_t dx = std::int64_t{x} - wanted.x;
      const std::int64_t dy = std::int64_t{y} - wanted.y;
      candidates.emplace_back(dx * dx + dy * dy, y, x);
    }
  }
  std::sort(candidates.begin(), candidates.end());
  for (const auto& [distance, y, x] : candidates) {
    if (IsFree(placeAt(TPoint(x, y)), taken)) return TPoint(x, y);
  }
  return wanted;  // not reached: past every obstacle's right side there is room
}
