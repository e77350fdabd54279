// Window messages as the windows of this program see them.
//
// Commands and the program's own messages reach a window as one TMsg with a message number,
// dispatched through the window's response tables (platform/ui/response.h); everything else
// that happens to a window calls its handlers directly (platform/ui/window.h). The numbers keep
// the values of the classic window interface. The program's own messages are numbered from
// WM_USER (1024) up.
#pragma once

#include <cstdint>

// Message numbers.
inline constexpr unsigned WM_NULL = 0x0000;
inline constexpr unsigned WM_COMMAND = 0x0111;
inline constexpr unsigned WM_USER = 0x0400;

// One message as a window receives it: WM_COMMAND with the command id in WParam, or a
// message of the program's own with WParam and LParam as sent or posted. A handler may set
// Result, which SendMessage returns.
struct TMsg {
  unsigned Message = WM_NULL;
  std::uint64_t WParam = 0;
  std::int64_t LParam = 0;
  std::int64_t Result = 0;
};
