// The windows' operations over the engine's records and buffers.
#include "engine/engine_face.h"

#include <utility>

#include "engine/buffers.h"
#include "engine/display_values.h"
#include "engine/engine_core.h"
#include "engine/entry_access.h"
#include "engine/midi_thread.h"
#include "model/ensemble.h"
#include "model/smodul.h"

namespace {

TModuleBuffers& BuffersOf(KSModul& module) {
  return EngineCoreOf(module.GetOwner()).moduleBuffers;
}

// Calls `use` with the module's delay line or sample memory, whichever it has.
template <class TResult, class TUse>
TResult WithBuffer(KSModul& module, TResult none, TUse use) {
  TModuleBuffers& buffers = BuffersOf(module);
  if (IDelayBuffer* delay = buffers.DelayBufferOf(module)) return use(*delay);
  if (ISampleBuffer* sample = buffers.SampleBufferOf(module)) return use(*sample);
  return none;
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

int EntryVoiceCount(const CtrlSourceRec& record) {
  return EntryOf(record).Voices();
}

float AudioInputValue(const CtrlSourceRec& record, int voice, int slot) {
  return EntryOf(record).Inputs(voice)[slot];
}

bool StateWordValue(const CtrlSourceRec& record, int voice, int word, float& value) {
  const TVoiceState state = EntryOf(record).State(voice);
  if (!state) return false;
  value = state[word];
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

bool CanTakeBufferLength(KSModul& module, std::int64_t frames) {
  return WithBuffer(module, false, [frames](auto& b) { return b.CanAllocate(frames); });
}

std::int64_t LargestBufferLength(KSModul& module) {
  return WithBuffer(module, std::int64_t{0}, [](auto& b) { return b.MaxLength(); });
}

std::int64_t SetBufferLength(KSModul& module, std::int64_t frames) {
  return WithBuffer(module, std::int64_t{0}, [frames](auto& b) {
    b.SetLength(frames);
    return b.LengthFrames();
  });
}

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
