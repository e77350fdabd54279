// The scripted wave backend.
#include "platform/wave/fake_backend.h"

#include <algorithm>
#include <cassert>

#include "platform/kernel/thread_queue.h"

// One open device of either direction.
class TFakeWaveBackend::TDevice final : public IWaveOut, public IWaveIn {
 public:
  TDevice(TFakeWaveBackend& backend, std::string name, bool output, TThreadQueue& queue,
          TWaveLayout layout)
      : backend(backend), name(std::move(name)), output(output), queue(queue), layout(layout) {}

  // Locks the backend's mutex before Reset, which locks it again; the mutex is recursive, so that
  // works. Reset finishes every held buffer first, so an output posts kMsgWaveOutClose only after
  // the done messages of all its buffers. Leaving `open` last keeps the device visible to
  // scripting calls until it is gone.
  ~TDevice() override {
    std::lock_guard lock(backend.mutex);
    Reset();
    if (output) queue.Post(kMsgWaveOutClose);
    backend.log.push_back(std::string(output ? "close out " : "close in ") + name);
    std::erase(backend.open, this);
  }

  // Both directions queue the same way, so an input's AddBuffer is Write by another name.
  bool Write(TWaveBuffer& buffer) override { return Queue(buffer); }
  bool AddBuffer(TWaveBuffer& buffer) override { return Queue(buffer); }
  void Pause() override { Set(paused, true); }
  void Restart() override { Set(paused, false); }
  void Start() override { Set(started, true); }
  // Finish pops from the front, so buffers are posted oldest first. A partly played front buffer
  // is dropped without reaching `played`. Clearing `playing` makes the next Play wait for
  // StartFrames again.
  void Reset() override {
    std::lock_guard lock(backend.mutex);
    while (!held.empty()) Finish();
    playedInFront = 0;
    playing = false;
  }
  int Xruns() const override { return xruns; }
  int64_t DelayFrames() const override {
    std::lock_guard lock(backend.mutex);
    // The delay starts at -1, so until SetDelay gives 0 or more, the device reports what it holds
    // unplayed.
    return backend.scriptedDelay >= 0 ? backend.scriptedDelay : Unplayed();
  }
  bool IsLost() const override { return lost; }
  TWaveLayout Granted() const override { return layout; }

  // Frames held and not played yet.
  int64_t Unplayed() const {
    // Starts below zero by what the front buffer has already played. Example: held buffers of 256
    // and 512 frames, 100 played, gives 668.
    int64_t frames = -playedInFront;
    for (const TWaveBuffer* buffer : held) frames += buffer->bytes / kWaveFrameBytes;
    return frames;
  }

  // Plays up to `frames` frames in time; the buffers finished.
  int Play(int frames) {
    // An output that is not playing starts only once it holds StartFrames. With a play-ahead of
    // 1024 and no buffer size, it needs 1024 frames held.
    if (!playing && Unplayed() >= StartFrames(layout)) playing = true;
    int finished = 0;
    while (playing && frames > 0) {
      if (held.empty()) {  // ran dry: waits for the play-ahead again
        // Only an output that was playing counts an underrun; one still waiting for its play-ahead
        // does not.
        ++xruns;
        playing = false;
        break;
      }
      const TWaveBuffer& buffer = *held.front();
      const int64_t length = buffer.bytes / kWaveFrameBytes;
      // Takes the rest of the front buffer or the frames left, whichever is fewer. Example: front
      // of 256 frames with 100 played, 200 frames asked: 156 finish it and 44 go on to the next
      // buffer.
      const int64_t now = std::min<int64_t>(length - playedInFront, frames);
      playedInFront += now;
      frames -= static_cast<int>(now);
      if (playedInFront == length) {
        playedInFront = 0;
        PlayFront();
        ++finished;
      }
    }
    return finished;
  }

  // Adds the oldest held buffer to what was played, and finishes it.
  void PlayFront() {
    const TWaveBuffer& buffer = *held.front();
    // `data` holds int16_t, so bytes / 2 is the sample count; both channels are appended
    // interleaved.
    backend.played.insert(backend.played.end(), buffer.data, buffer.data + buffer.bytes / 2);
    Finish();
  }

  // Marks the oldest held buffer done and posts it.
  void Finish() {
    TWaveBuffer* buffer = held.front();
    held.pop_front();
    // `queued` is cleared before the release store of `done`, so a thread that reads done with
    // acquire also sees the buffer unqueued. The buffer's address then goes out as wParam.
    buffer->queued.store(false);
    buffer->done.store(true, std::memory_order_release);
    queue.Post(output ? kMsgWaveOutDone : kMsgWaveInData, reinterpret_cast<uintptr_t>(buffer));
  }

  TFakeWaveBackend& backend;
  const std::string name;
  const bool output;
  TThreadQueue& queue;
  const TWaveLayout layout;
  std::deque<TWaveBuffer*> held;
  bool paused = false;
  bool started = false;
  bool playing = false;       // an output playing in time (PlayFrames)
  int64_t playedInFront = 0;  // frames of the oldest held buffer played so far
  std::atomic<bool> lost{false};
  std::atomic<int> xruns{0};

 private:
  // The flags are set under the backend's mutex because CompleteOutputs, CompleteInputs and
  // PlayFrames read them under it.
  void Set(bool& flag, bool value) {
    std::lock_guard lock(backend.mutex);
    flag = value;
  }
  bool Queue(TWaveBuffer& buffer) {
    std::lock_guard lock(backend.mutex);
    // A buffer still queued, or shorter than one frame, is refused and left untouched. A 6-byte
    // buffer is accepted, and Unplayed counts it as 1 frame.
    if (buffer.queued.load() || buffer.bytes < kWaveFrameBytes) return false;
    buffer.done.store(false);
    buffer.queued.store(true);
    held.push_back(&buffer);
    // A lost device posts each new buffer back at once, unplayed. Lose's Reset emptied `held`, so
    // the front that Finish pops is this buffer.
    if (lost) Finish();
    return true;
  }
};

TFakeWaveBackend::TFakeWaveBackend(std::vector<std::string> inputs,
                                   std::vector<std::string> outputs)
    : inputs(std::move(inputs)), outputs(std::move(outputs)) {}

// Every device must be destroyed before its backend, since each keeps a reference to it and
// removes itself from `open`.
TFakeWaveBackend::~TFakeWaveBackend() {
  assert(open.empty());
}

void TFakeWaveBackend::SetInputDevices(std::vector<std::string> names) {
  std::lock_guard lock(mutex);
  inputs = std::move(names);
}

void TFakeWaveBackend::SetOutputDevices(std::vector<std::string> names) {
  std::lock_guard lock(mutex);
  outputs = std::move(names);
}

void TFakeWaveBackend::FailOpen(std::string_view name, std::string error) {
  std::lock_guard lock(mutex);
  // An empty error removes the entry, so the name opens again when it is listed.
  if (error.empty()) {
    failing.erase(std::string(name));
  } else {
    failing[std::string(name)] = std::move(error);
  }
}

void TFakeWaveBackend::Exclusive(std::string a, std::string b) {
  std::lock_guard lock(mutex);
  // A pair is unordered: CanOpen checks it in both directions, and nothing is removed later.
  exclusive.emplace_back(std::move(a), std::move(b));
}

int TFakeWaveBackend::CompleteOutputs(int count) {
  std::lock_guard lock(mutex);
  int finished = 0;
  for (TDevice* device : open) {
    if (!device->output || device->paused) continue;
    // A negative count has no limit. `finished` adds up across all devices.
    for (int i = 0; (count < 0 || i < count) && !device->held.empty(); ++i, ++finished) {
      device->PlayFront();
    }
  }
  return finished;
}

int TFakeWaveBackend::CompleteInputs(int count, const std::vector<int16_t>& source) {
  std::lock_guard lock(mutex);
  int finished = 0;
  // `next` carries over across buffers and devices, so the source continues where the last buffer
  // stopped. Example: 3 samples and two 4-sample buffers give s0 s1 s2 s0, then s1 s2 s0 s1.
  size_t next = 0;
  for (TDevice* device : open) {
    if (device->output || !device->started) continue;
    for (int i = 0; (count < 0 || i < count) && !device->held.empty(); ++i, ++finished) {
      TWaveBuffer& buffer = *device->held.front();
      for (uint32_t s = 0; s < buffer.bytes / 2; ++s) {
        buffer.data[s] = source.empty() ? 0 : source[next++ % source.size()];
      }
      device->Finish();
    }
  }
  return finished;
}

int TFakeWaveBackend::PlayFrames(int frames) {
  std::lock_guard lock(mutex);
  int finished = 0;
  for (TDevice* device : open) {
    if (device->output && !device->paused) finished += device->Play(frames);
  }
  return finished;
}

void TFakeWaveBackend::SetDelay(int64_t frames) {
  std::lock_guard lock(mutex);
  scriptedDelay = frames;
}

int64_t TFakeWaveBackend::OutputDelay() const {
  std::lock_guard lock(mutex);
  // Returns the delay of the output opened earliest among those still open.
  for (const TDevice* device : open) {
    if (device->output) return device->DelayFrames();
  }
  return 0;
}

void TFakeWaveBackend::Lose(std::string_view name) {
  std::lock_guard lock(mutex);
  // Removing the name from both lists makes later opens fail with "absent". `lost` is set before
  // Reset, so anything queued afterwards is finished at once.
  std::erase(inputs, name);
  std::erase(outputs, name);
  for (TDevice* device : open) {
    if (device->name != name) continue;
    device->lost = true;
    device->Reset();
  }
}

void TFakeWaveBackend::AddXruns(int count) {
  std::lock_guard lock(mutex);
  // `xruns` is atomic, so Xruns() can read it without the mutex.
  for (TDevice* device : open) device->xruns += count;
}

std::vector<int16_t> TFakeWaveBackend::Played() const {
  std::lock_guard lock(mutex);
  return played;
}

int TFakeWaveBackend::HeldOutputs() const {
  std::lock_guard lock(mutex);
  int held = 0;
  for (const TDevice* device : open) held += device->output ? device->held.size() : 0;
  return held;
}

int TFakeWaveBackend::HeldInputs() const {
  std::lock_guard lock(mutex);
  int held = 0;
  for (const TDevice* device : open) held += device->output ? 0 : device->held.size();
  return held;
}

std::vector<std::string> TFakeWaveBackend::Log() const {
  std::lock_guard lock(mutex);
  return log;
}

void TFakeWaveBackend::ClearLog() {
  std::lock_guard lock(mutex);
  log.clear();
}

std::vector<std::string> TFakeWaveBackend::InputDevices() {
  std::lock_guard lock(mutex);
  return inputs;
}

std::vector<std::string> TFakeWaveBackend::OutputDevices() {
  std::lock_guard lock(mutex);
  return outputs;
}

bool TFakeWaveBackend::CanOpen(const std::vector<std::string>& devices, std::string_view name,
                               std::string& error) {
  // Open calls this with the mutex held. A FailOpen entry wins over exclusivity, and exclusivity
  // wins over absence. Exclusivity compares names of open devices of either direction.
  const auto isOpen = [this](std::string_view other) {
    return std::any_of(open.begin(), open.end(), [&](TDevice* d) { return d->name == other; });
  };
  const auto blocked = [&](const std::pair<std::string, std::string>& pair) {
    return (pair.first == name && isOpen(pair.second)) ||
           (pair.second == name && isOpen(pair.first));
  };
  if (auto f = failing.find(name); f != failing.end()) {
    error = f->second;
  } else if (std::any_of(exclusive.begin(), exclusive.end(), blocked)) {
    error = "busy";
  } else if (std::find(devices.begin(), devices.end(), name) == devices.end()) {
    error = "absent";
  } else {
    return true;
  }
  return false;
}

std::unique_ptr<TFakeWaveBackend::TDevice> TFakeWaveBackend::Open(bool output,
                                                                  std::string_view name,
                                                                  TThreadQueue& queue,
                                                                  std::string& error,
                                                                  TWaveLayout layout) {
  std::lock_guard lock(mutex);
  const std::string line = (output ? "open out " : "open in ") + std::string(name);
  // Only the list of the direction asked is searched, so a name listed only as an input is
  // "absent" as an output.
  if (!CanOpen(output ? outputs : inputs, name, error)) {
    log.push_back(line + " failed: " + error);
    return nullptr;
  }
  log.push_back(line);
  auto device = std::make_unique<TDevice>(*this, std::string(name), output, queue, layout);
  // Records only the layout of an open that succeeded, even if that output has since closed.
  if (output) outputLayout = layout;
  // `open` holds a raw pointer; the device's destructor erases it before the memory goes.
  open.push_back(device.get());
  return device;
}

TWaveLayout TFakeWaveBackend::OutputLayout() const {
  std::lock_guard lock(mutex);
  return outputLayout;
}

std::unique_ptr<IWaveOut> TFakeWaveBackend::OpenOutput(std::string_view name, TThreadQueue& queue,
                                                       std::string& error, TWaveLayout layout) {
  // The unique_ptr<TDevice> converts to IWaveOut through the public base; OpenInput does the same
  // for IWaveIn.
  return Open(true, name, queue, error, layout);
}

std::unique_ptr<IWaveIn> TFakeWaveBackend::OpenInput(std::string_view name, TThreadQueue& queue,
                                                     std::string& error, TWaveLayout layout) {
  return Open(false, name, queue, error, layout);
}
