// The windows' operations over the engine's records and buffers: what they read of a module's
// entry, and the buffer lengths and sample memory they set through the module.
#include "engine/engine_face.h"

#include <utility>

#include "engine/buffers.h"
#include "engine/display_values.h"
#include "engine/engine_core.h"
#include "engine/entry_access.h"
#include "engine/midi_thread.h"
#include "model/ensemble.h"
#include "model/instr.h"
#include "model/ports.h"
#include "model/smodul.h"

namespace {

// Each module reaches the buffers of its own ensemble's core, so modules of different ensembles in
// one process never share delay lines or sample memories.
TModuleBuffers& BuffersOf(KSModul& module) {
  return EngineCoreOf(module.GetOwner()).moduleBuffers;
}

// Calls `use` with the module's delay line or sample memory, whichever it has.
template <class TResult, class TUse>
TResult WithBuffer(KSModul& module, TResult none, TUse use) {
  // The delay line is tried before the sample memory. When the module has neither, `use` is never
  // called and `none` is returned as given.
  TModuleBuffers& buffers = BuffersOf(module);
  if (IDelayBuffer* delay = buffers.DelayBufferOf(module)) return use(*delay);
  if (ISampleBuffer* sample = buffers.SampleBufferOf(module)) return use(*sample);
  return none;
}

// What event output `source` last sent to voice `voice`: output i of a module keeps it in state
// word i of its voice, and a mono source feeds every voice. False when the source keeps no such
// word (or has no voice for this one). Engine lock held.
bool EventValue(const KOutPort& source, int voice, float& value) {
  const CtrlSourceRec* record = source.GetOwner().GetRuntime();
  const PortDescriptor* d = source.GetPortDescriptor();
  // A port index outside the record's state words fails here, before any state is read.
  if (!record || !d || d->index < 0 || d->index >= record->stateValues) return false;
  // A mono source keeps only voice 0. For example, reading voice 3 of a one-voice source reads
  // voice 0, while voice 5 of a four-voice source fails on the next line.
  const int sourceVoice = record->voices == 1 ? 0 : voice;
  if (sourceVoice >= record->voices) return false;
  const TVoiceState state = EntryOf(*record).State(sourceVoice);
  if (!state) return false;
  value = state[d->index];
  return true;
}

}  // namespace

float DisplayValueOf(const KSModul& module) {
  return ReadDisplayValue(module.GetRuntime());
}

void ResetDisplayValueOf(const KSModul& module, float value) {
  ResetDisplayValue(module.GetRuntime(), value);
}

std::uint32_t DisplayChangesOf(const KSModul& module) {
  return DisplayChangeCount(module.GetRuntime());
}

bool IsInEngine(const KSModul& module) {
  return module.GetRuntime() != nullptr;
}

int EngineVoicesOf(const KSModul& module) {
  const CtrlSourceRec* record = module.GetRuntime();
  // A module outside the engine reports its instrument's voice setting instead of a runtime count.
  return record ? record->voices : module.GetInstr().GetVoices();
}

bool ReadInPortValues(const KInPort& in, std::vector<float>& values, std::vector<int>* notes) {
  // The lock is held for the whole read, so the values of every voice and their notes come from
  // the same moment.
  TAudioLockGuard lock(in.GetOwner().GetOwner().GetEngineCore());
  const CtrlSourceRec* record = in.GetOwner().GetRuntime();
  if (!record) return false;
  const TEntry entry = EntryOf(*record);
  // Reading into a local vector leaves `values` untouched when any step below returns false.
  std::vector<float> read(entry.Voices());
  if (in.IsAudio()) {
    for (int v = 0; v < int(read.size()); ++v) read[v] = entry.Inputs(v)[in.GetIndex()];
  } else {
    // Only the first resolved source counts for an event port.
    const KOutPort* source = in.GetResolvedSource(0);
    if (!source) return false;
    for (int v = 0; v < int(read.size()); ++v) {
      // One voice without a readable word fails the whole read rather than returning a partial
      // vector.
      if (!EventValue(*source, v, read[v])) return false;
    }
  }
  if (notes) {
    const KInstr& instrument = in.GetOwner().GetInstr();
    notes->resize(read.size());
    for (int v = 0; v < int(read.size()); ++v) (*notes)[v] = instrument.GetVoiceNote(v);
  }
  values = std::move(read);
  return true;
}

bool IsBufferKind(int index) {
  return IsDelayBufferKind(index) || IsSampleBufferKind(index);
}

TBufferKind BufferKindOf(KSModul& module) {
  TModuleBuffers& buffers = BuffersOf(module);
  if (buffers.DelayBufferOf(module)) return TBufferKind::kDelay;
  if (buffers.SampleBufferOf(module)) return TBufferKind::kSample;
  return TBufferKind::kNone;
}

double EngineFramesPerMs(KSModul& module) {
  return EngineCoreOf(module.GetOwner()).rates.samplesPerMs;
}

TBufferResize ResizeBuffer(KSModul& module, std::int64_t frames, std::int64_t limit) {
  TAudioLockGuard lock(module.GetOwner().GetEngineCore());
  return WithBuffer(module, TBufferResize{false, 0}, [frames, limit](auto& b) -> TBufferResize {
    // The caller's bound is checked before the buffer is asked. For example, with limit 48000 a
    // request of 48000 frames is refused, and the buffer's current maximum is reported back.
    if (frames >= limit || !b.CanAllocate(frames)) return {false, b.MaxLength()};
    b.SetLength(frames);
    // The length is read back rather than echoing `frames`, because the buffer may hold another
    // length than was asked.
    return {true, b.LengthFrames()};
  });
}

// The pointer is null for modules without sample memory. The members below dereference it
// unchecked, so callers test the handle with operator bool first.
TSampleMemory::TSampleMemory(KSModul& module) : buffer(BuffersOf(module).SampleBufferOf(module)) {}

bool TSampleMemory::HasData() const {
  return buffer->HasData();
}

bool TSampleMemory::HasFile() const {
  return buffer->HasFile();
}

const TStr& TSampleMemory::FileName() const {
  return buffer->FileName();
}

const void* TSampleMemory::Data() const {
  return buffer->Data();
}

void TSampleMemory::ImportWav() {
  buffer->ImportWav();
}

void TSampleMemory::ExportWav() {
  buffer->ExportWav();
}

void TSampleMemory::ReloadWav() {
  buffer->ReloadWav();
}

void TSampleMemory::RewriteWav() {
  buffer->RewriteWav();
}

bool MidiInputOpens(KEnsemble& ensemble, IMidiBackend& backend, const std::string& name) {
  // Only whether OpenInput hands back a non-null result counts; the device is opened onto the
  // queue of the ensemble's MIDI thread.
  return backend.OpenInput(name.c_str(), MidiThreadOf(ensemble).GetQueue()) != nullptr;
}

std::vector<std::string> AvailableMidiInputs(KEnsemble& ensemble) {
  return MidiThreadOf(ensemble).AvailableInputs();
}

std::optional<std::vector<std::string>> RememberedMidiInputs(KEnsemble& ensemble) {
  return MidiThreadOf(ensemble).GetRememberedInputs();
}

void SetRememberedMidiInputs(KEnsemble& ensemble, std::vector<std::string> names) {
  MidiThreadOf(ensemble).SetRememberedInputs(std::move(names));
}

void CloseMidiInputs(KEnsemble& ensemble) {
  MidiThreadOf(ensemble).CloseInputs();
}
