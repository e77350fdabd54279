// The application object: tables, data files and the main window.
#include "shell/app/zandori_app.h"

#include "model/data_folder.h"
#include "platform/ui/menu.h"
#include "platform/ui/prompter_qt.h"
#include "resources/app_menus.h"
#include "shell/app/ensemble_window.h"
#include "shell/about_dlg.h"
#include "shell/app/help.h"
#include "shell/ui_resources.h"

namespace {

constexpr int kIconId = 10001;
constexpr int kCmAbout = 1019;

}  // namespace

void RegisterAppResources(std::span<const TMenuRecord> mainMenu) {
  static TMenuResource menus[] = {
      {kMainMenuId, {}},
      {kBoardRateMenuId, BoardRateMenu()},
      {kWaveRateMenuId, WaveRateMenu()},
  };
  // The records are static, so the registered table stays alive after this returns; only the main
  // menu's lines change per call, taken from the caller's span.
  menus[0].lines = mainMenu;
  RegisterMenuResources(menus);
  static const TAccelResource accelerators[] = {{kCtrlBoxAccelId, CtrlBoxAccelerators()}};
  RegisterAccelResources(accelerators);
}

zandoriApp::zandoriApp(const TAppSetup& setup) : TApplication(kName), setup(setup) {}

// The menus are registered before the window is given kMainMenuId, and the data files are
// installed into the data folder before the ensemble window is made.
void zandoriApp::InitMainWindow() {
  nCmdShow = SW_SHOWNORMAL;
  RegisterUiResources();
  RegisterAppResources(setup.mainMenu);
  InstallDataFiles(DataFolder());
  auto* window = new TEnsembleWindow(GetName(), setup);
  window->SetIconResource(kIconId);
  window->AssignMenu(kMainMenuId);
  SetMainWindow(window);
}

TEnsembleWindow* zandoriApp::GetEnsembleWindow() const {
  // Null before InitMainWindow has set a main window, or when the main window is not an ensemble
  // window.
  return dynamic_cast<TEnsembleWindow*>(GetMainWindow());
}

void zandoriApp::CmAbout() {
  RunAboutDlg(GetMainWindow());
}

const TResponseTable<zandoriApp>::TEntry zandoriApp::Table[] = {
    TResponseTable<zandoriApp>::Command<&zandoriApp::CmAbout>(kCmAbout),
};

bool zandoriApp::Find(TEventInfo& info) {
  // Own commands (About) are searched first, then the application base's; the first table that
  // handles the event wins.
  return SearchTable(this, Table, info) || TApplication::Find(info);
}
