// Window messages as the windows of this program see them.
//
// Every event that reaches a window (mouse, keys, size, focus, scrolling, closing, commands and
// the program's own posted messages) is one TMsg with a message number, dispatched through the
// window's response tables (platform/ui/response.h). The numbers, key-state flags, virtual keys
// and scroll codes keep the values of the classic window interface, so the windows' tables,
// the computer-keyboard note source and stored data read the same as they always did; the
// virtual keys stand beside the accelerator tables' records (resources/key_codes.h). The
// program's own messages are numbered from WM_USER (1024) up.
#pragma once

#include <cstdint>

#include "base/geometry.h"
#include "resources/key_codes.h"

// Message numbers.
inline constexpr unsigned WM_NULL = 0x0000;
inline constexpr unsigned WM_DESTROY = 0x0002;
inline constexpr unsigned WM_SIZE = 0x0005;
inline constexpr unsigned WM_SETFOCUS = 0x0007;
inline constexpr unsigned WM_KILLFOCUS = 0x0008;
inline constexpr unsigned WM_CLOSE = 0x0010;
inline constexpr unsigned WM_KEYDOWN = 0x0100;
inline constexpr unsigned WM_KEYUP = 0x0101;
inline constexpr unsigned WM_COMMAND = 0x0111;
inline constexpr unsigned WM_HSCROLL = 0x0114;
inline constexpr unsigned WM_VSCROLL = 0x0115;
inline constexpr unsigned WM_MOUSEMOVE = 0x0200;
inline constexpr unsigned WM_LBUTTONDOWN = 0x0201;
inline constexpr unsigned WM_LBUTTONUP = 0x0202;
inline constexpr unsigned WM_LBUTTONDBLCLK = 0x0203;
inline constexpr unsigned WM_RBUTTONDOWN = 0x0204;
inline constexpr unsigned WM_RBUTTONUP = 0x0205;
inline constexpr unsigned WM_RBUTTONDBLCLK = 0x0206;
inline constexpr unsigned WM_MBUTTONDOWN = 0x0207;
inline constexpr unsigned WM_MBUTTONUP = 0x0208;
inline constexpr unsigned WM_MBUTTONDBLCLK = 0x0209;
inline constexpr unsigned WM_USER = 0x0400;

// Key-state flags of mouse messages.
inline constexpr unsigned MK_LBUTTON = 0x0001;
inline constexpr unsigned MK_RBUTTON = 0x0002;
inline constexpr unsigned MK_SHIFT = 0x0004;
inline constexpr unsigned MK_CONTROL = 0x0008;
inline constexpr unsigned MK_MBUTTON = 0x0010;

// Key data of key messages (the message's LParam): repeat count in bits 0-15, the keyboard
// scan code (set 1) in bits 16-23, then these flags.
inline constexpr std::uint32_t KD_EXTENDED = 1u << 24;
inline constexpr std::uint32_t KD_ALT = 1u << 29;
inline constexpr std::uint32_t KD_REPEAT = 1u << 30;   // the key was already down
inline constexpr std::uint32_t KD_RELEASE = 1u << 31;  // set in key-up messages
constexpr int ScanCodeOf(std::int64_t keyData) {
  return int((keyData >> 16) & 0xFF);
}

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
// - mouse messages: Point (client coordinates of the receiving window), Flags (MK_ flags);
// - WM_KEYDOWN, WM_KEYUP: WParam the virtual key, LParam the key data (KD_ flags above),
//   Flags the MK_SHIFT and MK_CONTROL state (accelerators match on it);
// - WM_SIZE: WParam the kind (SIZE_), Size the new client size;
// - WM_HSCROLL, WM_VSCROLL: Code (SB_ code), Pos (the thumb position for the thumb codes);
// - WM_COMMAND: WParam the command id;
// - posted messages: WParam and LParam as posted.
// A handler may set Result, which SendMessage returns.
struct TMsg {
  unsigned Message = WM_NULL;
  std::uint64_t WParam = 0;
  std::int64_t LParam = 0;
  TPoint Point;
  unsigned Flags = 0;
  TSize Size;
  int Code = 0;
  int Pos = 0;
  std::int64_t Result = 0;
};
