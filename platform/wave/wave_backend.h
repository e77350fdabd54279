// Wave input and output devices behind one small interface, and the periodic timer.
//
// The sound-card driver sees wave devices as two lists of names, inputs and outputs, each
// device able to take 16-bit stereo PCM at 44100 Hz, and opens them by name. The format is
// fixed. A device plays or records the TWaveBuffers handed to it, in order; when it has
// finished a buffer it marks it done and posts a message into the thread queue given at
// opening: kMsgWaveOutDone for a buffer the device has played (not merely taken into its own
// buffer), kMsgWaveInData for a recorded one. The opener asks for the period and the size of
// the device's buffer and tells its play-ahead (TWaveLayout), so the device's buffer can hold
// the whole play-ahead and a sound server behind it runs cycles no shorter than the period
// where the play-ahead allows (ServerCycleFrames). A new play-ahead that changes the cycle
// needs the device opened again. An output starts playing only once it holds the play-ahead
// (StartFrames), at the opening and again after an underrun, so that it never plays on with
// less queued than the opener keeps ahead (and underruns again at once).
// Destroying an open output posts kMsgWaveOutClose once it has let go of every buffer.
//
// Backends, one file each:
// - ALSA PCM (alsa_backend.cpp): every PCM name that ALSA hints (and "default" first) that
//   takes the format in its direction; PipeWire and PulseAudio through their ALSA plugins;
// - the scripted fake (fake_backend.h) for tests.
// The timer: a clock thread (periodic_timer.cpp) and, for tests, a manual timer.
//
// Ownership: the backend outlives every device opened from it; buffers handed to a device
// stay valid until the device has marked them done (Reset and destruction mark every buffer
// done before they return). Thread-safe: the driver's pump and the user-interface thread may
// call devices while their worker threads post.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TThreadQueue;

// Messages of open wave devices; wParam is the buffer's address (0 for kMsgWaveOutClose).
inline constexpr uint32_t kMsgWaveOutClose = 956;
inline constexpr uint32_t kMsgWaveOutDone = 957;
inline constexpr uint32_t kMsgWaveInData = 960;

// The one wave format: 16-bit signed little-endian stereo at 44100 Hz.
inline constexpr int kWaveRate = 44100;
inline constexpr int kWaveChannels = 2;
inline constexpr int kWaveFrameBytes = 4;

// One block of samples handed to a device. `done` is set by the device when it has finished
// with the buffer (and at creation: a new buffer is free); `queued` while a device holds it.
struct TWaveBuffer {
  int16_t* data = nullptr;
  uint32_t bytes = 0;  // bytes to play or record, whole frames
  std::atomic<bool> done{true};
  std::atomic<bool> queued{false};
};

// What an opener asks of a device's buffer, in frames; 0 leaves the choice to the backend.
struct TWaveLayout {
  uint32_t periodFrames = 0;  // the device's period: never shorter than this
  uint32_t bufferFrames = 0;  // the device's buffer holds at least this, where it can
  uint32_t aheadFrames = 0;   // what the opener keeps queued ahead of playback; 0: unknown
};

// The cycle a sound server behind the device is asked to run, in frames: the least power of
// two at or above the period (a server rounds a cycle down to a power of two, and a shorter
// cycle than the period wakes it for nothing), halved while the play-ahead could not hold two
// cycles (the one playing and the one taken next) and a period, but never below the greatest
// power of two at or below the period. No more than the buffer.
uint32_t ServerCycleFrames(const TWaveLayout& layout);

// The frames an output holds before it starts playing: the play-ahead, within the buffer; 1
// (the first frame) when the play-ahead is unknown.
uint32_t StartFrames(const TWaveLayout& layout);

// An open wave output. Destroying it stops playback, marks every buffer done and posts
// kMsgWaveOutClose.
class IWaveOut {
 public:
  virtual ~IWaveOut() = default;
  // Queues a buffer for playback (done cleared, queued set). False when the buffer is still
  // queued or has no whole frame: it is then left alone.
  virtual bool Write(TWaveBuffer& buffer) = 0;
  // Holds playback: queued buffers wait. Restart plays on.
  virtual void Pause() = 0;
  virtual void Restart() = 0;
  // Drops every queued buffer: each is marked done and posted.
  virtual void Reset() = 0;
  // Underruns recovered since opening.
  virtual int Xruns() const = 0;
  // Frames handed to the device and not played yet, as it reports them (what a sound server
  // still holds included) as of now; 0 once it has run dry. Any thread.
  virtual int64_t DelayFrames() const = 0;
  // True once the device has gone away or refuses to play on (a full disk under a file
  // device, a pipe whose reader ended); what it held was completed and later writes are
  // completed at once, unplayed.
  virtual bool IsLost() const = 0;
  // The period and buffer in frames as the device granted them, with the play-ahead asked.
  virtual TWaveLayout Granted() const = 0;
};

// An open wave input.
class IWaveIn {
 public:
  virtual ~IWaveIn() = default;
  // Queues an empty buffer to be recorded into. False when it is still queued.
  virtual bool AddBuffer(TWaveBuffer& buffer) = 0;
  // Starts recording into the queued buffers, in order.
  virtual void Start() = 0;
  // Stops recording; every queued buffer is marked done and posted (recorded as far as it
  // got, the rest silence).
  virtual void Reset() = 0;
  virtual int Xruns() const = 0;
  virtual bool IsLost() const = 0;
};

class IWaveBackend {
 public:
  virtual ~IWaveBackend() = default;
  // Names of the devices that take the format, in a stable order ("default" first).
  virtual std::vector<std::string> InputDevices() = 0;
  virtual std::vector<std::string> OutputDevices() = 0;
  // Opens the device `name` with the `layout` asked for; its messages go into `queue`, which
  // outlives the device. Null on failure, with `error` "busy" (another program holds it) or
  // "absent".
  virtual std::unique_ptr<IWaveOut> OpenOutput(std::string_view name, TThreadQueue& queue,
                                               std::string& error, TWaveLayout layout = {}) = 0;
  virtual std::unique_ptr<IWaveIn> OpenInput(std::string_view name, TThreadQueue& queue,
                                             std::string& error, TWaveLayout layout = {}) = 0;
};

// The ALSA backend.
std::unique_ptr<IWaveBackend> NewAlsaWaveBackend();

// A periodic timer: calls its callback every period in a thread of its own.
class IPeriodicTimer {
 public:
  virtual ~IPeriodicTimer() = default;
  // Starts calling `tick` every `periodMs` ms. Periods missed while the thread was late are
  // made up, at most `mostMadeUp` of them (NextTimerDeadline). A running timer is stopped first.
  virtual void Start(int periodMs, int mostMadeUp, std::function<void()> tick) = 0;
  // Stops the timer; returns once a running callback has ended. Never call it from the
  // callback itself.
  virtual void Stop() = 0;
};

// When the periodic timer runs next, once the period due at `deadline` has run and `now` has
// come: one period later, even when that is already past, so a late thread makes up each period
// it missed at once, one callback after the other (a driver that gives one block per period
// then loses none). When more than `mostMadeUp` periods are past, the timer starts again from
// `now` instead (due at once): a stall that long has emptied whatever the periods fill, and
// making all of them up would overfill it. Times since any fixed epoch.
std::chrono::nanoseconds NextTimerDeadline(std::chrono::nanoseconds deadline,
                                           std::chrono::nanoseconds now,
                                           std::chrono::nanoseconds period, int mostMadeUp);

// The clock thread on absolute CLOCK_MONOTONIC deadlines (NextTimerDeadline), at real-time
// priority where it is granted.
std::unique_ptr<IPeriodicTimer> NewClockTimer();

// A timer turned by hand: Tick() runs the callback once, in the calling thread, while started.
class TManualTimer final : public IPeriodicTimer {
 public:
  void Start(int periodMs, int mostMadeUp, std::function<void()> tick) override {
    period = periodMs;
    madeUp = mostMadeUp;
    callback = std::move(tick);
  }
  void Stop() override { callback = nullptr; }
  bool Tick() {
    if (!callback) return false;
    callback();
    return true;
  }
  bool IsRunning() const { return static_cast<bool>(callback); }
  int Period() const { return period; }
  int MostMadeUp() const { return madeUp; }

 private:
  std::function<void()> callback;
  int period = 0;
  int madeUp = 0;
};
