// TRect's setters and its intersection, union and growth rules.
#include "base/geometry.h"

#include <algorithm>
#include <cstdint>

namespace {

// The side just past coordinate v; the largest coordinate has none and stays its own.
int After(int v) {
  // INT32_MAX has no successor without overflow. A point there gives a rectangle whose right side
  // equals its left, which is empty.
  return v == INT32_MAX ? v : v + 1;
}

}  // namespace

TRect& TRect::SetLeft(int v) {
  left = v;
  return *this;
}

TRect& TRect::SetTop(int v) {
  top = v;
  return *this;
}

TRect& TRect::SetRight(int v) {
  right = v;
  return *this;
}

TRect& TRect::SetBottom(int v) {
  bottom = v;
  return *this;
}

TRect& TRect::SetTopLeft(const TPoint& p) {
  return SetTopLeft(p.x, p.y);
}

TRect& TRect::SetTopLeft(int x, int y) {
  left = x;
  top = y;
  return *this;
}

TRect& TRect::SetBottomRight(const TPoint& p) {
  return SetBottomRight(p.x, p.y);
}

TRect& TRect::SetBottomRight(int x, int y) {
  right = x;
  bottom = y;
  return *this;
}

TRect& TRect::Set(int l, int t, int r, int b) {
  *this = TRect(l, t, r, b);
  return *this;
}

TRect& TRect::SetWidth(int width) {
  // A negative width puts right left of left, and Width() then reports 0.
  right = left + width;
  return *this;
}

TRect& TRect::SetHeight(int height) {
  bottom = top + height;
  return *this;
}

TRect& TRect::SetEmpty() {
  return Set(0, 0, 0, 0);
}

// The comparisons are strict because right and bottom are excluded. Example: (0,0,10,10) and
// (10,0,20,10) share the line x = 10 but no pixel.
bool TRect::Overlaps(const TRect& other) const {
  if (IsEmpty() || other.IsEmpty()) return false;
  return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
}

// Disjoint rectangles give inverted sides that read as empty. Example: (0,0,10,10) & (20,20,30,30)
// gives (20,20,10,10), whose Width() is 0.
TRect& TRect::operator&=(const TRect& other) {
  if (other.IsEmpty()) return *this;
  if (IsEmpty()) return *this = other;
  left = std::max(left, other.left);
  top = std::max(top, other.top);
  right = std::min(right, other.right);
  bottom = std::min(bottom, other.bottom);
  return *this;
}

// Gives the bounding box. Example: (0,0,10,10) | (5,5,20,15) gives (0,0,20,15).
TRect& TRect::operator|=(const TRect& other) {
  if (other.IsEmpty()) return *this;
  if (IsEmpty()) return *this = other;
  left = std::min(left, other.left);
  top = std::min(top, other.top);
  right = std::max(right, other.right);
  bottom = std::max(bottom, other.bottom);
  return *this;
}

// An empty rectangle becomes the one-pixel rectangle at p, and later points widen it. Example:
// NullRect | (3,4) gives (3,4,4,5); adding (0,9) then gives (0,4,4,10).
TRect& TRect::operator|=(const TPoint& p) {
  if (p == MinPoint) return *this;
  if (IsEmpty()) return Set(p.x, p.y, After(p.x), After(p.y));
  left = std::min(left, p.x);
  top = std::min(top, p.y);
  right = std::max(right, After(p.x));
  bottom = std::max(bottom, After(p.y));
  return *this;
}

// Each binary operator copies this rectangle and applies the compound form, so both forms share
// the same empty-side rules.
TRect TRect::operator&(const TRect& other) const {
  return TRect(*this) &= other;
}
TRect TRect::operator|(const TRect& other) const {
  return TRect(*this) |= other;
}
TRect TRect::operator|(const TPoint& p) const {
  return TRect(*this) |= p;
}
