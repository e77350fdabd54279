// TStartDlg: the picture the standalone program shows while it starts (dialog kDlgStart,
// no caption, the program's picture, centred on the screen).
//
// ShowStartDlg makes the one start dialog, modeless, with a 1-second timer; StartDlgDone is
// called by the program entry once the application object is built. The dialog closes once,
// at the later of its first timer tick and the done call: a quick start still shows the
// picture for a second, a slow one keeps it until start-up ends.
//
// User-interface thread only.
#pragma once

#include "dialogs/dlg.h"

class TStartDlg : public TDlg {
 public:
  TStartDlg();
  // The first tick stops the timer and counts as one of the two events.
  void OnTimer() override;
  // One of the two events; the second closes the dialog.
  void Done();
  // Stops the timer, then closes.
  void CloseWindow(int retVal = IDOK) override;

 private:
  bool doneOnce = false;
  bool ticked = false;
};

// Makes and shows the one start dialog (nothing when it exists).
void ShowStartDlg();
// The program entry's done call.
void StartDlgDone();
// The one start dialog while it shows, else null.
TStartDlg* StartDlg();
