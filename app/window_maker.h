// TWindowMaker: the main window's maker of the windows the model opens.
//
// The root's structure window is the main window's client; every other structure window is
// a frame of its own. Panel frames are the panels' TPanelDecFrame, owned by the main window.
//
// User-interface thread only.
#pragma once

#include <memory>

#include "model/views.h"

class KEnsemble;
class TFrameWindow;

class TWindowMaker : public IWindowMaker {
 public:
  TWindowMaker(TFrameWindow& mainWindow, KEnsemble& ensemble);
  virtual ~TWindowMaker() = default;

  // The root's window becomes the main window's client, the others frames of their own.
  IStructureWindow* MakeStructureWindow(KSModul& module) override;
  // A shown panel frame.
  IPanelDecFrame* MakePanelFrame(KSModul& module) override;
  // The boxes as the structure windows lay them out, the controls as the panels do.
  TSize BoxSize(const KSModul& module) const override;
  TRect ControlRect(const KSModul& module) const override;

 protected:
  TFrameWindow& mainWindow;
  KEnsemble& ensemble;
};

std::unique_ptr<TWindowMaker> NewAppWindowMaker(TFrameWindow& mainWindow, KEnsemble& ensemble);
