// The frame's tool tip: when it appears and goes, chaining, a held button, the hint switch,
// placement at the screen's right and bottom edges, and line breaking.
#include "shell/hint.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>

#include "base/timer_service.h"
#include "platform/ui/desktop.h"
#include "platform/ui/gdi.h"
#include "platform/ui/window_qt.h"
#include "shell/frame_window.h"
#include "tests/ui_test_main.h"

namespace {

class TManualClock : public ITimerClock {
 public:
  bool Start() override { return true; }
  void Stop() override {}
};

// The cursor where the test puts it; the screen's work area can be made smaller.
class TFakeDesktop : public IDesktop {
 public:
  explicit TFakeDesktop(IDesktop& real) : real(real) {}
  TPoint GetCursorPos() override { return cursor; }
  int GetSystemMetrics(int index) override {
    if (index == SM_CXFULLSCREEN && screenWidth) return screenWidth;
    if (index == SM_CYFULLSCREEN && screenHeight) return screenHeight;
    if (index == SM_CYCURSOR) return 20;
    return real.GetSystemMetrics(index);
  }
  IDesktop& real;
  TPoint cursor;
  int screenWidth = 0;
  int screenHeight = 0;
};

// A frame with two hinted spots: left half "left", right half "right"; the bottom strip has
// no hint.
class THintedFrame : public IFrameWindow {
 public:
  THintedFrame() : IFrameWindow(nullptr) {
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.X = 100;
    Attr.Y = 100;
    Attr.W = 200;
    Attr.H = 120;
  }
  int SpotAt(const TPoint& screen) {
    TPoint p = ScreenToClient(screen);
    if (p.y >= 100) return 0;
    return p.x < 100 ? 1 : 2;
  }
  bool HintAt(const TPoint& screen) override {
    spot = SpotAt(screen);
    return spot != 0;
  }
  bool HintStillAt(const TPoint& screen) override { return SpotAt(screen) == spot; }
  bool GetHintText(TStr& text) override {
    text = spot == 1 ? left : "right";
    return true;
  }
  bool UpdateHintText(TStr& text) override {
    if (!changed) return false;
    changed = false;
    text = "changed";
    return true;
  }
  void HintHidden() override { ++hidden; }

  int spot = 0;
  TStr left = "left";
  bool changed = false;
  int hidden = 0;
};

class HintTest : public testing::Test {
 protected:
  void SetUp() override {
    TimerService().SetClock(&clock);
    old = SetDesktop(&desktop);
    THint::SetShowHints(true);
    frame = new THintedFrame;
    ASSERT_TRUE(frame->Create());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame->GetWidget()));
    MoveTo(TPoint(20, 20));
  }
  void TearDown() override {
    delete frame;
    SetDesktop(old);
    THint::SetShowHints(false);
  }

  // Puts the cursor at a client point of the frame and sends the mouse move it makes.
  void MoveTo(const TPoint& client) {
    desktop.cursor = frame->ClientToScreen(client);
    QTest::mouseMove(frame->GetWidget()->Area(), QPoint(client.x, client.y));
  }
  void Click(Qt::MouseButton button, bool press) {
    QWidget* area = frame->GetWidget()->Area();
    TPoint p = frame->ScreenToClient(desktop.cursor);
    if (press) {
      QTest::mousePress(area, button, Qt::NoModifier, QPoint(p.x, p.y));
    } else {
      QTest::mouseRelease(area, button, Qt::NoModifier, QPoint(p.x, p.y));
    }
  }
  THint& Hint() { return frame->GetHint(); }

  TManualClock clock;
  TFakeDesktop desktop{*SetDesktop(nullptr)};
  IDesktop* old = nullptr;
  THintedFrame* frame = nullptr;
};

TEST_F(HintTest, AppearsOnTheSecondTickOfRest) {
  Hint().Tick();
  EXPECT_FALSE(Hint().IsShown());
  Hint().Tick();
  ASSERT_TRUE(Hint().IsShown());
  EXPECT_EQ(Hint().GetText(), "left");
  EXPECT_TRUE(Hint().IsVisible());
}

TEST_F(HintTest, TicksComeFromTheTimerService) {
  for (int i = 0; i < 8; ++i) {  // 8 x 50 ms: two hint ticks
    TimerService().Tick();
    QApplication::processEvents();
  }
  EXPECT_TRUE(Hint().IsShown());
}

TEST_F(HintTest, MovingOnShowsTheNextHintAtOnce) {
  Hint().Tick();
  Hint().Tick();
  ASSERT_TRUE(Hint().IsShown());
  MoveTo(TPoint(150, 20));  // another spot: this one hides, chained
  EXPECT_FALSE(Hint().IsShown());
  EXPECT_TRUE(Hint().IsChained());
  EXPECT_EQ(frame->hidden, 1);
  MoveTo(TPoint(152, 22));  // the next message shows the next hint without waiting
  ASSERT_TRUE(Hint().IsShown());
  EXPECT_EQ(Hint().GetText(), "right");
  EXPECT_FALSE(Hint().IsChained());
}

TEST_F(HintTest, MovingWithinTheSpotKeepsItAndUpdatesItsText) {
  Hint().Tick();
  Hint().Tick();
  MoveTo(TPoint(30, 25));
  EXPECT_TRUE(Hint().IsShown());
  frame->changed = true;
  Hint().Tick();
  EXPECT_EQ(Hint().GetText(), "changed");
  MoveTo(TPoint(30, 110));  // no hint here: hides, and no hint follows at once
  EXPECT_FALSE(Hint().IsShown());
  MoveTo(TPoint(32, 112));
  EXPECT_FALSE(Hint().IsShown());
}

TEST_F(HintTest, AClickHidesWithoutChaining) {
  Hint().Tick();
  Hint().Tick();
  Click(Qt::LeftButton, true);
  EXPECT_FALSE(Hint().IsShown());
  EXPECT_FALSE(Hint().IsChained());
  Click(Qt::LeftButton, false);
  MoveTo(TPoint(150, 20));
  EXPECT_FALSE(Hint().IsShown());
}

// A note shows at once whatever the switch says, stays while the mouse moves and across the
// release of the click that made it, and goes at the next press or after three seconds.
TEST_F(HintTest, ANoteStaysUntilTheNextPressOrThreeSeconds) {
  THint::SetShowHints(false);
  Hint().ShowNote("No wire: both ports are inputs.");
  ASSERT_TRUE(Hint().IsShown());
  EXPECT_TRUE(Hint().IsNote());
  EXPECT_EQ(Hint().GetText(), "No wire: both ports are inputs.");
  Click(Qt::LeftButton, false);
  MoveTo(TPoint(150, 20));
  MoveTo(TPoint(30, 110));
  EXPECT_TRUE(Hint().IsShown());
  Click(Qt::LeftButton, true);
  EXPECT_FALSE(Hint().IsShown());
  EXPECT_FALSE(Hint().IsNote());
  Click(Qt::LeftButton, false);
  Hint().ShowNote("again");
  for (int i = 0; i < 14; ++i) Hint().Tick();
  EXPECT_TRUE(Hint().IsShown());
  Hint().Tick();
  EXPECT_FALSE(Hint().IsShown());
  // The hints that follow the spots come back as before.
  THint::SetShowHints(true);
  MoveTo(TPoint(20, 20));
  Hint().Tick();
  Hint().Tick();
  EXPECT_EQ(Hint().GetText(), "left");
  EXPECT_FALSE(Hint().IsNote());
}

TEST_F(HintTest, AHeldButtonStopsTheCount) {
  Click(Qt::RightButton, true);
  Hint().Tick();
  Hint().Tick();
  Hint().Tick();
  EXPECT_FALSE(Hint().IsShown());
  EXPECT_EQ(Hint().GetTickCount(), 0);
  Click(Qt::RightButton, false);
  Hint().Tick();
  Hint().Tick();
  EXPECT_TRUE(Hint().IsShown());
}

TEST_F(HintTest, WithHintsOffNoneAppearsAndAShownOneGoes) {
  Hint().Tick();
  Hint().Tick();
  ASSERT_TRUE(Hint().IsShown());
  THint::SetShowHints(false);
  MoveTo(TPoint(25, 25));  // still on its spot, but hints are off now
  EXPECT_FALSE(Hint().IsShown());
  MoveTo(TPoint(150, 25));  // a chained move would show one at once: not with hints off
  EXPECT_FALSE(Hint().IsShown());
  for (int i = 0; i < 4; ++i) Hint().Tick();
  EXPECT_FALSE(Hint().IsShown());
}

TEST_F(HintTest, LongTextsBreakIntoLinesOfSixtyCharacters) {
  frame->left =
      "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi "
      "omicron pi rho sigma tau upsilon phi chi psi omega alpha beta gamma delta";
  Hint().Tick();
  Hint().Tick();
  ASSERT_TRUE(Hint().IsShown());
  TFont font(TFontSpec{"MS Sans Serif", 8, 6, 400});
  EXPECT_EQ(Hint().GetHintRect().Height(), 3 * font.Height() + 4);
  QImage image = Hint().GetWidget()->grab().toImage();
  EXPECT_EQ(image.height(), Hint().GetHintRect().Height());
  EXPECT_TRUE(SaveScreenshot(image, "hint_three_lines"));
}

TEST_F(HintTest, PlacedInsideTheScreenAtTheRightAndBottomEdges) {
  Hint().Tick();
  Hint().Tick();
  ASSERT_TRUE(Hint().IsShown());
  TRect free = Hint().GetHintRect();
  TPoint cursor = desktop.cursor;
  EXPECT_EQ(free.TopLeft(), TPoint(cursor.x, cursor.y + 20));  // below the cursor
  MoveTo(TPoint(110, 110));                                    // off the spots: hidden
  desktop.screenWidth = cursor.x + 10;
  desktop.screenHeight = cursor.y + 40;
  MoveTo(TPoint(20, 20));
  Hint().Tick();
  Hint().Tick();
  ASSERT_TRUE(Hint().IsShown());
  TRect edge = Hint().GetHintRect();
  EXPECT_EQ(edge.right, desktop.screenWidth);         // left of the cursor
  EXPECT_EQ(edge.top, cursor.y - 8 - free.Height());  // above the cursor
  EXPECT_EQ(edge.Width(), free.Width());
}

}  // namespace
