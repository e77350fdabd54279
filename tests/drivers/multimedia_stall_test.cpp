// The sound-card pump through a stall of its timer's thread, on the fake wave backend playing
// in time and a scripted clock; and the dropouts it counts when the device's delay falls below
// one period.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "multimedia_fixture.h"

namespace {

using namespace std::chrono_literals;

constexpr int64_t kBlock = 224;          // a long block at 5 ms, in frames
constexpr int64_t kTarget = 6 * kBlock;  // the default play-ahead of 30 ms

class MultiMediaStall : public MultiMediaFixture {
 protected:
  // A driven sawtooth at the defaults, the device playing in time from its first frame.
  void Start() {
    Make();
    StartSaw();
    ASSERT_EQ(Port().GetOutDelay(), 30);
  }
  TDelayRange Run(std::chrono::microseconds stall) {
    return RunThroughStall(
        stall, [this](int frames) { return fake.PlayFrames(frames); },
        [this] { return fake.OutputDelay(); });
  }
  // What the device played after the silent play-ahead it started with.
  std::vector<int16_t> PlayedSound() {
    const std::vector<int16_t> played = fake.Played();
    return {played.begin() + kTarget * 2, played.end()};
  }
};

class MultiMediaStalls : public MultiMediaStall, public testing::WithParamInterface<TStall> {};

// Missed periods are made up at once, so a stall shorter than the play-ahead costs nothing; a
// longer one costs one underrun, after which the device starts again once it holds the
// play-ahead. Either way, 50 ms later the device holds the play-ahead within a block, and every
// block the engine computed was played once, in order.
TEST_P(MultiMediaStalls, CostAtMostOneUnderrunAndTheDelayComesBack) {
  Start();
  const TDelayRange range = Run(GetParam().length);
  EXPECT_EQ(Port().GetDeviceStatus().underruns, GetParam().underruns);
  EXPECT_GE(range.lowest, kTarget - kBlock);
  EXPECT_LE(range.highest, kTarget + kBlock);
  const std::vector<int16_t> sound = PlayedSound();
  ASSERT_GT(sound.size(), 800u * 44 * 2);  // at least what came before the stall
  EXPECT_EQ(sound, SawReference(static_cast<uint32_t>(sound.size() / 2)));
  Port().StopAudio();
}

INSTANTIATE_TEST_SUITE_P(Lengths, MultiMediaStalls, testing::ValuesIn(kStalls),
                         [](const auto& info) { return std::string(info.param.name); });

// A block that comes when the device holds less than a period is a dropout, counted once
// however many blocks come while the delay stays that low; a block after an underrun belongs
// to the underrun.
TEST_F(MultiMediaStall, ADelayBelowOnePeriodCountsOneDropout) {
  Start();
  fake.SetDelay(kBlock);  // a whole period: no dropout
  Tick(3);
  EXPECT_EQ(Port().GetDropouts(), 0);
  fake.SetDelay(kBlock - 1);
  Tick(3);
  EXPECT_EQ(Port().GetDropouts(), 1);
  fake.SetDelay(kTarget);
  Tick();
  fake.SetDelay(10);
  Tick();
  EXPECT_EQ(Port().GetDropouts(), 2);
  fake.SetDelay(kTarget);
  Tick();
  fake.AddXruns(1);
  fake.SetDelay(0);
  Tick(2);
  EXPECT_EQ(Port().GetDeviceStatus().underruns, 1);
  EXPECT_EQ(Port().GetDropouts(), 3);  // the underrun, not the block after it
  Port().StopAudio();
}

}  // namespace
