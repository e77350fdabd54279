// The ALSA PCM wave backend.
//
// Devices are the PCM names ALSA hints for the direction (plus "default", always first) that
// accept 16-bit stereo at 44100 Hz; a hinted device that cannot be opened now is not listed.
// Opening is non-blocking (a hardware device that another program holds would otherwise block
// snd_pcm_open) and stays so: each open device has one worker thread that plays or records its
// buffers in order with snd_pcm_writei/readi, waiting in snd_pcm_wait slices of at most
// kWaitMs, so a reset or close is seen within one slice even on a stalled device. The ALSA
// buffer is kept near kBufferUs: the program's own queue of buffers is the delay.
//
// Underruns and overruns are recovered (snd_pcm_recover) and counted. A device that vanishes
// (unplugged, sound server restarted) cannot be recovered: the worker completes every buffer
// it holds, and every later buffer is completed at once, unplayed, so nobody waiting for a
// buffer hangs; choosing the device again opens it anew. ALSA's own messages on stderr are
// silenced.
#include <alsa/asoundlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/kernel/thread_queue.h"
#include "platform/wave/alsa_pcm.h"
#include "platform/wave/wave_backend.h"

namespace {

constexpr unsigned kBufferUs = 20000;
constexpr int kWaitMs = 20;
constexpr char kDefaultDevice[] = "default";

void SilentErrors(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
  static std::once_flag once;
  std::call_once(once, [] { snd_lib_error_set_handler(&SilentErrors); });
}

snd_pcm_t* OpenPcm(std::string_view name, snd_pcm_stream_t stream, int& status) {
  snd_pcm_t* pcm = nullptr;
  status = snd_pcm_open(&pcm, std::string(name).c_str(), stream, SND_PCM_NONBLOCK);
  return status < 0 ? nullptr : pcm;
}

bool Accepts(const std::string& name, snd_pcm_stream_t stream) {
  int status;
  snd_pcm_t* pcm = OpenPcm(name, stream, status);
  if (!pcm) return false;
  const bool accepts = SetWaveFormat(pcm, SND_PCM_ACCESS_RW_INTERLEAVED);
  snd_pcm_close(pcm);
  return accepts;
}

std::vector<std::string> ListDevices(snd_pcm_stream_t stream) {
  SilenceAlsa();
  const char* wanted = stream == SND_PCM_STREAM_PLAYBACK ? "Output" : "Input";
  std::vector<std::string> names = {kDefaultDevice};
  void** hints = nullptr;
  if (snd_device_name_hint(-1, "pcm", &hints) == 0) {
    for (void** hint = hints; *hint; ++hint) {
      char* name = snd_device_name_get_hint(*hint, "NAME");
      char* direction = snd_device_name_get_hint(*hint, "IOID");
      if (name && (!direction || std::strcmp(direction, wanted) == 0) &&
          std::find(names.begin(), names.end(), name) == names.end()) {
        names.push_back(name);
      }
      free(name);
      free(direction);
    }
    snd_device_name_free_hint(hints);
  }
  std::erase_if(names, [stream](const std::string& n) { return !Accepts(n, stream); });
  return names;
}

// One open device and its worker.
class TAlsaDevice final : public IWaveOut, public IWaveIn {
 public:
  TAlsaDevice(snd_pcm_t* pcm, bool output, TThreadQueue& queue)
      : pcm(pcm), output(output), queue(queue), running(output) {
    worker = std::thread([this] { Run(); });
  }

  ~TAlsaDevice() override {
    {
      std::lock_guard lock(mutex);
      closing = true;
    }
    changed.notify_all();
    worker.join();
    snd_pcm_close(pcm);
    FinishAll();
    if (output) queue.Post(kMsgWaveOutClose);
  }

  bool Write(TWaveBuffer& buffer) override { return Queue(buffer); }
  bool AddBuffer(TWaveBuffer& buffer) override { return Queue(buffer); }
  void Pause() override { SetRunning(false); }
  void Restart() override { SetRunning(true); }
  void Start() override { SetRunning(true); }
  void Reset() override {
    std::unique_lock lock(mutex);
    ++resetRequests;
    changed.notify_all();
    changed.wait(lock, [this] { return resetRequests == 0 || closing; });
  }
  int Xruns() const override { return xruns.load(std::memory_order_relaxed); }
  bool IsLost() const override { return lost.load(std::memory_order_relaxed); }

 private:
  bool Queue(TWaveBuffer& buffer) {
    std::lock_guard lock(mutex);
    if (buffer.queued.load() || buffer.bytes < kWaveFrameBytes) return false;
    buffer.done.store(false);
    buffer.queued.store(true);
    held.push_back(&buffer);
    if (lost.load()) {
      FinishLocked();
    } else {
      changed.notify_all();
    }
    return true;
  }

  void SetRunning(bool on) {
    std::lock_guard lock(mutex);
    running = on;
    changed.notify_all();
  }

  // Marks the oldest held buffer done and posts it. Caller holds the mutex.
  void FinishLocked() {
    TWaveBuffer* buffer = held.front();
    held.pop_front();
    buffer->queued.store(false);
    buffer->done.store(true, std::memory_order_release);
    queue.Post(output ? kMsgWaveOutDone : kMsgWaveInData, reinterpret_cast<uintptr_t>(buffer));
  }
  void FinishAll() {
    std::lock_guard lock(mutex);
    while (!held.empty()) FinishLocked();
  }

  // The worker: one buffer at a time, outside the mutex; the buffer stays first in `held`.
  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [this] {
        return closing || resetRequests > 0 || (running && !held.empty() && !lost.load());
      });
      if (closing) return;
      if (resetRequests > 0) {
        snd_pcm_drop(pcm);
        snd_pcm_prepare(pcm);
        while (!held.empty()) FinishLocked();
        resetRequests = 0;
        changed.notify_all();
        continue;
      }
      TWaveBuffer* buffer = held.front();
      lock.unlock();
      const bool whole = Transfer(*buffer);
      lock.lock();
      if (!whole && !lost.load()) continue;  // interrupted by a reset or the close
      if (!held.empty() && held.front() == buffer) FinishLocked();
      if (lost.load()) {
        while (!held.empty()) FinishLocked();
      }
    }
  }

  bool Interrupted() {
    std::lock_guard lock(mutex);
    return closing || resetRequests > 0;
  }

  // Plays or records the whole buffer; false when a reset or the close came first, or the
  // device went away (then `lost` is set).
  bool Transfer(TWaveBuffer& buffer) {
    auto* bytes = reinterpret_cast<uint8_t*>(buffer.data);
    const snd_pcm_uframes_t frames = buffer.bytes / kWaveFrameBytes;
    if (!output) std::memset(bytes, 0, buffer.bytes);
    snd_pcm_uframes_t doneFrames = 0;
    while (doneFrames < frames) {
      if (Interrupted()) return false;
      uint8_t* at = bytes + doneFrames * kWaveFrameBytes;
      const snd_pcm_sframes_t n = output ? snd_pcm_writei(pcm, at, frames - doneFrames)
                                         : snd_pcm_readi(pcm, at, frames - doneFrames);
      if (n >= 0) {
        doneFrames += n;
        continue;
      }
      int status = static_cast<int>(n);
      if (status == -EAGAIN) {
        status = snd_pcm_wait(pcm, kWaitMs);
        if (status >= 0) continue;
      }
      if (status == -EPIPE || status == -ESTRPIPE) xruns.fetch_add(1, std::memory_order_relaxed);
      if (snd_pcm_recover(pcm, status, 1) < 0) {
        lost.store(true);
        return false;
      }
    }
    return true;
  }

  snd_pcm_t* const pcm;
  const bool output;
  TThreadQueue& queue;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<TWaveBuffer*> held;
  bool running;  // an output plays at once, an input from Start on
  bool closing = false;
  int resetRequests = 0;
  std::atomic<bool> lost{false};
  std::atomic<int> xruns{0};
  std::thread worker;
};

class TAlsaWaveBackend final : public IWaveBackend {
 public:
  std::vector<std::string> InputDevices() override { return ListDevices(SND_PCM_STREAM_CAPTURE); }
  std::vector<std::string> OutputDevices() override { return ListDevices(SND_PCM_STREAM_PLAYBACK); }
  std::unique_ptr<IWaveOut> OpenOutput(std::string_view name, TThreadQueue& queue,
                                       std::string& error) override {
    snd_pcm_t* pcm = Open(name, SND_PCM_STREAM_PLAYBACK, error);
    return pcm ? std::make_unique<TAlsaDevice>(pcm, true, queue) : nullptr;
  }
  std::unique_ptr<IWaveIn> OpenInput(std::string_view name, TThreadQueue& queue,
                                     std::string& error) override {
    snd_pcm_t* pcm = Open(name, SND_PCM_STREAM_CAPTURE, error);
    return pcm ? std::make_unique<TAlsaDevice>(pcm, false, queue) : nullptr;
  }

 private:
  static snd_pcm_t* Open(std::string_view name, snd_pcm_stream_t stream, std::string& error) {
    SilenceAlsa();
    int status;
    snd_pcm_t* pcm = OpenPcm(name, stream, status);
    if (pcm && SetWaveFormat(pcm, SND_PCM_ACCESS_RW_INTERLEAVED, kBufferUs)) return pcm;
    if (pcm) snd_pcm_close(pcm);
    error = status == -EBUSY || status == -EAGAIN ? "busy" : "absent";
    return nullptr;
  }
};

}  // namespace

bool SetWaveFormat(snd_pcm_t* pcm, snd_pcm_access_t access, unsigned bufferUs) {
  snd_pcm_hw_params_t* params;
  snd_pcm_hw_params_alloca(&params);
  if (snd_pcm_hw_params_any(pcm, params) < 0 ||
      snd_pcm_hw_params_set_access(pcm, params, access) < 0 ||
      snd_pcm_hw_params_set_format(pcm, params, SND_PCM_FORMAT_S16_LE) < 0 ||
      snd_pcm_hw_params_set_channels(pcm, params, kWaveChannels) < 0 ||
      snd_pcm_hw_params_set_rate(pcm, params, kWaveRate, 0) < 0) {
    return false;
  }
  if (bufferUs == 0) return true;
  unsigned buffer = bufferUs, period = bufferUs / 4;
  snd_pcm_hw_params_set_buffer_time_near(pcm, params, &buffer, nullptr);
  snd_pcm_hw_params_set_period_time_near(pcm, params, &period, nullptr);
  return snd_pcm_hw_params(pcm, params) >= 0;
}

std::unique_ptr<IWaveBackend> NewAlsaWaveBackend() {
  return std::make_unique<TAlsaWaveBackend>();
}
