// The application object: runs that end when the main window goes, again and again, also on
// a persistent thread that is not the process's main thread; the Exit command.
#include "platform/ui/application.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QProcess>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

#include "platform/ui/frame.h"
#include "platform/ui/window_qt.h"

namespace {

// A main window that may refuse to close.
class TMainFrame : public TFrameWindow {
 public:
  TMainFrame(bool* deleted) : TFrameWindow(nullptr, "Main"), deleted(deleted) {
    Attr.W = 200;
    Attr.H = 100;
  }
  ~TMainFrame() override {
    if (deleted) *deleted = true;
  }
  bool CanClose() override { return refusals-- <= 0; }
  bool* deleted;
  int refusals = 0;
};

// An application whose main window is asked to close once its loop runs.
class TClosingApp : public TApplication {
 public:
  explicit TClosingApp(bool* deleted = nullptr) : TApplication("Test"), deleted(deleted) {}
  void InitMainWindow() override {
    frame = new TMainFrame(deleted);
    SetMainWindow(frame);
    QTimer::singleShot(0, [this] { close(); });
  }
  // As the window manager's close button asks it.
  std::function<void()> close = [this] { frame->GetWidget()->close(); };
  TMainFrame* frame = nullptr;
  bool* deleted;
};

TEST(Application, RunEndsWhenTheMainWindowCloses) {
  bool deleted = false;
  {
    TClosingApp app(&deleted);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_FALSE(app.frame->IsWindow());
    EXPECT_EQ(TApplication::Current(), nullptr);
    EXPECT_FALSE(deleted);  // the object stays until the application goes
  }
  EXPECT_TRUE(deleted);
  TClosingApp again;
  EXPECT_EQ(again.Run(), 0);
}

TEST(Application, ARefusedCloseKeepsItRunning) {
  TClosingApp app;
  app.close = [&app] {
    app.frame->refusals = 1;
    app.frame->GetWidget()->close();  // refused
    EXPECT_TRUE(app.frame->IsWindow());
    app.Quit(3);
  };
  EXPECT_EQ(app.Run(), 3);
}

TEST(Application, TheExitCommandReachesTheApplication) {
  TClosingApp app;
  app.close = [&app] { EXPECT_TRUE(app.frame->RouteCommand(CM_EXIT)); };
  EXPECT_EQ(app.Run(), 0);
  EXPECT_FALSE(app.frame->IsWindow());
}

TEST(Application, WithoutAMainWindowRunFails) {
  TApplication app("Empty");
  EXPECT_EQ(app.Run(), -1);
}

// The child process's test: no toolkit on its main thread (see the test below).
class TPersistentThreadChild : public testing::Test {
 public:
  void TestBody() override {
    std::promise<int> finished;
    std::thread ui([&finished] {
      TApplication::InitToolkit();
      int runs = 0;
      for (int i = 0; i < 2; ++i) {
        TClosingApp app;
        runs += app.Run() == 0 && TApplication::IsUiThread();
      }
      finished.set_value(runs);
      for (;;) pause();  // a toolkit thread is never ended: the process exits around it
    });
    ui.detach();
    int runs = finished.get_future().get();
    std::printf("runs: %d, main thread is the ui thread: %d\n", runs, TApplication::IsUiThread());
    std::fflush(stdout);
    std::_Exit(runs == 2 && !TApplication::IsUiThread() ? 0 : 1);
  }
};

// Only the child process, started without a toolkit, has this test.
const bool childRegistered = [] {
  if (std::getenv("ZAN_UI_TEST_NO_TOOLKIT") == nullptr) return false;
  testing::RegisterTest("ApplicationThreadChild", "RunsTwice", nullptr, nullptr, __FILE__, __LINE__,
                        []() -> testing::Test* { return new TPersistentThreadChild; });
  return true;
}();

TEST(ApplicationThread, RunsAgainOnAPersistentThreadThatIsNotMain) {
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("ZAN_UI_TEST_NO_TOOLKIT", "1");
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  child.setProcessEnvironment(environment);
  child.start("/proc/self/exe", {"--gtest_filter=ApplicationThreadChild.*"});
  ASSERT_TRUE(child.waitForFinished(30000));
  QByteArray output = child.readAllStandardOutput();
  EXPECT_EQ(child.exitCode(), 0) << output.constData();
  EXPECT_TRUE(output.contains("runs: 2, main thread is the ui thread: 0")) << output.constData();
}

}  // namespace
