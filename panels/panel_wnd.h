// IPanelWindow: the scrolling client of a panel frame, holding one control window for every
// entry of its instrument's panel-control list (or the ensemble's, macros' controls included).
//
// Background clicks draw a rubber band that selects the controls it holds and set the
// instrument's insert point for new controls; the context menu inserts controls, pastes,
// selects all, saves the instrument, locks the panel and opens the structure. The keys step
// the selected faders, buttons and switches (Page Up/Down by 10, Up/Down by 1; one undo step
// per run) and move the selection (Left/Right, wrapping). The controls call back here to move
// the selection on the grid, delete, cut, copy and paste.
//
// The module and instrument property dialogs are the dialogs folder's (RunModuleDialog,
// EditInstrumentProperties), the structure windows open through the model
// (KSModul::OpenStructure). The port dialog of a switch row, the WAV commands of sample modules
// and Save As are the structure editor's, reached through PanelHooks(), which the application
// fills at start; an unset hook does nothing.
//
// User-interface thread only.
#pragma once

#include <vector>

#include "model/views.h"
#include "shell/frame_window.h"

class KEnsemble;
class KSModul;
class TCtrlWnd;
class TPanelDecFrame;

struct TPanelHooks {
  // The port dialog of the module's in-port number `port`.
  void (*runPortDialog)(TWindow& parent, KSModul& module, int port) = nullptr;
  // The WAV commands of a sample or tape module: `command` 0 import, 1 export, 2 reload,
  // 3 overwrite (the menus' kCmCtrlWavImport .. kCmCtrlWavOverwrite), and whether each is
  // enabled now.
  void (*wavCommand)(TWindow& parent, KSModul& module, int command) = nullptr;
  bool (*wavCommandEnabled)(KSModul& module, int command) = nullptr;
  // Save As of an instrument or macro, as the structure windows save them.
  void (*saveModule)(KSModul& module) = nullptr;
};
TPanelHooks& PanelHooks();

class IPanelWindow : public virtual IFrameWindow {
 public:
  IPanelWindow(TPanelDecFrame& frame, KSModul& module);
  ~IPanelWindow() override;

  KSModul& GetModule() const { return module; }
  KEnsemble& GetEnsemble() const;
  bool IsLocked() const;
  // The control windows of the panel-control list, in list order.
  std::vector<TCtrlWnd*> GetControls() const;
  // Makes the control window of `module` (null when its kind has none) and fits its frame.
  ICtrlWnd* CreateControl(KSModul& control);
  // Makes every control again and lets the scroll range follow.
  void Refresh();
  // The macro frames fit their controls again, inner frames first.
  void FitFrames();

  // --- What the controls ask -------------------------------------------------------------------
  void DeselectAll();
  // A plain click on one of several selected controls leaves it alone selected (macro frames
  // around it stay).
  void KeepOnlySelected(TCtrlWnd& control);
  // Remembers where the selected controls start a move.
  void StartMove();
  // Moves each selected control by `delta` from its start, on the grid; the first real move
  // of a drag records "Move Control(s)". True when a control moved.
  bool MoveSelected(const TPoint& delta, KSModul& by);
  void DeleteSelected();
  // Writes copies of the selected controls to the clipboard; refused (with the message) when a
  // macro frame is among them. False when nothing was written.
  bool CopySelected();
  // Copy, then delete with one "Cut Control(s)" step.
  void CutSelected();
  void PasteInto(KSModul& macro);
  // Inserts into `parent` what item `offset` of the structure editor's "Panel" menu inserts
  // (0: Fader ... 21: Meter).
  void InsertControl(KSModul& parent, int offset);
  void SaveModule(KSModul& module);
  void OpenStructureOf(KSModul& module);
  void RunProperties(KSModul& module);
  void RunPortProperties(KSModul& module, int port);
  // WAV command `command` (0 import, 1 export, 2 reload, 3 overwrite) of a sample module.
  void WavCommand(KSModul& module, int command);
  bool IsWavCommandEnabled(KSModul& module, int command);
  TStr SampleFileOf(KSModul& module) const;
  // The Event Lamps and Meters refresh when the engine's display counter moved.
  void OnTimer() override;

  // --- Keys, mouse, scrolling, hints ---------------------------------------------------------
  void EvKeyDown(unsigned key, std::uint32_t keyData) override;
  void EvKeyUp(unsigned key, std::uint32_t keyData) override;
  void EvKillFocus() override;
  void EvLButtonDown(const TPoint& point) override;
  void EvLButtonUp(const TPoint& point) override;
  void EvLButtonDblClk(const TPoint& point) override;
  void EvRButtonDown(const TPoint& point) override;
  void EvRButtonUp(const TPoint& point) override;
  void EvMouseMove(const TPoint& point) override;
  TRect GetDocumentRect() override;
  void Scrolled() override;
  bool HintAt(const TPoint& screenPoint) override;
  bool HintStillAt(const TPoint& screenPoint) override;
  bool GetHintText(TStr& text) override;
  void HintHidden() override { hintControl = nullptr; }
  void SetupWindow() override;
  void Draw(IDrawContext& dc, const TRect& rect) override;
  bool Find(TEventInfo& info) override;

  // Steps every selected fader, button and switch (+-1, +-10).
  void StepSelected(int step);
  // Left (-1) and Right (+1): the selection moves to the neighbouring control.
  void MoveSelection(int step);

 private:
  // The control drawn under the screen point, one inside a macro frame before the frame; the
  // empty inside of a frame is the panel's background.
  TCtrlWnd* ControlAt(const TPoint& screenPoint) const;
  void SetInsertPoint(const TPoint& point);
  void CmInsert(int id);
  void CmPaste();
  void CePaste(TCommandEnabler& ce);
  void CmDelete() { DeleteSelected(); }
  void CmCopy() { CopySelected(); }
  void CmCut() { CutSelected(); }
  std::vector<KSModul*> SelectedControls() const;
  void DeleteSelectedControls();
  void CmSelectAll();
  void CmLock();
  void CmMidiLearn();
  void CmSnapshots();
  void CmSaveAs() { SaveModule(module); }
  void CeNotRoot(TCommandEnabler& ce);
  void CmStructure() { OpenStructureOf(module); }
  void CmParent();
  void CmProperties();
  void CeLocked(TCommandEnabler& ce);
  void Forward(int id);

  TPanelDecFrame& frame;
  KSModul& module;
  TCtrlWnd* hintControl = nullptr;
  bool banding = false;
  bool bandCaptured = false;  // the band holds the mouse
  TPoint bandStart;
  std::vector<std::pair<TCtrlWnd*, TPoint>> moveStarts;
  std::uint32_t seenChanges = 0;
  bool stepRun = false;  // keys are stepping: one undo step for the run

  static const TResponseTable<IPanelWindow>::TEntry Table[];
};
