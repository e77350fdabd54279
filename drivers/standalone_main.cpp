// The standalone program's entry.
#include "drivers/standalone_main.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "app/start_dlg.h"
#include "app/zandori_app.h"
#include "base/errors.h"
#include "base/prompter.h"
#include "drivers/aw8_dlg.h"
#include "drivers/card_libraries.h"
#include "drivers/multimedia.h"
#include "drivers/multimedia_dlg.h"
#include "drivers/port_choice.h"
#include "drivers/zanboard_dlg.h"
#include "model/settings.h"
#include "platform/ui/prompter_qt.h"
#include "resources/app_menus.h"
#include "shell/ui_resources.h"

namespace {

constexpr const char* kAppKey = "Software\\Velloran\\Zandorine15";

// A variable that is set but empty counts as unset.
bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0];
}

// The setup gives the application this program's engine factory, the port check over the
// standalone rows and the file from the command line.
TAppSetup StandaloneSetup(const TStr& startupFile) {
  TAppSetup setup;
  setup.mode = TAppMode::Standalone;
  setup.engine = &StandaloneEngineFactory();
  setup.isAudioPortSupported = &IsAudioPortSupported;
  setup.portKinds = {kDriverBoard, kDriverAudioWerk, kDriverMultiMedia};
  setup.newMidiBackend = &NewMidiBackend;
  setup.mainMenu = StandaloneMainMenu();
  setup.startupFile = startupFile;
  return setup;
}

// Returns null while no application exists.
TWindow* MainWindow() {
  TApplication* app = TApplication::Current();
  return app ? app->GetMainWindow() : nullptr;
}

// The ports' settings commands run their dialogs over the main window.
void InstallDriverDialogs() {
  // The lambdas look up the main window each time a dialog opens, not when they are installed.
  MultiMediaEnv().settingsDialog = [](IMultiMediaPort& port, bool focusOutput) {
    RunMultiMediaPropDlg(MainWindow(), port, focusOutput);
  };
  CardEnv().aw8Dialog = [](IAw8Port& port) { RunAw8PropertiesDlg(MainWindow(), port); };
  CardEnv().boardDialog = [](IZanBoardPort& port) { RunZanBoardPropDlg(MainWindow(), port); };
}

// The start failure is registered before the toolkit starts, so a failed start can give the
// no-display message and status. The prompter and driver dialogs are installed before the
// application is built.
int Run(const TStr& startupFile) {
  TApplication::SetStartFailure(kNoDisplayMessage, kNoDisplayStatus);
  TApplication::InitToolkit();
  InstallQtPrompter();
  RegisterUiResources();
  InstallDriverDialogs();
  ShowStartDlg();
  const TAppSetup setup = StandaloneSetup(startupFile);
  zandoriApp app(setup);
  return app.Run();
}

}  // namespace

// Example: argv {"run", "My", "Song.zan"} becomes "My Song.zan", which is then made absolute
// against the current folder.
TStr StartupFileOf(int argc, char* argv[]) {
  if (argc < 2) return TStr();
  TStr name = argv[1];
  for (int i = 2; i < argc; ++i) name = name + " " + argv[i];
  return std::filesystem::absolute(name.CStr()).c_str();
}

bool HasDisplay() {
  return IsSet("QT_QPA_PLATFORM") || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

// The display check comes first, before the settings key or the toolkit.
int StandaloneMain(int argc, char* argv[]) {
  if (!HasDisplay()) {
    std::fprintf(stderr, "%s\n", kNoDisplayMessage);
    return kNoDisplayStatus;
  }
  const TStr startupFile = StartupFileOf(argc, argv);
  // Opened before the run, so the port choice can read "AudioPort".
  OpenAppRegKey(kAppKey);
  try {
    return Run(startupFile);
  } catch (const std::exception& error) {
    // Both handlers fall through to return -1. An int throw shows the pending error text instead
    // of an exception message.
    GetPrompter()->MessageBox(error.what(), "Exception", MB_OK);
  } catch (int) {
    GetPrompter()->MessageBox(PendingErrorText(), "Exception", MB_OK);
  }
  return -1;
}
