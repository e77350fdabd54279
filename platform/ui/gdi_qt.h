// The toolkit side of fonts, bitmaps and icons, private to platform/ui.
#pragma once

#include <QFont>
#include <QImage>

#include "platform/ui/gdi.h"

struct TFontImpl {
  TFontSpec spec;
  QFont font;
};

// Bitmaps hold opaque 32-bit pixels; icons keep their transparency.
struct TImageImpl {
  QImage image;
};

// The toolkit font that stands for `spec` (face mapping and sizing, see gdi.h).
QFont MapFont(const TFontSpec& spec);
