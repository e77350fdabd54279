// The frame window: its client window, menu bar with enablers and commands, accelerators.
#include "platform/ui/frame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <vector>

#include "platform/ui/window_qt.h"
#include "tests/ui_test_main.h"

namespace {

constexpr int kSave = 1003;
constexpr int kUndo = 1090;

// Two pop-ups, each closed by MenuEnd; the text after the tab in the Undo item only labels the
// shortcut, while kKeyLines below binds the key.
constexpr TMenuRecord kMenuLines[] = {
    MenuPopup("&File"), MenuItem("&Save", kSave),         MenuEnd(),
    MenuPopup("&Edit"), MenuItem("&Undo\tCtrl+Z", kUndo), MenuEnd(),
};
// The menus and the accelerators share id 4000, the id SetUp passes to AssignMenu and
// LoadAccelerators.
constexpr TMenuResource kMenus[] = {{4000, kMenuLines}};
// FVIRTKEY with FCONTROL and 'Z' maps Ctrl+Z to kUndo, the keystroke
// AcceleratorsOfTheFrameWorkInItsClient sends.
constexpr TAccelRecord kKeyLines[] = {{FVIRTKEY | FCONTROL, 'Z', kUndo}};
constexpr TAccelResource kAccels[] = {{4000, kKeyLines}};

// The frame's client: handles Undo, enabled while `canUndo`.
class TClient : public TWindow {
 public:
  TClient() : TWindow(nullptr) { SetBkgndColor(Rgb(255, 255, 255)); }
  bool Find(TEventInfo& info) override;
  void CmUndo() { ++undos; }
  void CeUndo(TCommandEnabler& ce) { ce.Enable(canUndo); }
  bool canUndo = false;
  int undos = 0;
  static const TResponseTable<TClient>::TEntry Table[];
};

const TResponseTable<TClient>::TEntry TClient::Table[] = {
    TResponseTable<TClient>::Command<&TClient::CmUndo>(kUndo),
    TResponseTable<TClient>::Enabler<&TClient::CeUndo>(kUndo),
};

// The client's own table is searched first; only if it has no entry does the lookup fall back to
// TWindow::Find.
bool TClient::Find(TEventInfo& info) {
  return SearchTable(this, Table, info) || TWindow::Find(info);
}

// Items of a pop-up of the menu bar as they show after the enablers ran.
QMenu* OpenPopup(QMenuBar& bar, int index) {
  QMenu* popup = bar.actions().at(index)->menu();
  // Emitting aboutToShow runs the enablers without opening the menu on screen, so callers call
  // this again after changing canUndo to see the new state.
  emit popup->aboutToShow();
  return popup;
}

class FrameWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // Both resource tables must be registered before AssignMenu and LoadAccelerators look up id
    // 4000.
    RegisterMenuResources(kMenus);
    RegisterAccelResources(kAccels);
    client = new TClient;
    frame = new TFrameWindow(nullptr, "Frame", client);
    // WS_VISIBLE and the size must be set in Attr before Create, and the window must show for
    // qWaitForWindowExposed to succeed.
    frame->Attr.Style |= WS_VISIBLE;
    frame->Attr.W = 320;
    frame->Attr.H = 200;
    ASSERT_TRUE(frame->AssignMenu(4000));
    ASSERT_TRUE(frame->LoadAccelerators(4000));
    ASSERT_TRUE(frame->Create());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame->GetWidget()));
    bar = frame->GetWidget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
  }
  void TearDown() override { delete frame; }

  TFrameWindow* frame = nullptr;
  TClient* client = nullptr;
  QMenuBar* bar = nullptr;
};

TEST_F(FrameWindowTest, TheClientFillsTheAreaBelowTheMenuBar) {
  EXPECT_EQ(client->GetParent(), frame);
  EXPECT_TRUE(client->IsWindow());
  TRect area = frame->GetClientRect();
  // The client area is the frame's 200-pixel height less the menu bar: a 20-pixel bar leaves 180.
  EXPECT_EQ(area.Height(), 200 - bar->height());
  EXPECT_EQ(client->GetClientRect(), area);
  frame->MoveWindow(TRect(0, 0, 400, 300));
  // Processing events lets the resize reach the client before its rectangle is read.
  QApplication::processEvents();
  EXPECT_EQ(client->GetClientRect().Width(), 400);
  EXPECT_EQ(client->GetClientRect().Height(), 300 - bar->height());
  SaveScreenshot(frame->GetWidget()->grab().toImage(), "frame_menu_bar");
}

TEST_F(FrameWindowTest, MenuItemsAskTheEnablersAndRouteTheirCommands) {
  ASSERT_EQ(bar->actions().size(), 2);
  EXPECT_EQ(bar->actions().at(1)->text(), "&Edit");
  QMenu* edit = OpenPopup(*bar, 1);
  ASSERT_EQ(edit->actions().size(), 1);
  EXPECT_FALSE(edit->actions().at(0)->isEnabled());
  client->canUndo = true;
  edit = OpenPopup(*bar, 1);
  ASSERT_TRUE(edit->actions().at(0)->isEnabled());
  edit->actions().at(0)->trigger();
  EXPECT_EQ(client->undos, 1);
  // The client's table has no Save entry, so no enabler enables the item.
  QMenu* file = OpenPopup(*bar, 0);  // nobody handles Save: greyed
  EXPECT_FALSE(file->actions().at(0)->isEnabled());
}

TEST_F(FrameWindowTest, AcceleratorsOfTheFrameWorkInItsClient) {
  QWidget* area = client->GetWidget()->Area();
  // The key goes to the client's area, yet the frame's accelerator turns it into kUndo; while
  // canUndo is false the enabler blocks the command.
  QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(client->undos, 0);  // disabled
  client->canUndo = true;
  QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(client->undos, 1);
}

TEST_F(FrameWindowTest, TheFocusGoesOnToTheClient) {
  frame->GetWidget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame->GetWidget()));
  frame->SetFocus();
  EXPECT_EQ(TWindow::GetFocusWindow(), client);
}

TEST_F(FrameWindowTest, ReplacingTheClientHandsTheOldOneBack) {
  auto* other = new TClient;
  // SetClientWindow returns the previous client, and the new one is created and sized to the
  // frame's client area.
  TWindow* old = frame->SetClientWindow(other);
  EXPECT_EQ(old, client);
  EXPECT_TRUE(other->IsWindow());
  EXPECT_EQ(other->GetClientRect(), frame->GetClientRect());
}

}  // namespace
