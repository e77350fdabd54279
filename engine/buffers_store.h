// TModuleBuffers: the delay and sample buffers of an ensemble's modules, and the engine's
// buffer events.
//
// Every delay and sample module owns one buffer for as long as it exists; the engine core
// keeps them here, found by module, and makes each the first time it is asked for (a delay
// line of the module's length in ms, a tape of its length in seconds, a sampler's silent
// sample of its length in ms). The module's buffer is laid into its processing entry whenever
// the module enters the engine (EnterEngine, from TAudioInOut::AddModule); a tape keeps its
// recording when the module leaves (LeaveEngine). A module going away frees its buffers
// (ForgetBuffers); a module found under a remembered address with another id gets a new
// buffer, so a buffer never passes to another module by accident.
//
// It is the model's ISampleStore: samples kept in module files are copied out and loaded
// here, and while the undo history may bring a module back, the sample or recording of a
// module that goes away is kept by id and handed to the module of that id that comes back.
//
// It is also the engine's IBufferEvents: the sample triggers, loop points and the BeatLoop
// freeze of the setters act on the play state that the buffers laid into the entries.
//
// Threads: every operation runs under the engine lock (the buffer operations take it; the
// events and EnterEngine/LeaveEngine are called with it held).
#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/buffer_events.h"
#include "engine/event_services.h"
#include "model/list.h"
#include "model/sample_store.h"
#include "platform/kernel/audio_lock.h"
#include "platform/kernel/virtual_memory.h"

class KSModul;
class IDelayBuffer;
class ISampleBuffer;

class TModuleBuffers final : public IBufferEvents, public ISampleStore {
 public:
  // Attaches itself as the buffer events of `events`; `lock` is the engine lock.
  TModuleBuffers(TAudioLock& lock, TEventServices& events);
  ~TModuleBuffers();
  TModuleBuffers(const TModuleBuffers&) = delete;
  TModuleBuffers& operator=(const TModuleBuffers&) = delete;

  // The buffer of a delay module or of a sample module, made on first use; none for a module
  // of another kind. It lives until Forget or the end of the engine core.
  IDelayBuffer* DelayBufferOf(KSModul& module);
  ISampleBuffer* SampleBufferOf(KSModul& module);

  // The module has just entered the engine: its buffer sets up its voices there. Engine lock
  // held (TAudioInOut::AddModule).
  void EnterEngine(KSModul& module);
  // The module is about to leave the engine: a tape keeps the end of its recording. Engine
  // lock held (TAudioInOut::RemoveModule).
  void LeaveEngine(KSModul& module);
  // The module's sample length goes to its "Lng" destinations again (after the wiring was
  // resolved). Engine lock held.
  void Refresh(KSModul& module);

  // Where the memory of buffers made from now on comes from (tests: a small budget); null
  // gives the system's. The memory must outlive the buffers.
  void SetMemory(TVirtualMemory* memory);

  // --- ISampleStore -------------------------------------------------------------------------
  bool CopySamples(const KSModul& module, TSampleData& data) override;
  bool LoadSamples(KSModul& module, const TSampleData& data) override;
  void ReclaimBuffers(KSModul& root) override;
  void DropKeptBuffers() override;
  void ForgetBuffers(const KSModul& module, bool keep) override;
  uint64_t KeptMark() const override { return keptCount; }
  void DropKeptUpTo(uint64_t mark) override;
  void RefreshBuffers(KSModul& module) override { Refresh(module); }
  void LoadPendingFiles() override;

  // --- IBufferEvents ------------------------------------------------------------------------
  void StartSample(CtrlSourceRec& record, int voice) override;
  void StartSampleAt(CtrlSourceRec& record, int voice, float startMs) override;
  void StartLoopSampleAt(CtrlSourceRec& record, int voice, float startMs) override;
  void SetLoopStart(CtrlSourceRec& record, int voice, float ms) override;
  void SetLoopLength(CtrlSourceRec& record, int voice, float ms) override;
  void SetFreeze(CtrlSourceRec& record, bool on) override;

 private:
  struct TOwned {
    uint32_t moduleId = 0;
    IPtr<IDelayBuffer> delay;
    IPtr<ISampleBuffer> sample;
    // The sample buffer was made for a module that names its sample file, and has not yet
    // read it.
    bool filePending = false;
  };
  // A sample buffer kept for the module of its id, the kind it was made for, and when it was
  // kept (the oldest goes first when too many are kept; the undo history frees those that no
  // step left can bring back).
  struct TKept {
    int kind = 0;
    IPtr<ISampleBuffer> sample;
    uint64_t keptAt = 0;
  };
  // Most buffers kept at once: the memory of modules long deleted returns even while the undo
  // history lives.
  static constexpr size_t kMaxKept = 16;
  // The module's record of buffers; a stale one (another module at that address) is cleared.
  TOwned& OwnedBy(const KSModul& module);
  // The module's record when it has one; none otherwise (nothing is made).
  TOwned* Find(const KSModul& module);
  // Hands the kept buffer to `module` and lays it into its entry.
  void Reclaim(KSModul& module, TKept& kept);
  TVirtualMemory& Memory() const;

  TAudioLock& lock;
  TEventServices& events;
  TVirtualMemory* memory = nullptr;
  std::unordered_map<const KSModul*, TOwned> owned;
  std::unordered_map<uint32_t, TKept> kept;  // by module id
  uint64_t keptCount = 0;                    // buffers kept so far
};
