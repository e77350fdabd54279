// The program as a user starts it, on a real X server (Xvfb): zandori opens an ensemble named
// on its command line, shows the main window and the control box, and ends with status 0 on
// the Exit command. The screen is saved as <screenshots>/zandori-xvfb.png.
//
// Usage: zandori_xvfb <ensemble file> <screenshot folder>; run under xvfb-run.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <string>

#include "drivers/standalone_main.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "tests/xvfb/xvfb_session.h"

namespace fs = std::filesystem;

int main(int argc, char* argv[]) {
  if (argc < 3) return 1;
  const fs::path home = xvfb::PrivateHome("zan_xvfb_");
  const fs::path song = home / "my song.ens";
  fs::copy_file(argv[1], song);
  const std::string screenshots = argv[2];

  TApplication::InitToolkit();
  bool seen = false;
  QTimer::singleShot(2000, [&] {
    seen = xvfb::Shown("Zandorine - my song.ens") && xvfb::Shown("Zandorine - Control Box");
    xvfb::SaveScreen(screenshots, "zandori-xvfb.png");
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
