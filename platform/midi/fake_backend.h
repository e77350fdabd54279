// TFakeMidiBackend: a scripted MIDI backend for tests.
//
// A test names the devices, says which opens and sends fail, plays bytes into an input as a
// device would, and reads back a log of what the code under test did with the devices. Input
// reaches the code under test through the same thread queue and the same kMsgMidiData messages
// as with the sequencer. The virtual input behaves as the sequencer's does: it can be open only
// once at a time, and bytes played into it arrive only between kMidiDrvCreatePort and
// kMidiDrvRemovePort.
//
// Log lines, in the order the calls were made:
//   "open in <name>", "open in <name> failed", "driver in <name> 0x4001", "close in <name>",
//   "open out <name>", "open out <name> failed", "send <name> 0x00403C90",
//   "send <name> 0x00403C90 failed", "close out <name>"
// (messages as 8 upper-case hex digits).
//
// Thread-safe: devices may be scripted, opened, played into and read from any thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/midi/midi_backend.h"

class TFakeMidiBackend final : public IMidiBackend {
 public:
  TFakeMidiBackend(std::vector<std::string> inputs = {}, std::vector<std::string> outputs = {});
  // Every input and output opened from the fake must be closed before it goes (asserted).
  ~TFakeMidiBackend() override;

  // Replaces the device lists; inputs and outputs already open stay open.
  void SetInputDevices(std::vector<std::string> names);
  void SetOutputDevices(std::vector<std::string> names);
  // From now on, opening a device of this name fails (inputs and outputs).
  void FailOpen(std::string_view name);
  // From now on, sends to outputs of this name fail.
  void FailSends(std::string_view name);

  // Plays raw MIDI bytes into every open input named `device`, cut into short messages as a
  // device would (running status, real-time bytes, system exclusive skipped; each call starts
  // afresh). Returns how many messages were posted; 0 when no such input listens.
  size_t Inject(std::string_view device, const std::vector<uint8_t>& bytes);

  std::vector<std::string> Log() const;
  void ClearLog();

  std::vector<std::string> InputDevices() override;
  std::vector<std::string> OutputDevices() override;
  std::unique_ptr<IMidiInput> OpenInput(std::string_view name, TThreadQueue& queue) override;
  std::unique_ptr<IMidiOutput> OpenOutput(std::string_view name) override;

 private:
  class TInput;
  class TOutput;

  // Callers hold `mutex`.
  void Note(std::string line);
  bool CanOpen(const std::vector<std::string>& devices, std::string_view name) const;
  bool IsInternalOpen() const;

  mutable std::mutex mutex;
  std::vector<std::string> inputDevices;
  std::vector<std::string> outputDevices;
  std::set<std::string, std::less<>> failingOpens;
  std::set<std::string, std::less<>> failingSends;
  std::vector<TInput*> openInputs;
  int openOutputs = 0;
  std::vector<std::string> log;
};
