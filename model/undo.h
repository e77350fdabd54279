// Undo: the history of the user's changes to the open ensemble.
//
// Structural and property changes are undone through whole-ensemble snapshots: before the
// change the ensemble is written to a snapshot file of a ring in the data folder
// (TUndoRing), and undoing reads that file back as the ensemble. A panel control's change is
// undone by a small record that keeps the control's old position. The history is a list of
// steps, newest first, with a "current" mark that Undo moves towards older steps and Redo
// towards newer ones; Undo first writes the ensemble as it is (the step's redo snapshot,
// rewritten at every Undo), which Redo reads back. A step that fails leaves the ensemble as it
// was: before anything is replaced a snapshot of the current ensemble is held, and it is read
// back when the replacement cannot be read.
//
// The history keeps at most "UndoNumber" steps (and as many ring files). Whether the ensemble
// counts as saved after undos depends on whether the history since the last save is complete:
// a change that was not recorded (undo off, an unimportant kind with "UndoType" 1, a snapshot
// that could not be written) or a step pushed out of the full history makes it incomplete.
//
// Steps name their module by id, never by address. User-interface thread only.
#pragma once

#include <cstdint>

#include "base/str.h"
#include "model/list.h"
#include "model/undo_ring.h"

class KEnsemble;
class KSModul;

// Undo kinds; the names are what the Edit menu shows.
enum UndoKind : int {
  kUndoSampleRate = 0,
  kUndoVoices = 1,
  kUndoProperties = 2,
  kUndoMoveWindow = 3,
  kUndoChangeSnapshot = 4,
  kUndoRecallSnapshot = 5,
  kUndoOpenPanel = 6,
  kUndoClosePanel = 7,
  kUndoLockPanel = 8,
  kUndoUnlockPanel = 9,
  kUndoPanelOnTop = 10,
  kUndoInsertModule = 11,
  kUndoMoveModules = 12,
  kUndoPasteModules = 13,
  kUndoCutModules = 14,
  kUndoDeleteModules = 15,
  kUndoMuteModules = 16,
  kUndoUnmuteModules = 17,
  kUndoSetMono = 18,
  kUndoSetPoly = 19,
  kUndoInsertControl = 20,
  kUndoMoveControls = 21,
  kUndoPasteControls = 22,
  kUndoCutControls = 23,
  kUndoDeleteControls = 24,
  kUndoChangeControls = 25,  // a panel control's value: a control record, no snapshot
  kUndoNone = 26,            // records nothing
  // The finer steps: only undo type 2 ("Undo for all commands") records them; with the other
  // types they leave no trace in the history.
  kUndoAddWire = 27,
  kUndoRemoveWire = 28,
  kUndoCreateControl = 29,
  kUndoMutePort = 30,
  kUndoUnmutePort = 31,
  kUndoPortProperties = 32,
};

// The kind's name in the Edit menu; "" for kUndoNone and unknown kinds.
const char* UndoKindName(int kind);
// The kinds undo type 1 records: 0, 1, 2, 4, 11, 13, 14, 15, 20, 22, 23, 24.
bool IsImportantUndoKind(int kind);
// The finer steps, 27 to 32, that only undo type 2 records.
bool IsFineUndoKind(int kind);

class TUndoHistory;

// One step of the history.
class TUndo : public TLink {
 public:
  // Deletes the step's redo snapshot.
  ~TUndo() override;
  int GetKind() const { return kind; }
  // Reverts the step / makes it again. False when it failed: the ensemble is then as it was
  // before the call (and the user was told).
  virtual bool Undo() = 0;
  virtual bool Redo();
  // The ring number of the step's snapshot; -1 for a control step.
  virtual int GetSlot() const { return -1; }
  // The sample store's KeptMark when the step was recorded: samples kept up to it cannot come
  // back through this step or any newer one.
  uint64_t GetKeptMark() const { return keptMark; }

 protected:
  TUndo(TUndoHistory& history, int kind);
  // Writes the ensemble as it is now as the step's redo snapshot.
  bool SaveRedoSnapshot();

  TUndoHistory& history;
  const int kind;
  const uint64_t keptMark;
  int redoNumber = 0;  // the redo snapshot is ring file -redoNumber; 0: none yet
};

// A step undone by the snapshot in ring file `slot`, written before the change.
class TFileUndo final : public TUndo {
 public:
  TFileUndo(TUndoHistory& history, int kind, int slot, uint32_t moduleId)
      : TUndo(history, kind), slot(slot), moduleId(moduleId) {}
  // Deletes the step's ring file.
  ~TFileUndo() override;
  bool Undo() override;
  int GetSlot() const override { return slot; }
  // The module the change concerned (0 when none).
  uint32_t GetModuleId() const { return moduleId; }

 private:
  const int slot;
  const uint32_t moduleId;
};

// A panel control's change: undone by moving the control back to its old position.
class TCtrlUndo final : public TUndo {
 public:
  TCtrlUndo(TUndoHistory& history, uint32_t moduleId, int oldPosition)
      : TUndo(history, kUndoChangeControls), moduleId(moduleId), oldPosition(oldPosition) {}
  bool Undo() override;

 private:
  const uint32_t moduleId;
  const int oldPosition;
};

// The undo manager of one ensemble (KEnsemble forwards its undo operations here).
class TUndoHistory {
 public:
  static constexpr int kMaxUndoNumber = 1000;

  // Reads "UndoType" (default 1) and "UndoNumber" (default 20).
  explicit TUndoHistory(KEnsemble& ensemble);
  // Writes both settings back and deletes every step with its files; the ring then ends the
  // run ("Undo" -1 and no file left).
  ~TUndoHistory();
  TUndoHistory(const TUndoHistory&) = delete;
  TUndoHistory& operator=(const TUndoHistory&) = delete;

  void Prepare(int kind, KSModul* module, int value);
  void Commit();
  void ClearPending();
  void Add(int kind, KSModul* module, int value);
  void AddIfNew(int kind, KSModul* module, int value);
  void Record(int kind, KSModul* module, int value);
  // The step just recorded (by the last Record, with nothing undone, redone or cleared since)
  // goes again, and the saved state is as before it: the change it was recorded for was
  // refused. The redo steps that the recording dropped stay dropped. Nothing happens when the
  // last Record made no step.
  void Withdraw();
  bool CanUndo() const;
  bool CanRedo() const;
  void Undo();
  void Redo();
  void UpdateMenu();
  int OfferRestore();
  void SetType(int type);
  int GetType() const { return type; }
  void SetNumber(int number);
  int GetNumber() const { return number; }
  bool IsActive() const { return active > 0; }
  // The ensemble counts as saved; the steps go unless a snapshot is being read.
  void MarkSaved();
  // Every step goes with its files (the ensemble is about to be replaced by a file).
  void Clear();
  // A module that goes away now may come back through Undo or Redo (a snapshot is being read
  // back, or steps exist): its sample or recording is worth keeping.
  bool MayBringBack() const { return IsActive() || !records.IsEmpty(); }
  int Count() const { return records.Count(); }

  // --- For the steps ---------------------------------------------------------------------------
  KEnsemble& Ensemble() const { return ensemble; }
  TUndoRing& Ring() { return ring; }
  // Writes the ensemble as a snapshot to `path`; false after telling the user.
  bool WriteSnapshot(const TStr& path, const char* consequence);
  // Replaces the ensemble by the snapshot `path`; when that cannot be read, `fallback` (a
  // snapshot of the ensemble as it was) is read back instead. False when `path` failed.
  bool ReplaceBySnapshot(const TStr& path, const TStr& fallback);

 private:
  // Marks a scope in which snapshots are written or read (nests).
  class TActiveScope;
  struct TPending {
    int kind = 26;
    uint32_t moduleId = 0;
    int value = 0;
    bool recorded = false;
  };

  TUndo* First() const { return static_cast<TUndo*>(records.First()); }
  TUndo* Newer(TUndo* step) const { return static_cast<TUndo*>(step->Prev()); }
  TUndo* Older(TUndo* step) const { return static_cast<TUndo*>(step->Next()); }
  // Drops the steps that Redo would make (newest first).
  void DropRedoSteps();
  // The ring file written last is the newest step's (-1 without one): the next one follows it.
  void FindLastSlot();
  // Drops the oldest step; the history is then incomplete.
  void DropOldest();
  bool SlotInUse(int slot) const;
  // Frees the samples kept for modules that no step left can bring back (steps were dropped).
  // Not while a snapshot is read: the modules of the ensemble that goes are kept meanwhile.
  void DropUnreachableSamples();
  // False, for the rest of the run, once the ring's folder proved unusable (told once).
  bool HasUsableFolder();
  // A snapshot into the next ring file; null (and the history incomplete) when it failed.
  TFileUndo* TakeSnapshot(int kind, uint32_t moduleId);
  void DeleteAll();
  // "Undo" names the newest ring file of the history.
  void NoteNewest();
  void SetClean(bool on);

  KEnsemble& ensemble;
  TUndoRing ring;
  TList records;             // newest first
  TUndo* current = nullptr;  // the step Undo reverts next; none when all are undone
  TPending pending;
  int type = 1;
  int number = 20;
  int active = 0;
  int lastSlot = -1;     // the ring file written last
  bool complete = true;  // every change since the last save is in the history
  bool cleanBeforeRecord = false;  // the saved state before the last Record
  TUndo* justRecorded = nullptr;   // the step the last Record made, while it is the newest
  bool off = false;      // the folder proved unusable: nothing is recorded this run
};
