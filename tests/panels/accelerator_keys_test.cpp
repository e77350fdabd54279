// Every key of every accelerator table that the panels, the control box and the structure
// windows install, pressed as a key event into a window of each kind that has the focus: a
// panel, the control box, a structure window of its own and the root's structure window (the
// main window's client). Each key runs its command exactly once, and the program goes on.
//
// What a command did is read from what it leaves behind: an undo step, a toggled state, a
// window opened, a dialog shown (the modal ones are cancelled as they appear), a save dialog
// asked for, or a call reaching a stand-in panel frame or structure window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/audio_in_out.h"
#include "model/data_folder.h"
#include "model/files.h"
#include "model/instr.h"
#include "model/kind_ids.h"
#include "model/undo.h"
#include "model/views.h"
#include "panels/ctrl_box.h"
#include "panels/panel_frame.h"
#include "panels/panel_wnd.h"
#include "platform/ui/window_qt.h"
#include "resources/app_menus.h"
#include "resources/command_ids.h"
#include "resources/panel_menus.h"
#include "resources/structure_menus.h"
#include "tests/app/app_fixture.h"

namespace {

constexpr int kSawtooth = 88;

enum class TFocus { Panel, CtrlBox, Structure, Root };

struct TKeyCase {
  TFocus focus;
  TAccelRecord key;
};

// The tables each kind of window answers keys with.
std::vector<TKeyCase> AllCases() {
  std::vector<TKeyCase> cases;
  auto add = [&](TFocus focus, std::span<const TAccelRecord> keys) {
    for (const TAccelRecord& key : keys) cases.push_back({focus, key});
  };
  add(TFocus::Panel, PanelAccelerators()[0].entries);
  add(TFocus::CtrlBox, CtrlBoxAccelerators());
  add(TFocus::Structure, StructureKeys());
  add(TFocus::Root, StructureKeys());
  return cases;
}

std::string CaseName(const testing::TestParamInfo<TKeyCase>& info) {
  static const char* const kFocus[] = {"Panel", "CtrlBox", "Structure", "Root"};
  const TAccelRecord& key = info.param.key;
  std::string name = kFocus[int(info.param.focus)];
  name += key.flags & FCONTROL ? "_Ctrl" : "";
  name += key.flags & FALT ? "_Alt" : "";
  name += "_" + std::to_string(key.key) + "_" + std::to_string(key.command);
  return name;
}

Qt::Key QtKeyOf(unsigned vk) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return Qt::Key(vk);
  switch (vk) {
    case VK_RETURN:
      return Qt::Key_Return;
    case VK_DELETE:
      return Qt::Key_Delete;
    case VK_BACK:
      return Qt::Key_Backspace;
    case VK_NUMPAD0:
      return Qt::Key_0;
    default:
      ADD_FAILURE() << "no key for " << vk;
      return Qt::Key_unknown;
  }
}

Qt::KeyboardModifiers QtModifiersOf(const TAccelRecord& key) {
  Qt::KeyboardModifiers modifiers;
  if (key.flags & FCONTROL) modifiers |= Qt::ControlModifier;
  if (key.flags & FALT) modifiers |= Qt::AltModifier;
  if (key.flags & FSHIFT) modifiers |= Qt::ShiftModifier;
  if (key.key == VK_NUMPAD0) modifiers |= Qt::KeypadModifier;
  return modifiers;
}

// Calls reaching the stand-ins below (they outlive the fixture's windows).
struct TStandInCalls {
  int raised = 0;
  int panelsClosed = 0;
  int structuresClosed = 0;
};
TStandInCalls calls;

class TStandInPanel final : public IPanelDecFrame {
 public:
  ICtrlWnd* CreateControl(KSModul&) override { return nullptr; }
  void Refresh() override {}
  void BringToTop() override { ++calls.raised; }
  void Destroy() override {
    ++calls.panelsClosed;
    delete this;
  }
};

class TStandInStructure final : public IStructureWindow {
 public:
  IShapeWindow* CreateShapeWindow(KSModul&) override { return nullptr; }
  void Refresh() override {}
  KSModul* InsertFromFile(const TStr&) override { return nullptr; }
  void Destroy() override {
    ++calls.structuresClosed;
    delete this;
  }
};

// Counts the modal windows that come up and cancels each.
class TModalCanceller {
 public:
  TModalCanceller() {
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [this] { Check(); });
    timer.start();
  }
  int Count() const { return count; }

 private:
  void Check() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == last) return;
    last = modal;
    ++count;
    for (QPushButton* button : modal->findChildren<QPushButton*>()) {
      if (button->text() == "Cancel") {
        button->click();
        return;
      }
    }
    modal->close();
  }

  QTimer timer;
  QPointer<QWidget> last;
  int count = 0;
};

// What a command leaves behind, read before and after the key; it ran once when the value rose
// by exactly `rise`.
struct TProbe {
  std::function<int()> read;
  int rise = 1;
};

// The ensemble: the root holds a sawtooth, a spare macro (with the stand-ins as its panel and
// structure window) and a macro holding an instrument with two faders and a sawtooth. The
// first fader is selected for the panel, the sawtooths for the structure windows.
class AcceleratorKeys : public AppFixture, public testing::WithParamInterface<TKeyCase> {
 protected:
  void SetUp() override {
    calls = TStandInCalls();
    Start();
    Ensemble().SetUndoType(2);
    KSModul& outer = *Root().InsertModule(kGroupMacro, 0, kPlaceAtNewChild, false);
    KSModul& instrument = *outer.InsertModule(kGroupInstrument, 0, kPlaceAtNewChild, false);
    ids.outer = outer.GetId();
    ids.instrument = instrument.GetId();
    ids.fader =
        instrument.InsertModule(kGroupSources, kSourceFader, kPlaceAtNewChild, false)->GetId();
    ids.secondFader =
        instrument.InsertModule(kGroupSources, kSourceFader, kPlaceAtNewChild, false)->GetId();
    ids.saw = instrument.InsertModule(0, kSawtooth, kPlaceAtNewChild, false)->GetId();
    ids.rootSaw = Root().InsertModule(0, kSawtooth, kPlaceAtNewChild, false)->GetId();
    ids.spare = Root().InsertModule(kGroupMacro, 0, kPlaceAtNewChild, false)->GetId();
    Ensemble().MarkSaved();
    std::filesystem::remove(ClipboardPath().CStr());
    Pump();
  }

  KSModul& Module(std::uint32_t id) {
    KSModul* module = Root().FindById(id);
    EXPECT_NE(module, nullptr) << id;
    return *module;
  }
  KSModul& Instrument() { return Module(ids.instrument); }
  ICtrlBox& Box() { return *window->GetCtrlBox(); }
  int Steps() { return Ensemble().GetUndoHistory().Count(); }
  bool InPanel() const { return GetParam().focus == TFocus::Panel; }
  bool InRoot() const { return GetParam().focus == TFocus::Root; }
  // The level the structure commands work on.
  KSModul& Level() { return InRoot() ? Root() : Instrument(); }
  KSModul& Selected() { return Module(InRoot() ? ids.rootSaw : InPanel() ? ids.fader : ids.saw); }

  // What the command needs before the key: undo steps to undo or redo, a clipboard to paste.
  void Prepare(int command) {
    if (command == kCmUndo || command == kCmRedo) {
      Root().InsertModule(0, kSawtooth, kPlaceAtNewChild, true);
      Root().InsertModule(0, kSawtooth, kPlaceAtNewChild, true);
      if (command == kCmRedo) {
        Ensemble().Undo();
        Ensemble().Undo();
      }
      Pump();
    }
    if (command == kCmStructurePaste || command == kCmPanelPaste) {
      Module(ids.saw).Select();
      Instrument().CopySelectionToFile(ClipboardPath());
      Root().DeselectAll();
    }
    Module(ids.spare).SetPanelFrame(new TStandInPanel);
    Module(ids.spare).SetStructureWindow(new TStandInStructure);
    Root().DeselectAll();
    Selected().Select();
  }

  // The window of the case's kind, opened, with the focus.
  TWindow& FocusWindow() {
    TWindow* target = nullptr;
    switch (GetParam().focus) {
      case TFocus::Panel:
        Instrument().OpenPanel();
        target = &dynamic_cast<TPanelDecFrame*>(Instrument().GetPanelFrame())->GetPanel();
        break;
      case TFocus::CtrlBox:
        target = dynamic_cast<TWindow*>(&Box());
        break;
      case TFocus::Structure:
        Instrument().OpenStructure();
        target = dynamic_cast<TWindow*>(Instrument().GetStructureWindow());
        break;
      case TFocus::Root:
        target = window->GetClientWindow();
        break;
    }
    Pump();
    QWidget* top = target->GetWidget()->window();
    top->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(top));
    target->SetFocus();
    Pump();
    EXPECT_EQ(TWindow::GetFocusWindow(), target);
    return *target;
  }

  TProbe Changed(std::function<bool()> state) {
    const bool before = state();
    return {[state, before] { return int(state() != before); }};
  }
  TProbe Opened(std::function<bool()> open) {
    return {[open] { return int(open()); }};
  }
  TProbe Count(const int& counter) {
    return {[&counter] { return counter; }};
  }
  TProbe UndoSteps() {
    return {[this] { return Steps(); }};
  }

  TProbe ProbeFor(int command) {
    switch (command) {
      case kCmStopAudio:
        return Changed([this] { return Box().IsAudioRunning(); });
      case kCmMeasureCpuUsage:
        return Changed([this] { return Ensemble().GetAudioInOut().IsMeasuring(); });
      case kCmShowControlBox:
        return Changed([this] { return Box().IsShown(); });
      case kCmShowHints:
        return Changed([this] { return Box().AreHintsOn(); });
      case kCmAllPanelsToFront:
        return Count(calls.raised);
      case kCmCloseAllPanels:
        return Count(calls.panelsClosed);
      case kCmCloseAllStructures:
        return Count(calls.structuresClosed);
      case kCmUndo:
        return {[this] { return -Root().GetChildCount(); }};
      case kCmRedo:
        return {[this] { return Root().GetChildCount(); }};
      // The panel's own.
      case kCmPanelLock:
        return Changed([this] { return Instrument().IsPanelLocked(); });
      case kCmPanelMidiLearn:
        return Changed([this] { return Instrument().GetInstr().IsMidiLearn(); });
      case kCmPanelSaveAs:
        return Count(prompter.saveDialogs);
      case kCmPanelStructure:
        return Opened([this] { return Instrument().GetStructureWindow() != nullptr; });
      case kCmPanelParent:
        return Opened([this] { return Module(ids.outer).GetStructureWindow() != nullptr; });
      case kCmPanelSelectAll:
        return Opened([this] { return Module(ids.secondFader).IsSelected(); });
      case kCmPanelCopy:
        return Opened([] { return FileExists(ClipboardPath()) != 0; });
      case kCmPanelSnapshots:
      case kCmPanelProperties:
      case kCmStructureProperties:
        return {[this] { return modals.Count(); }};
      case kCmPanelPaste:
      case kCmPanelDelete:
      case kCmPanelCut:
        return UndoSteps();
      // The structure window's own.
      case kCmStructurePaste:
      case kCmStructureCut:
      case kCmStructureDelete:
      case kCmStructureMono:
      case kCmStructureMute:
        return UndoSteps();
      case kCmStructureCopy:
        return Opened([] { return FileExists(ClipboardPath()) != 0; });
      case kCmStructureSelectAll:
        return Opened([this] { return Level().GetChild(0)->IsSelected(); });
      case kCmStructureSaveAs:
        return {Count(prompter.saveDialogs).read, InRoot() ? 0 : 1};  // the root has no file
      case kCmStructureParent:                                        // the root has no parent
        return {[this] { return int(Module(ids.outer).GetStructureWindow() != nullptr); },
                InRoot() ? 0 : 1};
      case kCmStructurePanel:
        return Opened([this] { return Level().GetPanelFrame() != nullptr; });
      default:
        ADD_FAILURE() << "no probe for command " << command;
        return {[] { return 0; }};
    }
  }

  struct {
    std::uint32_t outer, instrument, fader, secondFader, saw, rootSaw, spare;
  } ids{};
  TModalCanceller modals;
};

TEST_P(AcceleratorKeys, RunItsCommandOnce) {
  const TAccelRecord& key = GetParam().key;
  Prepare(key.command);
  TWindow& target = FocusWindow();
  const TProbe probe = ProbeFor(key.command);
  const int before = probe.read();
  QTest::keyClick(target.GetWidget()->Area(), QtKeyOf(key.key), QtModifiersOf(key));
  for (int i = 0; i < 10; ++i) Pump();
  EXPECT_EQ(probe.read(), before + probe.rise) << CaseName({GetParam(), 0});
  EXPECT_TRUE(window->IsWindow());
}

INSTANTIATE_TEST_SUITE_P(EveryTable, AcceleratorKeys, testing::ValuesIn(AllCases()), CaseName);

}  // namespace
