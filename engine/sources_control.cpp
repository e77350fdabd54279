// Controllers, remote control of panel elements, and the MIDI and snapshot path that moves a
// source (SetSourcePosition); the switch and Button moves both paths share.
#include <algorithm>
#include <utility>

#include "engine/sources.h"
#include "engine/sources_common.h"
#include "model/ensemble.h"
#include "model/instr.h"
#include "model/ports.h"

namespace sources {

namespace {

thread_local int dispatchDepth = 0;

// True when the incoming controller value passed the position: the previous and the new
// value lie on both sides of it (or on it).
bool Crosses(int previous, int value, int position) {
  return (previous <= position && position <= value) || (value <= position && position <= previous);
}

// Relative controller values of "Incremental" faders: 61..67 step by -5, -3, -1, 0, 1, 3, 5;
// every other value by 2b - 128.
int RelativeStep(int value) {
  static constexpr int kSteps[] = {-5, -3, -1, 0, 1, 3, 5};
  return value >= 61 && value <= 67 ? kSteps[value - 61] : 2 * value - 128;
}

// The switch position a remote value b selects: one input: 64 and above route it; n inputs:
// (n x b) >> 7.
int SwitchPositionFor(const KSModul& module, int value) {
  const int n = SwitchInputs(module);
  if (n <= 1) return value >= 64 ? 0 : 1;
  return std::min((n * value) >> 7, n - 1);
}

// A switch's MIDI and remote path: the position is stored at once (every later test compares
// against it), the rerouting follows (handed over on the MIDI thread). A hand-over the mailbox
// dropped is tried again by the next value that reaches the switch, also one for the same
// position.
void SetSwitchPosition(CtrlSourceRec& record, int position, bool send) {
  KSModul& module = *record.module;
  if (position == LoadPosition(record)) {
    if (SwitchMoveDropped(record)) MoveSwitch(module);
    return;
  }
  StorePosition(record, position);
  if (send) SendPosition(module, record.number, SwitchMidiValue(module, position));
  RequestRedraw(module);
  MoveSwitch(module);  // may rebuild the engine: the record is not used after this
}

// A controller value reaching a Controller or SelPolyAT source: with "Soft Takeover" it takes
// over only once it passes the source's position.
void FollowController(CtrlSourceRec& record, int value) {
  const int previous = std::exchange(record.lastControllerValue, value);
  if (record.option && !Crosses(previous, value, LoadPosition(record))) return;
  SetSourcePosition(record, value);
}

// A remote value b reaching a Fader, Button or switch.
void RemoteMove(CtrlSourceRec& record, int value, int remoteType) {
  KSModul& module = *record.module;
  const bool send = module.IsRemoteToMidiOut();
  if (module.IsSwitch()) {
    SetSwitchPosition(record, SwitchPositionFor(module, value), send);
    return;
  }
  if (IsButton(module)) {
    MoveButton(module, remoteType == kRemoteNote && value > 0 ? 64 : value, send);
    RequestRedraw(module);
    return;
  }
  if (!record.valueTable) return;
  const int current = LoadPosition(record);
  const int previous = std::exchange(record.lastControllerValue, value);
  int target = value;
  if (remoteType == kRemoteController && module.IsIncremental()) {
    target = current + RelativeStep(value);
  } else if (record.option && !Crosses(previous, value, current)) {
    return;
  }
  target = ClampPosition(target);
  if (TableValue(record, target) != TableValue(record, current)) {
    OutputToAll(record, TableValue(record, target));
    if (send) SendPosition(module, record.number, target);
  }
  StorePosition(record, target);
  RequestRedraw(module);
}

}  // namespace

// --- Shared helpers
// --------------------------------------------------------------------------------

void RequestRedraw(const KSModul& module) {
  // Sources are never audio kinds, so the catalogue answers without asking the driver.
  const ModuleDescriptor* d = FindModuleDescriptor(nullptr, module.GetGroup(), module.GetIndex());
  if (d && d->classCode != kClassOrdinary)
    module.GetOwner().GetUiMailbox().PostRedraw(module.GetId());
}

void SendPosition(const KSModul& module, int number, int value) {
  module.GetInstr().SendToMidiOut(module.GetRemoteType(), number, value);
}

void MoveButton(KSModul& module, int position, bool send) {
  CtrlSourceRec* record = module.GetRuntime();
  const int current = GetCtrlPosition(module);
  const int number = GetLiveSourceNumber(module);
  const float low = GetLiveLowValue(module);
  const float high = GetLiveHighValue(module);
  position = ClampPosition(position);
  int stored = position;
  switch (module.GetCtrlStyle()) {
    case kToggle:
      if (position <= 63) return;
      stored = current >= 64 ? 0 : 64;
      if (send) SendPosition(module, number, stored);
      break;
    case kTrigger:
      if (send && position >= 64) SendPosition(module, number, 64);
      break;
    default:
      if (send) SendPosition(module, number, position < 64 ? 0 : 64);
      break;
  }
  if (record) {
    OutputToAll(*record, stored < 64 ? low : high);
    StorePosition(*record, stored);
  } else {
    module.SetStoredPosition(stored);
  }
}

int SwitchInputs(const KSModul& module) {
  return std::max(module.GetInPortCount(), 1);
}

int ClampSwitchPosition(const KSModul& module, int position) {
  const int n = SwitchInputs(module);
  return std::clamp(position, 0, n == 1 ? 1 : n - 1);
}

int SwitchMidiValue(const KSModul& module, int position) {
  const int n = SwitchInputs(module);
  if (n == 1) return position == 0 ? 64 : 0;
  return position * (128 / n);
}

int RoutedPosition(const KSModul& module) {
  const int n = module.GetInPortCount();
  for (int i = 0; i < n; ++i) {
    if (!module.GetInPort(i)->IsSwitchedOff()) return n - 1 - i;
  }
  return n == 1 ? 1 : -1;
}

void RouteInputs(KSModul& module, int position) {
  const int n = module.GetInPortCount();
  const int routed = KSModul::SwitchRoutedInput(n, position);
  for (int i = 0; i < n; ++i) {
    KInPort* port = module.GetInPort(i);
    i == routed ? port->SwitchOn() : port->SwitchOff();
  }
}

void MoveSwitch(KSModul& module) {
  CtrlSourceRec* record = module.GetRuntime();
  if (InMidiDispatch()) {
    const bool posted = module.GetOwner().GetUiMailbox().PostSwitchMove(module.GetId());
    if (record) SwitchMoveDropped(*record) = posted ? 0 : 1;
    return;
  }
  if (record) SwitchMoveDropped(*record) = 0;  // routed here and now
  const int position = GetCtrlPosition(module);
  if (RoutedPosition(module) == position) return;
  module.BeginEdit();
  RouteInputs(module, position);
  module.EndEdit();
}

// --- Handlers
// ---------------------------------------------------------------------------------------

void ControllerHandler(CtrlSourceRec& record, int number, int value, int, int) {
  if (number == record.number) FollowController(record, value & 127);
}

void SelPolyAftertouchHandler(CtrlSourceRec& record, int note, int pressure, int, int unison) {
  if (note == record.number && unison == 0) FollowController(record, pressure & 127);
}

void RemoteControllerHandler(CtrlSourceRec& record, int number, int value, int, int) {
  if (number == record.number) RemoteMove(record, value & 127, kRemoteController);
}

// Note and poly-aftertouch remotes act once per note: on the voice with unison number 0.
void RemotePolyAftertouchHandler(CtrlSourceRec& record, int note, int pressure, int, int unison) {
  if (note == record.number && unison == 0) {
    RemoteMove(record, pressure & 127, kRemotePolyAftertouch);
  }
}

void RemoteNoteOnHandler(CtrlSourceRec& record, int note, int velocity, int, int unison) {
  if (note == record.number && unison == 0) RemoteMove(record, velocity & 127, kRemoteNote);
}

void RemoteNoteOffHandler(CtrlSourceRec& record, int note, int, int, int unison) {
  if (note == record.number && unison == 0) RemoteMove(record, 0, kRemoteNote);
}

}  // namespace sources

using namespace sources;

// --- Thread marking
// ---------------------------------------------------------------------------------

TMidiDispatchScope::TMidiDispatchScope() {
  ++dispatchDepth;
}

TMidiDispatchScope::~TMidiDispatchScope() {
  --dispatchDepth;
}

bool InMidiDispatch() {
  return dispatchDepth > 0;
}

// --- MIDI and snapshot path
// -------------------------------------------------------------------------

void SetSourcePosition(CtrlSourceRec& record, int position) {
  KSModul& module = *record.module;
  if (module.IsSwitch()) {
    SetSwitchPosition(record, ClampSwitchPosition(module, position), module.IsPanelToMidiOut());
    return;
  }
  position = ClampPosition(position);
  if (position == LoadPosition(record)) return;
  if (IsButton(module)) {
    if (module.IsPanelToMidiOut()) SendPosition(module, record.number, position < 64 ? 0 : 64);
    OutputToAll(record, position < 64 ? record.lowValue : record.highValue);
  } else if (record.valueTable) {
    OutputToAll(record, TableValue(record, position));
    if (module.IsPanelToMidiOut()) SendPosition(module, record.number, position);
  }
  StorePosition(record, position);
  RequestRedraw(module);
}

void SetSourceSnapshot(CtrlSourceRec& record, int snapshot) {
  if (snapshot < 0 || snapshot > 127 || !record.positionTable) return;
  SetSourcePosition(record, ClampPosition(record.positionTable[snapshot]));
}
