// The scrolling frame on a real window: scroll bars that follow the document, scrolling in
// 4-pixel units, key, button and focus flags, focus stamps.
#include "shell/frame_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>

#include "platform/ui/desktop.h"
#include "platform/ui/window_qt.h"
#include "tests/ui_test_main.h"

namespace {

// A box on the frame's document.
class TBox : public TWnd {
 public:
  explicit TBox(TWindow* parent) : TWnd(parent) {
    Attr.W = 100;
    Attr.H = 50;
    SetBkgndColor(Rgb(0, 128, 128));
  }
};

class TTestFrame : public IFrameWindow {
 public:
  TTestFrame() : IFrameWindow(nullptr) {
    Attr.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    Attr.X = 40;
    Attr.Y = 40;
    Attr.W = 300;
    Attr.H = 200;
    anchor = new TBox(this);
    anchor->Attr.X = anchor->Attr.Y = 4;
    anchor->Attr.W = anchor->Attr.H = 12;
    box = new TBox(this);
  }
  // The boxes, each grown by 4 pixels, in client coordinates (they move when the view
  // scrolls): the anchor keeps the document's top-left corner at the origin until scrolled.
  TRect GetDocumentRect() override { return Grown(*anchor) | Grown(*box); }
  TRect Grown(TWindow& window) {
    TRect r = window.GetWindowRect();
    TPoint topLeft = ScreenToClient(r.TopLeft());
    return TRect(topLeft.x - 4, topLeft.y - 4, topLeft.x + r.Width() + 4,
                 topLeft.y + r.Height() + 4);
  }
  void Scrolled() override { ++scrolled; }
  TPoint BoxPlace() { return ScreenToClient(box->GetWindowRect().TopLeft()); }

  TBox* anchor;
  TBox* box;
  int scrolled = 0;
};

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

class ScrollingFrameTest : public testing::Test {
 protected:
  void SetUp() override {
    frame = new TTestFrame;
    ASSERT_TRUE(frame->Create());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame->GetWidget()));
    Settle();
  }
  void TearDown() override { delete frame; }

  void PlaceBox(int x, int y) {
    frame->box->MoveTo(TPoint(x, y));
    frame->UpdateScrollBars();
    Settle();
  }

  TTestFrame* frame = nullptr;
};

TEST_F(ScrollingFrameTest, ScrollBarsFollowTheDocumentBothWays) {
  PlaceBox(10, 10);
  EXPECT_FALSE(frame->IsScrollBarShown(SB_HORZ));
  EXPECT_FALSE(frame->IsScrollBarShown(SB_VERT));
  TRect client = frame->GetClientRect();
  PlaceBox(client.Width() - 103, 10);  // one pixel wider than the view
  EXPECT_TRUE(frame->IsScrollBarShown(SB_HORZ));
  EXPECT_FALSE(frame->IsScrollBarShown(SB_VERT));
  PlaceBox(600, 400);
  EXPECT_TRUE(frame->IsScrollBarShown(SB_HORZ));
  EXPECT_TRUE(frame->IsScrollBarShown(SB_VERT));
  PlaceBox(10, 10);  // back inside: the bars go again
  EXPECT_FALSE(frame->IsScrollBarShown(SB_HORZ));
  EXPECT_FALSE(frame->IsScrollBarShown(SB_VERT));
  EXPECT_EQ(frame->GetClientRect(), client);
}

TEST_F(ScrollingFrameTest, ScrollingMovesTheContentInFourPixelUnits) {
  PlaceBox(600, 400);
  QWidget* widget = frame->GetWidget();
  SaveScreenshot(widget->screen()->grabWindow(widget->winId()).toImage(), "frame_scroll_bars");
  frame->EvHScroll(SB_LINEUP, 0);  // at position 0: stays
  EXPECT_EQ(frame->BoxPlace(), TPoint(600, 400));
  frame->EvHScroll(SB_LINEDOWN, 0);
  EXPECT_EQ(frame->BoxPlace(), TPoint(596, 400));
  EXPECT_EQ(frame->GetScrollPos(SB_HORZ), 1);
  EXPECT_EQ(frame->scrolled, 2);
  frame->EvVScroll(SB_PAGEDOWN, 0);
  EXPECT_EQ(frame->BoxPlace(), TPoint(596, 360));
  EXPECT_EQ(frame->GetScrollPos(SB_VERT), 10);
  TScrollLayout layout = frame->ComputeLayout();
  int last = (layout.total.Width() + 3) / 4 - layout.hInfo.Page;
  frame->EvHScroll(SB_THUMBTRACK, 10000);  // limited to the end of the document
  EXPECT_EQ(frame->GetScrollPos(SB_HORZ), last);
  EXPECT_EQ(frame->BoxPlace().x, 600 - 4 * last);
  // The end of the document is in view.
  EXPECT_LE(frame->GetDocumentRect().right, layout.view.right + 3);
}

TEST_F(ScrollingFrameTest, KeyAndFocusFlags) {
  frame->EvKeyDown(VK_CONTROL, 0);
  frame->EvKeyDown(VK_SHIFT, 0);
  EXPECT_TRUE(frame->IsCtrlDown());
  EXPECT_TRUE(frame->IsShiftDown());
  frame->EvKeyUp(VK_SHIFT, 0);
  EXPECT_FALSE(frame->IsShiftDown());
  frame->EvSetFocus();
  EXPECT_TRUE(frame->IsFocused());
  frame->EvKillFocus();
  EXPECT_FALSE(frame->IsFocused());
  EXPECT_FALSE(frame->IsCtrlDown());
}

TEST_F(ScrollingFrameTest, TheFrameUsedLastHasTheHighestFocusStamp) {
  TTestFrame other;
  EXPECT_GT(other.GetFocusStamp(), frame->GetFocusStamp());  // taken at construction
  frame->EvSetFocus();
  EXPECT_GT(frame->GetFocusStamp(), other.GetFocusStamp());
}

TEST_F(ScrollingFrameTest, ButtonsHeldOnAnyWindowOfTheFrameAreSeen) {
  QWidget* boxArea = frame->box->GetWidget()->Area();
  QTest::mousePress(boxArea, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_TRUE(frame->IsButtonDown());
  QTest::mouseRelease(boxArea, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_FALSE(frame->IsButtonDown());
  QTest::mousePress(frame->GetWidget()->Area(), Qt::RightButton, Qt::NoModifier, QPoint(200, 5));
  EXPECT_TRUE(frame->IsButtonDown());
}

}  // namespace
