// Rates: ExpTable, the rate codes with their constants and converters, and what a rate change
// does to the Audio In and Audio Out.
#include <gtest/gtest.h>

#include <cmath>

#include "capture_driver.h"
#include "engine/exp_table.h"
#include "engine/rates.h"
#include "model/kind_ids.h"

namespace {

TEST(EngineExpTable, HoldsPowersOfTwoInSixtiethsOfAnOctave) {
  const ExpTable table;
  EXPECT_EQ(table.p[1200], 1.0f);
  EXPECT_EQ(table.p[1260], 2.0f);
  EXPECT_EQ(table.p[0], std::ldexp(1.0f, -20));
  EXPECT_EQ(table.p[2400], std::ldexp(1.0f, 20));
  EXPECT_FLOAT_EQ(table.p[1230], std::sqrt(2.0f));
  for (int i : {0, 599, 1200, 2399}) EXPECT_EQ(table.d[i], table.p[i + 1] - table.p[i]);
  // Pitch 69 through the "Exp" conversion 5x + 1381.88158 gives 440 Hz.
  const double c = 5 * 69 + 1381.88158;
  const int i = static_cast<int>(c);
  EXPECT_NEAR(table.p[i] + table.d[i] * (c - i), 440.0, 0.05);
}

struct RateCase {
  int code;
  float rate;
  float factor;
  int converters;
};

void PrintTo(const RateCase& c, std::ostream* os) {
  *os << "code " << c.code;
}

class EngineRates : public CaptureEnsemble, public ::testing::WithParamInterface<RateCase> {};

TEST_P(EngineRates, CodeSetsRateConstantsAndConverters) {
  const RateCase c = GetParam();
  KSModul& out = InsertAudioOut();
  Driver().SetRate(c.code);
  EXPECT_EQ(Driver().GetRate(), c.code);
  const EngineRateBlock& r = Core().rates;
  EXPECT_EQ(r.rate, c.rate);
  EXPECT_EQ(Driver().GetRateFactor(), c.factor);
  const double m = c.rate;
  EXPECT_FLOAT_EQ(r.T, static_cast<float>(1 / m));
  EXPECT_FLOAT_EQ(r.T8, static_cast<float>(8 / m));
  EXPECT_FLOAT_EQ(r.T1000, static_cast<float>(1000 / m));
  EXPECT_FLOAT_EQ(r.T6283, static_cast<float>(6.283 / m));
  EXPECT_FLOAT_EQ(r.samplesPerMs, static_cast<float>(0.001 * m));
  EXPECT_FLOAT_EQ(r.samplesPer100Us, static_cast<float>(0.0001 * m));
  // The Audio Out came back with the converter of the new factor.
  ASSERT_NE(out.GetRuntime(), nullptr);
  Driver().RunBlock(1);
  EXPECT_EQ(Driver().LastConverterFactor(), c.converters);
}

INSTANTIATE_TEST_SUITE_P(
    AllCodes, EngineRates,
    ::testing::Values(RateCase{0, 22050, 0.5f, 0}, RateCase{4, 22050, 0.5f, 0},
                      RateCase{5, 33075, 0.75f, 1}, RateCase{7, 33075, 0.75f, 1},
                      RateCase{8, 44100, 1.0f, 2}, RateCase{9, 44100, 1.0f, 2},
                      RateCase{10, 66150, 1.5f, 3}, RateCase{11, 66150, 1.5f, 3},
                      RateCase{12, 88200, 2.0f, 4}, RateCase{13, 132300, 3.0f, 5}),
    [](const auto& info) { return "Code" + std::to_string(info.param.code); });

TEST_F(CaptureEnsemble, UnknownRateCodeStillCyclesTheAudioModules) {
  KSModul& in = InsertAudioIn();
  KSModul& out = InsertAudioOut();
  Wire(in, 0, out, 2);
  Driver().SetRate(12);
  const int pausesBefore = Driver().pauses;
  const uint32_t inId = in.GetId();
  Driver().SetRate(14);
  EXPECT_EQ(Driver().GetRate(), 14);
  EXPECT_EQ(Core().rates.rate, 88200.0f);  // unchanged
  // Recomputed with the rate scale, which the Audio Out's "Tun" setter sets as the module
  // comes back (unconnected: 0, a scale of 1).
  EXPECT_FLOAT_EQ(Core().rates.rateScale, 1.0f);
  EXPECT_FLOAT_EQ(Core().rates.T, static_cast<float>(1 / 88200.0));
  EXPECT_EQ(Driver().rateChanges, 2);
  EXPECT_NE(in.GetRuntime(), nullptr);
  EXPECT_NE(out.GetRuntime(), nullptr);
  EXPECT_FALSE(in.IsMuted() || out.IsMuted());
  EXPECT_EQ(Root().FindById(inId), &in);
  EXPECT_EQ(Driver().pauses, pausesBefore);  // not running: the device is not paused
}

TEST_F(CaptureEnsemble, MutedAudioOutStaysMutedAcrossARateChange) {
  KSModul& out = InsertAudioOut();
  out.Mute();
  Driver().SetRate(8);
  EXPECT_TRUE(out.IsMuted());
  EXPECT_EQ(out.GetRuntime(), nullptr);
}

// A rate change empties the whole usage window, ticks and per-entry ticks with the frames:
// ticks measured at the old rate would otherwise be counted over the new rate's frames, and
// the next blocks would show a module's old usage on top of its new one.
TEST_F(CaptureEnsemble, RateChangeEmptiesTheWholeUsageWindow) {
  KSModul& sine = Insert(kGroupProcessing, kIndexSine);
  KSModul& out = InsertAudioOut();
  Wire(sine, 0, out, 2);
  Driver().SetMaxUsage(1 << 30);
  Driver().SetMeasuring(true);
  const auto entryTicks = [this] {
    uint64_t sum = 0;
    for (const auto& ticks : List().ticks) sum += ticks.load();
    return sum;
  };
  for (int code : {8, 12}) {
    SCOPED_TRACE(code);
    for (int b = 0; b < 5; ++b) Driver().RunBlock(4096);
    ASSERT_GT(Core().usage.frames.load(), 0u);
    ASSERT_GT(Core().usage.busyTicks.load(), 0u);
    ASSERT_GT(entryTicks(), 0u);
    Driver().SetRate(code);
    EXPECT_EQ(Core().usage.frames.load(), 0u);
    EXPECT_EQ(Core().usage.busyTicks.load(), 0u);
    EXPECT_EQ(entryTicks(), 0u);
  }
}

TEST(EngineBoardRates, CodesDivide320kHz) {
  CaptureSettings().boardRates = true;
  KEnsemble ensemble(CaptureFactory());
  CaptureSettings() = {};
  IAudioInOut& driver = ensemble.GetAudioInOut();
  const float before = dynamic_cast<TCaptureDriver&>(driver).GetRateFactor();
  const struct {
    int code;
    float rate;
  } cases[] = {{0, 20000.0f}, {6, 32000.0f}, {12, 80000.0f}, {1, 320000.0f / 15}};
  for (const auto& c : cases) {
    driver.SetRate(c.code);
    EXPECT_EQ(EngineCoreOf(ensemble).rates.rate, c.rate) << "code " << c.code;
  }
  driver.SetRate(13);  // outside the board list: unchanged
  EXPECT_EQ(EngineCoreOf(ensemble).rates.rate, 320000.0f / 15);
  EXPECT_EQ(dynamic_cast<TCaptureDriver&>(driver).GetRateFactor(), before);
}

}  // namespace
