// TAudioWerk: settings, the card's life cycle, the callback and the watchdog.
#include "drivers/audiowerk.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "drivers/audiowerk_kernels.h"
#include "drivers/card_libraries.h"
#include "model/settings.h"

namespace {

constexpr double kCardRate = 44100.0;

// A buffer length the port can use: below 1 the default, above the most the most.
int CheckedFrames(int value) {
  return value < 1 ? TAudioWerk::kDefaultFrames : std::min(value, TAudioWerk::kMaxFrames);
}

}  // namespace

bool TAudioWerk::IsSupported() {
  const TAw8Library* card = Aw8Library();
  return card && card->Supported(1) != 0;
}

int TAudioWerk::MsToFrames(int ms) {
  if (ms == 3) return 128;
  if (ms == 6) return 256;
  return static_cast<int>(ms * 176.4) / 4;
}

IAudioInOut* NewAudioWerk(KEnsemble& ensemble) {
  return new TAudioWerk(ensemble);
}

// --- Construction and settings -------------------------------------------------------------

TAudioWerk::TAudioWerk(KEnsemble& ensemble) : TSampleDriver(ensemble) {
  UseConverters(Aw8Converters());
  SetStartRate(33075.0f, 0.75f);
  ReadSettings();
  if (const TAw8Library* card = Aw8Library()) card->SetBufferLen(frames);
  Allocate(frames);
  worker = std::thread(&TAudioWerk::RunWorker, this);
}

TAudioWerk::~TAudioWerk() {
  if (open) DeviceStop();
  ending = true;
  queue.Post(kMsgEndThread);
  worker.join();
  WriteRegInt("AWBufSize", frames);
  WriteRegInt("AWInAnalog", analog ? 1 : 0);
  WriteRegInt("AWMode", mode);
}

void TAudioWerk::ReadSettings() {
  frames = CheckedFrames(ReadRegInt("AWBufSize", kDefaultFrames));
  analog = ReadRegInt("AWInAnalog", 1) != 0 ? 1 : 0;
  mode = static_cast<uint8_t>(ReadRegInt("AWMode", 1));
  if (mode == 0) {
    // Should fast mode hang the machine, the next start is safe.
    WriteRegInt("AWMode", 1);
    WriteRegInt("AWBufSize", kDefaultFrames);
  }
}

// Buffers for `count` frames; the card is closed (no callback runs).
void TAudioWerk::Allocate(int count) {
  allocated = count;
  frames = count;
  input.assign(static_cast<size_t>(count) * kInputs, 0);
  secondBuffer.assign(static_cast<size_t>(count) * 4, 0);
  cursor.SetInput(input.data(), input.size() * sizeof(int16_t));
  second = reinterpret_cast<uint8_t*>(secondBuffer.data());
  secondEnd = second + secondBuffer.size() * sizeof(int16_t);
  SetBlockLength(static_cast<uint32_t>(count * GetRateFactor()));
}

void TAudioWerk::SetOutputEnabled(int channel, bool on) {
  if (channel >= 1 && channel <= kOutputs) outputEnabled[channel - 1] = on;
}

void TAudioWerk::ShowSettings(int) {
  if (CardEnv().aw8Dialog) CardEnv().aw8Dialog(*this);
}

template <typename Change>
void TAudioWerk::Reopen(Change change) {
  const TAw8Library* card = Aw8Library();
  const bool wasOpen = open;
  if (card && wasOpen) {
    if (running) card->Stop();
    card->Close();
    open = false;
  }
  change();
  if (card && wasOpen) {
    CardSleep(kSettleMs);
    Open();
    if (running) card->Start();
  }
}

void TAudioWerk::SetAnalogInput(uint8_t value) {
  Reopen([&] { analog = value == 1 ? 1 : 0; });
}

void TAudioWerk::SetMode(uint8_t value) {
  Reopen([&] { mode = value; });
}

void TAudioWerk::SetBufferLen(int count) {
  if (count < 1) return;
  Reopen([&] {
    Allocate(std::min(count, kMaxFrames));
    if (const TAw8Library* card = Aw8Library()) card->SetBufferLen(allocated);
  });
}

// --- The card's life cycle ------------------------------------------------------------------

void TAudioWerk::Open() {
  const Aw8OpenBlock block{this, &TAudioWerk::Callback, frames, static_cast<int8_t>(mode), analog};
  Aw8Library()->Open(&block);
  open = true;
}

void TAudioWerk::DeviceStart() {
  const TAw8Library* card = Aw8Library();
  if (!card) return;
  CardSleep(kSettleMs);
  Open();
  card->Start();
  running = true;
  report.Reopened();
}

void TAudioWerk::PollDevice() {
  report.Watch(blocks.load(std::memory_order_relaxed), open && running);
  if (!GetCore().lock.IsHeldByThisThread()) TellReport(report, "Audiowerk8", "Audiowerk8");
}

void TAudioWerk::DeviceStop() {
  const TAw8Library* card = Aw8Library();
  if (!card) return;
  if (running) card->Stop();
  running = false;
  card->Close();
  open = false;
}

// Under the engine lock: StopAW8 waits only for a callback in progress, which waits at most a
// tenth of its block for the lock.
void TAudioWerk::DevicePause() {
  if (const TAw8Library* card = Aw8Library(); card && open) card->Stop();
  running = false;
}

void TAudioWerk::DeviceResume() {
  if (const TAw8Library* card = Aw8Library(); card && open) {
    card->Start();
    running = true;
  }
}

// The callback sets the block length from the factor at every block start (it alone writes it
// while the card runs), so a rate change has nothing to do here.
void TAudioWerk::DeviceRateChanged() {}

// --- The callback -----------------------------------------------------------------------------

void TAudioWerk::Callback(const Aw8Record* record) {
  if (record && record->user) static_cast<TAudioWerk*>(record->user)->OnCardEvent(*record);
}

void TAudioWerk::OnCardEvent(const Aw8Record& record) {
  // The card's length, never more than the buffers hold; an event without data only counts.
  const int count = std::clamp(record.length / 2, 0, allocated);
  switch (record.data && count > 0 ? record.event : -1) {
    case 0:
      std::memcpy(input.data(), record.data, static_cast<size_t>(count) * kInputs * 2);
      break;
    case 1: {
      blocks.fetch_add(1, std::memory_order_relaxed);
      StartBlock(record, count);
      if (watchdog.load() == 0) break;  // starved worker: the block stays silent
      const auto maxWait = std::chrono::nanoseconds(static_cast<int64_t>(count * 1e8 / kCardRate));
      if (!TryProcessBlock(maxWait)) return;  // an edit holds the lock: skip the block
      break;
    }
    case 3:
      std::memcpy(record.data, secondBuffer.data(), static_cast<size_t>(count) * 4 * 2);
      break;
    default:
      break;
  }
  WatchdogStep();
}

// Points the converters at this block's areas and clears them.
void TAudioWerk::StartBlock(const Aw8Record& record, int count) {
  frames.store(count, std::memory_order_relaxed);
  SetBlockLength(static_cast<uint32_t>(count * GetRateFactor()));
  const size_t outputBytes = static_cast<size_t>(count) * 4 * sizeof(int16_t);
  std::memset(record.data, 0, outputBytes);
  std::memset(secondBuffer.data(), 0, outputBytes);
  cursor.SetOutput(record.data, outputBytes);
  cursor.SetInput(input.data(), static_cast<size_t>(count) * kInputs * sizeof(int16_t));
  second = reinterpret_cast<uint8_t*>(secondBuffer.data());
  secondEnd = second + outputBytes;
}

// Counts the watchdog down; at 30 and at 0 it asks the worker to fill it up again.
void TAudioWerk::WatchdogStep() {
  int counter = watchdog.load();
  if (counter == 0 || counter == kWatchdogStart) queue.Post(kMsgWatchdog);
  if (counter > 0) watchdog.compare_exchange_strong(counter, counter - 1);
}

void TAudioWerk::RunWorker() {
  for (;;) {
    const TThreadMsg msg = queue.Get();
    if (msg.message == kMsgEndThread) return;
    while (workerHeld && !ending) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (msg.message == kMsgWatchdog) watchdog = kWatchdogFull;
  }
}
