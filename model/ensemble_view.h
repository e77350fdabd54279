// IEnsembleView: what the open ensemble's file and undo commands ask of the windows.
//
// Loading, saving, undo and redo are operations of KEnsemble, so that they run without any
// window (tests, the headless host). Whatever they change on screen goes through this one
// interface, which the ensemble window implements: the save query, the caption, the structure
// window after the tree was replaced, the sample-rate menu, the Edit menu's undo items, and
// reopening windows after a load.
// NullEnsembleView() serves headless use: it answers the save query with "go on" and shows
// nothing. (The recent-file menu has its own view, IRecentFilesMenu, attached to the list.)
//
// User-interface thread only; never called with the engine lock held.
#pragma once

#include "base/str.h"

class KEnsemble;
class KSModul;

class IEnsembleView {
 public:
  // Asks whether the changed ensemble should be saved before it is replaced, and saves it
  // (KEnsemble::Save) when so answered. False stops the command that asked: when the user
  // cancels, and when the answer was to save and the save was cancelled or failed, so that
  // unsaved changes are never replaced.
  virtual bool QuerySave(KEnsemble& ensemble) = 0;
  // The ensemble's file name changed: the caption shows its file part.
  virtual void ShowFileName(const TStr& fileName) = 0;
  // The root's children were replaced or removed: the top structure window redraws, updates
  // its scroll bars, makes the module boxes and draws the wires.
  virtual void ShowNewTree(KSModul& root) = 0;
  // The sample rate of rate index `index` (2 .. 15) was chosen: the rate menu checks its item
  // (command kCmRateBase + index) and the control box selects it.
  virtual void ShowSampleRate(int index) = 0;
  // The texts of the Edit menu's Undo and Redo items.
  virtual void ShowUndoMenu(const TStr& undoText, const TStr& redoText) = 0;
  // Opens the panel of every instrument whose panel was open when the file was saved.
  virtual void ReopenPanels(KSModul& root) = 0;
  // Just before an undo snapshot replaces the tree (undo and redo): notes which window has
  // the keyboard focus, so that ReopenWindows can give it back.
  virtual void KeepFocus(KSModul& root) = 0;
  // Opens the structure windows and panels of the tree in the order of their stamps (after an
  // undo snapshot was read back), then gives the focus back to the window KeepFocus noted.
  virtual void ReopenWindows(KSModul& root) = 0;
  // Just before the tree is written: every open panel frame and structure window stores its
  // placement and stamp in its module.
  virtual void StorePlacements(KSModul& root) = 0;

 protected:
  ~IEnsembleView() = default;
};

// The view of an ensemble without windows: QuerySave answers true, the rest do nothing.
// Shared and stateless.
IEnsembleView& NullEnsembleView();
