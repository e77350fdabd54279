// The widget a dialog template becomes: groups, rows, controls, radio runs and button row.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTextBlock>
#include <QVBoxLayout>
#include <cassert>
#include <cstdlib>

#include "platform/ui/dialog_qt.h"
#include "platform/ui/gdi_qt.h"

namespace {

QString Text(const char* text) {
  return QString::fromUtf8(text ? text : "");
}

bool IsField(TDialogItemKind kind) {
  switch (kind) {
    case TDialogItemKind::Edit:
    case TDialogItemKind::MultiLineEdit:
    case TDialogItemKind::ComboBox:
    case TDialogItemKind::DropDownList:
    case TDialogItemKind::ListBox:
    case TDialogItemKind::MultiSelectListBox:
    case TDialogItemKind::Slider:
      return true;
    default:
      return false;
  }
}

bool IsButton(TDialogItemKind kind) {
  return kind == TDialogItemKind::PushButton || kind == TDialogItemKind::DefPushButton;
}

// Rows shown by a multi-line control: the template's, else a few.
int LinesOf(const TDialogItem& item, int fallback) {
  return item.lines > 0 ? item.lines : fallback;
}

// A field `chars` average characters wide (plus the frame), or as the layout gives.
void ApplyWidth(QWidget& widget, const TDialogItem& item) {
  // Sets only a minimum, so the layout may still widen the field. For example, with an average
  // character of 7 pixels and a width of 20, the minimum is 7 * 20 + 12 = 152 pixels.
  if (item.width <= 0) return;
  widget.setMinimumWidth(widget.fontMetrics().averageCharWidth() * item.width + 12);
}

// A multi-line edit has no limit of its own: what goes beyond it is taken back before the
// cursor, where it was typed or pasted (from the end when the cursor stands too near the
// start, as after a text added by the program).
void CutToLimit(QPlainTextEdit& edit) {
  // A missing property reads as 0, which means no limit. characterCount counts the closing
  // paragraph separator, hence the - 1 below.
  int limit = edit.property(kMaxLengthProperty).toInt();
  int excess = int(edit.document()->characterCount() - 1) - limit;
  if (limit <= 0 || excess <= 0) return;
  QTextCursor cursor = edit.textCursor();
  // Example: limit 10, 13 characters, cursor at 8 gives an excess of 3, so positions 5 to 8 are
  // removed. With the cursor at 2 (less than 3), the last 3 characters go instead. The removal
  // emits textChanged again, but then the excess is 0 and this returns.
  if (cursor.position() < excess) cursor.movePosition(QTextCursor::End);
  cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, excess);
  cursor.removeSelectedText();
}

}  // namespace

// Either cast may fail, so any other widget only gets its palette changed. The face colour is the
// parent's Window colour, or the application's when the edit has no parent.
void SetEditReadOnly(QWidget& edit, bool readOnly) {
  if (auto* line = qobject_cast<QLineEdit*>(&edit)) line->setReadOnly(readOnly);
  if (auto* text = qobject_cast<QPlainTextEdit*>(&edit)) text->setReadOnly(readOnly);
  const QPalette around = edit.parentWidget() ? edit.parentWidget()->palette() : QApplication::palette();
  QPalette palette = edit.palette();
  palette.setColor(QPalette::Base, around.color(readOnly ? QPalette::Window : QPalette::Base));
  edit.setPalette(palette);
}

TButtonForm::TButtonForm(QWidget* parent, std::function<void()> cancel)
    : QWidget(parent), cancel(std::move(cancel)) {}

void TButtonForm::keyPressEvent(QKeyEvent* event) {
  // Only the keypad modifier is allowed, so keypad Enter counts, while Shift+Return and the like
  // go to the base handler.
  bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
  if (event->key() == Qt::Key_Escape && plain) {
    cancel();
    return;
  }
  // With no default button, or a disabled one, Return falls through to QWidget's handling.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && plain && defaultButton &&
      defaultButton->isEnabled()) {
    defaultButton->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Esc closes the owner with IDCANCEL. The lambda holds the owner by reference, so it is valid only
// while the owner lives.
TDialogForm::TDialogForm(TWindow& owner, const TDialogTemplate& tmpl, bool withButtons,
                         QWidget* parent)
    : TButtonForm(parent, [&owner] { owner.CloseWindow(IDCANCEL); }), owner(owner) {
  auto* outer = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  outer->addLayout(columns);
  // The button box exists before the groups are built because MakeItem adds OK and Cancel to it.
  buttonBox = new QDialogButtonBox(this);
  QVBoxLayout* column = nullptr;
  for (const TDialogGroup& group : tmpl.groups) {
    // The first group always opens a column. Later groups open one only when flagged. The stretch
    // pushes the earlier column's groups to its top.
    if (!column || (group.flags & kGroupNewColumn)) {
      if (column) column->addStretch();
      column = new QVBoxLayout;
      columns->addLayout(column);
    }
    AddGroup(group, *column);
  }
  if (column) column->addStretch();
  // Without buttons the box is hidden but keeps its buttons, which stay reachable through Item.
  if (withButtons && !buttonBox->buttons().isEmpty()) {
    outer->addWidget(buttonBox);
  } else {
    buttonBox->hide();
  }
  // Template order is tab order.
  for (size_t i = 1; i < tabOrder.size(); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void TDialogForm::AddGroup(const TDialogGroup& group, QVBoxLayout& column) {
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  if (group.title && *group.title) {
    auto* box = new QGroupBox(Text(group.title), this);
    box->setLayout(form);
    column.addWidget(box);
  } else {
    column.addLayout(form);
  }
  QHBoxLayout* row = nullptr;
  for (const TDialogItem& item : group.items) {
    QWidget* widget = MakeItem(item);
    // Controls with id -1 are not recorded. A repeated id replaces the earlier record.
    if (item.id != -1) items[item.id] = {&item, widget};
    // OK and Cancel sit in the button box, so they get no row and no place in the tab order.
    if (IsButton(item.kind) && (item.id == IDOK || item.id == IDCANCEL)) continue;
    tabOrder.push_back(widget);
    QLabel* label = nullptr;
    // Only field kinds get a separate label; the other kinds show their text themselves. The buddy
    // lets the label's mnemonic focus the field.
    if (IsField(item.kind) && item.text && *item.text) {
      label = new QLabel(Text(item.text), this);
      label->setBuddy(widget);
    }
    // row is local to the group, so the first control of a group always starts a new row even if
    // it is flagged.
    if ((item.flags & kItemSameRow) && row) {
      if (label) row->addWidget(label);
      row->addWidget(widget);
      continue;
    }
    row = new QHBoxLayout;
    row->addWidget(widget);
    if (label) {
      form->addRow(label, row);
    } else {
      form->addRow(row);
    }
  }
}

QWidget* TDialogForm::MakeItem(const TDialogItem& item) {
  const int id = item.id;
  QWidget* made = nullptr;
  switch (item.kind) {
    case TDialogItemKind::Static: {
      auto* label = new QLabel(Text(item.text), this);
      // A text given a width wraps within it.
      label->setWordWrap(item.width > 0);
      made = label;
      break;
    }
    case TDialogItemKind::Picture: {
      auto* label = new QLabel(this);
      label->setPixmap(ResourcePixmap(item.text));
      label->setAlignment(Qt::AlignCenter);
      made = label;
      break;
    }
    case TDialogItemKind::Edit: {
      auto* edit = new QLineEdit(this);
      if (item.limit > 0) edit->setMaxLength(item.limit);
      SetEditReadOnly(*edit, item.flags & kItemReadOnly);
      // textEdited fires only for the user's edits, not for text the program sets.
      connect(edit, &QLineEdit::textEdited, this,
              [this, id] { Notify(id, TControlNotify::TextChanged); });
      made = edit;
      break;
    }
    case TDialogItemKind::MultiLineEdit: {
      auto* edit = new QPlainTextEdit(this);
      SetEditReadOnly(*edit, item.flags & kItemReadOnly);
      if (item.limit > 0) edit->setProperty(kMaxLengthProperty, item.limit);
      // Slots run in connection order, so the text is cut before the notification below reports
      // it. Unlike textEdited, textChanged also fires for text set by the program.
      connect(edit, &QPlainTextEdit::textChanged, edit, [edit] { CutToLimit(*edit); });
      // For example, with a line spacing of 16 and the default of 4 lines, the height is 16 * 4 +
      // 12 = 76.
      edit->setFixedHeight(edit->fontMetrics().lineSpacing() * LinesOf(item, 4) + 12);
      connect(edit, &QPlainTextEdit::textChanged, this,
              [this, id] { Notify(id, TControlNotify::TextChanged); });
      made = edit;
      break;
    }
    case TDialogItemKind::CheckBox: {
      auto* box = new QCheckBox(Text(item.text), this);
      connect(box, &QCheckBox::clicked, this, [this, id] { Notify(id, TControlNotify::Clicked); });
      made = box;
      break;
    }
    case TDialogItemKind::RadioButton: {
      auto* radio = new QRadioButton(Text(item.text), this);
      // Exclusive within the template's run, whatever box the buttons sit in.
      radio->setAutoExclusive(false);
      // run is a member, so a run carries on across groups until a button flagged kItemGroupStart
      // opens a new one.
      if (!run || (item.flags & kItemGroupStart)) {
        run = new QButtonGroup(this);
        run->setExclusive(true);
      }
      run->addButton(radio);
      connect(radio, &QRadioButton::clicked, this,
              [this, id] { Notify(id, TControlNotify::Clicked); });
      made = radio;
      break;
    }
    case TDialogItemKind::PushButton:
    case TDialogItemKind::DefPushButton: {
      QPushButton* button = nullptr;
      if (id == IDOK || id == IDCANCEL) {
        auto role = id == IDOK ? QDialogButtonBox::AcceptRole : QDialogButtonBox::RejectRole;
        button = buttonBox->addButton(Text(item.text), role);
        // The first OK becomes the default only if no default push button came before it.
        if (id == IDOK && !defaultButton) defaultButton = button;
      } else {
        button = new QPushButton(Text(item.text), this);
        connect(button, &QPushButton::clicked, this, [this, id] { Command(id); });
      }
      if (id == IDOK || id == IDCANCEL) {
        // CloseWindow of the owner decides whether OK actually closes.
        connect(button, &QPushButton::clicked, this, [this, id] { owner.CloseWindow(id); });
      }
      // A default push button replaces any earlier default, OK included.
      if (item.kind == TDialogItemKind::DefPushButton) defaultButton = button;
      made = button;
      break;
    }
    case TDialogItemKind::ComboBox:
    case TDialogItemKind::DropDownList: {
      auto* combo = new QComboBox(this);
      combo->setEditable(item.kind == TDialogItemKind::ComboBox);
      // A drop-down list is not editable and has no line edit, so its limit is ignored.
      if (combo->lineEdit() && item.limit > 0) combo->lineEdit()->setMaxLength(item.limit);
      // activated fires only when the user picks an entry.
      connect(combo, &QComboBox::activated, this,
              [this, id] { Notify(id, TControlNotify::SelectionChanged); });
      made = combo;
      break;
    }
    case TDialogItemKind::ListBox:
    case TDialogItemKind::MultiSelectListBox: {
      auto* list = new QListWidget(this);
      list->setSelectionMode(item.kind == TDialogItemKind::MultiSelectListBox
                                 ? QAbstractItemView::ExtendedSelection
                                 : QAbstractItemView::SingleSelection);
      // For example, with a line spacing of 16 and the default of 6 lines, the height is 16 * 6 +
      // 8 = 104.
      list->setFixedHeight(list->fontMetrics().lineSpacing() * LinesOf(item, 6) + 8);
      connect(list, &QListWidget::itemSelectionChanged, this,
              [this, id] { Notify(id, TControlNotify::SelectionChanged); });
      made = list;
      break;
    }
    case TDialogItemKind::Slider: {
      auto* slider = new QSlider(Qt::Horizontal, this);
      slider->setTickPosition(QSlider::TicksBelow);
      // A move by keys or a click on the groove ends where it starts; a drag ends on release.
      connect(slider, &QSlider::valueChanged, this, [this, id, slider] {
        Notify(id, TControlNotify::Scrolled);
        // During a drag the slider is down, so each value sends only Scrolled until the release.
        if (!slider->isSliderDown()) Notify(id, TControlNotify::ScrollEnded);
      });
      connect(slider, &QSlider::sliderReleased, this,
              [this, id] { Notify(id, TControlNotify::ScrollEnded); });
      made = slider;
      break;
    }
  }
  // Every kind in the enumeration has a case above.
  assert(made);
  if (item.flags & kItemDisabled) made->setEnabled(false);
  ApplyWidth(*made, item);
  return made;
}

void TDialogForm::Notify(int id, TControlNotify code) {
  // Once the owner has no handle, notifications are dropped.
  if (owner.IsWindow()) owner.SendMessage(WM_CONTROL_NOTIFY, std::uint64_t(id), int(code));
}

void TDialogForm::Command(int id) {
  // Commands, like notifications, go nowhere once the owner has no handle.
  if (owner.IsWindow()) owner.RouteCommand(id);
}

// Returns null for an id the template lacks, for -1, and for every control with id -1.
QWidget* TDialogForm::Item(int id) const {
  auto it = items.find(id);
  return it == items.end() ? nullptr : it->second.widget;
}

const TDialogItem* TDialogForm::ItemRecord(int id) const {
  auto it = items.find(id);
  return it == items.end() ? nullptr : it->second.record;
}

// The group is the run the radio was added to in MakeItem. Any widget that is not a radio button
// gives null.
QButtonGroup* TDialogForm::RunOf(const QWidget* button) const {
  auto* radio = qobject_cast<const QRadioButton*>(button);
  return radio ? radio->group() : nullptr;
}
