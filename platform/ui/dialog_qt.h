// The toolkit side of template dialogs, private to platform/ui (and open to its tests).
//
// TDialogForm is the widget a template becomes: its groups laid out in columns, a label and
// field per row, the radio runs as exclusive button groups, and for dialogs (not pages) the
// button row. It finds its controls by id, hands Esc to Cancel and Return to the default button,
// and reports what the user does as notifications to the owning window.
#pragma once

#include <QWidget>
#include <functional>
#include <map>

#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

class QButtonGroup;
class QDialogButtonBox;
class QPushButton;

// The most characters of a multi-line edit (a property of the widget; 0 or none: no limit).
inline constexpr const char* kMaxLengthProperty = "zanMaxLength";

// A widget that closes with Esc and presses its default button with Return or Enter.
class TButtonForm : public QWidget {
 public:
  explicit TButtonForm(QWidget* parent, std::function<void()> cancel);
  // The button pressed by Return (null: none).
  QPushButton* defaultButton = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::function<void()> cancel;
};

class TDialogForm : public TButtonForm {
 public:
  // Builds `tmpl` for `owner`; pages leave the button row out.
  TDialogForm(TWindow& owner, const TDialogTemplate& tmpl, bool withButtons, QWidget* parent);

  // The control of `id` and its kind; null when the template has none.
  QWidget* Item(int id) const;
  const TDialogItem* ItemRecord(int id) const;
  // The run of exclusive radio buttons that holds `button`, or null.
  QButtonGroup* RunOf(const QWidget* button) const;
  QDialogButtonBox* ButtonBox() const { return buttonBox; }

 private:
  struct TBuilt {
    const TDialogItem* record;
    QWidget* widget;
  };
  void AddGroup(const TDialogGroup& group, class QVBoxLayout& column);
  QWidget* MakeItem(const TDialogItem& item);
  void Notify(int id, TControlNotify code);
  void Command(int id);

  TWindow& owner;
  std::map<int, TBuilt> items;
  std::vector<QWidget*> tabOrder;
  QButtonGroup* run = nullptr;  // the radio run being built
  QDialogButtonBox* buttonBox = nullptr;
};

// Makes a line or multi-line edit read-only or editable again. A read-only edit keeps its text
// readable and selectable but shows on the dialog's face colour instead of the field colour,
// so that it does not look as if one could type into it.
void SetEditReadOnly(QWidget& edit, bool readOnly);

// The form of a dialog or page with a handle, else null.
TDialogForm* FormOf(const TDialog& dialog);
// The control `id` of a dialog's form, else null.
QWidget* DialogItemWidget(const TDialog& dialog, int id);
