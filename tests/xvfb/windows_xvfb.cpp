// Stacking order and keyboard focus of zandori's windows on a real X server (Xvfb) under a
// window manager (openbox), driven with X input events (XTest) and read back from the X server
// (XQueryTree, XGetInputFocus) while the program runs on its own thread:
//
//   windows_xvfb order <ensemble file> <screenshot folder>
//     - a menu of the main window's bar, opened with a click and closed with Escape, leaves
//       the keys with the window, and the bar entered with Alt still lets the window's
//       accelerators through: Ctrl+Y redoes at once;
//     - Ctrl+Z pressed in the main window, in an instrument's structure window and in its panel
//       undoes a step; the windows that the undo makes again stand in their old stacking order
//       and the window where the key was pressed has the focus again.
//   windows_xvfb startup <screenshot folder>
//     - an ensemble named on the command line whose instrument's panel was stored open shows
//       that panel in front of the main window.
//
// The screen is saved as <screenshots>/windows-<mode>.png. Run under xvfb-run; ends with 0
// when every check passed, else 1 with the failed checks on stderr.
#include <QApplication>
#include <QMenuBar>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "app/ensemble_window.h"
#include "app/start_dlg.h"
#include "model/ensemble.h"
#include "model/kind_ids.h"
#include "model/settings.h"
#include "model/smodul.h"
#include "panels/ctrl_box.h"
#include "panels/panel_frame.h"
#include "panels/panel_wnd.h"
#include "platform/ui/window_qt.h"
#include "structure/structure_window.h"
#include "tests/model/fake_engine.h"
#include "tests/platform/alsa_config.h"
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

constexpr const char* kAppKey = "Software\\Velloran\\Zandorine15";

// --- Reading the program (on its own thread) ----------------------------------------------

// The first Instrument among the root's children, none when there is none.
KSModul* FirstInstrument() {
  for (int i = 0; i < Root().GetChildCount(); ++i) {
    if (Root().GetChild(i)->IsGroup(kGroupInstrument)) return Root().GetChild(i);
  }
  return nullptr;
}

TWindow* StructureOf(KSModul* module) {
  return module ? dynamic_cast<TStructureWindow*>(module->GetStructureWindow()) : nullptr;
}

// The panel window inside the module's panel frame.
TWindow* PanelOf(KSModul* module) {
  auto* frame = module ? dynamic_cast<TPanelDecFrame*>(module->GetPanelFrame()) : nullptr;
  return frame ? &frame->GetPanel() : nullptr;
}

// The X window of the top-level window holding `window`; 0 while it has none.
unsigned long XWindowOf(const TWindow* window) {
  return window && window->GetWidget() ? window->GetWidget()->window()->winId() : 0;
}

TScreenPoint ScreenPoint(const TWindow* window, QPoint local) {
  if (!window || !window->GetWidget()) return {};
  const QPoint p = window->GetWidget()->Area()->mapToGlobal(local);
  return {p.x(), p.y()};
}

// The screen point of the main window's menu-bar title `text`.
TScreenPoint MenuTitlePoint(const char* text) {
  auto* bar = MainWindow()->GetWidget()->findChild<QMenuBar*>();
  for (QAction* action : bar ? bar->actions() : QList<QAction*>()) {
    if (action->text() == text) {
      const QPoint p = bar->mapToGlobal(bar->actionGeometry(action).center());
      return {p.x(), p.y()};
    }
  }
  return {};
}

// --- The windows of one instrument and the main window --------------------------------------

// The top-level windows of the scenario, by what the user sees: the main window, the
// instrument's structure window, its panel frame, and the control box (which no undo makes
// again and which stands above the main window; left out of the stacking order).
enum TWhich { kMain, kStructure, kPanel, kBox, kWhichCount };
constexpr int kStacked = kBox;  // the windows whose stacking order is compared
constexpr const char* kWhichNames[] = {"the main window", "the structure window", "the panel",
                                       "the control box"};

struct TTopLevels {
  unsigned long x[kWhichCount] = {};
  TWindow* client[kWhichCount] = {};  // the window to click and to find the focus in
};

TTopLevels ReadTopLevels(std::uint32_t instrumentId) {
  TTopLevels t;
  KSModul* instrument = Root().FindById(instrumentId);
  t.client[kMain] = MainWindow()->GetClientWindow();
  t.client[kStructure] = StructureOf(instrument);
  t.client[kPanel] = PanelOf(instrument);
  t.client[kBox] = dynamic_cast<TWindow*>(MainWindow()->GetCtrlBox());
  for (int i = 0; i < kWhichCount; ++i) t.x[i] = XWindowOf(t.client[i]);
  return t;
}

bool AllShown(const TTopLevels& t) {
  for (TWindow* client : t.client) {
    if (!client || !client->GetWidget() || !client->GetWidget()->isVisible()) return false;
  }
  return true;
}

// The stacked windows from the bottom of the stack to its top, as a text ("main < panel < ...").
std::string StackingOf(TXUser& user, const TTopLevels& t) {
  int place[kStacked];
  for (int i = 0; i < kStacked; ++i) place[i] = user.StackPlace(t.x[i]);
  std::string text;
  for (int round = 0; round < kStacked; ++round) {
    int lowest = -1;
    for (int i = 0; i < kStacked; ++i) {
      if (place[i] != INT32_MAX && (lowest < 0 || place[i] < place[lowest])) lowest = i;
    }
    text += (round ? " < " : "") + std::string(place[lowest] < 0 ? "(hidden) " : "") +
            kWhichNames[lowest];
    place[lowest] = INT32_MAX;
  }
  return text;
}

// --- The scenarios -----------------------------------------------------------------------------

// Ctrl+Y right after the menu bar had the keys: a menu of the bar opened with a click and
// closed with Escape, or the bar entered with Alt alone. Either way it redoes at once.
void ShortcutAfterMenuBar(TXUser& user, bool withAlt) {
  const std::string how = withAlt ? " (after Alt)" : " (after a menu closed with Escape)";
  int before = 0;
  TScreenPoint background, edit;
  OnUi([&] {
    before = Root().GetChildCount();
    Root().InsertModule(kGroupProcessing, kIndexSawtooth, kPlaceAtNewChild, true);
    MainWindow()->GetEnsemble().Undo();
    background = ScreenPoint(MainWindow()->GetClientWindow(), QPoint(300, 200));
    edit = MenuTitlePoint("&Edit");
  });
  if (!Check(!edit.IsNull(), "the main window's menu bar shows \"&Edit\"")) return;
  user.Click(background);
  if (withAlt) {
    user.Key("Alt_L", true);
    user.Key("Alt_L", false);
    Check(WaitFor([] { return qobject_cast<QMenuBar*>(QApplication::focusWidget()); }, 3.0),
          "Alt alone gives the keys to the menu bar");
  } else {
    user.Click(edit);
    Check(WaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 3.0),
          "a click on \"&Edit\" opens its menu");
    user.Key("Escape", true);
    user.Key("Escape", false);
    Check(WaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 3.0),
          "Escape closes the menu");
  }
  user.CtrlKey("y");
  Check(WaitFor([&] { return Root().GetChildCount() == before + 1; }, 3.0),
        "Ctrl+Y redoes the insertion" + how);
  OnUi([&] { MainWindow()->GetEnsemble().Undo(); });
}

// A step made while the window `which` has the focus (a module inserted into the instrument, or
// into the ensemble from the main window), undone with Ctrl+Z pressed there. The control box
// is given the focus as its own caption-bar click would; the others are clicked.
void UndoIn(TXUser& user, std::uint32_t instrumentId, TWhich which) {
  const std::string where = std::string(" (Ctrl+Z in ") + kWhichNames[which] + ")";
  TTopLevels t;
  OnUi([&] { t = ReadTopLevels(instrumentId); });
  if (which == kBox) {
    OnUi([&] {
      t.client[kBox]->BringWindowToTop();
      t.client[kBox]->SetFocus();
    });
  } else {
    TScreenPoint spot;
    OnUi([&] { spot = ScreenPoint(t.client[which], QPoint(150, 120)); });
    user.Click(spot);
  }
  Check(WaitFor([&] { return TWindow::GetFocusWindow() == t.client[which]; }, 3.0),
        "a click gives the focus" + where);
  std::this_thread::sleep_for(300ms);
  const std::string stacking = StackingOf(user, t);
  Check(user.HasInputFocus(t.x[which]), "the X server has the focus there" + where);

  KSModul* owner = nullptr;
  int before = 0;
  OnUi([&] {
    owner = which == kMain ? &Root() : Root().FindById(instrumentId);
    before = owner->GetChildCount();
    owner->InsertModule(kGroupProcessing, kIndexSawtooth, kPlaceAtNewChild, true);
  });
  user.CtrlKey("z");
  const bool undone = WaitFor(
      [&] {
        KSModul* m = which == kMain ? &Root() : Root().FindById(instrumentId);
        return m && m->GetChildCount() == before && AllShown(ReadTopLevels(instrumentId));
      },
      5.0);
  if (!Check(undone, "Ctrl+Z undoes the insertion and the windows open again" + where)) return;
  std::this_thread::sleep_for(800ms);  // the window manager has placed and focused them

  OnUi([&] { t = ReadTopLevels(instrumentId); });
  const std::string after = StackingOf(user, t);
  Check(after == stacking,
        "the stacking stays \"" + stacking + "\", not \"" + after + "\"" + where);
  Check(user.HasInputFocus(t.x[which]), "the X server gives the focus back" + where);
  TWindow* focus = nullptr;
  OnUi([&] { focus = TWindow::GetFocusWindow(); });
  Check(focus == t.client[which], "the program gives the focus back" + where);
}

void OrderScenario(const std::string& screenshots) {
  TXUser user;
  if (!Check(user.Ready(), "the X display opened")) return;
  if (!Check(
          WaitFor([] { return MainWindow() && !StartDlg() && Root().GetStructureWindow(); }, 15.0),
          "the main window shows the ensemble")) {
    return;
  }
  std::this_thread::sleep_for(500ms);
  for (bool withAlt : {false, true}) ShortcutAfterMenuBar(user, withAlt);

  // An instrument with its structure window and its panel, side by side right of the main
  // window, which then has the focus.
  std::uint32_t id = 0;
  OnUi([&] {
    KSModul* instrument = Root().InsertModule(kGroupInstrument, 0, kPlaceAtNewChild, false);
    id = instrument->GetId();
    instrument->SetStructurePlacement({660, 40, 660 + 420, 40 + 300});
    instrument->SetPanelPlacement({660, 400, 660 + 420, 400 + 240});
    instrument->OpenStructure();
    instrument->OpenPanel();
  });
  if (!Check(WaitFor([&] { return AllShown(ReadTopLevels(id)); }), "the instrument's windows")) {
    return;
  }
  std::this_thread::sleep_for(500ms);
  for (TWhich which : {kMain, kStructure, kPanel, kBox}) UndoIn(user, id, which);
  OnUi([&] { xvfb::SaveScreen(screenshots, "windows-order.png"); });
}

// The ensemble of the start-up case: one instrument whose panel was open when it was saved,
// placed over the main window.
void WriteEnsembleWithOpenPanel(const fs::path& path) {
  KEnsemble ensemble(FakeFactory());
  KSModul* instrument =
      ensemble.GetRoot().InsertModule(kGroupInstrument, 0, kPlaceAtNewChild, false);
  instrument->SetPanelPlacement({80, 120, 80 + 480, 120 + 240});
  instrument->SetPanelOpen(true);
  Check(ensemble.SaveEnsemble(path.c_str()), "the ensemble was written");
}

void StartupScenario(const std::string& screenshots) {
  TXUser user;
  if (!Check(user.Ready(), "the X display opened")) return;
  TTopLevels t;
  const bool shown = WaitFor(
      [&] {
        if (!MainWindow() || StartDlg() || !FirstInstrument()) return false;
        t = ReadTopLevels(FirstInstrument()->GetId());
        return t.client[kMain] && t.client[kPanel] && t.client[kPanel]->GetWidget()->isVisible();
      },
      15.0);
  if (!Check(shown, "the stored panel opens at start-up")) return;
  std::this_thread::sleep_for(1000ms);  // the start dialog is gone, the window manager done
  const int main = user.StackPlace(t.x[kMain]);
  const int panel = user.StackPlace(t.x[kPanel]);
  Check(main >= 0 && panel > main, "the panel stands in front of the main window (places " +
                                       std::to_string(panel) + " and " + std::to_string(main) +
                                       ")");
  OnUi([&] { xvfb::SaveScreen(screenshots, "windows-startup.png"); });
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const bool order = mode == "order" && argc > 3;
  if (!order && !(mode == "startup" && argc > 2)) {
    std::fprintf(stderr,
                 "usage: windows_xvfb order <ensemble file> <screenshots>\n"
                 "       windows_xvfb startup <screenshots>\n");
    return 2;
  }
  const fs::path home = xvfb::PrivateHome("zan_windows_xvfb_");
  const fs::path song = home / "windows.ens";
  const std::string screenshots = argv[order ? 3 : 2];
  // A sound device whatever the machine has (ALSA's default plays into a file), so that no
  // "no sound device" notice stands in front of the windows the scenarios stack.
  const TAlsaTestConfig alsa;
  if (order) {
    fs::copy_file(argv[2], song);
  } else {
    OpenAppRegKey(kAppKey);
    WriteEnsembleWithOpenPanel(song);
    CloseAppRegKey();
  }
  TWindowManager manager;
  if (!Check(manager.Running(), "openbox manages the screen")) return 1;

  const int status = xvfb::RunWithUser({"zandori", song.string()}, [&] {
    if (order) {
      OrderScenario(screenshots);
    } else {
      StartupScenario(screenshots);
    }
  });
  fs::remove_all(home);
  std::printf("status %d, %s\n", status, xvfb::Failed() ? "failed" : "passed");
  return status == 0 && !xvfb::Failed() ? 0 : 1;
}
