// TEnsembleWindow: the main window of both deliverables.
//
// It owns the open ensemble (KEnsemble) and shows it: the client (the root's structure window,
// from the window maker), the control box, the recent files in the File menu, the sample-rate
// menu in "&System", the caption with the file name. It implements what the model asks of a
// main window (IEnsembleWindow), of the ensemble's file and undo commands (IEnsembleView) and
// of the recent-file list (IRecentFilesMenu), and carries out the menu commands
// (ensemble_commands.cpp).
//
// Life cycle: the constructor makes the ensemble with its MIDI path and reads the remembered
// MIDI inputs and the placement; SetupWindow starts the ensemble, makes the client and the
// control box and builds the menus; the posted message 1080 opens the start-up ensemble once
// the window is on screen; CanClose asks to save (the plug-in refuses until AllowClose); the
// destructor writes the settings back.
//
// The window also owns the computer keyboard's note state: every window that plays notes
// passes its key events here (NoteKey) through its ensemble's GetWindow().
//
// User-interface thread only. Requests of the MIDI thread arrive through the UI mailbox as
// posted messages (ui_mailbox.h).
#pragma once

#include <memory>
#include <span>

#include "app/app_setup.h"
#include "app/ui_mailbox.h"
#include "engine/engine_face.h"
#include "model/ensemble_view.h"
#include "model/recent_files.h"
#include "model/views.h"
#include "platform/ui/frame.h"
#include "shell/wnd.h"

class ICtrlBox;
class KEnsemble;
class TWindowMaker;

// The start-up message the window posts itself at the end of its set-up.
inline constexpr unsigned WM_ENSEMBLE_STARTUP = 1080;

class TEnsembleWindow final : public virtual TFrameWindow,
                              public virtual TWnd,
                              public IEnsembleWindow,
                              public IEnsembleView,
                              public IRecentFilesMenu {
 public:
  // The settings key must be open and the toolkit running. `setup` must outlive the window.
  TEnsembleWindow(const TStr& caption, const TAppSetup& setup);
  ~TEnsembleWindow() override;

  KEnsemble& GetEnsemble() const { return *ensemble; }
  ICtrlBox* GetCtrlBox() const { return ctrlBox; }
  const TAppSetup& GetSetup() const { return setup; }
  // The plug-in's host allows the window to close (before it requests the close).
  void AllowClose() { closeAllowed = true; }
  // 1 to go on, 0 to stop: asks to save a modified ensemble. `defaultButton` is one of the
  // MB_DEFBUTTON styles (Yes, No or Cancel first).
  int SaveQuery(unsigned defaultButton = 0);

  // Commands used by other windows.
  // Rate index 2 .. 15: the port takes code 15 - index; the menu and the box follow.
  void SetSampleRate(int index);
  // Checks `commandId` in the rate menu, unchecking the one checked before.
  void CheckSampleRateItem(int commandId);
  // The plug-in's host rates: the six wave items get these texts (kCmRate6 checked).
  void SetSampleRateNames(std::span<const TStr> texts);
  // Shows the port's settings dialog when it has one.
  void AudioSettings(int flag);
  int GetCheckedRateItem() const { return checkedRate; }
  // The rate menu shows board rates (kBoardRateMenuId) rather than wave rates (kWaveRateMenuId).
  bool ShowsBoardRates() const { return !waveList; }

  // --- IEnsembleWindow ---------------------------------------------------------------------
  TSize GetClientSize() const override;
  void ShowVoices(int voices) override;
  void NoteKey(unsigned virtualKey, std::uint32_t keyData, bool down) override;
  void NoteKeysLost() override;
  void BringToFront() override { BringWindowToTop(); }

  // --- IEnsembleView -----------------------------------------------------------------------
  bool QuerySave(KEnsemble&) override { return SaveQuery() != 0; }
  void ShowFileName(const TStr& fileName) override;
  void ShowNewTree(KSModul& root) override;
  void ShowSampleRate(int index) override;
  void ShowUndoMenu(const TStr& undoText, const TStr& redoText) override;
  // The panels that were open when the file was saved open again.
  void ReopenPanels(KSModul& root) override;
  void KeepFocus(KSModul& root) override;
  // The windows come back in the order of their stamps (the main window's among them), then
  // the window KeepFocus noted is brought to the front with the focus.
  void ReopenWindows(KSModul& root) override;
  // The open panels and structure windows store their places and stamps in their modules; the
  // root's structure stamp is the main window's client's.
  void StorePlacements(KSModul& root) override;

  // --- IRecentFilesMenu --------------------------------------------------------------------
  void ShowRecentFiles(std::span<const TStr> shortenedNames) override;

  // --- Window ------------------------------------------------------------------------------
  void SetupWindow() override;
  bool CanClose() override;
  void EvKeyDown(unsigned key, std::uint32_t keyData) override;
  void EvKeyUp(unsigned key, std::uint32_t keyData) override;
  void EvKillFocus() override;
  void Destroy() override { TWnd::Destroy(); }
  bool Find(TEventInfo& info) override;

 private:
  void ReadRememberedInputs();
  void WriteRememberedInputs();
  void ReadPlacement();
  void BuildPortMenu();
  void InsertRateMenu();
  void EvStartup(TMsg& msg);
  void GiveFocusBack(KSModul& root);
  void EvMailbox(TMsg& msg);
  void EvHostMessage(TMsg& msg);

  // Commands (ensemble_commands.cpp).
  void CmNew();
  void CmOpen();
  void CmSave();
  void CmSaveAs();
  void CmUndo();
  void CmRedo();
  void CmClientEdit(int id);
  void CmRecentFile(int id);
  void CmSampleRate(int id);
  void CmStopAudio();
  void CmMeasureCpuUsage();
  void CmAudioPort(int id);
  void CmAudioSettings();
  void CmMidiSettings();
  void CmPreferences();
  void CmShowControlBox();
  void CmShowHints();
  void CmAllPanelsToFront();
  void CmCloseAllPanels();
  void CmCloseAllStructures();
  void CmHelp();
  void CeSave(TCommandEnabler& ce);
  void CeUndo(TCommandEnabler& ce);
  void CeRedo(TCommandEnabler& ce);
  void CeSelection(TCommandEnabler& ce);
  void CePaste(TCommandEnabler& ce);
  void CeMeasureCpuUsage(TCommandEnabler& ce);
  void CeAudioPort(TCommandEnabler& ce);
  void CeAudioSettings(TCommandEnabler& ce);
  bool PortHasMenuItem(int kind) const;
  bool IsSinglePort() const { return setup.portKinds.size() <= 1; }

  const TAppSetup& setup;
  // Declared before the ensemble: the MIDI thread, which the ensemble stops first, uses both.
  std::unique_ptr<IMidiBackend> midiBackend;
  TUiMailbox mailbox;
  std::unique_ptr<KEnsemble> ensemble;
  std::unique_ptr<TWindowMaker> maker;
  ICtrlBox* ctrlBox = nullptr;
  TMenuPtr rateMenu;
  bool waveList = true;
  int checkedRate = 0;
  int recentItems = 0;  // recent-file items now in the File menu
  bool closeAllowed = false;
  TNoteKeys noteKeys;
  // The window that had the focus before an undo snapshot replaced the tree: a module's panel
  // or structure window by the module's id (those windows are made again), any other window
  // by its handle.
  struct TKeptFocus {
    std::uint32_t moduleId = 0;
    bool panel = false;
    THandle window = 0;
  };
  TKeptFocus keptFocus;

  static const TResponseTable<TEnsembleWindow>::TEntry Table[];
};
