// TMultiMedia: starting and stopping, the notification thread and the two pumps.
//
// Each timer period the pump hands one block to the output (and one recording buffer to the
// input) after running the engine over it. The output queue is held at its target by the
// block length: a long block (224 n frames) while the queue is at or below the target, a short
// one (216 n) above it. A period is skipped while more than 20 blocks beyond the target are
// queued, and also when the next buffer of a pool is still queued at its device (the pools
// then hold no free buffer; handing it over again would corrupt what the device plays).
// Periods the timer's thread missed are made up at once, up to the play-ahead in periods, so a
// late wake-up costs the queue nothing once the thread runs again; after a longer stall the
// device has run dry and starts again once it holds the play-ahead (wave_backend.h).
//
// A block handed over while the device's delay had fallen below one period counts as a
// dropout: through a sound server most of them never show as an underrun of the device. Blocks
// that follow it while the delay stays that low (the periods made up after a stall) belong to
// the same dropout, and those after an underrun to that underrun: neither is counted again.
//
// The pump gives up a block when it is stopped while it waits for the engine lock: the
// owner stops the timer under that lock (DevicePause runs inside Suspend).
#include <chrono>
#include <thread>

#include "drivers/ds_library.h"
#include "drivers/multimedia.h"

namespace {

constexpr int kStopSleepMs = 500;
constexpr int kDeviceWaitMs = 1000;

void Sleep(int ms) {
  if (MultiMediaEnv().sleep) {
    MultiMediaEnv().sleep(ms);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

}  // namespace

// --- Start and stop ----------------------------------------------------------------------

void TMultiMedia::DeviceStart() {
  notifierStop = false;
  notifier = std::thread([this] { RunNotifier(); });
  SetStartRate(33075.0f, 0.75f);
  memory.assign(4 * kPoolBuffers * (kBufferBytes / 2), 0);
  for (int p = 0; p < 4; ++p) {
    for (int i = 0; i < kPoolBuffers; ++i) {
      pools[p][i].data = memory.data() + (p * kPoolBuffers + i) * (kBufferBytes / 2);
    }
  }
  Open();
  StartStreaming();
  ShowNotices();
}

void TMultiMedia::DeviceStop() {
  StopStreaming(true);
  if (notifier.joinable()) notifier.join();
  Sleep(kStopSleepMs);
}

void TMultiMedia::DevicePause() {
  StopStreaming(false);
}

void TMultiMedia::DeviceResume() {
  Open();
  StartStreaming();
}

void TMultiMedia::StartStreaming() {
  written = outTarget.load();
  inDone = outTarget.load() + inTarget;
  outDone = 0;
  ring.Clear();
  cursor.in = cursor.inEnd = nullptr;
  if (inputOpen) {
    for (int i = 0; i < inTarget; ++i) {
      const TWaveBuffer& b = Buffer(kInLong, i);
      const auto* begin = reinterpret_cast<const uint8_t*>(b.data);
      ring.Append(begin, begin + longFrames * kWaveFrameBytes, &b.done);
    }
  }
  mmapDry = delayLow = false;
  underrunsSeen = 0;
  if (mmapOpen) {
    for (int i = 0; i < outTarget; ++i) {
      Ds()->Lock(static_cast<int>(longFrames));
      Ds()->UnLock();
    }
    Ds()->Start();
  } else if (outputOpen) {
    waveOut->Pause();
    for (int i = 0; i < outTarget; ++i) waveOut->Write(Buffer(kOutLong, i));
    waveOut->Restart();
  }
  if (inputOpen) waveIn->Start();
  if (!outputOpen) return;
  firstRun = true;
  poolCursor[kInShort] = poolCursor[kOutShort] = 0;
  poolCursor[kInLong] = inTarget;
  poolCursor[kOutLong] = outTarget;
  timer = MultiMediaEnv().newTimer ? MultiMediaEnv().newTimer() : NewClockTimer();
  timer->Start(resolution, outTarget.load(), [this] { Pump(); });
}

// Stops the pump and closes the devices. Each device is reset first (what it still holds comes
// back done at once), then its buffers are awaited for a bounded time, so neither a stalled
// input nor a long output queue can hold the stop (which runs under the engine lock).
void TMultiMedia::StopStreaming(bool free) {
  pumpStop = true;
  if (timer) timer->Stop();
  timer.reset();
  notifierStop = free;
  if (inputOpen) {
    waveIn->Reset();
    WaitDone(kInShort, kInLong, kDeviceWaitMs);
  }
  if (waveOut) {
    waveOut->Reset();
    WaitDone(kOutShort, kOutLong, kDeviceWaitMs);
  }
  if (mmapOpen) Ds()->Stop();
  const bool closesWave = waveOut != nullptr;
  CloseInput();
  CloseOutput();
  if (!closesWave) queue.Post(kMsgWaveOutClose);
  if (free) {
    for (std::vector<TWaveBuffer>& pool : pools) {
      for (TWaveBuffer& buffer : pool) buffer.data = nullptr;
    }
    memory = {};
  }
}

// Waits until every buffer of the pools is done, for at most `timeoutMs`.
void TMultiMedia::WaitDone(Pool first, Pool last, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (int p = first; p <= last; ++p) {
    for (TWaveBuffer& buffer : pools[p]) {
      while (!buffer.done.load(std::memory_order_acquire) &&
             std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
  }
}

// Counts the completions; ends on kMsgWaveOutClose once the port is being stopped.
void TMultiMedia::RunNotifier() {
  for (;;) {
    const TThreadMsg msg = queue.Get();
    if (msg.message == kMsgWaveOutDone) {
      outDone.fetch_add(1);
    } else if (msg.message == kMsgWaveInData) {
      inDone.fetch_add(1);
    } else if (msg.message == kMsgWaveOutClose && notifierStop.load()) {
      return;
    }
  }
}

// --- The pumps ---------------------------------------------------------------------------

void TMultiMedia::Pump() {
  if (pumpStop.load()) return;
  if (firstRun) {
    report.NotePriority(LiftThisThread());
    firstRun = false;
  }
  mmapOpen ? MmapPump() : WavePump();
}

// The next block's buffers from the pools (short or long); false, with nothing taken, when a
// buffer is still queued at its device.
bool TMultiMedia::NextBlock(bool isLong, TBlock& block) {
  const Pool outPool = isLong ? kOutLong : kOutShort;
  const Pool inPool = isLong ? kInLong : kInShort;
  block.frames = isLong ? longFrames : shortFrames;
  block.out = mmapOpen ? nullptr : &Buffer(outPool, poolCursor[outPool]);
  block.in = inputOpen ? &Buffer(inPool, poolCursor[inPool]) : nullptr;
  if ((block.out && block.out->queued.load()) || (block.in && block.in->queued.load())) {
    return false;
  }
  if (block.out) poolCursor[outPool] = (poolCursor[outPool] + 1) % kPoolBuffers;
  if (block.in) {
    poolCursor[inPool] = (poolCursor[inPool] + 1) % kPoolBuffers;
    block.in->bytes = block.frames * kWaveFrameBytes;
    const auto* begin = reinterpret_cast<const uint8_t*>(block.in->data);
    ring.Append(begin, begin + block.in->bytes, &block.in->done);
  }
  SetBlockLength(isLong ? engineLong : engineShort);
  return true;
}

void TMultiMedia::HandOver(const TBlock& block) {
  if (block.in) waveIn->AddBuffer(*block.in);
  if (!block.out) return;
  NoteDelay(waveOut->DelayFrames(), waveOut->Xruns());
  waveOut->Write(*block.out);
}

// Counts a dropout when the device holds less than a period as a block comes, unless the
// block before found it as low or it underran since (`underruns`: its count so far).
void TMultiMedia::NoteDelay(int64_t delayFrames, int underruns) {
  const bool low = delayFrames < static_cast<int64_t>(longFrames);
  if (low && !delayLow && underruns == underrunsSeen) report.NoteDropout();
  delayLow = low;
  underrunsSeen = underruns;
}

// The lag statistics of one block; `ahead` is the output's queue in blocks.
void TMultiMedia::Record(int64_t ahead) {
  if (inputOpen) {
    inLagSum.fetch_add(inDone.load() - written.load());
    inLagCount.fetch_add(1);
  }
  outLagSum.fetch_add(ahead);
  outLagCount.fetch_add(1);
}

// Reads the pending delay change; a positive one takes this period as one of those it skips.
bool TMultiMedia::SkipsPeriod(int& adjustment) {
  adjustment = adjust.load();
  if (adjustment <= 0) return false;
  adjust.fetch_sub(1);
  return true;
}

void TMultiMedia::WavePump() {
  for (;;) {
    int adjustment;
    if (SkipsPeriod(adjustment)) return;
    const int target = outTarget.load();
    if (adjustment == 0 && written.load() - outDone.load() > target + kQueueWindow) return;
    TBlock block;
    if (!NextBlock(target >= written.load() + 1 - outDone.load(), block)) return;
    written.fetch_add(1);
    Record(written.load() - outDone.load());
    block.out->bytes = block.frames * kWaveFrameBytes;
    cursor.SetOutput(block.out->data, block.out->bytes);
    if (adjustment < 0) {
      adjust.fetch_add(1);
      DeviceBlockDone();
      HandOver(block);
      continue;
    }
    if (!ProcessBlockUnless(pumpStop)) return;
    HandOver(block);
    return;
  }
}

// The low-latency output: the queue is what the library holds ahead of playback. Only a queue
// above the window skips the period; one that ran empty is filled again.
void TMultiMedia::MmapPump() {
  TDsLibrary& ds = *Ds();
  for (;;) {
    int adjustment;
    if (SkipsPeriod(adjustment)) return;
    const int target = outTarget.load();
    const int framesAhead = ds.GetNumSamplesAhead();
    if (framesAhead == 0 && !mmapDry) report.NoteUnderrun();
    mmapDry = framesAhead == 0;
    const int64_t ahead = framesAhead / static_cast<int64_t>(longFrames);
    if (adjustment == 0 && ahead - target > kQueueWindow) return;
    TBlock block;
    if (!NextBlock(target >= ahead, block)) return;
    NoteDelay(framesAhead, report.Status().underruns);
    written.fetch_add(1);
    Record(ahead);
    const TDsRegion* region = ds.Lock(static_cast<int>(block.frames));
    if (!region) {  // the device was lost
      report.NoteOutputStopped();
      return;
    }
    const TDsRegion parts[2] = {{region->first, region->firstFrames, nullptr, 0},
                                {region->second, region->secondFrames, nullptr, 0}};
    bool gaveUp = false;
    for (const TDsRegion& part : parts) {
      if (!part.first || part.firstFrames <= 0) continue;
      cursor.SetOutput(part.first, static_cast<size_t>(part.firstFrames) * kWaveFrameBytes);
      if (adjustment < 0) {
        DeviceBlockDone();
        continue;
      }
      SetBlockLength(static_cast<uint32_t>(part.firstFrames * GetRateFactor()));
      if (!ProcessBlockUnless(pumpStop)) gaveUp = true;
    }
    ds.UnLock();
    if (gaveUp) return;
    if (block.in) waveIn->AddBuffer(*block.in);
    if (adjustment < 0) {
      adjust.fetch_add(1);
      continue;
    }
    return;
  }
}

// Clears the rest of the block (or part) that the output converter did not write.
void TMultiMedia::DeviceBlockDone() {
  if (cursor.out && cursor.outEnd > cursor.out) {
    std::fill(cursor.out, cursor.outEnd, uint8_t(0));
  }
  cursor.out = cursor.outEnd;
}
