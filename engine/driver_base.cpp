// TAudioInOut: construction and the processing-list operations.
//
// AddModule gives a module its entry: the runtime record, per voice the input pointers (all at
// SilentValue) and the state values (0.0) from the engine heap, and its place. Routine entries
// stand first; the Audio In takes place 0, the Audio Out the end of the routine entries, and
// every other routine entry goes just before a trailing Audio Out. Entries without a routine
// are appended. The arrays are taken from the heap before the list changes, so a full heap
// refuses the module exactly like a full list.
#include "engine/driver_base.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <vector>

#include "engine/buffers.h"
#include "engine/midi_out_modules.h"
#include "engine/sequencers.h"
#include "engine/shapers.h"
#include "engine/sources_common.h"
#include "model/ensemble.h"
#include "model/instr.h"
#include "model/midi_link.h"
#include "model/settings.h"
#include "model/smodul.h"

namespace {

constexpr uint32_t kRandomSeed = 0xAFAA5505;

const char* DriverKindName(int kind) {
  switch (kind) {
    case kDriverBoard:
      return "ZanBoard";
    case kDriverAudioWerk:
      return "AudioWerk";
    case kDriverMultiMedia:
      return "MultiMedia";
    case kDriverHost:
      return "ActiveMovie";
    default:
      return nullptr;
  }
}

}  // namespace

TAudioInOut::TAudioInOut(KEnsemble& ensemble) : ensemble(ensemble), core(EngineCoreOf(ensemble)) {
  SetMaxUsage(ReadRegInt("MaxUsage", 90));
  for (int i = 0; i < kAudioRoutineSlots; ++i) routineSlots[i] = KindRoutine(i);
  core.lock.Enter();
  core.rates.rateScale = 1.0f;
  core.rates.silentValue = 0.0f;
  core.driver = this;
  core.lock.Leave();
}

TAudioInOut::~TAudioInOut() {
  WriteRegInt("MaxUsage", GetMaxUsage());
  core.lock.Enter();
  if (core.driver == this) core.driver = nullptr;
  core.lock.Leave();
}

void TAudioInOut::SaveKindAndDelete() {
  if (const char* name = DriverKindName(GetKind())) WriteRegStr("AudioPort", name);
  Destroy();
}

void TAudioInOut::SetConverters(const AudioRoutine output[kRateFactors],
                                const AudioRoutine input[kRateFactors]) {
  std::copy(output, output + kRateFactors, outputConverters);
  std::copy(input, input + kRateFactors, inputConverters);
}

void TAudioInOut::SetStartRate(float rate, float factor) {
  TAudioLockGuard lock(core);
  core.rates.rate = rate;
  core.usage.rateFactor.store(factor, std::memory_order_relaxed);
  UpdateRateConstants(core.rates);
  if (const int pair = ConverterPairOfFactor(factor); pair >= 0) {
    routineSlots[kAudioInSlot] = inputConverters[pair];
    routineSlots[kAudioOutSlot] = outputConverters[pair];
  }
}

const ModuleDescriptor* TAudioInOut::GetAudioInDescriptor() const {
  return AudioInDriverDescriptor();
}

const ModuleDescriptor* TAudioInOut::GetAudioOutDescriptor() const {
  return AudioOutDriverDescriptor(GetNumOutputs());
}

AudioRoutine TAudioInOut::GetRoutineSlot(int index) const {
  return index >= 0 && index < kAudioRoutineSlots ? routineSlots[index] : nullptr;
}

bool TAudioInOut::IsInputFirst() const {
  TAudioLockGuard lock(core);
  const TProcessList& list = core.list;
  return list.routineCount > 0 && list.routine[0] == routineSlots[kAudioInSlot];
}

bool TAudioInOut::IsOutputLast() const {
  TAudioLockGuard lock(core);
  return IsOutputLastLocked();
}

bool TAudioInOut::IsOutputLastLocked() const {
  const TProcessList& list = core.list;
  const int k = list.routineCount;
  return k > 0 && list.routine[k - 1] == routineSlots[kAudioOutSlot];
}

// --- Adding ------------------------------------------------------------------------------

// A module the list refuses (full, or the module is in already) changes nothing: the device is
// paused for an Audio In only once it is sure to be added.
bool TAudioInOut::AddModule(KSModul& module) {
  core.lock.Enter();
  const bool refused = module.GetRuntime() || core.list.IsFull();
  const bool audioIn = !refused && module.IsType(kGroupProcessing, kIndexAudioIn);
  if (audioIn) Suspend();
  const bool added = !refused && AddModuleLocked(module);
  if (audioIn) Resume();
  core.lock.Leave();
  return added;
}

bool TAudioInOut::AddModuleLocked(KSModul& module) {
  TProcessList& list = core.list;
  const int voices = module.IsMono() ? 1 : std::clamp(module.GetInstr().GetVoices(), 1, 64);
  const int inputCount = std::max(module.GetAudioInputs(), 0);
  const int stateCount = std::max(module.GetStateValues(), 0);
  float*** inputs = inputCount > 0 ? NewInputs(voices, inputCount) : nullptr;
  const TStateBlock state = stateCount > 0 ? NewState(voices, stateCount) : TStateBlock{};
  if ((inputCount > 0 && !inputs) || (stateCount > 0 && !state)) {
    core.heap.Free(inputs);
    FreeState(state);
    return false;
  }

  auto* record = new CtrlSourceRec;
  record->voices = voices;
  record->eventOutputs = std::clamp(module.GetEventRecords(), 0, kMaxEventRecords);
  record->lowValue = module.GetLowValue();
  record->highValue = module.GetHighValue();
  record->number = module.GetCtrlNumber();
  record->option = module.GetSourceOption();
  record->lastControllerValue = module.GetLastControllerValue();
  record->engine = &core;
  record->module = &module;
  record->inputs = inputs;
  record->state = state;
  record->audioInputs = inputs ? inputCount : 0;
  record->stateValues = state ? stateCount : 0;
  record->silentValue = &core.rates.silentValue;

  const AudioRoutine routine =
      module.IsGroup(kGroupProcessing) ? GetRoutineSlot(module.GetIndex()) : nullptr;
  const int place = ChoosePlace(module, routine);
  list.InsertAt(place, routine != nullptr);
  list.routine[place] = routine;
  list.inputs[place] = inputs;
  list.state[place] = state;
  list.voices[place] = voices;
  list.record[place] = record;
  list.module[place] = &module;
  record->entry = place;
  module.SetRuntime(record);

  if (state) InitState(module, state, voices, stateCount);
  SetUpKind(module, place);
  return true;
}

int TAudioInOut::ChoosePlace(const KSModul& module, AudioRoutine routine) const {
  const TProcessList& list = core.list;
  if (!routine) return list.count;
  if (module.IsIndex(kIndexAudioOut)) return list.routineCount;
  if (module.IsIndex(kIndexAudioIn)) return 0;
  // Everything else goes before a trailing Audio Out, which stays last.
  return IsOutputLastLocked() ? list.routineCount - 1 : list.routineCount;
}

// One heap block: the voice array, then per voice `inputs` pointers, all at SilentValue.
float*** TAudioInOut::NewInputs(int voices, int inputs) {
  const size_t bytes = sizeof(float**) * voices + sizeof(float*) * voices * inputs;
  auto** outer = static_cast<float***>(core.heap.Allocate(bytes));
  if (!outer) return nullptr;
  auto** pointers = reinterpret_cast<float**>(outer + voices);
  for (int v = 0; v < voices; ++v) {
    outer[v] = pointers + v * inputs;
    for (int i = 0; i < inputs; ++i) outer[v][i] = &core.rates.silentValue;
  }
  return outer;
}

// One heap block for the words of every voice, laid out as model/state_block.h says, all 0.0
// (padding lanes too). The heap aligns less than a state block needs, so the block takes one
// alignment more, and the int just before the first word keeps how far the words lie from the
// start of the heap block (16 or 32 bytes), for FreeState.
TStateBlock TAudioInOut::NewState(int voices, int words) {
  static_assert(TEngineHeap::kAlignment >= sizeof(int) && kStateAlignment % sizeof(float) == 0);
  const size_t floats = TStateBlock::FloatsFor(voices, words);
  auto* heapBlock =
      static_cast<char*>(core.heap.Allocate(sizeof(float) * floats + kStateAlignment));
  if (!heapBlock) return {};
  const int offset =
      static_cast<int>(kStateAlignment - reinterpret_cast<uintptr_t>(heapBlock) % kStateAlignment);
  std::memcpy(heapBlock + offset - sizeof(int), &offset, sizeof(int));
  auto* first = reinterpret_cast<float*>(heapBlock + offset);
  std::fill(first, first + floats, 0.0f);
  return TStateBlock::Of(first, words);
}

void TAudioInOut::FreeState(const TStateBlock& state) {
  if (!state) return;
  char* first = reinterpret_cast<char*>(state.words);
  int offset = 0;
  std::memcpy(&offset, first - sizeof(int), sizeof(int));
  core.heap.Free(first - offset);
}

// The words a kind's traits start other than at 0 (the Audio Out's are the driver's own).
void TAudioInOut::InitState(const KSModul& module, const TStateBlock& state, int voices,
                            int words) {
  switch (FindKindTraits(module.GetGroup(), module.GetIndex()).start) {
    case kStartVoiceNumbers:
      if (words > 1) {
        for (int v = 0; v < voices; ++v) state[v][1] = static_cast<float>(v);
      }
      break;
    case kStartNoGateVoice:
      if (words > 1) state[0][1] = -1.0f;
      break;
    case kStartUnitFactors:
      if (words > 4) {
        for (int v = 0; v < voices; ++v) {
          for (int k = 1; k <= 4; ++k) state[v][k] = 1.0f;
        }
      }
      break;
    default:
      break;
  }
  if (module.IsType(kGroupProcessing, kIndexAudioOut) && !HasBoardRates()) {
    // At the low rates the Audio Out keeps three history words per channel.
    const float rate = core.rates.rate;
    if (rate != 22050.0f && rate != 33075.0f) return;
    const int channels = std::min(GetNumOutputs(), module.GetInPortCount() - 2);
    for (int v = 0; v < voices; ++v) {
      for (int j = 0; j < channels && 3 * j + 3 < words; ++j) {
        state[v][3 * j + 1] = state[v][3 * j + 2] = state[v][3 * j + 3] = outputHistoryStart;
      }
    }
  }
}

// The kind's buffer, the sources' and switches' positions, and the seed word its traits start.
void TAudioInOut::SetUpKind(KSModul& module, int entry) {
  TProcessList& list = core.list;
  CtrlSourceRec& record = *list.record[entry];
  const KindTraits& traits = FindKindTraits(module.GetGroup(), module.GetIndex());
  if (traits.buffer != kNoBuffer) {
    core.moduleBuffers.EnterEngine(module);  // lays the buffer's memory into the entry
    return;
  }
  if (module.IsGroup(kGroupSwitch) || module.IsGroup(kGroupSources)) {
    record.ownerControl = nullptr;
    record.position = module.GetStoredPosition();
    record.positionTable = module.GetPositionTable();
    record.valueTable = module.GetValueTable();
    return;
  }
  switch (traits.start) {
    case kStartRandomSeed:
      list.noiseSeed[entry] = kRandomSeed;
      break;
    case kStartTimerFrame:
      list.noiseSeed[entry] = kTimerStartFrame;
      break;
    case kStartNoStep:
      list.noiseSeed[entry] = kSequencerNoStep;
      break;
    default:
      break;
  }
}

// --- Removing ----------------------------------------------------------------------------

void TAudioInOut::RemoveModule(KSModul& module) {
  CtrlSourceRec* record = module.GetRuntime();
  if (!record) return;
  const bool audioIn = module.IsType(kGroupProcessing, kIndexAudioIn);
  if (audioIn) Suspend();
  core.lock.Enter();
  ReleaseMidiOutNotes(*record);  // a "Note" ends what it sounds before its memory goes
  module.SetLowValue(record->lowValue);
  module.SetHighValue(record->highValue);
  module.SetCtrlNumber(record->number);
  module.SetSourceOption(record->option);
  // A tape keeps what it recorded while it is outside the engine.
  core.moduleBuffers.LeaveEngine(module);
  if (module.IsGroup(kGroupSwitch) || module.IsGroup(kGroupSources)) {
    module.SetStoredPosition(record->position);
    module.SetLastControllerValue(record->lastControllerValue);  // e.g. whether "Sync" runs
  }
  ForgetDestination(*record);
  TProcessList& list = core.list;
  const int entry = record->entry;
  assert(list.module[entry] == &module && list.record[entry] == record);
  core.heap.Free(list.inputs[entry]);
  FreeState(list.state[entry]);
  list.RemoveAt(entry);
  module.SetRuntime(nullptr);
  delete record;
  core.lock.Leave();
  if (audioIn) Resume();
}

void TAudioInOut::SetModuleRoutine(KSModul& module, AudioRoutine routine) {
  if (!routine) return;
  TAudioLockGuard lock(core);
  TProcessList& list = core.list;
  for (int e = 0; e < list.routineCount; ++e) {
    if (list.module[e] == &module) list.routine[e] = routine;
  }
  list.stale = true;
}

// The model unregisters an in-port from its sources before the port's module leaves; this is
// the engine's own guarantee that no fan-out ever calls into a record that is gone.
void TAudioInOut::ForgetDestination(const CtrlSourceRec& record) {
  TProcessList& list = core.list;
  for (int e = 0; e < list.count; ++e) {
    CtrlSourceRec* source = list.record[e];
    for (int slot = 0; source && slot < source->eventOutputs; ++slot) {
      source->fanOut[slot].Remove(&record, nullptr);
    }
  }
}

// --- Ordering ----------------------------------------------------------------------------

namespace {

// Every word of one entry, for moving entries around.
struct TEntryWords {
  AudioRoutine routine;
  float*** inputs;
  TStateBlock state;
  uint32_t noiseSeed;
  int voices;
  CtrlSourceRec* record;
  KSModul* module;
  uint64_t ticks;
};

}  // namespace

void TAudioInOut::OrderEntries(std::span<KSModul* const> treeOrder) {
  TAudioLockGuard lock(core);
  TProcessList& list = core.list;
  // Replays AddModule's choice of place for every module in tree order: routine entries first,
  // the Audio In at the front, every other routine entry before a trailing Audio Out.
  std::vector<int> routines;
  std::vector<int> others;
  std::vector<bool> placed(list.count, false);
  const AudioRoutine outputConverter = routineSlots[kAudioOutSlot];
  auto place = [&](int e) {
    placed[e] = true;
    if (!list.IsRoutineEntry(e)) {
      others.push_back(e);
    } else if (list.module[e]->IsIndex(kIndexAudioIn)) {
      routines.insert(routines.begin(), e);
    } else if (!list.module[e]->IsIndex(kIndexAudioOut) && !routines.empty() &&
               list.routine[routines.back()] == outputConverter) {
      routines.insert(routines.end() - 1, e);
    } else {
      routines.push_back(e);
    }
  };
  for (KSModul* module : treeOrder) {
    const CtrlSourceRec* record = module ? module->GetRuntime() : nullptr;
    if (record && record->entry < list.count && !placed[record->entry]) place(record->entry);
  }
  for (int e = 0; e < list.count; ++e) {
    if (!placed[e]) place(e);
  }
  routines.insert(routines.end(), others.begin(), others.end());

  std::vector<TEntryWords> words(list.count);
  for (int e = 0; e < list.count; ++e) {
    words[e] = {list.routine[e], list.inputs[e],
                list.state[e],   list.noiseSeed[e],
                list.voices[e],  list.record[e],
                list.module[e],  list.ticks[e].load(std::memory_order_relaxed)};
  }
  for (int to = 0; to < list.count; ++to) {
    const TEntryWords& w = words[routines[to]];
    list.routine[to] = w.routine;
    list.inputs[to] = w.inputs;
    list.state[to] = w.state;
    list.noiseSeed[to] = w.noiseSeed;
    list.voices[to] = w.voices;
    list.record[to] = w.record;
    list.module[to] = w.module;
    list.ticks[to].store(w.ticks, std::memory_order_relaxed);
    w.record->entry = to;
  }
  list.stale = true;
}
