// TDialog: a window built from a dialog template, run modally or modeless; property sheets.
//
// A template (platform/ui/dialog_types.h, registered by number) gives the caption and the
// controls with their kinds, ids, texts and groups; the dialog lays them out with the
// desktop's font: a frame with label and field rows per titled group, columns where the
// template starts them, template order as tab order, and OK (id 1) and Cancel (id 2) in a
// button row in the desktop's order. Control objects made for the dialog
// (platform/ui/controls.h) attach to their template controls by id when the dialog is set up.
// A dialog or sheet without a place of its own opens over the middle of its owner (or of the
// screen); wherever it opens, it is moved wholly onto the available area of its owner's screen,
// window frame included, so that no part of it (its OK button) lies beyond an edge.
//
// Execute runs the dialog modally and returns the value it was closed with: OK (IDOK) closes
// only when CanClose agrees, Cancel (IDCANCEL), Esc and the close box close without asking.
// Create makes a modeless dialog with the same set-up and close path; it lives until its
// handle is destroyed. While a dialog runs modally, the program's posted messages and the
// cross-thread mailbox are still delivered. Other push buttons route their id as a command
// from the dialog; what the user does with a control reaches the dialog as WM_CONTROL_NOTIFY.
//
// A property sheet shows several template pages as tabs with OK and Cancel; a page is set up
// when it is first shown, and on OK each page that was shown applies what it holds, in order.
// The sheet opens at the size of its largest page (measured from the templates, so pages not
// yet shown are still not set up) and keeps that size whatever page shows, so that where it is
// placed on screen holds for every page. On any page Return is the sheet's OK and Esc its
// Cancel.
//
// User-interface thread only.
#pragma once

#include <span>
#include <vector>

#include "base/prompter.h"
#include "base/str.h"
#include "platform/ui/dialog_types.h"
#include "platform/ui/window.h"

class QEventLoop;

// Makes the templates findable by number. The tables are not copied and must stay valid for
// the life of the process (constant data does). A later registration of a number replaces
// the earlier one.
void RegisterDialogResources(std::span<const TDialogTemplate> templates);
// The registered template, or null.
const TDialogTemplate* FindDialogTemplate(int templateId);
// Every registered template number, ascending.
std::vector<int> RegisteredDialogIds();

// Where a dialog or sheet stands in its modal run: the value it closed with (0 while open) and
// the loop of Execute while one runs.
struct TModalState {
  int result = 0;
  bool running = false;
  QEventLoop* loop = nullptr;
};

class TDialog : public virtual TWindow {
 public:
  // A dialog on the registered template (asserted to exist) with `parent` as owner.
  TDialog(TWindow* parent, int templateId);
  ~TDialog() override;

  // Runs modally; returns IDOK, IDCANCEL or the value given to CloseWindow.
  virtual int Execute();
  // OK asks CanClose and stays open when it refuses; every other value closes at once. The
  // value is what Execute returns.
  void CloseWindow(int retVal = IDOK) override;
  // The close box is Cancel.
  void EvClose() override;
  // Attaches the control objects to their template controls, then creates other children.
  void SetupWindow() override;
  int GetTemplateId() const { return templateId; }
  // The value the dialog was last closed with (0 while open).
  int GetResult() const { return modal.result; }

  // Direct access to template controls by id.
  void SetDlgItemText(int id, const TStr& text);
  TStr GetDlgItemText(int id) const;
  void EnableDlgItem(int id, bool enable);

 protected:
  TDialog();
  void Init(TWindow* parent, int templateId);
  TWindowWidget* CreateWidget(QWidget* parentWidget) override;
  void CmOk() { CloseWindow(IDOK); }
  void CmCancel() { CloseWindow(IDCANCEL); }

 private:
  // Pages leave out the button row.
  virtual bool IsPage() const { return false; }

  int templateId = 0;
  TModalState modal;
};

class TPropertySheet;

// One page of a property sheet, on its own template (its OK and Cancel are the sheet's).
class TPropertyPage : public TDialog {
 public:
  TPropertyPage(TPropertySheet& sheet, int templateId);
  // Called on OK for pages that were shown, in the sheet's page order.
  virtual void Apply() {}
  bool WasShown() const { return IsWindow(); }
  // A page closes only with its sheet: the value goes to the sheet's CloseWindow.
  void CloseWindow(int retVal = IDOK) override;

 private:
  bool IsPage() const override { return true; }

  TPropertySheet& sheet;
};

class TPropertySheet : public virtual TWindow {
 public:
  TPropertySheet(TWindow* parent, const char* title, int startPage = 0);
  ~TPropertySheet() override;
  // The sheet does not own its pages (made with the sheet as parent, they are its children and
  // go with it unless deleted before).
  void AddPage(TPropertyPage& page);
  // Runs modally: IDOK after every shown page agreed (CanClose) and applied, IDCANCEL when
  // cancelled.
  int Execute();
  // Shows page `index` (setting it up when it was never shown).
  void SelectPage(int index);
  void CloseWindow(int retVal = IDOK) override;
  void EvClose() override;
  // Sets up and shows the start page only.
  void SetupWindow() override;
  int GetResult() const { return modal.result; }

 protected:
  TWindowWidget* CreateWidget(QWidget* parentWidget) override;

 private:
  void ShowPage(int index);

  std::vector<TPropertyPage*> pages;
  int startPage;
  TModalState modal;
};
