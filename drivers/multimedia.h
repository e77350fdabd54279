// TMultiMedia: the standalone program's sound-card port (driver kind 3).
//
// It records through one wave input and plays through one wave output (platform/wave, ALSA
// PCM) or one device of the low-latency library libzands.so (platform/dsound, an ALSA mmap
// ring), always 16-bit stereo at 44100 Hz, and drives the engine from a periodic timer: each
// period computes one block of about the chosen resolution (5, 10, 15 or 20 ms). Blocks
// alternate between 216 n and 224 n frames (n = resolution / 5) to hold the output queue at
// its target without resampling. The engine runs at 44100 Hz times the rate factor; the
// converters of engine/sample_converters.h translate, the input reading through the block
// ring.
//
// Devices are listed once per run (EnumDevices, the kind-3 probe of the driver choice):
// "None", then "ALSA: <name>" for each wave device, then "ALSA mmap: <name>" for each device
// of libzands.so. Settings: "MmeResolution", "MmeInPort", "MmeInDelay", "MmeOutPort",
// "MmeOutDelay", "MmeInputFirst". A stored device that is missing (or no stored output) falls
// back to the first device listed that does not discard the sound (ALSA's "null"); without one
// the port runs with "None" and says so, once per run when no output was stored. The stored
// device names are written back unchanged at the end unless the user chose another device in
// the settings dialog, so a device that is missing for one run is used again once it is back;
// a fallback nobody chose is not stored.
//
// Without an output device the port keeps its two output channels for the Audio Out's ports
// (GetAudioOutDescriptor) while GetNumOutputs is 0: an ensemble wired into them opens, stays
// and is saved as it is, its channels disabled, and plays once a device is chosen.
//
// The devices' buffers hold the whole play-ahead, and a block counts as completed when the
// device has played it, so the queue the pump keeps at its target is the delay the user hears.
// What the devices report (an output or input that stopped, underruns, a refused real-time
// priority) is told through PollDevice.
//
// Threads: the user-interface thread constructs, starts, pauses, resumes, stops and configures
// the port; the timer's thread runs the pump and the engine; the notification thread counts
// the devices' completions. DevicePause and DeviceResume run under the engine lock: the pump
// waits for the lock abortably, so stopping its timer there never deadlocks. Texts of failed
// opens are kept and shown once the engine lock is left (ShowNotices).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "drivers/device_report.h"
#include "drivers/multimedia_port.h"
#include "engine/sample_converters.h"
#include "platform/kernel/thread_queue.h"
#include "platform/wave/wave_backend.h"

struct TDsLibrary;

// What the port uses of its surroundings; tests replace parts of it. Set before EnumDevices.
struct TMultiMediaEnv {
  IWaveBackend* backend = nullptr;                            // null: the ALSA backend
  std::function<std::unique_ptr<IPeriodicTimer>()> newTimer;  // null: the clock timer
  std::function<void(int ms)> sleep;                          // null: a real sleep
  // Shows a text of the opening loop (UI thread, outside the engine lock); null: MsgBox.
  std::function<void(const TStr&)> notice;
  // Writes a line into the trace window (UI thread); null: the program's trace window.
  std::function<void(const TStr&)> trace;
  // Runs the settings dialog for a port (set by the dialogs layer); null: none.
  std::function<void(IMultiMediaPort& port, bool focusOutput)> settingsDialog;
  // Folder of libzands.so; empty: the executable's folder.
  std::string dsFolder;
};
TMultiMediaEnv& MultiMediaEnv();

class TMultiMedia final : public TSampleDriver, public IMultiMediaPort {
 public:
  static constexpr int kMaxEntries = 20;
  static constexpr int kChannels = 2;  // stereo, in and out
  static constexpr int kPoolBuffers = 300;
  static constexpr int kBufferBytes = 3584;
  static constexpr int kMinTarget = 2;
  static constexpr int kMaxTarget = 279;    // the queue plus the +20 window stays in the pools
  static constexpr int kQueueWindow = 20;   // blocks beyond the target before periods are skipped
  static constexpr int kMostDelayMs = 400;  // the longest delay the settings dialog offers
  static constexpr int kDefaultResolution = 5;
  static constexpr int kDefaultOutDelay = 30;
  static constexpr int kDefaultInDelay = 400;

  // One device of a list: its display name, its id (-1 for "None"; a libzands.so device's
  // number) and the name its backend opens it by.
  struct TEntry {
    TStr display;
    int id = -1;
    std::string device;
  };

  // Builds the device lists once per run; true when an output besides "None" exists.
  static bool EnumDevices();
  // Forgets the lists (and unloads libzands.so), so the next EnumDevices builds them again.
  // Tests only.
  static void ResetDeviceLists();
  static const std::vector<TEntry>& InputList();
  static const std::vector<TEntry>& OutputList();

  explicit TMultiMedia(KEnsemble& ensemble);
  ~TMultiMedia() override;

  // IAudioInOut
  int GetKind() const override { return kDriverMultiMedia; }
  int GetNumInputs() const override { return inIndex > 0 ? kChannels : 0; }
  int GetNumOutputs() const override { return outIndex > 0 ? kChannels : 0; }
  const ModuleDescriptor* GetAudioOutDescriptor() const override;
  bool HasBoardRates() const override { return false; }
  void EnableInput(int) override {}
  void DisableInput(int) override {}
  void EnableOutput(int) override {}
  void DisableOutput(int) override {}
  void ResetBuffers() override;
  TDeviceStatus GetDeviceStatus() const override;
  void PollDevice() override;
  bool HasSettings() const override { return true; }
  // Runs the settings dialog; a non-zero `flag` starts with the focus on "Out Port".
  void ShowSettings(int flag) override;

  // IMultiMediaPort (the settings dialog's operations)
  int GetResolution() const override { return resolution; }
  void SetResolution(int ms) override;
  int GetInDelay() const override { return inTarget * resolution; }
  void SetInDelay(int ms) override;
  int GetOutDelay() const override { return outTarget.load() * resolution; }
  void SetOutDelay(int ms) override;
  int GetAvgInLatency() override;
  int GetAvgOutLatency() override;
  int GetNumInputDevices() const override;
  int GetInputIndex() const override { return inIndex; }
  TStr GetInputName(int i) const override;
  int SetInputIndex(int i) override;
  int GetNumOutputDevices() const override;
  int GetOutputIndex() const override { return outIndex; }
  TStr GetOutputName(int i) const override;
  int SetOutputIndex(int i) override;
  void SetInputForced(int forced) override;
  int GetUnderruns() const override { return GetDeviceStatus().underruns; }
  int GetDropouts() const override;
  TStr GetRealTimeText() const override;

  // Shows the kept texts of failed opens, unless the engine lock is held. UI thread.
  void ShowNotices();
  // One period of the timer: the pump of the output in use. Timer thread (tests call it).
  void Pump();

  // State for tests and the settings dialog.
  bool IsInputOpen() const { return inputOpen; }
  bool IsOutputOpen() const { return outputOpen; }
  int GetAdjustment() const { return adjust.load(); }
  int64_t BlocksWritten() const { return written.load(); }
  int64_t OutputBlocksDone() const { return outDone.load(); }
  int64_t InputBlocksDone() const { return inDone.load(); }
  uint32_t LongFrames() const { return longFrames; }
  uint32_t ShortFrames() const { return shortFrames; }
  int XrunCount() const;
  bool IsUsingMmap() const;

 protected:
  void DeviceStart() override;
  void DeviceStop() override;
  void DevicePause() override;
  void DeviceResume() override;
  void DeviceRateChanged() override;
  void DeviceBlockDone() override;

 private:
  enum Pool { kInShort, kInLong, kOutShort, kOutLong };
  struct TDirection;
  struct TBlock {
    uint32_t frames;
    TWaveBuffer* in;
    TWaveBuffer* out;
  };

  void ReadSettings();
  int StartEntry(const std::vector<TEntry>& list, const TStr& stored, bool output);
  TWaveLayout Layout(int target) const;
  void ComputeLengths();
  void Open();
  void OpenDevices();
  bool OpenInput();
  bool OpenOutput();
  void CloseInput();
  void CloseOutput();
  void Report(const char* text);
  void StartStreaming();
  void StopStreaming(bool free);
  void WaitDone(Pool first, Pool last, int timeoutMs);
  void RunNotifier();
  void WavePump();
  void MmapPump();
  bool NextBlock(bool isLong, TBlock& block);
  void HandOver(const TBlock& block);
  void NoteDelay(int64_t delayFrames, int underruns);
  void Record(int64_t ahead);
  TWaveBuffer& Buffer(Pool pool, int i) { return pools[pool][i]; }
  int ChangeDevice(int& index, int count, int i);
  bool SkipsPeriod(int& adjustment);
  static TDsLibrary* Ds();

  // Settings and lengths.
  int resolution = 5;
  uint32_t shortFrames = 216, longFrames = 224;
  std::atomic<uint32_t> engineShort{0}, engineLong{0};  // engine frames per block
  int inTarget = 80;
  std::atomic<int> outTarget{80};
  std::atomic<int> adjust{0};  // > 0: periods to skip; < 0: silent blocks to write

  // Devices.
  int inIndex = 0, outIndex = 0, prevIn = 0, prevOut = 0;
  bool inputOpen = false, inputForced = false, outputOpen = false;
  std::unique_ptr<IWaveIn> waveIn;
  std::unique_ptr<IWaveOut> waveOut;
  bool mmapOpen = false;
  std::vector<TStr> notices;
  // The stored device names, the entries they gave at the start, and whether the user chose
  // a device in the settings dialog since.
  TStr storedIn, storedOut;
  int startIn = 0, startOut = 0;
  bool inChosen = false, outChosen = false;
  TDeviceReport report;
  bool mmapDry = false;   // the library's device has played everything (pump thread)
  int underrunsSeen = 0;  // the output's underruns at the last block (pump thread)
  bool delayLow = false;  // the last block found the output's delay below a period

  // Buffers: four pools of 300, each buffer kBufferBytes of samples.
  std::vector<int16_t> memory;
  std::vector<TWaveBuffer> pools[4];
  int poolCursor[4] = {};
  TInputBlockRing ring;

  // Counters: blocks written (pump), completions (notification thread), lag statistics.
  std::atomic<int64_t> written{0}, inDone{0}, outDone{0};
  std::atomic<int64_t> inLagSum{0}, inLagCount{0}, outLagSum{0}, outLagCount{0};

  // Threads.
  std::unique_ptr<IPeriodicTimer> timer;
  bool firstRun = false;
  std::atomic<bool> pumpStop{false};
  std::atomic<bool> notifierStop{false};
  TThreadQueue queue{1024};
  std::thread notifier;
};

// The driver choice's maker for kind 3.
IAudioInOut* NewMultiMedia(KEnsemble& ensemble);
