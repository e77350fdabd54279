// KEnsemble's undo operations: the ensemble keeps its history in a TUndoHistory (undo.h).
#include "model/ensemble.h"
#include "model/undo.h"

// Each undo member of KEnsemble keeps no state of its own: it passes its arguments unchanged to
// the history held in `undo` and returns the history's answer, so `undo` must point to a live
// history before any of them is called.
void KEnsemble::PrepareUndo(int kind, KSModul* module, int value) {
  undo->Prepare(kind, module, value);
}

void KEnsemble::CommitUndo() {
  undo->Commit();
}

void KEnsemble::ClearPendingUndo() {
  undo->ClearPending();
}

void KEnsemble::AddUndo(int kind, KSModul* module, int value) {
  undo->Add(kind, module, value);
}

void KEnsemble::AddUndoIfNew(int kind, KSModul* module, int value) {
  undo->AddIfNew(kind, module, value);
}

void KEnsemble::RecordUndo(int kind, KSModul* module, int value) {
  undo->Record(kind, module, value);
}

void KEnsemble::WithdrawUndo() {
  undo->Withdraw();
}

bool KEnsemble::CanUndo() const {
  return undo->CanUndo();
}

bool KEnsemble::CanRedo() const {
  return undo->CanRedo();
}

void KEnsemble::Undo() {
  undo->Undo();
}

void KEnsemble::Redo() {
  undo->Redo();
}

void KEnsemble::UpdateUndoMenu() {
  undo->UpdateMenu();
}

// Whatever the history's OfferRestore returns is handed back to the caller unchanged.
int KEnsemble::OfferRestore() {
  return undo->OfferRestore();
}

void KEnsemble::SetUndoType(int type) {
  undo->SetType(type);
}

int KEnsemble::GetUndoType() const {
  return undo->GetType();
}

void KEnsemble::SetUndoNumber(int number) {
  undo->SetNumber(number);
}

int KEnsemble::GetUndoNumber() const {
  return undo->GetNumber();
}

// The only undo member that does not use `undo`: the answer depends on the kind alone, through
// IsImportantUndoKind.
bool KEnsemble::IsImportantUndo(int kind) {
  return IsImportantUndoKind(kind);
}

bool KEnsemble::IsUndoActive() const {
  return undo->IsActive();
}

void KEnsemble::MarkSaved() {
  undo->MarkSaved();
}
