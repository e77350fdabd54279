// TXUser: a user's hands on the X server: pointer moves, clicks, drags and keys sent as input
// events through the XTest extension, as if they came from the devices; and a user's eyes:
// which top-level window stands above which, and which holds the keyboard, as the X server
// has them. TWindowManager runs a window manager (openbox) for the length of a test. Kept apart
// from Qt, whose headers clash with Xlib's macros. Any one thread.
#pragma once

#include <sys/types.h>

#include <chrono>

struct TScreenPoint {
  int x = 0;
  int y = 0;
  bool IsNull() const { return x == 0 && y == 0; }
};

class TXUser {
 public:
  // Opens its own connection to $DISPLAY.
  TXUser();
  ~TXUser();
  TXUser(const TXUser&) = delete;
  TXUser& operator=(const TXUser&) = delete;
  bool Ready() const { return display != nullptr; }

  void MoveTo(TScreenPoint p);
  // Button 1 left, 3 right.
  void Button(int button, bool down);
  void Click(TScreenPoint p, int button = 1);
  void DoubleClick(TScreenPoint p);
  // Presses at `from`, moves to `to` in steps and releases there.
  void Drag(TScreenPoint from, TScreenPoint to);
  // The key of X key name `name` ("z"), pressed or released.
  void Key(const char* name, bool down);
  // Presses `name` with Control held ("y" for Ctrl+Y), and releases both.
  void CtrlKey(const char* name);

  // X windows are named by their ids. The place of the top-level window holding `window` in the
  // stacking order, 0 at the bottom (under a window manager, of the frame around it); -1 when
  // it is not on the screen.
  int StackPlace(unsigned long window);
  // Whether the keyboard focus lies in `window` or a window inside it.
  bool HasInputFocus(unsigned long window);

 private:
  void Sync(std::chrono::milliseconds pause);
  // The child of the root window that holds `window` (itself when it is one); 0 when none.
  unsigned long TopLevelOf(unsigned long window);
  void* display;  // Display*
};

// Starts openbox on $DISPLAY and waits until it manages the screen; ends it again.
class TWindowManager {
 public:
  TWindowManager();
  ~TWindowManager();
  TWindowManager(const TWindowManager&) = delete;
  TWindowManager& operator=(const TWindowManager&) = delete;
  // A window manager took the screen within a few seconds.
  bool Running() const { return running; }

 private:
  pid_t pid = -1;
  bool running = false;
};
