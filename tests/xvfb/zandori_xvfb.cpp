// The program as a user starts it, on a real X server (Xvfb) and an ALSA without any sound
// device: zandori says once that there is no sound device, opens an ensemble named on its
// command line, shows the main window and the control box, and ends with status 0 on the Exit
// command. The screen is saved as <screenshots>/zandori-xvfb.png.
//
// Usage: zandori_xvfb <ensemble file> <screenshot folder>; run under xvfb-run.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

  // As on a machine without a sound card, ALSA lists no device but the one that discards the
  // sound.
  std::ofstream(home / "asound.conf")
      << "pcm.null { type null hint { show on description \"Discard all samples\" } }\n";
  setenv("ALSA_CONFIG_PATH", (home / "asound.conf").c_str(), 1);

  TApplication::InitToolkit();
  // Every box shown is answered; those that say there is no sound device are counted.
  int told = 0;
  QTimer boxes;
  QObject::connect(&boxes, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    if (box->text().startsWith("No sound device")) ++told;
    box->accept();
  });
  boxes.start(200);
  bool seen = false;
  QTimer::singleShot(3000, [&] {
    seen = xvfb::Shown("Zandorine - my song.ens") && xvfb::Shown("Zandorine - Control Box");
    xvfb::SaveScreen(screenshots, "zandori-xvfb.png");
    TApplication::Current()->GetMainWindow()->RouteCommand(CM_EXIT);
  });
  // The shell splits a name with blanks into words; the entry joins them again.
  std::string program = "zandori", first = (home / "my").string(), second = "song.ens";
  char* words[] = {program.data(), first.data(), second.data()};
  const int status = StandaloneMain(3, words);
  fs::remove_all(home);
  std::printf("status %d, windows %s, told %d times that there is no sound device\n", status,
              seen ? "shown" : "missing", told);
  return status == 0 && seen && told == 1 ? 0 : 1;
}
