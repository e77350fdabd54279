// TSetterBench: runtime records made by hand on a bare engine core, for tests of the event
// routines, with no ensemble, tree or wiring.
//
// Every record gets exactly the state words and input slots asked for, each voice's words
// fenced by guard words, and input slots that read values the test sets. Wires are made by
// filling the fan-out arrays directly. TRecordingSetter stands for a destination: its
// routine records every call.
//
// TRecordingMidiOut and TRecordingBuffers replace the engine's MIDI output and buffer seam and
// record what the setters hand them. Single-threaded.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_core.h"
#include "model/catalogue.h"

class TSetterBench {
 public:
  static constexpr float kGuard = -12345.0f;

  // A core at 44100 Hz with its rate constants.
  TSetterBench();
  ~TSetterBench();
  TSetterBench(const TSetterBench&) = delete;
  TSetterBench& operator=(const TSetterBench&) = delete;

  // A new record at the end of the list: `voices` voices of `stateWords` state words (0.0)
  // and `inputs` input slots (each reading 0.0), `eventOutputs` event outputs.
  CtrlSourceRec& Make(int voices, int stateWords, int inputs, int eventOutputs);
  // The same with the counts of a catalogue kind.
  CtrlSourceRec& Make(const ModuleDescriptor& kind, int voices);

  TVoiceState State(const CtrlSourceRec& record, int voice);
  // Audio input k of `voice` reads `value` from now on.
  void SetInput(const CtrlSourceRec& record, int voice, int k, float value);
  // Input slot k of `voice` points at `address` (buffer memory of delays and tapes).
  void SetSlot(const CtrlSourceRec& record, int voice, int k, float* address);
  float* Slot(const CtrlSourceRec& record, int voice, int k);
  // Adds `to`'s `routine` to event output `output` of `from`.
  static void Connect(CtrlSourceRec& from, int output, CtrlSourceRec& to, SetterRoutine routine);
  // True while every guard word around every voice's state is untouched.
  bool GuardsIntact() const;

  TEngineCore core;

 private:
  struct TEntry;
  TEntry& EntryOf(const CtrlSourceRec& record) const;

  std::vector<std::unique_ptr<TEntry>> entries;
};

// One call of a setter.
struct TSetterCall {
  const CtrlSourceRec* record;
  int voice;
  float value;
  bool operator==(const TSetterCall&) const = default;
};

// The calls of Routine, in order (cleared by Clear).
struct TRecordingSetter {
  static void Routine(CtrlSourceRec* record, int voice, float value);
  static std::vector<TSetterCall>& Calls();
  static void Clear() { Calls().clear(); }
};

// Messages as three bytes each (status with channel, data 1, data 2), port 0 checked.
class TRecordingMidiOut final : public IMidiOutSink {
 public:
  int SendChannel(const CtrlSourceRec&) override { return channel; }
  void SendController(int port, int ch, int controller, int value) override {
    Record(port, 0xB0 + ch, controller, value);
  }
  void SendPolyAT(int port, int ch, int note, int pressure) override {
    Record(port, 0xA0 + ch, note, pressure);
  }
  void SendPitchBend(int port, int ch, int low, int high) override {
    Record(port, 0xE0 + ch, low, high);
  }
  void SendNoteOn(int port, int ch, int note, int velocity) override {
    Record(port, 0x90 + ch, note, velocity);
  }

  int channel = 0;  // what SendChannel answers (-1: the instrument receives none)
  std::vector<std::array<int, 3>> messages;
  std::vector<int> ports;

 private:
  void Record(int port, int status, int data1, int data2) {
    ports.push_back(port);
    messages.push_back({status, data1, data2});
  }
};

// The buffer seam's calls as text, e.g. "start 2", "start-at 1 250", "freeze 1".
class TRecordingBuffers final : public IBufferEvents {
 public:
  void StartSample(CtrlSourceRec&, int voice) override;
  void StartSampleAt(CtrlSourceRec&, int voice, float startMs) override;
  void StartLoopSampleAt(CtrlSourceRec&, int voice, float startMs) override;
  void SetLoopStart(CtrlSourceRec&, int voice, float ms) override;
  void SetLoopLength(CtrlSourceRec&, int voice, float ms) override;
  void SetFreeze(CtrlSourceRec&, bool on) override;

  std::vector<std::string> calls;
};
