// The XTest hands of the Xvfb tests.
#include "tests/xvfb/x_user.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <thread>

using namespace std::chrono_literals;

namespace {

Display* DisplayOf(void* display) {
  return static_cast<Display*>(display);
}

}  // namespace

TXUser::TXUser() : display(XOpenDisplay(nullptr)) {}

TXUser::~TXUser() {
  if (display) XCloseDisplay(DisplayOf(display));
}

void TXUser::Sync(std::chrono::milliseconds pause) {
  XSync(DisplayOf(display), False);
  std::this_thread::sleep_for(pause);
}

void TXUser::MoveTo(TScreenPoint p) {
  XTestFakeMotionEvent(DisplayOf(display), -1, p.x, p.y, 0);
  Sync(30ms);
}

void TXUser::Button(int button, bool down) {
  XTestFakeButtonEvent(DisplayOf(display), button, down, 0);
  Sync(80ms);
}

void TXUser::Click(TScreenPoint p, int button) {
  MoveTo(p);
  Button(button, true);
  Button(button, false);
}

void TXUser::DoubleClick(TScreenPoint p) {
  MoveTo(p);
  for (int i = 0; i < 2; ++i) {
    XTestFakeButtonEvent(DisplayOf(display), 1, True, 0);
    XTestFakeButtonEvent(DisplayOf(display), 1, False, 0);
    Sync(40ms);
  }
  Sync(200ms);
}

void TXUser::Drag(TScreenPoint from, TScreenPoint to) {
  MoveTo(from);
  Button(1, true);
  constexpr int kSteps = 12;
  for (int i = 1; i <= kSteps; ++i) {
    MoveTo({from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps});
  }
  Button(1, false);
}

void TXUser::Key(const char* name, bool down) {
  const KeyCode code = XKeysymToKeycode(DisplayOf(display), XStringToKeysym(name));
  XTestFakeKeyEvent(DisplayOf(display), code, down, 0);
  Sync(0ms);
}
