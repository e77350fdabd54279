// The instrument properties dialog: the record's texts and check states in template 8500.
#include "dialogs/instr_dlg.h"

#include "dialogs/dlg.h"
#include "dialogs/dlg_ctrl.h"
#include "model/decimal_text.h"
#include "model/smodul.h"

namespace {

using X = InstrumentPropertiesXfer;

using TNumber = InstrumentPropertiesDlg::TNumber;

struct TTextField {
  int id;
  TStr X::*field;
  TNumber number;
};
constexpr TTextField kTextFields[] = {
    {8501, &X::label, TNumber::None},
    {8503, &X::info, TNumber::None},
    {8502, &X::file, TNumber::None},
    {8505, &X::voices, TNumber::Whole},
    {8532, &X::maxUnison, TNumber::Whole},
    {8533, &X::minUnison, TNumber::Whole},
    {8534, &X::tune, TNumber::Real},
    {8535, &X::unisonSpread, TNumber::Real},
    {8507, &X::lowerNoteLimit, TNumber::Whole},
    {8506, &X::upperNoteLimit, TNumber::Whole},
    {8510, &X::noteShift, TNumber::Whole},
    {8508, &X::sustainControl, TNumber::Whole},
    {8509, &X::holdControl, TNumber::Whole},
};

bool IsNumberText(const TStr& text, TNumber number) {
  int whole = 0;
  float real = 0.0f;
  return number == TNumber::Whole ? ReadWholeDecimal(text, whole) : ReadWholeReal(text, real);
}

struct TCheckField {
  int id;
  bool X::*field;
};
constexpr TCheckField kCheckFields[] = {
    {8504, &X::mute},
    {8537, &X::autoVoiceReduction},
    {8528, &X::progChange},
    {8529, &X::incremental},
    {8536, &X::softTakeover},
    {8530, &X::panelToMidiOut},
    {8531, &X::remoteToMidiOut},
};
// Receive channels 0 to 15 are boxes 8511 to 8526.
constexpr int kFirstChannelBox = 8511;

}  // namespace

InstrumentPropertiesDlg::InstrumentPropertiesDlg(TWindow* parent, int templateId,
                                                 InstrumentPropertiesXfer& record)
    : TDialog(parent, templateId), record(record) {
  for (const TTextField& f : kTextFields) {
    texts.push_back({new TEdit(this, f.id, DialogItemLimit(templateId, f.id)), f.field, f.number});
  }
  for (const TCheckField& f : kCheckFields) {
    checks.push_back({new TCheckBox(this, f.id), &(record.*f.field)});
  }
  for (int c = 0; c < X::kChannels; ++c) {
    checks.push_back({new TCheckBox(this, kFirstChannelBox + c), &record.channels[c]});
  }
}

void InstrumentPropertiesDlg::SetupWindow() {
  TDialog::SetupWindow();
  // SetText keeps a longer text whole: the limit stops typing only.
  for (const TTextControl& t : texts) t.edit->SetText(record.*t.field);
  for (const TCheckControl& c : checks) c.box->SetCheck(*c.value);
}

void InstrumentPropertiesDlg::CloseWindow(int retVal) {
  if (retVal == IDOK && IsWindow()) {
    if (!NumbersAreValid()) return;
    for (const TTextControl& t : texts) {
      if (!t.edit->IsReadOnly()) record.*t.field = t.edit->GetText();
    }
    for (const TCheckControl& c : checks) *c.value = c.box->GetCheck();
  }
  TDialog::CloseWindow(retVal);
}

bool InstrumentPropertiesDlg::NumbersAreValid() {
  for (const TTextControl& t : texts) {
    if (t.number == TNumber::None || t.edit->IsReadOnly()) continue;
    if (IsNumberText(t.edit->GetText(), t.number)) continue;
    const TDialogItem* item = FindDialogItem(GetTemplateId(), t.edit->GetId());
    RefuseEdit(*t.edit, NotANumberText(item ? item->text : "", t.number == TNumber::Whole));
    return false;
  }
  return true;
}

bool EditInstrumentProperties(KSModul& module, TWindow* parent) {
  InstrumentPropertiesXfer record = FillInstrumentProperties(module);
  InstrumentPropertiesDlg dialog(parent, kInstrumentPropertiesTemplate, record);
  dialog.SetCaption(module.GetName() + " - Properties");
  if (dialog.Execute() != IDOK) return false;
  ApplyInstrumentProperties(module, record);
  return true;
}
