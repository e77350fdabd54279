// The program as a user starts it, on a real X server (Xvfb): zandori opens an ensemble named
// on its command line, shows the main window and the control box, and ends with status 0 on
// the Exit command. The screen is saved as <screenshots>/zandori-xvfb.png.
//
// Usage: zandori_xvfb <ensemble file> <screenshot folder>; run under xvfb-run.
#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "drivers/standalone_main.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"

namespace fs = std::filesystem;

namespace {

bool Shown(const QString& title) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->windowTitle() == title && widget->isVisible() && widget->windowHandle() &&
        widget->windowHandle()->isExposed()) {
      return true;
    }
  }
  std::fprintf(stderr, "not shown: %s\n", qPrintable(title));
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) return 1;
  const fs::path home = fs::temp_directory_path() / ("zan_xvfb_" + std::to_string(::getpid()));
  fs::create_directories(home);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  const fs::path song = home / "my song.ens";
  fs::copy_file(argv[1], song);
  const std::string screenshots = argv[2];

  TApplication::InitToolkit();
  bool seen = false;
  QTimer::singleShot(2000, [&] {
    seen = Shown("Zandorine - my song.ens") && Shown("Zandorine - Control Box");
    QDir().mkpath(QString::fromStdString(screenshots));
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QString::fromStdString(screenshots + "/zandori-xvfb.png"));
    TApplication::Current()->GetMainWindow()->RouteCommand(CM_EXIT);
  });
  // The shell splits a name with blanks into words; the entry joins them again.
  std::string program = "zandori", first = (home / "my").string(), second = "song.ens";
  char* words[] = {program.data(), first.data(), second.data()};
  const int status = StandaloneMain(3, words);
  fs::remove_all(home);
  std::printf("status %d, windows %s\n", status, seen ? "shown" : "missing");
  return status == 0 && seen ? 0 : 1;
}
