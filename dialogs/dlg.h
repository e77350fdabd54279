// IDlg and TDlg: the dialog base of every dialog that edits values of the model.
//
// A TDlg runs on a dialog template and owns a list of control wrappers (dialogs/dlg_ctrl.h), in
// the order in which they were added. When the dialog is set up, every wrapper writes its value
// into its control (TransferIn), and the after-set-up hook runs once the dialog shows (message
// 1037). OK reads every enabled wrapper back (TransferOut) and checks them in list order: at
// the first invalid one the focus goes to its control, a message box shows its error text and
// the dialog stays open with IsOk 0. Cancel, Esc and the close box close without reading.
//
// A builder makes the dialog, makes each wrapper with a factory, hands it to AddCtrl (the
// dialog owns it from then on) and keeps its interface; after Execute it reads IsOk and each
// wrapper's IsChanged and value before destroying the dialog. Tests run the same path without
// a modal loop: Create makes the dialog modeless, CloseWindow(IDOK) closes it as OK would.
//
// User-interface thread only.
#pragma once

#include <optional>

#include "base/str.h"
#include "model/list.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_types.h"
#include "shell/wnd.h"

class IDlgCtrl;

// The message that runs the after-set-up hook (posted by SetupWindow).
inline constexpr unsigned WM_DLG_AFTER_SETUP = WM_USER + 13;  // 1037

class IDlg : public virtual IWnd {
 public:
  // Attaches the controls, writes every wrapper into its control and posts the after-set-up
  // message.
  virtual void SetupWindow() = 0;
  // Runs once after the dialog is on screen; empty by default.
  virtual void AfterSetup() = 0;
  // Reads every enabled wrapper back, then checks them in order; 1 when all are valid, else 0
  // after focusing the first invalid one and showing its error text.
  virtual int TransferOutAndValidate() = 0;
  virtual void SetCaption(const TStr& caption) = 0;
  // Appends the wrapper; the dialog owns it from now on.
  virtual void AddCtrl(IDlgCtrl* control) = 0;
  // Runs modally: 1 (OK) or 2 (Cancel).
  virtual int Execute() = 0;
  // 1 exactly when the dialog was closed with OK and passed the checks.
  virtual int IsOk() = 0;
};

class TDlg : public virtual TDialog, public virtual TWnd, public virtual IDlg {
 public:
  TDlg(TWindow* parent, int templateId);
  ~TDlg() override;

  void SetupWindow() override;
  void AfterSetup() override {}
  int TransferOutAndValidate() override;
  void SetCaption(const TStr& caption) override { TWindow::SetCaption(caption); }
  void AddCtrl(IDlgCtrl* control) override;
  int Execute() override { return TDialog::Execute(); }
  int IsOk() override { return okFlag; }
  bool Create() override { return TWnd::Create(); }
  void Destroy() override { TWnd::Destroy(); }
  using TWnd::GetWindowRect;
  using TWnd::SetBkgndColor;
  using TWnd::SetFocus;

  // OK sets the OK flag before the close asks CanClose.
  void CloseWindow(int retVal = IDOK) override;
  // With the OK flag set: whether every wrapper is valid; otherwise yes.
  bool CanClose() override;
  bool Find(TEventInfo& info) override;

 private:
  void EvAfterSetup(TMsg& msg);

  int okFlag = 0;
  IPtr<IList> controls;

  static const TResponseTable<TDlg>::TEntry Table[];
};

// A plain TDlg on the template; the caller owns it (Destroy).
IDlg* CreateDlg(TWindow* parent, int templateId);

// The kind of control `id` in the registered template `templateId`; none when either is
// missing. Builders' tests check their wrappers against their templates with it.
std::optional<TDialogItemKind> DialogItemKindOf(int templateId, int id);
// The record of control `id` in the registered template `templateId`, or null.
const TDialogItem* FindDialogItem(int templateId, int id);
// The text limit of that control (0: none, or no such control).
int DialogItemLimit(int templateId, int id);
