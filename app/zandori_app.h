// zandoriApp: the application object of both deliverables.
//
// It registers the program's tables (menus, accelerators, dialog templates, strings,
// pictures), writes the data files into the data folder, makes the main window (TEnsembleWindow) from the deliverable's setup. Its
// name is the main window's first caption.
//
// User-interface thread only.
#pragma once

#include "app/app_setup.h"
#include "platform/ui/application.h"

class TEnsembleWindow;

class zandoriApp : public TApplication {
 public:
  static constexpr const char* kName = "Zandorine - Untitled.ens";

  // `setup` must outlive the application.
  explicit zandoriApp(const TAppSetup& setup);

  void InitMainWindow() override;
  // The main window while it exists, else null.
  TEnsembleWindow* GetEnsembleWindow() const;

  bool Find(TEventInfo& info) override;

 private:
  // "&About": the about box over the main window.
  void CmAbout();

  const TAppSetup& setup;

  static const TResponseTable<zandoriApp>::TEntry Table[];
};

// Registers the application's tables: `mainMenu` as the main menu (kMainMenuId), the rate
// menus, the control box's accelerator table.
void RegisterAppResources(std::span<const TMenuRecord> mainMenu);
