// The drawing interfaces of the windows: the draw context a window paints through, and the
// fonts, bitmaps, icons and colours it draws with.
//
// Windows hold their drawing objects through IFnt, IBmp, IIcn and IColor, made by the factories
// below and released through Destroy (or an IPtr), and draw through the IDrawContext their
// Paint receives. The context draws on the toolkit's painter (platform/ui/draw_context_qt.h);
// this header stays free of the toolkit. Drawing follows the rules the windows were laid out
// for:
// - LineTo draws from the current position up to, but not including, the end point;
// - rectangles exclude their right and bottom sides (base/geometry.h);
// - text is placed by the top of its cell: TextLeft puts the cell's top-left corner at the
//   point, TextRight its top-right, TextCenter the middle of its top edge; an opaque
//   background fills the text's cell, the transparent colour keeps what is under the text;
// - a context of a paint reaches only the area being repainted.
// A colour makes its pen and brush when first used and keeps them, so a colour is made once
// and reused at every paint. The one transparent colour is the standard "none" colour
// (shell/draw.h): lines and fills in it draw nothing.
//
// User-interface thread only; fonts, bitmaps and icons need the application object to exist.
#pragma once

#include <memory>

#include "base/geometry.h"
#include "base/str.h"
#include "platform/ui/gdi.h"

// The window that asks for a resource (shell/wnd.h); resources are the program's, whatever the
// window, so it is only passed along.
class IWnd;

class IFnt {
 public:
  virtual ~IFnt() = default;
  virtual void Destroy() = 0;
};

class IBmp {
 public:
  // Loads the bitmap resource; true when it was found. A failed load keeps the old picture.
  virtual bool LoadResource(IWnd* window, int resourceId) = 0;
  // Reads a bitmap file (BMP, PNG); true when it was read.
  virtual bool LoadFile(const TStr& path) = 0;
  virtual int Width() const = 0;   // 0 while empty
  virtual int Height() const = 0;  // 0 while empty
  virtual ~IBmp() = default;
  virtual void Destroy() = 0;
};

class IIcn {
 public:
  // Loads the icon resource by name ("123" or "#123" for a number); true when it was found.
  virtual bool LoadResource(IWnd* window, const TStr& name) = 0;
  // Does nothing: icons come from resources only. Returns false.
  virtual bool LoadFile(const TStr& path) = 0;
  virtual ~IIcn() = default;
  virtual void Destroy() = 0;
};

class IColor {
 public:
  virtual ~IColor() = default;
  virtual void Destroy() = 0;
};

// Points and rectangles are in the window's client pixels. Empty bitmaps and icons draw
// nothing; so do null objects.
class IDrawContext {
 public:
  virtual void SetFont(IFnt* font) = 0;
  // The whole bitmap with its top-left corner at the point.
  virtual void DrawBitmap(IBmp* bitmap, const TPoint& point) = 0;
  // The bitmap's pixels one to one from its top-left corner, cut to the rectangle.
  virtual void DrawBitmapRect(IBmp* bitmap, const TRect& rect) = 0;
  // The bitmap's pixels from `source` on, one to one into `rect` (a part of a picture strip).
  virtual void DrawBitmapPart(IBmp* bitmap, const TRect& rect, const TPoint& source) = 0;
  // The icon at its own size with its top-left corner at the point, blended.
  virtual void DrawIcon(IIcn* icon, const TPoint& point) = 0;
  virtual void MoveTo(int x, int y) = 0;
  // A line from the current position up to, not including, (x, y) in a 1-pixel pen; the
  // position moves to (x, y) even when nothing is drawn.
  virtual void LineTo(int x, int y, IColor* color) = 0;
  virtual void FillRect(const TRect& rect, IColor* color) = 0;
  // The width in pixels of the text in the current font.
  virtual int GetTextWidth(const TStr& text) = 0;
  // Text with its cell's top-left corner at the point, clipped to `clip`; "none" as the
  // background keeps what is under the text, any other colour fills the text's cell.
  virtual void TextLeft(const TPoint& point, const TRect& clip, const TStr& text, IColor* textColor,
                        IColor* bkColor) = 0;
  // As TextLeft with the cell's top-right corner at the point.
  virtual void TextRight(const TPoint& point, const TRect& clip, const TStr& text,
                         IColor* textColor, IColor* bkColor) = 0;
  // As TextLeft centred on x = (clip.left + clip.right) / 2 (truncated toward zero), top at y.
  virtual void TextCenter(int y, const TRect& clip, const TStr& text, IColor* textColor,
                          IColor* bkColor) = 0;
  virtual ~IDrawContext() = default;
  virtual void Destroy() = 0;
};

class TFnt : public virtual IFnt {
 public:
  explicit TFnt(const TFontSpec& spec) : font(spec) {}
  const TFont& Font() const { return font; }
  void Destroy() override { delete this; }

 private:
  TFont font;
};

class TBmp : public virtual IBmp {
 public:
  bool LoadResource(IWnd* window, int resourceId) override;
  bool LoadFile(const TStr& path) override;
  int Width() const override { return bitmap.Width(); }
  int Height() const override { return bitmap.Height(); }
  void Destroy() override { delete this; }
  const TBitmap& Bitmap() const { return bitmap; }

 private:
  TBitmap bitmap;  // empty until loaded
};

class TIcn : public virtual IIcn {
 public:
  bool LoadResource(IWnd* window, const TStr& name) override;
  bool LoadFile(const TStr& path) override;
  void Destroy() override { delete this; }
  const TIcon& Icon() const { return icon; }

 private:
  TIcon icon;  // empty until loaded
};

class TTColor : public virtual IColor {
 public:
  // `transparent` is set only for the standard "none" colour.
  explicit TTColor(TColorRef value, bool transparent = false);
  void Destroy() override { delete this; }

  TColorRef GetValue() const { return value; }
  bool IsTransparent() const { return transparent; }
  // The device colour nearest to the value (on true-colour displays the value itself),
  // the solid 1-pixel pen and the solid brush of it; each made on first use.
  TColorRef GetNearestColor() const;
  const TPen& GetPen() const;
  const TBrush& GetBrush() const;

 private:
  TColorRef value;
  bool transparent;
  mutable std::unique_ptr<TColorRef> nearest;
  mutable std::unique_ptr<TPen> pen;
  mutable std::unique_ptr<TBrush> brush;
};

// Factories; the caller holds the result in an IPtr or releases it with Destroy.
// A context that measures text in the font set into it and draws nothing (box layout).
IDrawContext* CreateDrawContext();
// A context that draws into `target`, which must not be empty and must outlive the context
// (off-screen pictures); the pixels are all written once the context is destroyed.
IDrawContext* CreateBitmapDrawContext(TBitmap& target);
IBmp* CreateBmp();  // empty
IIcn* CreateIcn();  // empty
// A normal-weight upright font; height and width as in TFontSpec.
IFnt* CreateFnt(const TStr& face, int height, int width);
// Each component is taken as one byte.
IColor* CreateColor(int red, int green, int blue);
