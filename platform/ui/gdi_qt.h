// The toolkit side of fonts, bitmaps and icons, private to platform/ui.
#pragma once

#include <QFont>
#include <QImage>
#include <QPixmap>

#include "platform/ui/gdi.h"

struct TFontImpl {
  TFontSpec spec;
  QFont font;
};

// Bitmaps hold opaque 32-bit pixels; icons keep their transparency.
struct TImageImpl {
  QImage image;
};

// The picture registered under `name` (a number as "123"), with its transparency; null when
// there is none.
QPixmap ResourcePixmap(const TStr& name);

// The toolkit font that stands for `spec` (face mapping and sizing, see gdi.h).
QFont MapFont(const TFontSpec& spec);
