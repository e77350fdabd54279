// The application's window maker: the structure windows and the panel frames.
#include "app/window_maker.h"

#include "model/ensemble.h"
#include "model/smodul.h"
#include "panels/ctrl_extent.h"
#include "panels/panel_frame.h"
#include "structure/structure_window.h"
#include "structure/structure_windows.h"

TWindowMaker::TWindowMaker(TFrameWindow& mainWindow, KEnsemble& ensemble)
    : mainWindow(mainWindow), ensemble(ensemble) {}

IStructureWindow* TWindowMaker::MakeStructureWindow(KSModul& module) {
  // Only the window's Create is checked. On failure the window is destroyed and null returned, so
  // the caller never holds a half-made window.
  TStructureWindow* window = CreateStructureWindow(&mainWindow, module);
  if (!window->Create()) {
    window->Destroy();
    return nullptr;
  }
  return window;
}

IPanelDecFrame* TWindowMaker::MakePanelFrame(KSModul& module) {
  // Unlike a structure window, the frame's Create result is not checked. The frame is shown at
  // once.
  auto* frame = new TPanelDecFrame(&mainWindow, module);
  frame->Create();
  frame->Show(SW_SHOWNORMAL);
  return frame;
}

// Both sizes come from the same functions the windows and panels use, so the model's geometry
// matches what is drawn.
TSize TWindowMaker::BoxSize(const KSModul& module) const {
  return BoxSizeOf(module);
}

TRect TWindowMaker::ControlRect(const KSModul& module) const {
  return ControlRectOf(module);
}

// The maker keeps references to both arguments, so they must outlive it.
std::unique_ptr<TWindowMaker> NewAppWindowMaker(TFrameWindow& mainWindow, KEnsemble& ensemble) {
  return std::make_unique<TWindowMaker>(mainWindow, ensemble);
}
