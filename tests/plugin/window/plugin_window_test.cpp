// The plug-in's window in this process, on the plug-in's own user-interface thread (the test
// program leaves the toolkit to it): its picture with the host's rates, and its close under
// DestroyZandorineWindow with a dialog open or unsaved changes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <thread>

#include "app/ensemble_window.h"
#include "base/prompter.h"
#include "model/ensemble.h"
#include "model/kind_ids.h"
#include "model/smodul.h"
#include "platform/host/zanx.h"
#include "platform/ui/window_qt.h"
#include "plugin/dll_thread.h"
#include "resources/command_ids.h"
#include "tests/app/app_fixture.h"
#include "tests/model/temp_home.h"
#include "tests/ui_test_main.h"

namespace {

// Set in the process that plays a host running Qt itself (HostRunningQtGetsZero).
constexpr const char* kHostQt = "ZAN_PLUGIN_HOST_QT";

// The toolkit belongs to the plug-in's thread: the test main must not start it (set before
// main runs, as CTest gives each test one variable only).
const int kLeaveToolkit = setenv("ZAN_UI_TEST_NO_TOOLKIT", "1", 1);

class PlugInWindow : public ::testing::Test, protected TempHome {
 protected:
  void SetUp() override { ASSERT_EQ(CreateZandorineWindow(0), 1); }
  void TearDown() override { DestroyZandorineWindow(0); }
};

TEST_F(PlugInWindow, ShowsTheHostsRates) {
  const ZanxFormat format{3, 2, 48000, 0, 0, 0};
  ASSERT_EQ(SetAudioFormat(&format), 1);
  const int shown = CallOpenWindow([](TEnsembleWindow& window) {
    EXPECT_EQ(window.GetCheckedRateItem(), kCmRate6);
    EXPECT_EQ(window.GetEnsemble().GetAudioInOut().GetKind(), kDriverHost);
    QWidget* widget = window.GetWidget();
    widget->resize(640, 480);
    return SaveScreenshot(widget->grab().toImage(), QStringLiteral("plugin_window")) ? 1 : 0;
  });
  EXPECT_EQ(shown, 1);
}

// The window's own close button is refused with the "Warning !" box; while that box is open
// (the calls come through its modal loop), Destroy cancels it first and closes.
TEST_F(PlugInWindow, DestroyCancelsAnOpenBox) {
  CallOpenWindow([](TEnsembleWindow& window) {
    QWidget* widget = window.GetWidget();
    const bool posted = QMetaObject::invokeMethod(
        widget, [widget] { widget->close(); }, Qt::QueuedConnection);
    return posted ? 1 : 0;
  });
  QString caption;
  for (int i = 0; i < 500 && caption.isEmpty(); ++i) {
    CallOpenWindow([&](TEnsembleWindow&) {
      if (QWidget* box = QApplication::activeModalWidget()) caption = box->windowTitle();
      return 1;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(caption, QStringLiteral("Warning !"));
  EXPECT_EQ(DestroyZandorineWindow(0), 1);
}

// Yes to the save query, then a cancelled Save As: the close is refused, so the query comes
// again with No as its default; No closes.
TEST_F(PlugInWindow, RefusedCloseAsksAgainWithNoAsDefault) {
  TScriptedPrompter prompter;
  prompter.answers = {IDYES, IDNO};
  IPrompter* old = nullptr;
  CallOpenWindow([&](TEnsembleWindow& window) {
    old = SetPrompter(&prompter);
    window.GetEnsemble().GetRoot().InsertModule(kGroupProcessing, kIndexSawtooth, kPlaceAtNewChild,
                                                true);
    window.GetEnsemble().SetModified();
    return 1;
  });
  EXPECT_EQ(DestroyZandorineWindow(0), 1);
  SetPrompter(old);
  ASSERT_EQ(prompter.Count("Save changes to"), 2);
  EXPECT_EQ(prompter.styles[0] & MB_DEFMASK, MB_DEFBUTTON1);
  EXPECT_EQ(prompter.styles[1] & MB_DEFMASK, MB_DEFBUTTON2);
  EXPECT_TRUE(prompter.answers.empty());
}

// A host that runs its own Qt application (here: the test main's, on the main thread) gets 0
// and keeps running; the plug-in starts nothing. In a process of its own.
TEST(PlugInHostQt, HostRunningQtGetsZero) {
  if (std::getenv(kHostQt)) {
    static int argc = 1;
    static char name[] = "host";
    static char* argv[] = {name, nullptr};
    QApplication hostApplication(argc, argv);
    EXPECT_EQ(CreateZandorineWindow(0), 0);
    EXPECT_EQ(DestroyZandorineWindow(0), 0);
    return;
  }
  const pid_t child = fork();
  if (child == 0) {
    setenv(kHostQt, "1", 1);
    execl("/proc/self/exe", "plugin_window_test", "--gtest_filter=PlugInHostQt.*", nullptr);
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
