// Test helpers for the MIDI path: an ensemble with the capture driver whose MIDI runs over the
// scripted backend, a mailbox that records what the MIDI thread hands over, and recording
// source handlers.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "capture_driver.h"
#include "engine/midi_out.h"
#include "engine/midi_thread.h"
#include "model/ensemble.h"
#include "model/instr.h"
#include "model/smodul.h"
#include "platform/midi/fake_backend.h"

// Every request posted to the user-interface thread, as text: "redraw 7", "snapshot 3",
// "switch 9", "learn 3 74". Any thread.
class TRecordingMailbox final : public IUiMailbox {
 public:
  bool PostRedraw(uint32_t id) override { return Note("redraw " + std::to_string(id)); }
  bool PostSnapshotChanged(uint32_t id) override { return Note("snapshot " + std::to_string(id)); }
  bool PostSwitchMove(uint32_t id) override { return Note("switch " + std::to_string(id)); }
  bool PostLearntController(uint32_t id, int controller) override {
    return Note("learn " + std::to_string(id) + " " + std::to_string(controller));
  }

  // Takes every request posted so far.
  std::vector<std::string> Take() {
    std::lock_guard lock(mutex);
    return std::exchange(requests, {});
  }
  // The requests other than redraws, taken.
  std::vector<std::string> TakeWithoutRedraws() {
    std::vector<std::string> kept;
    for (std::string& r : Take()) {
      if (!r.starts_with("redraw")) kept.push_back(std::move(r));
    }
    return kept;
  }

 private:
  bool Note(std::string request) {
    std::lock_guard lock(mutex);
    requests.push_back(std::move(request));
    return true;
  }

  std::mutex mutex;
  std::vector<std::string> requests;
};

// The backend is a base so that it outlives the ensemble, whose MIDI closes its devices.
struct TFakeMidiHolder {
  TFakeMidiBackend fake{{"Keys:1", "Pads:1", kInternalMidiPortName}, {"Synth:1", "Drums:1"}};
};

// An ensemble with the capture driver and the MIDI path over the scripted backend (thread not
// started), with the recording mailbox attached.
class MidiEnsemble : protected TFakeMidiHolder, public CaptureEnsemble {
 protected:
  MidiEnsemble() {
    AttachMidi(ensemble, fake);
    ensemble.SetUiMailbox(&mailbox);
  }
  ~MidiEnsemble() override { ensemble.SetUiMailbox(nullptr); }

  KMidiThread& Thread() { return MidiThreadOf(ensemble); }
  // An Instrument in the root that receives `channel`.
  KSModul& InsertInstrument(int channel) {
    KSModul& instrument = Insert(kGroupInstrument, 0);
    instrument.GetInstr().AddReceiveChannel(channel);
    return instrument;
  }
  // Output word 0 of `voice` of a module in the engine.
  float Output(const KSModul& module, int voice = 0) {
    const CtrlSourceRec* record = module.GetRuntime();
    EXPECT_NE(record, nullptr);
    return record ? List().state[record->entry][voice][0] : 0.0f;
  }
  void Dispatch(uint32_t status, uint32_t data1 = 0, uint32_t data2 = 0) {
    Thread().Dispatch(status | data1 << 8 | data2 << 16);
  }

  TRecordingMailbox mailbox;
};

// Waits up to two seconds for `done`; false on time-out.
inline bool WaitFor(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
