// A stand-in engine for tests of the structure tree, which link the model only.
//
// TFakeEngine keeps a plain list of the modules it was given, with a record each (with real
// input and state blocks), counts the calls the tree makes and logs every setter call;
// TFakeDriver answers the driver questions from TFakeSettings.
// FakeFactory() makes ensembles with them. Single-threaded use only.
#pragma once

#include <algorithm>
#include <array>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

#include "model/audio_in_out.h"
#include "model/ensemble.h"
#include "model/instr.h"
#include "model/sample_store.h"
#include "model/smodul.h"

struct TFakeSettings {
  int inputs = 2;
  int outputs = 2;
  int capacity = 999;  // entries the engine accepts
  int kind = kDriverNone;
  bool boardRates = false;  // the port offers the board's rate list
};

inline TFakeSettings& FakeSettings() {
  static TFakeSettings settings;
  return settings;
}

// A runtime record with its own input and state blocks.
struct TFakeRecord : CtrlSourceRec {
  void Allocate() {
    inputBlock.assign(static_cast<size_t>(voices) * audioInputs, silentValue);
    stateBlock.assign(TStateBlock::FloatsFor(voices, stateValues), 0.0f);
    for (int v = 0; v < voices; ++v) {
      inputRows.push_back(inputBlock.data() + static_cast<size_t>(v) * audioInputs);
    }
    inputs = audioInputs > 0 ? inputRows.data() : nullptr;
    state = stateValues > 0 ? TStateBlock::Of(stateBlock.data(), stateValues) : TStateBlock{};
  }
  std::vector<float*> inputBlock;
  std::vector<float> stateBlock;
  std::vector<float**> inputRows;
};

// Every setter call the model makes, with the setter's number.
struct TSetterCall {
  CtrlSourceRec* record;
  int voice;
  float value;
  int index;
  bool editOpen;   // an edit bracket of the record's ensemble was open
  bool replaying;  // the replay counter was raised
};

inline std::vector<TSetterCall>& FakeSetterCalls() {
  static std::vector<TSetterCall> calls;
  return calls;
}

template <int Index>
void FakeSetter(CtrlSourceRec* record, int voice, float value) {
  const bool editOpen = record->module && record->module->GetOwner().IsEditOpen();
  const bool replaying = record->engine && record->engine->IsReplaying();
  FakeSetterCalls().push_back({record, voice, value, Index, editOpen, replaying});
}

// One distinct routine per setter number, so fan-out entries show which setter they call.
template <int... Index>
constexpr std::array<SetterRoutine, sizeof...(Index)> FakeSetterTable(
    std::integer_sequence<int, Index...>) {
  return {&FakeSetter<Index>...};
}
inline constexpr auto kFakeSetters = FakeSetterTable(std::make_integer_sequence<int, 125>());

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
  SetterRoutine GetSetter(int index) const override {
    return index >= 0 && index < static_cast<int>(kFakeSetters.size()) ? kFakeSetters[index]
                                                                       : &FakeSetter<-1>;
  }
  void BeginReplay() override { ++replaying; }
  void EndReplay() override { --replaying; }
  bool IsReplaying() const override { return replaying != 0; }
  ISampleStore& GetSampleStore() override { return NullSampleStore(); }

  int replaying = 0;
  float silentValue = 0.0f;
  std::recursive_mutex mutex;
  int nesting = 0;
  int maxNesting = 0;
  int locks = 0;
  std::vector<KSModul*> entries;  // in the order they were added
  int resetBuffers = 0;
  int orders = 0;  // OrderEntries calls: one per rebuild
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
  bool HasBoardRates() const override { return settings.boardRates; }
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
  void ShowSettings(int) override {}
  void Destroy() override { delete this; }
  void SaveKindAndDelete() override { delete this; }

  // Records get real input and state blocks, so tests can follow what the ports point at.
  bool AddModule(KSModul& module) override {
    if (module.GetRuntime() || static_cast<int>(engine.entries.size()) >= settings.capacity) {
      return false;
    }
    auto* record = new TFakeRecord;
    record->entry = static_cast<int>(engine.entries.size());
    record->voices = module.IsMono() ? 1 : module.GetInstr().GetVoices();
    record->module = &module;
    record->eventOutputs = std::min(module.GetEventRecords(), kMaxEventRecords);
    record->audioInputs = module.GetAudioInputs();
    record->stateValues = module.GetStateValues();
    record->silentValue = &engine.silentValue;
    record->engine = &engine;
    // The source fields start from the module, as the engine's own records do.
    record->lowValue = module.GetLowValue();
    record->highValue = module.GetHighValue();
    record->number = module.GetCtrlNumber();
    record->option = module.GetSourceOption();
    record->position = module.GetStoredPosition();
    record->positionTable = module.GetPositionTable();
    record->valueTable = module.GetValueTable();
    record->Allocate();
    module.SetRuntime(record);
    engine.entries.push_back(&module);
    return true;
  }
  void RemoveModule(KSModul& module) override {
    CtrlSourceRec* record = module.GetRuntime();
    if (!record) return;
    engine.entries.erase(std::find(engine.entries.begin(), engine.entries.end(), &module));
    Renumber();
    module.SetRuntime(nullptr);
    delete static_cast<TFakeRecord*>(record);
  }
  // Tree order, with modules the model did not name kept behind.
  void OrderEntries(std::span<KSModul* const> treeOrder) override {
    ++engine.orders;
    std::vector<KSModul*> ordered;
    for (KSModul* m : treeOrder) {
      if (std::find(engine.entries.begin(), engine.entries.end(), m) != engine.entries.end()) {
        ordered.push_back(m);
      }
    }
    for (KSModul* m : engine.entries) {
      if (std::find(ordered.begin(), ordered.end(), m) == ordered.end()) ordered.push_back(m);
    }
    engine.entries = ordered;
    Renumber();
  }

  bool measuring = false;

 private:
  void Renumber() {
    for (size_t e = 0; e < engine.entries.size(); ++e) {
      engine.entries[e]->GetRuntime()->entry = static_cast<int>(e);
    }
  }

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
