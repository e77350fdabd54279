// KSModul: insertion and deletion of children, terminals, selection and the tree walks.
//
// Insertion is two steps: the create step makes the child from its kind; the add step makes
// it one of the children inside an edit bracket (a terminal also gives its macro a port), then
// places its box and shows it in open windows. Deletion closes the child's windows, deletes its
// subtree, takes back a terminal's macro port, drops the child from its instrument's panel and
// destroys it; later children and terminals move down by one.
#include <algorithm>
#include <cassert>
#include <span>
#include <vector>

#include "model/audio_in_out.h"
#include "model/ensemble.h"
#include "model/free_spot.h"
#include "model/instr.h"
#include "model/module_record.h"
#include "model/ports.h"
#include "model/smodul.h"
#include "model/undo.h"
#include "model/views.h"

namespace {

const char* const kTooManyInTerminals = "No more In-Terminals in this module allowed.";
const char* const kTooManyOutTerminals = "Too many ports.";
const char* const kTooDeep = "Too many nested macros and instruments. Maximum depth: %d.";
// New boxes and controls lie on the editors' grid.
constexpr int kPlacementGrid = 4;

// Only the kinds the catalogue describes are made: a kind without a descriptor would have no
// ports, no name, and as a terminal would give its parent a port of no valid kind.
bool CanMakeChild(const KSModul& parent, int group, int index) {
  return parent.MayHold(group, index) &&
         FindModuleDescriptor(&parent.GetOwner().GetAudioInOut(), group, index) != nullptr;
}

// A macro (or instrument) has room for one more port of the kind an In or Out terminal of
// `group` gives it.
bool HasTerminalRoom(const KSModul& parent, int group) {
  const int ports = group == kGroupInTerminal ? parent.GetInPortCount() : parent.GetOutPortCount();
  return ports < KSModul::kMaxTerminalPorts;
}

}  // namespace

// --- What a tree may hold --------------------------------------------------------------------

bool KSModul::MayHold(int newGroup, int newIndex) const {
  const bool terminal = newGroup == kGroupInTerminal || newGroup == kGroupOutTerminal;
  return IsMacroOrInstrument() && newGroup >= 0 && newGroup <= kMaxGroup && newIndex >= 0 &&
         newIndex <= kMaxIndex && !IsRenumberedKind(newGroup, newIndex) && !(terminal && !parent);
}

int KSModul::GetDepth() const {
  int depth = 0;
  for (const KSModul* up = parent; up; up = up->parent) ++depth;
  return depth;
}

int KSModul::GetHeight() const {
  int height = 0;
  for (int i = 0; i < childCount; ++i) height = std::max(height, children[i]->GetHeight() + 1);
  return height;
}

bool KSModul::HasRoomBelow(int height) const {
  return GetDepth() + 1 + height <= kMaxTreeDepth;
}

bool KSModul::RefuseTooDeep(int height) const {
  if (HasRoomBelow(height)) return false;
  owner.ShowAfterEdit(StrPrintf(kTooDeep, kMaxTreeDepth));  // never under the engine lock
  return true;
}

// --- Insertion ---------------------------------------------------------------------------

KSModul* KSModul::InsertModule(int newGroup, int newIndex, int placement, bool withUndo) {
  // No undo step for what cannot be done.
  if (childCount >= kMaxInsertedChildren || !CanMakeChild(*this, newGroup, newIndex) ||
      RefuseTooDeep(0)) {
    return nullptr;
  }
  // A terminal without room is still made and refused with its message, but records no step.
  const bool terminal = newGroup == kGroupInTerminal || newGroup == kGroupOutTerminal;
  if (withUndo && (!terminal || HasTerminalRoom(*this, newGroup))) {
    owner.AddUndo(kUndoInsertModule, this, 0);
  }
  const int controlsBefore = GetOwnerInstr().GetPanelControlCount();
  return AddChild(CreateChild(newGroup, newIndex), placement, controlsBefore);
}

// A new module is inactive until the live analysis at the end of the add step's bracket has
// seen it; that is where it enters the engine. InsertModule has checked that the kind can be
// made here.
KSModul* KSModul::CreateChild(int newGroup, int newIndex) {
  KSModul* child = new KSModul(owner, this);
  child->SetKind(newGroup, newIndex);
  child->InitFromDescriptor();
  return child;
}

KSModul* KSModul::AddChild(KSModul* child, int placement, int controlsBefore) {
  children[childCount] = child;
  BeginEdit();
  const char* refusal = nullptr;
  if (child->IsInTerminal() || child->IsOutTerminal()) {
    if (!AddTerminalPort(*child)) {
      refusal = child->IsInTerminal() ? kTooManyInTerminals : kTooManyOutTerminals;
      children[childCount] = nullptr;
      delete child;
    }
  }
  if (refusal) {
    // Shown after the bracket: a modal box must not hold the engine lock.
    owner.ShowAfterEdit(refusal);
  } else {
    ++childCount;
  }
  EndEdit();
  if (refusal) return nullptr;
  child->UpdateInstrVoices();
  child->Select();
  PlaceChild(*child, placement);
  ShowChild(*child, controlsBefore);
  return child;
}

// Gives this macro (or instrument) the port that a new terminal stands for; false when it
// already has the most terminal ports.
bool KSModul::AddTerminalPort(KSModul& terminal) {
  if (!HasTerminalRoom(*this, terminal.group)) return false;
  const bool in = terminal.IsInTerminal();
  int& count = in ? inPortCount : outPortCount;
  if (group == kGroupInstrument) {
    // Instruments exchange mono signals only: event terminals become mono event, the rest
    // mono audio.
    terminal.index = IsEventKind(terminal.index) ? kMonoEvent : kMonoAudio;
    if (in && terminal.outPortCount > 0) terminal.outPorts[0]->kind = terminal.index;
    if (!in && terminal.inPortCount > 0) terminal.inPorts[0]->kind = terminal.index;
    terminal.mono = true;
  }
  if (in) {
    inPorts[count] = new KInPort(*this);
    inPorts[count]->InitFromTerminal(terminal);
  } else {
    outPorts[count] = new KOutPort(*this);
    outPorts[count]->InitFromTerminal(terminal);
  }
  terminal.terminalNumber = count++;
  if (parent) RebuildBox();
  return true;
}

// The place the kind of placement gives is the first choice; a box or control there that would
// cover another moves to the nearest free spot.
void KSModul::PlaceChild(KSModul& child, int placement) {
  const TSize client = owner.GetClientSize();
  TPoint box = newChildPosition;
  switch (placement) {
    case kPlaceOutTerminal:
      box = {(client.cx - 8) / 8 * 8 - 104, (client.cy - 46) / 16 * 8 - 8 * child.inPortCount - 8};
      break;
    case kPlaceInTerminal:
      box = {8, (client.cy - 46) / 16 * 8 - 24};
      break;
    default:
      newChildPosition = {newChildPosition.x + 16, newChildPosition.y + 16};
      KSModul* const placed[] = {&child};
      PlaceNewControls(placed);
      break;
  }
  child.boxPosition = FreeBoxSpot(child, box);
}

TPoint KSModul::FreeBoxSpot(const KSModul& child, TPoint wanted) const {
  IWindowMaker* maker = owner.GetWindowMaker();
  if (!maker) return wanted;
  std::vector<TRect> boxes;
  for (int i = 0; i < childCount; ++i) {
    const KSModul& other = *children[i];
    if (&other == &child) continue;
    const TSize size = maker->BoxSize(other);
    boxes.emplace_back(other.boxPosition,
                       TPoint(other.boxPosition.x + size.cx, other.boxPosition.y + size.cy));
  }
  return NearestFreeSpot(wanted, maker->BoxSize(child), boxes, kPlacementGrid);
}

namespace {

// The modules of `m`'s subtree that stand on the panel `m` stands on: `m` when it is a panel
// element, and what lies in a macro; an instrument's own modules stand on its own panel.
void CollectPanelElements(KSModul& m, std::vector<KSModul*>& elements) {
  if (m.GetClassCode() != kClassOrdinary) elements.push_back(&m);
  if (m.IsGroup(kGroupInstrument)) return;
  for (int i = 0; i < m.GetChildCount(); ++i) CollectPanelElements(*m.GetChild(i), elements);
}

}  // namespace

void KSModul::PlaceNewControls(std::span<KSModul* const> modules) {
  std::vector<KSModul*> group;
  for (KSModul* m : modules) CollectPanelElements(*m, group);
  if (group.empty()) return;
  KSModul& instr = GetOwnerInstr();
  const TPoint shift = FreeControlShift(group, instr.newControlPosition);
  for (KSModul* m : group) {
    m->panelPosition = {m->panelPosition.x + shift.x, m->panelPosition.y + shift.y};
  }
  instr.newControlPosition = {instr.newControlPosition.x + 16, instr.newControlPosition.y + 16};
}

// The group's corner is the top-left of the rectangle its controls take (macro frames
// included), or without a window maker (or with every control hidden) its least panel x and y.
TPoint KSModul::FreeControlShift(std::span<KSModul* const> group, TPoint wanted) const {
  IWindowMaker* maker = owner.GetWindowMaker();
  TRect extent;
  TPoint least{INT32_MAX, INT32_MAX};
  for (const KSModul* m : group) {
    if (maker) extent |= maker->ControlRect(*m);
    least = {std::min(least.x, m->panelPosition.x), std::min(least.y, m->panelPosition.y)};
  }
  if (extent.IsEmpty()) extent = TRect(least, least);
  // This module's frame and those around it fit themselves around the group.
  const auto around = [this](const KSModul& frame) {
    for (const KSModul* m = this; m; m = m->parent) {
      if (m == &frame) return true;
    }
    return false;
  };
  std::vector<TRect> controls;
  if (maker) {
    for (const KSModul* other : GetOwnerInstr().panelControls) {
      if (!around(*other) && std::find(group.begin(), group.end(), other) == group.end()) {
        controls.push_back(maker->ControlRect(*other));
      }
    }
  }
  const TPoint spot = NearestFreeSpot(wanted, TSize(extent.Width(), extent.Height()), controls,
                                      kPlacementGrid, TPoint(0, 0));
  return TPoint(spot.x - extent.left, spot.y - extent.top);
}

void KSModul::ShowChild(KSModul& child, int controlsBefore) {
  if (structureWindow) {
    child.CreateShapeWindow(*structureWindow);
    if (child.shapeWindow) child.shapeWindow->BringToTop();
    structureWindow->Refresh();
  }
  KSModul& instr = GetOwnerInstr();
  if (instr.panelFrame) {
    for (int i = controlsBefore; i < instr.GetPanelControlCount(); ++i) {
      KSModul& control = *instr.panelControls[i];
      control.SetCtrlWnd(instr.panelFrame->CreateControl(control));
    }
    instr.panelFrame->Refresh();
  }
}

// The root's structure window is the main window's client: opening it brings the main window
// to the front.
void KSModul::OpenStructure() {
  if (!parent) {
    if (IEnsembleWindow* window = owner.GetWindow()) window->BringToFront();
    return;
  }
  if (!structureWindow) {
    if (IWindowMaker* maker = owner.GetWindowMaker()) {
      SetStructureWindow(maker->MakeStructureWindow(*this));
    }
  }
  if (structureWindow) structureWindow->BringToTop();
}

// The box shows the ports, so it is made again when they change.
void KSModul::RebuildBox() {
  if (shapeWindow && parent && parent->structureWindow) {
    CreateShapeWindow(*parent->structureWindow);
  }
}

// --- Deletion ----------------------------------------------------------------------------

bool KSModul::DeleteChild(KSModul* module, bool quiet) {
  const int number = ChildNumber(module);
  if (number >= 0) {
    DeleteOwnChild(number, quiet);
    return true;
  }
  for (int i = 0; i < childCount; ++i) {
    if (children[i]->DeleteChild(module, quiet)) return true;
  }
  return false;
}

void KSModul::DeleteOwnChild(int number, bool quiet) {
  KSModul* child = children[number];
  BeginEdit();
  child->SetStructureWindow(nullptr);
  child->SetPanelFrame(nullptr);
  while (child->childCount > 0) child->DeleteOwnChild(child->childCount - 1, true);
  owner.GetRoot().DisconnectInPorts();
  child->Deselect();
  if (child->IsInTerminal() || child->IsOutTerminal()) RemoveTerminalPort(*child);
  if (child->GetClassCode() != kClassOrdinary) {
    child->UnlistFromPanel();
    if (IPanelDecFrame* frame = child->GetOwnerInstr().panelFrame) {
      child->SetCtrlWnd(nullptr);
      frame->Refresh();
    }
  }
  for (int i = number; i + 1 < childCount; ++i) children[i] = children[i + 1];
  children[--childCount] = nullptr;
  // The child's ports unlink their wires at both ends as they go; the wires of the later
  // children keep their sources with lowered numbers. The engine takes the new wiring at the
  // end of the bracket.
  delete child;
  RenumberChildWires();
  if (!quiet && structureWindow) structureWindow->Refresh();
  EndEdit();
}

// Takes back the macro port that `terminal` stands for; later ports and their terminals move
// down by one.
void KSModul::RemoveTerminalPort(KSModul& terminal) {
  const bool in = terminal.IsInTerminal();
  const int number = terminal.terminalNumber;
  int& count = in ? inPortCount : outPortCount;
  if (number < 0 || number >= count) return;
  if (in) {
    delete inPorts[number];
    for (int i = number; i + 1 < count; ++i) inPorts[i] = inPorts[i + 1];
    inPorts[count - 1] = nullptr;
  } else {
    delete outPorts[number];
    for (int i = number; i + 1 < count; ++i) outPorts[i] = outPorts[i + 1];
    outPorts[count - 1] = nullptr;
  }
  --count;
  for (int i = 0; i < childCount; ++i) {
    KSModul& other = *children[i];
    if (other.group == terminal.group && other.terminalNumber > number) --other.terminalNumber;
  }
  // The port's wires to this module's siblings went with it; the later ports moved down.
  if (parent) parent->RenumberChildWires();
  if (parent) RebuildBox();
}

void KSModul::RemoveChild(KSModul* module) {
  const int number = ChildNumber(module);
  if (number < 0) return;
  BeginEdit();
  if (module->IsInTerminal() || module->IsOutTerminal()) RemoveTerminalPort(*module);
  module->UnlinkOutsideWires();
  for (int i = number; i + 1 < childCount; ++i) children[i] = children[i + 1];
  children[--childCount] = nullptr;
  RenumberChildWires();
  EndEdit();
}

void KSModul::DeleteSubtree(KSModul* module) {
  KSModul& root = module->owner.GetRoot();
  root.BeginEdit();
  while (module->childCount > 0) {
    KSModul* last = module->children[--module->childCount];
    module->children[module->childCount] = nullptr;
    DeleteSubtree(last);
  }
  delete module;
  root.EndEdit();
}

// --- Selection ---------------------------------------------------------------------------

void KSModul::Select() {
  if (selected) return;
  selected = true;
  RedrawBox();
  ctrlWnd->UpdateControl();
  if (parent) parent->SelectCurrentInstr();
}

void KSModul::Deselect() {
  if (!selected) return;
  selected = false;
  RedrawBox();
  ctrlWnd->UpdateControl();
}

void KSModul::SelectCurrentInstr() {
  KInstr* common = nullptr;
  bool anySelected = false;
  for (int i = 0; i < childCount; ++i) {
    KSModul& child = *children[i];
    if (!child.selected || child.group != kGroupInstrument) continue;
    if (!anySelected)
      common = &child.GetInstr();
    else if (common != &child.GetInstr())
      common = nullptr;
    anySelected = true;
  }
  owner.SetCurrentInstr(anySelected ? common : instrument);
}

// --- Walks -------------------------------------------------------------------------------

void KSModul::DeselectAll() {
  Walk([](KSModul& m) { m.Deselect(); });
}

void KSModul::UpdateInstrVoices() {
  Walk([](KSModul& m) {
    if (m.group == kGroupInstrument && m.ownInstrument) {
      m.ownInstrument->SetVoices(m.voices, m.maxUnison, m.minUnison);
    }
  });
}

void KSModul::ClosePanels() {
  Walk([](KSModul& m) { m.SetPanelFrame(nullptr); });
}

void KSModul::RaisePanels() {
  Walk([](KSModul& m) {
    if (m.panelFrame) m.panelFrame->BringToTop();
  });
}

void KSModul::OpenPanel() {
  if (panelFrame) {
    panelFrame->BringToTop();
    return;
  }
  if (IWindowMaker* maker = owner.GetWindowMaker()) SetPanelFrame(maker->MakePanelFrame(*this));
}

void KSModul::ReopenPanels() {
  Walk([](KSModul& m) {
    if (m.IsPanelOpen()) m.OpenPanel();
  });
}

void KSModul::ReopenWindows() {
  struct TStamped {
    int stamp;
    bool structure;  // false for a panel, which goes first on a tie
    KSModul* module;
  };
  std::vector<TStamped> windows;
  Walk([&](KSModul& m) {
    if (m.panelStamp > 0) windows.push_back({m.panelStamp, false, &m});
    if (m.structureStamp > 0) windows.push_back({m.structureStamp, true, &m});
  });
  std::stable_sort(windows.begin(), windows.end(), [](const TStamped& a, const TStamped& b) {
    return a.stamp != b.stamp ? a.stamp < b.stamp : a.structure < b.structure;
  });
  for (const TStamped& w : windows) {
    if (w.structure) {
      w.module->OpenStructure();
    } else {
      w.module->OpenPanel();
    }
  }
}

void KSModul::CloseStructures() {
  KSModul* root = &owner.GetRoot();
  Walk([root](KSModul& m) {
    if (&m != root) m.SetStructureWindow(nullptr);
  });
}

void KSModul::UpdateAudioIOPorts() {
  BeginEdit();
  for (KSModul* module : {owner.GetAudioIn(), owner.GetAudioOut()}) {
    if (!module) continue;
    module->FitDriverPorts();
    module->EnableAudioPorts();
    module->RebuildBox();
  }
  EndEdit();
}

namespace {

bool IsWired(const KInPort& port) {
  return port.GetWireCount() > 0;
}
bool IsWired(const KOutPort& port) {
  return port.GetTargetCount() > 0;
}

// The ports of `wanted` in `ports`: those there take kind, index and texts from their
// records, the missing ones are made; the ports beyond go, but for a wired one and those
// before it.
template <class Port>
void FitPorts(KSModul& owner, Port* (&ports)[KSModul::kMaxPorts], int& count,
              std::span<const PortDescriptor> wanted) {
  const int made = std::min(static_cast<int>(wanted.size()), KSModul::kMaxPorts);
  for (int i = 0; i < std::min(count, made); ++i) ports[i]->UpdateFromDescriptor();
  for (; count < made; ++count) {
    ports[count] = new Port(owner);
    ports[count]->InitFromDescriptor(wanted[count]);
  }
  while (count > made && !IsWired(*ports[count - 1])) {
    delete ports[--count];
    ports[count] = nullptr;
  }
}

}  // namespace

// The Audio In and Audio Out take the ports, labels and engine counts of the driver's kind
// (the Audio Out's ports depend on its number of outputs). A port the driver lacks stays while
// a wire holds it (EnableAudioPorts disables it); a module whose counts change leaves the
// engine, and the bracket's end makes its entry anew. Inside an edit bracket.
void KSModul::FitDriverPorts() {
  const ModuleDescriptor* d = GetDescriptor();
  if (!d || !IsGroup(kGroupProcessing)) return;
  const bool out = IsIndex(kIndexAudioOut);
  if (!out && !IsIndex(kIndexAudioIn)) return;
  const std::span<const PortDescriptor> wanted = out ? d->inPorts : d->outPorts;
  const int count = out ? inPortCount : outPortCount;
  if (count != static_cast<int>(wanted.size()) || eventRecords != d->eventRecords ||
      audioInputs != d->audioInputs || stateValues != d->stateValues) {
    LeaveEngine();
  }
  if (out) {
    FitPorts(*this, inPorts, inPortCount, wanted);
  } else {
    FitPorts(*this, outPorts, outPortCount, wanted);
  }
  eventRecords = d->eventRecords;
  audioInputs = d->audioInputs;
  stateValues = d->stateValues;
}

void KSModul::UpdateUsage(IAudioInOut& engine) {
  // Under the lock: a bracket of another thread may free runtime records meanwhile.
  TAudioLockGuard lock(owner.GetEngineCore());
  float value = 0.0f;
  if (IsMacroOrInstrument()) {
    for (int i = 0; i < childCount; ++i) {
      children[i]->UpdateUsage(engine);
      value += children[i]->usage;
    }
  } else if (runtime && engine.IsMeasuring()) {
    value = engine.GetEntryUsage(runtime->entry);
  }
  const bool shownChanged = static_cast<int>(value * 10) != static_cast<int>(usage * 10);
  usage = value;
  if (shownChanged) RedrawBox();
}

KSModul* KSModul::FindById(uint32_t wanted) {
  if (id == wanted) return this;
  for (int i = 0; i < childCount; ++i) {
    if (KSModul* found = children[i]->FindById(wanted)) return found;
  }
  return nullptr;
}

bool KSModul::IsInTree() const {
  const KSModul* m = this;
  for (; m->parent; m = m->parent) {
    const KSModul* const* first = m->parent->children;
    const KSModul* const* end = first + m->parent->childCount;
    if (std::find(first, end, m) == end) return false;
  }
  return m == &owner.GetRoot();
}

KSModul* KSModul::FindPolyInstrument(const KSModul* last) {
  bool passed = last == nullptr;
  KSModul* found = nullptr;
  Walk([&](KSModul& m) {
    if (found) return;
    if (!passed) {
      passed = &m == last;
      return;
    }
    if (m.group == kGroupInstrument && m.IsAutoVoiceReduction() && m.GetInstr().GetVoices() > 1) {
      found = &m;
    }
  });
  return found;
}
