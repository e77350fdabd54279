// The about box.
#include "shell/about_dlg.h"

#include "model/module_record.h"
#include "resources/control_ids.h"

zandoriAboutDlg::zandoriAboutDlg(TWindow* parent) : TDialog(parent, kDlgAbout) {}

// The base setup runs first so the dialog items exist. Only after that is the version text written
// into kIdcAboutVersion.
void zandoriAboutDlg::SetupWindow() {
  TDialog::SetupWindow();
  SetDlgItemText(kIdcAboutVersion, TStr("Version ") + FormatFileVersion(kFileFormatVersion));
}

// This blocks until the dialog closes. The dialog lives on the stack for that time.
void RunAboutDlg(TWindow* parent) {
  zandoriAboutDlg dialog(parent);
  dialog.Execute();
}
