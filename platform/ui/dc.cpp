// Device contexts over the toolkit's painter: drawing state, lines, fills, text, images, clips.
#include "platform/ui/dc.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPolygon>
#include <QString>
#include <algorithm>
#include <cstdlib>

#include "platform/ui/dc_qt.h"
#include "platform/ui/gdi_qt.h"

namespace {

// The font a context starts with: the program's usual dialog face.
const QFont& DefaultFont() {
  static const QFont font = MapFont(TFontSpec{"MS Sans Serif", 8, 6});
  return font;
}

void SetFont(TDCAttributes& a, const QFont& font) {
  a.font = font;
  QFontMetrics metrics(font);
  a.ascent = metrics.ascent();
  a.height = metrics.height();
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

// The left edge of a text of width `width` placed at x with the alignment.
int TextLeftEdge(int x, int width, int align) {
  switch (align) {
    case TA_RIGHT:
      return x - width;
    case TA_CENTER:
      return x - width / 2;
    default:
      return x;
  }
}

}  // namespace

// ---- state

TDC::TDC() : state(std::make_unique<TDCState>()) {
  SetFont(state->now, DefaultFont());
}

TDC::~TDC() = default;

namespace {

// Applies the clip of the current attributes to the painter.
void ApplyClip(TDCState& s) {
  if (!s.painter) return;
  if (s.now.clipped && !s.now.clip.isEmpty()) {
    s.painter->setClipRegion(s.now.clip);
  } else {
    s.painter->setClipping(false);
  }
}

// The area drawing can reach before narrowing: the target, or what the paint repaints. The
// paint engine's system clip is in device pixels: a child widget painted into its window's
// backing store sits at an offset there, so the clip is brought back to the widget's own
// coordinates first.
QRegion BaseArea(const TDCState& s) {
  QRegion area(s.bounds);
  if (s.painter && s.painter->paintEngine()) {
    // The system clip is in device pixels; a child window painted into its parent's target
    // (the backing store, a grab) draws with an offset, so it is taken back to the window's.
    QRegion system = s.painter->paintEngine()->systemClip();
    if (!system.isEmpty()) area &= s.painter->deviceTransform().inverted().map(system);
  }
  return area;
}

QRegion Reachable(const TDCState& s) {
  return s.now.clipped ? s.now.clip : BaseArea(s);
}

// The painter, or null when there is none or the clip leaves nothing to draw on (the toolkit
// takes an empty clip region for no clipping at all).
QPainter* Drawable(const TDCState& s) {
  return s.now.clipped && s.now.clip.isEmpty() ? nullptr : s.painter;
}

}  // namespace

void TDC::SelectFont(const TFont& font) {
  SetFont(state->now, font.Impl().font);
}
void TDC::SelectPen(const TPen& pen) {
  state->now.pen = pen;
}
void TDC::SelectBrush(const TBrush& brush) {
  state->now.brush = brush;
}

TColorRef TDC::SetTextColor(TColorRef color) {
  return std::exchange(state->now.textColor, color);
}
TColorRef TDC::SetBkColor(TColorRef color) {
  return std::exchange(state->now.bkColor, color);
}
int TDC::SetBkMode(int mode) {
  return std::exchange(state->now.bkMode, mode);
}
int TDC::SetTextAlign(int align) {
  return std::exchange(state->now.textAlign, align);
}

// ---- lines and fills

void TDC::MoveTo(int x, int y) {
  state->now.position = TPoint(x, y);
}

void TDC::LineTo(int x, int y) {
  TPoint from = std::exchange(state->now.position, TPoint(x, y));
  QPainter* p = Drawable(*state);
  const TPen& pen = state->now.pen;
  if (!p || pen.style == TPenStyle::Null) return;
  // Wide pens, and lines too long to set pixel by pixel (a far-off point from damaged data),
  // go to the toolkit, which clips them first.
  if (pen.width > 1 || IsLongLine(from, TPoint(x, y))) {
    p->setPen(ToWidePen(pen));
    p->drawLine(from.x, from.y, x, y);
    return;
  }
  QPen dot(ToQColor(pen.color));
  dot.setWidth(1);
  dot.setCosmetic(true);
  p->setPen(dot);
  p->drawPoints(LinePixels(from, TPoint(x, y), pen.style));
}

TPoint TDC::GetCurrentPosition() const {
  return state->now.position;
}

void TDC::Polyline(std::span<const TPoint> points) {
  if (points.empty()) return;
  TPoint keep = state->now.position;
  MoveTo(points[0].x, points[0].y);
  for (const TPoint& p : points.subspan(1)) LineTo(p.x, p.y);
  state->now.position = keep;
}

void TDC::FillRect(const TRect& rect, const TBrush& brush) {
  QPainter* p = Drawable(*state);
  if (!p || rect.IsEmpty()) return;
  p->fillRect(ToQRect(rect), ToQColor(brush.color));
}

void TDC::FrameRect(const TRect& rect, const TBrush& brush) {
  if (rect.IsEmpty()) return;
  const TRect& r = rect;
  FillRect(TRect(r.left, r.top, r.right, r.top + 1), brush);
  FillRect(TRect(r.left, r.bottom - 1, r.right, r.bottom), brush);
  FillRect(TRect(r.left, r.top, r.left + 1, r.bottom), brush);
  FillRect(TRect(r.right - 1, r.top, r.right, r.bottom), brush);
}

// ---- text

TSize TDC::GetTextExtent(const TStr& text) const {
  QFontMetrics metrics(state->now.font);
  return TSize(metrics.horizontalAdvance(QString::fromUtf8(text.CStr())), state->now.height);
}

int TDC::GetTextHeight() const {
  return state->now.height;
}

void TDC::TextOut(int x, int y, const TStr& text) {
  QPainter* p = Drawable(*state);
  if (!p || text.IsEmpty()) return;
  const TDCAttributes& a = state->now;
  QString s = QString::fromUtf8(text.CStr());
  int width = QFontMetrics(a.font).horizontalAdvance(s);
  int left = TextLeftEdge(x, width, a.textAlign);
  if (a.bkMode == OPAQUE) p->fillRect(QRect(left, y, width, a.height), ToQColor(a.bkColor));
  p->setFont(a.font);
  p->setPen(ToQColor(a.textColor));
  p->drawText(QPoint(left, y + a.ascent), s);
}

void TDC::ExtTextOut(int x, int y, const TRect& clip, const TStr& text) {
  SaveDC();
  IntersectClipRect(clip);
  TextOut(x, y, text);
  RestoreDC();
}

// ---- images

void TDC::DrawBitmap(const TBitmap& bitmap, const TRect& dest, const TPoint& source) {
  const QImage& image = bitmap.Impl().image;
  QPainter* p = Drawable(*state);
  if (!p || image.isNull() || source.x < 0 || source.y < 0) return;
  int width = std::min(dest.Width(), image.width() - source.x);
  int height = std::min(dest.Height(), image.height() - source.y);
  if (width <= 0 || height <= 0) return;
  p->drawImage(QRect(dest.left, dest.top, width, height), image,
               QRect(source.x, source.y, width, height));
}

void TDC::DrawIcon(const TIcon& icon, int x, int y) {
  const QImage& image = icon.Impl().image;
  QPainter* p = Drawable(*state);
  if (!p || image.isNull()) return;
  p->drawImage(QPoint(x, y), image);
}

// ---- clipping

void TDC::IntersectClipRect(const TRect& rect) {
  state->now.clip = Reachable(*state) & QRegion(ToQRect(rect));
  state->now.clipped = true;
  ApplyClip(*state);
}

void TDC::ExcludeClipRect(const TRect& rect) {
  state->now.clip = Reachable(*state) - QRegion(ToQRect(rect));
  state->now.clipped = true;
  ApplyClip(*state);
}

TRect TDC::GetClipBox() const {
  return FromQRect(Reachable(*state).boundingRect());
}

void TDC::SaveDC() {
  state->saved.push_back(state->now);
}

void TDC::RestoreDC() {
  if (state->saved.empty()) return;
  state->now = state->saved.back();
  state->saved.pop_back();
  ApplyClip(*state);
}

// ---- kinds of context

TPainterDC::TPainterDC(QPainter& painter) {
  state->painter = &painter;
  state->bounds = QRect(0, 0, painter.device()->width(), painter.device()->height());
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBackgroundMode(Qt::TransparentMode);
}

TPainterDC::~TPainterDC() {
  state->painter->restore();
}

TBitmapDC::TBitmapDC(TBitmap& target) {
  QImage& image = target.Impl().image;
  state->bounds = QRect(0, 0, image.width(), image.height());
  if (image.isNull()) return;
  state->ownedPainter = std::make_unique<QPainter>(&image);
  state->painter = state->ownedPainter.get();
}

TBitmapDC::~TBitmapDC() {
  if (state->painter) state->painter->end();
}

TInfoDC::TInfoDC() = default;
