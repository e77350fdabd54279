// The application's window maker: the placeholder client for the root and the panel frames.
#include "shell/app/window_maker.h"

#include "model/ensemble.h"
#include "model/smodul.h"
#include "panels/panel_frame.h"
#include "shell/app/placeholder_client.h"

// The main window and the ensemble are held by reference, so both must outlive the maker.
TWindowMaker::TWindowMaker(TFrameWindow& mainWindow, KEnsemble& ensemble)
    : mainWindow(mainWindow), ensemble(ensemble) {}

// Only the ensemble's root gets a window, a placeholder client made and created here; any other
// module gets null, which callers must accept.
IStructureWindow* TWindowMaker::MakeStructureWindow(KSModul& module) {
  if (&module != &ensemble.GetRoot()) return nullptr;
  auto* client = new TPlaceholderClient(mainWindow, ensemble);
  client->Create();
  return client;
}

// Each call makes a new panel frame parented to the main window and shows it at once.
IPanelDecFrame* TWindowMaker::MakePanelFrame(KSModul& module) {
  auto* frame = new TPanelDecFrame(&mainWindow, module);
  frame->Create();
  frame->Show(SW_SHOWNORMAL);
  return frame;
}

std::unique_ptr<TWindowMaker> NewAppWindowMaker(TFrameWindow& mainWindow, KEnsemble& ensemble) {
  return std::make_unique<TWindowMaker>(mainWindow, ensemble);
}
