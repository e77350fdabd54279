// The ALSA PCM wave backend.
//
// Devices are the PCM names ALSA hints for the direction (plus "default", always first) that
// accept 16-bit stereo at 44100 Hz; a hinted device that cannot be opened now is not listed.
// Opening is non-blocking (a hardware device that another program holds would otherwise block
// snd_pcm_open) and stays so. Each open device has one worker thread, which raises itself to
// real-time priority where the system (or rtkit) grants it before it takes any buffer.
//
// An output's ALSA buffer is as large as the opener asks (the whole play-ahead), its period no
// shorter than asked, and its wake-up (avail_min, which a sound server's plug-in asks the
// server for as its cycle) is ServerCycleFrames of what was granted. The worker hands the
// buffers' frames to ALSA as far as its buffer takes them, and finishes a buffer only when the
// device has played it: when the frames handed over less the device's delay (snd_pcm_delay,
// which counts what the sound server still holds too) have passed the buffer's end. Between
// two looks it sleeps until the oldest buffer is due, at most kWaitMs. An input records its
// buffers in order with snd_pcm_readi, waiting in snd_pcm_wait slices of at most kWaitMs; so a
// reset or close is seen within one slice.
//
// Underruns and overruns are recovered (snd_pcm_recover) and counted; frames handed over
// before an underrun count as played. An output starts (again) only once it holds the opener's
// play-ahead (ALSA's start threshold, StartFrames), so after an underrun it does not play on
// with one block queued against a sound server's longer cycle. The delay the device reports
// is kept at every look, as the time it runs dry, for DelayFrames, which reads it without a
// lock. A device that vanishes (unplugged, sound server restarted) or fails to take frames (a
// file device on a full disk, a pipe whose reader ended) cannot be recovered: it is lost. The
// worker completes every buffer it holds, and every later buffer is completed at once, unplayed,
// so nobody waiting for a buffer hangs; choosing the device again opens it anew. The worker
// blocks SIGPIPE and closes the PCM itself, so a dead pipe only fails the write. Streaming
// allocates nothing: the held buffers are a fixed ring.
// ALSA's own messages on stderr are silenced.
#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/kernel/thread_queue.h"
#include "platform/wave/alsa_pcm.h"
#include "platform/wave/wave_backend.h"
#include "platform/wave/wave_queue.h"

namespace {

constexpr int kWaitMs = 20;
constexpr int64_t kNsPerSecond = 1000000000;
constexpr char kDefaultDevice[] = "default";
// The layout of an opener that asks for none: 5-ms periods, a 200-ms buffer.
constexpr TWaveLayout kDefaultLayout{224, 8820, 0};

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
  TAlsaDevice(snd_pcm_t* pcm, bool output, TThreadQueue& queue, uint32_t aheadFrames)
      : pcm(pcm),
        output(output),
        queue(queue),
        running(output),
        granted(GrantedLayout(pcm, aheadFrames)) {
    worker = std::thread([this] {
      LiftThisThread();
      this->output ? RunOutput() : RunInput();
    });
  }

  ~TAlsaDevice() override {
    {
      std::lock_guard lock(mutex);
      closing = true;
    }
    changed.notify_all();
    worker.join();  // the worker closes the PCM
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
  // The delay last read, less what has played since while the stream ran (a frame begun
  // counts as unplayed).
  int64_t DelayFrames() const override {
    const int64_t dry = dryAt.load(std::memory_order_acquire);
    if (dry == 0) return delayFrames.load(std::memory_order_relaxed);
    const int64_t left = dry - NowNs();
    return left > 0 ? (left * kWaveRate + kNsPerSecond - 1) / kNsPerSecond : 0;
  }
  bool IsLost() const override { return lost.load(std::memory_order_relaxed); }
  TWaveLayout Granted() const override { return granted; }

 private:
  bool Queue(TWaveBuffer& buffer) {
    std::lock_guard lock(mutex);
    if (buffer.queued.load() || buffer.bytes < kWaveFrameBytes) return false;
    if (!held.Push(&buffer)) return false;
    buffer.done.store(false);
    buffer.queued.store(true);
    if (lost.load()) {
      FinishLocked();
    } else {
      pushed = true;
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
    TWaveBuffer* buffer = held.PopFront();
    buffer->queued.store(false);
    buffer->done.store(true, std::memory_order_release);
    queue.Post(output ? kMsgWaveOutDone : kMsgWaveInData, reinterpret_cast<uintptr_t>(buffer));
  }
  void FinishAll() {
    std::lock_guard lock(mutex);
    while (!held.Empty()) FinishLocked();
  }

  // The worker's turn at a reset request or a lost device; false when it must end. Caller
  // holds the mutex.
  bool Settle() {
    if (closing) return false;
    if (resetRequests > 0) {
      snd_pcm_drop(pcm);
      snd_pcm_prepare(pcm);
      while (!held.Empty()) FinishLocked();
      resetRequests = 0;
      changed.notify_all();
    }
    if (lost.load()) {
      while (!held.Empty()) FinishLocked();
    }
    return true;
  }

  bool HasWork() const { return running && !held.Empty() && !lost.load(); }

  // Recovers from an ALSA error; false (and the device lost) when it cannot be.
  bool Recover(int status) {
    if (status == -EPIPE || status == -ESTRPIPE) xruns.fetch_add(1, std::memory_order_relaxed);
    if (snd_pcm_recover(pcm, status, 1) >= 0) return true;
    lost.store(true);
    return false;
  }

  void RunOutput() {
    TSigPipeGuard guard;
    std::unique_lock lock(mutex);
    while (Settle()) {
      if (!HasWork()) {
        changed.wait(lock, [this] { return closing || resetRequests > 0 || HasWork(); });
        continue;
      }
      pushed = false;
      lock.unlock();
      const bool streamed = Hand();
      const uint64_t played = PlayedFrames();
      lock.lock();
      if (!streamed || lost.load()) continue;
      const size_t finished = held.PlayedBuffers(played);
      for (size_t i = 0; i < finished; ++i) FinishLocked();
      if (held.Empty()) continue;
      changed.wait_for(lock, UntilDue(played),
                       [this] { return closing || resetRequests > 0 || pushed; });
    }
    lock.unlock();
    snd_pcm_drop(pcm);
    snd_pcm_close(pcm);
  }

  // Hands the held buffers' frames to ALSA as far as its buffer takes them; false when a
  // reset or the close came first, or the device was lost.
  bool Hand() {
    for (;;) {
      uint32_t doneFrames;
      TWaveBuffer* buffer;
      {
        std::lock_guard lock(mutex);
        if (closing || resetRequests > 0) return false;
        buffer = held.NextToWrite(doneFrames);
      }
      if (!buffer) return true;
      const snd_pcm_sframes_t n = snd_pcm_writei(pcm, buffer->data + doneFrames * kWaveChannels,
                                                 buffer->bytes / kWaveFrameBytes - doneFrames);
      if (n == -EAGAIN) return true;  // ALSA's buffer is full
      if (n < 0) {
        if (!Recover(static_cast<int>(n))) return false;
        continue;
      }
      std::lock_guard lock(mutex);
      held.Wrote(static_cast<uint32_t>(n));
    }
  }

  // Frames of the stream the device has played: those handed over less its delay. After an
  // underrun everything handed over was played or dropped.
  uint64_t PlayedFrames() {
    uint64_t written;
    {
      std::lock_guard lock(mutex);
      written = held.WrittenFrames();
    }
    snd_pcm_sframes_t delay = 0;
    const int status = snd_pcm_delay(pcm, &delay);
    if (status < 0) {
      SeeDelay(0, false);
      Recover(status);
      return written;
    }
    const auto pending = static_cast<uint64_t>(std::max<snd_pcm_sframes_t>(delay, 0));
    SeeDelay(static_cast<int64_t>(pending), snd_pcm_state(pcm) == SND_PCM_STATE_RUNNING);
    return written - std::min(pending, written);
  }

  // Publishes the delay just read for DelayFrames, without a lock: a running stream as the time
  // it runs dry, a stopped one as its frames (stored first, so a reader that sees it stopped
  // reads frames at least as new).
  void SeeDelay(int64_t frames, bool running) {
    delayFrames.store(frames, std::memory_order_relaxed);
    dryAt.store(running ? NowNs() + frames * kNsPerSecond / kWaveRate : 0,
                std::memory_order_release);
  }

  static int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

  // How long until the oldest held buffer has played, within 1 ms .. kWaitMs. Mutex held.
  std::chrono::microseconds UntilDue(uint64_t played) const {
    const uint64_t end = held.FrontEnd();
    const auto us = static_cast<int64_t>((end > played ? end - played : 0) * 1000000 / kWaveRate);
    return std::chrono::microseconds(std::clamp<int64_t>(us, 1000, kWaitMs * 1000));
  }

  void RunInput() {
    std::unique_lock lock(mutex);
    while (Settle()) {
      if (!HasWork()) {
        changed.wait(lock, [this] { return closing || resetRequests > 0 || HasWork(); });
        continue;
      }
      TWaveBuffer* buffer = held.Front();
      lock.unlock();
      const bool whole = Record(*buffer);
      lock.lock();
      if (whole && held.Front() == buffer) FinishLocked();
    }
    lock.unlock();
    snd_pcm_close(pcm);
  }

  bool Interrupted() {
    std::lock_guard lock(mutex);
    return closing || resetRequests > 0;
  }

  // Records the whole buffer; false when a reset or the close came first, or the device went
  // away (then `lost` is set).
  bool Record(TWaveBuffer& buffer) {
    auto* bytes = reinterpret_cast<uint8_t*>(buffer.data);
    const snd_pcm_uframes_t frames = buffer.bytes / kWaveFrameBytes;
    std::memset(bytes, 0, buffer.bytes);
    snd_pcm_uframes_t doneFrames = 0;
    while (doneFrames < frames) {
      if (Interrupted()) return false;
      const snd_pcm_sframes_t n =
          snd_pcm_readi(pcm, bytes + doneFrames * kWaveFrameBytes, frames - doneFrames);
      if (n >= 0) {
        doneFrames += n;
        continue;
      }
      int status = static_cast<int>(n);
      if (status == -EAGAIN) {
        status = snd_pcm_wait(pcm, kWaitMs);
        if (status >= 0) continue;
      }
      if (!Recover(status)) return false;
    }
    return true;
  }

  snd_pcm_t* const pcm;
  const bool output;
  TThreadQueue& queue;
  std::mutex mutex;
  std::condition_variable changed;
  TWaveQueue held;
  bool running;         // an output plays at once, an input from Start on
  bool pushed = false;  // a buffer came since the worker last looked
  bool closing = false;
  int resetRequests = 0;
  std::atomic<bool> lost{false};
  std::atomic<int> xruns{0};
  // The device's delay as the worker last read it (SeeDelay).
  std::atomic<int64_t> delayFrames{0};
  std::atomic<int64_t> dryAt{0};  // steady-clock ns when a running stream plays out; 0: stopped
  const TWaveLayout granted;
  std::thread worker;
};

class TAlsaWaveBackend final : public IWaveBackend {
 public:
  std::vector<std::string> InputDevices() override { return ListDevices(SND_PCM_STREAM_CAPTURE); }
  std::vector<std::string> OutputDevices() override { return ListDevices(SND_PCM_STREAM_PLAYBACK); }
  std::unique_ptr<IWaveOut> OpenOutput(std::string_view name, TThreadQueue& queue,
                                       std::string& error, TWaveLayout layout) override {
    snd_pcm_t* pcm = Open(name, SND_PCM_STREAM_PLAYBACK, layout, error);
    return pcm ? std::make_unique<TAlsaDevice>(pcm, true, queue, layout.aheadFrames) : nullptr;
  }
  std::unique_ptr<IWaveIn> OpenInput(std::string_view name, TThreadQueue& queue, std::string& error,
                                     TWaveLayout layout) override {
    snd_pcm_t* pcm = Open(name, SND_PCM_STREAM_CAPTURE, layout, error);
    return pcm ? std::make_unique<TAlsaDevice>(pcm, false, queue, layout.aheadFrames) : nullptr;
  }

 private:
  static snd_pcm_t* Open(std::string_view name, snd_pcm_stream_t stream, TWaveLayout layout,
                         std::string& error) {
    SilenceAlsa();
    if (layout.periodFrames == 0) layout.periodFrames = kDefaultLayout.periodFrames;
    if (layout.bufferFrames == 0) layout.bufferFrames = kDefaultLayout.bufferFrames;
    int status;
    snd_pcm_t* pcm = OpenPcm(name, stream, status);
    if (pcm && SetWaveFormat(pcm, SND_PCM_ACCESS_RW_INTERLEAVED, &layout)) return pcm;
    if (pcm) snd_pcm_close(pcm);
    error = status == -EBUSY || status == -EAGAIN ? "busy" : "absent";
    return nullptr;
  }
};

}  // namespace

TWaveLayout GrantedLayout(snd_pcm_t* pcm, uint32_t aheadFrames) {
  snd_pcm_uframes_t buffer = 0, period = 0;
  if (snd_pcm_get_params(pcm, &buffer, &period) < 0) return {0, 0, aheadFrames};
  return {static_cast<uint32_t>(period), static_cast<uint32_t>(buffer), aheadFrames};
}

bool SetWaveFormat(snd_pcm_t* pcm, snd_pcm_access_t access, const TWaveLayout* layout) {
  snd_pcm_hw_params_t* params;
  snd_pcm_hw_params_alloca(&params);
  if (snd_pcm_hw_params_any(pcm, params) < 0 ||
      snd_pcm_hw_params_set_access(pcm, params, access) < 0 ||
      snd_pcm_hw_params_set_format(pcm, params, SND_PCM_FORMAT_S16_LE) < 0 ||
      snd_pcm_hw_params_set_channels(pcm, params, kWaveChannels) < 0 ||
      snd_pcm_hw_params_set_rate(pcm, params, kWaveRate, 0) < 0) {
    return false;
  }
  if (!layout) return true;
  // A refused minimum leaves the parameters as they were; the nearest value is taken then.
  snd_pcm_uframes_t period = layout->periodFrames;
  int dir = 0;
  snd_pcm_hw_params_set_period_size_min(pcm, params, &period, &dir);
  period = layout->periodFrames;
  dir = 0;
  snd_pcm_hw_params_set_period_size_near(pcm, params, &period, &dir);
  snd_pcm_uframes_t buffer = layout->bufferFrames;
  snd_pcm_hw_params_set_buffer_size_min(pcm, params, &buffer);
  buffer = layout->bufferFrames;
  snd_pcm_hw_params_set_buffer_size_near(pcm, params, &buffer);
  if (snd_pcm_hw_params(pcm, params) < 0) return false;
  snd_pcm_hw_params_get_period_size(params, &period, &dir);
  snd_pcm_hw_params_get_buffer_size(params, &buffer);
  const TWaveLayout granted{static_cast<uint32_t>(period), static_cast<uint32_t>(buffer),
                            layout->aheadFrames};
  snd_pcm_sw_params_t* software;
  snd_pcm_sw_params_alloca(&software);
  snd_pcm_sw_params_current(pcm, software);
  // An output waits for its play-ahead before it plays, at the start and after an underrun.
  const bool playback = snd_pcm_stream(pcm) == SND_PCM_STREAM_PLAYBACK;
  snd_pcm_sw_params_set_start_threshold(pcm, software, playback ? StartFrames(granted) : 1);
  // A sound server's plug-in takes the wake-up as the cycle it asks the server for.
  snd_pcm_sw_params_set_avail_min(pcm, software, ServerCycleFrames(granted));
  snd_pcm_sw_params(pcm, software);
  return true;
}

TSigPipeGuard::TSigPipeGuard() {
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, &previous);
}

TSigPipeGuard::~TSigPipeGuard() {
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  const timespec now{};
  while (sigtimedwait(&pipe, nullptr, &now) == SIGPIPE) {
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

std::unique_ptr<IWaveBackend> NewAlsaWaveBackend() {
  return std::make_unique<TAlsaWaveBackend>();
}
