// The apply step of TModDlg: what the user changed goes into the module, the engine and the
// undo history.
//
// When any field changed, the "Change Properties" step is recorded first (it snapshots the
// whole ensemble, so it runs outside the engine lock). One edit bracket on the module then
// encloses the fields, in a fixed order, the value range and the control-style refresh; an
// operation that opens its own bracket nests inside it. Messages raised meanwhile (a buffer
// length the memory cannot hold) wait until the bracket has released the engine lock. After
// the bracket come the redraws, the structure window's caption, and the value a source pushes
// into the engine, read from its current runtime record (the bracket's end may have made a new
// one).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "dialogs/dlg_ctrl.h"
#include "dialogs/mod_dlg.h"
#include "dialogs/mod_dlg_fields.h"
#include "engine/engine_face.h"
#include "model/ports.h"
#include "model/undo.h"
#include "model/views.h"

namespace {

using B = TModBuilder;

// Longest buffer the dialog asks for, in frames.
constexpr double kMaxDialogFrames = 500000000.0;

// What a buffer length the buffer cannot take is told with: the most it can hold ("%d", whole
// units) and the least, one frame ("%s", the unit's fraction rounded up to three digits).
struct TLengthTexts {
  const char* most;
  const char* least;
};
constexpr TLengthTexts kDelayTexts = {"Current available delay length can be maximum %d ms.",
                                      "Delay length has to be at least %s ms."};
constexpr TLengthTexts kSampleTexts = {
    "Current available sample buffer length can be maximum %d s.",
    "Sample buffer length has to be at least %s s."};

// One frame in units, rounded up to three significant digits, so that typing the text shown
// gives at least one frame.
TStr LeastLengthText(double framesPerUnit) {
  const double least = 1.0 / framesPerUnit;
  const double scale = std::pow(10.0, 2.0 - std::floor(std::log10(least)));
  TStr text;
  text.Format("%g", std::ceil(least * scale) / scale);
  return text;
}

// Sets the buffer to `value` units (ms or s) of `framesPerUnit` frames each, when it can hold
// them; otherwise tells (after the bracket) the least length, for less than one frame, or the
// largest it can hold, and changes nothing. The module's length follows what the buffer took:
// a commit the system refused after all leaves it at another length than asked.
void SetLengthOrTell(KSModul& module, float value, double framesPerUnit,
                     const TLengthTexts& texts) {
  const double frames = static_cast<double>(value) * framesPerUnit;
  TStr text;
  if (!(frames >= 1.0)) {
    text.Format(texts.least, LeastLengthText(framesPerUnit).CStr());
    module.GetOwner().ShowAfterEdit(text);
    return;
  }
  const auto wanted = static_cast<int64_t>(std::min(frames, kMaxDialogFrames));
  const TBufferResize resize = ResizeBuffer(module, wanted, static_cast<int64_t>(kMaxDialogFrames));
  if (!resize.taken) {
    text.Format(texts.most, static_cast<int>(static_cast<double>(resize.frames) / framesPerUnit));
    module.GetOwner().ShowAfterEdit(text);
    return;
  }
  module.SetHighValue(resize.frames == wanted
                          ? value
                          : static_cast<float>(static_cast<double>(resize.frames) / framesPerUnit));
}

// The port of the macro that an In or Out terminal stands for; none for other modules.
KPort* TerminalPort(const KSModul& module) {
  KSModul* parent = module.GetParent();
  if (!parent) return nullptr;
  if (module.IsInTerminal()) return parent->GetInPort(module.GetTerminalNumber());
  if (module.IsOutTerminal()) return parent->GetOutPort(module.GetTerminalNumber());
  return nullptr;
}

}  // namespace

struct TModDlg::TMarks {
  unsigned bits = 0;
};

// The dialog closed with OK only when every number field held a whole number, so a changed
// field holds one.
bool TModDlg::Changed(TModBuilder slot) const {
  IDlgCtrl* control = GetSlot(slot);
  return control && control->IsChanged();
}

bool TModDlg::AnyChanged() const {
  for (int i = 0; i < kModBuilderCount; ++i) {
    if (Changed(static_cast<TModBuilder>(i))) return true;
  }
  return false;
}

void TModDlg::Apply() {
  if (!IsOk() || !AnyChanged()) return;
  KEnsemble& ensemble = module.GetOwner();
  // Whatever happens below, no step stays pending.
  struct TPendingGuard {
    KEnsemble& ensemble;
    ~TPendingGuard() { ensemble.ClearPendingUndo(); }
  } pending{ensemble};
  ensemble.AddUndo(kUndoProperties, nullptr, 0);
  TMarks marks;
  module.BeginEdit();
  try {
    ApplyFields(marks);
    ApplyRange(marks);
    ApplyStyle(marks);
  } catch (...) {
    module.EndEdit();
    throw;
  }
  module.EndEdit();
  AfterEdit(marks);
}

void TModDlg::ApplyFields(TMarks& marks) {
  ApplyTexts(marks);
  ApplyNumbers();
  if (Changed(B::UpperLimit) || Changed(B::LowerLimit)) marks.bits |= kMarkRange;
  ApplyOptions(marks);
  ApplyBufferLength();
  if (Changed(B::HighValue) || Changed(B::LowValue) || Changed(B::StepSize)) {
    marks.bits |= kMarkRange;
  }
  // The constant source is named by its value, as typed.
  if (module.IsType(kGroupSources, kSourceConstant) && Changed(B::LowValue)) {
    module.SetName(Slot<IDlgReal>(B::LowValue)->GetText());
    marks.bits |= kMarkBox;
  }
  ApplySwitches(marks);
  ApplyClock();
}

void TModDlg::ApplyTexts(TMarks& marks) {
  KPort* port = TerminalPort(module);
  if (Changed(B::Label)) {
    const TStr text = Slot<IDlgStr>(B::Label)->GetText();
    module.SetName(text);
    marks.bits |= kMarkBox | kMarkStyle;
    if (port) {
      port->SetName(text);
      marks.bits |= kMarkParentBox;
    }
  }
  if (Changed(B::Info)) {
    const TStr text = Slot<IDlgStr>(B::Info)->GetText();
    module.SetInfo(text);
    if (port) {
      port->SetInfo(text);
      marks.bits |= kMarkParentBox;
    }
  }
}

void TModDlg::ApplyNumbers() {
  if (Changed(B::ControllerNumber)) {
    SetSourceNumber(module, Slot<IDlgInt>(B::ControllerNumber)->GetValue());
  }
  if (Changed(B::RootNote)) module.SetRootNote(Slot<IDlgInt>(B::RootNote)->GetValue());
}

void TModDlg::ApplyOptions(TMarks& marks) {
  for (const TOptionField& option : mod_fields::kOptions) {
    if (!Changed(option.builder)) continue;
    option.set(module, Slot<IDlgBoolean>(option.builder)->GetValue() != 0);
    marks.bits |= option.marks;
  }
}

void TModDlg::ApplySwitches(TMarks& marks) {
  for (const TSwitchField& run : mod_fields::kSwitches) {
    if (!Changed(run.builder)) continue;
    // An index outside the run (none was ever checked) writes nothing.
    const int index = Slot<IDlgSwitch>(run.builder)->GetValue();
    if (index < 0 || index >= run.count) continue;
    run.set(module, index);
    marks.bits |= run.marks;
  }
}

void TModDlg::ApplyClock() {
  if (Changed(B::Rate))
    module.SetSyncSetting(0, ClockTicksOfIndex(Slot<IDlgMenu>(B::Rate)->GetValue()));
  if (Changed(B::Duration)) {
    module.SetSyncSetting(1, ClockTicksOfIndex(Slot<IDlgMenu>(B::Duration)->GetValue()));
  }
}

// Delay lines count their length in ms; tapes and the BeatLoop in seconds.
void TModDlg::ApplyBufferLength() {
  IDlgReal* field = Slot<IDlgReal>(B::BufferLength);
  if (!field || !field->IsEnabled() || !field->IsChanged()) return;
  const double framesPerMs = EngineFramesPerMs(module);
  if (!(framesPerMs > 0.0)) return;
  switch (BufferKindOf(module)) {
    case TBufferKind::kDelay:
      SetLengthOrTell(module, field->GetValue(), framesPerMs, kDelayTexts);
      break;
    case TBufferKind::kSample:
      SetLengthOrTell(module, field->GetValue(), framesPerMs * 1000.0, kSampleTexts);
      break;
    case TBufferKind::kNone:
      break;
  }
}

// Each argument is the field's value when the user changed it, else the current one: a value
// read back from its text need not be the float it showed.
void TModDlg::ApplyRange(TMarks& marks) {
  if (!(marks.bits & kMarkRange)) return;
  auto real = [this](TModBuilder slot, float current) {
    return Changed(slot) ? Slot<IDlgReal>(slot)->GetValue() : current;
  };
  auto position = [this](TModBuilder slot, int current) {
    return Changed(slot) ? Slot<IDlgInt>(slot)->GetValue() : current;
  };
  const float low = real(B::LowValue, GetLiveLowValue(module));
  const float high = real(B::HighValue, GetLiveHighValue(module));
  const double step =
      Changed(B::StepSize) ? Slot<IDlgReal>(B::StepSize)->GetValue() : module.GetStepSize();
  SetCtrlRange(module, low, position(B::LowerLimit, module.GetLowPosition()), high,
               position(B::UpperLimit, module.GetHighPosition()), step);
  marks.bits |= kMarkStyle;
}

// The panel control takes all options again.
void TModDlg::ApplyStyle(const TMarks& marks) {
  if (marks.bits & kMarkStyle) module.SetCtrlStyle(module.GetCtrlStyle());
}

void TModDlg::AfterEdit(const TMarks& marks) {
  if (marks.bits & kMarkBox) module.RedrawBox();
  if ((marks.bits & kMarkParentBox) && module.GetParent()) module.GetParent()->RedrawBox();
  if (IStructureWindow* window = module.GetStructureWindow()) {
    window->SetCaption(module.GetName() + " - Structure");
    if (marks.bits & kMarkStyle) window->Refresh();
  }
  if (module.IsGroup(kGroupSources) && IsInEngine(module)) SendCtrlValue(module);
}
