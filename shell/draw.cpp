// The draw context and the drawing objects over the platform's device context.
#include "shell/draw.h"

namespace {

const TTColor* AsColor(const IColor* color) {
  return dynamic_cast<const TTColor*>(color);
}

}  // namespace

// ---- colours

TTColor::TTColor(TColorRef value, bool transparent)
    : value(value & 0xFFFFFF), transparent(transparent) {}

TColorRef TTColor::GetNearestColor() const {
  // Every display here shows 24-bit colour, so the nearest colour is the value itself.
  if (!nearest) nearest = std::make_unique<TColorRef>(value);
  return *nearest;
}

const TPen& TTColor::GetPen() const {
  if (!pen) {
    pen = std::make_unique<TPen>(
        TPen{GetNearestColor(), 1, transparent ? TPenStyle::Null : TPenStyle::Solid});
  }
  return *pen;
}

const TBrush& TTColor::GetBrush() const {
  if (!brush) brush = std::make_unique<TBrush>(TBrush{GetNearestColor()});
  return *brush;
}

const TStdColors& StdColors() {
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

bool GetNearestColor(const IColor* color, TColorRef& out) {
  const TTColor* c = AsColor(color);
  if (!c || c->IsTransparent()) return false;
  out = c->GetNearestColor();
  return true;
}

// ---- bitmaps and icons

bool TBmp::LoadResource(IWnd*, int resourceId) {
  return bitmap.LoadResource(resourceId);
}
bool TBmp::LoadFile(const TStr& path) {
  return bitmap.LoadFile(path);
}

bool TIcn::LoadResource(IWnd*, const TStr& name) {
  return icon.LoadResource(name);
}
bool TIcn::LoadFile(const TStr&) {
  return false;
}

// ---- draw context

TDrawContext::TDrawContext(TDC* dc) : dc(dc) {}

void TDrawContext::SetDC(TDC* replacement) {
  dc = replacement;
  if (dc && font) dc->SelectFont(*font);
}

void TDrawContext::SetFont(IFnt* fnt) {
  auto* f = dynamic_cast<TFnt*>(fnt);
  if (!f) return;
  font = &f->Font();
  if (dc) dc->SelectFont(*font);
}

void TDrawContext::DrawBitmap(IBmp* bitmap, const TPoint& point) {
  if (!bitmap) return;
  DrawBitmapRect(bitmap,
                 TRect(point.x, point.y, point.x + bitmap->Width(), point.y + bitmap->Height()));
}

void TDrawContext::DrawBitmapRect(IBmp* bitmap, const TRect& rect) {
  auto* b = dynamic_cast<TBmp*>(bitmap);
  if (dc && b) dc->DrawBitmap(b->Bitmap(), rect);
}

void TDrawContext::DrawBitmapPart(IBmp* bitmap, const TRect& rect, const TPoint& source) {
  auto* b = dynamic_cast<TBmp*>(bitmap);
  if (dc && b) dc->DrawBitmap(b->Bitmap(), rect, source);
}

void TDrawContext::DrawIcon(IIcn* icon, const TPoint& point) {
  auto* i = dynamic_cast<TIcn*>(icon);
  if (dc && i) dc->DrawIcon(i->Icon(), point.x, point.y);
}

void TDrawContext::MoveTo(int x, int y) {
  if (dc) dc->MoveTo(x, y);
}

void TDrawContext::LineTo(int x, int y, IColor* color) {
  if (!dc) return;
  const TTColor* c = AsColor(color);
  // No colour or "none": the pen moves without drawing.
  dc->SelectPen(c ? c->GetPen() : TPen{0, 1, TPenStyle::Null});
  dc->LineTo(x, y);
}

void TDrawContext::FillRect(const TRect& rect, IColor* color) {
  const TTColor* c = AsColor(color);
  if (dc && c && !c->IsTransparent()) dc->FillRect(rect, c->GetBrush());
}

int TDrawContext::GetTextWidth(const TStr& text) {
  if (dc) return dc->GetTextExtent(text).cx;
  return font ? font->TextWidth(text) : 0;
}

void TDrawContext::Text(int align, const TPoint& point, const TRect& clip, const TStr& text,
                        IColor* textColor, IColor* bkColor) {
  if (!dc) return;
  TColorRef background = 0;
  bool opaque = GetNearestColor(bkColor, background);
  TColorRef foreground = 0;
  if (!GetNearestColor(textColor, foreground)) {
    // Invisible text: only an opaque background shows, over the text's cell.
    if (!opaque) return;
    TSize extent = dc->GetTextExtent(text);
    int left = align == TA_RIGHT    ? point.x - extent.cx
               : align == TA_CENTER ? point.x - extent.cx / 2
                                    : point.x;
    dc->SaveDC();
    dc->IntersectClipRect(clip);
    dc->FillRect(TRect(left, point.y, left + extent.cx, point.y + extent.cy), TBrush{background});
    dc->RestoreDC();
    return;
  }
  dc->SetTextColor(foreground);
  if (opaque) {
    dc->SetBkMode(OPAQUE);
    dc->SetBkColor(background);
  } else {
    dc->SetBkMode(TRANSPARENT);
  }
  dc->SetTextAlign(align);
  dc->ExtTextOut(point.x, point.y, clip, text);
}

void TDrawContext::TextLeft(const TPoint& point, const TRect& clip, const TStr& text,
                            IColor* textColor, IColor* bkColor) {
  Text(TA_LEFT, point, clip, text, textColor, bkColor);
}

void TDrawContext::TextRight(const TPoint& point, const TRect& clip, const TStr& text,
                             IColor* textColor, IColor* bkColor) {
  Text(TA_RIGHT, point, clip, text, textColor, bkColor);
}

void TDrawContext::TextCenter(int y, const TRect& clip, const TStr& text, IColor* textColor,
                              IColor* bkColor) {
  // Integer division truncates toward zero, as the centre is defined.
  Text(TA_CENTER, TPoint((clip.left + clip.right) / 2, y), clip, text, textColor, bkColor);
}

// ---- factories

IDrawContext* CreateDrawContext() {
  return new TDrawContext();
}
IBmp* CreateBmp() {
  return new TBmp();
}
IIcn* CreateIcn() {
  return new TIcn();
}

IFnt* CreateFnt(const TStr& face, int height, int width) {
  return new TFnt(TFontSpec{face, height, width, 400});
}

IColor* CreateColor(int red, int green, int blue) {
  return new TTColor(Rgb(red, green, blue));
}
