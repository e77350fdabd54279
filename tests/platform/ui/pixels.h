// Pixel probes for drawing tests: where a bitmap differs from its background, and how many of
// its pixels have (or lie near) a colour.
#pragma once

#include <cstdlib>

#include "platform/ui/gdi_qt.h"

// The box around every pixel of `area` that differs from `background`; empty when none.
inline TRect InkBox(const TBitmap& bitmap, TColorRef background, TRect area = MaxRect) {
  area &= TRect(0, 0, bitmap.Width(), bitmap.Height());
  TRect box;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (bitmap.Pixel(x, y) != background) box |= TPoint(x, y);
    }
  }
  return box;
}

// Pixels within a small distance of `color`: text is drawn smoothed, so only the middle of
// its strokes takes the text colour itself.
inline int CountNear(const TBitmap& bitmap, TColorRef color, const TRect& area) {
  int n = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      TColorRef p = bitmap.Pixel(x, y);
      n += std::abs(RedOf(p) - RedOf(color)) < 64 && std::abs(GreenOf(p) - GreenOf(color)) < 64 &&
           std::abs(BlueOf(p) - BlueOf(color)) < 64;
    }
  }
  return n;
}

inline int CountPixels(const TBitmap& bitmap, TColorRef color, const TRect& area) {
  int n = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) n += bitmap.Pixel(x, y) == color;
  }
  return n;
}
