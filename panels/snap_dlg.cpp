// The snapshot dialog.
#include "panels/snap_dlg.h"

#include "base/errors.h"
#include "model/ensemble.h"
#include "model/instr.h"
#include "model/smodul.h"
#include "model/undo.h"
#include "panels/ctrl_geometry.h"
#include "resources/control_ids.h"

TSnapPropDlg::TSnapPropDlg(TPanelDecFrame& frame)
    : TDialog(&frame, kDlgSnapshots),
      frame(frame),
      instr(frame.Instr()),
      list(this, kIdcSnapList),
      number(this, kIdcSnapNumber, 3),
      name(this, kIdcSnapName, 31) {}

// The list is filled only when a snapshot is selected, and holds stored slots only, so list
// positions differ from slot numbers: StoredIndexOf turns the selected slot into its list
// position, and Chosen turns it back with StoredSlotAt.
void TSnapPropDlg::SetupWindow() {
  TDialog::SetupWindow();
  selection = SnapshotSelection(instr);
  const bool any = selection >= 0;
  list.EnableWindow(any);
  EnableItem(kIdcSnapOverwrite, any);
  EnableItem(kIdcSnapDelete, any);
  if (any) {
    for (int n = 0; n < KInstr::kSnapshots; ++n) {
      if (instr.IsSnapshotStored(n)) list.AddString(SnapshotText(instr, n));
    }
    list.SetSelIndex(StoredIndexOf(instr, selection));
  }
  const TSnapshotProposal proposal = ProposeSnapshot(instr);
  ShowSlot(proposal.number, proposal.name);
}

// Enables or disables every child control whose id matches; an id with no child does nothing.
void TSnapPropDlg::EnableItem(int id, bool on) {
  for (TWindow* child : GetChildren()) {
    if (auto* c = dynamic_cast<TControl*>(child); c && c->GetId() == id) c->EnableWindow(on);
  }
}

void TSnapPropDlg::ShowSlot(int shown, const TStr& text) {
  TStr digits;
  digits.Format("%d", shown);
  number.SetText(digits);
  name.SetText(text);
}

// Fields show slots counted from 1, so slot 4 appears as number 5; a choice that maps to no slot
// leaves the fields as they are.
void TSnapPropDlg::Chosen() {
  const int slot = StoredSlotAt(instr, list.GetSelIndex());
  if (slot < 0) return;
  selection = slot;
  ShowSlot(slot + 1, instr.GetSnapshotName(slot));
}

// A number that fails to read stays 0 and is refused like any value outside 1..kSnapshots; "5"
// stores into slot 4.
void TSnapPropDlg::Store() {
  int shown = 0;
  number.GetText().ReadInt(shown);
  if (shown < 1 || shown > KInstr::kSnapshots) {
    ErrorBox(kSnapshotRangeError);
    return;
  }
  // The undo step is recorded before the change, so undoing restores the state before it.
  Record();
  instr.StoreSnapshot(shown - 1, name.GetText());
  frame.FillSelector();
  CloseWindow(IDOK);
}

void TSnapPropDlg::Overwrite() {
  if (selection < 0) return;
  Record();
  instr.StoreSnapshot(selection, "");
  frame.ShowSnapshot();
  CloseWindow(IDOK);
}

void TSnapPropDlg::Delete() {
  if (selection < 0) return;
  Record();
  instr.DeleteSnapshot(selection);
  frame.FillSelector();
  CloseWindow(IDOK);
}

// The step goes to the owner of the frame's module, not to the instrument directly.
void TSnapPropDlg::Record() {
  KSModul& module = frame.GetModule();
  module.GetOwner().AddUndo(kUndoChangeSnapshot, &module, 0);
}

const TResponseTable<TSnapPropDlg>::TEntry TSnapPropDlg::Table[] = {
    TResponseTable<TSnapPropDlg>::Command<&TSnapPropDlg::Chosen>(kIdcSnapList),
    TResponseTable<TSnapPropDlg>::Command<&TSnapPropDlg::Store>(kIdcSnapStore),
    TResponseTable<TSnapPropDlg>::Command<&TSnapPropDlg::Overwrite>(kIdcSnapOverwrite),
    TResponseTable<TSnapPropDlg>::Command<&TSnapPropDlg::Delete>(kIdcSnapDelete),
};

bool TSnapPropDlg::Find(TEventInfo& info) {
  return FindInTables<TDialog>(this, Table, info);
}

// Modal: the dialog lives on the stack until Execute returns.
void RunSnapPropDlg(TPanelDecFrame& frame) {
  TSnapPropDlg dialog(frame);
  dialog.Execute();
}
