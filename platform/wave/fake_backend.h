// TFakeWaveBackend: a scripted wave backend for tests.
//
// A test names the devices, makes opens fail ("busy" or "absent"), and plays the devices' part
// by hand: CompleteOutputs finishes the oldest played buffers, CompleteInputs fills the oldest
// recording buffers with given samples; both mark them done and post the same messages into
// the same queue the ALSA backend does; a device's buffer is the size it was asked for. Lose makes
// a device vanish: it completes everything it holds and every later buffer at once, as the ALSA
// backend does. PlayFrames plays instead as a device does in time, frame by frame: an output
// starts once it holds its play-ahead (StartFrames), underruns when it runs dry, and starts
// again once it holds the play-ahead again; its delay is what it holds unplayed (SetDelay
// scripts one instead). A log records the opens and closes ("open out <name>", "open in <name>
// failed: busy", "close out <name>", ...).
//
// Thread-safe: the code under test may run its pump in another thread.
#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/wave/wave_backend.h"

class TFakeWaveBackend final : public IWaveBackend {
 public:
  TFakeWaveBackend(std::vector<std::string> inputs = {}, std::vector<std::string> outputs = {});
  ~TFakeWaveBackend() override;

  void SetInputDevices(std::vector<std::string> names);
  void SetOutputDevices(std::vector<std::string> names);
  // From now on opening `name` (either direction) fails with `error` ("busy" or "absent");
  // an empty error lets it open again.
  void FailOpen(std::string_view name, std::string error = "busy");
  // From now on `a` and `b` cannot be open at the same time: opening one while the other is
  // open fails with "busy" (a card without full duplex).
  void Exclusive(std::string a, std::string b);

  // Finishes up to `count` of the oldest buffers each open output holds (all when negative)
  // unless it is paused; returns how many were finished.
  int CompleteOutputs(int count = -1);
  // Records into up to `count` of the oldest buffers of every started input: each sample
  // comes from `source` in turn (repeated), or 0 when it is empty.
  int CompleteInputs(int count = -1, const std::vector<int16_t>& source = {});
  // The device named `name` vanishes (both directions).
  void Lose(std::string_view name);
  // Adds `count` underruns to every open device.
  void AddXruns(int count);
  // Every open output that is not paused plays `frames` frames of what it holds, as a device
  // does in the time they take; one that runs dry while playing underruns. Returns the buffers
  // finished.
  int PlayFrames(int frames);
  // From now on every output reports a delay of `frames` (negative: what it holds unplayed).
  void SetDelay(int64_t frames);
  // The delay the first open output reports; 0 when none is open.
  int64_t OutputDelay() const;

  // Samples played so far by outputs (concatenated, in completion order).
  std::vector<int16_t> Played() const;
  // Buffers each open output / input holds now.
  int HeldOutputs() const;
  int HeldInputs() const;
  std::vector<std::string> Log() const;
  void ClearLog();

  std::vector<std::string> InputDevices() override;
  std::vector<std::string> OutputDevices() override;
  // The layout the last output was opened with.
  TWaveLayout OutputLayout() const;

  std::unique_ptr<IWaveOut> OpenOutput(std::string_view name, TThreadQueue& queue,
                                       std::string& error, TWaveLayout layout = {}) override;
  std::unique_ptr<IWaveIn> OpenInput(std::string_view name, TThreadQueue& queue, std::string& error,
                                     TWaveLayout layout = {}) override;

  class TDevice;

 private:
  friend class TDevice;
  bool CanOpen(const std::vector<std::string>& devices, std::string_view name, std::string& error);
  std::unique_ptr<TDevice> Open(bool output, std::string_view name, TThreadQueue& queue,
                                std::string& error, TWaveLayout layout);

  mutable std::recursive_mutex mutex;
  std::vector<std::string> inputs;
  std::vector<std::string> outputs;
  std::map<std::string, std::string, std::less<>> failing;
  std::vector<std::pair<std::string, std::string>> exclusive;
  std::vector<TDevice*> open;
  std::vector<int16_t> played;
  std::vector<std::string> log;
  TWaveLayout outputLayout;
  int64_t scriptedDelay = -1;
};
