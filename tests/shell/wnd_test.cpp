// The window base: mouse flags, drawing through the draw context, placement, the context
// menu, the timer and deletion through the interface.
#include "shell/wnd.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <vector>

#include "base/timer_service.h"
#include "model/list.h"
#include "platform/ui/window_qt.h"
#include "resources/command_ids.h"
#include "tests/ui_test_main.h"

namespace {

// A clock that never ticks by itself: the tests tick the timer service by hand.
class TManualClock : public ITimerClock {
 public:
  // Reports success without starting anything, so timer ticks reach the service only when a test
  // calls TimerService().Tick() itself.
  bool Start() override { return true; }
  void Stop() override {}
};

// Records what the base window delivers (mouse points and flags, the rectangles drawn with their
// erase flags, timer ticks) in public vectors the tests read afterwards; the mouse overrides
// record first and then pass the event on to TWnd.
class TTestWnd : public TWnd {
 public:
  explicit TTestWnd(TWindow* parent) : TWnd(parent) {
    // The 101 x 60 size is what a redraw of the empty rectangle must report: TRect(0, 0, 101, 60).
    Attr.W = 101;
    Attr.H = 60;
  }
  ~TTestWnd() override {
    // Lets a test see the destructor run through a flag it owns, since the window itself is gone
    // afterwards.
    if (deleted) *deleted = true;
  }
  void EvLButtonDown(const TPoint& point) override {
    // Read inside the handler, so the Ctrl-click test proves the flags (MK_LBUTTON | MK_CONTROL)
    // are stored before it runs.
    downFlags.push_back(GetModifierKeys());
    downPoints.push_back(point);
    TWnd::EvLButtonDown(point);
  }
  void Draw(IDrawContext& dc, const TRect& rect) override {
    drawn.push_back(rect);
    // Kept in step with `drawn`: entry i of both belongs to the same Draw call.
    erased.push_back(GetEraseFlag());
    // Off by default, so the redraw tests record rectangles without painting.
    if (!paintPicture) return;
    const TStdColors& colors = StdColors();
    // The white fill gives the pixel checks a known background: (15, 15) lies in the red square
    // 5..25, the blue line is on row 40, and (50, 39) just above it stays white.
    dc.FillRect(TRect(0, 0, 101, 60), colors.white);
    dc.FillRect(TRect(5, 5, 25, 25), colors.red);
    dc.MoveTo(0, 40);
    dc.LineTo(101, 40, colors.blue);
    IPtr<IFnt> font(CreateFnt("MS Sans Serif", 8, 6));
    dc.SetFont(font.Get());
    // Colour none for the background leaves the white behind the text; the pixel count then looks
    // for dark green in rows 44..59.
    dc.TextCenter(44, TRect(0, 44, 101, 60), "Hint", colors.darkGreen, colors.none);
  }
  void EvLButtonUp(const TPoint& point) override {
    upPoints.push_back(point);
    TWnd::EvLButtonUp(point);
  }
  void EvMouseMove(const TPoint& point) override {
    movePoints.push_back(point);
    TWnd::EvMouseMove(point);
  }
  // A 100 ms timer over four 50 ms ticks must land here twice.
  void OnTimer() override { ++timerTicks; }

  std::vector<unsigned> downFlags;
  std::vector<TPoint> downPoints;
  std::vector<TPoint> upPoints;
  std::vector<TPoint> movePoints;
  std::vector<TRect> drawn;
  std::vector<bool> erased;
  bool paintPicture = false;
  int timerTicks = 0;
  bool* deleted = nullptr;
};

// A visible top-level popup at (30, 30), 240 x 160, that holds the test window at (10, 10), so
// points inside it are shifted by 10 in both directions.
class TTopWnd : public TWnd {
 public:
  TTopWnd() : TWnd(nullptr) {
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.X = 30;
    Attr.Y = 30;
    Attr.W = 240;
    Attr.H = 160;
  }
};

class WndTest : public testing::Test {
 protected:
  void SetUp() override {
    // The manual clock must be installed before any window starts a timer.
    TimerService().SetClock(&clock);
    top = new TTopWnd;
    wnd = new TTestWnd(top);
    wnd->Attr.X = 10;
    wnd->Attr.Y = 10;
    // Only the parent is created here; the tests then use the child's widget without creating it
    // themselves.
    ASSERT_TRUE(top->Create());
    // Waits until the window is shown so that screen grabs and mouse events reach a mapped window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top->GetWidget()));
  }
  void TearDown() override { delete top; }

  // Mouse events sent here arrive in the child's own coordinates: (4, 6) on the area comes in as
  // TPoint(4, 6).
  QWidget* Area() { return wnd->GetWidget()->Area(); }

  TManualClock clock;
  TTopWnd* top = nullptr;
  TTestWnd* wnd = nullptr;
};

TEST_F(WndTest, CtrlClickStoresTheFlagsBeforeTheHandlerRuns) {
  QTest::mouseClick(Area(), Qt::LeftButton, Qt::ControlModifier, QPoint(4, 6));
  ASSERT_EQ(wnd->downFlags.size(), 1u);
  EXPECT_EQ(wnd->downFlags[0], MK_LBUTTON | MK_CONTROL);
  EXPECT_EQ(wnd->downPoints[0], TPoint(4, 6));
}

TEST_F(WndTest, TheWindowPressedKeepsTheMouseUntilTheButtonIsReleased) {
  QWindow* screenWindow = top->GetWidget()->windowHandle();
  // (15, 15) in the parent is (5, 5) in the child at (10, 10); the move and release at (200, 120)
  // lie outside the child's 101 x 60, yet must still arrive there, as (190, 110).
  QTest::mousePress(screenWindow, Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
  QTest::mouseMove(screenWindow, QPoint(200, 120));  // over the parent, outside the window
  QTest::mouseRelease(screenWindow, Qt::LeftButton, Qt::NoModifier, QPoint(200, 120));
  ASSERT_EQ(wnd->downPoints.size(), 1u);
  EXPECT_EQ(wnd->downPoints[0], TPoint(5, 5));
  ASSERT_FALSE(wnd->movePoints.empty());
  EXPECT_EQ(wnd->movePoints.back(), TPoint(190, 110));
  ASSERT_EQ(wnd->upPoints.size(), 1u);
  EXPECT_EQ(wnd->upPoints[0], TPoint(190, 110));
  wnd->movePoints.clear();
  QTest::mouseMove(screenWindow, QPoint(210, 125));  // released: the window lets go
  EXPECT_TRUE(wnd->movePoints.empty());
}

TEST_F(WndTest, RedrawOfTheEmptyRectangleRedrawsTheWholeWindow) {
  wnd->drawn.clear();
  // No rectangle means the whole client rectangle, drawn with the erase flag set.
  wnd->Redraw();
  ASSERT_EQ(wnd->drawn.size(), 1u);
  EXPECT_EQ(wnd->drawn[0], TRect(0, 0, 101, 60));
  EXPECT_TRUE(wnd->erased[0]);
  wnd->Redraw(TRect(2, 3, 12, 13));
  ASSERT_EQ(wnd->drawn.size(), 2u);
  EXPECT_EQ(wnd->drawn[1], TRect(2, 3, 12, 13));
}

TEST_F(WndTest, DrawsThroughTheDrawContext) {
  wnd->paintPicture = true;
  wnd->Redraw();
  QWidget* widget = top->GetWidget();
  // Grabs from the screen rather than the widget, so the pixels are the ones that reached the
  // window.
  QImage image = widget->screen()->grabWindow(widget->winId()).toImage();
  SaveScreenshot(image, "wnd_draw_context");
  QPoint origin(10, 10);  // the child's place in its parent
  EXPECT_EQ(image.pixelColor(origin + QPoint(15, 15)), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(origin + QPoint(50, 40)), QColor(0, 0, 255));
  EXPECT_EQ(image.pixelColor(origin + QPoint(50, 39)), QColor(255, 255, 255));
  int green = 0;
  for (int y = 44; y < 60; ++y) {
    for (int x = 0; x < 101; ++x) {
      QColor c = image.pixelColor(origin + QPoint(x, y));
      // A pixel counts when its green beats red and blue by more than 40, which holds for the
      // text's dark green but not for white, red or blue.
      green += c.green() > c.red() + 40 && c.green() > c.blue() + 40;
    }
  }
  EXPECT_GT(green, 5);  // the text, in its colour, on the kept white
}

TEST_F(WndTest, BackgroundColourAndNoneRestoresTheDefault) {
  IPtr<IColor> teal(CreateColor(0, 128, 128));
  wnd->SetBkgndColor(teal.Get());
  EXPECT_EQ(wnd->GetBkgndColor(), Rgb(0, 128, 128));
  // A parentless TWindow gives the default colour that passing none must restore.
  TColorRef fallback = TWindow(nullptr).GetBkgndColor();
  wnd->SetBkgndColor(StdColors().none);
  EXPECT_EQ(wnd->GetBkgndColor(), fallback);
}

TEST_F(WndTest, PlacementKeepsTheSizeOfTheAttributes) {
  // The rectangle is given in the parent's client coordinates and read back in screen coordinates;
  // its size is 50 x 20, and MoveTo must keep that size.
  wnd->SetWindowRect(TRect(20, 30, 70, 50));
  EXPECT_EQ(wnd->GetWindowRect(),
            TRect(top->ClientToScreen(TPoint(20, 30)), top->ClientToScreen(TPoint(70, 50))));
  wnd->MoveTo(TPoint(40, 10));
  EXPECT_EQ(wnd->GetPosition(), top->ClientToScreen(TPoint(40, 10)));
  EXPECT_EQ(wnd->GetWindowRect().Width(), 50);
  EXPECT_EQ(wnd->GetWindowRect().Height(), 20);
}

TEST_F(WndTest, ContextMenuComesFromItsResource) {
  static constexpr TMenuRecord kLines[] = {
      MenuPopup("Ctrl"),
      MenuItem("Cu&t", kCmCtrlCut),
      MenuItem("Pr&operties", kCmCtrlProperties),
      MenuEnd(),
  };
  static constexpr TMenuResource kMenus[] = {{kCtrlMenuId, kLines}};
  // Registers menu kCtrlMenuId as one popup holding two items; the window has no context menu
  // until SetContextMenu loads it.
  RegisterMenuResources(kMenus);
  EXPECT_EQ(wnd->GetContextMenu(), nullptr);
  wnd->SetContextMenu(kCtrlMenuId);
  ASSERT_NE(wnd->GetContextMenu(), nullptr);
  EXPECT_EQ(wnd->GetContextPopup(), wnd->GetContextMenu()->GetSubMenu(0));
  // A second argument of 1 checks the item, 0 unchecks it.
  wnd->CheckContextMenuItem(kCmCtrlCut, 1);
  EXPECT_EQ(wnd->GetContextMenu()->GetMenuState(kCmCtrlCut, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  wnd->CheckContextMenuItem(kCmCtrlCut, 0);
  EXPECT_EQ(wnd->GetContextMenu()->GetMenuState(kCmCtrlCut, MF_BYCOMMAND) & MF_CHECKED, 0u);
  SetDefaultMenuItem(*wnd->GetContextMenu(), kCmCtrlProperties);
  EXPECT_NE(wnd->GetContextMenu()->GetMenuState(kCmCtrlProperties, MF_BYCOMMAND) & MFS_DEFAULT, 0u);
}

TEST_F(WndTest, TimerTicksArriveAsMessagesUntilStopped) {
  wnd->StopTimer();  // not running: nothing happens
  EXPECT_FALSE(wnd->IsTimerRunning());
  int before = TimerService().Count();
  wnd->StartTimer(100);  // two ticks of 50 ms
  wnd->StartTimer(100);  // a second start replaces the first
  // Restarting the timer adds no second entry to the service.
  EXPECT_EQ(TimerService().Count(), before + 1);
  for (int i = 0; i < 4; ++i) {
    TimerService().Tick();
    // Ticks arrive as messages, so events are processed after each tick before OnTimer is counted.
    QApplication::processEvents();
  }
  EXPECT_EQ(wnd->timerTicks, 2);
  wnd->StopTimer();
  TimerService().Tick();
  TimerService().Tick();
  QApplication::processEvents();
  EXPECT_EQ(wnd->timerTicks, 2);
  EXPECT_EQ(TimerService().Count(), before);
}

TEST_F(WndTest, DestroyThroughTheInterfaceDeletesAndStopsTheTimer) {
  bool deleted = false;
  wnd->deleted = &deleted;
  int before = TimerService().Count();
  wnd->StartTimer(50);
  IWnd* asInterface = wnd;
  asInterface->Destroy();
  EXPECT_TRUE(deleted);
  EXPECT_EQ(TimerService().Count(), before);  // no callback left pointing at it
  // Ticking after the deletion must reach no callback of the freed window.
  TimerService().Tick();
  QApplication::processEvents();
}

TEST_F(WndTest, CreateWndMakesAPlainWindow) {
  IPtr<IWnd> plain(CreateWnd(top));
  EXPECT_TRUE(plain->Create());
  plain->DestroyWindow();
  // A window taken down with DestroyWindow can be created again.
  EXPECT_TRUE(plain->Create());
}

}  // namespace
