// The standard colours.
#include "shell/draw.h"

const TStdColors& StdColors() {
  // The initializers follow TStdColors's field order; the last is marked transparent, so it is a
  // separate object from black although its value matches.
  static const TStdColors colors{
      new TTColor(Rgb(0, 0, 0)),       new TTColor(Rgb(255, 255, 255)),
      new TTColor(Rgb(128, 128, 128)), new TTColor(Rgb(192, 192, 192)),
      new TTColor(Rgb(128, 0, 0)),     new TTColor(Rgb(255, 0, 0)),
      new TTColor(Rgb(0, 128, 0)),     new TTColor(Rgb(0, 255, 0)),
      new TTColor(Rgb(0, 0, 128)),     new TTColor(Rgb(0, 0, 255)),
      new TTColor(Rgb(128, 128, 0)),   new TTColor(Rgb(255, 255, 0)),
      new TTColor(Rgb(128, 0, 128)),   new TTColor(Rgb(255, 0, 255)),
      new TTColor(Rgb(0, 128, 128)),   new TTColor(Rgb(0, 255, 255)),
      new TTColor(Rgb(0, 0, 0), true),
  };
  return colors;
}

bool IsNoneColor(const IColor* color) {
  return color && color == StdColors().none;
}

// Only TTColor colours have a device colour; null, other IColor kinds and the transparent colour
// give false and leave `out` untouched.
bool GetNearestColor(const IColor* color, TColorRef& out) {
  const auto* c = dynamic_cast<const TTColor*>(color);
  if (!c || c->IsTransparent()) return false;
  out = c->GetNearestColor();
  return true;
}
