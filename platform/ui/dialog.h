// TDialog: a window built from a dialog template, run modally or modeless.
//
// A template (registered by resource number) gives the caption, size and font and the
// controls with their kinds, ids, texts and places. Control objects made for the dialog
// (platform/ui/controls.h) attach to their template controls by id when the dialog is set up.
// Execute runs the dialog modally and returns the value it was closed with: OK (IDOK) closes
// only when CanClose agrees, Cancel (IDCANCEL) and the close box close without asking. Create
// makes a modeless dialog that lives until it is destroyed. While a dialog runs modally, the
// program's posted messages and the cross-thread mailbox are still delivered.
//
// Property sheets show several template pages as tabs; on OK each page that was shown
// applies what it holds.
//
// This header gives the shapes the dialogs are written against; their implementation comes
// with the first of them.
//
// User-interface thread only.
#pragma once

#include <span>
#include <vector>

#include "model/str.h"
#include "platform/ui/window.h"

// The kinds of template controls.
enum class TDialogItemKind : unsigned char {
  Static,
  Picture,
  Edit,
  MultiLineEdit,
  CheckBox,
  RadioButton,
  PushButton,
  DefPushButton,
  GroupBox,
  ComboBox,
  DropDownList,
  ListBox,
  MultiSelectListBox,
  Slider
};

struct TDialogItem {
  TDialogItemKind kind;
  int id;            // -1 for controls nobody addresses
  const char* text;  // caption; for pictures the bitmap resource number
  int x, y, w, h;    // in pixels
  unsigned flags;    // kind-specific (disabled, read-only, tab stop)
};

struct TDialogTemplate {
  int id;
  const char* caption;
  int w, h;
  std::span<const TDialogItem> items;
};

// Makes the templates findable by number. The tables are not copied and must stay valid for
// the life of the process (constant data does).
void RegisterDialogResources(std::span<const TDialogTemplate> templates);

class TDialog : public virtual TWindow {
 public:
  TDialog(TWindow* parent, int templateId);
  ~TDialog() override;

  // Runs modally; returns IDOK, IDCANCEL or the value given to CloseWindow.
  virtual int Execute();
  // OK asks CanClose, then ends with IDOK; other values end at once.
  void CloseWindow(int retVal = 1) override;
  int GetTemplateId() const { return templateId; }

  // Direct access to template controls by id.
  void SetDlgItemText(int id, const TStr& text);
  TStr GetDlgItemText(int id) const;
  void EnableDlgItem(int id, bool enable);

 protected:
  TDialog();
  void Init(TWindow* parent, int templateId);
  TWindowWidget* CreateWidget(QWidget* parentWidget) override;
  void CmOk();
  void CmCancel();

 private:
  int templateId = 0;
  int result = 0;
};

class TPropertySheet;

// One page of a property sheet, on its own template.
class TPropertyPage : public TDialog {
 public:
  TPropertyPage(TPropertySheet& sheet, int templateId);
  // Called on OK for pages that were shown.
  virtual void Apply() {}
  bool WasShown() const;
};

class TPropertySheet : public virtual TWindow {
 public:
  TPropertySheet(TWindow* parent, const char* title, int startPage = 0);
  // The sheet does not own its pages.
  void AddPage(TPropertyPage& page);
  // Runs modally: IDOK after every shown page applied, IDCANCEL when cancelled.
  int Execute();

 private:
  std::vector<TPropertyPage*> pages;
  int startPage;
};
