// The main window's client until the structure editor replaces it: it lists the modules at
// the top of the ensemble, plays the computer keyboard's note rows and opens the ensemble's
// panel on a double click.
//
// User-interface thread only.
#pragma once

#include "model/views.h"
#include "shell/wnd.h"

class KEnsemble;
class TFrameWindow;

class TPlaceholderClient final : public virtual TWnd, public IStructureWindow {
 public:
  // A client of `frame` showing `ensemble`'s root; it makes itself the frame's client.
  TPlaceholderClient(TFrameWindow& frame, KEnsemble& ensemble);

  IShapeWindow* CreateShapeWindow(KSModul&) override { return nullptr; }
  void Refresh() override { Invalidate(); }
  // The main window's caption names the ensemble; the client has none of its own.
  void SetCaption(const TStr&) override {}
  // Leaves the frame, then goes like any window.
  void Destroy() override;

  void Draw(IDrawContext& dc, const TRect& rect) override;
  void EvKeyDown(unsigned key, std::uint32_t keyData) override;
  void EvKeyUp(unsigned key, std::uint32_t keyData) override;
  void EvKillFocus() override;
  using TWnd::EvLButtonDown;
  void EvLButtonDown(const TPoint& point) override;
  // Opens the ensemble's panel (the structure editor will open any module's).
  using TWnd::EvLButtonDblClk;
  void EvLButtonDblClk(const TPoint& point) override;

 private:
  TFrameWindow& frame;
  KEnsemble& ensemble;
};
