// The module box in a structure window: its size follows its name and port labels as they
// change (a rename, an undo or redo that brings the module back), with its ports flush at its
// edges and the wires at their ports.
#include "structure/shape_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

#include "model/ports.h"
#include "model/undo.h"
#include "platform/ui/window_qt.h"
#include "structure/port_prop_dlg.h"
#include "structure/port_window.h"
#include "structure/structure_window.h"
#include "tests/app/app_fixture.h"
#include "tests/support/tstr_printer.h"
#include "tests/ui_test_main.h"

namespace {

constexpr int kSawtooth = 88;  // group 0: "Sawtooth", out-port "Out"
constexpr int kFilter = 42;    // group 0: "Multi 2-Pole"

class ShapeWindowTest : public AppFixture {
 protected:
  void SetUp() override {
    Start();
    Ensemble().SetUndoType(2);  // every step is recorded
  }
  TStructureWindow& Client() {
    return *dynamic_cast<TStructureWindow*>(Root().GetStructureWindow());
  }
  ShapeWindow& Box(const KSModul& module) { return *Client().BoxOf(module); }
  // The box's window size as it stands.
  QSize Shown(const KSModul& module) { return Box(module).GetWidget()->size(); }
  // What a box made afresh for the module now would measure.
  static QSize Fresh(const KSModul& module) {
    const TBoxLayout layout = BoxLayout(module, BoxTextWidth);
    return QSize(layout.size.cx, layout.size.cy);
  }
  PortWindow& Port(const KSModul& module, bool in, int number) {
    for (TWindow* child : Box(module).GetChildren()) {
      auto* port = dynamic_cast<PortWindow*>(child);
      if (port && port->IsIn() == in && port->GetNumber() == number) return *port;
    }
    ADD_FAILURE() << "no port window";
    return *static_cast<PortWindow*>(nullptr);
  }
  // Every port window of the box stands where a fresh layout puts it.
  void ExpectPortsLaidOut(const KSModul& module) {
    const TBoxLayout layout = BoxLayout(module, BoxTextWidth);
    for (TWindow* child : Box(module).GetChildren()) {
      auto* port = dynamic_cast<PortWindow*>(child);
      if (!port) continue;
      const KPort& p = port->GetPort();
      const int n = port->IsIn() ? module.PortNumber(static_cast<const KInPort*>(&p))
                                 : module.PortNumber(static_cast<const KOutPort*>(&p));
      const TRect r = port->IsIn() ? layout.inPorts[size_t(n)] : layout.outPorts[size_t(n)];
      EXPECT_EQ(port->GetWidget()->geometry(), QRect(r.left, r.top, r.Width(), r.Height()))
          << module.GetName().CStr() << (port->IsIn() ? " in " : " out ") << n;
    }
  }
};

// A rename to a long name widens the box, back to a short one narrows it; the out-ports stay at
// the right edge, so the wires stay on them.
TEST_F(ShapeWindowTest, ARenameResizesTheBox) {
  Root().SetInsertPosition(TPoint(40, 40));
  KSModul& saw = *Root().InsertModule(kGroupProcessing, kSawtooth, kPlaceAtNewChild, false);
  Pump();
  const QSize before = Shown(saw);
  EXPECT_EQ(before, Fresh(saw));
  saw.SetName("A sawtooth with a rather long name");
  Pump();
  EXPECT_GT(Shown(saw).width(), before.width());
  EXPECT_EQ(Shown(saw), Fresh(saw));
  ExpectPortsLaidOut(saw);
  saw.SetName("Saw");
  Pump();
  EXPECT_EQ(Shown(saw), Fresh(saw));
  ExpectPortsLaidOut(saw);
  TPoint end;
  ASSERT_TRUE(Client().ConnectionPoint(*saw.GetOutPort(0), end));
  const QRect box = Box(saw).GetWidget()->geometry();
  EXPECT_EQ(end.x, box.right());  // the box's last column

  // Wired, renamed long: the wire still leaves from the out-port.
  Root().SetInsertPosition(TPoint(360, 40));
  KSModul& filter = *Root().InsertModule(kGroupProcessing, kFilter, kPlaceAtNewChild, false);
  ASSERT_EQ(saw.GetOutPort(0)->Connect(*filter.GetInPort(3)), 0);  // "In"
  Client().UpdateWires();
  saw.SetName("A sawtooth with a rather long name");
  Pump();
  ASSERT_TRUE(Client().ConnectionPoint(*saw.GetOutPort(0), end));
  EXPECT_EQ(end.x, Box(saw).GetWidget()->geometry().right());
  EXPECT_TRUE(SaveScreenshot(Client().GetWidget()->grab().toImage(), "box-renamed"));
}

// A port label that changes resizes the box too.
TEST_F(ShapeWindowTest, APortLabelResizesTheBox) {
  KSModul& saw = *Root().InsertModule(kGroupProcessing, kSawtooth, kPlaceAtNewChild, false);
  Pump();
  saw.GetOutPort(0)->SetName("A long output label");
  Pump();
  EXPECT_EQ(Shown(saw), Fresh(saw));
  ExpectPortsLaidOut(saw);
}

// A fader made for a port is named after it once its box stands; the box fits that name at
// once and keeps its size across undo and redo.
TEST_F(ShapeWindowTest, AFaderBoxKeepsItsSizeAcrossUndoAndRedo) {
  Root().SetInsertPosition(TPoint(300, 100));
  KSModul& filter = *Root().InsertModule(kGroupProcessing, kFilter, kPlaceAtNewChild, false);
  Pump();
  KSModul* control = CreateControlFor(*filter.GetInPort(1), TPoint(100, 100));
  ASSERT_NE(control, nullptr);
  Pump();
  const int number = Root().ChildNumber(control);
  const QSize made = Shown(*control);
  EXPECT_EQ(made, Fresh(*control)) << control->GetName().CStr();
  Root().SetInsertPosition(TPoint(200, 300));
  Root().InsertModule(kGroupProcessing, kSawtooth, kPlaceAtNewChild, true);  // a step to undo
  Pump();
  Ensemble().Undo();
  Pump();
  EXPECT_EQ(Shown(*Root().GetChild(number)), made);
  Ensemble().Redo();
  Pump();
  EXPECT_EQ(Shown(*Root().GetChild(number)), made);
}

// Unticking Mute in a port's dialog repaints the port's glyph at once, as the port's own Mute
// command does, not only when something else repaints it.
TEST_F(ShapeWindowTest, ThePortDialogRepaintsThePortItUnmutes) {
  KSModul& saw = *Root().InsertModule(kGroupProcessing, kSawtooth, kPlaceAtNewChild, false);
  KInPort& port = *saw.GetInPort(1);
  port.Mute();
  Pump();
  TPaintMarks& marks = Port(saw, true, 1).GetWidget()->Marks();
  ASSERT_TRUE(marks.pending.isEmpty());
  QTimer::singleShot(0, [] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    for (QCheckBox* box : modal->findChildren<QCheckBox*>()) {
      if (box->text() == "Mute") box->setChecked(false);
    }
    for (QPushButton* button : modal->findChildren<QPushButton*>()) {
      if (button->text() == "OK") button->click();
    }
  });
  RunPortPropDlg(port, true, &Client());
  EXPECT_FALSE(port.IsMuted());
  EXPECT_FALSE(marks.pending.isEmpty());
  Pump();
  EXPECT_TRUE(marks.pending.isEmpty());
}

// A box grows for its long name only into free room: it ends 4 pixels short of a box to its
// right that shares some of its rows and cuts its name with "…"; a box in other rows does not
// hold it back, and one that the box covers even without its name leaves it at its least
// width. Dragging the neighbour away lets the box grow to the whole name.
TEST_F(ShapeWindowTest, AWidenedBoxNeverCoversItsNeighbour) {
  const TStr longName = "A sawtooth with a rather long name";
  Root().SetInsertPosition(TPoint(40, 40));
  KSModul& saw = *Root().InsertModule(kGroupProcessing, kSawtooth, kPlaceAtNewChild, false);
  saw.SetName("");
  Pump();
  const int least = Shown(saw).width();
  struct Case {
    const char* what;
    TPoint neighbour;
    bool cut;  // the name is cut
  };
  const Case cases[] = {
      {"beside, in the same rows", {200, 40}, true},
      {"beside, sharing the lower rows", {200, 80}, true},
      {"below", {200, 40 + Shown(saw).height()}, false},
      {"covered without the name", {80, 40}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Root().SetInsertPosition(c.neighbour);
    KSModul& filter = *Root().InsertModule(kGroupProcessing, kFilter, kPlaceAtNewChild, false);
    saw.SetName(longName);
    Pump();
    const QRect box = Box(saw).GetWidget()->geometry();
    const QRect next = Box(filter).GetWidget()->geometry();
    const TStr shown = Box(saw).GetLayout().name;
    EXPECT_EQ(shown != longName, c.cut) << shown.CStr();
    if (c.cut) {
      EXPECT_EQ(shown.SubStr(0, 4), "A sa");
    }
    if (c.neighbour.x <= 40 + least) {
      EXPECT_EQ(box.width(), least);
    } else {
      EXPECT_FALSE(box.intersects(next));
      if (c.cut) {
        EXPECT_LE(box.x() + box.width() + kGrid, next.x());
      }
    }
    if (c.neighbour == TPoint(200, 40)) {
      EXPECT_TRUE(SaveScreenshot(Client().GetWidget()->grab().toImage(), "box-widened-beside"));
      // Dragged away below, the neighbour frees the room: the whole name shows.
      Root().DeselectAll();
      filter.Select();
      const TPoint start = Client().ClientToScreen(TPoint(204, 44));
      Client().StartBoxDrag(start);
      Client().BoxDragTo(TPoint(start.x, start.y + 200));
      Client().EndBoxDrag();
      Pump();
      EXPECT_EQ(Box(saw).GetLayout().name, longName);
      EXPECT_EQ(Shown(saw), Fresh(saw));
    }
    saw.SetName("");
    Root().DeleteChild(&filter, true);
    Pump();
  }
}

}  // namespace
