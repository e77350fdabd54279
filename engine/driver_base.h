// TAudioInOut: the synthesis engine, and the base class of every audio driver.
//
// The engine part is implemented once here: the processing list operations, the tick, the
// run state, the usage measure and the rates. A driver derives from it, supplies its channel
// counts and its twelve sample-format converters (the routines of the Audio In and Audio Out
// kinds), implements the six device operations and calls ProcessBlock from its audio thread.
//
// Everything that must outlive a driver lives in the ensemble's TEngineCore (engine_core.h),
// which the driver reaches through its ensemble.
//
// Threads: ProcessBlock runs in the driver's audio thread (or the host's). Everything else is
// called by the user-interface thread (AddModule and RemoveModule also by the MIDI thread for
// a switch it moves); operations that change the list, the rates or the run state take the
// engine lock. The device operations may be called with the engine lock held: DevicePause,
// DeviceResume and DeviceRateChanged must never wait for the audio thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/engine_core.h"
#include "engine/routine_table.h"
#include "model/audio_in_out.h"

class TAudioInOut : public virtual IAudioInOut {
 public:
  static constexpr int kRateFactors = 6;  // converters for 0.5, 0.75, 1, 1.5, 2, 3
  // Frames of the usage window after which the tick checks the limit.
  static constexpr uint64_t kEvaluateFrames = 100000;
  // ResetUsage checks the limit first when the window holds more frames than this.
  static constexpr uint64_t kResetEvaluateFrames = 15000;

  TAudioInOut(const TAudioInOut&) = delete;
  TAudioInOut& operator=(const TAudioInOut&) = delete;

  // --- IAudioInOut, implemented once for every driver -------------------------------------
  void StartAudio() override;
  void StopAudio() override;
  int Suspend() override;
  void Resume() override;
  bool IsSuspended() const override;
  void SetRate(int code) override;
  int GetRate() const override;
  bool IsInputFirst() const override;
  bool IsOutputLast() const override;
  const ModuleDescriptor* GetAudioInDescriptor() const override;
  const ModuleDescriptor* GetAudioOutDescriptor() const override;
  bool TakeInputClipFlag() override;
  bool TakeOutputClipFlag() override;
  void ResetUsage() override;
  bool IsOverloaded() const override;
  float GetUsage() const override;
  float GetEntryUsage(int entry) const override;
  bool IsMeasuring() const override;
  void SetMeasuring(bool on) override;
  void EndMeasureHold() override;
  bool TakeOverloadNotice() override;
  void SetMaxUsage(int percent) override;
  int GetMaxUsage() const override;
  bool AddModule(KSModul& module) override;
  void RemoveModule(KSModul& module) override;
  void OrderEntries(std::span<KSModul* const> treeOrder) override;
  void Destroy() override { delete this; }
  void SaveKindAndDelete() override;

  // --- Engine ------------------------------------------------------------------------------
  // The tick: computes one block of GetBlockLength() frames, under the engine lock, with
  // denormals flushed. No allocation, no lock beyond the one, no virtual call per voice.
  // Audio thread.
  void ProcessBlock();
  // The same block, unless `stop` is raised while it waits for the engine lock: then it gives
  // up and returns false, having touched nothing. For device threads whose owner stops them
  // while holding the lock. Audio thread.
  bool ProcessBlockUnless(const std::atomic<bool>& stop);
  // The same block, unless another thread keeps the engine lock longer than `maxWait`: then
  // it returns false, having touched nothing. For device callbacks that skip a block while an
  // edit holds the lock, but not for the microseconds a MIDI dispatch takes it. Audio thread.
  bool TryProcessBlock(std::chrono::nanoseconds maxWait);
  // Frames of the next block; the driver sets it before each ProcessBlock.
  void SetBlockLength(uint32_t frames) { blockLength = frames; }
  uint32_t GetBlockLength() const { return blockLength; }

  // Gives every routine entry of `module` the routine `routine` (buffers install the variant
  // that fits their loop mode). A null routine changes nothing: the tick calls the routine of
  // every routine entry. Takes the engine lock.
  void SetModuleRoutine(KSModul& module, AudioRoutine routine);
  // The routine slot of group-0 kind `index` for this driver (the converters at 113 and
  // 114); null for kinds without a routine and for indices outside the table.
  AudioRoutine GetRoutineSlot(int index) const;
  float GetRateFactor() const { return core.usage.rateFactor.load(std::memory_order_relaxed); }

  TEngineCore& GetCore() const { return core; }
  KEnsemble& GetEnsemble() const { return ensemble; }

 protected:
  // Reads "MaxUsage" (default 90), fills the routine table, resets the rate scale, and
  // becomes the core's current driver.
  explicit TAudioInOut(KEnsemble& ensemble);
  // Writes "MaxUsage" back; the core forgets the driver.
  ~TAudioInOut() override;

  // The driver's converters, indexed by rate factor (0.5 .. 3): output converters become the
  // Audio Out routine, input converters the Audio In routine. Null where the driver has none.
  void SetConverters(const AudioRoutine output[kRateFactors],
                     const AudioRoutine input[kRateFactors]);
  // The rate a driver starts at, with its derived constants and the converters of its factor
  // (call after SetConverters). StartAudio then sets the ensemble's own rate code.
  void SetStartRate(float rate, float factor);
  // The value the Audio Out's output history starts with at the low rates.
  void SetOutputHistoryStart(float value) { outputHistoryStart = value; }
  // SetRate's step that turns a rate code into the engine rate, the factor and the converter
  // pair, with the Audio In and Audio Out out of the list and the engine lock held; SetRate
  // mutes, refreshes and recomputes around it. A driver whose rates follow its host overrides it.
  virtual void ApplyRateCode(int code);

  // --- Device operations, one set per driver -----------------------------------------------
  virtual void DeviceStart() = 0;
  virtual void DeviceStop() = 0;
  virtual void DevicePause() = 0;
  virtual void DeviceResume() = 0;
  virtual void DeviceRateChanged() = 0;
  // The block is computed (called by the tick when the output converter does not end it).
  virtual void DeviceBlockDone() = 0;

 private:
  bool AddModuleLocked(KSModul& module);
  int ChoosePlace(const KSModul& module, AudioRoutine routine) const;
  void ForgetDestination(const CtrlSourceRec& record);
  float*** NewInputs(int voices, int inputs);
  TStateBlock NewState(int voices, int words);
  void FreeState(const TStateBlock& state);
  void InitState(const KSModul& module, const TStateBlock& state, int voices, int words);
  void SetUpKind(KSModul& module, int entry);
  // A note-remote panel element leaving while its key holds it is remembered; coming back
  // after the key went up meanwhile, it takes the position the key's release gives it.
  bool IsOutputLastLocked() const;
  void RunBlockLocked();
  void PreparePlan();
  void RunFrames(uint32_t frames);
  void RunMeasured(uint32_t frames);
  void AccountBlock(uint32_t frames, uint64_t start, uint64_t end);
  double UsagePercent(uint64_t ticks) const;
  void EvaluateUsage();
  std::atomic<bool>& MeasuringChoice();  // under the engine lock

  KEnsemble& ensemble;
  TEngineCore& core;
  AudioRoutine outputConverters[kRateFactors] = {};
  AudioRoutine inputConverters[kRateFactors] = {};
  AudioRoutine routineSlots[kAudioRoutineSlots] = {};
  uint32_t blockLength = 0;
  float outputHistoryStart = 0.0f;
  // Module ids of the note-remote elements that left the engine while their key held them.
};
