// Drawing objects: the draw context every own window paints through, and the fonts, bitmaps,
// icons and colours it draws with.
//
// Windows never touch the toolkit's painter themselves: their Draw gets the IDrawContext of the
// paint, and they hold their drawing objects through the interfaces of
// platform/ui/draw_context.h, made by its factories and released through Destroy (or an IPtr).
// This header adds the standard colours, which exist once per process; their "none" colour
// means transparent and is recognised by identity, never by value: text on a "none" background
// keeps what is under it, and lines and fills in "none" draw nothing.
//
// User-interface thread only; fonts need the application object to exist.
#pragma once

#include "platform/ui/draw_context.h"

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
