// The dialog base: wrapper list, transfers, checks and the after-set-up hook.
#include "dialogs/dlg.h"

#include "base/errors.h"
#include "dialogs/dlg_ctrl.h"

TDlg::TDlg(TWindow* parent, int templateId) : controls(CreateList()) {
  TDialog::Init(parent, templateId);
}

TDlg::~TDlg() {
  // The wrappers go before the control objects they point at.
  controls.Reset();
}

void TDlg::AddCtrl(IDlgCtrl* control) {
  controls->AddLast(dynamic_cast<TLink*>(control));
}

void TDlg::SetupWindow() {
  TDialog::SetupWindow();
  for (TLink* link = controls->First(); link; link = link->Next()) {
    dynamic_cast<IDlgCtrl*>(link)->TransferIn();
  }
  // Posted rather than called, so AfterSetup runs from the message loop after set-up returns, with
  // every control already holding its value.
  PostMessage(WM_DLG_AFTER_SETUP);
}

void TDlg::EvAfterSetup(TMsg& msg) {
  AfterSetup();
  msg.Result = 0;
}

// Reads every enabled wrapper before checking any, so each check sees the values just read. The
// first enabled invalid wrapper in list order gets the focus and a message box with its error
// text, and okFlag drops to 0, so IsOk reports failure and the dialog stays open.
int TDlg::TransferOutAndValidate() {
  for (TLink* link = controls->First(); link; link = link->Next()) {
    auto* control = dynamic_cast<IDlgCtrl*>(link);
    if (control->IsEnabled()) control->TransferOut();
  }
  for (TLink* link = controls->First(); link; link = link->Next()) {
    auto* control = dynamic_cast<TDlgCtrl*>(link);
    if (!control->IsEnabled() || control->IsValid()) continue;
    control->Focus();
    MsgBox(control->GetErrorText());
    okFlag = 0;
    return 0;
  }
  return 1;
}

void TDlg::CloseWindow(int retVal) {
  // Set before the base close because that close asks CanClose, which validates only while okFlag
  // is set; other return values leave the flag as it was.
  if (retVal == IDOK) okFlag = 1;
  TDialog::CloseWindow(retVal);
}

bool TDlg::CanClose() {
  return okFlag ? TransferOutAndValidate() != 0 : TDialog::CanClose();
}

const TResponseTable<TDlg>::TEntry TDlg::Table[] = {
    TResponseTable<TDlg>::Message<&TDlg::EvAfterSetup>(WM_DLG_AFTER_SETUP),
};

bool TDlg::Find(TEventInfo& info) {
  return FindInTables<TWnd>(this, Table, info);
}

IDlg* CreateDlg(TWindow* parent, int templateId) {
  return new TDlg(parent, templateId);
}

std::optional<TDialogItemKind> DialogItemKindOf(int templateId, int id) {
  const TDialogItem* item = FindDialogItem(templateId, id);
  if (!item) return std::nullopt;
  return item->kind;
}

const TDialogItem* FindDialogItem(int templateId, int id) {
  // An unknown template gives null; otherwise the first item whose id matches, searching the
  // groups in order.
  const TDialogTemplate* tmpl = FindDialogTemplate(templateId);
  if (!tmpl) return nullptr;
  for (const TDialogGroup& group : tmpl->groups) {
    for (const TDialogItem& item : group.items) {
      if (item.id == id) return &item;
    }
  }
  return nullptr;
}

int DialogItemLimit(int templateId, int id) {
  const TDialogItem* item = FindDialogItem(templateId, id);
  return item ? item->limit : 0;
}
