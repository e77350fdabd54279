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

#include <cstdint>

#include "base/geometry.h"
#include "base/str.h"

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
  // Inserts the instrument or macro file `path` as a new child of the window's module (one
  // undo step, the audio port suspended meanwhile); the child, or null when none was made.
  virtual KSModul* InsertFromFile(const TStr& path) = 0;
  // Raises the window above the others. Nothing by default.
  virtual void BringToTop() {}
  // Replaces the window's caption (after the module was renamed). Nothing by default.
  virtual void SetCaption(const TStr&) {}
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
  // The instrument's current snapshot changed (a MIDI program change or a recall): the
  // snapshot selector shows it. Nothing by default.
  virtual void ShowSnapshot() {}
  // MIDI learn caught a controller: the frame ends its learn mode. Nothing by default.
  virtual void ShowMidiLearn() {}
  // Raises the frame above the other windows. Nothing by default.
  virtual void BringToTop() {}
  // Replaces the frame's caption (after the module was renamed). Nothing by default.
  virtual void SetCaption(const TStr&) {}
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
  // A key press (`down` true) or release of a window that plays notes: the two note rows of
  // the computer keyboard play the current instrument. `keyData` is the key's key data; a
  // press carrying KD_REPEAT is the window system's auto-repeat.
  virtual void NoteKey(unsigned virtualKey, std::uint32_t keyData, bool down) = 0;
  // A window that plays notes lost the focus: every held note key ends.
  virtual void NoteKeysLost() = 0;
  // Raises the main window above the others and activates it (the root's structure window is
  // its client). Nothing by default.
  virtual void BringToFront() {}

 protected:
  ~IEnsembleWindow() = default;
};

// Makes the windows the model opens: a module's structure window and its panel frame, and
// knows the sizes of boxes and controls. The main window attaches one to the ensemble
// (KEnsemble::SetWindowMaker); headless ensembles have none and open no window.
class IWindowMaker {
 public:
  // The structure window showing `module`'s children, or null when none can be made. The
  // module keeps it (SetStructureWindow); the root's is the main window's client.
  virtual IStructureWindow* MakeStructureWindow(KSModul& module) = 0;
  // The panel frame of the instrument or macro `module`, or null.
  virtual IPanelDecFrame* MakePanelFrame(KSModul& module) = 0;
  // The size of `module`'s box in a structure window, and the rectangle its control takes on
  // its instrument's panel (empty when it shows none), whether or not the windows are open:
  // new modules are placed where they cover none of these. Empty by default (placed as asked).
  virtual TSize BoxSize(const KSModul&) const { return {}; }
  virtual TRect ControlRect(const KSModul&) const { return {}; }

 protected:
  ~IWindowMaker() = default;
};

// The shared control window of every module that has no control of its own: it does nothing.
// Stateless, shared by every ensemble of the process.
ICtrlWnd& DummyCtrlWnd();
