// KEnsemble: the open ensemble.
//
// It owns the root of the structure tree and everything that lives as long as the ensemble:
// the engine core (the engine lock, the engine heap and the processing list), the audio
// driver, and the counter that hands out module ids. It also keeps the references the rest of
// the program needs: the ensemble's Audio In and Audio Out modules, the current instrument
// and the main window.
//
// The MIDI output and the MIDI input thread come from the engine (AttachMidi in
// engine/midi_thread.h); the ensemble owns them from then on, together with the receive lists
// and activity flags they share with the instruments.
//
// It reads and writes whole ensembles (the ensemble record, then the root's tree) and runs the
// model half of the ensemble window's file commands: the load routine with its failure
// recovery, the save routine, opening a file by name, New, and adding the audio modules to a
// fresh ensemble (ensemble_files.cpp). It keeps the undo history (model/undo.h), the file
// name, the recent-file list and the sample rate's command. Windows are reached only through
// its view (model/ensemble_view.h).
//
// User-interface thread, except GetAudioInOut, GetEngineCore and the MIDI accessors, which
// any thread may call while the ensemble exists (the lists under the engine lock).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/geometry.h"
#include "base/str.h"
#include "model/audio_in_out.h"
#include "model/list.h"
#include "model/midi_link.h"
#include "model/rate_commands.h"
#include "model/recent_files.h"

class KSModul;
class KInstr;
class IEnsembleWindow;
class IWindowMaker;
class IEnsembleView;
class ISampleStore;
class IInStream;
class IOutStream;
class TUndoHistory;

class KEnsemble {
 public:
  // Client size used to place terminal boxes while no main window is attached.
  static constexpr TSize kDefaultClientSize{600, 440};

  // Makes the engine core, the audio driver (kind 0: chosen by the "AudioPort" setting; the
  // silent driver when no other can be made) and the root module (group 9, "Ensemble").
  explicit KEnsemble(const TEngineFactory& factory);
  // Deletes the modules (quietly), stops and destroys the driver (storing its kind), then the
  // engine core.
  ~KEnsemble();
  KEnsemble(const KEnsemble&) = delete;
  KEnsemble& operator=(const KEnsemble&) = delete;

  KSModul& GetRoot() const { return *root; }
  // The audio driver; never null while the ensemble exists.
  IAudioInOut& GetAudioInOut() const { return *driver; }
  IEngineCore& GetEngineCore() const { return *core; }

  // Replaces the driver by one of `kind` (the silent driver when that kind cannot be made).
  // The Audio In and Audio Out modules are muted meanwhile so that no entry refers to the
  // old driver; the modules whose signal only reaches the Audio Out leave the engine with it
  // (the live analysis) and come back, with fresh entries, when it is unmuted.
  void SetAudioPort(int kind);

  KSModul* GetAudioIn() const { return audioIn; }
  KSModul* GetAudioOut() const { return audioOut; }
  void SetAudioIn(KSModul* module) { audioIn = module; }
  void SetAudioOut(KSModul* module) { audioOut = module; }

  // The instrument the control box shows and the computer keyboard plays (none allowed);
  // tells the window's control box. Any thread may read it.
  void SetCurrentInstr(KInstr* instrument);
  KInstr* GetCurrentInstr() const { return currentInstr.load(std::memory_order_acquire); }

  // One step of the automatic voice reduction after an overload: the next Instrument in tree
  // order after the one reduced last (from the start again when none follows) that has the
  // option and more than one voice loses a voice, and the usage measurement starts again.
  // False when no instrument can lose one.
  bool ReduceVoices();

  // --- MIDI -------------------------------------------------------------------------------
  // Starts what runs while the ensemble is open: the MIDI input thread, the audio driver, then
  // the remembered MIDI inputs. Called once, when the main window is set up.
  void Start();
  // Takes ownership of the MIDI output and the MIDI input thread and keeps the engine's source
  // handlers (static, not owned). Called once, right after construction, before modules come.
  // Without it the ensemble has no MIDI input, drops MIDI output and registers no sources.
  void AttachMidi(IMidiOut* out, IMidiThread* thread, const TSourceHandlers* handlers);
  // The MIDI output: the null output while none is attached.
  IMidiOut& GetMidiOut() const { return midiOut ? *midiOut : NullMidiOut(); }
  IMidiThread* GetMidiThread() const { return midiThread.Get(); }
  const TSourceHandlers* GetSourceHandlers() const { return sourceHandlers; }
  TMidiReceivers& GetMidiReceivers() { return receivers; }
  TMidiActivity& GetMidiActivity() { return activity; }
  // The user interface's mailbox (not owned; it must outlive its attachment; null detaches).
  // Any thread may post to it; a detached ensemble drops every request.
  void SetUiMailbox(IUiMailbox* mailbox) { uiMailbox.store(mailbox, std::memory_order_release); }
  IUiMailbox& GetUiMailbox() const {
    IUiMailbox* mailbox = uiMailbox.load(std::memory_order_acquire);
    return mailbox ? *mailbox : NullUiMailbox();
  }

  // Module ids lie below kModuleIdLimit. An id is kept (read from a snapshot, or written to
  // one) only when it leaves room for the next one: the counter that follows it is then an id
  // too, and what the reader accepts is always written back in a form it accepts again.
  static constexpr uint32_t kModuleIdLimit = 0x80000000u;
  static constexpr bool IdLeavesRoom(uint32_t id) { return id < kModuleIdLimit - 1; }
  // True while every id handed out leaves room (snapshots can be written).
  bool IdsLeaveRoom() const { return nextModuleId == 0 || IdLeavesRoom(nextModuleId - 1); }

  // Returns the next module id and raises the counter.
  uint32_t NewModuleId() { return nextModuleId++; }
  // A module read from an undo snapshot has `id`: later ids are above it.
  void ReserveModuleId(uint32_t id) {
    if (id >= nextModuleId) nextModuleId = id + 1;
    if (id >= reservedIds) reservedIds = id + 1;
  }

  // The main window, none while headless. The window outlives its attachment.
  void SetWindow(IEnsembleWindow* window) { this->window = window; }
  IEnsembleWindow* GetWindow() const { return window; }
  // What makes structure windows and panel frames (model/views.h); none while headless. It
  // outlives its attachment.
  void SetWindowMaker(IWindowMaker* maker) { windowMaker = maker; }
  IWindowMaker* GetWindowMaker() const { return windowMaker; }
  TSize GetClientSize() const;

  // Called by a module that is being destroyed: every reference to it is dropped.
  void ForgetModule(const KSModul& module);

  // Nesting of edit brackets; changed only by the thread that holds the engine lock. It stays
  // above 0 until the outermost bracket has finished its closing step, so code called from
  // the closing step (setters, the runtime refresh) still sees an open bracket.
  int& EditNesting() { return editNesting; }
  // While a file is read into a scratch module outside the tree, the edit brackets of modules
  // outside the tree do nothing: nothing of theirs is in the engine, so the engine keeps
  // running through the read. Nests.
  void BeginScratchRead() { ++scratchReads; }
  void EndScratchRead() { --scratchReads; }
  bool IsReadingScratch() const { return scratchReads > 0; }
  // True while an edit bracket is open (under the engine lock; setters called by the bracket
  // ask it, e.g. to keep MIDI output quiet while ports are disconnected and reconnected).
  bool IsEditOpen() const { return editNesting > 0; }
  // The calling thread's engine-lock nesting taken by the outermost BeginEdit: 1 when the
  // bracket took the lock first, so that it is free again after the outermost EndEdit.
  void SetBracketLockDepth(int depth) { bracketLockDepth = depth; }
  int GetBracketLockDepth() const { return bracketLockDepth; }
  // True during the step of the outermost bracket's end in which the in-ports connect to the
  // engine; ports connect nowhere else.
  bool IsConnectingPorts() const { return connectingPorts; }
  void SetConnectingPorts(bool on) { connectingPorts = on; }
  // Shows `text` in an error box once the outermost edit bracket has ended and released the
  // engine lock (at once when no bracket is open); the same text is shown once per bracket.
  // User-interface thread.
  void ShowAfterEdit(const TStr& text);
  // Hands over the texts kept by ShowAfterEdit (the outermost EndEdit takes them before it
  // unlocks and shows them after).
  std::vector<TStr> TakeEditMessages();

  // --- Files (ensemble_files.cpp, ensemble_record.cpp) -------------------------------------
  // The ensemble record at the start of every ensemble file and undo snapshot
  // (model/ensemble_record.h).
  struct Streamer;
  static constexpr const char* kUntitled = "Untitled.ens";
  static constexpr int kDefaultRateCommand = kCmRate9;

  // The windows (null: none, the null view); the view outlives its attachment.
  void SetView(IEnsembleView* newView) { view = newView; }
  IEnsembleView& GetView() const;
  // Replaces the engine core's store of sample buffers (tests; null: the core's again); it
  // outlives its attachment.
  void SetSampleStore(ISampleStore* store) { sampleStore = store; }
  ISampleStore& GetSampleStore() const;
  KFilenameRegister& GetRecentFiles() { return recentFiles; }
  // The file the ensemble was loaded from or saved to; "Untitled.ens" when none.
  const TStr& GetFileName() const { return fileName; }
  // The command id (kCmRate2 .. kCmRate15) of the chosen sample rate; kCmRate9 at first.
  int GetRateCommand() const { return rateCommand; }
  // Rate index 2 .. 15: the driver takes port rate code 15 - index, the view shows it.
  void SetSampleRate(int index);
  // Selects the rate of a stored rate command again (after a load or a port switch): kCmRate2
  // gives kCmRate3 on a port with board rates, kCmRate3 .. kCmRate15 their own; others change nothing, nor
  // does the command already chosen unless `again` (a new port must be given the rate).
  void SelectStoredRate(int command, bool again = false);

  // The save routine: writes the ensemble to `path` through a temporary file renamed over it
  // ("CreateBackups" keeps the old file as the backup) and marks the ensemble saved. On
  // failure the old file stays, the user is told, the ensemble stays modified; false.
  bool SaveEnsemble(const TStr& path);
  // Save: to the file name, or Save As for "Untitled.ens". Save As: the Save dialog, then the
  // save routine; the path becomes the file name and the newest recent file. False when
  // cancelled or failed.
  bool Save();
  bool SaveAs();
  // Opens `name` by name: an instrument or macro file (kind 2, 3) is inserted into the top
  // structure; otherwise, after the save query (not while an undo snapshot is read back), the
  // ensemble is replaced by the file (or, when it cannot be read, by an empty untitled one).
  // True when the file was read.
  bool OpenEnsemble(const TStr& name, int kind);
  // Reads back the snapshot an abnormal end left behind (undo active): the ensemble takes the
  // name `name` of the file the earlier run worked on, kept beside its snapshots (untitled when
  // empty). False, with an empty untitled ensemble, when the snapshot cannot be read.
  bool RestoreSnapshot(const TStr& path, const TStr& name);
  // New: after the save query, the template "new.ens" of the data folder is loaded as
  // "Untitled.ens" and the audio modules are added.
  void NewEnsemble();
  // Adds the driver's Audio In (when it has inputs) and Audio Out to the root and checks the
  // audio modules of a loaded file against them; `fresh` false also converts old levels.
  void AddAudioModules(bool fresh);
  // The whole ensemble into / out of a stream. ReadEnsemble expects the root to be empty and
  // reads the tree inside an edit bracket of its own; on a refusal it throws the text
  // (ThrowError) with the root's children deleted again (the root's own record and the rate
  // may have been read).
  void WriteEnsemble(IOutStream& out);
  void ReadEnsemble(IInStream& in);

  // --- Undo (undo_history.cpp, model/undo.h) ------------------------------------------------
  // Undo kinds are UndoKind (model/undo.h). A step names its module by id.
  void PrepareUndo(int kind, KSModul* module, int value);
  void CommitUndo();
  void ClearPendingUndo();
  void AddUndo(int kind, KSModul* module, int value);
  void AddUndoIfNew(int kind, KSModul* module, int value);
  void RecordUndo(int kind, KSModul* module, int value);
  // The step just recorded goes again: the change was refused (TUndoHistory::Withdraw).
  void WithdrawUndo();
  bool CanUndo() const;
  bool CanRedo() const;
  void Undo();
  void Redo();
  void UpdateUndoMenu();
  // At start-up: offers the snapshot an abnormal end left behind; 1 when it was restored.
  int OfferRestore();
  void SetUndoType(int type);
  int GetUndoType() const;
  void SetUndoNumber(int number);
  int GetUndoNumber() const;
  static bool IsImportantUndo(int kind);
  bool IsUndoActive() const;
  // No change since New, Open or Save (or every change undone).
  bool IsUnmodified() const { return clean; }
  void SetModified() { clean = false; }
  void SetUnmodified() { clean = true; }
  // After New, Open, Save and the load-time conversions: the ensemble counts as saved and
  // (unless an undo snapshot is being read) the history is cleared.
  void MarkSaved();
  TUndoHistory& GetUndoHistory() { return *undo; }

 private:
  IAudioInOut* MakeDriver(int kind);
  // Load steps 1 to 7 on `path` (the root already emptied); throws on failure.
  void LoadRoutine(const TStr& path);
  // The load failure: reports, then leaves an empty untitled ensemble. Returns false.
  bool RecoverFromLoadFailure(const TStr& path);
  // Empties the root for a new tree: children, panel frame and its KInstr go.
  void ClearRoot();
  void SetFileName(const TStr& name);

  const TEngineFactory factory;
  IPtr<IEngineCore> core;
  IAudioInOut* driver = nullptr;  // released through SaveKindAndDelete
  std::unique_ptr<KSModul> root;
  KSModul* audioIn = nullptr;
  KSModul* audioOut = nullptr;
  const KSModul* lastReduced = nullptr;  // the Instrument that lost a voice last
  std::atomic<KInstr*> currentInstr{nullptr};
  IPtr<IMidiOut> midiOut;
  IPtr<IMidiThread> midiThread;
  const TSourceHandlers* sourceHandlers = nullptr;
  TMidiReceivers receivers;
  TMidiActivity activity;
  std::atomic<IUiMailbox*> uiMailbox{nullptr};
  IEnsembleWindow* window = nullptr;
  IWindowMaker* windowMaker = nullptr;
  uint32_t nextModuleId = 0;
  uint32_t reservedIds = 0;  // above every id an undo snapshot being read has used
  IEnsembleView* view = nullptr;
  ISampleStore* sampleStore = nullptr;
  KFilenameRegister recentFiles;
  TStr fileName = kUntitled;
  int rateCommand = kDefaultRateCommand;
  bool clean = true;
  std::unique_ptr<TUndoHistory> undo;
  int editNesting = 0;
  int scratchReads = 0;
  int bracketLockDepth = 0;
  bool connectingPorts = false;
  std::vector<TStr> editMessages;  // waiting for the end of the bracket
};
