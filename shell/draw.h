// Drawing objects: the draw context every own window paints through, and the fonts, bitmaps,
// icons and colours it draws with.
//
// Windows never touch device contexts themselves: their Draw gets an IDrawContext wrapped
// around the paint's device context (platform/ui/dc.h) and hold their drawing objects through
// the interfaces here, made by the factories below and released through Destroy (or an IPtr).
// Colours make their device colour, pen and brush when first used and keep them, so a colour
// is made once and reused at every paint. The standard colours exist once per process; their
// "none" colour means transparent and is recognised by identity, never by value: text on a
// "none" background keeps what is under it, and lines and fills in "none" draw nothing.
//
// User-interface thread only; fonts need the application object to exist.
#pragma once

#include <memory>

#include "model/geometry.h"
#include "model/str.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi.h"

class IWnd;

class IFnt {
 public:
  virtual ~IFnt() = default;
  virtual void Destroy() = 0;
};

class IBmp {
 public:
  // Loads the bitmap resource (resources are the program's, whatever the window); true when
  // it was found. A failed load keeps the old picture.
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
  virtual void DrawIcon(IIcn* icon, const TPoint& point) = 0;
  virtual void MoveTo(int x, int y) = 0;
  // A line from the current position up to, not including, (x, y) in a 1-pixel pen.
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

// The draw context over a device context, which it does not own.
class TDrawContext : public virtual IDrawContext {
 public:
  explicit TDrawContext(TDC* dc = nullptr);

  // Sets the device context to draw on (a window's paint sets it); the selected font is
  // selected into it.
  void SetDC(TDC* dc);
  TDC* GetDC() const { return dc; }

  void SetFont(IFnt* font) override;
  void DrawBitmap(IBmp* bitmap, const TPoint& point) override;
  void DrawBitmapRect(IBmp* bitmap, const TRect& rect) override;
  void DrawBitmapPart(IBmp* bitmap, const TRect& rect, const TPoint& source) override;
  void DrawIcon(IIcn* icon, const TPoint& point) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y, IColor* color) override;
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
  void Text(int align, const TPoint& point, const TRect& clip, const TStr& text, IColor* textColor,
            IColor* bkColor);

  TDC* dc;
  const TFont* font = nullptr;  // the selected font, owned by its TFnt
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

// The standard colours, made on first use and kept for the life of the process. Never
// destroy them.
struct TStdColors {
  IColor* black;        // (0, 0, 0)
  IColor* white;        // (255, 255, 255)
  IColor* grey;         // (128, 128, 128)
  IColor* lightGrey;    // (192, 192, 192)
  IColor* darkRed;      // (128, 0, 0)
  IColor* red;          // (255, 0, 0)
  IColor* darkGreen;    // (0, 128, 0)
  IColor* green;        // (0, 255, 0)
  IColor* darkBlue;     // (0, 0, 128)
  IColor* blue;         // (0, 0, 255)
  IColor* darkYellow;   // (128, 128, 0)
  IColor* yellow;       // (255, 255, 0)
  IColor* darkMagenta;  // (128, 0, 128)
  IColor* magenta;      // (255, 0, 255)
  IColor* darkCyan;     // (0, 128, 128)
  IColor* cyan;         // (0, 255, 255)
  IColor* none;         // transparent; value (0, 0, 0) but never equal to black
};
const TStdColors& StdColors();

// Whether `color` is the standard "none" colour.
bool IsNoneColor(const IColor* color);
// The colour's nearest device colour; false for "none", null or a colour of another kind.
bool GetNearestColor(const IColor* color, TColorRef& out);

// Factories; the caller holds the result in an IPtr or releases it with Destroy.
IDrawContext* CreateDrawContext();  // without a device context yet
IBmp* CreateBmp();                  // empty
IIcn* CreateIcn();                  // empty
// A normal-weight upright font; height and width as in TFontSpec.
IFnt* CreateFnt(const TStr& face, int height, int width);
// Each component is taken as one byte.
IColor* CreateColor(int red, int green, int blue);
