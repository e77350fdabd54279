// The instrument properties dialog: the record's texts and check states in its template.
#include "dialogs/instr_dlg.h"

#include "dialogs/dlg.h"
#include "dialogs/dlg_ctrl.h"
#include "model/decimal_text.h"
#include "model/smodul.h"
#include "resources/control_ids.h"

namespace {

using X = InstrumentPropertiesXfer;

using TNumber = InstrumentPropertiesDlg::TNumber;

// One text field: the control id, the record member the edit shows and writes back, and which
// check OK applies to its text.
struct TTextField {
  int id;
  TStr X::*field;
  TNumber number;
};
// NumbersAreValid checks the fields in this order, so when several numbers are bad the first one
// listed is refused; the three None rows are never checked.
constexpr TTextField kTextFields[] = {
    {kIdcInstrLabel, &X::label, TNumber::None},
    {kIdcInstrInfo, &X::info, TNumber::None},
    {kIdcInstrFile, &X::file, TNumber::None},
    {kIdcInstrVoices, &X::voices, TNumber::Whole},
    {kIdcInstrMaxUnison, &X::maxUnison, TNumber::Whole},
    {kIdcInstrMinUnison, &X::minUnison, TNumber::Whole},
    {kIdcInstrTune, &X::tune, TNumber::Real},
    {kIdcInstrUnisonSpread, &X::unisonSpread, TNumber::Real},
    {kIdcInstrLowerNoteLimit, &X::lowerNoteLimit, TNumber::Whole},
    {kIdcInstrUpperNoteLimit, &X::upperNoteLimit, TNumber::Whole},
    {kIdcInstrNoteShift, &X::noteShift, TNumber::Whole},
    {kIdcInstrSustainControl, &X::sustainControl, TNumber::Whole},
    {kIdcInstrHoldControl, &X::holdControl, TNumber::Whole},
};

// Only whether the whole text reads counts; the number read is dropped. Any kind other than Whole,
// None included, goes to the real reader, so callers skip None first.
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
    {kIdcInstrMute, &X::mute},
    {kIdcInstrAutoVoiceReduction, &X::autoVoiceReduction},
    {kIdcInstrProgChange, &X::progChange},
    {kIdcInstrIncremental, &X::incremental},
    {kIdcInstrSoftTakeover, &X::softTakeover},
    {kIdcInstrPanelToMidiOut, &X::panelToMidiOut},
    {kIdcInstrRemoteToMidiOut, &X::remoteToMidiOut},
};
}  // namespace

// Builds the control objects only; their windows get texts and states in SetupWindow. Each edit
// takes its typing limit from its template item, and the channel boxes use the ids from
// kIdcInstrChannel1 onward, one per channel.
InstrumentPropertiesDlg::InstrumentPropertiesDlg(TWindow* parent, int templateId,
                                                 InstrumentPropertiesXfer& record)
    : TDialog(parent, templateId), record(record) {
  for (const TTextField& f : kTextFields) {
    texts.push_back({new TEdit(this, f.id, DialogItemLimit(templateId, f.id)), f.field, f.number});
  }
  for (const TCheckField& f : kCheckFields) {
    // The box keeps a pointer into the record itself, so OK writes its state straight back without
    // a lookup.
    checks.push_back({new TCheckBox(this, f.id), &(record.*f.field)});
  }
  for (int c = 0; c < X::kChannels; ++c) {
    checks.push_back({new TCheckBox(this, kIdcInstrChannel1 + c), &record.channels[c]});
  }
}

void InstrumentPropertiesDlg::SetupWindow() {
  TDialog::SetupWindow();
  // SetText keeps a longer text whole: the limit stops typing only.
  for (const TTextControl& t : texts) t.edit->SetText(record.*t.field);
  for (const TCheckControl& c : checks) c.box->SetCheck(*c.value);
}

// Cancel, and a call with no window, go straight to the base and leave the record unchanged. On OK
// a failed number check returns before anything is written, so a refused OK changes no field and
// the dialog stays open.
void InstrumentPropertiesDlg::CloseWindow(int retVal) {
  if (retVal == IDOK && IsWindow()) {
    if (!NumbersAreValid()) return;
    for (const TTextControl& t : texts) {
      // A read-only edit leaves the record's text as it was.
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
    // The message names the field by its template row; when no such item is found, the label is
    // empty.
    const TDialogItem* item = FindDialogItem(GetTemplateId(), t.edit->GetId());
    RefuseEdit(*t.edit, NotANumberText(item ? item->text : "", t.number == TNumber::Whole));
    return false;
  }
  return true;
}

// The dialog edits a copy filled from the module, and only OK applies it, so Cancel leaves the
// module untouched and returns false.
bool EditInstrumentProperties(KSModul& module, TWindow* parent) {
  InstrumentPropertiesXfer record = FillInstrumentProperties(module);
  InstrumentPropertiesDlg dialog(parent, kDlgInstrument, record);
  dialog.SetCaption(module.GetName() + " - Properties");
  if (dialog.Execute() != IDOK) return false;
  ApplyInstrumentProperties(module, record);
  return true;
}
