// TModDlg: the builders that read a module into the wrappers of its dialog, the set-up with
// the caption and the clock menus, CreateModDlg and RunModuleDialog.
#include "dialogs/mod_dlg.h"

#include "base/errors.h"
#include "dialogs/dlg_ctrl.h"
#include "dialogs/mod_dlg_fields.h"
#include "engine/engine_face.h"
#include "model/files.h"
#include "model/instr.h"

namespace {

using B = TModBuilder;

// The voices a module shows: none while muted, else those of its engine entry, else its
// instrument's setting.
int VoicesOf(const KSModul& m) {
  return m.IsMuted() ? 0 : EngineVoicesOf(m);
}

// The file name of the module's sample buffer, empty for kinds without one.
TStr SampleFileOf(KSModul& m) {
  const TSampleMemory memory(m);
  return memory ? FileNameOfPath(memory.FileName()) : TStr();
}

// An integer edit: its control, label, bounds and the value it shows.
struct TIntField {
  B builder;
  int id;
  const char* label;
  int min, max;
  int (*get)(const KSModul&);
};
constexpr TIntField kInts[] = {
    {B::UpperLimit, kIdcModUpperLimit, "Upper Limit", 1, 127,
     [](const KSModul& m) { return m.GetHighPosition(); }},
    {B::LowerLimit, kIdcModLowerLimit, "Lower Limit", 0, 126,
     [](const KSModul& m) { return m.GetLowPosition(); }},
    {B::ControllerNumber, kIdcModControllerNo, "Controller/Note No", 0, 127, &GetLiveSourceNumber},
    {B::RootNote, kIdcModRootNote, "Root Note", 0, 127,
     [](const KSModul& m) { return m.GetRootNote(); }},
};

// A real edit without bounds.
struct TRealField {
  B builder;
  int id;
  const char* label;
  float (*get)(const KSModul&);
};
constexpr TRealField kReals[] = {
    {B::BufferLength, kIdcModHighValue, "Max", [](const KSModul& m) { return m.GetHighValue(); }},
    {B::HighValue, kIdcModHighValue, "Max", &GetLiveHighValue},
    {B::LowValue, kIdcModLowValue, "Min", &GetLiveLowValue},
    {B::StepSize, kIdcModStepSize, "Stepsize",
     [](const KSModul& m) { return static_cast<float>(m.GetStepSize()); }},
};

template <class TField>
const TField* FindField(std::span<const TField> fields, B builder) {
  for (const TField& field : fields) {
    if (field.builder == builder) return &field;
  }
  return nullptr;
}

}  // namespace

TModDlg::TModDlg(KSModul& module, TWindow* parent, const TModDlgClass& dlgClass)
    : TDlg(parent, dlgClass.templateId), module(module), dlgClass(dlgClass) {
  descriptor = module.GetDescriptor();
  fixedPorts = descriptor && descriptor->fixedPorts;
  for (TModBuilder builder : dlgClass.builders) Build(builder);
}

void TModDlg::Keep(TModBuilder slot, IDlgCtrl* control) {
  AddCtrl(control);
  slots[static_cast<int>(slot)] = control;
}

bool TModDlg::IsBufferEditable() const {
  // Only the kinds that own a buffer: an Event Delay has none.
  const int index = module.GetIndex();
  return dlgClass.bufferEditable && module.IsGroup(kGroupProcessing) && IsBufferKind(index);
}

void TModDlg::Build(TModBuilder builder) {
  switch (builder) {
    case B::Label:
    case B::Info:
    case B::Instrument:
    case B::ModuleFile:
    case B::SampleFile:
      BuildText(builder);
      return;
    case B::Rate:
      Keep(B::Rate, CreateDlgMenu(*this, kIdcModRate));
      return;
    case B::Duration:
      Keep(B::Duration, CreateDlgMenu(*this, kIdcModDuration));
      return;
    default:
      break;
  }
  if (const TOptionField* option = FindField<TOptionField>(mod_fields::kOptions, builder)) {
    Keep(option->builder, CreateDlgBoolean(*this, option->id, 1, option->get(module)));
    return;
  }
  if (const TSwitchField* run = FindField<TSwitchField>(mod_fields::kSwitches, builder)) {
    Keep(run->builder, CreateDlgSwitch(*this, run->firstId, 1, run->count, run->get(module)));
    return;
  }
  BuildNumber(builder);
}

void TModDlg::BuildText(TModBuilder builder) {
  const bool free = !fixedPorts;
  switch (builder) {
    case B::Label:
      Keep(B::Label,
           CreateDlgStr(*this, kIdcModLabel, free || descriptor->nameEditable, module.GetName()));
      return;
    case B::Info:
      Keep(B::Info,
           CreateDlgStr(*this, kIdcModInfo, free || descriptor->infoEditable, module.GetInfo()));
      return;
    case B::Instrument:
      AddCtrl(CreateDlgStr(*this, kIdcModInstrument, 0, module.GetOwnerInstr().GetName()));
      return;
    case B::ModuleFile:
      AddCtrl(CreateDlgStr(*this, kIdcModFile, 0, FileNameOfPath(module.GetFileName())));
      return;
    default:
      AddCtrl(CreateDlgStr(*this, kIdcModFile, 0, SampleFileOf(module)));
      return;
  }
}

void TModDlg::BuildNumber(TModBuilder builder) {
  if (builder == B::Voices) {
    AddCtrl(CreateDlgInt(*this, kIdcModVoices, 0, VoicesOf(module), "", kNoIntBound, kNoIntBound));
    return;
  }
  if (const TIntField* field = FindField<TIntField>(kInts, builder)) {
    Keep(field->builder, CreateDlgInt(*this, field->id, 1, field->get(module), field->label,
                                      field->min, field->max));
    return;
  }
  const TRealField* field = FindField<TRealField>(kReals, builder);
  const int enabled = builder == B::BufferLength ? IsBufferEditable() : 1;
  Keep(field->builder, CreateDlgReal(*this, field->id, enabled, field->get(module), field->label,
                                     kNoRealBound, kNoRealBound));
}

void TModDlg::SetupWindow() {
  TDlg::SetupWindow();
  SetCaption(module.GetName() + " - Properties");
  FillClockMenu(B::Rate, module.GetSyncSetting(0));
  FillClockMenu(B::Duration, module.GetSyncSetting(1));
}

// A tick count in no entry selects nothing: the module keeps it unless the user picks one.
void TModDlg::FillClockMenu(TModBuilder slot, int setting) {
  IDlgMenu* menu = Slot<IDlgMenu>(slot);
  if (!menu) return;
  for (const TClockEntry& entry : ClockEntries()) menu->AddString(entry.text);
  // Also undoes the selection the list made of its own when it got its first entry.
  menu->SetValue(ClockIndexOfTicks(setting));
}

IModDlg* CreateModDlg(KSModul& module, TWindow* parent) {
  const TModDlgClass* dlgClass = ModDlgClassOf(module.GetGroup(), module.GetIndex());
  return dlgClass ? new TModDlg(module, parent, *dlgClass) : nullptr;
}

void RunModuleDialog(KSModul& module, TWindow* parent) {
  IModDlg* dialog = CreateModDlg(module, parent);
  if (!dialog) return;
  // The dialog goes on every path; the apply closes its own bracket and undo step.
  struct TDestroyGuard {
    IModDlg* dialog;
    ~TDestroyGuard() { dialog->Destroy(); }
  } guard{dialog};
  dialog->Execute();
  try {
    dialog->Apply();
  } catch (int) {
    ErrorBox(module.GetName() + ": the properties could not be changed.");
  }
}
