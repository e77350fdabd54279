// The device context: what a window draws on while it paints, with the classic drawing model.
//
// A TDC keeps a current font, pen, brush, text colour, background colour and mode, text
// alignment and pen position, and draws lines, filled rectangles, text, bitmaps and icons in
// the window's client pixels. Drawing follows the rules the windows were laid out for:
// - LineTo draws from the current position up to, but not including, the end point;
// - rectangles exclude their right and bottom sides (model/geometry.h);
// - text is placed by the top of its cell: with left alignment the point is the cell's
//   top-left corner, with right alignment its top-right, with centre alignment the middle of
//   its top edge; an opaque background fills the text's cell, a transparent one keeps what is
//   under the text.
// Clipping starts at the whole target (inside a paint: the area being repainted) and narrows
// with IntersectClipRect and ExcludeClipRect; SaveDC and RestoreDC bracket such changes.
//
// Kinds of context: TPainterDC (platform/ui/dc_qt.h) draws through a window's painter during
// a paint; TBitmapDC draws into a TBitmap (off-screen pictures, tests); TInfoDC measures text
// and draws nothing. Drawing in exclusive-or mode outside a paint does not exist here: windows
// keep such things (rubber bands, dragged lines) as state and draw them in their paint.
//
// User-interface thread only. Selected fonts are referenced, not copied: a font must outlive
// its selection.
#pragma once

#include <memory>
#include <span>

#include "model/geometry.h"
#include "model/str.h"
#include "platform/ui/gdi.h"

// Text alignment values (horizontal; the point is always at the top of the text cell).
inline constexpr int TA_LEFT = 0;
inline constexpr int TA_RIGHT = 2;
inline constexpr int TA_CENTER = 6;

// Background modes for text.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

struct TDCState;

class TDC {
 public:
  virtual ~TDC();
  TDC(const TDC&) = delete;
  TDC& operator=(const TDC&) = delete;

  // Current objects and text attributes. Each setter returns the previous value where the
  // classic interface did.
  void SelectFont(const TFont& font);
  void SelectPen(const TPen& pen);
  void SelectBrush(const TBrush& brush);
  TColorRef SetTextColor(TColorRef color);
  TColorRef SetBkColor(TColorRef color);
  int SetBkMode(int mode);      // TRANSPARENT or OPAQUE
  int SetTextAlign(int align);  // TA_LEFT, TA_RIGHT or TA_CENTER

  // Lines with the current pen.
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  TPoint GetCurrentPosition() const;
  // Lines through the points in order (each end point but the last is drawn by the next line).
  void Polyline(std::span<const TPoint> points);

  // Fills the rectangle (right and bottom excluded) with the brush.
  void FillRect(const TRect& rect, const TBrush& brush);
  // Draws a one-pixel border just inside the rectangle with the brush's colour.
  void FrameRect(const TRect& rect, const TBrush& brush);

  // Text (UTF-8) at (x, y) with the current font, colours, mode and alignment. ExtTextOut
  // clips the text to `clip`.
  void TextOut(int x, int y, const TStr& text);
  void ExtTextOut(int x, int y, const TRect& clip, const TStr& text);
  // Width and cell height of the text in the current font.
  TSize GetTextExtent(const TStr& text) const;
  int GetTextHeight() const;

  // Copies the bitmap's pixels one to one into `dest` from the bitmap's top-left corner (or
  // from `source` inside the bitmap), cut to dest's size and to the bitmap. Empty bitmaps
  // draw nothing.
  void DrawBitmap(const TBitmap& bitmap, const TRect& dest, const TPoint& source = TPoint());
  // Draws the icon at its own size with its top-left corner at (x, y); empty icons draw
  // nothing.
  void DrawIcon(const TIcon& icon, int x, int y);

  // Clipping.
  void IntersectClipRect(const TRect& rect);
  void ExcludeClipRect(const TRect& rect);
  // The smallest rectangle around the area that drawing can still reach.
  TRect GetClipBox() const;
  // SaveDC keeps objects, attributes, position and clipping; RestoreDC returns to the last kept
  // state (nothing when none is kept).
  void SaveDC();
  void RestoreDC();

  TDCState& State() const { return *state; }

 protected:
  TDC();
  std::unique_ptr<TDCState> state;
};

// A context that draws into a bitmap, which must not be empty and must outlive the context.
class TBitmapDC : public TDC {
 public:
  explicit TBitmapDC(TBitmap& target);
  ~TBitmapDC() override;
};

// A context that measures text and draws nothing (hint layout, widths outside a paint).
class TInfoDC : public TDC {
 public:
  TInfoDC();
};
