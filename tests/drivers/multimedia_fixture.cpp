// The sound-card port's test fixture.
#include "multimedia_fixture.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "model/ports.h"
#include "model/settings.h"
#include "tests/engine/capture_device.h"

namespace {

// Builds the sound-card port only for the kDriverNone kind and hands back null for every other
// kind.
IAudioInOut* NewPort(int kind, KEnsemble& ensemble) {
  return kind == kDriverNone ? NewMultiMedia(ensemble) : nullptr;
}
IEngineCore* NewCore() {
  return NewEngineCore();
}
// Make passes this pair of makers to each new ensemble, so every ensemble the fixture builds gets
// a fresh engine core and a fresh sound-card port.
constexpr TEngineFactory kFactory{&NewCore, &NewPort};

}  // namespace

// mkdtemp fills in the Xs of the array in place, so folder keeps the unique name it made.
// XDG_CONFIG_HOME is overwritten to point there, which keeps each test's settings in its own
// folder.
TTempSettings::TTempSettings() {
  char pattern[] = "/tmp/zan_multimedia_XXXXXX";
  folder = mkdtemp(pattern);
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  OpenAppRegKey("Software\\Velloran\\ZandorineTest");
}

// The key is closed before its folder is removed.
TTempSettings::~TTempSettings() {
  CloseAppRegKey();
  std::filesystem::remove_all(folder);
}

// The environment is reset to {} before it is filled, so no hook from an earlier test survives.
// newTimer keeps a raw pointer to each timer it makes, which lets Tick drive the port's latest
// timer while the port owns it. The sleep hook does nothing, so the port never really waits.
MultiMediaFixture::MultiMediaFixture(IWaveBackend* backend, std::string dsFolder) {
  AllowTimeCriticalPriority(false);
  previousPrompter = SetPrompter(&prompter);
  TMultiMedia::ResetDeviceLists();
  TMultiMediaEnv& env = MultiMediaEnv();
  env = {};
  env.backend = backend ? backend : &fake;
  env.newTimer = [this] {
    auto manual = std::make_unique<TManualTimer>();
    timer = manual.get();
    return manual;
  };
  env.sleep = [](int) {};
  env.notice = [this](const TStr& text) { notices.push_back(text.CStr()); };
  env.dsFolder = std::move(dsFolder);
}

// The ensemble goes first, so its port is torn down while the environment hooks and the recording
// prompter are still in place.
MultiMediaFixture::~MultiMediaFixture() {
  ensemble.reset();
  TMultiMedia::ResetDeviceLists();
  MultiMediaEnv() = {};
  SetPrompter(previousPrompter);
}

void MultiMediaFixture::Make() {
  ensemble = std::make_unique<KEnsemble>(kFactory);
}

KSModul& InsertAudioIn(KEnsemble& ensemble) {
  KSModul* m =
      ensemble.GetRoot().InsertModule(kGroupProcessing, kIndexAudioIn, kPlaceInTerminal, false);
  EXPECT_NE(m, nullptr);
  ensemble.SetAudioIn(m);
  return *m;
}

KSModul& InsertAudioOut(KEnsemble& ensemble) {
  KSModul* m =
      ensemble.GetRoot().InsertModule(kGroupProcessing, kIndexAudioOut, kPlaceOutTerminal, false);
  EXPECT_NE(m, nullptr);
  ensemble.SetAudioOut(m);
  return *m;
}

KSModul& MultiMediaFixture::AudioIn() {
  return InsertAudioIn(*ensemble);
}

KSModul& MultiMediaFixture::AudioOut() {
  return InsertAudioOut(*ensemble);
}

KSModul& MultiMediaFixture::Saw() {
  KSModul* m = Root().InsertModule(kGroupProcessing, kIndexSawtooth, kPlaceAtNewChild, false);
  EXPECT_NE(m, nullptr);
  return *m;
}

void MultiMediaFixture::Wire(KSModul& from, int out, KSModul& to, int in) {
  ASSERT_NE(from.GetOutPort(out), nullptr);
  ASSERT_NE(to.GetInPort(in), nullptr);
  EXPECT_EQ(to.GetInPort(in)->Connect(*from.GetOutPort(out)), 0);
}

// The gain lives in the Audio Out's runtime record. The test fails here if the module has none, so
// StartSaw calls this only after StartAudio.
void MultiMediaFixture::SetGain(KSModul& out, float gain) {
  ASSERT_NE(out.GetRuntime(), nullptr);
  out.GetRuntime()->state[0][0] = gain;
}

// Both wires are made before the rate is set and audio starts. The gain and the amplitude are
// written afterwards, because they go into runtime records.
KSModul& MultiMediaFixture::StartSaw(int code) {
  KSModul& out = AudioOut();
  KSModul& saw = Saw();
  Wire(saw, 0, out, 2);
  Wire(saw, 0, out, 3);
  Port().SetRate(code);
  Port().StartAudio();
  SetGain(out, 1.0f);
  DriveAmplitude(saw);
  return out;
}

// A failed ASSERT returns from Tick, so no further periods run without a timer.
void MultiMediaFixture::Tick(int periods) {
  for (int i = 0; i < periods; ++i) {
    ASSERT_NE(timer, nullptr);
    timer->Tick();
  }
}

void MultiMediaFixture::Complete(int count) {
  const int64_t before = Port().OutputBlocksDone();
  AwaitDone(before, fake.CompleteOutputs(count));
}

// The loop polls every 200 µs for at most 2 s. The final check is for equality, so counting more
// blocks than expected fails too.
void MultiMediaFixture::AwaitDone(int64_t before, int finished) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (Port().OutputBlocksDone() < before + finished &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_EQ(Port().OutputBlocksDone(), before + finished);
}

MultiMediaFixture::TDelayRange MultiMediaFixture::RunThroughStall(
    std::chrono::microseconds stall, const std::function<int(int frames)>& play,
    const std::function<int64_t()>& delay) {
  using namespace std::chrono_literals;
  // The timer's period is taken in milliseconds and turned into nanoseconds, so it can be compared
  // with the scripted clock.
  const std::chrono::nanoseconds period = std::chrono::milliseconds(timer->Period());
  const std::chrono::nanoseconds stallFrom = 800ms, stallTo = stallFrom + stall;
  const std::chrono::nanoseconds end = stallTo + 400ms;
  // Each step's frames are differences of floored totals. At 10 ms that is 441 − 396 = 45, and
  // most steps give 44, so over a second the steps add up to exactly 44100 frames.
  const auto framesAt = [](std::chrono::nanoseconds t) { return t.count() * 44100 / 1000000000; };
  TDelayRange range;
  std::chrono::nanoseconds deadline = period;
  for (std::chrono::nanoseconds now = 1ms; now <= end; now += 1ms) {
    const int64_t before = Port().OutputBlocksDone();
    AwaitDone(before, play(static_cast<int>(framesAt(now) - framesAt(now - 1ms))));
    if (now < stallFrom || now >= stallTo) {
      // During the stall no deadline is served. Afterwards the timer ticks once for each deadline
      // that has passed, and NextTimerDeadline with MostMadeUp chooses each next deadline.
      while (deadline <= now) {
        timer->Tick();
        deadline = NextTimerDeadline(deadline, now, period, timer->MostMadeUp());
      }
    }
    // The delay range is sampled only from 50 ms after the stall ends.
    if (now >= stallTo + 50ms) {
      range.lowest = std::min(range.lowest, delay());
      range.highest = std::max(range.highest, delay());
    }
  }
  return range;
}

void DriveAmplitude(KSModul& saw) {
  // The amplitude is static, so the pointer stored in every voice stays valid after this function
  // returns.
  static float amplitude = 0.5f;
  CtrlSourceRec* record = saw.GetRuntime();
  ASSERT_NE(record, nullptr);
  for (int v = 0; v < record->voices; ++v) record->inputs[v][0] = &amplitude;
}

std::vector<int16_t> SawReference(uint32_t frames) {
  KEnsemble ensemble(CaptureFactory());
  KSModul& root = ensemble.GetRoot();
  KSModul* out = root.InsertModule(kGroupProcessing, kIndexAudioOut, kPlaceOutTerminal, false);
  KSModul* saw = root.InsertModule(kGroupProcessing, kIndexSawtooth, kPlaceAtNewChild, false);
  ensemble.SetAudioOut(out);
  out->GetInPort(2)->Connect(*saw->GetOutPort(0));
  out->GetInPort(3)->Connect(*saw->GetOutPort(0));
  auto& driver = dynamic_cast<TCaptureDriver&>(ensemble.GetAudioInOut());
  driver.SetRate(8);
  DriveAmplitude(*saw);
  driver.RunBlock(frames);
  std::vector<int16_t> samples;
  // The loop stops at the smaller of the captured and the requested frames, two interleaved
  // samples per frame.
  for (size_t i = 0; i < driver.CapturedFrames() * 2 && i < frames * 2; ++i) {
    // Each sample is scaled by 32768, truncated toward zero, then clamped. So 0.5 becomes 16384,
    // 1.0 becomes 32767 and −1.0 becomes −32768.
    const float v = std::trunc(driver.Captured()[i] * 32768.0f);
    samples.push_back(static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f)));
  }
  return samples;
}
