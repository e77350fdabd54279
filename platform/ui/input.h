// Mouse and key input as the windows of this program see it.
//
// The widget of a window turns each mouse or key event of the toolkit into one TInputEvent,
// offers it to the pre-processing of the window and its parents (button flags, hints,
// accelerators) and then calls the window's handler for it directly (TWindow's Ev* handlers).
// The key-state flags, the key data and the virtual keys (platform/ui/key_codes.h, which the
// accelerator tables name) keep the values of the classic window interface, so
// accelerator tables, the computer-keyboard note source and stored data read the same as they
// always did.
#pragma once

#include <cstdint>

#include "base/geometry.h"
#include "platform/ui/key_codes.h"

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
