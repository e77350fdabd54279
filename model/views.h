// The windows the structure tree talks to, as the model sees them.
//
// A module shows itself in up to four windows: its box (ShapeWindow) in its parent's structure
// window, its own structure window showing its children, its panel frame, and its control
// window on its instrument's panel. The model never includes a window class: it calls these
// small interfaces, which the user interface implements. A module without a window holds none
// (null), except the control window, which is the shared dummy below until a panel gives the
// module a real one. The ensemble window answers the few questions the model asks of it.
//
// User-interface thread only.
#pragma once

#include "model/geometry.h"
#include "model/str.h"

class KSModul;

// A module's box in its parent's structure window.
class IShapeWindow {
 public:
  virtual void Redraw() = 0;
  virtual void BringToTop() = 0;
  virtual ~IShapeWindow() = default;
  // Destroys the box; the module forgets it first.
  virtual void Destroy() = 0;
};

// The window that shows a module's children.
class IStructureWindow {
 public:
  // A new box for `child`, owned by the caller (the child), or null when none can be made.
  virtual IShapeWindow* CreateShapeWindow(KSModul& child) = 0;
  // Shows changes after boxes came or went.
  virtual void Refresh() = 0;
  // Replaces the window's caption (after the module was renamed).
  virtual void SetCaption(const TStr& caption) = 0;
  virtual ~IStructureWindow() = default;
  // Closes and destroys the window; the module forgets it first.
  virtual void Destroy() = 0;
};

// A module's control on its instrument's panel.
class ICtrlWnd {
 public:
  // Takes the module's current options and value again.
  virtual void UpdateControl() = 0;
  virtual ~ICtrlWnd() = default;
  // Destroys the control; the module forgets it first. The shared dummy ignores it.
  virtual void Destroy() = 0;
};

// The frame around an instrument's or macro's panel.
class IPanelDecFrame {
 public:
  // A new control for the panel entry `module`, owned by the module, or null.
  virtual ICtrlWnd* CreateControl(KSModul& module) = 0;
  virtual void Refresh() = 0;
  // Replaces the frame's caption (after the module was renamed).
  virtual void SetCaption(const TStr& caption) = 0;
  virtual ~IPanelDecFrame() = default;
  // Closes and destroys the frame; the module forgets it first.
  virtual void Destroy() = 0;
};

// What the model asks of the main window.
class IEnsembleWindow {
 public:
  // Size of the client area in pixels (terminal boxes are placed from it).
  virtual TSize GetClientSize() const = 0;
  // Tells the control box the voice count of the current instrument (0: none).
  virtual void ShowVoices(int voices) = 0;

 protected:
  ~IEnsembleWindow() = default;
};

// The shared control window of every module that has no control of its own: it does nothing.
// Stateless, shared by every ensemble of the process.
ICtrlWnd& DummyCtrlWnd();
