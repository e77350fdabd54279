// KMidiThread: the MIDI input thread of an ensemble.
//
// All MIDI input arrives here as thread messages: the open input devices post every short
// message they receive (kMsgMidiData), and so does the computer keyboard (keyboard_notes.h).
// The thread dispatches each one to the instruments that receive its channel (notes, pedals,
// aftertouch, controllers, program changes, pitch bend; MIDI learn) and to the clock-driven
// sources (clock, start, continue, stop).
//
// Inputs are remembered by device name, at most 10, in the order chosen; slots are positions
// in that list. Before any choice is made (at the first start) the thread opens device 0 and
// the internal port "Zandorine internal Midiport" and remembers what opened. The internal
// port's own sequencer port exists only between the driver messages 0x4001 (after opening) and
// 0x4002 (before closing).
//
// Concurrency: the thread takes the engine lock for each message it dispatches, never while it
// waits for one, so a user-interface edit bracket and a dispatch never overlap and no message
// is lost meanwhile. It never opens an edit bracket and never touches a window: redraws,
// snapshot-changed notices, switch moves and learnt controllers go to the ensemble's UI mailbox
// by module id. Stop is cooperative (a flag, the end message 1076, then a join).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine_face.h"
#include "model/midi_link.h"
#include "platform/kernel/thread_queue.h"
#include "platform/midi/midi_backend.h"

class KEnsemble;
class KInstr;
class TMidiOut;

class KMidiThread final : public IMidiThread {
 public:
  static constexpr int kMaxInputs = 10;

  // `backend` must outlive the thread. No inputs are open and the thread is not running yet.
  KMidiThread(KEnsemble& ensemble, IMidiBackend& backend);
  // Stops the thread when it runs.
  ~KMidiThread() override;
  KMidiThread(const KMidiThread&) = delete;
  KMidiThread& operator=(const KMidiThread&) = delete;

  void Destroy() override { delete this; }
  // Starts the thread (user-interface thread), after dropping whatever the queue still holds
  // from before. Nothing while it runs.
  void Start() override;
  // Closes every input, then (mode 0 or 1) opens the remembered ones and lifts the thread to
  // time-critical priority where the process may use it. User-interface thread.
  void OpenInputs(int mode) override;
  // Sends 0x4002 to every open input, then closes it. User-interface thread.
  void CloseInputs();
  // Closes the inputs, asks the thread to end and waits for it. Never with the engine lock
  // held (the thread may be waiting for it). User-interface thread.
  void Stop() override;
  bool IsRunning() const { return thread.joinable(); }

  // Posts one packed short message as an input device would; false when the queue is full.
  // Any thread, also under the engine lock; never blocks.
  bool PostMidi(uint32_t msg) { return queue.Post(kMsgMidiData, 0, static_cast<intptr_t>(msg)); }
  TThreadQueue& GetQueue() { return queue; }

  // The remembered inputs (names), none while no choice has been made. Setting keeps the first
  // place of each name, at most 10 names. User-interface thread.
  const std::optional<std::vector<std::string>>& GetRememberedInputs() const { return remembered; }
  void SetRememberedInputs(std::vector<std::string> names);
  // The names of the inputs open now, in slot order. User-interface thread.
  std::vector<std::string> GetOpenInputs() const;
  // The input devices that can be opened now, each opened and closed again to find out. With
  // the inputs closed (CloseInputs), so that none is refused for being open already.
  // User-interface thread.
  std::vector<std::string> AvailableInputs();

  // Dispatches one packed short message exactly as the thread does, taking the engine lock
  // for it. The thread's own loop; tests call it directly.
  void Dispatch(uint32_t msg);

 private:
  struct TSlot {
    std::string name;
    std::unique_ptr<IMidiInput> input;
  };

  void Run();
  // Opens `name` into the next slot; false (and no slot) when it does not open or is open
  // already.
  bool OpenSlot(const std::string& name);
  void DispatchSystem(uint32_t status);
  void DispatchToInstrument(KInstr& instrument, int kind, int data1, int data2);

  KEnsemble& ensemble;
  IMidiBackend& backend;
  TThreadQueue queue;
  std::vector<TSlot> slots;
  std::optional<std::vector<std::string>> remembered;
  std::atomic<bool> stopRequested{false};
  std::thread thread;
};

// The MIDI thread and output of an ensemble that AttachMidi equipped.
KMidiThread& MidiThreadOf(KEnsemble& ensemble);
TMidiOut& MidiOutOf(KEnsemble& ensemble);
