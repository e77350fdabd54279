// A stand-in engine for tests of the structure tree, which link the model only.
//
// TFakeEngine keeps a plain list of the modules it was given, with a record each, and counts
// the calls the tree makes; TFakeDriver answers the driver questions from TFakeSettings.
// FakeFactory() makes ensembles with them. Single-threaded use only.
#pragma once

#include <algorithm>
#include <mutex>
#include <vector>

#include "model/audio_in_out.h"
#include "model/ensemble.h"
#include "model/instr.h"
#include "model/smodul.h"

struct TFakeSettings {
  int inputs = 2;
  int outputs = 2;
  int capacity = 999;  // entries the engine accepts
  int kind = kDriverNone;
};

inline TFakeSettings& FakeSettings() {
  static TFakeSettings settings;
  return settings;
}

class TFakeEngine final : public IEngineCore {
 public:
  int LockAudio() override {
    mutex.lock();
    maxNesting = std::max(maxNesting, ++nesting);
    ++locks;
    return nesting;
  }
  void UnlockAudio() override {
    --nesting;
    mutex.unlock();
  }
  void Destroy() override { delete this; }
  SetterRoutine GetSetter(int) const override {
    return [](CtrlSourceRec*, int, float) {};
  }
  void BeginReplay() override { ++replaying; }
  void EndReplay() override { --replaying; }
  bool IsReplaying() const override { return replaying != 0; }

  int replaying = 0;
  std::recursive_mutex mutex;
  int nesting = 0;
  int maxNesting = 0;
  int locks = 0;
  std::vector<KSModul*> entries;  // in the order they were added
  int resetBuffers = 0;
};

class TFakeDriver final : public IAudioInOut {
 public:
  explicit TFakeDriver(KEnsemble& ensemble)
      : engine(static_cast<TFakeEngine&>(ensemble.GetEngineCore())), settings(FakeSettings()) {}

  const ModuleDescriptor* GetAudioInDescriptor() const override {
    return AudioInDriverDescriptor();
  }
  const ModuleDescriptor* GetAudioOutDescriptor() const override {
    return AudioOutDriverDescriptor(settings.outputs);
  }
  int GetKind() const override { return settings.kind; }
  void StartAudio() override {}
  void StopAudio() override {}
  int Suspend() override { return ++suspended; }
  void Resume() override { --suspended; }
  bool IsSuspended() const override { return suspended > 0; }
  int GetNumOutputs() const override { return settings.outputs; }
  int GetNumInputs() const override { return settings.inputs; }
  void EnableInput(int) override {}
  void EnableOutput(int) override {}
  void DisableInput(int) override {}
  void DisableOutput(int) override {}
  void ResetBuffers() override { ++engine.resetBuffers; }
  bool HasBoardRates() const override { return false; }
  void SetRate(int code) override { rate = code; }
  int GetRate() const override { return rate; }
  bool IsInputFirst() const override { return false; }
  bool IsOutputLast() const override { return false; }
  bool TakeInputClipFlag() override { return false; }
  bool TakeOutputClipFlag() override { return false; }
  void ResetUsage() override {}
  bool IsOverloaded() const override { return false; }
  float GetUsage() const override { return 0.0f; }
  float GetEntryUsage(int entry) const override { return entry + 0.25f; }
  bool IsMeasuring() const override { return measuring; }
  void SetMeasuring(bool on) override { measuring = on; }
  void EndMeasureHold() override {}
  bool TakeOverloadNotice() override { return false; }
  void SetMaxUsage(int) override {}
  int GetMaxUsage() const override { return 90; }
  bool HasSettings() const override { return false; }
  void ShowSettings() override {}
  void Destroy() override { delete this; }
  void SaveKindAndDelete() override { delete this; }

  bool AddModule(KSModul& module) override {
    if (module.GetRuntime() || static_cast<int>(engine.entries.size()) >= settings.capacity) {
      return false;
    }
    auto* record = new CtrlSourceRec;
    record->entry = static_cast<int>(engine.entries.size());
    record->voices = module.IsMono() ? 1 : module.GetInstr().GetVoices();
    record->module = &module;
    module.SetRuntime(record);
    engine.entries.push_back(&module);
    return true;
  }
  void RemoveModule(KSModul& module) override {
    CtrlSourceRec* record = module.GetRuntime();
    if (!record) return;
    engine.entries.erase(std::find(engine.entries.begin(), engine.entries.end(), &module));
    for (size_t e = 0; e < engine.entries.size(); ++e) {
      engine.entries[e]->GetRuntime()->entry = static_cast<int>(e);
    }
    module.SetRuntime(nullptr);
    delete record;
  }

  bool measuring = false;

 private:
  TFakeEngine& engine;
  const TFakeSettings settings;
  int suspended = 0;
  int rate = 6;
};

inline const TEngineFactory& FakeFactory() {
  static constexpr TEngineFactory factory{[]() -> IEngineCore* { return new TFakeEngine; },
                                          [](int kind, KEnsemble& ensemble) -> IAudioInOut* {
                                            return kind == kDriverNone ? new TFakeDriver(ensemble)
                                                                       : nullptr;
                                          }};
  return factory;
}
