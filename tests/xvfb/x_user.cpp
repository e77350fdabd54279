// The XTest hands, the eyes on the stacking order and the focus, and the window manager of the
// Xvfb tests.
#include "tests/xvfb/x_user.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The member is kept as void* so the header needs no Xlib types; each method casts it back here.
Display* DisplayOf(void* display) {
  return static_cast<Display*>(display);
}

// The parent of `window` and, when asked, the children (bottom to top); false when the window
// is gone.
bool QueryTree(Display* display, Window window, Window& parent, std::vector<Window>* children) {
  Window root = 0;
  Window* list = nullptr;
  unsigned count = 0;
  // The children list is copied out before XFree, because it is Xlib's own buffer.
  if (!XQueryTree(display, window, &root, &parent, &list, &count)) return false;
  if (children) children->assign(list, list + count);
  if (list) XFree(list);
  return true;
}

// Whether a window manager announces itself on the root window.
bool ManagerAnnounced(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  // True only when the property read succeeds and holds exactly one window id; the buffer is freed
  // either way.
  const bool found =
      XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                         &format, &count, &left, &data) == Success &&
      count == 1;
  if (data) XFree(data);
  return found;
}

}  // namespace

// XOpenDisplay with null connects to $DISPLAY and gives null on failure, which Ready() reports.
TXUser::TXUser() : display(XOpenDisplay(nullptr)) {}

TXUser::~TXUser() {
  if (display) XCloseDisplay(DisplayOf(display));
}

// XSync waits until the server has handled every queued request, and the pause then gives other
// clients, such as the program and the window manager, time to react.
void TXUser::Sync(std::chrono::milliseconds pause) {
  XSync(DisplayOf(display), False);
  std::this_thread::sleep_for(pause);
}

void TXUser::MoveTo(TScreenPoint p) {
  // Screen -1 asks XTest for the pointer's current screen.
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
    // The press and release are sent without Button's 80 ms pauses, so the two clicks stay close
    // together, only 40 ms apart.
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
    // The steps use integer division, so a move from x 0 to 100 passes 8, 16, … and reaches 100
    // exactly at step 12.
    MoveTo({from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps});
  }
  Button(1, false);
}

void TXUser::Key(const char* name, bool down) {
  const KeyCode code = XKeysymToKeycode(DisplayOf(display), XStringToKeysym(name));
  XTestFakeKeyEvent(DisplayOf(display), code, down, 0);
  Sync(0ms);
}

void TXUser::CtrlKey(const char* name) {
  Key("Control_L", true);
  Key(name, true);
  Key(name, false);
  Key("Control_L", false);
  Sync(50ms);
}

unsigned long TXUser::TopLevelOf(unsigned long window) {
  Display* x = DisplayOf(display);
  const Window root = DefaultRootWindow(x);
  Window parent = 0;
  // This climbs parents until one's parent is the root. A client reparented into a frame gives
  // client → frame → root, which returns the frame. For the root itself the loop never runs, and
  // the result is 0.
  for (Window w = window; w && w != root; w = parent) {
    if (!QueryTree(x, w, parent, nullptr)) return 0;
    if (parent == root) return w;
  }
  return 0;
}

int TXUser::StackPlace(unsigned long window) {
  Display* x = DisplayOf(display);
  // This syncs first so that stacking changes already requested are in effect.
  XSync(x, False);
  const Window top = TopLevelOf(window);
  Window parent = 0;
  std::vector<Window> children;
  // XQueryTree lists the root's children bottom to top, so an index is a stacking place.
  if (!top || !QueryTree(x, DefaultRootWindow(x), parent, &children)) return -1;
  for (size_t i = 0; i < children.size(); ++i) {
    if (children[i] == top) return int(i);
  }
  return -1;
}

bool TXUser::HasInputFocus(unsigned long window) {
  Display* x = DisplayOf(display);
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(x, &focus, &revert);
  const Window root = DefaultRootWindow(x);
  Window parent = 0;
  // The focus may be None (0) or PointerRoot (1); the loop skips both, so either answers false.
  for (Window w = focus; w > PointerRoot && w != root; w = parent) {
    if (w == window) return true;
    if (!QueryTree(x, w, parent, nullptr)) return false;
  }
  return false;
}

TWindowManager::TWindowManager() {
  // The child becomes openbox, or exits with 127 when exec fails.
  pid = fork();
  if (pid == 0) {
    execlp("openbox", "openbox", static_cast<char*>(nullptr));
    _exit(127);
  }
  Display* x = XOpenDisplay(nullptr);
  if (!x || pid < 0) return;
  // This polls up to 100 times, 50 ms apart, for about five seconds. A child that has exited is
  // reaped and pid set to -1, which ends the wait.
  for (int i = 0; i < 100 && !running; ++i) {
    std::this_thread::sleep_for(50ms);
    running = ManagerAnnounced(x);
    if (waitpid(pid, nullptr, WNOHANG) == pid) pid = -1;
    if (pid < 0) break;
  }
  XCloseDisplay(x);
}

TWindowManager::~TWindowManager() {
  // Nothing is signalled when the fork failed or the child has already been reaped.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}
