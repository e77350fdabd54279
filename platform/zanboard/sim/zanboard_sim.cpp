// The simulated DSP board, libzanboard.so: the board calls of zanboard.h over memory, and the
// control calls of zanboard_sim.h. It plays nothing.
//
// One board, one lock: every call, every block taken and every notification runs under it, so
// zanBoardClose returns after a notification in progress. The marker word is read and cleared
// atomically (acquire, release), which orders the port's writes of a block before the board's
// copy of it. The timed thread lives from the opening to the closing of a handle; a restart
// (zanBoardStart) moves its next take one block time away.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "platform/zanboard/zanboard_sim.h"

namespace {

constexpr int kWords = 256;
constexpr uint32_t kNewerBoard = 256;
constexpr int kDefaultRateCode = 6;  // 32000 Hz
constexpr double kNewerRate = 44100.0;

bool NamedInEnvironment(const char* card) {
  const char* value = std::getenv("ZAN_SIMULATE_CARDS");
  return value && std::string(value).find(card) != std::string::npos;
}

struct TBoard {
  std::mutex lock;
  std::condition_variable wake;
  bool present = NamedInEnvironment("board");
  uint32_t capability = kNewerBoard;
  uint32_t outputs = 2;
  bool neverAnswers = false;
  bool timed = true;
  // The open handle (0: closed) and what it was opened with.
  ZanBoardHandle open = 0;
  ZanBoardHandle lastHandle = 0;
  uint16_t* buffer = nullptr;
  int frames = 0;
  int mode = 0;
  ZanBoardNotify notify = nullptr;
  void* context = nullptr;
  bool started = false;
  uint64_t restarts = 0;
  int rateCode = kDefaultRateCode;
  int rateCalls = 0;
  int openCount = 0;
  uint16_t taken[kWords] = {};
  int64_t takenCount = 0;
  bool stopThread = false;
  std::thread thread;

  // A board still open when the program ends (an exit that skipped the driver's close) is
  // closed with it, as the hardware would stop.
  ~TBoard();
};

TBoard& Board() {
  static TBoard board;
  return board;
}

// The time of one block at the board's rate.
std::chrono::steady_clock::duration BlockTime(const TBoard& board) {
  const double rate =
      board.capability < kNewerBoard ? 320000.0 / (16 - board.rateCode) : kNewerRate;
  const auto seconds = std::chrono::duration<double>(std::max(board.frames, 1) / rate);
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(seconds);
}

// Takes the block when the marker word is 1 and notifies. The caller holds the lock.
bool TakeLocked(TBoard& board) {
  if (!board.open || !board.started || board.neverAnswers || !board.buffer) return false;
  std::atomic_ref<uint16_t> marker(board.buffer[kWords]);
  if (marker.load(std::memory_order_acquire) != 1) return false;
  std::memcpy(board.taken, board.buffer, sizeof board.taken);
  marker.store(0, std::memory_order_release);
  ++board.takenCount;
  if (board.notify) board.notify(board.context);
  return true;
}

void RunTimed(TBoard& board) {
  std::unique_lock lock(board.lock);
  uint64_t restarts = board.restarts;
  auto next = std::chrono::steady_clock::now() + BlockTime(board);
  for (;;) {
    if (board.wake.wait_until(lock, next,
                              [&] { return board.stopThread || board.restarts != restarts; })) {
      if (board.stopThread) return;
      restarts = board.restarts;
      next = std::chrono::steady_clock::now() + BlockTime(board);
      continue;
    }
    next += BlockTime(board);
    TakeLocked(board);
  }
}

// Closes the open handle: ends the timed thread first. Takes the lock itself.
void CloseOpen(TBoard& board, ZanBoardHandle handle) {
  std::thread ending;
  {
    std::lock_guard lock(board.lock);
    if (!board.open || (handle && handle != board.open)) return;
    board.open = 0;
    board.started = false;
    board.buffer = nullptr;
    board.notify = nullptr;
    board.stopThread = true;
    ending = std::move(board.thread);
  }
  board.wake.notify_all();
  if (ending.joinable()) ending.join();
}

TBoard::~TBoard() {
  CloseOpen(*this, 0);
}

}  // namespace

extern "C" {

void zanBoardCaps(ZanBoardCaps* caps) {
  if (!caps) return;
  TBoard& board = Board();
  std::lock_guard lock(board.lock);
  *caps =
      ZanBoardCaps{0, board.present ? board.capability : 0, 0, board.present ? board.outputs : 0};
}

int zanBoardOpen(uint16_t* buffer, int frames, int mode, ZanBoardNotify notify, void* context,
                 ZanBoardHandle* handle, int) {
  TBoard& board = Board();
  std::lock_guard lock(board.lock);
  if (!board.present || board.open || !buffer || !handle || frames <= 0) return 1;
  board.open = ++board.lastHandle;
  *handle = board.open;
  board.buffer = buffer;
  board.frames = frames;
  board.mode = mode;
  board.notify = notify;
  board.context = context;
  board.started = false;
  ++board.openCount;
  if (board.timed) {
    board.stopThread = false;
    board.thread = std::thread(RunTimed, std::ref(board));
  }
  return 0;
}

void zanBoardStart(ZanBoardHandle handle, int) {
  TBoard& board = Board();
  {
    std::lock_guard lock(board.lock);
    if (!board.open || handle != board.open) return;
    board.started = true;
    ++board.restarts;
  }
  board.wake.notify_all();
}

void zanBoardSampleRate(ZanBoardHandle handle, uint16_t code) {
  TBoard& board = Board();
  std::lock_guard lock(board.lock);
  if (handle <= 0 || handle > board.lastHandle) return;
  board.rateCode = code;
  ++board.rateCalls;
}

void zanBoardClose(ZanBoardHandle handle) {
  if (handle > 0) CloseOpen(Board(), handle);
}

void zanBoardSimReset(void) {
  TBoard& board = Board();
  CloseOpen(board, 0);
  std::lock_guard lock(board.lock);
  board.present = NamedInEnvironment("board");
  board.capability = kNewerBoard;
  board.outputs = 2;
  board.neverAnswers = false;
  board.timed = true;
  board.rateCode = kDefaultRateCode;
  board.rateCalls = 0;
  board.openCount = 0;
  board.takenCount = 0;
  board.frames = board.mode = 0;
  std::fill(std::begin(board.taken), std::end(board.taken), uint16_t(0));
}

void zanBoardSimSetPresent(int present) {
  std::lock_guard lock(Board().lock);
  Board().present = present != 0;
}

void zanBoardSimSetCaps(uint32_t capability, uint32_t outputs) {
  std::lock_guard lock(Board().lock);
  Board().capability = capability;
  Board().outputs = outputs;
}

void zanBoardSimSetNeverAnswers(int never) {
  std::lock_guard lock(Board().lock);
  Board().neverAnswers = never != 0;
}

void zanBoardSimSetTimed(int timed) {
  std::lock_guard lock(Board().lock);
  Board().timed = timed != 0;
}

int zanBoardSimStep(void) {
  std::lock_guard lock(Board().lock);
  return TakeLocked(Board()) ? 1 : 0;
}

int32_t zanBoardSimReadTaken(uint16_t* out, int32_t count) {
  TBoard& board = Board();
  std::lock_guard lock(board.lock);
  if (board.takenCount == 0) return 0;
  const int32_t n = std::clamp(count, 0, kWords);
  if (out) std::memcpy(out, board.taken, n * sizeof(uint16_t));
  return kWords;
}

int64_t zanBoardSimTaken(void) {
  std::lock_guard lock(Board().lock);
  return Board().takenCount;
}

int zanBoardSimIsOpen(void) {
  std::lock_guard lock(Board().lock);
  return Board().open ? 1 : 0;
}

int zanBoardSimOpenCount(void) {
  std::lock_guard lock(Board().lock);
  return Board().openCount;
}

int zanBoardSimOpenFrames(void) {
  std::lock_guard lock(Board().lock);
  return Board().frames;
}

int zanBoardSimOpenMode(void) {
  std::lock_guard lock(Board().lock);
  return Board().mode;
}

int zanBoardSimRateCode(void) {
  std::lock_guard lock(Board().lock);
  return Board().rateCode;
}

int zanBoardSimRateCalls(void) {
  std::lock_guard lock(Board().lock);
  return Board().rateCalls;
}

}  // extern "C"
