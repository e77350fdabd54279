// A held key on a real X server (Xvfb) with the keyboard's auto-repeat on: the key Z is held
// for 8 s through the XTest extension while a window has the focus, then let go. The window
// must get one key press without the repeat flag and one release, however the X server's
// release and press pairs of the repeat reach the toolkit; the program prints what the
// toolkit delivered (presses, releases, and releases it did not flag as repeats).
//
// Usage: key_repeat_xvfb [seconds]; run under xvfb-run.
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <cstdio>
#include <cstdlib>

#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "platform/ui/window_qt.h"
#include "tests/xvfb/xvfb_session.h"

// The X server's side, through Xlib (at the end of the file: its macros clash with the
// toolkit's names).
namespace xserver {
bool Open();
// Auto-repeat on, 25 repeats a second after 300 ms.
void RepeatOn();
void Focus(unsigned long window);
void HoldZ(bool down);
void Close();
}  // namespace xserver

namespace {

// A top-level window that counts the presses and releases of Z it gets.
class TKeyCounter : public TWindow {
 public:
  TKeyCounter() : TWindow(nullptr) {
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.X = 100;
    Attr.Y = 100;
    Attr.W = 200;
    Attr.H = 150;
  }
  void EvKeyDown(unsigned key, std::uint32_t keyData) override {
    if (key == 'Z') ++(keyData & KD_REPEAT ? repeats : downs);
  }
  void EvKeyUp(unsigned key, std::uint32_t) override {
    if (key == 'Z') ++ups;
  }
  int downs = 0, repeats = 0, ups = 0;
};

// Counts what the toolkit delivers for Z, before any window sees it.
class TRawCounter : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        watched->isWidgetType() && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Z) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (event->type() == QEvent::KeyPress) ++presses;
      if (event->type() == QEvent::KeyRelease) ++(key->isAutoRepeat() ? releases : unflagged);
    }
    return false;
  }

 public:
  int presses = 0, releases = 0, unflagged = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 8;
  TApplication::InitToolkit();
  if (!xserver::Open()) return 2;
  xserver::RepeatOn();
  TKeyCounter window;
  if (!window.Create()) return 2;
  TRawCounter raw;
  qApp->installEventFilter(&raw);
  window.GetWidget()->activateWindow();
  QTest::qWait(500);
  xserver::Focus(window.GetWidget()->winId());
  QTest::qWait(200);
  xserver::HoldZ(true);
  QTest::qWait(seconds * 1000);
  xserver::HoldZ(false);
  QTest::qWait(500);
  xserver::Close();

  std::printf("toolkit: %d presses, %d releases flagged as repeats, %d not flagged\n",
              raw.presses, raw.releases, raw.unflagged);
  std::printf("window: %d presses, %d repeated presses, %d releases\n", window.downs,
              window.repeats, window.ups);
  const bool repeated = raw.presses > seconds * 10;  // the server did repeat the key
  const bool one = window.downs == 1 && window.ups == 1;
  return repeated && one ? 0 : 1;
}

// --- Xlib ------------------------------------------------------------------------------------

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {
Display* display = nullptr;
}

bool xserver::Open() {
  display = XOpenDisplay(nullptr);
  return display != nullptr;
}

void xserver::RepeatOn() {
  XAutoRepeatOn(display);
  XkbSetAutoRepeatRate(display, XkbUseCoreKbd, 300, 40);
  XSync(display, False);
}

void xserver::Focus(unsigned long window) {
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  XSync(display, False);
}

void xserver::HoldZ(bool down) {
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_z), down ? True : False, CurrentTime);
  XFlush(display);
}

void xserver::Close() {
  XCloseDisplay(display);
}
