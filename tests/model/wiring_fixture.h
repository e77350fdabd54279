// A small structure-building fixture for the wiring, bracket and record tests of the model:
// an ensemble on the fake engine, a prompter that records every box (and whether the engine
// lock was held when it came), and helpers to insert and wire modules.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/prompter.h"
#include "fake_engine.h"
#include "model/kind_ids.h"
#include "model/ports.h"
#include "model/wire.h"
#include "tests/support/tstr_printer.h"

// Catalogue kinds the tests build with.
namespace kind {
constexpr int kAudioAdd2 = kIndexAdd2;       // "+": audio in 0..1, poly audio out
constexpr int kEventAdd2 = kIndexEventAdd2;  // "+": event in 0..1 (setters 3, 4), poly event out
constexpr int kEventToAudio = kIndexEventToAudio;  // "E/A": event in (setter 11), poly audio out
constexpr int kSaw = kIndexSawtooth;  // "Sawtooth": P (event, setter 119), A (audio); poly out
constexpr int kStaticDelay = kIndexStaticDelay;  // "Static Delay": Dly (event), In (audio); out
constexpr int kVoiceCombiner = kIndexVoiceCombiner;
constexpr int kTape = kIndexTapedeck1;  // "Tapedeck 1", a sink; in-port 3 records
constexpr int kAudioLamp = kIndexAudioLamp;
constexpr int kEventLamp = kIndexEventLamp;
constexpr int kAudioOut = kIndexAudioOut;
// Group 1.
constexpr int kFader = kSourceFader;
constexpr int kButton = kSourceButton;
// Terminals (index = the kind of the port they make).
constexpr int kPolyAudioTerminal = kTerminalPolyAudio;
constexpr int kPolyEventTerminal = kTerminalPolyEvent;
// Switches (group 7).
constexpr int kAudioSwitch2 = kSwitchAudio2;
constexpr int kEventSwitch2 = kSwitchEvent2;
}  // namespace kind

// The text of an error box without the blank line and pending error text that follow it.
inline std::string Message(const std::string& box) {
  return box.substr(0, box.find("\n\n"));
}

class RecordingPrompter final : public IPrompter {
 public:
  explicit RecordingPrompter(TFakeEngine* engine) : engine(engine) {}
  int MessageBox(const TStr& text, const TStr&, unsigned) override {
    texts.push_back(text.CStr());
    lockedWhenShown = lockedWhenShown || (engine && engine->nesting > 0);
    return IDOK;
  }
  TFakeEngine* engine;
  std::vector<std::string> texts;
  bool lockedWhenShown = false;
};

class WiringFixture : public ::testing::Test {
 protected:
  WiringFixture() : ensemble(FakeFactory()), prompter(&Engine()) {
    previous = SetPrompter(&prompter);
    FakeSetterCalls().clear();
  }
  ~WiringFixture() override {
    SetPrompter(previous);
    FakeSettings() = {};
  }

  TFakeEngine& Engine() { return static_cast<TFakeEngine&>(ensemble.GetEngineCore()); }
  KSModul& Root() { return ensemble.GetRoot(); }

  // Inserts kind (group, index) into `parent` (the root when none); terminals at their edge.
  KSModul& Add(int group, int index, KSModul* parent = nullptr) {
    const int placement = group == kGroupInTerminal    ? kPlaceInTerminal
                          : group == kGroupOutTerminal ? kPlaceOutTerminal
                                                       : kPlaceAtNewChild;
    KSModul* m = (parent ? parent : &Root())->InsertModule(group, index, placement, false);
    EXPECT_NE(m, nullptr) << group << "/" << index;
    return *m;
  }
  KSModul& Add0(int index, KSModul* parent = nullptr) { return Add(0, index, parent); }
  KSModul& AddAudioOut() {
    KSModul& out = Add0(kind::kAudioOut);
    ensemble.SetAudioOut(&out);
    return out;
  }

  // Connects out-port `out` of `from` to in-port `in` of `to`; true when connected.
  static bool Wire(KSModul& from, int out, KSModul& to, int in) {
    return to.GetInPort(in)->Connect(*from.GetOutPort(out)) == 0;
  }

  bool InEngine(const KSModul& m) {
    return std::find(Engine().entries.begin(), Engine().entries.end(), &m) !=
           Engine().entries.end();
  }
  static std::vector<KOutPort*> Resolved(const KInPort& port) {
    std::vector<KOutPort*> result;
    for (int i = 0; i < port.GetResolvedCount(); ++i) result.push_back(port.GetResolvedSource(i));
    return result;
  }
  static std::vector<CtrlSourceRec*> Destinations(const KSModul& source, int slot = 0) {
    const EventFanOut& fan = source.GetRuntime()->fanOut[slot];
    return std::vector<CtrlSourceRec*>(fan.destinations, fan.destinations + fan.count);
  }

  KEnsemble ensemble;
  RecordingPrompter prompter;
  IPrompter* previous = nullptr;
};
