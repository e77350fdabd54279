// TPanelDecFrame: the top-level frame of an instrument's (or the ensemble's) panel, with its
// tool bar: the snapshot selector, store and reload, MIDI learn, lock, structure, properties,
// save and always on top. Its keys play notes through the main window; it makes its instrument
// the current one when it gets the focus.
//
// Snapshots belong to the instrument (KInstr): the selector recalls one (one "Recall Snapshot"
// undo step) and hands the focus back to the panel, where the keys play notes; reload recalls
// the current one again (none), and TSnapPropDlg stores, overwrites, deletes and names them. MIDI
// learn's flag is the instrument's: the MIDI thread takes it when a controller arrives and posts
// the learnt controller through the UI mailbox, whose drain calls ShowMidiLearn here; the button is
// set only on this thread.
//
// User-interface thread only.
#pragma once

#include "model/views.h"
#include "platform/ui/decorated_frame.h"
#include "shell/wnd.h"

class IPanelWindow;
class KInstr;
class KSModul;
class TComboBoxAsGadget;

class TPanelDecFrame : public virtual TDecoratedFrame, public virtual TWnd, public IPanelDecFrame {
 public:
  // The frame of `module`'s panel, owned by `owner` (the main window).
  TPanelDecFrame(TWindow* owner, KSModul& module);
  ~TPanelDecFrame() override;

  // --- IPanelDecFrame ---
  ICtrlWnd* CreateControl(KSModul& control) override;
  void Refresh() override;
  void ShowSnapshot() override;
  void ShowMidiLearn() override;
  void BringToTop() override { TWnd::BringToTop(); }
  void SetCaption(const TStr& caption) override { TWindow::SetCaption(caption); }
  void Destroy() override { TWnd::Destroy(); }

  KSModul& GetModule() const { return module; }
  KInstr& Instr() const;
  IPanelWindow& GetPanel() const { return *panel; }
  // Flips the instrument's learn flag (one atomic exchange) and sets the button from it.
  void ToggleMidiLearn();
  // Lock toggle with its undo step ("Lock Panel" when unlocking, "Unlock Panel" when locking).
  void Lock();
  // Fills the snapshot selector from the instrument's stored slots.
  void FillSelector();
  // Runs the snapshot dialog modally.
  void RunSnapshotDialog();
  // The selector's entries and its text (tests).
  TComboBoxAsGadget& GetSelector() const { return *selector; }
  TControlBar& GetToolBar() const { return *bar; }
  bool IsButtonPressed(int id) const;
  // The module keeps where the frame stands and when its panel last had the focus.
  void StorePlacement();

  void SetupWindow() override;
  void EvKeyDown(unsigned key, std::uint32_t keyData) override;
  void EvKeyUp(unsigned key, std::uint32_t keyData) override;
  void EvSetFocus() override;
  void EvKillFocus() override;
  bool Find(TEventInfo& info) override;

  // Command handlers (tool bar).
  void CmRecall();
  void CmReload();
  void CmOnTop();

 private:
  void SetButton(int id, bool pressed);
  void CmSnapshots() { RunSnapshotDialog(); }
  void CmLearn() { ToggleMidiLearn(); }
  void CmLock() { Lock(); }
  void ForwardToPanel(int id);

  KSModul& module;
  IPanelWindow* panel;  // the client, owned by the frame
  TControlBar* bar = nullptr;
  TComboBoxAsGadget* selector = nullptr;

  static const TResponseTable<TPanelDecFrame>::TEntry Table[];
};

// The dialog of the frame's snapshots (template kDlgSnapshots).
void RunSnapPropDlg(TPanelDecFrame& frame);

// Each module of the tree keeps its open panel's placement and focus stamp; a module without
// an open panel keeps stamp 0.
void StorePanelPlacements(KSModul& root);
