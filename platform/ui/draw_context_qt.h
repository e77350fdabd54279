// The draw context on the toolkit's painter, private to platform/ui.
//
// A window's paint handler begins a QPainter on its widget (which clips it to the area being
// repainted), wraps it in a TDrawContext and hands that to the window's Paint; the context
// leaves the painter in the state it found it. The same class draws into a bitmap (off-screen
// pictures, tests) with a painter of its own, and without a painter only measures text. A
// drawing context writes and measures text in the program's dialog face until a font is set.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <memory>

#include "platform/ui/draw_context.h"

class TDrawContext : public virtual IDrawContext {
 public:
  // Measures text in the font set into it (none set: width 0) and draws nothing.
  TDrawContext();
  // Draws with `painter`, which the caller has begun and keeps alive while the context exists.
  explicit TDrawContext(QPainter& painter);
  // Draws into `target`, which must outlive the context; an empty bitmap takes no drawing.
  explicit TDrawContext(TBitmap& target);
  ~TDrawContext() override;
  TDrawContext(const TDrawContext&) = delete;
  TDrawContext& operator=(const TDrawContext&) = delete;

  void SetFont(IFnt* font) override;
  void DrawBitmap(IBmp* bitmap, const TPoint& point) override;
  void DrawBitmapRect(IBmp* bitmap, const TRect& rect) override;
  void DrawBitmapPart(IBmp* bitmap, const TRect& rect, const TPoint& source) override;
  void DrawIcon(IIcn* icon, const TPoint& point) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y, IColor* color) override;
  // A line in `pen` (dotted or wider ones too), by the same rule: the end point is left out.
  void LineTo(int x, int y, const TPen& pen);
  void FillRect(const TRect& rect, IColor* color) override;
  int GetTextWidth(const TStr& text) override;
  void TextLeft(const TPoint& point, const TRect& clip, const TStr& text, IColor* textColor,
                IColor* bkColor) override;
  void TextRight(const TPoint& point, const TRect& clip, const TStr& text, IColor* textColor,
                 IColor* bkColor) override;
  void TextCenter(int y, const TRect& clip, const TStr& text, IColor* textColor,
                  IColor* bkColor) override;
  void Destroy() override { delete this; }

 private:
  enum class TAlign { Left, Right, Center };
  void Text(TAlign align, const TPoint& point, const TRect& clip, const TStr& text,
            IColor* textColor, IColor* bkColor);

  QPainter* painter = nullptr;           // null: a measuring context
  std::unique_ptr<QPainter> ownPainter;  // a bitmap context's own painter
  const TFont* selected = nullptr;       // the font set into the context, owned by its TFnt
  TPoint position;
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
