// TEngineCore: everything of an ensemble's engine that outlives any one audio driver.
//
// The open ensemble owns one core and hands it to each driver it makes: the engine lock, the
// engine heap, the processing list, the rate block with SilentValue, the exponential table,
// the run and usage state, and the performance clock. Because modules stay in the list while
// the driver changes, nothing the list points to may belong to a driver.
//
// There are no process-wide engine globals: every routine and setter reaches its engine
// through the core it is given, so any number of ensembles can run in one process.
//
// Threads: the list, the rate block and the routine-visible words change only under the
// engine lock. The run and usage words are atomics (relaxed), read by the user-interface
// thread without the lock.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/buffers_store.h"
#include "engine/event_services.h"
#include "engine/exp_table.h"
#include "engine/lane_inputs.h"
#include "engine/process_list.h"
#include "engine/rates.h"
#include "model/audio_in_out.h"
#include "platform/kernel/audio_lock.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/heap.h"

class TAudioInOut;

// Run state and the processor-usage window.
struct TUsageState {
  std::atomic<bool> running{false};
  std::atomic<int> suspendCount{0};
  std::atomic<bool> measuring{false};      // per-entry measuring on
  std::atomic<bool> hold{false};           // the tick runs no routine
  std::atomic<bool> heldMeasuring{false};  // measuring flag to restore when the hold ends
  std::atomic<uint64_t> frames{0};         // frames in the usage window
  std::atomic<uint64_t> busyTicks{0};      // clock ticks spent computing them
  std::atomic<int> maxUsage{90};           // percent
  std::atomic<bool> inputClip{false};      // set by the converters
  std::atomic<bool> outputClip{false};
  std::atomic<bool> overloadNotice{false};  // for the control box
  std::atomic<int> rateCode{kStartRateCode};
  std::atomic<float> rateFactor{0.75f};
};

class TEngineCore final : public IEngineCore {
 public:
  // `heapBytes`: capacity of the engine heap (tests use small heaps to exhaust it).
  explicit TEngineCore(size_t heapBytes = TEngineHeap::kDefaultCapacity);
  ~TEngineCore() override = default;

  int LockAudio() override { return lock.Lock(); }
  void UnlockAudio() override { lock.Unlock(); }
  void Destroy() override { delete this; }
  SetterRoutine GetSetter(int index) const override;
  void BeginReplay() override { replayCounter.fetch_add(1, std::memory_order_relaxed); }
  void EndReplay() override { replayCounter.fetch_sub(1, std::memory_order_relaxed); }
  bool IsReplaying() const override { return replayCounter.load(std::memory_order_relaxed) != 0; }
  ISampleStore& GetSampleStore() override { return moduleBuffers; }
  void InputsChanged() override { list.stale = true; }

  // Replaces the performance clock (tests) and measures its reading overhead again. The
  // clock must outlive the core. Under the engine lock.
  void SetClock(IPerfClock& newClock);
  IPerfClock& GetClock() const { return *clock; }
  // Empties the usage window: its frames first, then its ticks and the per-entry times
  // measured over it, so that a reader without the lock never pairs old ticks with new frames.
  // Under the engine lock.
  void ClearUsageWindow();
  // Clock ticks between two readings in a row; subtracted from every measured interval.
  uint64_t GetTimerOverhead() const { return timerOverhead; }
  // An interval of the clock less the timer overhead, never below 0.
  uint64_t Elapsed(uint64_t start, uint64_t end) const {
    const uint64_t span = end - start;
    return span > timerOverhead ? span - timerOverhead : 0;
  }

  TAudioLock lock;
  TEngineHeap heap;
  TProcessList list;
  EngineRateBlock rates;
  ExpTable exp;
  // How the lane routines read their inputs during the block the tick computes; kept from
  // block to block until the list is stale.
  TLaneInputPlan lanePlan;
  // The tick's reference form, for tests that compare it with the usual one: every block
  // builds the lane plan afresh and calls every routine entry frame by frame through the
  // list's arrays, as the engine first computed. Under the engine lock.
  bool tickReference = false;
#ifndef NDEBUG
  // A fresh plan beside the kept one, compared at every block in checking builds.
  std::unique_ptr<TLaneInputPlan> freshPlan = std::make_unique<TLaneInputPlan>();
#endif
  TUsageState usage;
  // What the event routines reach beyond the list: MIDI output, buffers, display counter.
  TEventServices events;
  // The delay and sample buffers of the modules; the buffer events of `events`.
  TModuleBuffers moduleBuffers{lock, events};
  // The driver that runs the engine now; set by the driver's constructor, cleared by its
  // destructor (under the lock). Converters reach their driver through it.
  TAudioInOut* driver = nullptr;

 private:
  IPerfClock* clock = nullptr;
  uint64_t timerOverhead = 0;
  std::atomic<int> replayCounter{0};
};

// A core of the default size: the newEngineCore of EngineFactory (engine/engine_face.h).
IEngineCore* NewEngineCore();
// A driver of `kind` for `ensemble`: kind 0 gives the silent driver; every other kind null.
IAudioInOut* NewAudioInOut(int kind, KEnsemble& ensemble);
// The core of an ensemble made by this library's factory.
TEngineCore& EngineCoreOf(KEnsemble& ensemble);
