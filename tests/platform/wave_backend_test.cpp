// The wave layer: the ALSA backend on a private configuration (file and null PCMs, no device),
// the fake backend's scripting, and the clock timer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <numeric>
#include <thread>

#include "alsa_config.h"
#include "platform/kernel/thread_queue.h"
#include "platform/wave/alsa_pcm.h"
#include "platform/wave/fake_backend.h"
#include "platform/wave/wave_backend.h"
#include "platform/wave/wave_queue.h"

namespace {

using namespace std::chrono_literals;

// Buffers of `frames` frames each, filled by the test.
struct Buffers {
  Buffers(int count, int frames) : samples(count * frames * 2), buffers(count) {
    for (int i = 0; i < count; ++i) {
      buffers[i].data = samples.data() + i * frames * 2;
      buffers[i].bytes = frames * kWaveFrameBytes;
    }
  }
  std::vector<int16_t> samples;
  std::vector<TWaveBuffer> buffers;
};

// Waits for `count` messages `message` in the queue; false after a second without one.
bool Expect(TThreadQueue& queue, uint32_t message, int count) {
  for (int seen = 0; seen < count;) {
    TThreadMsg msg;
    if (!queue.GetFor(msg, 1s)) return false;
    if (msg.message == message) ++seen;
  }
  return true;
}

TEST(AlsaWave, ListsDefaultFirstAndOnlyDevicesThatOpen) {
  TAlsaTestConfig config;
  auto backend = NewAlsaWaveBackend();
  EXPECT_EQ(backend->OutputDevices(),
            (std::vector<std::string>{"default", "null", "zanout", "zanfull", "zanpipe"}));
  EXPECT_EQ(backend->InputDevices(), (std::vector<std::string>{"default", "null", "zanin"}));
  TThreadQueue queue;
  std::string error;
  EXPECT_EQ(backend->OpenOutput("card9", queue, error), nullptr);
  EXPECT_EQ(error, "absent");
  EXPECT_EQ(backend->OpenInput("nothing here", queue, error), nullptr);
  EXPECT_EQ(error, "absent");
}

TEST(AlsaWave, PlaysBuffersInOrderIntoTheFile) {
  TAlsaTestConfig config;
  auto backend = NewAlsaWaveBackend();
  TThreadQueue queue;
  std::string error;
  Buffers played(4, 224);
  std::iota(played.samples.begin(), played.samples.end(), int16_t(-900));
  {
    auto out = backend->OpenOutput("zanout", queue, error);
    ASSERT_NE(out, nullptr) << error;
    out->Pause();
    for (TWaveBuffer& b : played.buffers) EXPECT_TRUE(out->Write(b));
    EXPECT_FALSE(out->Write(played.buffers[0]));  // still queued
    out->Restart();
    EXPECT_TRUE(Expect(queue, kMsgWaveOutDone, 4));
    for (TWaveBuffer& b : played.buffers) EXPECT_TRUE(b.done.load());
    EXPECT_FALSE(out->IsLost());
  }
  EXPECT_TRUE(Expect(queue, kMsgWaveOutClose, 1));
  EXPECT_EQ(config.Read("out.raw"), played.samples);
}

TEST(AlsaWave, RecordsTheCaptureFileAndResetsWithoutWaiting) {
  std::vector<int16_t> recorded(3 * 216 * 2);
  std::iota(recorded.begin(), recorded.end(), int16_t(5));
  TAlsaTestConfig config(recorded);
  auto backend = NewAlsaWaveBackend();
  TThreadQueue queue;
  std::string error;
  auto in = backend->OpenInput("zanin", queue, error);
  ASSERT_NE(in, nullptr) << error;
  Buffers buffers(3, 216);
  std::fill(buffers.samples.begin(), buffers.samples.end(), int16_t(-1));
  for (TWaveBuffer& b : buffers.buffers) EXPECT_TRUE(in->AddBuffer(b));
  in->Start();
  EXPECT_TRUE(Expect(queue, kMsgWaveInData, 3));
  EXPECT_EQ(buffers.samples, recorded);
  // Buffers still queued come back done at once on a reset.
  Buffers more(2, 216);
  for (TWaveBuffer& b : more.buffers) in->AddBuffer(b);
  in->Reset();
  for (TWaveBuffer& b : more.buffers) EXPECT_TRUE(b.done.load());
}

TEST(FakeWave, ScriptsOpensCompletionsAndLostDevices) {
  TFakeWaveBackend backend({"default", "mic"}, {"default", "usb"});
  TThreadQueue queue;
  std::string error;
  backend.FailOpen("mic", "busy");
  EXPECT_EQ(backend.OpenInput("mic", queue, error), nullptr);
  EXPECT_EQ(error, "busy");
  auto out = backend.OpenOutput("usb", queue, error);
  ASSERT_NE(out, nullptr);
  Buffers buffers(3, 4);
  buffers.samples.assign(buffers.samples.size(), 9);
  out->Write(buffers.buffers[0]);
  out->Write(buffers.buffers[1]);
  EXPECT_EQ(backend.CompleteOutputs(1), 1);
  EXPECT_TRUE(buffers.buffers[0].done.load());
  EXPECT_FALSE(buffers.buffers[1].done.load());
  backend.Lose("usb");
  EXPECT_TRUE(out->IsLost());
  EXPECT_TRUE(buffers.buffers[1].done.load());
  EXPECT_TRUE(out->Write(buffers.buffers[2]));
  EXPECT_TRUE(buffers.buffers[2].done.load());  // completed at once, unplayed
  EXPECT_EQ(backend.OutputDevices(), (std::vector<std::string>{"default"}));
  out.reset();
  EXPECT_TRUE(Expect(queue, kMsgWaveOutDone, 3));
  EXPECT_TRUE(Expect(queue, kMsgWaveOutClose, 1));
  EXPECT_EQ(backend.Log(), (std::vector<std::string>{"open in mic failed: busy", "open out usb",
                                                     "close out usb"}));
}

// Buffers of 100 frames handed over in pieces: each is played once the play position has
// passed its end, never while part of it is still to be handed over or to be played.
TEST(WaveQueue, ABufferIsPlayedOnlyOnceThePlayPositionPassedItsEnd) {
  Buffers buffers(3, 100);
  TWaveQueue queue;
  for (TWaveBuffer& b : buffers.buffers) ASSERT_TRUE(queue.Push(&b));
  uint32_t done;
  EXPECT_EQ(queue.NextToWrite(done), &buffers.buffers[0]);
  EXPECT_EQ(queue.FrontEnd(), 100u);
  queue.Wrote(60);
  EXPECT_EQ(queue.NextToWrite(done), &buffers.buffers[0]);
  EXPECT_EQ(done, 60u);
  queue.Wrote(40);
  queue.Wrote(100);
  queue.Wrote(50);  // the third buffer half handed over
  EXPECT_EQ(queue.WrittenFrames(), 250u);
  struct Case {
    uint64_t played;
    size_t buffers;
  };
  for (const Case c : {Case{0, 0}, Case{99, 0}, Case{100, 1}, Case{199, 1}, Case{200, 2},
                       Case{250, 2}, Case{1000, 2}}) {
    EXPECT_EQ(queue.PlayedBuffers(c.played), c.buffers) << c.played;
  }
  EXPECT_EQ(queue.PopFront(), &buffers.buffers[0]);
  EXPECT_EQ(queue.FrontEnd(), 200u);
  EXPECT_EQ(queue.PopFront(), &buffers.buffers[1]);
  EXPECT_EQ(queue.FrontEnd(), 300u);  // where the third will end once handed over
  EXPECT_EQ(queue.NextToWrite(done), &buffers.buffers[2]);
  EXPECT_EQ(done, 50u);
  TWaveQueue full;
  for (size_t i = 0; i < TWaveQueue::kCapacity; ++i) ASSERT_TRUE(full.Push(&buffers.buffers[0]));
  EXPECT_FALSE(full.Push(&buffers.buffers[0]));
}

// A sound server's cycle is the least power of two at or above the period, unless the
// play-ahead cannot hold two cycles and a period; never below the greatest power of two at or
// below the period, nor above the buffer.
TEST(WaveLayout, TheServerCycleIsNoShorterThanTheBlockWhereThePlayAheadHoldsIt) {
  struct Case {
    TWaveLayout layout;
    uint32_t cycle;
  };
  const Case cases[] = {
      {{224, 20000, 882}, 256},     // 5-ms blocks, 20 ms ahead
      {{224, 20000, 448}, 128},     // 10 ms ahead: 256 would underrun
      {{224, 20000, 0}, 256},       // play-ahead unknown
      {{448, 20000, 896}, 256},     // 10-ms blocks, 20 ms ahead
      {{448, 20000, 1792}, 512},    // 40 ms ahead
      {{896, 20000, 17640}, 1024},  // 20-ms blocks, 400 ms ahead
      {{256, 20000, 300}, 256},     // a power of two stays
      {{224, 200, 882}, 200},       // no more than the buffer
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ServerCycleFrames(c.layout), c.cycle)
        << c.layout.periodFrames << " " << c.layout.aheadFrames;
  }
}

// What SetWaveFormat asks of ALSA's software side for a 5-ms block and 20 ms ahead, on `device`.
struct TSoftware {
  TWaveLayout granted;
  snd_pcm_uframes_t wake = 0;   // avail_min
  snd_pcm_uframes_t start = 0;  // start threshold
};
TSoftware SoftwareOf(const char* device, snd_pcm_stream_t stream) {
  TSoftware result;
  snd_pcm_t* pcm = nullptr;
  EXPECT_EQ(snd_pcm_open(&pcm, device, stream, SND_PCM_NONBLOCK), 0) << device;
  if (!pcm) return result;
  const TWaveLayout asked{224, 5600, 882};
  EXPECT_TRUE(SetWaveFormat(pcm, SND_PCM_ACCESS_RW_INTERLEAVED, &asked)) << device;
  snd_pcm_sw_params_t* software;
  snd_pcm_sw_params_alloca(&software);
  snd_pcm_sw_params_current(pcm, software);
  snd_pcm_sw_params_get_avail_min(software, &result.wake);
  snd_pcm_sw_params_get_start_threshold(software, &result.start);
  snd_pcm_uframes_t buffer = 0, period = 0;
  snd_pcm_get_params(pcm, &buffer, &period);
  result.granted = {uint32_t(period), uint32_t(buffer), asked.aheadFrames};
  snd_pcm_close(pcm);
  return result;
}

// Opened with a block as its period and a play-ahead, the device's period is no shorter than
// the block, its buffer holds the play-ahead, it asks to be woken once per server cycle, and an
// output starts (again, after an underrun) only once it holds the play-ahead; an input at once.
// (ALSA's null device plays at once, so when a buffer counts as played is checked on the
// queue above.)
TEST(AlsaWave, TheDeviceHoldsThePlayAheadInPeriodsOfABlock) {
  TAlsaTestConfig config;
  auto backend = NewAlsaWaveBackend();
  TThreadQueue queue;
  std::string error;
  for (const char* device : {"null", "zanout"}) {
    for (TWaveLayout asked : {TWaveLayout{224, 5600, 882}, TWaveLayout{448, 18000, 17640},
                              TWaveLayout{896, 44100, 44100}, TWaveLayout{224, 5600, 448}}) {
      auto out = backend->OpenOutput(device, queue, error, asked);
      ASSERT_NE(out, nullptr) << error;
      const TWaveLayout granted = out->Granted();
      EXPECT_GE(granted.periodFrames, asked.periodFrames) << device;
      EXPECT_GE(granted.bufferFrames, asked.aheadFrames) << device;
    }
    const TSoftware software = SoftwareOf(device, SND_PCM_STREAM_PLAYBACK);
    EXPECT_EQ(software.wake, ServerCycleFrames(software.granted)) << device;
    EXPECT_GE(software.wake, 224u) << device;
    EXPECT_EQ(software.start, 882u) << device;
  }
  EXPECT_EQ(SoftwareOf("zanin", SND_PCM_STREAM_CAPTURE).start, 1u);
}

// The frames an output holds before it plays: the play-ahead, within the buffer.
TEST(WaveLayout, AnOutputStartsOnceItHoldsThePlayAhead) {
  EXPECT_EQ(StartFrames({224, 5600, 1344}), 1344u);
  EXPECT_EQ(StartFrames({224, 1000, 1344}), 1000u);  // no more than the buffer
  EXPECT_EQ(StartFrames({224, 5600, 0}), 1u);        // play-ahead unknown: the first frame
}

// The clock's next deadline after a stall: each missed period is made up at once (the
// deadline stays in the past until they are), up to the bound; beyond it the clock starts again
// from now. Periods of 5 ms; the period due at 0 ran and returned `stall` later.
TEST(ClockTimer, MakesUpMissedPeriodsUpToTheBound) {
  struct Case {
    const char* name;
    std::chrono::microseconds stall;
    int bound;
    int madeUp;                      // periods run at once
    std::chrono::microseconds next;  // the first deadline ahead of the stall's end
  };
  const Case cases[] = {
      {"none", 100us, 6, 0, 5ms},
      {"one period", 5100us, 6, 1, 10ms},
      {"4.5 periods", 22500us, 6, 4, 25ms},
      {"the bound", 30100us, 6, 6, 35ms},
      {"bound + 1", 35100us, 6, 1, 40100us},  // from now: one at once, then a period on
      {"20 periods", 100100us, 6, 1, 105100us},
      {"20 periods, bound 80", 100100us, 80, 20, 105ms},
  };
  const std::chrono::nanoseconds period = 5ms;
  for (const Case& c : cases) {
    const std::chrono::nanoseconds now = c.stall;
    std::chrono::nanoseconds deadline = NextTimerDeadline(0ns, now, period, c.bound);
    int madeUp = 0;
    for (; deadline <= now && madeUp < 100; ++madeUp) {
      deadline = NextTimerDeadline(deadline, now, period, c.bound);
    }
    EXPECT_EQ(madeUp, c.madeUp) << c.name;
    EXPECT_EQ(deadline, c.next) << c.name;
  }
}

TEST(ClockTimer, TicksPeriodicallyAndStopWaitsForARunningTick) {
  auto timer = NewClockTimer();
  std::atomic<int> ticks{0};
  std::atomic<bool> inside{false};
  timer->Start(2, 0, [&] {
    inside = true;
    std::this_thread::sleep_for(5ms);
    ++ticks;
    inside = false;
  });
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  while (ticks.load() < 3 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
  timer->Stop();
  EXPECT_FALSE(inside.load());
  const int seen = ticks.load();
  EXPECT_GE(seen, 3);
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(ticks.load(), seen);
}

}  // namespace
