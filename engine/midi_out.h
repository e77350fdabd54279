// TMidiOut: the MIDI output of an ensemble.
//
// MIDI-out modules (from the audio, MIDI or user-interface thread), sources with "Panel to MIDI
// Out" or "Remote to MIDI Out" and snapshot recall send short messages to the output ports the
// user chose. A send only packs the message and pushes it into a bounded queue: the push never
// blocks and never allocates, so it is safe under the engine lock and in the audio thread. When
// the queue is full the message is dropped and counted. One writer thread owns the device
// handles: it takes the messages out, sends each to its port (port 0: every chosen port in
// order), raises the MIDI activity flag after a successful send and counts failed sends. Port
// changes (open, close, a new choice) are commands that the writer carries out in turn with
// the messages, so no send can race a port that closes.
//
// The chosen ports are remembered by name in the settings "MidiOut1" to "MidiOut10": read at
// construction (a name whose device is absent or cannot be opened stays chosen as a closed
// port, so its port number and its setting survive), written back at destruction. A device
// chosen twice keeps both ports and settings, but is opened once and sent to once.
//
// Threads: sends from any thread; the port operations, construction and destruction from the
// user-interface thread, never with the engine lock held (they wait for the writer).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/midi_out_sink.h"
#include "model/midi_link.h"
#include "platform/kernel/thread_queue.h"
#include "platform/midi/midi_backend.h"

class TEngineCore;

class TMidiOut final : public IMidiOut {
 public:
  static constexpr size_t kQueueCapacity = 1024;

  // Reads the chosen ports from the settings and starts the writer; the ports stay closed
  // until OpenPorts. `backend` must outlive the output. `activity` is raised by every
  // successful send. With `core`, the output becomes the MIDI-out modules' sink until it is
  // destroyed.
  TMidiOut(IMidiBackend& backend, TMidiActivity& activity, TEngineCore* core = nullptr);
  // Writes the chosen ports' names to the settings, stops the writer and closes the ports.
  ~TMidiOut() override;
  TMidiOut(const TMidiOut&) = delete;
  TMidiOut& operator=(const TMidiOut&) = delete;

  void Destroy() override { delete this; }
  void OpenPorts() override;
  void ClosePorts() override;
  TMidiPortList EnumPorts() override;
  TMidiPortList GetPortList() const override;
  void SetPortList(const TMidiPortList& ports) override;

  int SendController(int port, int channel, int controller, int value) override;
  int SendProgramChange(int port, int channel, int program) override;
  int SendPitchBend(int port, int channel, int low, int high) override;
  int SendNoteOn(int port, int channel, int note, int velocity) override;
  int SendNoteOff(int port, int channel, int note, int velocity) override;
  int SendPolyAT(int port, int channel, int note, int pressure) override;

  // Queues one packed short message for `port`: 1 when queued, 0 when dropped or the port is
  // out of range. Any thread; never blocks.
  int SendShort(int port, uint32_t msg);

  // The MIDI-out modules' view of this output.
  IMidiOutSink& Sink() { return sink; }

  // Messages dropped because the queue was full, and sends that a port refused (or that went
  // to a port that is not open). Any thread.
  uint64_t DroppedSends() const;
  uint64_t FailedSends() const { return failedSends.load(std::memory_order_relaxed); }
  // Returns once the writer has handled every message queued before the call. Port-operation
  // rules apply; for tests and orderly shutdown.
  void Flush();

 private:
  // The MIDI-out modules send on their instrument's first receive channel.
  class TSink final : public IMidiOutSink {
   public:
    explicit TSink(TMidiOut& out) : out(out) {}
    int SendChannel(const CtrlSourceRec& record) override;
    void SendController(int port, int channel, int controller, int value) override;
    void SendPolyAT(int port, int channel, int note, int pressure) override;
    void SendPitchBend(int port, int channel, int low, int high) override;
    void SendNoteOn(int port, int channel, int note, int velocity) override;

   private:
    TMidiOut& out;
  };

  // A chosen port as the writer holds it. A device chosen more than once is opened by its
  // first port only; the later ones send through that one, so no message reaches it twice.
  struct TPort {
    std::string name;
    std::unique_ptr<IMidiOutput> output;  // null while closed, and in a port that shares
    int sharedWith = -1;                  // the earlier port of the same device, or -1
  };

  void ReadChosenPorts();
  void WriteChosenPorts() const;
  // The writer's ports for the chosen list, all closed.
  void MakePorts();
  // The port that holds the device of port i (0-based).
  TPort& DeviceOf(size_t i) { return ports[ports[i].sharedWith < 0 ? i : ports[i].sharedWith]; }
  // Runs `work` on the writer thread after every message queued before, and waits for it.
  void RunOnWriter(const std::function<void()>& work);
  void Run();
  void RunPendingCommand();
  void Deliver(int port, uint32_t msg);
  bool SendTo(TPort& port, uint32_t msg);
  void AttachTo(TEngineCore* newCore);

  IMidiBackend& backend;
  TMidiActivity& activity;
  TEngineCore* core = nullptr;
  TSink sink{*this};
  TThreadQueue queue{kQueueCapacity};
  std::atomic<int> chosenCount{0};
  std::atomic<uint64_t> failedSends{0};
  // Posts of a command's wake-up that found the queue full: the queue counts them as dropped,
  // but they are retried and no message is lost.
  std::atomic<uint64_t> wakeRetries{0};

  // The chosen list as the user interface sees it (user-interface thread; open flags written
  // by the writer while the caller waits for it).
  TMidiPortList chosen;
  // The ports with their handles: writer thread only.
  std::vector<TPort> ports;
  bool stopping = false;  // writer thread only

  std::mutex callerMutex;  // one command at a time
  std::mutex commandMutex;
  std::condition_variable commandDone;
  const std::function<void()>* command = nullptr;  // guarded by commandMutex
  std::thread writer;
};

// The ensemble's MIDI output with its chosen ports opened.
TMidiOut* NewMidiOut(IMidiBackend& backend, TMidiActivity& activity, TEngineCore* core);
