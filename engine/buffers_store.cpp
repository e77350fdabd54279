// TModuleBuffers: the buffers of the modules, made from the modules' settings, and the
// buffer events of the setters.
#include "engine/buffers_store.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "engine/buffers.h"
#include "engine/buffers_voices.h"
#include "engine/engine_core.h"
#include "engine/event_dispatch.h"
#include "engine/samplers.h"
#include "model/smodul.h"
#include "model/views.h"

namespace {

constexpr float kFallbackRate = 44100.0f;
constexpr int kLengthOutput = sampler_words::kLength;  // "BeatLoop" "Lng"

// Holds the engine lock (direct entry) for a scope.
class TLockScope {
 public:
  explicit TLockScope(TAudioLock& lock) : lock(lock) { lock.Enter(); }
  ~TLockScope() { lock.Leave(); }
  TLockScope(const TLockScope&) = delete;
  TLockScope& operator=(const TLockScope&) = delete;

 private:
  TAudioLock& lock;
};

TEngineCore& CoreOfModule(const KSModul& module) {
  return EngineCoreOf(module.GetOwner());
}

// The rate new buffers are made for: the engine's.
int EngineRate(const KSModul& module) {
  const float rate = CoreOfModule(module).rates.rate;
  return static_cast<int>(rate > 0.0f ? rate : kFallbackRate);
}

// `seconds` of frames at `rate`, within 1 .. kMaxBufferFrames (NaN gives 1).
int64_t FramesOf(double seconds, int rate) {
  const double frames = ClampFinite(seconds * rate, 1.0, static_cast<double>(kMaxBufferFrames));
  return static_cast<int64_t>(frames);
}

bool IsProcessingKind(const KSModul& module, bool (*kind)(int)) {
  return module.IsGroup(kGroupProcessing) && kind(module.GetIndex());
}

bool IsSampleTrigger(int kind) {
  return kind == kIndexSampler || kind == kIndexSamplerFm || kind == kIndexSamplerLoop;
}

// The play-state record that the module's buffer laid for `voice`, when the record's kind is
// one of `kinds`; none otherwise.
template <class TRecord>
TRecord* LaidRecord(const CtrlSourceRec& record, int voice, bool (*kinds)(int)) {
  if (!record.module || voice < 0 || voice >= record.voices) return nullptr;
  const int kind = record.module->GetIndex();
  if (!kinds(kind)) return nullptr;
  const TEngineCore& core = *static_cast<const TEngineCore*>(record.engine);
  float*** inputs = core.list.inputs[record.entry];
  return inputs ? VoiceRecord<TRecord>(core, inputs[voice], VoiceSlotOfKind(kind)) : nullptr;
}

TSampleVoice* SampleVoice(const CtrlSourceRec& record, int voice) {
  return LaidRecord<TSampleVoice>(record, voice, &IsSampleTrigger);
}

}  // namespace

TModuleBuffers::TModuleBuffers(TAudioLock& lock, TEventServices& events)
    : lock(lock), events(events) {
  events.SetBuffers(this);
}

TModuleBuffers::~TModuleBuffers() {
  events.SetBuffers(nullptr);
}

TVirtualMemory& TModuleBuffers::Memory() const {
  return memory ? *memory : SystemVirtualMemory();
}

void TModuleBuffers::SetMemory(TVirtualMemory* newMemory) {
  memory = newMemory;
}

TModuleBuffers::TOwned& TModuleBuffers::OwnedBy(const KSModul& module) {
  TOwned& found = owned[&module];
  if (found.moduleId != module.GetId()) {
    found = TOwned{};
    found.moduleId = module.GetId();
  }
  return found;
}

IDelayBuffer* TModuleBuffers::DelayBufferOf(KSModul& module) {
  if (!IsProcessingKind(module, &IsDelayBufferKind)) return nullptr;
  TLockScope scope(lock);
  TOwned& found = OwnedBy(module);
  if (!found.delay) {
    const int rate = EngineRate(module);
    found.delay.Reset(NewDelayBuffer(Memory()));
    found.delay->Init(module, rate, 32, 1);
    // The length is in ms.
    found.delay->SetLength(FramesOf(module.GetHighValue() * 0.001, rate));
  }
  return found.delay.Get();
}

ISampleBuffer* TModuleBuffers::SampleBufferOf(KSModul& module) {
  if (!IsProcessingKind(module, &IsSampleBufferKind)) return nullptr;
  TLockScope scope(lock);
  TOwned& found = OwnedBy(module);
  if (!found.sample) {
    const int kind = module.GetIndex();
    const int rate = EngineRate(module);
    const bool tape = IsTapeKind(kind);
    found.sample.Reset(NewSampleBuffer(Memory()));
    // Tapes record 16-bit samples, the BeatLoop loops stereo floats, the players play mono
    // floats. Tapes and the BeatLoop count their length in seconds, the players in ms.
    found.sample->Init(module, rate, tape ? 16 : 32,
                       kind == kIndexTapedeck2 || kind == kIndexBeatLoop ? 2 : 1);
    const double seconds =
        tape || kind == kIndexBeatLoop ? module.GetHighValue() : module.GetHighValue() * 0.001;
    found.sample->SetLength(FramesOf(seconds, rate));
    found.filePending = !module.GetFileName().IsEmpty();
  }
  return found.sample.Get();
}

TModuleBuffers::TOwned* TModuleBuffers::Find(const KSModul& module) {
  auto found = owned.find(&module);
  return found != owned.end() && found->second.moduleId == module.GetId() ? &found->second
                                                                          : nullptr;
}

void TModuleBuffers::EnterEngine(KSModul& module) {
  assert(lock.IsHeldByThisThread());
  if (IDelayBuffer* delay = DelayBufferOf(module)) delay->SetupVoices();
  if (ISampleBuffer* sample = SampleBufferOf(module)) sample->Setup();
}

void TModuleBuffers::LeaveEngine(KSModul& module) {
  assert(lock.IsHeldByThisThread());
  TOwned* found = Find(module);
  if (found && found->sample && IsProcessingKind(module, &IsTapeKind)) {
    found->sample->UpdateRecordedEnd();
  }
}

void TModuleBuffers::Refresh(KSModul& module) {
  assert(lock.IsHeldByThisThread());
  if (TOwned* found = Find(module); found && found->sample) found->sample->SendLength();
}

// --- The model's sample store ----------------------------------------------------------------

// The buffer stays while this thread copies (only this thread replaces or frees buffers): it
// takes the lock for the copy itself, and converts the copy's rate outside the lock.
bool TModuleBuffers::CopySamples(const KSModul& module, TSampleData& data) {
  ISampleBuffer* sample = nullptr;
  {
    TLockScope scope(lock);
    if (TOwned* found = Find(module)) sample = found->sample.Get();
  }
  return sample && sample->CopySamples(data);
}

bool TModuleBuffers::LoadSamples(KSModul& module, const TSampleData& data) {
  ISampleBuffer* sample = SampleBufferOf(module);
  if (!sample) return false;
  OwnedBy(module).filePending = false;  // the samples came with the module
  return sample->TakeSamples(data);
}

// The files are read outside the engine lock (the buffer takes it only to swap its block in);
// the list of modules is taken first, since a box shown meanwhile may run an edit.
void TModuleBuffers::LoadPendingFiles() {
  assert(!lock.IsHeldByThisThread() && "sample files are read with the engine lock free");
  std::vector<KSModul*> pending;
  {
    TLockScope scope(lock);
    for (auto& [module, record] : owned) {
      if (!record.filePending) continue;
      record.filePending = false;
      pending.push_back(const_cast<KSModul*>(module));
    }
  }
  for (KSModul* module : pending) {
    TOwned* found = Find(*module);
    if (!found || !found->sample) continue;  // gone while an earlier file's box was up
    if (found->sample->ReadWav(module->GetFileName(), true)) module->GetCtrlWnd().UpdateControl();
  }
}

void TModuleBuffers::ForgetBuffers(const KSModul& module, bool keep) {
  assert(!module.GetRuntime() && "a module in the engine still uses its buffer");
  TLockScope scope(lock);
  TOwned* found = Find(module);
  if (!found) return;
  if (keep && found->sample && found->sample->HasData()) {
    kept[found->moduleId] = TKept{module.GetIndex(), std::move(found->sample), ++keptCount};
    if (kept.size() > kMaxKept) {
      const auto older = [](const auto& a, const auto& b) {
        return a.second.keptAt < b.second.keptAt;
      };
      kept.erase(std::min_element(kept.begin(), kept.end(), older));
    }
  }
  owned.erase(&module);
}

void TModuleBuffers::ReclaimBuffers(KSModul& root) {
  if (kept.empty()) return;
  TLockScope scope(lock);
  root.Walk([this](KSModul& module) {
    auto found = kept.find(module.GetId());
    if (found == kept.end() || !module.IsGroup(kGroupProcessing) ||
        found->second.kind != module.GetIndex()) {
      return;
    }
    Reclaim(module, found->second);
    kept.erase(found);
  });
}

void TModuleBuffers::Reclaim(KSModul& module, TKept& taken) {
  TOwned& record = OwnedBy(module);
  // A buffer the module made meanwhile goes once the kept one is laid into the entry.
  IPtr<ISampleBuffer> replaced = std::move(record.sample);
  record.sample = std::move(taken.sample);
  record.filePending = false;
  record.sample->Rebind(module);
  record.sample->Setup();
}

void TModuleBuffers::DropKeptBuffers() {
  TLockScope scope(lock);
  kept.clear();
}

void TModuleBuffers::DropKeptUpTo(uint64_t mark) {
  TLockScope scope(lock);
  std::erase_if(kept, [mark](const auto& entry) { return entry.second.keptAt <= mark; });
}

// --- Buffer events of the setters ------------------------------------------------------------

void TModuleBuffers::StartSample(CtrlSourceRec& record, int voice) {
  if (TSampleVoice* v = SampleVoice(record, voice)) TriggerSample(*v);
}

void TModuleBuffers::StartSampleAt(CtrlSourceRec& record, int voice, float startMs) {
  if (TSampleVoice* v = SampleVoice(record, voice)) TriggerSampleAt(*v, startMs);
}

void TModuleBuffers::StartLoopSampleAt(CtrlSourceRec& record, int voice, float startMs) {
  if (TSampleVoice* v = SampleVoice(record, voice)) TriggerLoopSampleAt(*v, startMs);
}

void TModuleBuffers::SetLoopStart(CtrlSourceRec& record, int voice, float ms) {
  if (TSampleVoice* v = SampleVoice(record, voice)) SetSampleLoop(*v, ms, v->loopLengthMs);
}

void TModuleBuffers::SetLoopLength(CtrlSourceRec& record, int voice, float ms) {
  if (TSampleVoice* v = SampleVoice(record, voice)) SetSampleLoop(*v, v->loopStartMs, ms);
}

void TModuleBuffers::SetFreeze(CtrlSourceRec& record, bool on) {
  auto isBeatLoop = [](int kind) { return kind == kIndexBeatLoop; };
  TBeatLoopVoice* loop = LaidRecord<TBeatLoopVoice>(record, 0, isBeatLoop);
  if (!loop) return;
  if (!on) {
    loop->frozen = false;
    return;
  }
  const int64_t length = FreezeBeatLoop(*loop);
  const float rate = static_cast<const TEngineCore*>(record.engine)->rates.rate;
  if (length > 0 && rate > 0.0f) {
    Emit(record, kLengthOutput, 0, static_cast<float>(static_cast<double>(length) * 1000.0 / rate));
  }
}
