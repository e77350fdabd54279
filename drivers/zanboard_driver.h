// TZanBoard: the standalone program's port for the DSP board (driver kind 1), output only,
// through the board library libzanboard.so (platform/zanboard/zanboard.h).
//
// The port's block thread hands the board a buffer of 256 unsigned 16-bit sample words
// (32767 is silence) and a marker word behind them; it sets the marker to 1 when a block is
// ready, and the board clears it when it has taken the block and notifies the thread, which
// then computes the next block. The thread writes the words only while the marker is 0, so it
// never changes a block the board may be reading. A notification that does not come within
// 20 ms restarts the transfer.
//
// Boards: an old board (capability below 256: one output, the board rates, 32000 Hz at
// start) and a newer one with one output or two; with two, "ZanBoardSingle" (1) chooses one
// word per frame (single) or two (double), and the settings dialog switches between them.
// A board with one output always plays single.
//
// A board that takes no block for a second while the port runs (restarts do not help) is
// reported as a stopped output, once, through PollDevice.
//
// Threads: the user-interface thread constructs, starts, pauses, configures and destroys the
// port; the block thread alone calls the board once it runs, and reads the pending rate and
// reopen requests at the end of each block. Pause raises a flag the thread obeys before its
// next block (it idles without the engine lock); stop raises it too and joins the thread,
// whose every wait is bounded.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "drivers/card_ports.h"
#include "drivers/device_report.h"
#include "engine/sample_converters.h"
#include "platform/kernel/alertable_wait.h"
#include "platform/zanboard/zanboard.h"

class TZanBoard final : public TSampleDriver, public IZanBoardPort {
 public:
  static constexpr int kWords = 256;
  static constexpr uint16_t kSilence = 32767;
  static constexpr uint32_t kNewerBoard = 256;
  static constexpr int kWaitMs = 20;
  static constexpr int kStopSettleMs = 500;

  // 1 when the board library is there and a board answers (the driver choice's probe). The
  // first call asks the board, taking up to about a second; later calls repeat its answer.
  static bool IsSupported();
  // The board's output count (1 or 2; 1 for an old board), 0 without a board library.
  static int NumBoardOutputs();
  static int NumBoardInputs() { return 0; }
  // Tests: forgets the probe's answer and the capabilities.
  static void ForgetProbe();

  explicit TZanBoard(KEnsemble& ensemble);
  ~TZanBoard() override;

  // IAudioInOut
  int GetKind() const override { return kDriverBoard; }
  int GetNumInputs() const override { return 0; }
  int GetNumOutputs() const override { return mode.load(); }
  bool HasBoardRates() const override { return oldBoard; }
  void EnableInput(int) override {}
  void DisableInput(int) override {}
  void EnableOutput(int) override {}
  void DisableOutput(int) override {}
  void ResetBuffers() override;
  bool HasSettings() const override { return boardOutputs == 2; }
  void ShowSettings(int flag) override;
  TDeviceStatus GetDeviceStatus() const override { return report.Status(); }
  void PollDevice() override;

  // IZanBoardPort
  bool IsSingle() const override { return mode.load() == 1; }
  void SetSingle(int single) override;

  // Tests: frames per block, the buffer (257 words) and the marker word.
  int FramesPerBlock() const { return frames.load(); }
  const uint16_t* Buffer() const { return buffer; }
  uint16_t Marker() const;

 protected:
  void DeviceStart() override;
  void DeviceStop() override;
  void DevicePause() override;
  void DeviceResume() override;
  void DeviceRateChanged() override;
  void DeviceBlockDone() override;

 private:
  static void Notify(void* context);
  void UseMode(int newMode);
  void Run();
  void OpenBoard();
  void CloseBoard();
  void Restart();
  void SetMarker();
  void FillSilence(uint16_t* from);

  alignas(8) uint16_t buffer[kWords + 1] = {};
  bool oldBoard = false;
  int boardOutputs = 1;
  std::atomic<int> mode{1};
  std::atomic<int> frames{kWords};

  // The block thread and its requests.
  std::thread thread;
  TAlertableWait wait;
  ZanBoardHandle handle = 0;      // block thread only
  std::atomic<bool> halt{false};  // pause or stop: no block starts
  std::atomic<bool> stop{false};
  std::atomic<bool> ratePending{false};  // old board: apply pendingRate
  std::atomic<int> pendingRate{0};
  std::atomic<bool> reopenPending{false};
  std::atomic<bool> resetPending{false};

  // Blocks the board took (block thread), watched by PollDevice.
  std::atomic<int64_t> blocks{0};
  TDeviceReport report;
};

// The driver choice's maker for kind 1.
IAudioInOut* NewZanBoard(KEnsemble& ensemble);
