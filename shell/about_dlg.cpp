// The about box.
#include "shell/about_dlg.h"

#include "model/module_record.h"

TAboutDlg::TAboutDlg(TWindow* parent) : TDialog(parent, kAboutDialogId) {}

void TAboutDlg::SetupWindow() {
  TDialog::SetupWindow();
  SetDlgItemText(kAboutVersionId, TStr("Version ") + FormatFileVersion(kFileFormatVersion));
}

void RunAboutDlg(TWindow* parent) {
  TAboutDlg dialog(parent);
  dialog.Execute();
}
