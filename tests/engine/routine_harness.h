// RoutineHarness: runs audio routines on modules whose entries the test fills by hand.
//
// A test adds the modules it needs (each in an Instrument of the wanted polyphony), then points
// their audio inputs at its own floats and sets state words as the setters would, and runs
// frames through the capture driver's tick, so the routines run exactly as in the engine
// (list order, flush-to-zero and denormals-are-zero). Add every module before connecting
// inputs or setting words: a structure change may rebuild the entries.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

#include "capture_driver.h"
#include "engine/entry_access.h"
#include "model/instr.h"

class RoutineHarness : public CaptureEnsemble {
 public:
  // Engine rate codes used by the tests.
  static constexpr int kRate22050 = 0;
  static constexpr int kRate44100 = 8;
  static constexpr int kRate132300 = 13;

 protected:
  // Long runs must never trip the overload hold, however slow the build.
  RoutineHarness() { Driver().SetMaxUsage(1 << 30); }

  // Sets the engine rate (and its constants) by rate code. Call before adding modules.
  void SetRate(int code) { Driver().SetRate(code); }
  const EngineRateBlock& Rates() { return Core().rates; }

  // A group-0 module of `kind` with `voices` voices (kinds that are always mono get 1).
  KSModul& Add(int kind, int voices = 1) {
    KSModul* parent = nullptr;
    if (voices > 1) {
      parent = &Insert(kGroupInstrument, 0);
      parent->GetInstr().SetVoices(voices, 1, 1);
    }
    KSModul& module = Insert(kGroupProcessing, kind, parent);
    added.push_back(&module);
    // Modules that no wire joins to an output may stay outside the engine: put them in.
    for (KSModul* m : added) {
      if (!m->GetRuntime()) Driver().AddModule(*m);
    }
    EXPECT_NE(module.GetRuntime(), nullptr) << "kind " << kind;
    return module;
  }

  TEntry Entry(const KSModul& module) { return TEntry(Core(), module.GetRuntime()->entry); }
  // State word `word` of `voice`. A word or voice the entry does not have fails the test (and
  // gives a scratch float) instead of reaching into another block.
  float& Word(const KSModul& module, int word, int voice = 0) {
    const CtrlSourceRec& record = *module.GetRuntime();
    if (word < 0 || word >= record.stateValues || voice < 0 || voice >= record.voices) {
      ADD_FAILURE() << module.GetName().CStr() << " has no word " << word << " of voice " << voice;
      return scratch;
    }
    return Core().list.state[record.entry][voice][word];
  }
  // Points audio input `slot` of `voice` (every voice when -1) at `value`.
  void Connect(const KSModul& module, int slot, const float& value, int voice = -1) {
    const int e = module.GetRuntime()->entry;
    for (int v = 0; v < Core().list.voices[e]; ++v) {
      if (voice < 0 || v == voice) Core().list.inputs[e][v][slot] = const_cast<float*>(&value);
    }
    Core().InputsChanged();
  }

  // A float that lives as long as the test, for inputs that stay constant.
  const float& Hold(float value) { return held.emplace_back(value); }

  // Runs `frames` frames through the tick; `everyFrame` (if any) is called after each frame.
  void Run(int frames, const std::function<void()>& everyFrame = {}) {
    if (!everyFrame) {
      for (int done = 0; done < frames; done += kBlock) {
        Driver().RunBlock(static_cast<uint32_t>(std::min(kBlock, frames - done)));
      }
      return;
    }
    for (int f = 0; f < frames; ++f) {
      Driver().RunBlock(1);
      everyFrame();
    }
  }

  // The modules added so far are gone (another ensemble was opened): Add no longer puts them
  // into the engine.
  void ForgetAdded() { added.clear(); }

 private:
  static constexpr int kBlock = 4096;
  std::vector<KSModul*> added;
  std::deque<float> held;  // never moves its elements
  float scratch = 0.0f;
};
