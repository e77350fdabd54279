// The simulated Audiowerk8 library, libzanaw8.so: the card calls of aw8.h over memory, and the
// control calls of aw8_sim.h. It plays nothing.
//
// One card: `state` guards the settings and the areas' sizes; `delivery` is held while a
// block's three callbacks run, so StopAW8 and CloseAW8 (which take it after the card stopped)
// return only after a callback in progress. The timed thread lives from StartAW8 to StopAW8.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/aw8/aw8_sim.h"

namespace {

constexpr int kDefaultFrames = 256;
constexpr double kCardRate = 44100.0;

bool NamedInEnvironment(const char* card) {
  const char* value = std::getenv("ZAN_SIMULATE_CARDS");
  return value && std::string(value).find(card) != std::string::npos;
}

struct TCard {
  std::mutex state;
  std::mutex delivery;
  std::condition_variable wake;
  bool present = NamedInEnvironment("aw8");
  bool timed = true;
  bool open = false;
  bool started = false;
  bool stopThread = false;
  int32_t bufferFrames = kDefaultFrames;
  int32_t reportedLength = 0;
  Aw8OpenBlock block{};
  std::vector<int16_t> input;
  // The last block's areas (guarded by `delivery`).
  std::vector<int16_t> area, second, record;
  std::atomic<int64_t> blocks{0};
  int openCount = 0;
  std::thread thread;

  // A card still running when the program ends (an exit that skipped the driver's close, e.g.
  // when the display went away) stops with it, as the hardware would.
  ~TCard();
};

TCard& Card() {
  static TCard card;
  return card;
}

int32_t LengthLocked(const TCard& card) {
  return card.reportedLength > 0 ? card.reportedLength : 2 * card.bufferFrames;
}

// One block: events 0, 1 and 3 with the card's own areas. The caller holds `delivery`.
bool DeliverLocked(TCard& card) {
  Aw8OpenBlock block;
  int32_t length;
  {
    std::lock_guard lock(card.state);
    if (!card.open || !card.started || !card.block.callback) return false;
    block = card.block;
    length = LengthLocked(card);
    const size_t frames = static_cast<size_t>(std::max(length / 2, 0));
    card.record.assign(frames * 2, 0);
    for (size_t i = 0; i < card.record.size() && !card.input.empty(); ++i) {
      card.record[i] = card.input[i % card.input.size()];
    }
    card.area.assign(frames * 4, 0);
    card.second.assign(frames * 4, 0);
  }
  const Aw8Record events[] = {{block.user, card.record.data(), length, 0},
                              {block.user, card.area.data(), length, 1},
                              {block.user, card.second.data(), length, 3}};
  for (const Aw8Record& record : events) block.callback(&record);
  card.blocks.fetch_add(1, std::memory_order_relaxed);
  return true;
}

void RunTimed(TCard& card) {
  auto next = std::chrono::steady_clock::now();
  for (;;) {
    {
      std::unique_lock lock(card.state);
      const auto period = std::chrono::duration<double>(card.bufferFrames / kCardRate);
      next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
      if (card.wake.wait_until(lock, next, [&] { return card.stopThread; })) return;
    }
    std::lock_guard deliver(card.delivery);
    DeliverLocked(card);
  }
}

// Ends the timed thread; the caller must not hold `state`.
void StopThread(TCard& card) {
  {
    std::lock_guard lock(card.state);
    card.stopThread = true;
  }
  card.wake.notify_all();
  if (card.thread.joinable()) card.thread.join();
}

TCard::~TCard() {
  StopThread(*this);
}

// Copies up to `count` values of `from` into `out`; the number `from` holds.
int32_t Copy(const std::vector<int16_t>& from, int16_t* out, int32_t count) {
  const size_t n = std::min(from.size(), static_cast<size_t>(std::max(count, 0)));
  if (out && n) std::memcpy(out, from.data(), n * sizeof(int16_t));
  return static_cast<int32_t>(from.size());
}

}  // namespace

extern "C" {

int SupportedAW8(int) {
  TCard& card = Card();
  std::lock_guard lock(card.state);
  return card.present ? 1 : 0;
}

void SetBufferLenAW8(int frames) {
  TCard& card = Card();
  std::lock_guard lock(card.state);
  if (frames > 0) card.bufferFrames = frames;
}

int OpenAW8(const Aw8OpenBlock* block) {
  TCard& card = Card();
  std::lock_guard lock(card.state);
  if (!card.present || !block) return 0;
  card.block = *block;
  card.open = true;
  ++card.openCount;
  return 1;
}

void StartAW8(void) {
  TCard& card = Card();
  std::lock_guard lock(card.state);
  if (!card.open || card.started) return;
  card.started = true;
  if (card.timed) {
    card.stopThread = false;
    card.thread = std::thread(RunTimed, std::ref(card));
  }
}

void StopAW8(void) {
  TCard& card = Card();
  {
    std::lock_guard lock(card.state);
    card.started = false;
  }
  StopThread(card);
  std::lock_guard wait(card.delivery);  // a callback in progress has returned
}

void CloseAW8(void) {
  StopAW8();
  TCard& card = Card();
  std::lock_guard lock(card.state);
  card.open = false;
}

void aw8SimReset(void) {
  CloseAW8();
  TCard& card = Card();
  std::lock_guard deliver(card.delivery);
  std::lock_guard lock(card.state);
  card.present = NamedInEnvironment("aw8");
  card.timed = true;
  card.bufferFrames = kDefaultFrames;
  card.reportedLength = 0;
  card.input.clear();
  card.area.clear();
  card.second.clear();
  card.blocks = 0;
  card.openCount = 0;
}

void aw8SimSetPresent(int present) {
  std::lock_guard lock(Card().state);
  Card().present = present != 0;
}

void aw8SimSetTimed(int timed) {
  std::lock_guard lock(Card().state);
  Card().timed = timed != 0;
}

void aw8SimSetReportedLength(int32_t length) {
  std::lock_guard lock(Card().state);
  Card().reportedLength = std::max(length, 0);
}

int aw8SimStep(void) {
  TCard& card = Card();
  std::lock_guard deliver(card.delivery);
  return DeliverLocked(card) ? 1 : 0;
}

void aw8SimSetInput(const int16_t* values, int32_t count) {
  std::lock_guard lock(Card().state);
  Card().input.assign(values, values + std::max(count, 0));
}

int32_t aw8SimReadArea(int16_t* out, int32_t count) {
  std::lock_guard deliver(Card().delivery);
  return Copy(Card().area, out, count);
}

int32_t aw8SimReadSecond(int16_t* out, int32_t count) {
  std::lock_guard deliver(Card().delivery);
  return Copy(Card().second, out, count);
}

int64_t aw8SimBlocks(void) {
  return Card().blocks.load(std::memory_order_relaxed);
}

int aw8SimOpenCount(void) {
  std::lock_guard lock(Card().state);
  return Card().openCount;
}

int aw8SimIsOpen(void) {
  std::lock_guard lock(Card().state);
  return Card().open ? 1 : 0;
}

int aw8SimIsStarted(void) {
  std::lock_guard lock(Card().state);
  return Card().started ? 1 : 0;
}

Aw8OpenBlock aw8SimLastOpen(void) {
  std::lock_guard lock(Card().state);
  return Card().block;
}

int32_t aw8SimBufferLen(void) {
  std::lock_guard lock(Card().state);
  return Card().bufferFrames;
}

}  // extern "C"
