// The control wrappers: transfers, parsing and range checks of the six kinds.
#include "dialogs/dlg_ctrl.h"

#include <cassert>
#include <type_traits>

#include "base/errors.h"
#include "dialogs/dlg.h"
#include "model/decimal_text.h"
#include "platform/ui/controls.h"

namespace {

TWindow& WindowOf(IDlg& dialog) {
  return dynamic_cast<TWindow&>(dialog);
}

// The text of control `id`'s row in the dialog's template: the name the user sees beside it.
TStr RowTextOf(IDlg& dialog, int id) {
  auto* window = dynamic_cast<TDialog*>(&WindowOf(dialog));
  const TDialogItem* item = window ? FindDialogItem(window->GetTemplateId(), id) : nullptr;
  return item ? TStr(item->text) : TStr();
}

bool InIntRange(int value, int min, int max) {
  return (min == kNoIntBound || value >= min) && (max == kNoIntBound || value <= max);
}

bool InRealRange(float value, float min, float max) {
  return (min == kNoRealBound || value >= min) && (max == kNoRealBound || value <= max);
}

}  // namespace

// ---- TDlgStr

TDlgStr::TDlgStr(IDlg& dialog, int id, int enabled, const TStr& text)
    : TDlgCtrl(enabled),
      text(text),
      rowText(RowTextOf(dialog, id)),
      edit(new TEdit(&WindowOf(dialog), id, kDlgTextLimit)) {}

void TDlgStr::TransferIn() {
  // The limit stops typing at kDlgTextLimit characters; a longer held text (files hold up to
  // 64 KiB) is shown whole and comes back unchanged.
  edit->SetTextLimit(kDlgTextLimit);
  edit->SetText(text);
  edit->SetReadOnly(!IsEnabled());
}

void TDlgStr::TransferOut() {
  TStr read = edit->GetText();
  if (read == text) return;
  text = read;
  MarkChanged();
}

void TDlgStr::Focus() {
  edit->SetFocus();
  edit->SelectAll();
}

TStr NotANumberText(const TStr& label, bool whole) {
  TStr message;
  message.Format("Value of '%s' has to be a %snumber.", label.CStr(), whole ? "whole " : "");
  return message;
}

void RefuseEdit(TEdit& edit, const TStr& message) {
  edit.SetFocus();
  edit.SelectAll();
  MsgBox(message);
}

// ---- TDlgNumber

template <class T, class IFace>
int TDlgNumber<T, IFace>::IsValid() {
  if constexpr (std::is_integral_v<T>) {
    return isNumber && InIntRange(value, min, max);
  } else {
    return isNumber && InRealRange(value, min, max);
  }
}

template <class T, class IFace>
TStr TDlgNumber<T, IFace>::GetErrorText() {
  constexpr bool whole = std::is_integral_v<T>;
  if (!isNumber) return NotANumberText(rowText.IsEmpty() ? label : rowText, whole);
  TStr message;
  if constexpr (whole) {
    message.Format("Value of '%s' has to be between %d and %d.", label.CStr(), min, max);
  } else {
    message.Format("Value of '%s' has to be between %f and %f.", label.CStr(), double(min),
                   double(max));
  }
  return message;
}

template class TDlgNumber<int, IDlgInt>;
template class TDlgNumber<float, IDlgReal>;

// ---- TDlgInt

void TDlgInt::TransferIn() {
  text.Format("%d", value);
  TDlgStr::TransferIn();
}

void TDlgInt::TransferOut() {
  TDlgStr::TransferOut();
  // Signed and saturated to 32 bits, so "3000000000" cannot turn negative nor "4294967297"
  // wrap to 1.
  isNumber = ReadWholeDecimal(text, value);
}

// ---- TDlgReal

void TDlgReal::TransferIn() {
  text.Format("%.7G", double(value));
  TDlgStr::TransferIn();
}

void TDlgReal::TransferOut() {
  TStr held = text;
  TDlgStr::TransferOut();
  // An untouched text keeps the value bit for bit: "%.7G" does not give back every float.
  if (text == held) return;
  isNumber = ReadWholeReal(text, value);
}

// ---- TDlgBoolean

TDlgBoolean::TDlgBoolean(IDlg& dialog, int id, int enabled, int value)
    : TDlgCtrl(enabled), box(new TCheckBox(&WindowOf(dialog), id)), value(value) {}

void TDlgBoolean::TransferIn() {
  box->SetCheck(value != 0);
  box->EnableWindow(IsEnabled());
}

void TDlgBoolean::TransferOut() {
  int read = box->GetCheck() ? 1 : 0;
  if (read == value) return;
  value = read;
  MarkChanged();
}

// ---- TDlgSwitch

TDlgSwitch::TDlgSwitch(IDlg& dialog, int firstId, int enabled, int count, int index)
    : TDlgCtrl(enabled), index(index) {
  assert(count > 0 && count <= 20);
  for (int i = 0; i < count; ++i)
    buttons.push_back(new TRadioButton(&WindowOf(dialog), firstId + i));
}

void TDlgSwitch::TransferIn() {
  for (int i = 0; i < int(buttons.size()); ++i) {
    buttons[size_t(i)]->SetCheck(i == index);
    buttons[size_t(i)]->EnableWindow(IsEnabled());
  }
}

void TDlgSwitch::TransferOut() {
  for (int i = 0; i < int(buttons.size()); ++i) {
    if (!buttons[size_t(i)]->GetCheck()) continue;
    if (i != index) {
      index = i;
      MarkChanged();
    }
    return;
  }
  // None checked: the user chose nothing, so the held index stays (even one out of range).
}

// ---- TDlgMenu

TDlgMenu::TDlgMenu(IDlg& dialog, int id)
    : TDlgCtrl(1), combo(new TComboBox(&WindowOf(dialog), id)) {}

void TDlgMenu::TransferIn() {
  combo->ClearList();
  for (const TStr& entry : entries) combo->AddString(entry);
  combo->SetSelIndex(index);
}

void TDlgMenu::TransferOut() {
  int read = combo->GetSelIndex();
  // Nothing selected: the held index stays (even one out of range).
  if (read == -1 || read == index) return;
  index = read;
  MarkChanged();
}

void TDlgMenu::Clear() {
  entries.clear();
  combo->ClearList();
}

void TDlgMenu::AddString(const TStr& entry) {
  entries.push_back(entry);
  combo->AddString(entry);
}

void TDlgMenu::SetValue(int newIndex) {
  index = newIndex;
  combo->SetSelIndex(newIndex);
}

// ---- factories

IDlgStr* CreateDlgStr(IDlg& dialog, int id, int enabled, const TStr& text) {
  return new TDlgStr(dialog, id, enabled, text);
}

IDlgInt* CreateDlgInt(IDlg& dialog, int id, int enabled, int value, const TStr& label, int min,
                      int max) {
  return new TDlgInt(dialog, id, enabled, value, label, min, max);
}

IDlgReal* CreateDlgReal(IDlg& dialog, int id, int enabled, float value, const TStr& label,
                        float min, float max) {
  return new TDlgReal(dialog, id, enabled, value, label, min, max);
}

IDlgBoolean* CreateDlgBoolean(IDlg& dialog, int id, int enabled, int value) {
  return new TDlgBoolean(dialog, id, enabled, value);
}

IDlgSwitch* CreateDlgSwitch(IDlg& dialog, int firstId, int enabled, int count, int index) {
  return new TDlgSwitch(dialog, firstId, enabled, count, index);
}

IDlgMenu* CreateDlgMenu(IDlg& dialog, int id) {
  return new TDlgMenu(dialog, id);
}
