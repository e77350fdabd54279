// The trace window (hidden, keeps its geometry in the settings, appends text) and the about box
// (its version text), with a screenshot of the about box.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include "model/settings.h"
#include "platform/ui/dialog_qt.h"
#include "platform/ui/window_qt.h"
#include "resources/control_ids.h"
#include "shell/about_dlg.h"
#include "shell/trace_wnd.h"
#include "shell/ui_resources.h"
#include "tests/model/temp_home.h"
#include "tests/ui_test_main.h"

namespace {

TEST(TraceWndTest, StaysHiddenAppendsAndKeepsItsGeometry) {
  TempHome home;
  WriteRegInt("TraceX", 40);
  WriteRegInt("TraceY", 30);
  WriteRegInt("TraceW", 500);
  WriteRegInt("TraceH", 150);
  CreateTraceWnd();
  TTraceWnd* trace = TraceWnd();
  ASSERT_NE(trace, nullptr);
  EXPECT_TRUE(trace->IsWindow());
  EXPECT_FALSE(trace->IsVisible());
  EXPECT_EQ(trace->GetCaption(), "Trace-Window");
  Trace("first ");
  Trace("second");
  EXPECT_EQ(trace->GetText(), "first second");
  DestroyTraceWnd();
  EXPECT_EQ(TraceWnd(), nullptr);
  Trace("nowhere");  // without a window: nothing
  EXPECT_EQ(ReadRegInt("TraceX", 0), 40);
  EXPECT_EQ(ReadRegInt("TraceY", 0), 30);
  EXPECT_EQ(ReadRegInt("TraceW", 0), 500);
  EXPECT_EQ(ReadRegInt("TraceH", 0), 150);
}

TEST(TraceWndTest, DefaultGeometry) {
  TempHome home;
  CreateTraceWnd();
  EXPECT_EQ(TraceWnd()->Attr.W, 800);
  EXPECT_EQ(TraceWnd()->Attr.H, 200);
  DestroyTraceWnd();
  EXPECT_EQ(ReadRegInt("TraceW", 0), 800);
}

TEST(AboutDlgTest, ShowsTheVersion) {
  RegisterUiResources();
  zandoriAboutDlg about(nullptr);
  QTimer::singleShot(0, [&] {
    EXPECT_EQ(about.GetDlgItemText(kIdcAboutVersion), "Version 1.5.3");
    EXPECT_EQ(about.GetCaption(), "About Zandorine");
    SaveScreenshot(about.GetWidget()->grab().toImage(), "about-box");
    QTest::keyClick(DialogItemWidget(about, IDOK), Qt::Key_Return);
  });
  EXPECT_EQ(about.Execute(), IDOK);
}

// Escape closes the about box wherever the focus is: on OK, or on the box after a click on its
// picture or text.
TEST(AboutDlgTest, EscapeCloses) {
  RegisterUiResources();
  for (int clicked : {IDOK, kIdcAboutPicture, kIdcAboutVersion}) {
    zandoriAboutDlg about(nullptr);
    ASSERT_TRUE(about.Create());
    QWidget* window = about.GetWidget();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QWidget* target = DialogItemWidget(about, clicked);
    ASSERT_NE(target, nullptr) << clicked;
    if (clicked == IDOK) {
      target->setFocus();
    } else {
      QTest::mouseClick(target, Qt::LeftButton);
    }
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Escape);
    EXPECT_FALSE(about.IsWindow()) << clicked;
    EXPECT_EQ(about.GetResult(), IDCANCEL) << clicked;
  }
}

}  // namespace
