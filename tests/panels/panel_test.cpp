// The panel of the ensemble with every kind of control: drawing (screenshots of both designs),
// playing with mouse and keys, selecting and moving on the grid, deleting, locking, snapshots
// and MIDI learn, each with its undo steps; where instruments' panels stand again after Undo,
// Redo and saving.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "engine/sources.h"
#include "model/files.h"
#include "model/instr.h"
#include "model/kind_ids.h"
#include "model/ports.h"
#include "model/undo.h"
#include "panels/ctrl_kinds.h"
#include "panels/panel_frame.h"
#include "panels/panel_wnd.h"
#include "panels/snap_dlg.h"
#include "platform/ui/dialog_qt.h"
#include "platform/ui/window_qt.h"
#include "resources/command_ids.h"
#include "resources/control_ids.h"
#include "resources/panel_menus.h"
#include "resources/structure_menus.h"
#include "shell/combo_box_gadget.h"
#include "tests/panels/control_kinds_fixture.h"
#include "tests/support/tstr_printer.h"
#include "tests/ui_test_main.h"

namespace {

// Fader, knob, three button styles, a two- and a three-row switch, the four lamps, both
// meters, a sampler and (last) a macro.
constexpr TKindRow kKinds[] = {
    {kGroupSources, kSourceFader, 0},
    {kGroupSources, kSourceFader, kStyleKnob},
    {kGroupSources, kSourceButton, kStyleTrigger},
    {kGroupSources, kSourceButton, kStyleGate},
    {kGroupSources, kSourceButton, kStyleToggle},
    {kGroupSwitch, kSwitchAudio2, 0},
    {kGroupSwitch, kSwitchAudio3, 0},
    {kGroupProcessing, kIndexAudioLamp, kStyleLampRed},
    {kGroupProcessing, kIndexEventLamp, kStyleLampRed + 1},
    {kGroupProcessing, kIndexAudioLamp, kStyleLampRed + 2},
    {kGroupProcessing, kIndexEventLamp, kStyleLampRed + 3},
    {kGroupProcessing, kIndexAudioMeter, 0},
    {kGroupProcessing, kIndexEventMeter, 0},
    {kGroupProcessing, kIndexSampler, 0},
};

class PanelTest : public ControlKindsFixture {
 protected:
  void SetUp() override {
    Start();
    Ensemble().SetUndoType(2);  // every step, not only the important ones
    AddKinds(kKinds);
    Root().DeselectAll();
    Root().OpenPanel();
    frame = dynamic_cast<TPanelDecFrame*>(Root().GetPanelFrame());
    ASSERT_NE(frame, nullptr);
    Pump();
  }

  TCtrlWnd& Ctrl(int i) { return *dynamic_cast<TCtrlWnd*>(&modules[i]->GetCtrlWnd()); }
  int Steps() { return Ensemble().GetUndoHistory().Count(); }
  IPanelWindow& Panel() { return frame->GetPanel(); }
  // Lays every control out in one row, 8 pixels apart.
  // The whole frame as it shows now (every control painted afresh).
  void Screenshot(const char* name) {
    for (TCtrlWnd* c : Panel().GetControls()) c->Invalidate();
    Panel().Invalidate();
    SaveScreenshot(frame->GetWidget()->grab().toImage(), name);
  }
  void Arrange() {
    int x = 8;
    for (size_t i = 0; i < modules.size(); ++i) {
      modules[i]->SetPosition({x, 8});
      Ctrl(int(i)).Place();
      x += Ctrl(int(i)).GetAreas().window.Width() + 8;
    }
  }

  TPanelDecFrame* frame = nullptr;
};

TEST_F(PanelTest, EveryKindHasAWindowAndBothDesignsAreDrawn) {
  for (size_t i = 0; i < modules.size(); ++i) {
    EXPECT_NE(dynamic_cast<TCtrlWnd*>(&modules[i]->GetCtrlWnd()), nullptr) << i;
  }
  EXPECT_NE(dynamic_cast<TFaderWnd*>(&Ctrl(0)), nullptr);
  EXPECT_NE(dynamic_cast<TMeterWnd*>(&Ctrl(11)), nullptr);
  Arrange();
  frame->MoveWindow({10, 10, 900, 260});
  Pump();
  Screenshot("panel-normal");
  for (KSModul* m : modules) m->SetSmallDesign(true);
  Arrange();
  Pump();
  Screenshot("panel-small");
  EXPECT_EQ(Ctrl(0).GetAreas().window.Width(), 24);
}

TEST_F(PanelTest, AControlWithoutShowControlHasNoWindowArea) {
  modules[0]->SetControlShown(false);
  EXPECT_TRUE(Ctrl(0).GetPanelRect().IsEmpty());
  modules[0]->SetControlShown(true);
  EXPECT_FALSE(Ctrl(0).GetPanelRect().IsEmpty());
}

TEST_F(PanelTest, FaderDragHoldsItsRangeAndEachDragIsOneStep) {
  TCtrlWnd& fader = Ctrl(0);
  const TPoint press = fader.GetAreas().control.TopLeft();
  const int before = Steps();
  const int start = GetCtrlPosition(*modules[0]);
  fader.EvLButtonDown(press);
  fader.EvMouseMove({press.x, press.y - 10});
  fader.EvMouseMove({press.x, press.y - 500});
  EXPECT_EQ(GetCtrlPosition(*modules[0]), modules[0]->GetHighPosition());
  fader.EvLButtonUp({press.x, press.y - 500});
  EXPECT_EQ(Steps(), before + 1);
  fader.EvLButtonDown(press);
  fader.EvMouseMove({press.x, press.y + 1000});
  fader.EvLButtonUp({press.x, press.y + 1000});
  EXPECT_EQ(GetCtrlPosition(*modules[0]), modules[0]->GetLowPosition());
  EXPECT_EQ(Steps(), before + 2);
  Ensemble().Undo();
  Ensemble().Undo();
  EXPECT_EQ(GetCtrlPosition(*modules[0]), start);
}

// A new value range changes the value a fader shows without moving it: its value text is
// repainted at once, not at the next drag.
TEST_F(PanelTest, AFaderShowsItsNewValueWhenItsRangeChanges) {
  KSModul& m = *modules[0];
  TCtrlWnd& fader = Ctrl(0);
  ASSERT_TRUE(m.IsValueShown());
  QWidget& widget = *fader.GetWidget();
  TPaintMarks& marks = fader.GetWidget()->Marks();
  widget.grab();  // painted whole: nothing waits
  ASSERT_TRUE(marks.pending.isEmpty());
  const TRect& v = fader.GetAreas().value;
  SetCtrlRange(m, m.GetLowValue() + 100.0f, m.GetLowPosition(), m.GetHighValue() + 100.0f,
               m.GetHighPosition(), m.GetStepSize());
  EXPECT_TRUE(marks.pending.intersects(QRect(v.left, v.top, v.Width(), v.Height())));
  widget.grab();
  // Nothing changed since: nothing more to paint.
  fader.UpdateControl();
  EXPECT_TRUE(marks.pending.isEmpty());
}

TEST_F(PanelTest, ButtonsPressAndRelease) {
  for (int i : {2, 3, 4}) {
    auto& button = dynamic_cast<TButtonWnd&>(Ctrl(i));
    const TPoint p = button.GetAreas().control.TopLeft();
    button.EvLButtonDown(p);
    EXPECT_TRUE(button.IsPressed()) << i;
    EXPECT_TRUE(button.IsEditing());
    button.EvLButtonUp(p);
    EXPECT_FALSE(button.IsPressed());
  }
  // The Toggle flipped on its press and stays.
  EXPECT_GE(GetCtrlPosition(*modules[4]), 64);
  // A lost focus ends a press: no gate stays held.
  auto& gate = dynamic_cast<TButtonWnd&>(Ctrl(3));
  gate.EvLButtonDown(gate.GetAreas().control.TopLeft());
  gate.EvKillFocus();
  EXPECT_FALSE(gate.IsPressed());
  EXPECT_LT(GetCtrlPosition(*modules[3]), 64);
}

TEST_F(PanelTest, SwitchRowsFollowTheClick) {
  TCtrlWnd& three = Ctrl(6);  // Audio Switch 3 (group 7, index 2)
  const TRect rows = three.GetAreas().control;
  const int n = modules[6]->GetInPortCount();
  ASSERT_GE(n, 2);
  three.EvLButtonDown({5, rows.top + 2});  // the top row is the highest position
  three.EvLButtonUp({5, rows.top + 2});
  EXPECT_EQ(GetCtrlPosition(*modules[6]), n - 1);
  three.EvLButtonDown({5, rows.bottom - 2});
  three.EvLButtonUp({5, rows.bottom - 2});
  EXPECT_EQ(GetCtrlPosition(*modules[6]), 0);
  // A two-position switch in small design is one row that toggles.
  modules[5]->SetSmallDesign(true);
  TCtrlWnd& two = Ctrl(5);
  const int first = GetCtrlPosition(*modules[5]);
  for (int press = 1; press <= 2; ++press) {
    two.EvLButtonDown({3, two.GetAreas().control.top + 3});
    two.EvLButtonUp({3, two.GetAreas().control.top + 3});
    EXPECT_EQ(GetCtrlPosition(*modules[5]), press % 2 ? 1 - first : first);
  }
}

TEST_F(PanelTest, KeysStepAndMoveTheSelectionWithWrap) {
  Panel().MoveSelection(1);  // none selected: the first
  EXPECT_TRUE(modules[0]->IsSelected());
  Panel().MoveSelection(-1);  // before the first: the last
  EXPECT_FALSE(modules[0]->IsSelected());
  EXPECT_TRUE(Panel().GetControls().back()->GetModule().IsSelected());
  Panel().MoveSelection(1);
  EXPECT_TRUE(modules[0]->IsSelected());
  const int before = Steps();
  const int start = GetCtrlPosition(*modules[0]);
  Panel().EvKeyDown(VK_UP, 0);
  Panel().EvKeyDown(VK_UP, 0);
  Panel().EvKeyUp(VK_UP, 0);
  EXPECT_GT(GetCtrlPosition(*modules[0]), start);
  EXPECT_EQ(Steps(), before + 1);  // one step for the run
  const int up = GetCtrlPosition(*modules[0]);
  Panel().EvKeyDown(VK_NEXT, 0);
  Panel().EvKeyUp(VK_NEXT, 0);
  EXPECT_LT(GetCtrlPosition(*modules[0]), up);
  EXPECT_EQ(Steps(), before + 2);
}

TEST_F(PanelTest, LockedPanelSelectsWithoutMovingAndAMoveIsOneStep) {
  Arrange();
  frame->Lock();
  EXPECT_TRUE(Root().IsPanelLocked());
  EXPECT_TRUE(frame->IsButtonPressed(kCmPanelFrameLock));
  TCtrlWnd& lamp = Ctrl(7);
  const TPoint at = modules[7]->GetPosition();
  lamp.EvLButtonDown({1, 1});
  lamp.EvMouseMove({30, 30});
  lamp.EvLButtonUp({30, 30});
  EXPECT_TRUE(modules[7]->IsSelected());
  EXPECT_EQ(modules[7]->GetPosition(), at);
  frame->Lock();
  EXPECT_FALSE(Root().IsPanelLocked());
  // Two selected controls move by (13, -6) in one step, on the grid.
  modules[8]->Select();
  const TPoint at8 = modules[8]->GetPosition();
  const int before = Steps();
  // The mouse's client points are relative to where the lamp stands when each arrives.
  auto client = [&](int dx, int dy) {
    const TPoint now = modules[7]->GetPosition();
    return TPoint(1 + dx - (now.x - at.x), 1 + dy - (now.y - at.y));
  };
  lamp.EvLButtonDown({1, 1});
  lamp.EvMouseMove(client(4, -3));
  lamp.EvMouseMove(client(13, -6));
  lamp.EvLButtonUp(client(13, -6));
  EXPECT_EQ(Steps(), before + 1);
  EXPECT_EQ(modules[7]->GetPosition(), TPoint(RoundMove(at.x + 13), RoundMove(at.y - 6)));
  EXPECT_EQ(modules[8]->GetPosition(), TPoint(RoundMove(at8.x + 13), RoundMove(at8.y - 6)));
}

TEST_F(PanelTest, DeleteFromAControlsMenuIsOneStep) {
  const int before = Steps();
  const int controls = Root().GetPanelControlCount();
  modules[1]->Select();
  modules[2]->Select();
  Ctrl(1).SendMessage(WM_COMMAND, kCmCtrlDelete);
  Pump();
  EXPECT_EQ(Root().GetPanelControlCount(), controls - 2);
  EXPECT_EQ(Steps(), before + 1);
  // Nothing selected: nothing deleted, nothing recorded.
  Root().DeselectAll();
  Panel().DeleteSelected();
  EXPECT_EQ(Steps(), before + 1);
}

TEST_F(PanelTest, MacroFramesFitTheirControlsAndRefuseCutAndCopy) {
  KSModul& macro = AddModule(kGroupMacro, 0);
  KSModul* inner = macro.InsertModule(kGroupSources, kSourceFader, kPlaceAtNewChild, false);
  ASSERT_NE(inner, nullptr);
  auto* frameWnd = dynamic_cast<TMacroWnd*>(&macro.GetCtrlWnd());
  ASSERT_NE(frameWnd, nullptr);
  auto* innerWnd = dynamic_cast<TCtrlWnd*>(&inner->GetCtrlWnd());
  ASSERT_NE(innerWnd, nullptr);
  const TRect outer = frameWnd->GetPanelRect();
  const TRect held = innerWnd->GetPanelRect();
  EXPECT_EQ(outer.left, held.left - 8);
  EXPECT_EQ(outer.top, held.top - 16);
  EXPECT_GE(outer.right, held.right + 8);
  Root().DeselectAll();
  frameWnd->Select(true, true);
  EXPECT_TRUE(inner->IsSelected());  // the frame selects what it holds
  const int before = Steps();
  const int controls = Root().GetPanelControlCount();
  Panel().CutSelected();
  EXPECT_EQ(prompter.Count("You cannot use Cut or Copy with a Macro-Frame."), 1);
  EXPECT_EQ(Steps(), before);
  EXPECT_EQ(Root().GetPanelControlCount(), controls);
}

// Hints answer over a control only: over a fader, or a macro frame's outline and name, but not
// over the panel's background nor the empty inside of a frame.
TEST_F(PanelTest, HintsAnswerOnlyOverAControl) {
  KSModul& macro = AddModule(kGroupMacro, 0);
  KSModul* left = macro.InsertModule(kGroupSources, kSourceFader, kPlaceAtNewChild, false);
  KSModul* right = macro.InsertModule(kGroupSources, kSourceFader, kPlaceAtNewChild, false);
  ASSERT_TRUE(left && right);
  left->SetPosition({400, 300});
  right->SetPosition({600, 300});
  left->SetInfo("Cutoff");
  macro.SetInfo("Filter");
  dynamic_cast<TCtrlWnd&>(left->GetCtrlWnd()).Place();
  dynamic_cast<TCtrlWnd&>(right->GetCtrlWnd()).Place();
  auto& frameWnd = dynamic_cast<TCtrlWnd&>(macro.GetCtrlWnd());
  frameWnd.Place();
  Pump();
  const TRect outer = frameWnd.GetPanelRect();
  const TRect held = dynamic_cast<TCtrlWnd&>(left->GetCtrlWnd()).GetPanelRect();
  ASSERT_LT(held.right + 40, outer.right);  // room inside the frame between the faders
  const TRect label = frameWnd.GetAreas().label;
  struct Case {
    const char* what;
    TPoint at;         // panel client point
    const char* text;  // null: no hint
  };
  const Case cases[] = {
      {"a fader", {held.left + 4, held.top + 4}, "Cutoff"},
      {"the frame's name", {outer.left + label.left + 2, outer.top + label.top + 4}, "Filter"},
      {"the frame's outline", {outer.left + 4, (outer.top + outer.bottom) / 2}, "Filter"},
      {"inside the frame", {held.right + 20, (held.top + held.bottom) / 2}, nullptr},
      {"the background", {outer.right + 40, outer.top}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TPoint screen = Panel().ClientToScreen(c.at);
    EXPECT_EQ(Panel().HintAt(screen), c.text != nullptr);
    TStr text;
    EXPECT_EQ(Panel().GetHintText(text), c.text != nullptr);
    if (c.text) {
      EXPECT_EQ(text, TStr(c.text));
    }
    EXPECT_EQ(Panel().HintStillAt(screen), c.text != nullptr);
    Panel().HintHidden();
  }
}

TEST_F(PanelTest, CopyAndPasteMakeASecondControlWithTheSameSettings) {
  modules[1]->SetName("Wide");
  Root().DeselectAll();
  modules[1]->Select();
  const int controls = Root().GetPanelControlCount();
  const int before = Steps();
  ASSERT_TRUE(Panel().CopySelected());
  EXPECT_EQ(Steps(), before);  // copying changes nothing
  EXPECT_EQ(Root().GetPanelControlCount(), controls);
  Panel().PasteInto(Root());
  ASSERT_EQ(Root().GetPanelControlCount(), controls + 1);
  KSModul* pasted = Root().GetPanelControl(controls);
  EXPECT_STREQ(pasted->GetName().CStr(), "Wide");
  EXPECT_EQ(pasted->GetCtrlStyle(), kStyleKnob);
  EXPECT_NE(dynamic_cast<TFaderWnd*>(&pasted->GetCtrlWnd()), nullptr);
  // Cut: one step, and the control goes.
  Root().DeselectAll();
  pasted->Select();
  Panel().CutSelected();
  EXPECT_EQ(Root().GetPanelControlCount(), controls);
}

TEST_F(PanelTest, SnapshotsFillTheSelectorAndRecallIsOneStep) {
  KInstr& instr = Root().GetInstr();
  EXPECT_FALSE(frame->GetSelector().IsWindowEnabled());
  SetCtrlPosition(*modules[0], 10);
  instr.StoreSnapshot(0, "Soft");
  SetCtrlPosition(*modules[0], 90);
  instr.StoreSnapshot(4, "Loud");
  frame->FillSelector();
  EXPECT_TRUE(frame->GetSelector().IsWindowEnabled());
  EXPECT_EQ(frame->GetSelector().GetCount(), 2);
  EXPECT_STREQ(frame->GetSelector().GetText().CStr(), "5 - Loud");
  const int before = Steps();
  frame->GetSelector().SetSelIndex(0);
  frame->CmRecall();
  EXPECT_EQ(GetCtrlPosition(*modules[0]), 10);
  EXPECT_EQ(Steps(), before + 1);
  SetCtrlPosition(*modules[0], 50);
  frame->CmReload();
  EXPECT_EQ(GetCtrlPosition(*modules[0]), 10);
  EXPECT_EQ(Steps(), before + 1);
}

// A snapshot chosen from the selector with the keyboard, as a user does: once recalled, the
// focus is back on the panel, whose keys play notes (not in the selector, whose keys would
// choose further snapshots).
TEST_F(PanelTest, RecallFromTheSelectorGivesTheFocusBackToThePanel) {
  KInstr& instr = Root().GetInstr();
  SetCtrlPosition(*modules[0], 10);
  instr.StoreSnapshot(0, "Soft");
  SetCtrlPosition(*modules[0], 90);
  instr.StoreSnapshot(4, "Loud");
  frame->FillSelector();
  QWidget* top = frame->GetWidget()->window();
  top->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(top));
  TComboBoxAsGadget& selector = frame->GetSelector();
  selector.SetFocus();
  Pump();
  ASSERT_EQ(TWindow::GetFocusWindow(), &selector);
  // The keys reach the box inside the gadget, which holds the focus.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  Pump();
  EXPECT_EQ(GetCtrlPosition(*modules[0]), 10);
  EXPECT_EQ(TWindow::GetFocusWindow(), &Panel());
}

TEST_F(PanelTest, MidiLearnArmsTheLastClickedElement) {
  TCtrlWnd& fader = Ctrl(0);
  fader.EvLButtonDown({1, 1});
  fader.EvLButtonUp({1, 1});
  frame->ToggleMidiLearn();
  EXPECT_TRUE(Root().GetInstr().IsMidiLearn());
  EXPECT_TRUE(frame->IsButtonPressed(kCmPanelFrameLearn));
  // What the mailbox's drain does once the MIDI thread took the flag.
  ASSERT_TRUE(Root().GetInstr().TakeMidiLearn());
  Ensemble().SetUnmodified();
  ApplyLearntController(Root(), 7);
  frame->ShowMidiLearn();
  EXPECT_TRUE(modules[0]->IsRemote());
  EXPECT_FALSE(frame->IsButtonPressed(kCmPanelFrameLearn));
  EXPECT_FALSE(Ensemble().IsUnmodified());
}

TEST_F(PanelTest, MidiLearnWithoutAnArmedElementChangesNothing) {
  modules[2]->SetRemote(true);
  SetSourceNumber(*modules[2], 7);
  Root().GetInstr().SetLearnTarget(0);
  ApplyLearntController(Root(), 7);
  EXPECT_TRUE(modules[2]->IsRemote());
}

}  // namespace

namespace {

TEST_F(PanelTest, SnapshotDialogRefusesNumbersOutsideItsRangeAndStores) {
  TSnapPropDlg dialog(*frame);
  ASSERT_TRUE(dialog.Create());
  auto* number = qobject_cast<QLineEdit*>(DialogItemWidget(dialog, kIdcSnapNumber));
  auto* name = qobject_cast<QLineEdit*>(DialogItemWidget(dialog, kIdcSnapName));
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->text(), "1");
  EXPECT_EQ(name->text(), "Snap 1");
  SaveScreenshot(dialog.GetWidget()->grab().toImage(), "panel-snapshots");
  const int before = Steps();
  for (const char* bad : {"0", "129"}) {
    number->setText(bad);
    dialog.Store();
    EXPECT_TRUE(dialog.IsWindow()) << bad;
  }
  EXPECT_EQ(prompter.Count("The snapshot number has to be between 1 and 128."), 2);
  EXPECT_EQ(Steps(), before);
  number->setText("3");
  name->setText("Bright");
  dialog.Store();
  EXPECT_TRUE(Root().GetInstr().IsSnapshotStored(2));
  EXPECT_STREQ(Root().GetInstr().GetSnapshotName(2).CStr(), "Bright");
  EXPECT_EQ(Steps(), before + 1);
  EXPECT_STREQ(frame->GetSelector().GetText().CStr(), "3 - Bright");
}

}  // namespace

namespace {

// The instrument takes the file's name only when the file was written.
TEST_F(PanelTest, SaveInstrumentNamesTheModuleOnlyAfterSuccess) {
  KSModul& instrument = AddModule(kGroupInstrument, 0);
  prompter.savePath = PathOf("no such folder/piano.ins");
  Panel().SaveModule(instrument);
  EXPECT_TRUE(instrument.GetFileName().IsEmpty());
  prompter.savePath = PathOf("piano.ins");
  Panel().SaveModule(instrument);
  EXPECT_STREQ(instrument.GetFileName().CStr(), "piano.ins");
}

}  // namespace

namespace {

class EmptyPanel : public AppFixture {};

// The tool bar's Structure button opens the structure window of the panel's instrument.
TEST_F(PanelTest, StructureOpensTheInstrumentsStructureWindow) {
  KSModul& instrument = AddModule(kGroupInstrument, 0);
  instrument.OpenPanel();
  auto* own = dynamic_cast<TPanelDecFrame*>(instrument.GetPanelFrame());
  ASSERT_NE(own, nullptr);
  ASSERT_EQ(instrument.GetStructureWindow(), nullptr);
  own->RouteCommand(kCmPanelFrameStructure);
  Pump();
  EXPECT_NE(instrument.GetStructureWindow(), nullptr);
}

// Another window taking the mouse during a press or a move (a dialog, a menu) ends it as a
// release would: the gate opens, and the next move moves nothing.
TEST_F(PanelTest, ALostMouseEndsThePressAndTheMove) {
  auto& gate = dynamic_cast<TButtonWnd&>(Ctrl(3));
  const TPoint p = gate.GetAreas().control.TopLeft();
  gate.EvLButtonDown(p);
  ASSERT_TRUE(gate.IsPressed());
  ASSERT_EQ(TWindow::GetCaptureWindow(), &gate);
  Panel().SetCapture();
  gate.EvMouseMove(p);
  EXPECT_FALSE(gate.IsPressed());
  EXPECT_FALSE(gate.IsEditing());
  EXPECT_LT(GetCtrlPosition(*modules[3]), 64);
  Panel().ReleaseCapture();

  Arrange();
  TCtrlWnd& lamp = Ctrl(7);
  const TPoint at = modules[7]->GetPosition();
  lamp.EvLButtonDown({1, 1});
  Panel().SetCapture();
  lamp.EvMouseMove({41, 41});
  lamp.EvMouseMove({41, 41});
  EXPECT_EQ(modules[7]->GetPosition(), at);
  Panel().ReleaseCapture();

  // The panel's band ends too: later moves select nothing.
  Root().DeselectAll();
  Panel().EvLButtonDown({2, 2});
  ASSERT_EQ(TWindow::GetCaptureWindow(), &Panel());
  frame->SetCapture();
  Panel().EvMouseMove({2000, 2000});
  Panel().EvMouseMove({2000, 2000});
  EXPECT_TRUE(Panel().GetOverlay().empty());
  for (KSModul* m : modules) EXPECT_FALSE(m->IsSelected());
  frame->ReleaseCapture();
}

// The tool bar stands at the frame's top, right above the panel, and every button has its tip.
TEST_F(PanelTest, ToolBarStandsAtTheTopWithItsTips) {
  QWidget* top = frame->GetWidget();
  QWidget* selector = frame->GetSelector().GetWidget();
  QWidget* panel = Panel().GetWidget();
  EXPECT_LT(selector->mapTo(top, QPoint(0, 0)).y(), 8);
  EXPECT_LE(panel->mapTo(top, QPoint(0, 0)).y(), frame->GetToolBar().GetWidget()->height());
  const std::pair<int, const char*> tips[] = {
      {kCmPanelFrameRecall, "Recall Snapshot"},
      {kCmPanelFrameSnapshots, "Store, Delete or Rename Snapshot... (Ctrl+T)"},
      {kCmPanelFrameReload, "Reload Last Snapshot"},
      {kCmPanelFrameLearn, "MIDI Learn (Ctrl+I)"},
      {kCmPanelFrameLock, "Lock (Ctrl+L)"},
      {kCmPanelFrameStructure, "Goto Structure (Ctrl+S)"},
      {kCmPanelFrameProperties, "Instrument Properties... (Ctrl+O)"},
      {kCmPanelFrameSave, "Save Instrument... (Ctrl+E)"},
      {kCmPanelFrameOnTop, "Always On Top"},
  };
  for (const auto& [id, tip] : tips) {
    TGadget* gadget = frame->GetToolBar().GadgetWithId(id);
    ASSERT_NE(gadget, nullptr) << id;
    EXPECT_EQ(gadget->GetToolTip(), tip) << id;
  }
}

// A click in a row's label box, then Properties: the port dialog of that row's in-port.
TEST_F(PanelTest, SwitchRowLabelOpensItsPortDialog) {
  TCtrlWnd& three = Ctrl(6);
  const TRect row = {three.GetAreas().control.left, three.GetAreas().control.top + 16,
                     three.GetAreas().control.right, three.GetAreas().control.top + 32};
  const TPoint label(row.right - 10, row.top + 8);
  three.EvLButtonDown(label);
  three.EvLButtonUp(label);
  QString caption;
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    caption = modal->windowTitle();
    for (QPushButton* button : modal->findChildren<QPushButton*>()) {
      if (button->text() == "Cancel") button->click();
    }
  });
  three.SendMessage(WM_COMMAND, kCmCtrlProperties);
  EXPECT_EQ(caption.toStdString(), (modules[6]->GetInPort(1)->GetName() + " - Properties").CStr());
}

TEST_F(EmptyPanel, ArrowsAndDeleteOnAPanelWithoutControlsDoNothing) {
  Start();
  Root().OpenPanel();
  auto* frame = dynamic_cast<TPanelDecFrame*>(Root().GetPanelFrame());
  ASSERT_NE(frame, nullptr);
  const int steps = Ensemble().GetUndoHistory().Count();
  frame->GetPanel().MoveSelection(1);
  frame->GetPanel().MoveSelection(-1);
  frame->GetPanel().DeleteSelected();
  frame->GetPanel().CutSelected();
  EXPECT_TRUE(frame->GetPanel().GetControls().empty());
  EXPECT_EQ(Ensemble().GetUndoHistory().Count(), steps);
  EXPECT_FALSE(frame->GetPanel().CopySelected());
}

// New controls inserted from the panel's menu without a click between them stand apart; the
// first at the insert point.
TEST_F(EmptyPanel, InsertedControlsDoNotPileUp) {
  Start();
  Root().OpenPanel();
  auto* frame = dynamic_cast<TPanelDecFrame*>(Root().GetPanelFrame());
  ASSERT_NE(frame, nullptr);
  IPanelWindow& panel = frame->GetPanel();
  panel.EvLButtonDown({41, 30});
  panel.EvLButtonUp({41, 30});
  // Fader, Fader, Button, Knob.
  for (int id : {kCmPanelFirstInsert, kCmPanelFirstInsert, kCmPanelFirstInsert + 2,
                 kCmPanelFirstInsert + 1}) {
    ASSERT_TRUE(panel.RouteCommand(id));
  }
  Pump();
  const std::vector<TCtrlWnd*> controls = panel.GetControls();
  ASSERT_EQ(controls.size(), 4u);
  EXPECT_EQ(controls[0]->GetPanelRect().TopLeft(), TPoint(40, 32));
  for (size_t i = 0; i < controls.size(); ++i) {
    for (size_t j = i + 1; j < controls.size(); ++j) {
      EXPECT_FALSE(controls[i]->GetPanelRect().Overlaps(controls[j]->GetPanelRect()))
          << i << " and " << j;
    }
  }
  frame->MoveWindow({0, 0, 320, 260});
  Pump();
  SaveScreenshot(frame->GetWidget()->grab().toImage(), "panel-inserts");
}

// Each item of the panel's "New" menu inserts what the structure editor's item of the same
// text inserts, the Knob as a Fader in knob style; so does the hidden command between the
// switches and the lamps, the Comment.
TEST_F(EmptyPanel, NewControlsAreTheStructureEditorsPanelKinds) {
  Start();
  Root().OpenPanel();
  auto* frame = dynamic_cast<TPanelDecFrame*>(Root().GetPanelFrame());
  ASSERT_NE(frame, nullptr);
  std::vector<std::pair<int, std::string>> items = {{kCmPanelFirstInsert + 17, "Comment"}};
  for (const TMenuResource& menu : PanelMenus()) {
    if (menu.id != kPanelMenuId) continue;
    for (const TMenuRecord& line : menu.lines) {
      if (line.line != TMenuLine::Item || line.id < kCmPanelFirstInsert ||
          line.id > kCmPanelLastInsert) {
        continue;
      }
      std::string text = line.text;
      std::erase(text, '&');
      items.emplace_back(line.id, text);
    }
  }
  EXPECT_EQ(items.size(), size_t(kCmPanelLastInsert - kCmPanelFirstInsert + 1));
  for (const auto& [id, text] : items) {
    SCOPED_TRACE(text);
    const TInsertBinding* binding = nullptr;
    for (const TInsertBinding& b : InsertBindings()) {
      if (text == b.text) binding = &b;
    }
    ASSERT_NE(binding, nullptr);
    ASSERT_TRUE(frame->GetPanel().RouteCommand(id));
    const KSModul& added = *Root().GetChild(Root().GetChildCount() - 1);
    EXPECT_EQ(added.GetGroup(), binding->group);
    EXPECT_EQ(added.GetIndex(), binding->index);
    EXPECT_EQ(added.GetCtrlStyle() == kStyleKnob, text == "Knob");
  }
}

}  // namespace

namespace {

// Panels of instruments that stand where a test put them.
class PanelPlacement : public AppFixture {
 protected:
  void SetUp() override {
    Start();
    Ensemble().SetUndoType(2);
  }
  KSModul& Instrument() {
    KSModul& instrument = AddModule(kGroupInstrument, 0);
    instrument.InsertModule(kGroupSources, kSourceFader, kPlaceAtNewChild, false);
    return instrument;
  }
  TPanelDecFrame* Frame(std::uint32_t id) {
    KSModul* module = Root().FindById(id);
    return module ? dynamic_cast<TPanelDecFrame*>(module->GetPanelFrame()) : nullptr;
  }
  // Opens the module's panel and puts it at `place`.
  TPanelDecFrame& OpenAt(KSModul& module, const TRect& place) {
    module.OpenPanel();
    TPanelDecFrame* frame = Frame(module.GetId());
    EXPECT_NE(frame, nullptr);
    frame->MoveWindow(place);
    Pump();
    return *frame;
  }
  void Focus(TPanelDecFrame& frame) {
    QWidget* top = frame.GetWidget();
    top->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(top));
    frame.GetPanel().SetFocus();
    Pump();
  }
  int Stamp(std::uint32_t id) { return Frame(id)->GetPanel().GetFocusStamp(); }
};

// An edit, then Undo and Redo: the open panel comes back, where and as large as it was when
// the edit was undone.
TEST_F(PanelPlacement, UndoAndRedoReopenAnOpenPanelWhereItStood) {
  KSModul& instrument = Instrument();
  const std::uint32_t id = instrument.GetId();
  const TRect place(120, 90, 120 + 560, 90 + 330);
  OpenAt(instrument, place);
  Root().InsertModule(kGroupProcessing, kIndexSawtooth, kPlaceAtNewChild, true);
  Ensemble().Undo();
  Pump();
  ASSERT_NE(Frame(id), nullptr);
  EXPECT_EQ(Frame(id)->GetWindowRect(), place);
  Ensemble().Redo();
  Pump();
  ASSERT_NE(Frame(id), nullptr);
  EXPECT_EQ(Frame(id)->GetWindowRect(), place);
}

// The panel used last reopens last, in front of the others.
TEST_F(PanelPlacement, UndoReopensThePanelUsedLastInFront) {
  const std::uint32_t a = Instrument().GetId(), b = Instrument().GetId();
  OpenAt(*Root().FindById(a), {40, 40, 640, 340});
  OpenAt(*Root().FindById(b), {80, 80, 680, 380});
  for (const std::uint32_t last : {a, b}) {
    const std::uint32_t other = last == a ? b : a;
    Focus(*Frame(other));
    Focus(*Frame(last));
    Root().InsertModule(kGroupProcessing, kIndexSawtooth, kPlaceAtNewChild, true);
    Ensemble().Undo();
    Pump();
    ASSERT_NE(Frame(a), nullptr);
    ASSERT_NE(Frame(b), nullptr);
    EXPECT_GT(Stamp(last), Stamp(other)) << (last == a ? "first" : "second");
  }
}

// Saving stores the place of a panel that is still open; opening the file shows it there.
TEST_F(PanelPlacement, SavingKeepsAnOpenPanelsPlace) {
  const TRect place(150, 110, 150 + 580, 110 + 320);
  OpenAt(Instrument(), place);
  const TStr path = PathOf("placed.ens");
  ASSERT_TRUE(Ensemble().SaveEnsemble(path));
  ASSERT_TRUE(Ensemble().OpenEnsemble(path, kFileEnsemble));
  Pump();
  KSModul* instrument = nullptr;
  for (int i = 0; i < Root().GetChildCount(); ++i) {
    if (Root().GetChild(i)->IsGroup(kGroupInstrument)) instrument = Root().GetChild(i);
  }
  ASSERT_NE(instrument, nullptr);
  ASSERT_NE(instrument->GetPanelFrame(), nullptr);
  EXPECT_EQ(dynamic_cast<TPanelDecFrame*>(instrument->GetPanelFrame())->GetWindowRect(), place);
}

}  // namespace
