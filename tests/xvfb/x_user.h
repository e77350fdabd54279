// TXUser: a user's hands on the X server: pointer moves, clicks, drags and keys sent as input
// events through the XTest extension, as if they came from the devices. Kept apart from Qt,
// whose headers clash with Xlib's macros. Any one thread.
#pragma once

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

 private:
  void Sync(std::chrono::milliseconds pause);
  void* display;  // Display*
};
