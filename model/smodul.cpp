// KSModul: construction, initialisation from the catalogue, windows and options.
//
// A new module is initialised from its kind's descriptor in a fixed order: source tables,
// name and ports, the kind's default values (a buffer's length among them), then the runtime
// set-up that is also run after loading (control style, engine counts, audio channels, panel
// list).
#include "model/smodul.h"

#include <algorithm>
#include <cassert>

#include "model/audio_in_out.h"
#include "model/ensemble.h"
#include "model/instr.h"
#include "model/midi_link.h"
#include "model/ports.h"
#include "model/settings.h"
#include "model/value_table.h"
#include "model/views.h"

KSModul::KSModul(KEnsemble& owner, KSModul* parent)
    : owner(owner), parent(parent), ctrlWnd(&DummyCtrlWnd()), id(owner.NewModuleId()) {
  if (parent) {
    instrument = parent->instrument;
  } else {
    ownInstrument = std::make_unique<KInstr>(*this);
    instrument = ownInstrument.get();
    voices = KInstr::kRootVoices;
  }
}

KSModul::~KSModul() {
  LeaveEngine();
  if (IsType(kGroupProcessing, kIndexAudioOut)) owner.GetAudioInOut().ResetBuffers();
  ForgetEverywhere();
  SetShapeWindow(nullptr);
  SetStructureWindow(nullptr);
  SetPanelFrame(nullptr);
  SetCtrlWnd(nullptr);
  for (int i = 0; i < inPortCount; ++i) delete inPorts[i];
  for (int i = 0; i < outPortCount; ++i) delete outPorts[i];
}

// No pointer to a deleted module may stay behind: the panel-control list of its instrument,
// the ensemble's Audio In, Audio Out and current instrument all drop it.
void KSModul::ForgetEverywhere() {
  UnlistFromPanel();
  owner.ForgetModule(*this);
}

const ModuleDescriptor* KSModul::GetDescriptor() const {
  return FindModuleDescriptor(&owner.GetAudioInOut(), group, index);
}

int KSModul::GetClassCode() const {
  const ModuleDescriptor* d = GetDescriptor();
  return d ? d->classCode : kClassOrdinary;
}

bool KSModul::IsEngineGroup() const {
  return group == kGroupProcessing || group == kGroupSources || group == 2 || group == 3 ||
         group == kGroupSwitch;
}

KSModul& KSModul::GetOwnerInstr() const {
  return instrument->GetModule();
}

int KSModul::ChildNumber(const KSModul* child) const {
  for (int i = 0; i < childCount; ++i) {
    if (children[i] == child) return i;
  }
  return -1;
}

KInPort* KSModul::GetInPort(int i) const {
  return i >= 0 && i < inPortCount ? inPorts[i] : nullptr;
}

KOutPort* KSModul::GetOutPort(int i) const {
  return i >= 0 && i < outPortCount ? outPorts[i] : nullptr;
}

int KSModul::PortNumber(const KInPort* port) const {
  for (int i = 0; i < inPortCount; ++i) {
    if (inPorts[i] == port) return i;
  }
  return -1;
}

int KSModul::PortNumber(const KOutPort* port) const {
  for (int i = 0; i < outPortCount; ++i) {
    if (outPorts[i] == port) return i;
  }
  return -1;
}

KSModul* KSModul::GetPanelControl(int i) const {
  return i >= 0 && i < GetPanelControlCount() ? panelControls[i] : nullptr;
}

// --- Initialisation ----------------------------------------------------------------------

void KSModul::InitFromDescriptor() {
  const ModuleDescriptor* d = GetDescriptor();
  if (group == kGroupInstrument) {
    // Instruments have no fixed ports; they still need their own voices and their name.
    ownInstrument = std::make_unique<KInstr>(*this);
    instrument = ownInstrument.get();
    if (d) {
      name = d->name;
      info = d->help;
    }
    return;
  }
  if (!d || !d->fixedPorts) return;
  InitSourceTables();
  name = d->name;
  mono = d->monoDefault;
  info = d->help;
  for (const PortDescriptor& p : d->inPorts) {
    if (inPortCount == kMaxPorts) break;
    inPorts[inPortCount] = new KInPort(*this);
    inPorts[inPortCount++]->InitFromDescriptor(p);
  }
  for (const PortDescriptor& p : d->outPorts) {
    if (outPortCount == kMaxPorts) break;
    outPorts[outPortCount] = new KOutPort(*this);
    outPorts[outPortCount++]->InitFromDescriptor(p);
  }
  SetDefaultValues();
  SetUpRuntime();
}

void KSModul::InitSourceTables() {
  const KindTraits& traits = FindKindTraits(group, index);
  if (traits.positionTable) positionTable = std::make_unique<int[]>(kTableSize);
  if (traits.valueTable != kNoValueTable) valueTable = std::make_unique<float[]>(kTableSize);
  RefillValueTable();
}

void KSModul::RefillValueTable() {
  if (!valueTable) return;
  FillValueTable(valueTable.get(), IsGroup(kGroupSources) ? index : -1, lowValue, lowPosition,
                 highValue, highPosition, stepSize);
}

void KSModul::SetDefaultValues() {
  const KindTraits& traits = FindKindTraits(group, index);
  lowValue = traits.low.value_or(lowValue);
  highValue = traits.high.value_or(highValue);
  if (traits.syncA || traits.syncB) {
    sync[0] = traits.syncA;
    sync[1] = traits.syncB;
  }
  RefillValueTable();
}

int KSModul::SwitchRoutedInput(int inputs, int position) {
  if (inputs <= 1) return std::clamp(position, 0, 1) == 0 ? 0 : -1;
  return inputs - 1 - std::clamp(position, 0, inputs - 1);
}

void KSModul::SetUpRuntime(bool listOnPanel) {
  const ModuleDescriptor* d = GetDescriptor();
  if (!d) return;
  if (ctrlStyle == kStyleNone) {
    switch (d->classCode) {
      case kClassFader:
        ctrlStyle = kStyleFader;
        SetFlag(0, 0xC0, false);  // label and value shown
        break;
      case kClassButton:
        ctrlStyle = kStyleToggle;
        SetFlag(0, 0x80, true);  // value hidden
        break;
      case kClassSwitch:
        // A new switch routes its first input: the last position.
        ctrlStyle = kStyleSwitch;
        SetFlag(0, 0x80, true);
        position = std::max(inPortCount - 1, 0);
        for (int i = 1; i < inPortCount; ++i) inPorts[i]->SwitchOff();
        break;
      case kClassLamp:
      case kClassMeter:
      case kClassSample:
        ctrlStyle = d->classCode == kClassLamp    ? kStyleLampRed
                    : d->classCode == kClassMeter ? kStyleMeter
                                                  : kStyleSample;
        SetFlag(0, 0x40, false);  // label shown
        break;
      case kClassMacro:
        ctrlStyle = kStyleMacroFrame;
        break;
      default:
        break;
    }
  }
  eventRecords = d->eventRecords;
  audioInputs = d->audioInputs;
  stateValues = d->stateValues;
  EnableAudioPorts();
  if (listOnPanel) ListOnPanel();
}

// The Audio In offers the driver's input channels, the Audio Out its output channels (its
// first two in-ports are Tune and Master).
void KSModul::EnableAudioPorts() {
  if (group != kGroupProcessing) return;
  const IAudioInOut& driver = owner.GetAudioInOut();
  if (index == kIndexAudioIn) {
    for (int i = 0; i < outPortCount; ++i) {
      i < driver.GetNumInputs() ? outPorts[i]->Enable() : outPorts[i]->Disable();
    }
  } else if (index == kIndexAudioOut) {
    for (int i = 2; i < inPortCount; ++i) {
      i < driver.GetNumOutputs() + 2 ? inPorts[i]->Enable() : inPorts[i]->Disable();
    }
  }
}

void KSModul::ListOnPanel() {
  if (!parent || GetClassCode() == kClassOrdinary) return;
  std::vector<KSModul*>& list = GetOwnerInstr().panelControls;
  if (std::find(list.begin(), list.end(), this) != list.end()) return;
  if (static_cast<int>(list.size()) < kMaxPanelControls) list.push_back(this);
}

void KSModul::UnlistFromPanel() {
  std::vector<KSModul*>& list = GetOwnerInstr().panelControls;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// --- Windows -----------------------------------------------------------------------------

void KSModul::SetShapeWindow(IShapeWindow* window) {
  if (IShapeWindow* old = std::exchange(shapeWindow, window)) old->Destroy();
}

void KSModul::SetStructureWindow(IStructureWindow* window) {
  if (IStructureWindow* old = std::exchange(structureWindow, window)) old->Destroy();
}

void KSModul::SetPanelFrame(IPanelDecFrame* frame) {
  if (IPanelDecFrame* old = std::exchange(panelFrame, frame)) old->Destroy();
}

void KSModul::SetCtrlWnd(ICtrlWnd* window) {
  ICtrlWnd* old = std::exchange(ctrlWnd, window ? window : &DummyCtrlWnd());
  if (old != ctrlWnd) old->Destroy();
}

void KSModul::CreateShapeWindow(IStructureWindow& window) {
  SetShapeWindow(nullptr);
  SetShapeWindow(window.CreateShapeWindow(*this));
}

void KSModul::RedrawBox() {
  if (shapeWindow) shapeWindow->Redraw();
}

// --- Names and options -------------------------------------------------------------------

void KSModul::SetName(const TStr& text) {
  name = text;
  RedrawBox();
  ctrlWnd->UpdateControl();
}

void KSModul::SetInfo(const TStr& text) {
  info = text;
}

// The settings below change under the engine lock: the MIDI thread reads them while it
// dispatches (a Button's mode, the remote and MIDI-out flags, "Incremental", "Sync").
void KSModul::CopySettings(const KSModul& other) {
  name = other.name;
  info = other.info;
  fileName = other.fileName;
  mono = other.mono;
  // The live-analysis marks are this module's own.
  constexpr uint8_t kOwnMarks = kFlagInactive | kFlagLiveMark;
  flags[0] = static_cast<uint8_t>((other.flags[0] & ~kOwnMarks) | (flags[0] & kOwnMarks));
  std::copy(other.flags + 1, other.flags + 4, flags + 1);
  ctrlStyle = other.ctrlStyle;
  lowPosition = other.lowPosition;
  lowValue = other.lowValue;
  highPosition = other.highPosition;
  highValue = other.highValue;
  ctrlNumber = other.ctrlNumber;
  sourceOption = other.sourceOption;
  snapIsolate = other.snapIsolate;
  position = other.runtime ? other.runtime->position : other.position;
  stepSize = other.stepSize;
  rootNote = other.rootNote;
  std::copy(other.sync, other.sync + 2, sync);
  panelPosition = other.panelPosition;
  if (other.positionTable) {
    positionTable = std::make_unique<int[]>(kTableSize);
    std::copy(other.positionTable.get(), other.positionTable.get() + kTableSize,
              positionTable.get());
  }
  if (other.valueTable) {
    valueTable = std::make_unique<float[]>(kTableSize);
    std::copy(other.valueTable.get(), other.valueTable.get() + kTableSize, valueTable.get());
  }
}

void KSModul::SetCtrlStyle(int style) {
  {
    TAudioLockGuard lock(owner.GetEngineCore());
    ctrlStyle = style;
  }
  ctrlWnd->UpdateControl();
}

void KSModul::SetFlag(int byte, uint8_t mask, bool on) {
  flags[byte] = on ? flags[byte] | mask : flags[byte] & ~mask;
}

// Every option shares its byte with bits that another thread reads under the lock, so even a
// panel option is written under it; no other thread reaches a module outside the tree.
void KSModul::SetOptionBits(int byte, uint8_t mask, uint8_t bits) {
  const auto write = [&] {
    flags[byte] = static_cast<uint8_t>((flags[byte] & ~mask) | (bits & mask));
  };
  if (!IsInTree()) {
    write();
    return;
  }
  TAudioLockGuard lock(owner.GetEngineCore());
  write();
}

void KSModul::SetPanelFlag(int byte, uint8_t mask, bool on) {
  SetOption(byte, mask, on);
  ctrlWnd->UpdateControl();
}

// The remote settings decide which MIDI lists of the instrument the module's source is in: a
// module in the engine is registered again, within the same hold of the lock.
void KSModul::SetRemote(bool on) {
  if (!IsPanelElement(*this)) return;
  TAudioLockGuard lock(owner.GetEngineCore());
  SetOption(1, 0x04, on);
  instrument->ReregisterSource(*this);
}

void KSModul::SetRemoteType(int type) {
  if (!IsPanelElement(*this)) return;
  TAudioLockGuard lock(owner.GetEngineCore());
  SetOptionBits(1, 0x18, static_cast<uint8_t>((type & 3) << 3));
  instrument->ReregisterSource(*this);
}

void KSModul::SetPanelToMidiOut(bool on) {
  if (IsPanelElement(*this)) SetOption(2, 0x20, on);
}

void KSModul::SetRemoteToMidiOut(bool on) {
  if (IsPanelElement(*this)) SetOption(3, 0x02, on);
}

void KSModul::SetIncremental(bool on) {
  if (IsType(kGroupSources, kSourceFader)) SetOption(2, 0x40, on);
}

void KSModul::SetSyncSetting(int i, int clocks) {
  TAudioLockGuard lock(owner.GetEngineCore());
  sync[i & 1] = std::clamp(clocks, 0, 0xFFFF);
}

void KSModul::SetCtrlNumber(int n) {
  ctrlNumber = n;
}

void KSModul::SetVoiceSettings(int voiceCount, int newMaxUnison, int newMinUnison) {
  voices = voiceCount;
  maxUnison = newMaxUnison;
  minUnison = newMinUnison;
}

// --- Options of the whole program --------------------------------------------------------

bool KSModul::GetCreateBackups() {
  return ReadRegInt("CreateBackups", 1) != 0;
}

void KSModul::SetCreateBackups(bool on) {
  WriteRegInt("CreateBackups", on ? 1 : 0);
}

bool KSModul::GetReloadLastEns() {
  return ReadRegInt("ReloadLastEns", 1) != 0;
}

void KSModul::SetReloadLastEns(bool on) {
  WriteRegInt("ReloadLastEns", on ? 1 : 0);
}

bool KSModul::GetOpenPanelWhenLoadEns() {
  return ReadRegInt("OpenPanelWhenLoadEns", 1) != 0;
}

void KSModul::SetOpenPanelWhenLoadEns(bool on) {
  WriteRegInt("OpenPanelWhenLoadEns", on ? 1 : 0);
}
