// The panel path of the sources: the operations the panels, dialogs, undo and the runtime
// refresh call on a source module, the value table, and the user-interface thread's side of
// the MIDI thread's hand-over (switch moves, MIDI learn).
//
// Every operation here runs on the user-interface thread and takes the engine lock, because
// the MIDI thread reads the same records while it dispatches.
#include <cmath>
#include <cstdlib>

#include "engine/engine_core.h"
#include "engine/setter_access.h"
#include "engine/sources.h"
#include "engine/sources_common.h"
#include "model/ensemble.h"
#include "model/instr.h"
#include "model/views.h"

using namespace sources;

namespace {

// Steps shorter than this count as no step.
constexpr double kMinStep = 1e-12;

bool KeepsStep(const KSModul& module) {
  return IsFader(module) || IsKind(module, kSourceController) ||
         IsKind(module, kSourceSelPolyAftertouch);
}

void StoreSourcePosition(KSModul& module, int position) {
  if (CtrlSourceRec* record = module.GetRuntime()) {
    StorePosition(*record, position);
  } else {
    module.SetStoredPosition(position);
  }
}

// The position whose table value is nearest to `value` (the first of equals).
int NearestPosition(const float* table, float value) {
  int best = 0;
  for (int i = 1; i < KSModul::kTableSize; ++i) {
    if (std::fabs(table[i] - value) < std::fabs(table[best] - value)) best = i;
  }
  return best;
}

// From `position`, |step| times to the next position whose table value differs.
int StepTable(const float* table, int position, int step) {
  const int direction = step < 0 ? -1 : 1;
  for (int k = 0; k < std::abs(step); ++k) {
    int next = position + direction;
    while (next >= 0 && next < KSModul::kTableSize && table[next] == table[position]) {
      next += direction;
    }
    if (next < 0 || next >= KSModul::kTableSize) break;
    position = next;
  }
  return position;
}

void SetSwitchPositionFromPanel(KSModul& module, int position) {
  position = ClampSwitchPosition(module, position);
  if (position == GetCtrlPosition(module) && RoutedPosition(module) == position) return;
  StoreSourcePosition(module, position);
  if (module.IsPanelToMidiOut()) {
    SendPosition(module, GetLiveSourceNumber(module), SwitchMidiValue(module, position));
  }
  MoveSwitch(module);
}

// A Toggle flips on a press and ignores a release, so it reaches the state of a position with
// one press when it is in the other state, and with nothing when it is there already.
bool IsToggle(const KSModul& module) {
  return IsButton(module) && module.GetCtrlStyle() == kToggle;
}

void SetToggleState(KSModul& module, int position) {
  if ((position >= 64) != (GetCtrlPosition(module) >= 64)) SetCtrlPosition(module, 64);
}

void SetTablePositionFromPanel(KSModul& module, int position) {
  position = ClampPosition(position);
  CtrlSourceRec* record = module.GetRuntime();
  if (record && record->valueTable) {
    const float value = TableValue(*record, position);
    if (value != TableValue(*record, LoadPosition(*record))) {
      OutputToAll(*record, value);
      if (module.IsPanelToMidiOut()) SendPosition(module, record->number, position);
    }
  }
  StoreSourcePosition(module, position);
}

}  // namespace

// --- Module operations ------------------------------------------------------------------------

void SetCtrlRange(KSModul& module, float lowValue, int lowPosition, float highValue,
                  int highPosition, double step) {
  TAudioLockGuard lock(module.GetOwner().GetEngineCore());
  lowPosition = std::clamp(lowPosition, 0, 126);
  highPosition = std::clamp(highPosition, 1, 127);
  if (highPosition <= lowPosition) highPosition = lowPosition + 1;
  if (!KeepsStep(module) || !(step >= kMinStep)) step = 0.0;
  module.SetLowValue(lowValue);
  module.SetHighValue(highValue);
  module.SetPositionRange(lowPosition, highPosition);
  module.SetStepSize(step);
  if (CtrlSourceRec* record = module.GetRuntime()) {
    record->lowValue = lowValue;
    record->highValue = highValue;
  }
  module.RefillValueTable();
  module.GetCtrlWnd().UpdateControl();
}

void SetCtrlValue(KSModul& module, float value) {
  TAudioLockGuard lock(module.GetOwner().GetEngineCore());
  int position;
  if (const float* table = module.GetValueTable()) {
    position = NearestPosition(table, value);
  } else if (module.IsSwitch()) {
    position = static_cast<int>(std::lround(std::clamp(value, 0.0f, 127.0f)));
  } else {
    position = value <= GetLiveLowValue(module) ? 63 : 64;
  }
  RestoreCtrlPosition(module, position);
}

void SetCtrlPosition(KSModul& module, int position) {
  TAudioLockGuard lock(module.GetOwner().GetEngineCore());
  if (module.IsSwitch()) {
    SetSwitchPositionFromPanel(module, position);
  } else if (IsButton(module)) {
    MoveButton(module, position, module.IsPanelToMidiOut());
  } else {
    SetTablePositionFromPanel(module, position);
  }
  module.GetCtrlWnd().UpdateControl();
}

void RestoreCtrlPosition(KSModul& module, int position) {
  TAudioLockGuard lock(module.GetOwner().GetEngineCore());
  if (IsToggle(module)) {
    SetToggleState(module, position);
  } else {
    SetCtrlPosition(module, position);
  }
}

int GetCtrlPosition(const KSModul& module) {
  const CtrlSourceRec* record = module.GetRuntime();
  return record ? LoadPosition(*record) : module.GetStoredPosition();
}

float GetLiveLowValue(const KSModul& module) {
  const CtrlSourceRec* record = module.GetRuntime();
  return record ? record->lowValue : module.GetLowValue();
}

float GetLiveHighValue(const KSModul& module) {
  const CtrlSourceRec* record = module.GetRuntime();
  return record ? record->highValue : module.GetHighValue();
}

int GetLiveSourceNumber(const KSModul& module) {
  const CtrlSourceRec* record = module.GetRuntime();
  return record ? record->number : module.GetCtrlNumber();
}

int StepCtrlPosition(const KSModul& module, int step) {
  const int current = GetCtrlPosition(module);
  int target;
  if (const float* table = IsFader(module) ? module.GetValueTable() : nullptr) {
    target = StepTable(table, current, step);
  } else if (IsButton(module)) {
    // A Toggle flips on a press; the other modes go to the opposite state.
    target = IsToggle(module) ? 64 : (current >= 64 ? 0 : 64);
  } else if (module.IsSwitch() && SwitchInputs(module) == 1) {
    target = current == 0 ? 1 : 0;
  } else {
    target = current + step;
  }
  return ClampPosition(target);
}

float GetCtrlValue(const KSModul& module) {
  const int position = GetCtrlPosition(module);
  if (const float* table = module.GetValueTable(); table && IsFader(module)) {
    return TableValue(table, position);
  }
  return position >= 64 ? GetLiveHighValue(module) : GetLiveLowValue(module);
}

void SendCtrlValue(KSModul& module) {
  TAudioLockGuard lock(module.GetOwner().GetEngineCore());
  CtrlSourceRec* record = module.GetRuntime();
  if (!record || !module.IsGroup(kGroupSources)) {
    module.GetCtrlWnd().UpdateControl();
    return;
  }
  const int position = LoadPosition(*record);
  switch (module.GetIndex()) {
    case kSourceConstant:
      OutputToAll(*record, record->lowValue);
      break;
    case kSourceFader:
    case kSourceController:
    case kSourceSelPolyAftertouch:
      OutputToAll(*record, TableValue(*record, position));
      break;
    case kSourceButton:
      OutputToAll(*record, position >= 64 ? record->highValue : record->lowValue);
      break;
    default:
      if (module.GetIndex() >= kSourceSingleTriggerGate &&
          module.GetIndex() <= kSourceChannelAftertouch) {
        // The note-driven sources send every voice's current output again.
        for (int v = 0; v < record->voices; ++v) {
          if (const TVoiceState state = StateOf(*record, v)) FanOut(*record, 0, v, state[0]);
        }
      }
      break;
  }
}

void SetSourceNumber(KSModul& module, int number) {
  TAudioLockGuard lock(module.GetOwner().GetEngineCore());
  module.SetCtrlNumber(number);
  if (CtrlSourceRec* record = module.GetRuntime()) record->number = number;
}

bool IsSoftTakeover(const KSModul& module) {
  const CtrlSourceRec* record = module.GetRuntime();
  return (record ? record->option : module.GetSourceOption()) != 0;
}

void SetSoftTakeover(KSModul& module, bool on) {
  TAudioLockGuard lock(module.GetOwner().GetEngineCore());
  if (CtrlSourceRec* record = module.GetRuntime()) record->option = on;
  module.SetSourceOption(on);
}

void SetSnapIsolate(KSModul& module, bool on) {
  if (!IsSnapshotSource(module)) return;
  TAudioLockGuard lock(module.GetOwner().GetEngineCore());
  module.SetSnapIsolateFlag(on);
  CtrlSourceRec* record = module.GetRuntime();
  if (!record) return;
  KInstr& instrument = module.GetInstr();
  if (on) {
    instrument.RemovePanelSource(record);
  } else if (!instrument.GetPanelSources().Contains(record)) {
    instrument.AddPanelSource(record);
  }
}

// --- Hand-over from the MIDI thread ------------------------------------------------------------

void ApplySwitchMove(KSModul& module) {
  if (!module.IsSwitch()) return;
  TAudioLockGuard lock(module.GetOwner().GetEngineCore());
  MoveSwitch(module);
  module.GetCtrlWnd().UpdateControl();
}

void ApplyLearntController(KSModul& instrument, int controller) {
  KInstr& instr = instrument.GetInstr();
  const uint32_t armed = instr.GetLearnTarget();
  // Nothing is learnt without an armed element on the panel: the others keep their remote.
  auto isArmed = [armed](const KSModul& element) {
    return IsPanelElement(element) && element.GetId() == armed;
  };
  bool found = false;
  for (int i = 0; i < instrument.GetPanelControlCount() && !found; ++i) {
    found = isArmed(*instrument.GetPanelControl(i));
  }
  if (!found) return;
  instrument.BeginEdit();
  for (int i = 0; i < instrument.GetPanelControlCount(); ++i) {
    KSModul& element = *instrument.GetPanelControl(i);
    if (!IsPanelElement(element)) continue;
    if (element.GetId() == armed) {
      element.SetRemote(true);
      element.SetRemoteType(kRemoteController);
      SetSourceNumber(element, controller);
    } else if (element.IsRemote() && element.GetRemoteType() == kRemoteController &&
               GetLiveSourceNumber(element) == controller) {
      element.SetRemote(false);
    } else {
      continue;
    }
    element.GetCtrlWnd().UpdateControl();
  }
  instrument.EndEdit();
  // The remote settings are saved with the ensemble: it has changed.
  instrument.GetOwner().SetModified();
}
