// The application object: tables, data files and the main window.
#include "app/zandori_app.h"

#include "app/ensemble_window.h"
#include "app/help.h"
#include "model/data_folder.h"
#include "model/ports.h"
#include "model/smodul.h"
#include "panels/panel_wnd.h"
#include "platform/ui/menu.h"
#include "platform/ui/prompter_qt.h"
#include "resources/app_menus.h"
#include "resources/command_ids.h"
#include "resources/picture_ids.h"
#include "shell/about_dlg.h"
#include "shell/ui_resources.h"
#include "starter/files/starter_files.h"
#include "structure/port_prop_dlg.h"
#include "structure/sample_commands.h"
#include "structure/structure_library.h"
#include "structure/structure_window.h"

namespace {

// The File menu's Exit item sends the framework's own command, which TApplication handles.
static_assert(kCmExit == CM_EXIT);

// The panels reach the structure editor's port dialog, WAV commands and Save As through their
// hooks.
void ConnectPanelHooks() {
  // Fills the shared hook table once. The lambdas capture nothing.
  TPanelHooks& hooks = PanelHooks();
  // A port index with no input port does nothing.
  hooks.runPortDialog = [](TWindow& parent, KSModul& module, int port) {
    if (KInPort* in = module.GetInPort(port)) RunPortPropDlg(*in, true, &parent);
  };
  // The panel passes the command as an int; it is cast back to TWavCommand for both the action and
  // its enabled test.
  hooks.wavCommand = [](TWindow&, KSModul& module, int command) {
    RunWavCommand(module, TWavCommand(command));
  };
  hooks.wavCommandEnabled = [](KSModul& module, int command) {
    return IsWavCommandEnabled(module, TWavCommand(command));
  };
  hooks.saveModule = &TStructureWindow::SaveModuleAs;
}

}  // namespace

void RegisterAppResources(std::span<const TMenuRecord> mainMenu) {
  // menus[0] starts with no lines and takes mainMenu on every call, because a static initializer
  // runs only once and would otherwise keep the first call's menu.
  static TMenuResource menus[] = {
      {kMainMenuId, {}},
      {kBoardRateMenuId, BoardRateMenu()},
      {kWaveRateMenuId, WaveRateMenu()},
  };
  menus[0].lines = mainMenu;
  RegisterMenuResources(menus);
  static const TAccelResource accelerators[] = {{kCtrlBoxAccelId, CtrlBoxAccelerators()}};
  RegisterAccelResources(accelerators);
  RegisterStructureResources();
}

zandoriApp::zandoriApp(const TAppSetup& setup) : TApplication(kName), setup(setup) {}

void zandoriApp::InitMainWindow() {
  // The window is always shown normally, whatever show state the application object held.
  nCmdShow = SW_SHOWNORMAL;
  RegisterUiResources();
  // The resources are registered before the window is built, because AssignMenu below looks up
  // kMainMenuId.
  RegisterAppResources(setup.mainMenu);
  ConnectPanelHooks();
  // The data files are written before the window exists. The result is not checked, and OpenHelp
  // installs them again if the index page is missing.
  InstallDataFiles(DataFolder());
  InstallStarterLibrary(GetLibraryFolder(kFileInstrument), GetLibraryFolder(kFileMacro));
  auto* window = new TEnsembleWindow(GetName(), setup);
  window->SetIconResource(kPictureProgramIcon);
  window->AssignMenu(kMainMenuId);
  SetMainWindow(window);
}

TEnsembleWindow* zandoriApp::GetEnsembleWindow() const {
  // Null when there is no main window or it is not a TEnsembleWindow.
  return dynamic_cast<TEnsembleWindow*>(GetMainWindow());
}

void zandoriApp::CmAbout() {
  RunAboutDlg(GetMainWindow());
}

// Maps the command kCmAbout to CmAbout. Find searches this table through FindInTables, with
// TApplication as the base.
const TResponseTable<zandoriApp>::TEntry zandoriApp::Table[] = {
    TResponseTable<zandoriApp>::Command<&zandoriApp::CmAbout>(kCmAbout),
};

bool zandoriApp::Find(TEventInfo& info) {
  return FindInTables<TApplication>(this, Table, info);
}
