// A newcomer's first minute, on a real X server (Xvfb), with the sound card on ALSA: zandori
// starts (its own entry, StandaloneMain) on a private home whose ALSA default device is a file
// over the null device; a second thread then plays the user with X input events only (XTest:
// pointer moves, clicks, drags and keys):
//   - a right click on the ensemble's background, "&Instruments" > "Organ" inserts the starter
//     instrument there;
//   - its out-ports "L" and "R" are dragged onto Audio Out's "L" and "R";
//   - a click on its box makes it the current instrument, and the key "Z" (C3) is held;
//   - a double click on its box opens its panel.
// Then it checks what came of it: the wires are there, the instrument is current, the panel's
// controls lie apart with every label inside its control (from the control windows' geometry
// and the panel font), and the sound card wrote the note C3 (130.8 Hz) into the file. The
// screen is saved as <screenshots>/starter-xvfb.png. What the program shows is read on its own
// thread; the driving thread never calls into it but to read.
//
// Usage: starter_xvfb <screenshot folder>; run under xvfb-run. Ends with 0 when every step
// and check passed, else 1 with the failed step on stderr.
#include <QApplication>
#include <QMenu>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/ensemble_window.h"
#include "model/ensemble.h"
#include "model/instr.h"
#include "model/ports.h"
#include "model/settings.h"
#include "model/smodul.h"
#include "panels/ctrl_wnd.h"
#include "panels/panel_frame.h"
#include "panels/panel_wnd.h"
#include "platform/ui/gdi.h"
#include "platform/ui/window_qt.h"
#include "structure/shape_window.h"
#include "structure/structure_window.h"
#include "tests/platform/alsa_config.h"
#include "tests/support/spectrum.h"
#include "tests/xvfb/x_user.h"
#include "tests/xvfb/zandori_user.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using xvfb::Check;
using xvfb::MainWindow;
using xvfb::OnUi;
using xvfb::Root;
using xvfb::WaitFor;

namespace {

constexpr int kDeviceRate = 44100;
constexpr double kC3 = 130.8128;
const char* const kInstrument = "Organ";

// --- Reading the program (on its own thread) ----------------------------------------------

// The first child of the root named `name`, none when there is none.
KSModul* ChildNamed(const char* name) {
  for (int i = 0; i < Root().GetChildCount(); ++i) {
    if (Root().GetChild(i)->GetName() == name) return Root().GetChild(i);
  }
  return nullptr;
}

QPoint Global(const TWindow& window, QPoint local) {
  return window.GetWidget()->mapToGlobal(local);
}

QPoint Centre(const TRect& r) {
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The screen point of in-port (`in`) or out-port `number` of `module`'s box.
QPoint PortPoint(KSModul& module, int number, bool in) {
  auto* box = dynamic_cast<ShapeWindow*>(module.GetShapeWindow());
  if (!box) return {};
  const std::vector<TRect>& ports = in ? box->GetLayout().inPorts : box->GetLayout().outPorts;
  return number < static_cast<int>(ports.size()) ? Global(*box, Centre(ports[number])) : QPoint();
}

// The point of the box's name row.
QPoint BoxPoint(KSModul& module) {
  auto* box = dynamic_cast<ShapeWindow*>(module.GetShapeWindow());
  return box ? Global(*box, Centre(box->GetLayout().nameArea)) : QPoint();
}

// The screen point of the visible pop-up menu's item `text`, none when it shows none.
QPoint MenuItemPoint(const QString& text) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* menu = qobject_cast<QMenu*>(widget);
    if (!menu || !menu->isVisible()) continue;
    for (QAction* action : menu->actions()) {
      if (action->text() == text) return menu->mapToGlobal(menu->actionGeometry(action).center());
    }
  }
  return {};
}

// A point read on the user-interface thread, waiting until it is known.
TScreenPoint WaitPoint(const std::function<QPoint()>& read, const char* what) {
  QPoint p;
  WaitFor([&] {
    p = read();
    return !p.isNull();
  });
  Check(!p.isNull(), std::string("found ") + what);
  return {p.x(), p.y()};
}

// Every control of the instrument's panel apart from the others, every label inside its
// control and as wide as the panel font draws it at full width.
void CheckPanel(KSModul& instrument) {
  auto* frame = dynamic_cast<TPanelDecFrame*>(instrument.GetPanelFrame());
  if (!Check(frame, "the panel opened")) return;
  const TFont font(TFontSpec{"MS Sans Serif", 8, 6, 400});
  std::vector<QRect> rects;
  const std::vector<TCtrlWnd*> controls = frame->GetPanel().GetControls();
  Check(controls.size() >= 4, "the panel shows the instrument's controls");
  for (TCtrlWnd* control : controls) {
    const QWidget* widget = control->GetWidget();
    const QRect rect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    const std::string name = control->GetModule().GetName().CStr();
    for (const QRect& other : rects) {
      Check(!rect.intersects(other), name + " lies over another control");
    }
    rects.push_back(rect);
    const TRect& label = control->GetAreas().label;
    if (label.IsEmpty()) continue;
    Check(label.left >= 0 && label.top >= 0 && label.right <= rect.width() &&
              label.bottom <= rect.height(),
          name + "'s label area lies inside the control");
    Check(font.TextWidth(control->GetModule().GetName()) <= label.Width() - 2,
          name + "'s label fits its control");
  }
}

// The strongest frequency (from 40 Hz up) of the loudest stretch of `stereo` (16-bit frames
// at the device rate), 0 when it is silent.
double LoudestPitch(const std::vector<int16_t>& stereo) {
  constexpr size_t kWindow = 16384;
  const size_t frames = stereo.size() / 2;
  size_t first = frames;
  for (size_t f = 0; f < frames; ++f) {
    if (std::abs(stereo[2 * f]) > 1000) {
      first = f;
      break;
    }
  }
  if (first + kWindow + 2205 > frames) return 0.0;
  first += 2205;  // past the attack
  const std::vector<double> a = spectrum::HannMagnitudes(&stereo[2 * first], kWindow, 2);
  const size_t low = 40 * kWindow / kDeviceRate;
  size_t peak = low;
  for (size_t i = low; i < kWindow / 2 - 1; ++i) {
    if (a[i] > a[peak]) peak = i;
  }
  const double l = a[peak - 1], m = a[peak], r = a[peak + 1];
  const double offset = 0.5 * (l - r) / (l - 2.0 * m + r);
  return (peak + offset) * kDeviceRate / kWindow;
}

// --- The scenario -----------------------------------------------------------------------------

void PlayTheUser(const TAlsaTestConfig& alsa, const std::string& screenshots) {
  TXUser user;
  if (!Check(user.Ready(), "the X display opened")) return;
  if (!Check(WaitFor([] { return MainWindow() && Root().GetStructureWindow(); }, 15.0),
             "the main window shows the ensemble")) {
    return;
  }
  std::this_thread::sleep_for(500ms);  // the window is mapped and painted

  // Insert the instrument from the library pop-up, at a free place of the background.
  const TScreenPoint background = WaitPoint(
      [] {
        auto* structure = dynamic_cast<TStructureWindow*>(Root().GetStructureWindow());
        return structure ? Global(*structure, QPoint(200, 48)) : QPoint();
      },
      "the ensemble's background");
  KSModul* instrument = nullptr;
  for (int attempt = 0; attempt < 3 && !instrument; ++attempt) {
    user.Click(background, 3);
    const TScreenPoint library =
        WaitPoint([] { return MenuItemPoint("&Instruments"); }, "&Instruments");
    user.MoveTo(library);
    user.Click(library);
    const TScreenPoint item = WaitPoint([] { return MenuItemPoint(kInstrument); }, kInstrument);
    user.MoveTo({library.x + 40, library.y});  // along the item into the sub-menu
    user.Click(item);
    WaitFor([&] { return (instrument = ChildNamed(kInstrument)) != nullptr; }, 3.0);
  }
  if (!Check(instrument, "the Instruments pop-up inserted the Organ")) return;

  // Wire its outputs to Audio Out L and R by dragging.
  KSModul* audioOut = nullptr;
  OnUi([&] { audioOut = MainWindow()->GetEnsemble().GetAudioOut(); });
  if (!Check(audioOut, "the ensemble has an Audio Out")) return;
  for (int side = 0; side < 2; ++side) {
    const TScreenPoint from =
        WaitPoint([&] { return PortPoint(*instrument, side, false); }, "out-port");
    const TScreenPoint to =
        WaitPoint([&] { return PortPoint(*audioOut, 2 + side, true); }, "Audio Out");
    user.Drag(from, to);
    Check(WaitFor([&] { return audioOut->GetInPort(2 + side)->GetWireCount() == 1; }, 2.0),
          side ? "R is wired by dragging" : "L is wired by dragging");
  }

  // Make it the current instrument and hold C3 on the computer keyboard.
  const TScreenPoint box = WaitPoint([&] { return BoxPoint(*instrument); }, "the instrument's box");
  user.Click(box);
  Check(WaitFor([&] {
          return MainWindow()->GetEnsemble().GetCurrentInstr() == &instrument->GetInstr();
        }),
        "a click makes the instrument current");
  user.Key("z", true);
  std::this_thread::sleep_for(1200ms);
  user.Key("z", false);
  std::this_thread::sleep_for(400ms);

  // Open its panel and check its controls.
  user.DoubleClick(box);
  if (Check(WaitFor([&] { return instrument->GetPanelFrame() != nullptr; }), "the panel opens")) {
    std::this_thread::sleep_for(500ms);
    OnUi([&] { CheckPanel(*instrument); });
  }
  OnUi([&] { xvfb::SaveScreen(screenshots, "starter-xvfb.png"); });

  const double hz = LoudestPitch(alsa.Read("default.raw"));
  std::fprintf(stderr, "the sound card played %.2f Hz\n", hz);
  Check(std::fabs(hz - kC3) < kC3 * 0.01, "the key sounded C3 at its pitch on the sound card");
}

// The settings a user's sound card would have: the sound card port on ALSA's default device.
void ChooseTheSoundCard() {
  OpenAppRegKey("Software\\Velloran\\Zandorine15");
  WriteRegStr("AudioPort", "MultiMedia");
  WriteRegStr("MmeOutPort", "ALSA: default");
  CloseAppRegKey();
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) return 1;
  const fs::path home = xvfb::PrivateHome("zan_starter_xvfb_");
  const std::string screenshots = argv[1];
  const TAlsaTestConfig alsa;
  ChooseTheSoundCard();
  const int status = xvfb::RunWithUser({"zandori"}, [&] { PlayTheUser(alsa, screenshots); });
  fs::remove_all(home);
  std::printf("status %d, %s\n", status, xvfb::Failed() ? "failed" : "passed");
  return status == 0 && !xvfb::Failed() ? 0 : 1;
}
