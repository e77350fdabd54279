// Mouse and key input as the windows of this program see it.
//
// The widget of a window turns each mouse or key event of the toolkit into one TInputEvent,
// offers it to the pre-processing of the window and its parents (button flags, hints,
// accelerators) and then calls the window's handler for it directly (TWindow's Ev* handlers).
// The key-state flags, the key data and the virtual keys keep the values of the classic window
// interface, so accelerator tables, the computer-keyboard note source and stored data read the
// same as they always did.
#pragma once

#include <cstdint>

#include "model/geometry.h"

// Key-state flags of input events: the mouse buttons held and the modifier keys.
inline constexpr unsigned MK_LBUTTON = 0x0001;
inline constexpr unsigned MK_RBUTTON = 0x0002;
inline constexpr unsigned MK_SHIFT = 0x0004;
inline constexpr unsigned MK_CONTROL = 0x0008;
inline constexpr unsigned MK_MBUTTON = 0x0010;

// Key data of key events: repeat count in bits 0-15, the keyboard scan code (set 1) in bits
// 16-23, then these flags.
inline constexpr std::uint32_t KD_EXTENDED = 1u << 24;
inline constexpr std::uint32_t KD_ALT = 1u << 29;
inline constexpr std::uint32_t KD_REPEAT = 1u << 30;   // the key was already down
inline constexpr std::uint32_t KD_RELEASE = 1u << 31;  // set in key releases
constexpr int ScanCodeOf(std::int64_t keyData) {
  return int((keyData >> 16) & 0xFF);
}

// Virtual keys ('0'-'9' and 'A'-'Z' are their ASCII codes).
inline constexpr unsigned VK_BACK = 0x08;
inline constexpr unsigned VK_TAB = 0x09;
inline constexpr unsigned VK_RETURN = 0x0D;
inline constexpr unsigned VK_SHIFT = 0x10;
inline constexpr unsigned VK_CONTROL = 0x11;
inline constexpr unsigned VK_MENU = 0x12;
inline constexpr unsigned VK_PAUSE = 0x13;
inline constexpr unsigned VK_CAPITAL = 0x14;
inline constexpr unsigned VK_ESCAPE = 0x1B;
inline constexpr unsigned VK_SPACE = 0x20;
inline constexpr unsigned VK_PRIOR = 0x21;
inline constexpr unsigned VK_NEXT = 0x22;
inline constexpr unsigned VK_END = 0x23;
inline constexpr unsigned VK_HOME = 0x24;
inline constexpr unsigned VK_LEFT = 0x25;
inline constexpr unsigned VK_UP = 0x26;
inline constexpr unsigned VK_RIGHT = 0x27;
inline constexpr unsigned VK_DOWN = 0x28;
inline constexpr unsigned VK_INSERT = 0x2D;
inline constexpr unsigned VK_DELETE = 0x2E;
inline constexpr unsigned VK_NUMPAD0 = 0x60;
inline constexpr unsigned VK_MULTIPLY = 0x6A;
inline constexpr unsigned VK_ADD = 0x6B;
inline constexpr unsigned VK_SUBTRACT = 0x6D;
inline constexpr unsigned VK_DECIMAL = 0x6E;
inline constexpr unsigned VK_DIVIDE = 0x6F;
inline constexpr unsigned VK_F1 = 0x70;
inline constexpr unsigned VK_NUMLOCK = 0x90;
inline constexpr unsigned VK_SCROLL = 0x91;
inline constexpr unsigned VK_OEM_1 = 0xBA;       // ;
inline constexpr unsigned VK_OEM_PLUS = 0xBB;    // =
inline constexpr unsigned VK_OEM_COMMA = 0xBC;   // ,
inline constexpr unsigned VK_OEM_MINUS = 0xBD;   // -
inline constexpr unsigned VK_OEM_PERIOD = 0xBE;  // .
inline constexpr unsigned VK_OEM_2 = 0xBF;       // /
inline constexpr unsigned VK_OEM_3 = 0xC0;       // `
inline constexpr unsigned VK_OEM_4 = 0xDB;       // [
inline constexpr unsigned VK_OEM_5 = 0xDC;       // backslash
inline constexpr unsigned VK_OEM_6 = 0xDD;       // ]
inline constexpr unsigned VK_OEM_7 = 0xDE;       // '

// What happened. A double click stands for the second press of the button; the right and
// middle buttons' double clicks reach no handler.
enum class TInputKind {
  MouseMove,
  LButtonDown,
  LButtonUp,
  LButtonDblClk,
  RButtonDown,
  RButtonUp,
  RButtonDblClk,
  MButtonDown,
  MButtonUp,
  MButtonDblClk,
  KeyDown,
  KeyUp,
};

constexpr bool IsButtonPress(TInputKind kind) {
  return kind == TInputKind::LButtonDown || kind == TInputKind::RButtonDown ||
         kind == TInputKind::MButtonDown;
}
constexpr bool IsButtonRelease(TInputKind kind) {
  return kind == TInputKind::LButtonUp || kind == TInputKind::RButtonUp ||
         kind == TInputKind::MButtonUp;
}

// One mouse or key event for one window.
struct TInputEvent {
  TInputKind Kind = TInputKind::MouseMove;
  // Mouse: the point in client coordinates of the window the event is meant for.
  TPoint Point;
  // The MK_ flags: the mouse buttons held and Shift and Ctrl (accelerators match on them).
  unsigned Flags = 0;
  // Keys: the virtual key and the key data (KD_ flags, scan code, repeat count).
  unsigned Key = 0;
  std::uint32_t KeyData = 0;
};
