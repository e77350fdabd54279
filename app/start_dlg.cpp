// The start dialog.
#include "app/start_dlg.h"

#include "resources/control_ids.h"

namespace {

TStartDlg* startDlg = nullptr;

}  // namespace

TStartDlg::TStartDlg() : TDlg(nullptr, kDlgStart) {}

void TStartDlg::OnTimer() {
  // Only the first tick counts: a later one must not close the dialog before start-up ends.
  if (ticked) return;
  ticked = true;
  StopTimer();
  Done();
}

void TStartDlg::Done() {
  if (!doneOnce) {
    doneOnce = true;
    return;
  }
  CloseWindow(IDOK);
}

void TStartDlg::CloseWindow(int retVal) {
  StopTimer();
  TDlg::CloseWindow(retVal);
  if (IsWindow()) return;
  if (startDlg == this) startDlg = nullptr;
  ShutDownWindow();
}

void ShowStartDlg() {
  if (startDlg) return;
  startDlg = new TStartDlg;
  startDlg->StartTimer(1000);
  startDlg->Create();
}

void StartDlgDone() {
  if (startDlg) startDlg->Done();
}

TStartDlg* StartDlg() {
  return startDlg;
}
