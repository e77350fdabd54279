// Graphics objects of the user interface: colour values, pens, brushes, fonts, bitmaps, icons.
//
// The drawing objects of the windows (platform/ui/draw_context.h) hold these, and the draw
// context draws with them. Colours, pens and brushes are small values; fonts, bitmaps and icons
// own an image or a font of the toolkit behind a private implementation, so this header stays
// free of it.
//
// Fonts: the faces the program names ("MS Sans Serif", "Small Fonts") are bitmap faces of the
// old desktop that do not exist here; they map to DejaVu Sans at a size whose lines fit the
// boxes laid out for the old faces, narrowed when the requested average width asks for it.
// Other faces are asked for by name with DejaVu Sans as the fallback.
//
// Bitmaps and icons named by resource number come from image data registered at start-up
// (RegisterImageResource) or from files "<number>.png", "<number>.bmp" or "<number>.ico" in the
// image folder (SetImageFolder).
//
// User-interface thread only; fonts, bitmaps and icons need the application object to exist.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/geometry.h"
#include "base/str.h"

// A colour value: red in bits 0-7, green in bits 8-15, blue in bits 16-23.
using TColorRef = std::uint32_t;

constexpr TColorRef Rgb(int red, int green, int blue) {
  return TColorRef(red & 0xFF) | TColorRef(green & 0xFF) << 8 | TColorRef(blue & 0xFF) << 16;
}
constexpr int RedOf(TColorRef c) {
  return int(c & 0xFF);
}
constexpr int GreenOf(TColorRef c) {
  return int(c >> 8 & 0xFF);
}
constexpr int BlueOf(TColorRef c) {
  return int(c >> 16 & 0xFF);
}

enum class TPenStyle { Solid, Dot, Null };

// A pen of `width` pixels (1: the thinnest line, one pixel whatever the scaling).
struct TPen {
  TColorRef color = 0;
  int width = 1;
  TPenStyle style = TPenStyle::Solid;
  constexpr bool operator==(const TPen&) const = default;
};

// A solid brush.
struct TBrush {
  TColorRef color = 0;
  constexpr bool operator==(const TBrush&) const = default;
};

// What a font is asked for with. Height above 0 is the cell height in pixels (text plus
// internal leading), below 0 the character height; 0 takes a default. Width is the average
// character width in pixels, 0 for the face's own.
struct TFontSpec {
  TStr face;
  int height = 0;
  int width = 0;
  int weight = 400;  // 400 normal, 700 bold
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
};

struct TFontImpl;
struct TImageImpl;

// A font made from a TFontSpec. Not copied; draw contexts refer to it while it is set.
class TFont {
 public:
  explicit TFont(const TFontSpec& spec);
  ~TFont();
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;

  const TFontSpec& Spec() const;
  // Metrics in pixels: the text cell is Height() high, its baseline Ascent() below its top.
  int Height() const;
  int Ascent() const;
  // Width in pixels of `text` (UTF-8) drawn in this font.
  int TextWidth(const TStr& text) const;

  TFontImpl& Impl() const { return *impl; }

 private:
  std::unique_ptr<TFontImpl> impl;
};

// A bitmap: an image of 32-bit pixels, or empty.
class TBitmap {
 public:
  TBitmap();
  // A new bitmap of the given size filled with `fill`.
  TBitmap(int width, int height, TColorRef fill);
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  // Each loader replaces the picture and returns true, or returns false and leaves it as it
  // was. Files may be BMP, PNG or any other format the toolkit reads.
  bool LoadFile(const TStr& path);
  bool LoadResource(int resourceId);
  bool LoadData(const unsigned char* data, std::size_t size);
  // Writes the bitmap as a PNG file; false when empty or the file cannot be written.
  bool SavePng(const TStr& path) const;

  bool IsEmpty() const;
  int Width() const;   // 0 when empty
  int Height() const;  // 0 when empty
  // The colour at (x, y); 0 outside the bitmap.
  TColorRef Pixel(int x, int y) const;

  TImageImpl& Impl() const { return *impl; }

 private:
  std::unique_ptr<TImageImpl> impl;
};

// An icon: an image with transparency drawn at its own size, or empty.
class TIcon {
 public:
  TIcon();
  ~TIcon();
  TIcon(const TIcon&) = delete;
  TIcon& operator=(const TIcon&) = delete;

  // The resource is named by its number, as "123" or "#123", or by a registered name.
  bool LoadResource(const TStr& name);
  bool LoadFile(const TStr& path);

  bool IsEmpty() const;
  int Width() const;
  int Height() const;

  TImageImpl& Impl() const { return *impl; }

 private:
  std::unique_ptr<TImageImpl> impl;
};

// Registers encoded image data (SVG, PNG, BMP, ICO; SVG is drawn at its own size) under a resource
// number or name. The data is not copied and must stay valid for the life of the process (constant
// tables do).
void RegisterImageResource(int resourceId, const unsigned char* data, std::size_t size);
void RegisterImageResource(const TStr& name, const unsigned char* data, std::size_t size);
// Renders the registered SVG picture `sourceId` `count` times (count > 1) and registers frame i
// as resource `lastId - i`: its group "body" as it stands and its group "pointer" turned about
// the picture's centre by fromDegrees + spanDegrees x i / (count - 1) (clockwise). The knobs'
// frames are made this way. False, registering nothing, when the source or a group is missing.
bool RegisterRotatedFrames(int sourceId, int lastId, int count, double fromDegrees,
                           double spanDegrees);
// The folder searched for image files named after their resource; empty: none.
void SetImageFolder(const TStr& folder);
