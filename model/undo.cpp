// The undo history: recording steps into the ring of snapshot files, undo and redo with their
// safety snapshots, the Edit menu texts, the saved mark and the restore offer.
#include "model/undo.h"

#include <algorithm>
#include <utility>

#include "base/errors.h"
#include "base/prompter.h"
#include "model/ensemble.h"
#include "model/ensemble_view.h"
#include "model/files.h"
#include "model/sample_store.h"
#include "model/settings.h"
#include "model/smodul.h"
#include "platform/pstream/out_stream.h"

namespace {

// clang-format off
constexpr const char* kUndoKindNames[] = {
    "Change Sample Rate",  "Change Number of Voices",
    "Change Properties",   "Move Window",
    "Change Snapshot",     "Recall Snapshot",
    "Open Panel",          "Close Panel",
    "Lock Panel",          "Unlock Panel",
    "Panel Always on Top", "Insert Module",
    "Move Module(s)",      "Paste Module(s)",
    "Cut Module(s)",       "Delete Module(s)",
    "Mute Module(s)",      "Unmute Module(s)",
    "Set Module(s) Mono",  "Set Module(s) Poly",
    "Insert Control",      "Move Control(s)",
    "Paste Control(s)",    "Cut Control(s)",
    "Delete Control(s)",   "Change Control(s)",
    "",                    "Add Wire",
    "Remove Wire",         "Create Control",
    "Mute Port",           "Unmute Port",
    "Change Port Properties",
};
// clang-format on
constexpr int kKinds = static_cast<int>(std::size(kUndoKindNames));

constexpr const char* kRestoreQuestion =
    "Zandorine did not terminate correctly last time.\nDo you want to restore the ensemble?";
// What a snapshot that could not be written means for the user.
constexpr const char* kStepNotRecorded = "This change cannot be undone.";
constexpr const char* kNothingUndone = "Nothing was undone.";
constexpr const char* kNothingRedone = "Nothing was redone.";

uint32_t IdOf(const KSModul* module) {
  return module ? module->GetId() : 0;
}

}  // namespace

const char* UndoKindName(int kind) {
  return kind >= 0 && kind < kKinds ? kUndoKindNames[kind] : "";
}

bool IsImportantUndoKind(int kind) {
  switch (kind) {
    case kUndoSampleRate:
    case kUndoVoices:
    case kUndoProperties:
    case kUndoChangeSnapshot:
    case kUndoInsertModule:
    case kUndoPasteModules:
    case kUndoCutModules:
    case kUndoDeleteModules:
    case kUndoInsertControl:
    case kUndoPasteControls:
    case kUndoCutControls:
    case kUndoDeleteControls:
      return true;
    default:
      return false;
  }
}

bool IsFineUndoKind(int kind) {
  return kind >= kUndoAddWire && kind <= kUndoPortProperties;
}

// --- Steps ------------------------------------------------------------------------------------

TUndo::TUndo(TUndoHistory& history, int kind)
    : history(history), kind(kind), keptMark(history.Ensemble().GetSampleStore().KeptMark()) {}

TUndo::~TUndo() {
  if (redoNumber != 0) history.Ring().DeleteFile(-redoNumber);
}

// Rewritten at every Undo, so that what changed after a Redo comes back with the next Redo.
bool TUndo::SaveRedoSnapshot() {
  if (redoNumber == 0) redoNumber = history.Ring().NewRedoNumber();
  return history.WriteSnapshot(history.Ring().FileName(-redoNumber), kNothingUndone);
}

bool TUndo::Redo() {
  if (redoNumber == 0) return false;
  TUndoRing& ring = history.Ring();
  const int safety = ring.NewRedoNumber();
  const TStr safetyFile = ring.FileName(-safety);
  if (!history.WriteSnapshot(safetyFile, kNothingRedone)) return false;
  const bool done = history.ReplaceBySnapshot(ring.FileName(-redoNumber), safetyFile);
  ring.DeleteFile(-safety);
  return done;
}

TFileUndo::~TFileUndo() {
  history.Ring().DeleteFile(slot);
}

bool TFileUndo::Undo() {
  if (!SaveRedoSnapshot()) return false;
  TUndoRing& ring = history.Ring();
  return history.ReplaceBySnapshot(ring.FileName(slot), ring.FileName(-redoNumber));
}

bool TCtrlUndo::Undo() {
  if (!SaveRedoSnapshot()) return false;
  KEnsemble& ensemble = history.Ensemble();
  KSModul* module = ensemble.GetRoot().FindById(moduleId);
  const TSourceHandlers* handlers = ensemble.GetSourceHandlers();
  if (module && handlers && handlers->setCtrlPosition)
    handlers->setCtrlPosition(*module, oldPosition);
  return true;
}

// --- The history --------------------------------------------------------------------------------

class TUndoHistory::TActiveScope {
 public:
  explicit TActiveScope(TUndoHistory& history) : history(history) { ++history.active; }
  ~TActiveScope() { --history.active; }
  TActiveScope(const TActiveScope&) = delete;
  TActiveScope& operator=(const TActiveScope&) = delete;

 private:
  TUndoHistory& history;
};

TUndoHistory::TUndoHistory(KEnsemble& ensemble) : ensemble(ensemble) {
  type = ReadRegInt("UndoType", 1);
  if (type < 0 || type > 2) type = 1;
  number = ReadRegInt("UndoNumber", 20);
  if (number < 0 || number > kMaxUndoNumber) number = 20;
}

TUndoHistory::~TUndoHistory() {
  WriteRegInt("UndoNumber", number);
  WriteRegInt("UndoType", type);
  current = nullptr;
  records.FlushDelete();
}

void TUndoHistory::Prepare(int kind, KSModul* module, int value) {
  pending = {kind, IdOf(module), value, false};
}

void TUndoHistory::Commit() {
  if (pending.recorded) return;
  KSModul* module = pending.moduleId ? ensemble.GetRoot().FindById(pending.moduleId) : nullptr;
  Record(pending.kind, module, pending.value);
  pending.recorded = true;
}

void TUndoHistory::ClearPending() {
  pending = TPending{};
}

void TUndoHistory::Add(int kind, KSModul* module, int value) {
  Prepare(kind, module, value);
  Commit();
  ClearPending();
}

// Later changes of a run (a drag, a switch pressed again) are covered by its first step, but
// they still change the ensemble.
void TUndoHistory::AddIfNew(int kind, KSModul* module, int value) {
  if (pending.recorded && pending.kind == kind && pending.moduleId == IdOf(module)) {
    SetClean(false);
    return;
  }
  Prepare(kind, module, value);
  Commit();
}

void TUndoHistory::Record(int kind, KSModul* module, int value) {
  justRecorded = nullptr;
  if (IsFineUndoKind(kind) && type != 2) return;  // the caller marks the change
  const bool known = (kind >= 0 && kind < kUndoNone) || IsFineUndoKind(kind);
  const bool wanted =
      known && number > 0 && (type == 2 || (type == 1 && IsImportantUndoKind(kind)));
  cleanBeforeRecord = ensemble.IsUnmodified();
  SetClean(false);
  if (!wanted || !HasUsableFolder()) {
    complete = false;
    return;
  }
  {
    TActiveScope scope(*this);
    DropRedoSteps();
    TUndo* step = nullptr;
    if (kind == kUndoChangeControls) {
      while (records.Count() >= number) DropOldest();
      step = new TCtrlUndo(*this, IdOf(module), value);
    } else {
      step = TakeSnapshot(kind, IdOf(module));
    }
    if (step) {
      records.AddFirst(step);
      current = step;
      justRecorded = step;
    }
  }
  DropUnreachableSamples();
  // Also after a failed snapshot: the steps dropped before it are gone from the menu and the
  // restore point.
  NoteNewest();
  UpdateMenu();
}

// A folder that cannot hold snapshots turns the history off for the rest of the run: the user
// is told once, and the menu shows nothing to undo or redo.
bool TUndoHistory::HasUsableFolder() {
  if (off) return false;
  if (ring.IsUsable()) return true;
  off = true;
  DeleteAll();
  UpdateMenu();
  MsgBox(TStr("The undo information cannot be written to the folder ") + ring.Folder() +
         ".\nUndo is off until Zandorine is started again.");
  return false;
}

// The next ring file is freed first (with every older step, so the history stays unbroken),
// and the history kept within its number of steps.
TFileUndo* TUndoHistory::TakeSnapshot(int kind, uint32_t moduleId) {
  ring.ForgetEarlierRun();
  const int slot = (lastSlot + 1) % number;
  while (SlotInUse(slot)) DropOldest();
  while (records.Count() >= number) DropOldest();
  if (!WriteSnapshot(ring.FileName(slot), kStepNotRecorded)) {
    complete = false;
    return nullptr;
  }
  lastSlot = slot;
  return new TFileUndo(*this, kind, slot, moduleId);
}

bool TUndoHistory::SlotInUse(int slot) const {
  for (TLink* link = records.First(); link; link = link->Next()) {
    if (static_cast<TUndo*>(link)->GetSlot() == slot) return true;
  }
  return false;
}

void TUndoHistory::Withdraw() {
  TUndo* newest = std::exchange(justRecorded, nullptr);
  if (!newest || newest != First() || newest != current) return;
  current = Older(newest);
  records.Remove(newest);
  delete newest;
  FindLastSlot();
  NoteNewest();
  UpdateMenu();
  SetClean(cleanBeforeRecord);
}

void TUndoHistory::DropRedoSteps() {
  while (!records.IsEmpty() && First() != current) {
    TUndo* newest = First();
    records.Remove(newest);
    delete newest;
  }
  // The freed ring files are used again next.
  FindLastSlot();
}

void TUndoHistory::FindLastSlot() {
  lastSlot = -1;
  for (TLink* link = records.First(); link; link = link->Next()) {
    const int slot = static_cast<TUndo*>(link)->GetSlot();
    if (slot >= 0) {
      lastSlot = slot;
      break;
    }
  }
}

// Steps are recorded in order, so the oldest step left has the lowest mark.
void TUndoHistory::DropUnreachableSamples() {
  if (IsActive()) return;
  ISampleStore& store = ensemble.GetSampleStore();
  const TUndo* oldest = static_cast<const TUndo*>(records.Last());
  store.DropKeptUpTo(oldest ? oldest->GetKeptMark() : store.KeptMark());
}

void TUndoHistory::DropOldest() {
  TUndo* oldest = static_cast<TUndo*>(records.RemoveLast());
  if (!oldest) return;
  if (current == oldest) current = nullptr;
  delete oldest;
  complete = false;
}

void TUndoHistory::DeleteAll() {
  current = nullptr;
  justRecorded = nullptr;
  records.FlushDelete();
  lastSlot = -1;
  ClearPending();  // a run that began before does not cover what comes next
  NoteNewest();
  ensemble.GetSampleStore().DropKeptBuffers();  // no module can come back now
}

void TUndoHistory::Clear() {
  DeleteAll();
  UpdateMenu();
}

// The restore point after an abnormal end: the snapshot of the step that would be redone next
// holds the ensemble as it is now; otherwise the newest snapshot at or before the current
// step (the ensemble before that step).
void TUndoHistory::NoteNewest() {
  TUndo* next = current ? Newer(current) : static_cast<TUndo*>(records.Last());
  if (next && next->GetSlot() >= 0) {
    ring.NoteNewest(next->GetSlot());
    return;
  }
  for (TUndo* step = current; step; step = Older(step)) {
    if (step->GetSlot() >= 0) {
      ring.NoteNewest(step->GetSlot());
      return;
    }
  }
  ring.NoteNewest(-1);
}

bool TUndoHistory::CanUndo() const {
  return !records.IsEmpty() && current != nullptr;
}

bool TUndoHistory::CanRedo() const {
  return !records.IsEmpty() && First() != current;
}

// A step that fails leaves the ensemble, the mark and the saved state as they were.
void TUndoHistory::Undo() {
  if (!CanUndo()) return;
  justRecorded = nullptr;
  TActiveScope scope(*this);
  const bool wasClean = ensemble.IsUnmodified();
  if (!current->Undo()) {
    SetClean(wasClean);
    return;
  }
  current = Older(current);
  ClearPending();
  NoteNewest();
  UpdateMenu();
  SetClean(!CanUndo() && complete);
}

void TUndoHistory::Redo() {
  if (!CanRedo()) return;
  justRecorded = nullptr;
  TActiveScope scope(*this);
  TUndo* next = current ? Newer(current) : static_cast<TUndo*>(records.Last());
  const bool wasClean = ensemble.IsUnmodified();
  if (!next->Redo()) {
    SetClean(wasClean);
    return;
  }
  current = next;
  ClearPending();
  NoteNewest();
  UpdateMenu();
  SetClean(false);
}

void TUndoHistory::UpdateMenu() {
  TStr undoText = "&Undo\tCtrl+Z";
  TStr redoText = "&Redo\tCtrl+Y";
  if (CanUndo()) undoText = TStr("&Undo ") + UndoKindName(current->GetKind()) + "\tCtrl+Z";
  if (CanRedo()) {
    TUndo* next = current ? Newer(current) : static_cast<TUndo*>(records.Last());
    redoText = TStr("&Redo ") + UndoKindName(next->GetKind()) + "\tCtrl+Y";
  }
  ensemble.GetView().ShowUndoMenu(undoText, redoText);
}

int TUndoHistory::OfferRestore() {
  const TStr file = ring.FindRestoreFile();
  int restored = 0;
  if (!file.IsEmpty() && GetPrompter()->MessageBox(kRestoreQuestion, "Zandorine",
                                                   MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
    TActiveScope scope(*this);
    if (ensemble.RestoreSnapshot(file, ring.EarlierDocument())) {
      SetClean(false);  // a restored ensemble counts as changed
      restored = 1;
    }
  }
  ring.ForgetEarlierRun();
  return restored;
}

void TUndoHistory::SetType(int newType) {
  if (newType == type) return;
  type = newType;
  DeleteAll();
  UpdateMenu();
}

void TUndoHistory::SetNumber(int newNumber) {
  newNumber = std::clamp(newNumber, 0, kMaxUndoNumber);
  if (newNumber == number) return;
  DeleteAll();
  number = newNumber;
  UpdateMenu();
}

// While a snapshot is read back the history stays as it is (Undo and Redo set the mark).
void TUndoHistory::MarkSaved() {
  SetClean(true);
  if (IsActive()) return;
  complete = true;
  DeleteAll();
  UpdateMenu();
}

void TUndoHistory::SetClean(bool on) {
  on ? ensemble.SetUnmodified() : ensemble.SetModified();
}

// --- Snapshot files ------------------------------------------------------------------------------

bool TUndoHistory::WriteSnapshot(const TStr& path, const char* consequence) {
  TActiveScope scope(*this);
  if (path.IsEmpty()) {
    MsgBox(TStr("The undo information could not be written: no folder for it.\n") + consequence);
    return false;
  }
  if (!ensemble.IdsLeaveRoom()) {  // a snapshot that could never be read back
    MsgBox(TStr("The undo information could not be written: no module ids are left.\n") +
           consequence);
    return false;
  }
  // A snapshot is the program's own file: a link of its name is replaced, never written through.
  IPtr<IOutStream> out(CreateFileOutStream(path.CStr(), {}, TLinkMode::kReplace));
  out->Context().SetSnapshot(true);
  ensemble.WriteEnsemble(*out);
  if (out->Commit()) return true;
  MsgBox(TStr("The undo information could not be written to ") + path + ".\n" + consequence);
  return false;
}

bool TUndoHistory::ReplaceBySnapshot(const TStr& path, const TStr& fallback) {
  TActiveScope scope(*this);
  KEnsemble& e = ensemble;
  e.GetView().KeepFocus(e.GetRoot());
  bool done = e.OpenEnsemble(path, kFileEnsemble);
  if (!done) e.OpenEnsemble(fallback, kFileEnsemble);
  e.GetView().ReopenWindows(e.GetRoot());
  return done;
}
