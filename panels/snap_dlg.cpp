// TSnapPropDlg: stores, overwrites, deletes and names the snapshots of a panel's instrument.
#include "model/ensemble.h"
#include "model/errors.h"
#include "model/instr.h"
#include "model/smodul.h"
#include "model/undo.h"
#include "panels/ctrl_geometry.h"
#include "panels/panel_frame.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

namespace {

constexpr int kTemplate = 1800;
constexpr int kList = 1801;
constexpr int kOverwrite = 1802;
constexpr int kDelete = 1803;
constexpr int kNumber = 1804;
constexpr int kName = 1805;
constexpr int kStore = 1806;

class TSnapPropDlg : public TDialog {
 public:
  explicit TSnapPropDlg(TPanelDecFrame& frame)
      : TDialog(&frame, kTemplate),
        frame(frame),
        instr(frame.Instr()),
        list(this, kList),
        number(this, kNumber, 3),
        name(this, kName, 31) {}

  void SetupWindow() override {
    TDialog::SetupWindow();
    selection = SnapshotSelection(instr);
    const bool any = selection >= 0;
    list.EnableWindow(any);
    EnableItem(kOverwrite, any);
    EnableItem(kDelete, any);
    if (any) {
      for (int n = 0; n < KInstr::kSnapshots; ++n) {
        if (instr.IsSnapshotStored(n)) list.AddString(SnapshotText(instr, n));
      }
      list.SetSelIndex(StoredIndexOf(instr, selection));
    }
    const TSnapshotProposal proposal = ProposeSnapshot(instr);
    ShowSlot(proposal.number, proposal.name);
  }

  bool Find(TEventInfo& info) override;

 private:
  void EnableItem(int id, bool on) {
    for (TWindow* child : GetChildren()) {
      if (auto* c = dynamic_cast<TControl*>(child); c && c->GetId() == id) c->EnableWindow(on);
    }
  }
  void ShowSlot(int shown, const TStr& text) {
    TStr digits;
    digits.Format("%d", shown);
    number.SetText(digits);
    name.SetText(text);
  }
  void Chosen() {
    const int slot = StoredSlotAt(instr, list.GetSelIndex());
    if (slot < 0) return;
    selection = slot;
    ShowSlot(slot + 1, instr.GetSnapshotName(slot));
  }
  void Store() {
    int shown = 0;
    number.GetText().ReadInt(shown);
    if (shown < 1 || shown > KInstr::kSnapshots) {
      ErrorBox(kSnapshotRangeError);
      return;
    }
    Record();
    instr.StoreSnapshot(shown - 1, name.GetText());
    frame.FillSelector();
    CloseWindow(IDOK);
  }
  void Overwrite() {
    if (selection < 0) return;
    Record();
    instr.StoreSnapshot(selection, "");
    frame.ShowSnapshot();
    CloseWindow(IDOK);
  }
  void Delete() {
    if (selection < 0) return;
    Record();
    instr.DeleteSnapshot(selection);
    frame.FillSelector();
    CloseWindow(IDOK);
  }
  void Record() {
    KSModul& module = frame.GetModule();
    module.GetOwner().AddUndo(kUndoChangeSnapshot, &module, 0);
  }

  TPanelDecFrame& frame;
  KInstr& instr;
  TComboBox list;
  TEdit number;
  TEdit name;
  int selection = -1;

  static const TResponseTable<TSnapPropDlg>::TEntry Table[];
};

const TResponseTable<TSnapPropDlg>::TEntry TSnapPropDlg::Table[] = {
    TResponseTable<TSnapPropDlg>::Command<&TSnapPropDlg::Chosen>(kList),
    TResponseTable<TSnapPropDlg>::Command<&TSnapPropDlg::Store>(kStore),
    TResponseTable<TSnapPropDlg>::Command<&TSnapPropDlg::Overwrite>(kOverwrite),
    TResponseTable<TSnapPropDlg>::Command<&TSnapPropDlg::Delete>(kDelete),
};

bool TSnapPropDlg::Find(TEventInfo& info) {
  return SearchTable(this, Table, info) || TDialog::Find(info);
}

}  // namespace

void RunSnapPropDlg(TPanelDecFrame& frame) {
  TSnapPropDlg dialog(frame);
  dialog.Execute();
}
