// zandoriAboutDlg, the about box: dialog 22000 with the program's picture, the version text in
// control 22002 and OK.
//
// User-interface thread only.
#pragma once

#include "platform/ui/dialog.h"

inline constexpr int kAboutDialogId = 22000;
inline constexpr int kAboutVersionId = 22002;

class zandoriAboutDlg : public TDialog {
 public:
  explicit zandoriAboutDlg(TWindow* parent);
  // Sets the version text: "Version " and the version of the current file format.
  void SetupWindow() override;
};

// Runs the about box modally over `parent` (the application's command kCmAbout).
void RunAboutDlg(TWindow* parent);
