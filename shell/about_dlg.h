// zandoriAboutDlg, the about box: dialog kDlgAbout with the program's picture, the version text
// in kIdcAboutVersion and OK.
//
// User-interface thread only.
#pragma once

#include "platform/ui/dialog.h"

class zandoriAboutDlg : public TDialog {
 public:
  explicit zandoriAboutDlg(TWindow* parent);
  // Sets the version text: "Version " and the version of the current file format.
  void SetupWindow() override;
};

// Runs the about box modally over `parent` (the application's command kCmAbout).
void RunAboutDlg(TWindow* parent);
