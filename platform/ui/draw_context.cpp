// The drawing objects: colours with their pens and brushes, fonts, bitmaps and icons.
#include "platform/ui/draw_context.h"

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

// ---- factories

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
