// The standard controls over the toolkit's widgets.
#include "platform/ui/controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTextBlock>

#include "platform/ui/dialog_qt.h"
#include "platform/ui/gdi_qt.h"

namespace {

// Builds each standard control as a thin layer over one toolkit widget class. Accepts names the
// widget kind that a template control may attach to. Every other method casts Target to that kind
// with As, and when the cast fails, because nothing is attached yet or the widget is of another
// kind, it does nothing or reads an empty value (empty text, -1, 0 or false). Text crosses between
// the program's strings and the toolkit's as UTF-8 through ToQt and FromQt. Edits and combo boxes
// made in code build their widget in MakeControl.
template <class W>
W* As(const TControl& control) {
  return qobject_cast<W*>(control.Target());
}

QString ToQt(const TStr& text) {
  return QString::fromUtf8(text.CStr());
}

TStr FromQt(const QString& text) {
  return TStr(text.toUtf8().constData());
}

}  // namespace

// ---- TEdit

TEdit::TEdit(TWindow* parent, int id, int limit) : textLimit(limit) {
  // The limit is only stored here; it reaches the widget on the next SetText or SetTextLimit,
  // since no widget is attached yet.
  InitTemplate(parent, id);
}

TEdit::TEdit(TWindow* parent, int id, int x, int y, int w, int h, bool multiLine)
    : multiLine(multiLine) {
  Init(parent, id, nullptr, x, y, w, h);
}

QWidget* TEdit::MakeControl() {
  // The widget kind is fixed at creation; later calls tell the two kinds apart by casting Target.
  if (multiLine) return new QPlainTextEdit;
  return new QLineEdit;
}

bool TEdit::Accepts(const QWidget& control) const {
  // Either edit widget is accepted, so the template decides whether the edit is one-line or
  // multi-line.
  return qobject_cast<const QLineEdit*>(&control) || qobject_cast<const QPlainTextEdit*>(&control);
}

void TEdit::SetText(const TStr& text) {
  QString value = ToQt(text);
  if (auto* edit = As<QLineEdit>(*this)) {
    // A longer text than the limit stays whole: the limit stops typing only.
    if (textLimit > 0) edit->setMaxLength(std::max(textLimit, int(value.size())));
    edit->setText(value);
  } else if (auto* edit = As<QPlainTextEdit>(*this)) {
    // QPlainTextEdit has no length limit of its own, so the limit goes into the kMaxLengthProperty
    // property instead; as above, a limit of 10 with a 25-character text stores 25.
    if (textLimit > 0)
      edit->setProperty(kMaxLengthProperty, std::max(textLimit, int(value.size())));
    edit->setPlainText(value);
  }
}

TStr TEdit::GetText() const {
  if (auto* edit = As<QLineEdit>(*this)) return FromQt(edit->text());
  if (auto* edit = As<QPlainTextEdit>(*this)) return FromQt(edit->toPlainText());
  return TStr();
}

void TEdit::SetTextLimit(int limit) {
  textLimit = limit;
  if (auto* edit = As<QLineEdit>(*this)) {
    // A limit of 0 or less sets 32767 to lift the limit. A positive limit is raised to the current
    // length so that setMaxLength does not cut the text: a limit of 5 with 8 characters held gives
    // 8.
    edit->setMaxLength(limit > 0 ? std::max(limit, int(edit->text().size())) : 32767);
  }
  if (auto* edit = As<QPlainTextEdit>(*this)) {
    int held = int(edit->toPlainText().size());
    // For the multi-line edit, no limit is stored as 0 in the property.
    edit->setProperty(kMaxLengthProperty, limit > 0 ? std::max(limit, held) : 0);
  }
}

void TEdit::SetReadOnly(bool readOnly) {
  if (auto* edit = As<QLineEdit>(*this)) SetEditReadOnly(*edit, readOnly);
  if (auto* edit = As<QPlainTextEdit>(*this)) SetEditReadOnly(*edit, readOnly);
}

bool TEdit::IsReadOnly() const {
  if (auto* edit = As<QLineEdit>(*this)) return edit->isReadOnly();
  if (auto* edit = As<QPlainTextEdit>(*this)) return edit->isReadOnly();
  return false;
}

void TEdit::SelectAll() {
  if (auto* edit = As<QLineEdit>(*this)) edit->selectAll();
  if (auto* edit = As<QPlainTextEdit>(*this)) edit->selectAll();
}

void TEdit::ReplaceSelection(const TStr& text) {
  // Both calls replace the selected text, or insert at the cursor when nothing is selected.
  if (auto* edit = As<QLineEdit>(*this)) edit->insert(ToQt(text));
  if (auto* edit = As<QPlainTextEdit>(*this)) edit->insertPlainText(ToQt(text));
}

void TEdit::MoveCursorToEnd() {
  // The false argument moves the cursor without extending a selection.
  if (auto* edit = As<QLineEdit>(*this)) edit->end(false);
  if (auto* edit = As<QPlainTextEdit>(*this)) edit->moveCursor(QTextCursor::End);
}

// ---- TCheckBox, TRadioButton

TCheckBox::TCheckBox(TWindow* parent, int id) {
  InitTemplate(parent, id);
}

bool TCheckBox::Accepts(const QWidget& control) const {
  return qobject_cast<const QCheckBox*>(&control);
}

void TCheckBox::SetCheck(bool checked) {
  // Casting to QAbstractButton lets TRadioButton share this code, since both check boxes and radio
  // buttons derive from it.
  auto* button = As<QAbstractButton>(*this);
  if (!button) return;
  QButtonGroup* run = button->group();
  // Checking a button, or unchecking one outside an exclusive group, goes straight to the widget.
  if (checked || !run || !run->exclusive()) {
    button->setChecked(checked);
    return;
  }
  // An exclusive run refuses to uncheck its checked button; none checked is a state of its own.
  run->setExclusive(false);
  button->setChecked(false);
  // Exclusivity returns at once, so later checks again uncheck the other buttons of the run.
  run->setExclusive(true);
}

bool TCheckBox::GetCheck() const {
  auto* button = As<QAbstractButton>(*this);
  return button && button->isChecked();
}

// TRadioButton adds only a stricter Accepts; TCheckBox's constructor makes it a template control.
TRadioButton::TRadioButton(TWindow* parent, int id) : TCheckBox(parent, id) {}

bool TRadioButton::Accepts(const QWidget& control) const {
  return qobject_cast<const QRadioButton*>(&control);
}

// ---- TComboBox

TComboBox::TComboBox(TWindow* parent, int id) {
  InitTemplate(parent, id);
}

TComboBox::TComboBox(TWindow* parent, int id, int x, int y, int w, int listHeight)
    : listHeight(listHeight) {
  // The window height is passed as 0; listHeight only sets how many entries the drop-down shows.
  Init(parent, id, nullptr, x, y, w, 0);
}

bool TComboBox::Accepts(const QWidget& control) const {
  return qobject_cast<const QComboBox*>(&control);
}

QWidget* TComboBox::MakeControl() {
  auto* combo = new QComboBox;
  if (listHeight > 0) {
    // Pixels become an entry count through the font's line height, with at least 1 on both sides:
    // a listHeight of 100 with a 16-pixel line shows 6 entries.
    combo->setMaxVisibleItems(std::max(1, listHeight / std::max(1, combo->fontMetrics().height())));
  }
  int id = GetId();
  // The id is copied into the lambda, and the combo is the connection's context, so the connection
  // ends with the widget. activated fires on the user's choices, not on SetSelIndex.
  QObject::connect(combo, &QComboBox::activated, combo, [this, id] {
    if (TWindow* owner = GetParent()) {
      owner->SendMessage(WM_CONTROL_NOTIFY, std::uint64_t(id),
                         int(TControlNotify::SelectionChanged));
    }
  });
  return combo;
}

QWidget* TComboBox::MakeGadgetControl(const TFont& font) {
  // The qualified call runs TComboBox's own MakeControl even when a subclass overrides it, which
  // makes the static_cast hold. That call already connects the WM_CONTROL_NOTIFY handler, so one
  // activation both notifies the bar and routes the command below.
  auto* combo = static_cast<QComboBox*>(TComboBox::MakeControl());
  combo->setFont(font.Impl().font);
  // Attr.W is the least width; AdjustToContents lets longer entries widen the combo.
  combo->setMinimumWidth(Attr.W);
  combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  int id = GetId();
  QObject::connect(combo, &QComboBox::activated, combo, [this, id] {
    TWindow* bar = GetParent();
    // The command goes to the bar's parent, the frame; nothing happens when either one is missing.
    TWindow* frame = bar ? bar->GetParent() : nullptr;
    if (frame) frame->RouteCommand(id);
  });
  return combo;
}

void TComboBox::ClearList() {
  if (auto* combo = As<QComboBox>(*this)) combo->clear();
}

int TComboBox::AddString(const TStr& text) {
  auto* combo = As<QComboBox>(*this);
  if (!combo) return -1;
  combo->addItem(ToQt(text));
  // addItem appends, so the new entry's index is count - 1.
  return combo->count() - 1;
}

int TComboBox::GetCount() const {
  auto* combo = As<QComboBox>(*this);
  return combo ? combo->count() : 0;
}

TStr TComboBox::GetString(int index) const {
  auto* combo = As<QComboBox>(*this);
  return combo ? FromQt(combo->itemText(index)) : TStr();
}

void TComboBox::SetSelIndex(int index) {
  auto* combo = As<QComboBox>(*this);
  // Out-of-range indices clear the selection: with 3 entries, 3 and -2 both become -1.
  if (combo) combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

int TComboBox::GetSelIndex() const {
  auto* combo = As<QComboBox>(*this);
  return combo ? combo->currentIndex() : -1;
}

void TComboBox::SetText(const TStr& text) {
  auto* combo = As<QComboBox>(*this);
  // Only an editable combo takes the text; for a plain drop-down list the call does nothing.
  if (combo && combo->isEditable()) combo->setEditText(ToQt(text));
}

TStr TComboBox::GetText() const {
  auto* combo = As<QComboBox>(*this);
  // currentText is the edit text for an editable combo and the selected entry's text otherwise.
  return combo ? FromQt(combo->currentText()) : TStr();
}

// ---- TListBox

TListBox::TListBox(TWindow* parent, int id) {
  InitTemplate(parent, id);
}

bool TListBox::Accepts(const QWidget& control) const {
  return qobject_cast<const QListWidget*>(&control);
}

void TListBox::ClearList() {
  if (auto* list = As<QListWidget>(*this)) list->clear();
}

int TListBox::AddString(const TStr& text) {
  auto* list = As<QListWidget>(*this);
  if (!list) return -1;
  list->addItem(ToQt(text));
  return list->count() - 1;
}

bool TListBox::DeleteString(int index) {
  auto* list = As<QListWidget>(*this);
  // takeItem removes the item from the list's ownership, so it is deleted here; out-of-range
  // indices return false first.
  if (!list || index < 0 || index >= list->count()) return false;
  delete list->takeItem(index);
  return true;
}

int TListBox::GetCount() const {
  auto* list = As<QListWidget>(*this);
  return list ? list->count() : 0;
}

TStr TListBox::GetString(int index) const {
  auto* list = As<QListWidget>(*this);
  QListWidgetItem* item = list ? list->item(index) : nullptr;
  return item ? FromQt(item->text()) : TStr();
}

void TListBox::SetItemData(int index, std::uint32_t data) {
  auto* list = As<QListWidget>(*this);
  // The data word is kept under Qt::UserRole; indices with no item are ignored.
  if (QListWidgetItem* item = list ? list->item(index) : nullptr) item->setData(Qt::UserRole, data);
}

std::uint32_t TListBox::GetItemData(int index) const {
  auto* list = As<QListWidget>(*this);
  QListWidgetItem* item = list ? list->item(index) : nullptr;
  // A missing item reads as 0, which cannot be told apart from a stored 0.
  return item ? item->data(Qt::UserRole).toUInt() : 0;
}

void TListBox::SetSel(int index, bool selected) {
  auto* list = As<QListWidget>(*this);
  if (QListWidgetItem* item = list ? list->item(index) : nullptr) item->setSelected(selected);
}

bool TListBox::GetSel(int index) const {
  auto* list = As<QListWidget>(*this);
  QListWidgetItem* item = list ? list->item(index) : nullptr;
  return item && item->isSelected();
}

std::vector<int> TListBox::GetSelIndexes() const {
  std::vector<int> selected;
  // Indices are tested in turn through GetSel, so the result is ascending; with no list attached,
  // GetCount is 0 and the vector is empty.
  for (int i = 0; i < GetCount(); ++i) {
    if (GetSel(i)) selected.push_back(i);
  }
  return selected;
}

// ---- TStatic, TButton, TSlider

TStatic::TStatic(TWindow* parent, int id) {
  InitTemplate(parent, id);
}

bool TStatic::Accepts(const QWidget& control) const {
  return qobject_cast<const QLabel*>(&control);
}

void TStatic::SetText(const TStr& text) {
  if (auto* label = As<QLabel>(*this)) label->setText(ToQt(text));
}

TStr TStatic::GetText() const {
  auto* label = As<QLabel>(*this);
  return label ? FromQt(label->text()) : TStr();
}

bool TStatic::SetBitmap(int bitmapId) {
  auto* label = As<QLabel>(*this);
  // The resource is looked up by the id written in decimal, for example 101 as "101".
  QPixmap picture = ResourcePixmap(StrPrintf("%d", bitmapId));
  // A missing label or picture returns false before anything changes, so the old contents stay.
  if (!label || picture.isNull()) return false;
  label->setPixmap(picture);
  return true;
}

TButton::TButton(TWindow* parent, int id) {
  InitTemplate(parent, id);
}

bool TButton::Accepts(const QWidget& control) const {
  return qobject_cast<const QPushButton*>(&control);
}

void TButton::SetText(const TStr& text) {
  if (auto* button = As<QPushButton>(*this)) button->setText(ToQt(text));
}

TSlider::TSlider(TWindow* parent, int id) {
  InitTemplate(parent, id);
}

bool TSlider::Accepts(const QWidget& control) const {
  return qobject_cast<const QSlider*>(&control);
}

void TSlider::SetRange(int min, int max) {
  // QSlider moves the current value into the new range when it falls outside it.
  if (auto* slider = As<QSlider>(*this)) slider->setRange(min, max);
}

void TSlider::SetTicFreq(int frequency) {
  if (auto* slider = As<QSlider>(*this)) slider->setTickInterval(frequency);
}

void TSlider::SetPosition(int position) {
  if (auto* slider = As<QSlider>(*this)) slider->setValue(position);
}

int TSlider::GetPosition() const {
  auto* slider = As<QSlider>(*this);
  // With no slider attached, the position reads 0.
  return slider ? slider->value() : 0;
}
