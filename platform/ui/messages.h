// Window messages as the windows of this program see them.
//
// Size, focus, scrolling, closing, commands and the program's own posted messages reach a
// window as one TMsg with a message number, dispatched through the window's response tables
// (platform/ui/response.h); mouse and key input goes to the handlers directly
// (platform/ui/input.h). The numbers and scroll codes keep the values of the classic window
// interface. The program's own messages are numbered from WM_USER (1024) up.
#pragma once

#include <cstdint>

#include "model/geometry.h"

// Message numbers.
inline constexpr unsigned WM_NULL = 0x0000;
inline constexpr unsigned WM_DESTROY = 0x0002;
inline constexpr unsigned WM_SIZE = 0x0005;
inline constexpr unsigned WM_SETFOCUS = 0x0007;
inline constexpr unsigned WM_KILLFOCUS = 0x0008;
inline constexpr unsigned WM_CLOSE = 0x0010;
inline constexpr unsigned WM_COMMAND = 0x0111;
inline constexpr unsigned WM_HSCROLL = 0x0114;
inline constexpr unsigned WM_VSCROLL = 0x0115;
inline constexpr unsigned WM_USER = 0x0400;

// Scroll bars and the codes of WM_HSCROLL and WM_VSCROLL.
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_LINEUP = 0;
inline constexpr int SB_LINEDOWN = 1;
inline constexpr int SB_PAGEUP = 2;
inline constexpr int SB_PAGEDOWN = 3;
inline constexpr int SB_THUMBPOSITION = 4;
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_TOP = 6;
inline constexpr int SB_BOTTOM = 7;
inline constexpr int SB_ENDSCROLL = 8;

// WM_SIZE kinds.
inline constexpr unsigned SIZE_RESTORED = 0;
inline constexpr unsigned SIZE_MINIMIZED = 1;
inline constexpr unsigned SIZE_MAXIMIZED = 2;

// One message as a window receives it. The decoded fields that a message fills:
// - WM_SIZE: WParam the kind (SIZE_), Size the new client size;
// - WM_HSCROLL, WM_VSCROLL: Code (SB_ code), Pos (the thumb position for the thumb codes);
// - WM_COMMAND: WParam the command id;
// - posted messages: WParam and LParam as posted.
// A handler may set Result, which SendMessage returns.
struct TMsg {
  unsigned Message = WM_NULL;
  std::uint64_t WParam = 0;
  std::int64_t LParam = 0;
  TSize Size;
  int Code = 0;
  int Pos = 0;
  std::int64_t Result = 0;
};
