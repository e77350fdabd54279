// zandori run on the main thread while a user's thread plays a scenario on it, and what such a
// scenario reads of the program (on the user-interface thread, through xvfb::OnUi).
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/ensemble_window.h"
#include "drivers/standalone_main.h"
#include "model/ensemble.h"
#include "model/smodul.h"
#include "platform/ui/application.h"
#include "tests/xvfb/xvfb_session.h"

namespace xvfb {

// The program's main window; none before it is made.
inline TEnsembleWindow* MainWindow() {
  TApplication* app = TApplication::Current();
  return app ? dynamic_cast<TEnsembleWindow*>(app->GetMainWindow()) : nullptr;
}

inline KSModul& Root() {
  return MainWindow()->GetEnsemble().GetRoot();
}

// Runs zandori with the command line `words` (its name first) and, once the toolkit is up,
// `scenario` on a thread of its own; then ends the program without a save query. zandori's exit
// status.
inline int RunWithUser(std::vector<std::string> words, const std::function<void()>& scenario) {
  TApplication::InitToolkit();
  std::thread user([&] {
    while (!qApp) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    scenario();
    OnUi([] {
      if (!MainWindow()) return;
      MainWindow()->GetEnsemble().MarkSaved();  // no save query on the way out
      MainWindow()->RouteCommand(CM_EXIT);
    });
  });
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  const int status = StandaloneMain(int(argv.size()), argv.data());
  user.join();
  return status;
}

}  // namespace xvfb
