// The ensemble's panel on a real X server (Xvfb): zandori starts on an ensemble, a control of
// every kind is inserted into the ensemble, its panel opens beside the main window and the
// screen is saved as <screenshots>/panels-xvfb.png; the program ends with status 0 on Exit.
//
// Usage: panels_xvfb <ensemble file> <screenshot folder>; run under xvfb-run.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/ensemble_window.h"
#include "drivers/standalone_main.h"
#include "model/ensemble.h"
#include "model/smodul.h"
#include "platform/ui/application.h"
#include "tests/platform/alsa_config.h"
#include "tests/xvfb/xvfb_session.h"

namespace fs = std::filesystem;

namespace {

// Fader, knob, the three buttons, two switches, the lamps, both meters and a sampler.
constexpr int kKinds[][3] = {
    {1, 1, 0},           {1, 1, kStyleKnob},    {1, 17, kStyleTrigger},
    {1, 17, kStyleGate}, {1, 17, kStyleToggle}, {7, 1, 0},
    {7, 2, 0},           {0, 152, 300},         {0, 153, 301},
    {0, 152, 302},       {0, 153, 303},         {0, 154, 0},
    {0, 155, 0},         {0, 130, 0},
};

void OpenPanelWithEveryKind() {
  auto* window = dynamic_cast<TEnsembleWindow*>(TApplication::Current()->GetMainWindow());
  if (!window) return;
  KSModul& root = window->GetEnsemble().GetRoot();
  int x = 8;
  for (const auto& kind : kKinds) {
    KSModul* m = root.InsertModule(kind[0], kind[1], kPlaceAtNewChild, false);
    if (!m) continue;
    if (kind[2]) m->SetCtrlStyle(kind[2]);
    m->SetPosition({x, 8});
    x += kind[1] == 130 ? 104 : (kind[1] >= 154 ? 32 : 56);
  }
  root.SetPanelPlacement({40, 420, 40 + 880, 420 + 260});
  root.OpenPanel();
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) return 1;
  const fs::path home = xvfb::PrivateHome("zan_panels_");
  const fs::path song = home / "panels.ens";
  fs::copy_file(argv[1], song);
  const std::string screenshots = argv[2];
  // A sound device whatever the machine has: ALSA's default plays into a file.
  const TAlsaTestConfig alsa;

  TApplication::InitToolkit();
  bool seen = false;
  QTimer::singleShot(1000, [] { OpenPanelWithEveryKind(); });
  QTimer::singleShot(2500, [&] {
    seen = xvfb::Shown("Ensemble - Panel");
    xvfb::SaveScreen(screenshots, "panels-xvfb.png");
    TApplication::Current()->GetMainWindow()->RouteCommand(CM_EXIT);
  });
  std::string program = "zandori", file = song.string();
  char* words[] = {program.data(), file.data()};
  const int status = StandaloneMain(2, words);
  fs::remove_all(home);
  std::printf("status %d, panel %s\n", status, seen ? "shown" : "missing");
  return status == 0 && seen ? 0 : 1;
}
