// The structure window in the running application: inserting every kind, boxes, selection
// by clicks and bands, dragging boxes and wires, the clipboard, delete, mute, the audio guard.
#include "structure/structure_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/mod_dlg_classes.h"
#include "model/catalogue.h"
#include "model/data_folder.h"
#include "model/files.h"
#include "model/instr.h"
#include "model/kind_ids.h"
#include "model/ports.h"
#include "model/undo.h"
#include "model/wire.h"
#include "panels/ctrl_wnd.h"
#include "panels/panel_frame.h"
#include "platform/ui/window_qt.h"
#include "resources/command_ids.h"
#include "resources/structure_menus.h"
#include "shell/hint.h"
#include "structure/port_prop_dlg.h"
#include "structure/port_window.h"
#include "structure/shape_window.h"
#include "structure/structure_editor_prefs.h"
#include "tests/app/app_fixture.h"
#include "tests/dialogs/settings_fixture.h"
#include "tests/ui_test_main.h"

namespace {

// The "Modules" command that inserts the kind (group, index).
int InsertCommandOf(int group, int index) {
  return FindKindUiTraits(group, index).insert.id;
}

class StructureWindowTest : public AppFixture {
 public:
  void SetUp() override {
    Start();
    Ensemble().SetUndoType(2);  // every step is recorded
  }

  TStructureWindow& Client() {
    auto* client = dynamic_cast<TStructureWindow*>(Root().GetStructureWindow());
    EXPECT_NE(client, nullptr);
    return *client;
  }
  bool Command(int id) { return Client().RouteCommand(id); }
  bool ClientEnabled(int id) {
    TCommandEnabler enabler(id);
    Client().RouteCommandEnable(enabler);
    return enabler.IsEnabled();
  }
  KSModul& Insert(int group, int index, TPoint at) {
    Root().SetInsertPosition(at);
    KSModul* child = Root().InsertModule(group, index, kPlaceAtNewChild, false);
    EXPECT_NE(child, nullptr);
    Pump();
    return *child;
  }
  ShapeWindow& Box(const KSModul& module) { return *Client().BoxOf(module); }
  PortWindow& Port(const KSModul& module, bool in, int number) {
    for (TWindow* child : Box(module).GetChildren()) {
      auto* port = dynamic_cast<PortWindow*>(child);
      if (port && port->IsIn() == in &&
          &port->GetPort() ==
              (in ? static_cast<KPort*>(module.GetInPort(number)) : module.GetOutPort(number))) {
        return *port;
      }
    }
    ADD_FAILURE() << "no port window";
    return *static_cast<PortWindow*>(nullptr);
  }
  static QWidget* Widget(const TWindow& window) { return window.GetWidget()->Area(); }
  static void Click(const TWindow& window, QPoint at, Qt::KeyboardModifiers keys = {}) {
    QTest::mouseClick(Widget(window), Qt::LeftButton, keys, at);
    Pump();
  }
  // Press in `window`, move to `to` (in its coordinates) with the button held, release there.
  static void Drag(const TWindow& window, QPoint from, QPoint to) {
    QWidget* widget = Widget(window);
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), widget->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
    Pump();
  }
  int UndoCount() { return Ensemble().GetUndoHistory().Count(); }
  // Presses the left button on `from` at `at`, moves with it held to `to` in `over` and
  // releases there. The events go to the pressed window, as the window system delivers them
  // while the button is held.
  static void DragAcross(const TWindow& from, QPoint at, const TWindow& over, QPoint to) {
    QWidget* pressed = Widget(from);
    const QPoint global = Widget(over)->mapToGlobal(to);
    const QPoint local = pressed->mapFromGlobal(global);
    QTest::mousePress(pressed, Qt::LeftButton, {}, at);
    QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(global), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pressed, &move);
    QTest::mouseRelease(pressed, Qt::LeftButton, {}, local);
    Pump();
  }
  // The box rectangles of the root's children.
  std::vector<TRect> BoxRects() {
    std::vector<TRect> rects;
    for (int i = 0; i < Root().GetChildCount(); ++i) {
      const ShapeWindow& box = Box(*Root().GetChild(i));
      const TSize size = box.GetLayout().size;
      rects.emplace_back(box.GetPlace(),
                         TPoint(box.GetPlace().x + size.cx, box.GetPlace().y + size.cy));
    }
    return rects;
  }
};

// The indexes of two rectangles of `rects` that overlap, or none.
std::string Overlapping(const std::vector<TRect>& rects) {
  for (size_t i = 0; i < rects.size(); ++i) {
    for (size_t j = i + 1; j < rects.size(); ++j) {
      if (rects[i].Overlaps(rects[j])) return std::to_string(i) + " and " + std::to_string(j);
    }
  }
  return "";
}

TEST_F(StructureWindowTest, TheClientShowsTheRootWithBoxesForItsChildren) {
  EXPECT_EQ(&Client().GetModule(), &Root());
  ASSERT_GT(Root().GetChildCount(), 0);  // the audio modules
  for (int i = 0; i < Root().GetChildCount(); ++i) {
    EXPECT_NE(Client().BoxOf(*Root().GetChild(i)), nullptr);
  }
}

// Every insert command inserts its kind at the insert position with one "Insert Module" step.
TEST_F(StructureWindowTest, EveryInsertCommandInsertsItsKindWithOneStep) {
  KSModul& macro = Insert(kGroupMacro, 0, TPoint(400, 300));
  macro.OpenStructure();
  Pump();
  auto* inside = dynamic_cast<TStructureWindow*>(macro.GetStructureWindow());
  ASSERT_NE(inside, nullptr);
  for (const TInsertBinding& binding : InsertBindings()) {
    const bool terminal = binding.group == kGroupInTerminal || binding.group == kGroupOutTerminal;
    TStructureWindow& window = terminal ? *inside : Client();
    KSModul& module = window.GetModule();
    const int before = module.GetChildCount();
    Ensemble().MarkSaved();  // an empty history
    module.SetInsertPosition(TPoint(120, 80));
    ASSERT_TRUE(window.RouteCommand(binding.id)) << binding.text;
    ASSERT_EQ(module.GetChildCount(), before + 1) << binding.text;
    KSModul& child = *module.GetChild(before);
    EXPECT_EQ(child.GetGroup(), binding.group) << binding.text;
    EXPECT_EQ(child.GetIndex(), binding.index) << binding.text;
    if (!terminal) {
      EXPECT_EQ(child.GetBoxPosition(), TPoint(120, 80)) << binding.text;
    }
    EXPECT_EQ(UndoCount(), 1) << binding.text;
    EXPECT_GE(MenuText(kCmUndo).Find("Insert Module"), 0) << binding.text;
    EXPECT_NE(window.BoxOf(child), nullptr) << binding.text;
    module.DeleteChild(&child, false);
  }
}

// The insert table offers every kind that has an insert command once, under that command, and
// each such kind has a property dialog; the Knob, a second command for the Fader, is the one
// item that is no kind's own.
TEST(InsertTable, EveryOfferedKindHasOneCommandAndADialogClass) {
  std::map<std::pair<int, int>, std::vector<int>> commands;
  for (const TInsertBinding& binding : InsertBindings()) {
    commands[{binding.group, binding.index}].push_back(binding.id);
    EXPECT_EQ(FindInsertBinding(binding.id), &binding) << binding.text;
    EXPECT_NE(ModDlgClassOf(binding.group, binding.index), nullptr) << binding.text;
  }
  EXPECT_EQ(InsertBindings().size(), 188u);
  for (const KindGroup& group : kKindGroups) {
    for (int index = 0; index < group.count; ++index) {
      const int id = FindKindUiTraits(group.group, index).insert.id;
      std::vector<int> expected;
      if (id != 0) expected.push_back(id);
      if (group.group == kGroupSources && index == kSourceFader) expected.push_back(kCmInsertKnob);
      EXPECT_EQ(commands[std::pair(group.group, index)], expected) << group.group << "/" << index;
    }
  }
}

TEST_F(StructureWindowTest, KnobIsAFaderNamedKnobWithStyleTwo) {
  ASSERT_TRUE(Command(FindKindUiTraits(kGroupSources, kSourceFader).insert.id));
  KSModul& fader = *Root().GetChild(Root().GetChildCount() - 1);
  ASSERT_TRUE(Command(kCmInsertKnob));
  KSModul& knob = *Root().GetChild(Root().GetChildCount() - 1);
  EXPECT_TRUE(knob.IsType(fader.GetGroup(), fader.GetIndex()));
  EXPECT_EQ(knob.GetName(), "Knob");
  EXPECT_EQ(knob.GetCtrlStyle(), kStyleKnob);
  EXPECT_NE(fader.GetName(), "Knob");
}

TEST_F(StructureWindowTest, TerminalsAreGreyAtTheRootSaveAsAndParentToo) {
  for (int group : {kGroupInTerminal, kGroupOutTerminal}) {
    for (int index : {kTerminalPolyAudio, kTerminalPolyEvent}) {
      EXPECT_FALSE(ClientEnabled(InsertCommandOf(group, index))) << group << "/" << index;
    }
  }
  for (int id : {kCmStructureSaveAs, kCmStructureParent}) EXPECT_FALSE(ClientEnabled(id)) << id;
  EXPECT_TRUE(ClientEnabled(InsertCommandOf(kGroupProcessing, kIndexSawtooth)));
}

// Box layout of one module: multiples of 8, the name fits inside the frame, every port window
// holds its label, ports and icon inside and apart.
void ExpectBoxLaidOut(const ShapeWindow& box, const std::string& what) {
  const KSModul& module = box.GetModule();
  const TBoxLayout& layout = box.GetLayout();
  EXPECT_EQ(layout.size.cx % 8, 0) << what;
  EXPECT_EQ(layout.size.cy % 8, 0) << what;
  EXPECT_LE(BoxTextWidth(module.GetName()) + 4, layout.nameArea.Width()) << what;
  EXPECT_LE(layout.nameArea.right, layout.size.cx - 2) << what;
  std::vector<TRect> parts = layout.inPorts;
  parts.insert(parts.end(), layout.outPorts.begin(), layout.outPorts.end());
  for (int i = 0; i < module.GetInPortCount(); ++i) {
    const TStr& label = module.GetInPort(i)->GetName();
    if (!label.IsEmpty()) {
      EXPECT_GE(layout.inPorts[i].Width(), 10 + BoxTextWidth(label)) << what;
    }
  }
  for (int i = 0; i < module.GetOutPortCount(); ++i) {
    const TStr& label = module.GetOutPort(i)->GetName();
    if (!label.IsEmpty()) {
      EXPECT_GE(layout.outPorts[i].Width(), 10 + BoxTextWidth(label)) << what;
    }
  }
  if (layout.icon) {
    parts.emplace_back(layout.iconPlace, TPoint(layout.iconPlace.x + layout.iconSize.cx,
                                                layout.iconPlace.y + layout.iconSize.cy));
    // The name does not run under the picture.
    if (layout.iconPlace.y < layout.nameArea.bottom) {
      EXPECT_GE(layout.nameArea.left, layout.iconPlace.x + layout.iconSize.cx) << what;
    }
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    EXPECT_GE(parts[i].left, 0) << what;
    EXPECT_LE(parts[i].right, layout.size.cx) << what;
    EXPECT_LE(parts[i].bottom, layout.size.cy) << what;
    for (std::size_t j = i + 1; j < parts.size(); ++j) {
      EXPECT_FALSE(parts[i].Overlaps(parts[j])) << what << " parts " << i << ", " << j;
    }
  }
}

// Every kind of the menu, and the Audio In and Out the ensemble starts with.
TEST_F(StructureWindowTest, EveryBoxHoldsItsNameAndPortsOnTheGrid) {
  for (int i = 0; i < Root().GetChildCount(); ++i) {
    ExpectBoxLaidOut(Box(*Root().GetChild(i)), Root().GetChild(i)->GetName().CStr());
  }
  for (const TInsertBinding& binding : InsertBindings()) {
    if (binding.group == kGroupInTerminal || binding.group == kGroupOutTerminal) continue;
    ASSERT_TRUE(Command(binding.id));
    KSModul& child = *Root().GetChild(Root().GetChildCount() - 1);
    ExpectBoxLaidOut(Box(child), binding.text);
    Root().DeleteChild(&child, false);
  }
}

TEST_F(StructureWindowTest, ClicksSelectAndCtrlClicksAdd) {
  KSModul& a = Insert(kGroupProcessing, kIndexSawtooth, TPoint(100, 100));
  KSModul& b = Insert(kGroupProcessing, kIndexSawtooth, TPoint(200, 100));
  KSModul& c = Insert(kGroupProcessing, kIndexSawtooth, TPoint(300, 100));
  Root().DeselectAll();  // an inserted module comes selected
  Click(Box(a), QPoint(20, 4));
  EXPECT_TRUE(a.IsSelected());
  Click(Box(b), QPoint(20, 4), Qt::ControlModifier);
  EXPECT_TRUE(a.IsSelected());
  EXPECT_TRUE(b.IsSelected());
  Click(Box(c), QPoint(20, 4));
  EXPECT_FALSE(a.IsSelected());
  EXPECT_FALSE(b.IsSelected());
  EXPECT_TRUE(c.IsSelected());
  Click(Box(c), QPoint(20, 4), Qt::ControlModifier);
  EXPECT_FALSE(c.IsSelected());
}

// A band selects the boxes wholly inside it, whichever way it is dragged; the click that
// starts it sets the insert position on the grid.
TEST_F(StructureWindowTest, BandsSelectInEveryDirection) {
  KSModul& a = Insert(kGroupProcessing, kIndexSawtooth, TPoint(200, 200));
  const TRect box(a.GetBoxPosition(), TPoint(a.GetBoxPosition().x + Box(a).GetLayout().size.cx,
                                             a.GetBoxPosition().y + Box(a).GetLayout().size.cy));
  const QPoint corners[2] = {QPoint(box.left - 10, box.top - 10),
                             QPoint(box.right + 10, box.bottom + 10)};
  const std::pair<QPoint, QPoint> bands[] = {
      {corners[0], corners[1]},
      {corners[1], corners[0]},
      {QPoint(corners[1].x(), corners[0].y()), QPoint(corners[0].x(), corners[1].y())},
      {QPoint(corners[0].x(), corners[1].y()), QPoint(corners[1].x(), corners[0].y())},
  };
  for (const auto& [from, to] : bands) {
    Click(Client(), QPoint(13, 18));
    EXPECT_FALSE(a.IsSelected());
    EXPECT_EQ(Root().GetInsertPosition(), TPoint(12, 20));
    Drag(Client(), from, to);
    EXPECT_TRUE(a.IsSelected()) << from.x() << "," << from.y();
    EXPECT_TRUE(Client().GetOverlay().empty());
  }
}

TEST_F(StructureWindowTest, AGroupDragMovesEveryBoxByTheOffsetWithOneStep) {
  KSModul& a = Insert(kGroupProcessing, kIndexSawtooth, TPoint(100, 100));
  KSModul& b = Insert(kGroupProcessing, kIndexSawtooth, TPoint(100, 200));
  KSModul& c = Insert(kGroupProcessing, kIndexSawtooth, TPoint(240, 160));
  a.Select();
  b.Select();
  c.Select();
  const int steps = UndoCount();
  Drag(Box(a), QPoint(10, 5), QPoint(10 + 13, 5 - 6));
  // 94 / 4 = 23.5 goes away from zero: 96.
  EXPECT_EQ(a.GetBoxPosition(), TPoint(112, 96));
  EXPECT_EQ(b.GetBoxPosition(), TPoint(112, 196));
  EXPECT_EQ(c.GetBoxPosition(), TPoint(252, 156));
  EXPECT_EQ(Box(c).GetPlace(), TPoint(252, 156));
  EXPECT_EQ(UndoCount(), steps + 1);
}

// A box dragged beyond the right edge scrolls the view while the mouse stays there: the other
// boxes move left with the view, the dragged one stays under the mouse and lands there.
TEST_F(StructureWindowTest, ABoxDragBeyondTheEdgeScrollsTheView) {
  KSModul& a = Insert(kGroupProcessing, kIndexSawtooth, TPoint(100, 100));
  KSModul& b = Insert(kGroupProcessing, kIndexSawtooth, TPoint(100, 200));
  Root().DeselectAll();
  a.Select();
  const int width = Client().GetClientRect().Width();
  const TPoint press = Box(a).ClientToScreen(TPoint(10, 5));
  Client().StartBoxDrag(press);
  const TPoint beyond = Client().ClientToScreen(TPoint(width + 20, 105));
  Client().BoxDragTo(beyond);
  const TPoint under = Box(a).GetPlace();
  for (int tick = 0; tick < 3; ++tick) Client().OnTimer();
  EXPECT_LT(b.GetBoxPosition().x, 100);  // the view moved right
  EXPECT_EQ(b.GetBoxPosition().y, 200);
  EXPECT_EQ(Box(a).GetPlace(), under);  // still under the mouse
  const int scrolled = 100 - b.GetBoxPosition().x;
  Client().EndBoxDrag();
  EXPECT_EQ(a.GetBoxPosition(), SnapDrop(under));
  EXPECT_EQ(Box(b).GetPlace(), b.GetBoxPosition());
  EXPECT_EQ(scrolled % 4, 0);
  // Back inside the window the timer stops.
  Client().OnTimer();
  EXPECT_FALSE(Client().IsTimerRunning());
}

// A click on an out-port and one on an in-port wire them; again, unwire them. A drop on a
// port of the same direction wires nothing.
TEST_F(StructureWindowTest, PortClicksWireAndUnwire) {
  KSModul& saw = Insert(kGroupProcessing, kIndexSawtooth, TPoint(40, 40));
  KSModul& add = Insert(kGroupProcessing, kIndexAdd2, TPoint(240, 40));
  KSModul& other = Insert(kGroupProcessing, kIndexSawtooth, TPoint(40, 160));
  KInPort& in = *add.GetInPort(0);
  Ensemble().MarkSaved();
  Click(Port(saw, false, 0), QPoint(3, 8));
  EXPECT_TRUE(Client().IsWireDragging());
  EXPECT_EQ(Client().GetOverlay().size(), 1u);
  Click(Port(add, true, 0), QPoint(3, 8));
  EXPECT_FALSE(Client().IsWireDragging());
  EXPECT_TRUE(in.IsFedBy(*saw.GetOutPort(0)));
  EXPECT_FALSE(Ensemble().IsUnmodified());  // Save is enabled: the wire counts as a change
  Click(Port(saw, false, 0), QPoint(3, 8));
  Click(Port(other, false, 0), QPoint(3, 8));  // the same direction: nothing
  EXPECT_EQ(other.GetOutPort(0)->GetTargetCount(), 0);
  Click(Port(saw, false, 0), QPoint(3, 8));
  Click(Port(add, true, 0), QPoint(3, 8));
  EXPECT_FALSE(in.IsFedBy(*saw.GetOutPort(0)));
  // A click on the background ends a drag without a wire.
  Click(Port(saw, false, 0), QPoint(3, 8));
  Click(Client(), QPoint(500, 300));
  EXPECT_FALSE(Client().IsWireDragging());
  EXPECT_EQ(saw.GetOutPort(0)->GetTargetCount(), 0);
}

// Real mouse events: a press on a port and a release over the background end the drag with no
// wire; a press on an out-port and a release on an in-port wire them.
TEST_F(StructureWindowTest, AReleaseEndsTheWireDrag) {
  KSModul& saw = Insert(kGroupProcessing, kIndexSawtooth, TPoint(40, 40));
  KSModul& add = Insert(kGroupProcessing, kIndexAdd2, TPoint(240, 40));
  DragAcross(Port(saw, false, 0), QPoint(3, 8), Client(), QPoint(400, 300));
  EXPECT_FALSE(Client().IsWireDragging());
  EXPECT_TRUE(Client().GetOverlay().empty());
  EXPECT_EQ(saw.GetOutPort(0)->GetTargetCount(), 0);
  // Moving on after the release draws nothing and a click on a port then starts a new drag.
  QTest::mouseMove(Widget(Client()), QPoint(200, 200));
  EXPECT_TRUE(Client().GetOverlay().empty());
  DragAcross(Port(saw, false, 0), QPoint(3, 8), Box(add), QPoint(20, 20));  // onto a box
  EXPECT_FALSE(Client().IsWireDragging());
  EXPECT_EQ(saw.GetOutPort(0)->GetTargetCount(), 0);
  DragAcross(Port(saw, false, 0), QPoint(3, 8), Port(add, true, 1), QPoint(3, 8));
  EXPECT_FALSE(Client().IsWireDragging());
  EXPECT_TRUE(add.GetInPort(1)->IsFedBy(*saw.GetOutPort(0)));
  // And from the in-port back to the out-port it goes again.
  DragAcross(Port(add, true, 1), QPoint(3, 8), Port(saw, false, 0), QPoint(3, 8));
  EXPECT_FALSE(add.GetInPort(1)->IsFedBy(*saw.GetOutPort(0)));
}

// A click on the background during a drag ends it and is a click like any other: the insert
// position follows it and the selection goes.
TEST_F(StructureWindowTest, ABackgroundClickDuringADragSetsTheInsertPosition) {
  KSModul& saw = Insert(kGroupProcessing, kIndexSawtooth, TPoint(40, 40));
  KSModul& other = Insert(kGroupProcessing, kIndexSawtooth, TPoint(240, 40));
  Root().DeselectAll();
  other.Select();
  Click(Port(saw, false, 0), QPoint(3, 8));
  ASSERT_TRUE(Client().IsWireDragging());
  Click(Client(), QPoint(313, 218));
  EXPECT_FALSE(Client().IsWireDragging());
  EXPECT_TRUE(Client().GetOverlay().empty());
  EXPECT_EQ(Root().GetInsertPosition(), TPoint(312, 220));
  EXPECT_FALSE(other.IsSelected());
  EXPECT_EQ(saw.GetOutPort(0)->GetTargetCount(), 0);
}

// A refused wire says why in a note of the hint, with no message box; the next click takes
// the note away.
TEST_F(StructureWindowTest, ARefusedWireSaysWhyInTheHint) {
  KSModul& saw = Insert(kGroupProcessing, kIndexSawtooth, TPoint(40, 40));
  KSModul& full = Insert(kGroupProcessing, kIndexSawtooth, TPoint(40, 200));
  KSModul& filter = Insert(kGroupProcessing, kIndexTwoPoleFilter, TPoint(240, 40));
  int eventIn = -1;
  int audioIn = -1;
  for (int i = filter.GetInPortCount() - 1; i >= 0; --i) {
    (filter.GetInPort(i)->IsEvent() ? eventIn : audioIn) = i;
  }
  ASSERT_GE(eventIn, 0);
  ASSERT_GE(audioIn, 0);
  // An in-port with 20 wires, an out-port feeding 20 in-ports.
  KSModul& busy = Insert(kGroupProcessing, kIndexTwoPoleFilter, TPoint(480, 40));
  for (int i = 0; i < KInPort::kMaxWires; ++i) {
    KSModul& source = Insert(kGroupSources, kSourceConstant, TPoint(600, 8));
    ASSERT_EQ(source.GetOutPort(0)->Connect(*busy.GetInPort(eventIn)), 0);
  }
  for (int i = 0; i < KOutPort::kMaxTargets; ++i) {
    KSModul& add = Insert(kGroupProcessing, kIndexAdd2, TPoint(600, 8));
    ASSERT_EQ(full.GetOutPort(0)->Connect(*add.GetInPort(0)), 0);
  }
  KSModul& constant = Insert(kGroupSources, kSourceConstant, TPoint(600, 8));
  struct TRow {
    const char* what;
    PortWindow& from;
    PortWindow& onto;
    const char* reason;
  };
  const TRow rows[] = {
      {"audio into event", Port(saw, false, 0), Port(filter, true, eventIn),
       "No wire: an audio output cannot feed an event input."},
      {"two outputs", Port(saw, false, 0), Port(full, false, 0),
       "No wire: both ports are outputs."},
      {"full in-port", Port(constant, false, 0), Port(busy, true, eventIn),
       "No wire: the input holds 20 wires already."},
      {"full out-port", Port(full, false, 0), Port(filter, true, audioIn),
       "No wire: the output feeds 20 inputs already."},
  };
  for (const TRow& row : rows) {
    DragAcross(row.from, QPoint(3, 8), row.onto, QPoint(3, 8));
    EXPECT_FALSE(Client().IsWireDragging()) << row.what;
    EXPECT_TRUE(Client().GetHint().IsShown()) << row.what;
    EXPECT_TRUE(Client().GetHint().IsNote()) << row.what;
    EXPECT_STREQ(Client().GetHint().GetText().CStr(), row.reason) << row.what;
    Client().UpdateWires();
    Pump();
  }
  EXPECT_TRUE(prompter.texts.empty());
  EXPECT_EQ(filter.GetInPort(eventIn)->GetWireCount(), 0);
  EXPECT_EQ(busy.GetInPort(eventIn)->GetWireCount(), KInPort::kMaxWires);
  EXPECT_FALSE(filter.GetInPort(audioIn)->IsFedBy(*full.GetOutPort(0)));
  // The picture: the window with the last note where the mouse let go.
  QImage picture = window->GetWidget()->grab().toImage();
  QPainter painter(&picture);
  const QPoint drop = Widget(rows[3].onto)->mapTo(window->GetWidget(), QPoint(3, 8));
  painter.drawImage(drop + QPoint(0, 20), Client().GetHint().GetWidget()->grab().toImage());
  painter.end();
  EXPECT_TRUE(SaveScreenshot(picture, "structure-refused-wire"));
  Click(Client(), QPoint(300, 300));
  EXPECT_FALSE(Client().GetHint().IsShown());
}

TEST_F(StructureWindowTest, TheAudioGuardRefusesAndDeletesNothing) {
  KSModul& saw = Insert(kGroupProcessing, kIndexSawtooth, TPoint(40, 40));
  saw.Select();
  Ensemble().GetAudioOut()->Select();
  const int children = Root().GetChildCount();
  for (int id : {kCmStructureCut, kCmStructureCopy, kCmStructureDelete}) {
    prompter.texts.clear();
    Command(id);
    ASSERT_EQ(prompter.texts.size(), 1u) << id;
    EXPECT_EQ(prompter.texts[0],
              "You cannot use Cut, Copy, Delete or Save As with an Audio In or Out.");
    EXPECT_EQ(Root().GetChildCount(), children);
  }
  EXPECT_FALSE(FileExists(ClipboardPath()));
}

// Copy writes only the selection; Paste brings exactly it back, in any window.
TEST_F(StructureWindowTest, CopyThenPasteBringsBackTheSelectionOnly) {
  DeleteFileIfExists(ClipboardPath());
  KSModul& saw = Insert(kGroupProcessing, kIndexSawtooth, TPoint(40, 40));
  KSModul& filter = Insert(kGroupProcessing, kIndexTwoPoleFilter, TPoint(200, 40));
  Insert(kGroupProcessing, kIndexAdd2, TPoint(200, 200));
  ASSERT_EQ(saw.GetOutPort(0)->Connect(*filter.GetInPort(3)), 0);
  EXPECT_FALSE(ClientEnabled(kCmStructurePaste));
  Root().DeselectAll();
  saw.Select();
  filter.Select();
  Command(kCmStructureCopy);
  EXPECT_TRUE(ClientEnabled(kCmStructurePaste));
  EXPECT_TRUE(prompter.texts.empty());  // no message about audio modules
  KSModul& macro = Insert(kGroupMacro, 0, TPoint(400, 300));
  macro.OpenStructure();
  Pump();
  auto* inside = dynamic_cast<TStructureWindow*>(macro.GetStructureWindow());
  ASSERT_NE(inside, nullptr);
  TCommandEnabler paste(kCmStructurePaste);
  inside->RouteCommandEnable(paste);
  EXPECT_TRUE(paste.IsEnabled());
  ASSERT_TRUE(inside->RouteCommand(kCmStructurePaste));
  ASSERT_EQ(macro.GetChildCount(), 2);
  EXPECT_TRUE(macro.GetChild(0)->IsType(kGroupProcessing, kIndexSawtooth));
  EXPECT_TRUE(macro.GetChild(1)->IsType(kGroupProcessing, kIndexTwoPoleFilter));
  EXPECT_TRUE(macro.GetChild(1)->GetInPort(3)->IsFedBy(*macro.GetChild(0)->GetOutPort(0)));
}

// Paste puts the group's top-left corner at the last click on the background, the boxes
// arranged as they were; the panel controls start at the next panel position.
TEST_F(StructureWindowTest, PasteLandsAtTheLastClickKeepingTheArrangement) {
  DeleteFileIfExists(ClipboardPath());
  KSModul& saw = Insert(kGroupProcessing, kIndexSawtooth, TPoint(40, 60));
  KSModul& filter = Insert(kGroupProcessing, kIndexTwoPoleFilter, TPoint(180, 40));
  KSModul& fader = Insert(kGroupSources, kSourceFader, TPoint(100, 200));
  const std::vector<KSModul*> originals = {&saw, &filter, &fader};
  TPoint corner(INT32_MAX, INT32_MAX);
  for (const KSModul* m : originals) {
    corner = TPoint(std::min(corner.x, m->GetBoxPosition().x),
                    std::min(corner.y, m->GetBoxPosition().y));
  }
  Root().DeselectAll();
  for (KSModul* m : originals) m->Select();
  ASSERT_TRUE(Command(kCmStructureCopy));
  Click(Client(), QPoint(401, 258));
  const TPoint at(400, 260);
  Root().SetNewControlPosition({300, 200});
  const int first = Root().GetChildCount();
  ASSERT_TRUE(Command(kCmStructurePaste));
  ASSERT_EQ(Root().GetChildCount(), first + 3);
  for (int i = 0; i < 3; ++i) {
    const KSModul& pasted = *Root().GetChild(first + i);
    const TPoint was = originals[i]->GetBoxPosition();
    const TPoint expected(was.x - corner.x + at.x, was.y - corner.y + at.y);
    EXPECT_EQ(pasted.GetBoxPosition(), expected) << i;
    EXPECT_EQ(Box(pasted).GetPlace(), expected) << i;
    EXPECT_TRUE(pasted.IsSelected()) << i;
  }
  EXPECT_EQ(Root().GetChild(first + 2)->GetPosition(), TPoint(300, 200));
  window->MoveWindow({0, 0, 760, 480});
  Client().UpdateWires();
  Pump();
  EXPECT_TRUE(SaveScreenshot(window->GetWidget()->grab().toImage(), "structure-paste"));
  // Pasted again without a click, the group moves on by 16.
  ASSERT_TRUE(Command(kCmStructurePaste));
  EXPECT_EQ(Root().GetChild(first + 3)->GetBoxPosition(),
            TPoint(saw.GetBoxPosition().x - corner.x + at.x + 16,
                   saw.GetBoxPosition().y - corner.y + at.y + 16));
}

// New boxes inserted at one place without a click between them do not cover each other; the
// first stands where it was asked to.
TEST_F(StructureWindowTest, InsertsAtOnePlaceDoNotPileUp) {
  Root().SetInsertPosition({200, 40});
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(Command(InsertCommandOf(kGroupProcessing, kIndexTwoPoleFilter)));
  }
  Pump();
  EXPECT_EQ(Root().GetChild(Root().GetChildCount() - 3)->GetBoxPosition(), TPoint(200, 40));
  EXPECT_EQ(Overlapping(BoxRects()), "");
}

// Create Control on three ports in a row: the first fader stands where the command puts it (96
// pixels left of the box, at the port's height; on the panel at the insert point), the others
// move on to where their boxes and their faders cover nothing.
TEST_F(StructureWindowTest, ThreeCreateControlsCoverNoBoxAndNoControl) {
  KSModul& filter = Insert(kGroupProcessing, kIndexTwoPoleFilter, TPoint(300, 100));
  Root().SetNewControlPosition({40, 40});
  std::vector<int> ports;
  for (int i = 0; i < filter.GetInPortCount(); ++i) {
    TCommandEnabler create(kCmPortCreateControl);
    Port(filter, true, i).RouteCommandEnable(create);
    if (create.IsEnabled()) ports.push_back(i);
  }
  ASSERT_GE(ports.size(), 3u);
  std::vector<KSModul*> controls;
  for (int i = 0; i < 3; ++i) {
    const int before = Root().GetChildCount();
    ASSERT_TRUE(Port(filter, true, ports[i]).RouteCommand(kCmPortCreateControl));
    Pump();
    ASSERT_EQ(Root().GetChildCount(), before + 1);
    controls.push_back(Root().GetChild(before));
  }
  const TRect firstPort = Box(filter).GetLayout().inPorts[ports[0]];
  EXPECT_EQ(controls[0]->GetBoxPosition(), TPoint(300 - 96, 100 + firstPort.top));
  EXPECT_EQ(controls[0]->GetPosition(), TPoint(40, 40));
  EXPECT_EQ(Overlapping(BoxRects()), "");
  for (KSModul* control : controls) {
    EXPECT_EQ(Box(*control).GetPlace(), control->GetBoxPosition());
    EXPECT_EQ(Box(*control).GetLayout().size, BoxLayout(*control, BoxTextWidth).size);
  }
  Client().UpdateWires();
  Pump();
  EXPECT_TRUE(SaveScreenshot(window->GetWidget()->grab().toImage(), "structure-create-control"));
  // The panel, opened afterwards, shows the three faders apart.
  Root().OpenPanel();
  Pump();
  auto* panel = dynamic_cast<TPanelDecFrame*>(Root().GetPanelFrame());
  ASSERT_NE(panel, nullptr);
  std::vector<TRect> shown;
  for (KSModul* control : controls) {
    auto* wnd = dynamic_cast<TCtrlWnd*>(&control->GetCtrlWnd());
    ASSERT_NE(wnd, nullptr);
    shown.push_back(wnd->GetPanelRect());
  }
  EXPECT_EQ(Overlapping(shown), "");
  EXPECT_EQ(shown[0].TopLeft(), TPoint(40, 40));
  panel->MoveWindow({0, 0, 360, 260});
  Pump();
  EXPECT_TRUE(SaveScreenshot(panel->GetWidget()->grab().toImage(), "panel-create-control"));
}

TEST_F(StructureWindowTest, CutDeleteMuteAndMonoWithNothingSelectedDoNothing) {
  Insert(kGroupProcessing, kIndexSawtooth, TPoint(40, 40));
  Root().DeselectAll();
  const int steps = UndoCount();
  for (int id : {kCmStructureCut, kCmStructureDelete, kCmStructureMono, kCmStructureMute}) {
    Command(id);
  }
  EXPECT_EQ(UndoCount(), steps);
}

TEST_F(StructureWindowTest, DeleteRemovesSelectedBoxesAndWiresAsOneStep) {
  KSModul& saw = Insert(kGroupProcessing, kIndexSawtooth, TPoint(40, 40));
  KSModul& add = Insert(kGroupProcessing, kIndexAdd2, TPoint(240, 40));
  KSModul& other = Insert(kGroupProcessing, kIndexSawtooth, TPoint(40, 160));
  ASSERT_EQ(saw.GetOutPort(0)->Connect(*add.GetInPort(0)), 0);
  Client().UpdateWires();
  KWire& wire = *add.GetInPort(0)->GetWire(0);
  // A click on the wire selects it.
  const TPoint mid((wire.GetInEnd().x + wire.GetOutEnd().x) / 2, wire.GetInEnd().y + 2);
  Click(Client(), QPoint(mid.x, mid.y));
  EXPECT_TRUE(wire.IsSelected());
  Click(Box(other), QPoint(20, 4), Qt::ControlModifier);
  const int children = Root().GetChildCount();
  const int steps = UndoCount();
  Command(kCmStructureDelete);
  EXPECT_EQ(Root().GetChildCount(), children - 1);
  EXPECT_EQ(add.GetInPort(0)->GetWireCount(), 0);
  EXPECT_EQ(UndoCount(), steps + 1);
}

// Delete from a box's own menu deletes the box inside its handler.
TEST_F(StructureWindowTest, DeleteFromTheBoxMenu) {
  KSModul& saw = Insert(kGroupProcessing, kIndexSawtooth, TPoint(40, 40));
  const int children = Root().GetChildCount();
  Click(Box(saw), QPoint(20, 4));
  Box(saw).RouteCommand(kCmBoxDelete);
  Pump();
  EXPECT_EQ(Root().GetChildCount(), children - 1);
}

// Panel (kCmStructurePanel) opens the panel of the window's instrument, the box's Panel
// (kCmBoxPanel) and a double
// click on an instrument's box that instrument's own.
TEST_F(StructureWindowTest, PanelCommandsOpenTheInstrumentsPanel) {
  ASSERT_TRUE(Command(kCmStructurePanel));
  Pump();
  EXPECT_NE(Root().GetPanelFrame(), nullptr);
  KSModul& instrument = Insert(kGroupInstrument, 0, TPoint(40, 40));
  QTest::mouseDClick(Widget(Box(instrument)), Qt::LeftButton, {}, QPoint(20, 4));
  Pump();
  EXPECT_NE(instrument.GetPanelFrame(), nullptr);
  instrument.ClosePanels();
  Pump();
  ASSERT_EQ(instrument.GetPanelFrame(), nullptr);
  Box(instrument).RouteCommand(kCmBoxPanel);
  Pump();
  EXPECT_NE(instrument.GetPanelFrame(), nullptr);
}

// Undo during a box drag replaces the tree; the drag ends with it.
TEST_F(StructureWindowTest, UndoDuringABoxDragEndsTheDrag) {
  Command(InsertCommandOf(kGroupProcessing, kIndexSawtooth));
  KSModul& saw = *Root().GetChild(Root().GetChildCount() - 1);
  ShapeWindow& box = Box(saw);
  QWidget* widget = Widget(box);
  QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(10, 5));
  QMouseEvent move(QEvent::MouseMove, QPointF(30, 25), widget->mapToGlobal(QPointF(30, 25)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
  EXPECT_TRUE(Client().IsBoxDragging());
  QTest::keyClick(Widget(Client()), Qt::Key_Z, Qt::ControlModifier);
  Pump(5);
  EXPECT_FALSE(Client().IsBoxDragging());
}

TEST_F(StructureWindowTest, MuteTogglesTheSelectionAsOneStep) {
  KSModul& saw = Insert(kGroupProcessing, kIndexSawtooth, TPoint(40, 40));
  saw.Select();
  const int steps = UndoCount();
  Command(kCmStructureMute);
  EXPECT_TRUE(saw.IsMuted());
  EXPECT_EQ(UndoCount(), steps + 1);
  Command(kCmStructureMute);
  EXPECT_FALSE(saw.IsMuted());
}

TEST_F(StructureWindowTest, CreateControlWiresANamedRangedFader) {
  KSModul& filter = Insert(kGroupProcessing, kIndexTwoPoleFilter, TPoint(300, 100));
  const int steps = UndoCount();
  KInPort& port = *filter.GetInPort(1);
  KSModul* control = CreateControlFor(port, TPoint(204, 100));
  ASSERT_NE(control, nullptr);
  EXPECT_TRUE(port.IsFedBy(*control->GetOutPort(0)));
  EXPECT_EQ(control->GetBoxPosition(), TPoint(204, 100));
  EXPECT_EQ(UndoCount(), steps);
}

TEST_F(StructureWindowTest, Screenshot) {
  KSModul& saw = Insert(kGroupProcessing, kIndexSawtooth, TPoint(40, 60));
  KSModul& filter = Insert(kGroupProcessing, kIndexTwoPoleFilter, TPoint(180, 40));
  KSModul& add = Insert(kGroupProcessing, kIndexAdd2, TPoint(180, 160));
  KSModul& out = *Ensemble().GetAudioOut();
  ASSERT_EQ(saw.GetOutPort(0)->Connect(*filter.GetInPort(3)), 0);
  ASSERT_EQ(filter.GetOutPort(2)->Connect(*out.GetInPort(2)), 0);
  ASSERT_EQ(filter.GetOutPort(2)->Connect(*out.GetInPort(3)), 0);
  ASSERT_EQ(saw.GetOutPort(0)->Connect(*add.GetInPort(1)), 0);
  add.Select();
  Client().UpdateWires();
  Pump();
  const QImage image = window->GetWidget()->grab().toImage();
  EXPECT_TRUE(SaveScreenshot(image, "structure-window"));
  // The same ensemble as a file, to open in the program (xvfb-run -a ./run <file>).
  EXPECT_TRUE(
      Ensemble().SaveEnsemble((ScreenshotDir() + "/structure-demo.ens").toUtf8().constData()));
  // The names show in the window's picture too (text in child windows was once clipped away).
  const QPoint origin = Widget(Box(saw))->mapTo(window->GetWidget(), QPoint(0, 0));
  const TRect name = Box(saw).GetLayout().nameArea;
  int ink = 0;
  for (int y = name.top; y < name.bottom; ++y) {
    for (int x = name.left; x < name.right - 2; ++x) {
      ink += qGray(image.pixel(origin.x() + x, origin.y() + y)) < 140;
    }
  }
  EXPECT_GT(ink, 20);
}

// What Properties (kCmStructureProperties) of a structure window opens: the caption of the
// modal dialog, and
// whether it is the instrument properties (its sixteen receive channels).
struct TOpened {
  std::string caption;
  bool instrument = false;
};

TOpened OpenProperties(TStructureWindow& window) {
  TOpened opened;
  TCommandEnabler enabler(kCmStructureProperties);
  window.RouteCommandEnable(enabler);
  EXPECT_TRUE(enabler.IsEnabled());
  WhileModal(
      [&](QWidget& modal) {
        opened.caption = modal.windowTitle().toStdString();
        opened.instrument = modal.findChildren<QCheckBox*>().size() > 16;
        modal.close();
      },
      [&] { window.RouteCommand(kCmStructureProperties); });
  return opened;
}

// Properties in a structure window's own menu: with one child selected the child's, otherwise
// the window's own module's (the ensemble's in the root's window).
TEST_F(StructureWindowTest, PropertiesOpenTheSelectedChildsOrTheWindowsOwn) {
  KSModul& saw = Insert(kGroupProcessing, kIndexSawtooth, TPoint(40, 40));
  KSModul& add = Insert(kGroupProcessing, kIndexAdd2, TPoint(200, 40));
  KSModul& instrument = Insert(kGroupInstrument, 0, TPoint(40, 200));
  KSModul& macro = Insert(kGroupMacro, 0, TPoint(200, 200));
  instrument.SetName("Lead");
  macro.SetName("Chorus");
  KSModul* child = macro.InsertModule(kGroupProcessing, kIndexSawtooth, kPlaceAtNewChild, false);
  ASSERT_NE(child, nullptr);
  child->SetName("Inner Saw");
  instrument.OpenStructure();
  macro.OpenStructure();
  Pump();
  auto* instrumentWindow = dynamic_cast<TStructureWindow*>(instrument.GetStructureWindow());
  auto* macroWindow = dynamic_cast<TStructureWindow*>(macro.GetStructureWindow());
  ASSERT_NE(instrumentWindow, nullptr);
  ASSERT_NE(macroWindow, nullptr);

  Root().DeselectAll();
  const TOpened ensemble = OpenProperties(Client());
  EXPECT_EQ(ensemble.caption, "Ensemble - Properties");
  EXPECT_TRUE(ensemble.instrument);
  const TOpened lead = OpenProperties(*instrumentWindow);
  EXPECT_EQ(lead.caption, "Lead - Properties");
  EXPECT_TRUE(lead.instrument);
  const TOpened chorus = OpenProperties(*macroWindow);
  EXPECT_EQ(chorus.caption, "Chorus - Properties");
  EXPECT_FALSE(chorus.instrument);

  // One child selected: the child's own.
  saw.Select();
  EXPECT_EQ(OpenProperties(Client()).caption, "Sawtooth - Properties");
  add.Select();  // two: the window's own again
  EXPECT_EQ(OpenProperties(Client()).caption, "Ensemble - Properties");
  Root().DeselectAll();
  child->Select();
  EXPECT_EQ(OpenProperties(*macroWindow).caption, "Inner Saw - Properties");
}

// The port edits that have no step of their own in the important-commands history: each one
// as the user makes it, and whether it shows in the structure now.
struct TPortEdit {
  const char* step;  // the name of its step with undo for all commands
  std::function<void(KSModul& saw, KSModul& filter)> prepare;
  std::function<void(StructureWindowTest& test, KSModul& saw, KSModul& filter)> make;
  std::function<bool(const KSModul& saw, const KSModul& filter)> made;
};

std::vector<TPortEdit> PortEdits() {
  const auto drag = [](StructureWindowTest& test, KSModul& saw, KSModul& filter) {
    test.Client().StartWireDrag(*saw.GetOutPort(0));
    test.Client().EndWireDragOn(filter.GetInPort(3));
  };
  const auto wired = [](const KSModul& saw, const KSModul& filter) {
    return filter.GetInPort(3)->IsFedBy(*saw.GetOutPort(0));
  };
  const auto mute = [](StructureWindowTest& test, KSModul& saw, KSModul&) {
    test.Port(saw, false, 0).RouteCommand(kCmPortMute);
  };
  const auto muted = [](const KSModul& saw, const KSModul&) {
    return saw.GetOutPort(0)->IsMuted();
  };
  const auto nothing = [](KSModul&, KSModul&) {};
  return {
      {"Add Wire", nothing, drag, wired},
      {"Remove Wire",
       [](KSModul& saw, KSModul& filter) { saw.GetOutPort(0)->Connect(*filter.GetInPort(3)); },
       drag, [=](const KSModul& saw, const KSModul& filter) { return !wired(saw, filter); }},
      {"Create Control", nothing,
       [](StructureWindowTest& test, KSModul&, KSModul& filter) {
         test.Port(filter, true, 1).RouteCommand(kCmPortCreateControl);
       },
       [](const KSModul&, const KSModul& filter) {
         return filter.GetInPort(1)->GetWireCount() == 1;
       }},
      {"Mute Port", nothing, mute, muted},
      {"Unmute Port", [](KSModul& saw, KSModul&) { saw.GetOutPort(0)->Mute(); }, mute,
       [=](const KSModul& saw, const KSModul& filter) { return !muted(saw, filter); }},
      {"Change Port Properties", nothing,
       [](StructureWindowTest& test, KSModul& saw, KSModul&) {
         WhileModal(
             [](QWidget& modal) {
               QCheckBox* mute = nullptr;  // "Mute" is the one check box the user can change
               for (QCheckBox* box : modal.findChildren<QCheckBox*>()) {
                 if (box->isEnabled()) mute = box;
               }
               ASSERT_NE(mute, nullptr);
               mute->setChecked(true);
               EXPECT_TRUE(ClickButton(modal, "OK"));
             },
             [&] { RunPortPropDlg(*saw.GetOutPort(0), false, &test.Client()); });
       },
       muted},
  };
}

// With undo for all commands each port edit is one step named for it, and Undo takes back
// that edit alone: the insertion before it stays.
TEST_F(StructureWindowTest, EachPortEditIsAStepOfItsOwn) {
  for (const TPortEdit& edit : PortEdits()) {
    SCOPED_TRACE(edit.step);
    KSModul* saw = Root().InsertModule(kGroupProcessing, kIndexSawtooth, kPlaceAtNewChild, true);
    ASSERT_NE(saw, nullptr);
    KSModul* filter = &Insert(kGroupProcessing, kIndexTwoPoleFilter, TPoint(300, 100));
    const std::uint32_t sawId = saw->GetId();
    const std::uint32_t filterId = filter->GetId();
    const int children = Root().GetChildCount();
    edit.prepare(*saw, *filter);
    const int steps = UndoCount();
    edit.make(*this, *saw, *filter);
    Pump();
    EXPECT_TRUE(edit.made(*saw, *filter));
    EXPECT_EQ(UndoCount(), steps + 1);
    EXPECT_EQ(MenuText(kCmUndo), TStr("&Undo ") + edit.step + "\tCtrl+Z");

    Ensemble().Undo();
    Pump();
    saw = Root().FindById(sawId);
    filter = Root().FindById(filterId);
    ASSERT_NE(saw, nullptr);
    ASSERT_NE(filter, nullptr);
    EXPECT_FALSE(edit.made(*saw, *filter));
    EXPECT_EQ(Root().GetChildCount(), children);
    EXPECT_EQ(MenuText(kCmUndo), "&Undo Insert Module\tCtrl+Z");
  }
}

// A wire the model refuses leaves no step behind: the history and the saved state are as
// before the drag.
TEST_F(StructureWindowTest, ARefusedWireLeavesNoStep) {
  KSModul& saw = Insert(kGroupProcessing, kIndexSawtooth, TPoint(40, 40));
  KSModul& add = Insert(kGroupProcessing, kIndexAdd2, TPoint(200, 40));
  for (int i = 0; i < KOutPort::kMaxTargets; ++i) {
    ASSERT_EQ(saw.GetOutPort(0)->Connect(
                  *Insert(kGroupProcessing, kIndexAdd2, TPoint(300, 40)).GetInPort(0)),
              0);
  }
  Ensemble().MarkSaved();
  Client().StartWireDrag(*saw.GetOutPort(0));
  Client().EndWireDragOn(add.GetInPort(0));
  EXPECT_EQ(add.GetInPort(0)->GetWireCount(), 0);
  EXPECT_STREQ(Client().GetHint().GetText().CStr(), "No wire: the output feeds 20 inputs already.");
  EXPECT_TRUE(prompter.texts.empty());
  EXPECT_EQ(UndoCount(), 0);
  EXPECT_EQ(MenuText(kCmUndo), "&Undo\tCtrl+Z");
  EXPECT_TRUE(Ensemble().IsUnmodified());
}

// With undo for important commands the port edits record nothing, as always: the next Undo
// takes them back with the insertion before them, and the history stays complete.
TEST_F(StructureWindowTest, PortEditsRecordNothingForImportantCommands) {
  Ensemble().SetUndoType(1);
  KSModul* saw = Root().InsertModule(kGroupProcessing, kIndexSawtooth, kPlaceAtNewChild, true);
  ASSERT_NE(saw, nullptr);
  const std::uint32_t sawId = saw->GetId();
  KSModul& filter = Insert(kGroupProcessing, kIndexTwoPoleFilter, TPoint(300, 100));
  const int children = Root().GetChildCount();
  for (const TPortEdit& edit : PortEdits()) {
    SCOPED_TRACE(edit.step);
    edit.prepare(*saw, filter);
    edit.make(*this, *saw, filter);
    Pump();
    EXPECT_TRUE(edit.made(*saw, filter));
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(MenuText(kCmUndo), "&Undo Insert Module\tCtrl+Z");
    EXPECT_FALSE(Ensemble().IsUnmodified());
  }
  Ensemble().Undo();
  Pump();
  EXPECT_EQ(Root().FindById(sawId), nullptr);
  EXPECT_LT(Root().GetChildCount(), children);
  EXPECT_TRUE(Ensemble().IsUnmodified());
}

// Resting the mouse on a wire whose signal a poly conflict stops shows why, in the hint.
TEST_F(StructureWindowTest, HintOverAnInactiveWireNamesItsPolyConflict) {
  KSModul& saw = Insert(kGroupProcessing, kIndexSawtooth, TPoint(40, 60));
  KSModul& out = *Ensemble().GetAudioOut();
  Root().BeginEdit();
  Root().GetInstr().SetVoices(4, 1, 1);
  ASSERT_EQ(saw.GetOutPort(0)->Connect(*out.GetInPort(2)), 0);
  Root().EndEdit();
  Root().DeselectAll();
  Client().UpdateWires();
  Pump();
  const KWire& wire = *out.GetInPort(2)->GetWire(0);
  const TPoint mid((wire.GetInEnd().x + wire.GetOutEnd().x) / 2,
                   (wire.GetInEnd().y + wire.GetOutEnd().y) / 2);
  desktop.cursor = Client().ClientToScreen(mid);
  THint& hint = Client().GetHint();
  hint.Tick();
  hint.Tick();
  ASSERT_TRUE(hint.IsShown());
  EXPECT_EQ(hint.GetText(),
            "Inactive: a poly signal reaches the mono input 'L' of Audio Out: combine the "
            "voices first, with Auxiliary > Audio VC");
  // The window with the hint where it stands on the screen (the test's desktop reports no
  // screen size, so the hint goes to the left of the mouse, partly outside the window).
  const QImage shot = window->GetWidget()->grab().toImage();
  const QPoint windowOrigin = window->GetWidget()->mapToGlobal(QPoint(0, 0));
  const TRect& place = hint.GetHintRect();
  const QRect windowRect(windowOrigin, shot.size());
  const QRect hintRect(place.left, place.top, place.Width(), place.Height());
  const QRect all = windowRect.united(hintRect);
  QImage image(all.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.drawImage(windowRect.topLeft() - all.topLeft(), shot);
  painter.drawImage(hintRect.topLeft() - all.topLeft(), hint.GetWidget()->grab().toImage());
  painter.end();
  EXPECT_TRUE(SaveScreenshot(image, "structure-hint-inactive"));
  hint.MouseInput(TInputKind::LButtonDown);
}

// The boxes of the panel elements, MIDI sources, lamps, meters, a sampler and long names.
TEST_F(StructureWindowTest, ScreenshotOfTheKinds) {
  window->MoveWindow({0, 0, 760, 360});
  struct TRow {
    int group, index, style;
    TPoint at;
  };
  const TRow rows[] = {
      {1, 1, 0, {600, 20}},    {1, 1, kStyleKnob, {600, 50}}, {1, 17, 0, {600, 80}},
      {1, 6, 0, {600, 110}},   {1, 12, 0, {600, 270}},        {1, 18, 0, {600, 300}},
      {1, 0, 0, {160, 300}},   {0, 152, 0, {160, 20}},        {0, 155, 0, {160, 80}},
      {0, 130, 0, {160, 140}}, {0, 47, 0, {300, 20}},         {0, 65, 0, {300, 160}},
      {1, 3, 0, {160, 250}},
  };
  for (const TRow& row : rows) {
    KSModul& m = Insert(row.group, row.index, row.at);
    if (row.style) m.SetCtrlStyle(row.style);
  }
  Root().DeselectAll();
  Pump();
  EXPECT_TRUE(SaveScreenshot(window->GetWidget()->grab().toImage(), "structure-kinds"));
}

// The Open dialogs start in the library folder, then where the last one of their kind went;
// Save As follows the same folder. New library folders start them again from there.
TEST_F(StructureWindowTest, OpenDialogsRememberTheirFolder) {
  const std::filesystem::path other = DataPath() / "elsewhere";
  std::filesystem::create_directories(other);
  prompter.openPath = TStr((other / "missing.mdl").c_str());
  prompter.answers.assign(4, IDOK);
  ASSERT_TRUE(Command(kCmStructureOpenMacro));
  EXPECT_EQ(prompter.openedIn, Client().GetLibraryFolder(kFileMacro));
  Command(kCmStructureOpenMacro);
  EXPECT_EQ(prompter.openedIn, DirOfPath(prompter.openPath));
  Command(kCmStructureOpenInstrument);  // instruments keep their own
  EXPECT_EQ(prompter.openedIn, Client().GetLibraryFolder(kFileInstrument));
  TStructureWindow::SetLibraryFolders(Client().GetLibraryFolder(kFileInstrument),
                                      Client().GetLibraryFolder(kFileMacro));
  Command(kCmStructureOpenMacro);
  EXPECT_EQ(prompter.openedIn, Client().GetLibraryFolder(kFileMacro));
}

class AudioBoxTest : public AppFixture {};

// Properties on the Audio Out box opens the audio settings for output, on the Audio In box for
// input.
TEST_F(AudioBoxTest, PropertiesOpenTheAudioSettingsOfTheirDirection) {
  FakePortSettings().settingsDialog = true;
  Start();
  auto& client = *dynamic_cast<TStructureWindow*>(Root().GetStructureWindow());
  KSModul* out = Ensemble().GetAudioOut();
  KSModul* in = Ensemble().GetAudioIn();
  ASSERT_NE(out, nullptr);
  ASSERT_NE(in, nullptr);
  client.BoxOf(*out)->RouteCommand(kCmBoxProperties);
  Pump();
  client.BoxOf(*in)->RouteCommand(kCmBoxProperties);
  Pump();
  auto& port = dynamic_cast<TFakePort&>(Ensemble().GetAudioInOut());
  EXPECT_EQ(port.settingsShown, (std::vector<int>{1, 0}));
}

// A switch to a port with other channels lays the Audio Out's box out again with the new
// port's inputs and labels; a disabled channel that a wire holds stays, with its wire.
TEST_F(AudioBoxTest, APortSwitchLaysTheAudioOutsBoxOutAgain) {
  FakePortSettings().outputs = 8;
  UsableFakeKinds() = {kDriverMultiMedia};
  Start();
  auto& client = *dynamic_cast<TStructureWindow*>(Root().GetStructureWindow());
  KSModul& out = *Ensemble().GetAudioOut();
  const auto labels = [&] {
    std::vector<std::string> shown;
    for (TWindow* child : client.BoxOf(out)->GetChildren()) {
      auto* port = dynamic_cast<PortWindow*>(child);
      if (port && port->IsIn()) shown.push_back(port->GetPort().GetName().CStr());
    }
    return shown;
  };
  EXPECT_EQ(labels().size(), 10u);
  Root().SetInsertPosition(TPoint(200, 60));
  KSModul& saw = *Root().InsertModule(kGroupProcessing, kIndexSawtooth, kPlaceAtNewChild, false);
  ASSERT_EQ(saw.GetOutPort(0)->Connect(*out.GetInPort(4)), 0);  // channel 3
  FakePortSettings().outputs = 2;
  Ensemble().SetAudioPort(kDriverMultiMedia);
  Pump();
  EXPECT_EQ(labels(), (std::vector<std::string>{"Tun", "Lvl", "L", "R", "3"}));
  // The wire kept on the disabled channel ends at its port in the new box.
  TPoint end;
  ASSERT_TRUE(client.ConnectionPoint(*out.GetInPort(4), end));
  EXPECT_EQ(out.GetInPort(4)->GetWire(0)->GetInEnd(), end);
  EXPECT_TRUE(SaveScreenshot(window->GetWidget()->grab().toImage(), "structure-audio-port-switch"));
}

// The module keeps its file name until a save succeeded.
TEST_F(StructureWindowTest, SaveAsNamesTheFileOnlyAfterItWasWritten) {
  KSModul& macro = Insert(kGroupMacro, 0, TPoint(40, 40));
  macro.SetFileName("old.mdl");
  prompter.savePath = TStr((DataPath() / "missing" / "new.mdl").c_str());
  Client().SaveModuleAs(macro);
  EXPECT_EQ(macro.GetFileName(), "old.mdl");
  EXPECT_FALSE(prompter.texts.empty());  // the failure was told
  prompter.savePath = TStr((DataPath() / "new.mdl").c_str());
  Client().SaveModuleAs(macro);
  EXPECT_EQ(macro.GetFileName(), "new.mdl");
  EXPECT_TRUE(FileExists(prompter.savePath));
}

// A selected wire is drawn in the highlight colour; deleted, it is gone from the picture.
TEST_F(StructureWindowTest, SelectedWiresShowRedAndDeletedOnesVanish) {
  KSModul& saw = Insert(kGroupProcessing, kIndexSawtooth, TPoint(40, 40));
  KSModul& add = Insert(kGroupProcessing, kIndexAdd2, TPoint(240, 120));
  Root().DeselectAll();
  ASSERT_EQ(saw.GetOutPort(0)->Connect(*add.GetInPort(0)), 0);
  Client().UpdateWires();
  Pump();
  KWire& wire = *add.GetInPort(0)->GetWire(0);
  const auto count = [&](QRgb colour) {
    const QImage image = Client().GetWidget()->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x)
        n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    }
    return n;
  };
  const int blackBefore = count(qRgb(0, 0, 0));
  EXPECT_EQ(count(qRgb(255, 0, 0)), 0);
  const TPoint mid((wire.GetInEnd().x + wire.GetOutEnd().x) / 2,
                   (wire.GetInEnd().y + wire.GetOutEnd().y) / 2);
  Click(Client(), QPoint(mid.x, mid.y + 1));
  ASSERT_TRUE(wire.IsSelected());
  EXPECT_GT(count(qRgb(255, 0, 0)), 100);
  Command(kCmStructureDelete);
  Pump();
  EXPECT_EQ(add.GetInPort(0)->GetWireCount(), 0);
  EXPECT_EQ(count(qRgb(255, 0, 0)), 0);
  EXPECT_LT(count(qRgb(0, 0, 0)), blackBefore - 100);
}

// An undo snapshot read back reopens the windows that were open.
TEST_F(StructureWindowTest, UndoReopensTheOpenStructureWindows) {
  KSModul& macro = Insert(kGroupMacro, 0, TPoint(40, 40));
  macro.OpenStructure();
  Pump();
  ASSERT_TRUE(Command(InsertCommandOf(kGroupProcessing, kIndexSawtooth)));
  Ensemble().Undo();
  Pump();
  KSModul* again = nullptr;
  for (int i = 0; i < Root().GetChildCount(); ++i) {
    if (Root().GetChild(i)->IsGroup(kGroupMacro)) again = Root().GetChild(i);
  }
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again->GetStructureWindow(), nullptr);
}

// A copy that cannot be written leaves the clipboard as it was, and says so.
TEST_F(StructureWindowTest, AFailedCopyKeepsTheOldClipboard) {
  std::ofstream(ClipboardPath().CStr()) << "old";
  fs::create_directories((ClipboardPath() + ".whole").CStr());  // the scratch file cannot be made
  KSModul& saw = Insert(kGroupProcessing, kIndexSawtooth, TPoint(40, 40));
  Root().DeselectAll();
  saw.Select();
  Command(kCmStructureCopy);
  EXPECT_FALSE(prompter.texts.empty());
  std::ifstream in(ClipboardPath().CStr());
  std::string text;
  in >> text;
  EXPECT_EQ(text, "old");
  fs::remove_all((ClipboardPath() + ".whole").CStr());
}

// Create Control on a full level inserts nothing and changes nothing else.
TEST_F(StructureWindowTest, CreateControlOnAFullLevelChangesNothing) {
  KSModul& macro = Insert(kGroupMacro, 0, TPoint(40, 40));
  KSModul* filter =
      macro.InsertModule(kGroupProcessing, kIndexTwoPoleFilter, kPlaceAtNewChild, false);
  ASSERT_NE(filter, nullptr);
  while (macro.InsertModule(kGroupProcessing, kIndexSawtooth, kPlaceAtNewChild, false)) {
  }
  ASSERT_EQ(macro.GetChildCount(), KSModul::kMaxInsertedChildren);
  Ensemble().MarkSaved();
  const TStr name = filter->GetInPort(1)->GetName();
  EXPECT_EQ(CreateControlFor(*filter->GetInPort(1), TPoint(8, 8)), nullptr);
  EXPECT_EQ(filter->GetInPort(1)->GetWireCount(), 0);
  EXPECT_EQ(filter->GetInPort(1)->GetName(), name);
  EXPECT_TRUE(Ensemble().IsUnmodified());
}

// The preferences reach the open windows: a new background colour shows at once.
TEST_F(StructureWindowTest, ThePreferencesColourEveryOpenWindow) {
  IStructurePrefs& prefs = StructureEditorPrefs();
  const unsigned before = prefs.GetBkColor();
  EXPECT_EQ(prefs.GetDefaultBkColor(), Rgb(176, 192, 208));
  prefs.SetBkColor(Rgb(200, 180, 160));
  EXPECT_EQ(Client().GetBkgndColor(), Rgb(200, 180, 160));
  prefs.SetBkColor(before);
}

}  // namespace
