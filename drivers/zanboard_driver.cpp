// TZanBoard: the board's capabilities and probe, the modes, the block thread and the device
// operations.
#include "drivers/zanboard_driver.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "drivers/card_libraries.h"
#include "drivers/zanboard_kernels.h"
#include "model/ensemble.h"
#include "model/settings.h"
#include "model/smodul.h"
#include "platform/kernel/thread_queue.h"

namespace {

using namespace std::chrono_literals;

constexpr int kStartHow = 5;
constexpr int kProbeWaits = 50;
constexpr auto kProbeAnswerTime = 1000ms;
constexpr auto kProbeCloseTime = 500ms;

// The capabilities, read once per run (the probe and the first port read them).
struct TBoardFacts {
  bool read = false;
  ZanBoardCaps caps{};
  bool probed = false;
  bool supported = false;
};

TBoardFacts& Facts() {
  static TBoardFacts facts;
  return facts;
}

const ZanBoardCaps& Caps() {
  TBoardFacts& facts = Facts();
  if (!facts.read) {
    facts.read = true;
    if (const TBoardLibrary* board = BoardLibrary()) board->Caps(&facts.caps);
    if (facts.caps.capability < TZanBoard::kNewerBoard) facts.caps.outputs = 1;
    facts.caps.outputs = std::clamp<uint32_t>(facts.caps.outputs, 1, 2);
  }
  return facts.caps;
}

void AlertWait(void* context) {
  static_cast<TAlertableWait*>(context)->Alert();
}

// What the probe thread and the asking thread share: the probe may outlive the wait for its
// answer, so it owns its buffer and its wait with the answer.
struct TProbe {
  uint16_t buffer[TZanBoard::kWords + 1];
  TAlertableWait wait;
  std::mutex lock;
  std::condition_variable changed;
  bool answered = false;
  bool answer = false;
  bool closed = false;
};

// Opens the board (once more after a failure), starts it and waits for up to 50 completions
// of 20 ms; the board is closed before the thread ends, whatever the answer.
void RunProbe(std::shared_ptr<TProbe> probe, const TBoardLibrary& board, int outputs) {
  std::fill(std::begin(probe->buffer), std::end(probe->buffer), TZanBoard::kSilence);
  probe->buffer[TZanBoard::kWords] = 1;
  ZanBoardHandle handle = 0;
  const auto open = [&] {
    return board.Open(probe->buffer, TZanBoard::kWords / outputs, outputs, &AlertWait, &probe->wait,
                      &handle, 0) == 0;
  };
  bool opened = open();
  if (!opened) {
    board.Close(handle);
    opened = open();
  }
  bool answer = false;
  if (opened) {
    board.Start(handle, kStartHow);
    for (int i = 0; i < kProbeWaits && !answer; ++i) {
      answer = probe->wait.Wait(std::chrono::milliseconds(TZanBoard::kWaitMs));
      if (!answer) board.Start(handle, kStartHow);
    }
    board.Close(handle);
  }
  std::lock_guard lock(probe->lock);
  probe->answered = probe->closed = true;
  probe->answer = answer;
  probe->changed.notify_all();
}

bool Probe() {
  const TBoardLibrary* board = BoardLibrary();
  if (!board) return false;
  const int outputs = static_cast<int>(Caps().outputs);
  auto probe = std::make_shared<TProbe>();
  std::thread(RunProbe, probe, std::cref(*board), outputs).detach();
  std::unique_lock lock(probe->lock);
  const bool answered =
      probe->changed.wait_for(lock, kProbeAnswerTime, [&] { return probe->answered; });
  // Give a late probe the time to close the board, so the port can open it.
  if (!answered) probe->changed.wait_for(lock, kProbeCloseTime, [&] { return probe->closed; });
  return answered && probe->answer;
}

}  // namespace

bool TZanBoard::IsSupported() {
  TBoardFacts& facts = Facts();
  if (!facts.probed) {
    facts.probed = true;
    facts.supported = Probe();
  }
  return facts.supported;
}

int TZanBoard::NumBoardOutputs() {
  return BoardLibrary() ? static_cast<int>(Caps().outputs) : 0;
}

void TZanBoard::ForgetProbe() {
  Facts() = TBoardFacts{};
}

IAudioInOut* NewZanBoard(KEnsemble& ensemble) {
  return new TZanBoard(ensemble);
}

// --- Construction and modes ----------------------------------------------------------------

TZanBoard::TZanBoard(KEnsemble& ensemble) : TSampleDriver(ensemble) {
  const ZanBoardCaps& caps = Caps();
  oldBoard = caps.capability < kNewerBoard;
  boardOutputs = static_cast<int>(caps.outputs);
  const bool single = boardOutputs == 1 || ReadRegInt("ZanBoardSingle", 1) == 1;
  mode = single ? 1 : 2;
  UseConverters(single ? BoardSingleConverters() : BoardDoubleConverters());
  if (oldBoard) {
    SetStartRate(32000.0f, 1.0f);
  } else {
    SetStartRate(33075.0f, 0.75f);
  }
  frames = kWords / mode;
  SetBlockLength(static_cast<uint32_t>(frames * GetRateFactor()));
  FillSilence(buffer);
}

TZanBoard::~TZanBoard() {
  if (thread.joinable()) DeviceStop();
  if (boardOutputs == 2) WriteRegInt("ZanBoardSingle", mode == 1 ? 1 : 0);
}

void TZanBoard::ShowSettings(int) {
  if (CardEnv().boardDialog) CardEnv().boardDialog(*this);
}

// Mode 1 or 2 with its kernels, at the converter slot of the engine's current rate. Under the
// engine lock, so no block runs meanwhile.
void TZanBoard::UseMode(int newMode) {
  TAudioLockGuard lock(GetCore());
  mode = newMode;
  UseConverters(newMode == 1 ? BoardSingleConverters() : BoardDoubleConverters());
  SetStartRate(GetCore().rates.rate, GetRateFactor());
  frames = kWords / newMode;
  SetBlockLength(static_cast<uint32_t>(frames * GetRateFactor()));
  reopenPending = true;
}

void TZanBoard::SetSingle(int single) {
  Suspend();
  KSModul* out = GetEnsemble().GetAudioOut();
  const bool muteHere = out && !out->IsMuted();
  if (muteHere) out->Mute();
  UseMode(single || boardOutputs == 1 ? 1 : 2);
  if (muteHere) out->Unmute();
  GetEnsemble().GetRoot().UpdateAudioIOPorts();
  Resume();
}

// --- The buffer -----------------------------------------------------------------------------

uint16_t TZanBoard::Marker() const {
  return std::atomic_ref<uint16_t>(const_cast<uint16_t&>(buffer[kWords]))
      .load(std::memory_order_acquire);
}

void TZanBoard::SetMarker() {
  std::atomic_ref<uint16_t>(buffer[kWords]).store(1, std::memory_order_release);
}

void TZanBoard::FillSilence(uint16_t* from) {
  std::fill(from, buffer + kWords, kSilence);
}

// While the thread runs it clears the words itself, before its next block.
void TZanBoard::ResetBuffers() {
  if (thread.joinable()) {
    resetPending = true;
  } else {
    FillSilence(buffer);
  }
}

// The rest of the block, from where the output converter stopped (all of it when none ran).
void TZanBoard::DeviceBlockDone() {
  uint16_t* from = cursor.out ? reinterpret_cast<uint16_t*>(cursor.out) : buffer;
  FillSilence(std::clamp<uint16_t*>(from, buffer, buffer + kWords));
}

// --- The block thread -------------------------------------------------------------------------

void TZanBoard::Notify(void* context) {
  static_cast<TZanBoard*>(context)->wait.Alert();
}

void TZanBoard::OpenBoard() {
  const TBoardLibrary& board = *BoardLibrary();
  const auto open = [&] {
    return board.Open(buffer, frames, mode, &TZanBoard::Notify, this, &handle, 0) == 0;
  };
  if (!open()) {
    board.Close(handle);
    open();
  }
}

void TZanBoard::CloseBoard() {
  BoardLibrary()->Close(handle);
}

void TZanBoard::Restart() {
  BoardLibrary()->Start(handle, kStartHow);
}

void TZanBoard::Run() {
  const TBoardLibrary& board = *BoardLibrary();
  OpenBoard();
  SetMarker();
  Restart();
  while (!stop) {
    const bool taken = wait.Wait(std::chrono::milliseconds(kWaitMs));
    if (halt) continue;
    if (!taken && Marker() != 0) {
      // Lost: the board has not taken the block; start it again and keep the block.
      Restart();
      continue;
    }
    blocks.fetch_add(1, std::memory_order_relaxed);
    if (resetPending.exchange(false)) FillSilence(buffer);
    cursor.SetOutput(buffer, kWords * sizeof(uint16_t));
    if (!ProcessBlockUnless(halt)) continue;
    SetMarker();
    if (!taken) Restart();  // the completion was lost, not the block
    if (ratePending.exchange(false)) {
      CloseBoard();
      board.SampleRate(handle, static_cast<uint16_t>(pendingRate.load()));
      OpenBoard();
      Restart();
    }
    if (reopenPending.exchange(false)) {
      CloseBoard();
      OpenBoard();
      Restart();
    }
  }
  CloseBoard();
  handle = 0;
}

// --- Device operations -------------------------------------------------------------------------

void TZanBoard::DeviceStart() {
  if (!BoardLibrary() || thread.joinable()) return;
  stop = false;
  halt = false;
  report.Reopened();
  thread = std::thread(&TZanBoard::Run, this);
  SetTimeCriticalPriority(thread.native_handle());
}

void TZanBoard::DeviceStop() {
  if (!thread.joinable()) return;
  stop = true;
  halt = true;
  wait.Alert();
  thread.join();
  CardSleep(kStopSettleMs);
}

void TZanBoard::PollDevice() {
  report.Watch(blocks.load(std::memory_order_relaxed), thread.joinable() && !halt.load());
  if (!GetCore().lock.IsHeldByThisThread())
    TellReport(report, "Zandorine Board", "Zandorine Board");
}

// Under the engine lock, never waiting: the thread starts no block while the flag stands.
void TZanBoard::DevicePause() {
  halt = true;
}

void TZanBoard::DeviceResume() {
  resetPending = true;
  halt = stop.load();
}

void TZanBoard::DeviceRateChanged() {
  SetBlockLength(static_cast<uint32_t>(frames * GetRateFactor()));
  if (oldBoard) {
    pendingRate = GetRate();
    ratePending = true;
  }
}
