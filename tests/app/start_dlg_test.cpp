// The start dialog closes once, at the later of its first timer tick and the done call; it is
// captionless, centred and shows the program's picture.
#include "app/start_dlg.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "platform/ui/dialog_qt.h"
#include "platform/ui/window_qt.h"
#include "resources/control_ids.h"
#include "shell/ui_resources.h"
#include "tests/ui_test_main.h"

namespace {

class StartDlgTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterUiResources(); }
  void TearDown() override {
    // A test that failed leaves its dialog: close it for the next.
    if (StartDlg()) StartDlg()->CloseWindow(IDCANCEL);
  }
};

TEST_F(StartDlgTest, DoneBeforeTheFirstTickClosesAtTheTick) {
  ShowStartDlg();
  TStartDlg* dialog = StartDlg();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsWindow());
  EXPECT_TRUE(dialog->IsTimerRunning());
  StartDlgDone();
  EXPECT_EQ(StartDlg(), dialog);
  EXPECT_TRUE(dialog->IsWindow());
  dialog->OnTimer();
  EXPECT_EQ(StartDlg(), nullptr);
  StartDlgDone();  // a stray call after the close does nothing
}

TEST_F(StartDlgTest, DoneAfterTheThirdTickClosesAtTheDoneCall) {
  ShowStartDlg();
  TStartDlg* dialog = StartDlg();
  ASSERT_NE(dialog, nullptr);
  for (int tick = 0; tick < 3; ++tick) {
    dialog->OnTimer();
    EXPECT_EQ(StartDlg(), dialog) << tick;
    EXPECT_TRUE(dialog->IsWindow()) << tick;
  }
  EXPECT_FALSE(dialog->IsTimerRunning());
  StartDlgDone();
  EXPECT_EQ(StartDlg(), nullptr);
}

TEST_F(StartDlgTest, CaptionlessCentredWithThePicture) {
  ShowStartDlg();
  TStartDlg* dialog = StartDlg();
  ASSERT_NE(dialog, nullptr);
  QWidget* widget = dialog->GetWidget();
  EXPECT_TRUE(widget->windowFlags() & Qt::FramelessWindowHint);
  auto* picture = qobject_cast<QLabel*>(DialogItemWidget(*dialog, kIdcAboutPicture));
  ASSERT_NE(picture, nullptr);
  EXPECT_FALSE(picture->pixmap().isNull());
  QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
  EXPECT_LE((widget->geometry().center() - screenCentre).manhattanLength(), 2);
  SaveScreenshot(widget->grab().toImage(), "start-dialog");
  StartDlgDone();
  dialog->OnTimer();
  EXPECT_EQ(StartDlg(), nullptr);
}

}  // namespace
