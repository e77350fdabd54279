// The main() of the user-interface test programs.
//
// It picks Qt's offscreen platform unless the environment names another (CTest sets it per
// test; the default also covers GoogleTest's test discovery, which runs without that
// environment), creates the process's one toolkit application, which is never destroyed, and
// runs the tests on this thread. With ZAN_UI_TEST_NO_TOOLKIT set it leaves the toolkit to the
// test, which may then start it on a thread of its own.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "platform/ui/application.h"
#include "tests/ui_test_main.h"

namespace {

// The build folder: the nearest directory above the test program that holds CMakeCache.txt.
QString BuildDir() {
  QDir dir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
  dir.cdUp();
  for (QDir probe = dir;;) {
    if (probe.exists(QStringLiteral("CMakeCache.txt"))) return probe.absolutePath();
    if (!probe.cdUp()) break;
  }
  return dir.absolutePath();
}

}  // namespace

// Fontconfig keeps a few allocations of its own caches to the end of the process; with
// LeakSanitizer that is not a leak of the program.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

QString ScreenshotDir() {
  static const QString dir = [] {
    QString path = BuildDir() + QStringLiteral("/screenshots");
    QDir().mkpath(path);
    return path;
  }();
  return dir;
}

bool SaveScreenshot(const QImage& image, const QString& name) {
  return image.save(ScreenshotDir() + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG");
}

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("ZAN_UI_TEST_NO_TOOLKIT")) TApplication::InitToolkit();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
