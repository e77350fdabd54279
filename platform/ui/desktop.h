// The desktop as windows see it: where the mouse cursor is, the sizes of screen parts, whether
// a place lies on a screen, and opening documents in the desktop's own programs.
//
// Hints place themselves by the cursor and the screen's edges, frames lay out their scroll
// bars by the bars' thickness, the main window checks its stored place and opens the help
// pages in the browser. These answers come from one replaceable IDesktop: the user
// interface answers from the toolkit, tests install their own to put the cursor and the
// screen edges where a test needs them.
//
// User-interface thread only.
#pragma once

#include "base/geometry.h"
#include "base/str.h"

// System metrics (the classic numbering).
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;      // width of a vertical scroll bar
inline constexpr int SM_CYHSCROLL = 3;      // height of a horizontal scroll bar
inline constexpr int SM_CYCURSOR = 14;      // height of the mouse cursor
inline constexpr int SM_CXFULLSCREEN = 16;  // width of the screen's work area
inline constexpr int SM_CYFULLSCREEN = 17;  // height of the screen's work area

class IDesktop {
 public:
  virtual ~IDesktop() = default;
  // The cursor position in screen coordinates.
  virtual TPoint GetCursorPos() = 0;
  // One of the SM_ values above; 0 for others.
  virtual int GetSystemMetrics(int index) = 0;
  // Whether some screen shows part of `rect` (screen coordinates). The default says yes.
  virtual bool IsOnScreen(const TRect&) { return true; }
  // Opens the file `path` in the desktop's program for it (a web page in the browser); false
  // when that cannot be started. The default opens nothing.
  virtual bool OpenDocument(const TStr&) { return false; }
};

// Installs `desktop` (null: the toolkit's) and returns the one it replaces. The caller keeps
// ownership and keeps it alive while installed.
IDesktop* SetDesktop(IDesktop* desktop);
IDesktop& Desktop();

inline TPoint GetCursorPos() {
  return Desktop().GetCursorPos();
}
inline int GetSystemMetrics(int index) {
  return Desktop().GetSystemMetrics(index);
}
