// The draw context on the toolkit's painter: lines, fills, text, bitmaps and icons.
#include "platform/ui/draw_context_qt.h"

#include <QFontMetrics>
#include <QPolygon>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/ui/gdi_qt.h"

namespace {

// The font text is drawn in until one is set: the program's usual dialog face.
const QFont& DefaultFont() {
  static const QFont font = MapFont(TFontSpec{"MS Sans Serif", 8, 6});
  return font;
}

// A pen for lines wider than one pixel or very long (others are set pixel by pixel below).
QPen ToWidePen(const TPen& pen) {
  QPen q(ToQColor(pen.color));
  q.setWidth(std::max(pen.width, 1));
  q.setCosmetic(pen.width <= 1);
  q.setCapStyle(Qt::FlatCap);
  q.setJoinStyle(Qt::MiterJoin);
  if (pen.style == TPenStyle::Dot) q.setDashPattern({1.0, 1.0});
  return q;
}

// The pixels of a one-pixel line from `from` up to, not including, `to` (Bresenham), every
// other one for a dotted pen. The toolkit's own lines leave out whichever end point lies to
// the right or below, whatever the direction; the windows expect the end point left out.
QPolygon LinePixels(TPoint from, TPoint to, TPenStyle style) {
  QPolygon pixels;
  int dx = std::abs(to.x - from.x), sx = from.x < to.x ? 1 : -1;
  int dy = -std::abs(to.y - from.y), sy = from.y < to.y ? 1 : -1;
  int error = dx + dy;
  int x = from.x, y = from.y;
  for (int n = 0; x != to.x || y != to.y; ++n) {
    if (style != TPenStyle::Dot || n % 2 == 0) pixels << QPoint(x, y);
    int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
  return pixels;
}

bool IsLongLine(TPoint from, TPoint to) {
  constexpr long long kLongLine = 1 << 14;
  return std::llabs((long long)to.x - from.x) > kLongLine ||
         std::llabs((long long)to.y - from.y) > kLongLine;
}

void DrawLine(QPainter& painter, TPoint from, TPoint to, const TPen& pen) {
  // Wide pens, and lines too long to set pixel by pixel (a far-off point from damaged data),
  // go to the toolkit, which clips them first.
  if (pen.width > 1 || IsLongLine(from, to)) {
    painter.setPen(ToWidePen(pen));
    painter.drawLine(from.x, from.y, to.x, to.y);
    return;
  }
  QPen dot(ToQColor(pen.color));
  dot.setWidth(1);
  dot.setCosmetic(true);
  painter.setPen(dot);
  painter.drawPoints(LinePixels(from, to, pen.style));
}

const TTColor* AsColor(const IColor* color) {
  return dynamic_cast<const TTColor*>(color);
}

// The colour to draw with; false for none, "none" or a colour of another kind.
bool VisibleColor(const IColor* color, QColor& out) {
  const TTColor* c = AsColor(color);
  if (!c || c->IsTransparent()) return false;
  out = ToQColor(c->GetNearestColor());
  return true;
}

}  // namespace

// ---- kinds of context

TDrawContext::TDrawContext() = default;

TDrawContext::TDrawContext(QPainter& painter) : painter(&painter) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBackgroundMode(Qt::TransparentMode);
}

TDrawContext::TDrawContext(TBitmap& target) {
  QImage& image = target.Impl().image;
  if (image.isNull()) return;
  ownPainter = std::make_unique<QPainter>(&image);
  painter = ownPainter.get();
}

TDrawContext::~TDrawContext() {
  if (ownPainter) {
    ownPainter->end();
  } else if (painter) {
    painter->restore();
  }
}

void TDrawContext::SetFont(IFnt* font) {
  if (auto* f = dynamic_cast<TFnt*>(font)) selected = &f->Font();
}

// ---- images

void TDrawContext::DrawBitmap(IBmp* bitmap, const TPoint& point) {
  if (!bitmap) return;
  DrawBitmapRect(bitmap,
                 TRect(point.x, point.y, point.x + bitmap->Width(), point.y + bitmap->Height()));
}

void TDrawContext::DrawBitmapRect(IBmp* bitmap, const TRect& rect) {
  DrawBitmapPart(bitmap, rect, TPoint());
}

void TDrawContext::DrawBitmapPart(IBmp* bitmap, const TRect& rect, const TPoint& source) {
  auto* b = dynamic_cast<TBmp*>(bitmap);
  if (!painter || !b || source.x < 0 || source.y < 0) return;
  const QImage& image = b->Bitmap().Impl().image;
  int width = std::min(rect.Width(), image.width() - source.x);
  int height = std::min(rect.Height(), image.height() - source.y);
  if (image.isNull() || width <= 0 || height <= 0) return;
  painter->drawImage(QRect(rect.left, rect.top, width, height), image,
                     QRect(source.x, source.y, width, height));
}

void TDrawContext::DrawIcon(IIcn* icon, const TPoint& point) {
  auto* i = dynamic_cast<TIcn*>(icon);
  if (!painter || !i || i->Icon().IsEmpty()) return;
  painter->drawImage(QPoint(point.x, point.y), i->Icon().Impl().image);
}

// ---- lines and fills

void TDrawContext::MoveTo(int x, int y) {
  position = TPoint(x, y);
}

void TDrawContext::LineTo(int x, int y, IColor* color) {
  const TTColor* c = AsColor(color);
  // No colour or "none": the position moves without drawing.
  LineTo(x, y, c ? c->GetPen() : TPen{0, 1, TPenStyle::Null});
}

void TDrawContext::LineTo(int x, int y, const TPen& pen) {
  TPoint from = std::exchange(position, TPoint(x, y));
  if (painter && pen.style != TPenStyle::Null) DrawLine(*painter, from, position, pen);
}

void TDrawContext::FillRect(const TRect& rect, IColor* color) {
  const TTColor* c = AsColor(color);
  if (!painter || !c || c->IsTransparent() || rect.IsEmpty()) return;
  painter->fillRect(ToQRect(rect), ToQColor(c->GetBrush().color));
}

// ---- text

int TDrawContext::GetTextWidth(const TStr& text) {
  if (!painter && !selected) return 0;
  const QFont& font = selected ? selected->Impl().font : DefaultFont();
  return QFontMetrics(font).horizontalAdvance(QString::fromUtf8(text.CStr()));
}

void TDrawContext::Text(TAlign align, const TPoint& point, const TRect& clip, const TStr& text,
                        IColor* textColor, IColor* bkColor) {
  QColor foreground, background;
  bool visible = VisibleColor(textColor, foreground);
  bool opaque = VisibleColor(bkColor, background);
  // An empty clip rectangle leaves nothing to draw on.
  if (!painter || (!visible && !opaque) || text.IsEmpty() || clip.IsEmpty()) return;
  const QFont& font = selected ? selected->Impl().font : DefaultFont();
  QFontMetrics metrics(font);
  QString s = QString::fromUtf8(text.CStr());
  int width = metrics.horizontalAdvance(s);
  int left = align == TAlign::Right    ? point.x - width
             : align == TAlign::Center ? point.x - width / 2
                                       : point.x;
  painter->save();
  painter->setClipRect(ToQRect(clip));
  if (opaque) painter->fillRect(QRect(left, point.y, width, metrics.height()), background);
  if (visible) {
    painter->setFont(font);
    painter->setPen(foreground);
    painter->drawText(QPoint(left, point.y + metrics.ascent()), s);
  }
  painter->restore();
}

void TDrawContext::TextLeft(const TPoint& point, const TRect& clip, const TStr& text,
                            IColor* textColor, IColor* bkColor) {
  Text(TAlign::Left, point, clip, text, textColor, bkColor);
}

void TDrawContext::TextRight(const TPoint& point, const TRect& clip, const TStr& text,
                             IColor* textColor, IColor* bkColor) {
  Text(TAlign::Right, point, clip, text, textColor, bkColor);
}

void TDrawContext::TextCenter(int y, const TRect& clip, const TStr& text, IColor* textColor,
                              IColor* bkColor) {
  // Integer division truncates toward zero, as the centre is defined.
  Text(TAlign::Center, TPoint((clip.left + clip.right) / 2, y), clip, text, textColor, bkColor);
}

// ---- factories

IDrawContext* CreateDrawContext() {
  return new TDrawContext();
}

IDrawContext* CreateBitmapDrawContext(TBitmap& target) {
  return new TDrawContext(target);
}
