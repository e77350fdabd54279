// Every key of the panel's and the control box's accelerator tables, pressed on a real X server
// (Xvfb) while zandori runs: an instrument's panel (then the control box) has the focus and
// takes the key event. The main window's commands among them must run, each once, and the
// program must go on and end with status 0 on Exit. Dialogs that a key opens are cancelled as
// they come up. The screen after the keys is saved as <screenshots>/keys-xvfb.png.
//
// Usage: keys_xvfb <ensemble file> <screenshot folder>; run under xvfb-run.
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/ensemble_window.h"
#include "drivers/standalone_main.h"
#include "model/audio_in_out.h"
#include "model/ensemble.h"
#include "model/kind_ids.h"
#include "model/smodul.h"
#include "model/undo.h"
#include "panels/ctrl_box.h"
#include "panels/panel_frame.h"
#include "panels/panel_wnd.h"
#include "platform/ui/application.h"
#include "platform/ui/window_qt.h"
#include "resources/app_menus.h"
#include "resources/command_ids.h"
#include "resources/panel_menus.h"
#include "tests/xvfb/xvfb_session.h"

namespace fs = std::filesystem;

namespace {

constexpr int kStepMs = 250;

struct TStep {
  bool inBox;  // the control box has the focus, else the instrument's panel
  TAccelRecord key;
};

Qt::Key QtKeyOf(unsigned vk) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return Qt::Key(vk);
  if (vk == VK_RETURN) return Qt::Key_Return;
  if (vk == VK_DELETE) return Qt::Key_Delete;
  if (vk == VK_BACK) return Qt::Key_Backspace;
  return Qt::Key_0;  // the numeric pad's 0, with the keypad modifier
}

Qt::KeyboardModifiers QtModifiersOf(const TAccelRecord& key) {
  Qt::KeyboardModifiers modifiers;
  if (key.flags & FCONTROL) modifiers |= Qt::ControlModifier;
  if (key.flags & FALT) modifiers |= Qt::AltModifier;
  if (key.key == VK_NUMPAD0) modifiers |= Qt::KeypadModifier;
  return modifiers;
}

// Answers whatever modal window comes up: "No" to a question, "Cancel" to a dialog, else
// closes it.
void CancelModal() {
  static QPointer<QWidget> last;
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || modal == last) return;
  last = modal;
  for (const char* text : {"&No", "No", "Cancel"}) {
    for (QPushButton* button : modal->findChildren<QPushButton*>()) {
      if (button->text() == text) {
        button->click();
        return;
      }
    }
  }
  modal->close();
}

class TKeyRun {
 public:
  TKeyRun(std::string screenshots) : screenshots(std::move(screenshots)) {
    for (const TAccelRecord& key : PanelAccelerators()[0].entries) steps.push_back({false, key});
    for (const TAccelRecord& key : CtrlBoxAccelerators()) steps.push_back({true, key});
  }

  void Start() {
    window = dynamic_cast<TEnsembleWindow*>(TApplication::Current()->GetMainWindow());
    if (!window) return Fail("no main window");
    KSModul& root = window->GetEnsemble().GetRoot();
    KSModul* instrument = root.InsertModule(kGroupInstrument, 0, kPlaceAtNewChild, false);
    if (!instrument) return Fail("no instrument");
    instrumentId = instrument->GetId();
    instrument->InsertModule(kGroupSources, kSourceFader, kPlaceAtNewChild, false)->Select();
    Next();
  }

  int Failures() const { return failures; }
  bool Finished() const { return finished; }

 private:
  KEnsemble& Ensemble() { return window->GetEnsemble(); }
  KSModul& Root() { return Ensemble().GetRoot(); }
  KSModul* Instrument() { return Root().FindById(instrumentId); }
  ICtrlBox& Box() { return *window->GetCtrlBox(); }

  void Fail(const std::string& what) {
    std::fprintf(stderr, "FAILED: %s\n", what.c_str());
    ++failures;
  }

  // What a main-window command changes, read before and after its key; null for the others.
  std::function<int()> ProbeFor(int command) {
    switch (command) {
      case kCmStopAudio:
        return [this] { return int(Box().IsAudioRunning()); };
      case kCmMeasureCpuUsage:
        return [this] { return int(Ensemble().GetAudioInOut().IsMeasuring()); };
      case kCmShowControlBox:
        return [this] { return int(Box().IsShown()); };
      case kCmShowHints:
        return [this] { return int(Box().AreHintsOn()); };
      case kCmCloseAllPanels:
        return [this] { return int(Instrument() && Instrument()->GetPanelFrame()); };
      case kCmCloseAllStructures:
        return [this] { return int(Instrument() && Instrument()->GetStructureWindow()); };
      case kCmUndo:
      case kCmRedo:
        return [this] { return Root().GetChildCount(); };
      default:
        return nullptr;
    }
  }

  // Makes sure the step's window stands and the command has something to do.
  void Prepare(const TStep& step) {
    if (!Box().IsShown()) Box().ToggleShow();
    const int command = step.key.command;
    if (command == kCmUndo || command == kCmRedo) {
      Root().InsertModule(kGroupProcessing, kIndexSawtooth, kPlaceAtNewChild, true);
      if (command == kCmRedo) Ensemble().Undo();
    }
    if (!Instrument()) return Fail("the instrument is gone");
    if (command == kCmCloseAllStructures) Instrument()->OpenStructure();
    Instrument()->OpenPanel();
  }

  TWindow* Target(const TStep& step) {
    if (step.inBox) return dynamic_cast<TWindow*>(&Box());
    auto* frame =
        Instrument() ? dynamic_cast<TPanelDecFrame*>(Instrument()->GetPanelFrame()) : nullptr;
    return frame ? &frame->GetPanel() : nullptr;
  }

  std::string Name(const TStep& step) const {
    return std::string(step.inBox ? "control box" : "panel") + ", key " +
           std::to_string(step.key.key) + (step.key.flags & FCONTROL ? " with Ctrl" : "") +
           (step.key.flags & FALT ? " with Alt" : "") + ", command " +
           std::to_string(step.key.command);
  }

  void Next() {
    if (current == steps.size()) return Finish();
    const TStep step = steps[current++];
    Prepare(step);
    QTimer::singleShot(kStepMs, [this, step] { Press(step); });
  }

  void Press(const TStep& step) {
    TWindow* target = Target(step);
    if (!target) {
      Fail(Name(step) + ": no window");
      return Next();
    }
    QWidget* top = target->GetWidget()->window();
    top->activateWindow();
    const bool focused = QTest::qWaitFor(
        [&] {
          if (QApplication::activeWindow() == top) target->SetFocus();
          return TWindow::GetFocusWindow() == target;
        },
        2000);
    if (!focused) Fail(Name(step) + ": the window has no focus");
    const std::function<int()> probe = ProbeFor(step.key.command);
    const int before = probe ? probe() : 0;
    QTest::keyClick(target->GetWidget()->Area(), QtKeyOf(step.key.key), QtModifiersOf(step.key));
    QTimer::singleShot(kStepMs, [this, step, probe, before] {
      if (probe && probe() == before) Fail(Name(step) + ": the command did not run");
      Next();
    });
  }

  void Finish() {
    finished = true;
    xvfb::SaveScreen(screenshots, "keys-xvfb.png");
    Ensemble().MarkSaved();
    window->RouteCommand(CM_EXIT);
  }

  std::string screenshots;
  std::vector<TStep> steps;
  size_t current = 0;
  TEnsembleWindow* window = nullptr;
  std::uint32_t instrumentId = 0;
  int failures = 0;
  bool finished = false;
};

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) return 1;
  const fs::path home = xvfb::PrivateHome("zan_keys_");
  const fs::path song = home / "keys.ens";
  fs::copy_file(argv[1], song);

  TApplication::InitToolkit();
  TKeyRun run(argv[2]);
  QTimer canceller;
  QObject::connect(&canceller, &QTimer::timeout, &CancelModal);
  canceller.start(20);
  QTimer::singleShot(1000, [&] { run.Start(); });
  std::string program = "zandori", file = song.string();
  char* words[] = {program.data(), file.data()};
  const int status = StandaloneMain(2, words);
  fs::remove_all(home);
  std::printf("status %d, keys %s, %d failed\n", status,
              run.Finished() ? "all pressed" : "cut short", run.Failures());
  return status == 0 && run.Finished() && run.Failures() == 0 ? 0 : 1;
}
