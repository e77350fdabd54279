// The about box.
#include "shell/about_dlg.h"

#include "model/module_record.h"

zandoriAboutDlg::zandoriAboutDlg(TWindow* parent) : TDialog(parent, kAboutDialogId) {}

void zandoriAboutDlg::SetupWindow() {
  TDialog::SetupWindow();
  SetDlgItemText(kAboutVersionId, TStr("Version ") + FormatFileVersion(kFileFormatVersion));
}

void RunAboutDlg(TWindow* parent) {
  zandoriAboutDlg dialog(parent);
  dialog.Execute();
}
