// TAudioWerk: the standalone program's port for the Audiowerk8 card (driver kind 2): 2 inputs
// and 8 outputs at 44100 Hz, through the card library libzanaw8.so (platform/aw8/aw8.h).
//
// The card calls the port back once per event from its own context, and the port runs the
// engine inside the block-start event. Channels 1 to 4 go straight into the card's output
// area, four 16-bit values per frame in the order 1, 3, 2, 4; channels 5 to 8 into the port's
// second buffer in the order 5, 7, 6, 8, which the card fetches with event 3. Only enabled
// channels are written; the others keep the cleared 0. Every write stays inside the frames the
// port allocated, whatever length the card reports.
//
// A watchdog keeps the card from starving the machine: each callback counts a counter down,
// and a worker thread of ordinary priority sets it back to 100 whenever it gets processor time
// (message 1083). When the counter reaches 0 the callback outputs silence until the worker
// answers.
//
// Settings: "AWBufSize" (frames, 256, at most 4410; below 1 gives 256), "AWInAnalog" (1),
// "AWMode" (1 safe, 0 fast). A run in fast mode stores safe mode and 256 frames at once, so a
// hang in fast mode leaves a safe start; a normal end stores the values in use.
//
// A card that stops calling back while it runs (a second of control-box polls without a block)
// is reported as a stopped output, once, through PollDevice.
//
// Threads: the user-interface thread constructs, starts, pauses, configures and destroys the
// port; the card's context runs the callback; the worker only answers 1083. The callback never
// waits longer than a tenth of its block for the engine lock: it skips the block instead.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "drivers/card_ports.h"
#include "drivers/device_report.h"
#include "engine/sample_converters.h"
#include "platform/aw8/aw8.h"
#include "platform/kernel/thread_queue.h"

// Resets the watchdog counter to 100 (posted by the callback to the worker).
inline constexpr uint32_t kMsgWatchdog = 1083;

class TAudioWerk final : public TSampleDriver, public IAw8Port {
 public:
  static constexpr int kMaxFrames = 4410;
  static constexpr int kDefaultFrames = 256;
  static constexpr int kInputs = 2;
  static constexpr int kOutputs = 8;
  static constexpr int kWatchdogStart = 30;
  static constexpr int kWatchdogFull = 100;
  static constexpr int kSettleMs = 600;

  // 1 when the card library is there and reports a card (the driver choice's probe).
  static bool IsSupported();
  // Frames of `ms` milliseconds: 3 gives 128, 6 gives 256, others trunc(ms * 176.4) / 4.
  static int MsToFrames(int ms);

  explicit TAudioWerk(KEnsemble& ensemble);
  ~TAudioWerk() override;

  // IAudioInOut
  int GetKind() const override { return kDriverAudioWerk; }
  int GetNumInputs() const override { return kInputs; }
  int GetNumOutputs() const override { return kOutputs; }
  bool HasBoardRates() const override { return false; }
  void EnableInput(int) override {}
  void DisableInput(int) override {}
  void EnableOutput(int channel) override { SetOutputEnabled(channel, true); }
  void DisableOutput(int channel) override { SetOutputEnabled(channel, false); }
  void ResetBuffers() override {}
  bool HasSettings() const override { return true; }
  void ShowSettings(int flag) override;
  TDeviceStatus GetDeviceStatus() const override { return report.Status(); }
  void PollDevice() override;

  // IAw8Port (each closes the card and opens it again with the new value)
  void SetAnalogInput(uint8_t analog) override;
  uint8_t GetAnalogInput() const override { return analog; }
  void SetBufferLen(int frames) override;
  int GetBufferLen() const override { return frames.load(std::memory_order_relaxed); }
  void SetMode(uint8_t value) override;
  uint8_t GetMode() const override { return mode; }

  // One event of the card. Card context.
  void OnCardEvent(const Aw8Record& record);

  // For the output kernels (card context): whether channel `index` (0..7) is written, and the
  // second buffer's position.
  bool IsOutputEnabled(int index) const {
    return outputEnabled[index].load(std::memory_order_relaxed);
  }
  uint8_t* second = nullptr;
  uint8_t* secondEnd = nullptr;

  // Tests: the watchdog counter; holding the worker keeps it from answering 1083.
  int WatchdogCounter() const { return watchdog.load(); }
  void HoldWorker(bool hold) { workerHeld = hold; }
  int AllocatedFrames() const { return allocated; }

 protected:
  void DeviceStart() override;
  void DeviceStop() override;
  void DevicePause() override;
  void DeviceResume() override;
  void DeviceRateChanged() override;
  void DeviceBlockDone() override {}

 private:
  static void Callback(const Aw8Record* record);
  void ReadSettings();
  void Allocate(int count);
  // Closes the card, applies `change`, and opens (and starts) it again as it was.
  template <typename Change>
  void Reopen(Change change);
  void Open();
  void StartBlock(const Aw8Record& record, int count);
  void WatchdogStep();
  void RunWorker();
  void SetOutputEnabled(int channel, bool on);

  // Buffers: the input (2 values per frame) and the second output (4 per frame), each of
  // `allocated` frames; `frames` is the length in use (the card may report a shorter one).
  std::vector<int16_t> input, secondBuffer;
  int allocated = 0;
  std::atomic<int> frames{kDefaultFrames};
  std::atomic<bool> outputEnabled[kOutputs] = {};
  uint8_t analog = 1, mode = 1;
  bool open = false, running = false;

  // Blocks the card started (callback), watched by PollDevice.
  std::atomic<int64_t> blocks{0};
  TDeviceReport report;

  // The watchdog and its worker.
  std::atomic<int> watchdog{kWatchdogStart};
  std::atomic<bool> workerHeld{false};
  std::atomic<bool> ending{false};
  TThreadQueue queue{64};
  std::thread worker;
};

// The driver choice's maker for kind 2.
IAudioInOut* NewAudioWerk(KEnsemble& ensemble);
