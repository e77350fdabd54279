// Integer pixel geometry: points, sizes and rectangles passed between windows and drawing.
//
// Plain values, copied freely. Rectangles exclude their right and bottom sides: (l, t, r, b)
// covers x from l to r - 1 and y from t to b - 1. An empty rectangle (width or height 0) is
// neutral in intersection and union: combined with another it gives the other; callers
// rely on this to accumulate areas starting from NullRect.
#pragma once

#include <cstdint>

struct TPoint {
  int x = 0;
  int y = 0;

  constexpr TPoint() = default;
  constexpr TPoint(int x, int y) : x(x), y(y) {}

  constexpr int X() const { return x; }
  constexpr int Y() const { return y; }
  TPoint& SetX(int value) {
    x = value;
    return *this;
  }
  TPoint& SetY(int value) {
    y = value;
    return *this;
  }
  constexpr bool operator==(const TPoint&) const = default;
};

struct TSize {
  int cx = 0;
  int cy = 0;

  constexpr TSize() = default;
  constexpr TSize(int cx, int cy) : cx(cx), cy(cy) {}
  constexpr bool operator==(const TSize&) const = default;
};

struct TRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  constexpr TRect() = default;
  constexpr TRect(int left, int top, int right, int bottom)
      : left(left), top(top), right(right), bottom(bottom) {}
  constexpr TRect(const TPoint& topLeft, const TPoint& bottomRight)
      : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y) {}
  constexpr explicit TRect(const TSize& size) : right(size.cx), bottom(size.cy) {}

  constexpr bool operator==(const TRect&) const = default;

  constexpr int Left() const { return left; }
  constexpr int Top() const { return top; }
  constexpr int Right() const { return right; }
  constexpr int Bottom() const { return bottom; }
  TRect& SetLeft(int v);
  TRect& SetTop(int v);
  TRect& SetRight(int v);
  TRect& SetBottom(int v);
  constexpr TPoint TopLeft() const { return {left, top}; }
  constexpr TPoint BottomRight() const { return {right, bottom}; }
  TRect& SetTopLeft(const TPoint& p);
  TRect& SetTopLeft(int x, int y);
  TRect& SetBottomRight(const TPoint& p);
  TRect& SetBottomRight(int x, int y);
  TRect& Set(int l, int t, int r, int b);

  // Width and height are 0 when negative, and at most INT32_MAX for sides further apart.
  constexpr int Width() const { return Extent(left, right); }
  constexpr int Height() const { return Extent(top, bottom); }
  TRect& SetWidth(int width);    // right = left + width
  TRect& SetHeight(int height);  // bottom = top + height

  TRect& SetEmpty();
  constexpr bool IsEmpty() const { return Width() == 0 || Height() == 0; }
  constexpr bool Contains(const TPoint& p) const {
    return left <= p.x && p.x < right && top <= p.y && p.y < bottom;
  }
  bool Overlaps(const TRect& other) const;

  TRect& operator&=(const TRect& other);  // intersection; an empty side gives the other
  TRect& operator|=(const TRect& other);  // union; an empty side gives the other
  TRect& operator|=(const TPoint& p);     // grows to include p; MinPoint changes nothing
  TRect operator&(const TRect& other) const;
  TRect operator|(const TRect& other) const;
  TRect operator|(const TPoint& p) const;

 private:
  // from .. to as a non-negative extent, computed wide so that no difference wraps.
  static constexpr int Extent(int from, int to) {
    const int64_t extent = int64_t{to} - from;
    return extent <= 0 ? 0 : extent > INT32_MAX ? INT32_MAX : int(extent);
  }
};

// MinPoint marks the absence of an optional point.
inline constexpr TPoint MinPoint{-1073741824, -1073741824};
inline constexpr TPoint NullPoint{0, 0};
inline constexpr TPoint MaxPoint{1073741823, 1073741823};
inline constexpr TRect InvalidRect{INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};
inline constexpr TRect NullRect{0, 0, 0, 0};
inline constexpr TRect MaxRect{-1073741824, -1073741824, 1073741823, 1073741823};
