// The sound-card port on the real ALSA code path, with a private ALSA configuration whose
// devices are file PCMs (tests/platform/alsa_config.h): what the port plays lands in a file,
// what it records comes from one. Checked against the capture driver's computation of the
// same ensemble, through the wave layer and through libzands.so.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "model/settings.h"
#include "multimedia_fixture.h"
#include "tests/platform/alsa_config.h"

namespace {

using namespace std::chrono_literals;

std::unique_ptr<IWaveBackend>& AlsaBackend() {
  static std::unique_ptr<IWaveBackend> backend = NewAlsaWaveBackend();
  return backend;
}

class MultiMediaAlsa : public MultiMediaFixture {
 protected:
  MultiMediaAlsa() : MultiMediaFixture(AlsaBackend().get(), ZAN_BUILD_DIR "/drivers") {}

  // Runs `periods` periods, each once the wave output has taken what came before (the
  // library's output takes every block at once).
  void Play(int periods) {
    if (Port().IsUsingMmap()) return Tick(periods);
    for (int i = 0; i < periods; ++i) {
      Tick();
      WaitUntil([&] { return Port().OutputBlocksDone() + 2 >= Port().BlocksWritten(); });
    }
    WaitUntil([&] { return Port().OutputBlocksDone() >= Port().BlocksWritten(); });
  }
  template <typename F>
  void WaitUntil(F done) {
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  }

  // Plays the sawtooth for about a second through `device` and checks the file.
  void RenderCheck(const char* device) {
    WriteRegStr("MmeOutPort", device);
    WriteRegInt("MmeOutDelay", 10);  // two silent blocks ahead
    Make();
    ASSERT_EQ(Port().GetOutputName(Port().GetOutputIndex()), device);
    StartSaw();
    Play(200);
    Port().StopAudio();
    const std::vector<int16_t> file = config.Read("out.raw");
    const size_t silent = 2 * 224 * 2;
    ASSERT_GT(file.size(), silent + 150 * 216 * 2);
    EXPECT_TRUE(std::all_of(file.begin(), file.begin() + silent, [](int16_t s) { return s == 0; }));
    const std::vector<int16_t> played(file.begin() + silent, file.end());
    const std::vector<int16_t> reference = SawReference(static_cast<uint32_t>(played.size() / 2));
    EXPECT_EQ(played, reference);
  }

  // Plays until the port has told something (at most `periods` periods), polling the device
  // as the control box does; the notices told.
  const std::vector<std::string>& PlayUntilTold(int periods) {
    for (int i = 0; i < periods && notices.empty(); ++i) {
      Tick();
      std::this_thread::sleep_for(1ms);
      Port().PollDevice();
    }
    for (int i = 0; i < 5; ++i) Port().PollDevice();  // told once, however often polled
    return notices;
  }

  // A device that fails while playing: one message naming it, the status shows it, and the
  // stored device stays what it was.
  void ExpectToldOnce(const char* device) {
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].rfind("Audio output has stopped.", 0), 0u) << notices[0];
    EXPECT_NE(notices[0].find(device), std::string::npos) << notices[0];
    EXPECT_TRUE(Port().GetDeviceStatus().outputStopped);
    Port().StopAudio();
    ensemble.reset();
    EXPECT_EQ(ReadRegStr("MmeOutPort", ""), device);
  }

  std::vector<int16_t> recorded = Ramp();
  TAlsaTestConfig config{recorded};

 private:
  static std::vector<int16_t> Ramp() {
    std::vector<int16_t> samples(60 * 224 * 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i * 7 - 20000);
    return samples;
  }
};

TEST_F(MultiMediaAlsa, RendersThroughTheWaveLayer) {
  RenderCheck("ALSA: zanout");
}

TEST_F(MultiMediaAlsa, RendersThroughLibzands) {
  RenderCheck("ALSA mmap: zanout");
}

TEST_F(MultiMediaAlsa, RecordedSamplesComeBackBitForBit) {
  WriteRegStr("MmeInPort", "zanin");
  WriteRegStr("MmeOutPort", "zanout");
  WriteRegInt("MmeInDelay", 10);
  WriteRegInt("MmeOutDelay", 10);
  Make();
  KSModul& in = AudioIn();
  KSModul& out = AudioOut();
  Wire(in, 0, out, 2);
  Wire(in, 1, out, 3);
  Port().SetRate(8);
  Port().StartAudio();
  SetGain(out, 1.0f);
  ASSERT_TRUE(Port().IsInputOpen());
  const int64_t inBefore = Port().InputBlocksDone();
  for (int i = 0; i < 80; ++i) {
    Tick();
    WaitUntil([&] { return Port().InputBlocksDone() - inBefore >= i + 1; });
    WaitUntil([&] { return Port().OutputBlocksDone() + 2 >= Port().BlocksWritten(); });
  }
  Play(0);
  Port().StopAudio();
  const std::vector<int16_t> file = config.Read("out.raw");
  // Two silent output blocks, then the two silent blocks of the input delay, then the file.
  const size_t silent = 2 * (2 * 224 * 2);
  ASSERT_GT(file.size(), silent + recorded.size());
  EXPECT_TRUE(std::all_of(file.begin(), file.begin() + silent, [](int16_t s) { return s == 0; }));
  EXPECT_EQ(std::vector<int16_t>(file.begin() + silent, file.begin() + silent + recorded.size()),
            recorded);
}

TEST_F(MultiMediaAlsa, AFullDiskIsToldOnce) {
  for (const char* device : {"ALSA: zanfull", "ALSA mmap: zanfull"}) {
    notices.clear();
    WriteRegStr("MmeOutPort", device);
    Make();
    StartSaw();
    PlayUntilTold(400);
    ExpectToldOnce(device);
  }
}

TEST_F(MultiMediaAlsa, APipeWhoseReaderEndedIsToldOnce) {
  for (const char* device : {"ALSA: zanpipe", "ALSA mmap: zanpipe"}) {
    notices.clear();
    std::filesystem::remove(config.folder / "pipe.pid");
    WriteRegStr("MmeOutPort", device);
    Make();
    StartSaw();
    Play(20);
    EXPECT_TRUE(notices.empty());
    pid_t reader = 0;
    WaitUntil([&] { return std::ifstream(config.folder / "pipe.pid") >> reader && reader > 0; });
    ASSERT_GT(reader, 0);
    ASSERT_EQ(::kill(reader, SIGKILL), 0);
    PlayUntilTold(400);
    ExpectToldOnce(device);
  }
}

}  // namespace
