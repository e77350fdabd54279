// The toolkit side of the device context, private to platform/ui.
//
// A window's paint handler begins a QPainter on its widget (which clips it to the area being
// repainted), wraps it in a TPainterDC and hands that to the window's Paint; the context
// leaves the painter in the state it found it. TDCState is what every TDC keeps.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <memory>
#include <vector>

#include "platform/ui/dc.h"

struct TDCAttributes {
  QFont font;
  int ascent = 0;
  int height = 0;
  TPen pen;
  TBrush brush;
  TColorRef textColor = 0;
  TColorRef bkColor = Rgb(255, 255, 255);
  int bkMode = OPAQUE;
  int textAlign = TA_LEFT;
  TPoint position;
  bool clipped = false;  // clip holds the reachable area; else the whole target is reachable
  QRegion clip;
};

struct TDCState {
  QPainter* painter = nullptr;             // null: a measuring context
  std::unique_ptr<QPainter> ownedPainter;  // a bitmap context's own painter
  QRect bounds;                            // the whole target in client pixels
  TDCAttributes now;
  std::vector<TDCAttributes> saved;
};

// A device context over a painter that the caller has begun and keeps alive while the
// context exists.
class TPainterDC : public TDC {
 public:
  explicit TPainterDC(QPainter& painter);
  ~TPainterDC() override;
};

// Conversions between the program's values and the toolkit's.
inline QColor ToQColor(TColorRef c) {
  return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}
inline TColorRef FromQColor(const QColor& c) {
  return Rgb(c.red(), c.green(), c.blue());
}
inline QRect ToQRect(const TRect& r) {
  return QRect(r.left, r.top, r.Width(), r.Height());
}
inline TRect FromQRect(const QRect& r) {
  return TRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}
