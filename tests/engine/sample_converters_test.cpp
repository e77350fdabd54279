// The sample-format converters: a table over factor x format x channels for the cycle counts
// and DC levels of every member, then hand-computed values, limits and clip flags, phases,
// the Audio In alone, NaN, and a stereo member on a one-output Audio Out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/sample_converters.h"
#include "model/ensemble.h"
#include "model/ports.h"
#include "model/smodul.h"

namespace {

// Rate codes of the six factors 0.5 .. 3.
constexpr int kFactorCode[6] = {0, 5, 8, 10, 12, 13};
constexpr double kFactor[6] = {0.5, 0.75, 1.0, 1.5, 2.0, 3.0};

struct TDriverSetup {
  TSampleFormat format = TSampleFormat::kInt16;
  int channels = 2;
};
TDriverSetup gSetup;

// A driver that runs device blocks given by the test through the flat members.
class TBlockDriver final : public TSampleDriver {
 public:
  explicit TBlockDriver(KEnsemble& ensemble) : TSampleDriver(ensemble), channels(gSetup.channels) {
    UseConverters(FlatConverters(gSetup.format, gSetup.channels));
    SetStartRate(44100.0f, 1.0f);
  }
  using TSampleDriver::UseConverters;

  int GetKind() const override { return kDriverNone; }
  int GetNumOutputs() const override { return channels; }
  int GetNumInputs() const override { return channels; }
  bool HasBoardRates() const override { return false; }
  bool HasSettings() const override { return false; }
  void ShowSettings(int) override {}
  void ResetBuffers() override {}
  void EnableInput(int) override {}
  void EnableOutput(int) override {}
  void DisableInput(int) override {}
  void DisableOutput(int) override {}

  // One block: `engineFrames` engine frames over the given device blocks (either may be
  // empty).
  void Run(const void* in, size_t inBytes, void* out, size_t outBytes, uint32_t engineFrames) {
    cursor.SetInput(in, inBytes);
    cursor.SetOutput(out, outBytes);
    SetBlockLength(engineFrames);
    ProcessBlock();
  }

  int channels;

 protected:
  void DeviceStart() override {}
  void DeviceStop() override {}
  void DevicePause() override {}
  void DeviceResume() override {}
  void DeviceRateChanged() override {}
  void DeviceBlockDone() override {}
};

IAudioInOut* NewBlockDriver(int kind, KEnsemble& ensemble) {
  return kind == kDriverNone ? new TBlockDriver(ensemble) : nullptr;
}
IEngineCore* NewCore() {
  return NewEngineCore();
}
constexpr TEngineFactory kFactory{&NewCore, &NewBlockDriver};

class ConverterEnsemble {
 public:
  explicit ConverterEnsemble(TDriverSetup setup) : ensemble((gSetup = setup, kFactory)) {}

  TBlockDriver& Driver() { return dynamic_cast<TBlockDriver&>(ensemble.GetAudioInOut()); }
  TEngineCore& Core() { return EngineCoreOf(ensemble); }

  KSModul& AudioIn() {
    KSModul* m =
        ensemble.GetRoot().InsertModule(kGroupProcessing, kIndexAudioIn, kPlaceInTerminal, false);
    ensemble.SetAudioIn(m);
    if (!m->GetRuntime()) Driver().AddModule(*m);
    return *m;
  }
  KSModul& AudioOut() {
    KSModul* m =
        ensemble.GetRoot().InsertModule(kGroupProcessing, kIndexAudioOut, kPlaceOutTerminal, false);
    ensemble.SetAudioOut(m);
    if (!m->GetRuntime()) Driver().AddModule(*m);
    SetGain(*m, 1.0f);
    return *m;
  }
  // In L -> Out L, In R -> Out R (as far as both have them).
  void Loop(KSModul& in, KSModul& out) {
    for (int c = 0; c < 2 && 2 + c < out.GetInPortCount(); ++c) {
      ASSERT_EQ(out.GetInPort(2 + c)->Connect(*in.GetOutPort(c)), 0);
    }
  }
  void SetGain(KSModul& out, float gain) { out.GetRuntime()->state[0][0] = gain; }
  // Points the Audio Out's inputs at fixed values (left, right).
  void Feed(KSModul& out, float* values) {
    CtrlSourceRec& r = *out.GetRuntime();
    for (int c = 0; c < r.audioInputs; ++c) r.inputs[0][c] = &values[c];
  }

  KEnsemble ensemble;
};

template <typename Sample>
struct Block {
  std::vector<Sample> samples;
  size_t Bytes() const { return samples.size() * sizeof(Sample); }
};

// --- The table ---------------------------------------------------------------------------

struct Member {
  int factor;  // 0..5
  TSampleFormat format;
  int channels;
};

std::string MemberName(const ::testing::TestParamInfo<Member>& info) {
  const Member& m = info.param;
  return "x" + std::to_string(static_cast<int>(kFactor[m.factor] * 100)) +
         (m.format == TSampleFormat::kInt16 ? "_int16_" : "_float_") + std::to_string(m.channels) +
         "ch";
}

class ConverterTable : public ::testing::TestWithParam<Member> {};

// A DC level goes in, through the Audio In and Out, and comes out: every member reads and
// writes the device frames of its cycle, no more, and its weights keep the level.
template <typename Sample>
void CheckLoop(const Member& m) {
  ConverterEnsemble e({m.format, m.channels});
  KSModul& in = e.AudioIn();
  KSModul& out = e.AudioOut();
  e.Loop(in, out);
  e.Driver().SetRate(kFactorCode[m.factor]);
  const double level = 0.5;
  const Sample dc = std::is_same_v<Sample, int16_t> ? Sample(16384) : Sample(level);
  constexpr int kDeviceFrames = 1200;  // whole cycles of every factor
  const uint32_t engineFrames = static_cast<uint32_t>(kDeviceFrames * kFactor[m.factor]);
  Block<Sample> input{std::vector<Sample>(kDeviceFrames * m.channels, dc)};
  // One frame more of room, marked, to see that nothing is written beyond the cycle.
  Block<Sample> output{std::vector<Sample>((kDeviceFrames + 1) * m.channels, Sample(7))};
  for (int block = 0; block < 2; ++block) {
    e.Driver().Run(input.samples.data(), input.Bytes(), output.samples.data(), output.Bytes(),
                   engineFrames);
    TSampleCursor& c = e.Driver().cursor;
    EXPECT_EQ(c.inEnd - c.in, 0) << "input frames read, block " << block;
    EXPECT_EQ(static_cast<size_t>(c.out - reinterpret_cast<uint8_t*>(output.samples.data())),
              kDeviceFrames * m.channels * sizeof(Sample))
        << "output frames written, block " << block;
    EXPECT_EQ(c.inPhase, 0);
    EXPECT_EQ(c.outPhase, 0);
  }
  const double scale = std::is_same_v<Sample, int16_t> ? 32768.0 : 1.0;
  for (int s = 0; s < kDeviceFrames * m.channels; ++s) {
    EXPECT_NEAR(output.samples[s] / scale, level, 3e-4) << "sample " << s;
  }
  EXPECT_EQ(output.samples.back(), Sample(7));
  EXPECT_FALSE(e.Driver().TakeInputClipFlag());
  EXPECT_FALSE(e.Driver().TakeOutputClipFlag());
}

TEST_P(ConverterTable, DcLevelPassesWithTheCycleCounts) {
  const Member m = GetParam();
  if (m.format == TSampleFormat::kInt16) {
    CheckLoop<int16_t>(m);
  } else {
    CheckLoop<float>(m);
  }
}

std::vector<Member> AllMembers() {
  std::vector<Member> members;
  for (int f = 0; f < 6; ++f) {
    for (TSampleFormat format : {TSampleFormat::kInt16, TSampleFormat::kFloat32}) {
      for (int channels : {1, 2}) members.push_back({f, format, channels});
    }
  }
  return members;
}

INSTANTIATE_TEST_SUITE_P(AllMembers, ConverterTable, ::testing::ValuesIn(AllMembers()), MemberName);

// --- Values, limits and flags --------------------------------------------------------------

TEST(SampleConverters, FactorOneIsExactAndFlagsTheLimits) {
  ConverterEnsemble e({TSampleFormat::kInt16, 2});
  KSModul& in = e.AudioIn();
  KSModul& out = e.AudioOut();
  e.Loop(in, out);
  e.Driver().SetRate(8);
  // 32112 is 0.97998 of full scale: no flag; 32767 is beyond 0.98: flagged, passed unchanged.
  std::vector<int16_t> input = {16384, -16384, 32112, -32112};
  std::vector<int16_t> output(4);
  e.Driver().Run(input.data(), 8, output.data(), 8, 2);
  EXPECT_EQ(output, input);
  EXPECT_FALSE(e.Driver().TakeInputClipFlag());
  input = {32767, -32768};
  e.Driver().Run(input.data(), 4, output.data(), 4, 1);
  EXPECT_EQ(output[0], 32767);
  EXPECT_EQ(output[1], -32768);
  EXPECT_TRUE(e.Driver().TakeInputClipFlag());
  EXPECT_FALSE(e.Driver().TakeOutputClipFlag());  // -32768 is in range

  float values[2] = {1.0f, -1.5f};
  out.GetInPort(2)->RemoveWire(*in.GetOutPort(0));
  out.GetInPort(3)->RemoveWire(*in.GetOutPort(1));
  e.Feed(out, values);
  e.Driver().Run(nullptr, 0, output.data(), 4, 1);
  EXPECT_EQ(output[0], 32767);
  EXPECT_EQ(output[1], -32768);
  EXPECT_TRUE(e.Driver().TakeOutputClipFlag());
}

// Output at 0.75, 16-bit mono, gain 1, history starting at 0: three engine frames write four
// device frames with the literal weights, each truncated toward zero.
TEST(SampleConverters, ThreeQuarterOutputMatchesTheHandComputedVector) {
  ConverterEnsemble e({TSampleFormat::kInt16, 1});
  KSModul& out = e.AudioOut();
  e.Driver().SetRate(5);
  TVoiceState state = out.GetRuntime()->state[0];
  state[1] = state[2] = state[3] = 0.0f;
  float value = 0.5f;  // s = 16384 every frame
  e.Feed(out, &value);
  std::vector<int16_t> output(8, 7);
  e.Driver().Run(nullptr, 0, output.data(), 16, 6);
  // Frame 1: 0.381958 s = 6258.0 (P = 0); frame 2: 0.173237 s + 0.778138 Q = 15587.3 (Q = s);
  // frames 3 and 4: all weights on s (P = Q = s), 16384 up to the rounding of the weights;
  // the second cycle likewise.
  EXPECT_EQ(output[0], 6258);
  EXPECT_EQ(output[1], 15587);
  for (int i = 2; i < 8; ++i) EXPECT_NEAR(output[i], 16384, 1) << "frame " << i;
}

// A block that is no whole cycle at 1.5: the member writes what fits and drops the rest, and
// the phase carries into the next block.
TEST(SampleConverters, OddLengthsStayInsideTheBlockAndCarryThePhase) {
  ConverterEnsemble e({TSampleFormat::kInt16, 2});
  KSModul& in = e.AudioIn();
  KSModul& out = e.AudioOut();
  e.Loop(in, out);
  e.Driver().SetRate(10);
  // Exactly sized heap blocks, so that ASan sees any access beyond them.
  std::vector<int16_t> input(5 * 2, 1000);
  std::vector<int16_t> output(3 * 2);
  e.Driver().Run(input.data(), input.size() * 2, output.data(), output.size() * 2, 8);
  // 8 engine frames at 1.5 cycle as 0,1,2,0,1,2,0,1: 6 frames read (5 there), 4 written (3 fit).
  EXPECT_EQ(e.Driver().cursor.inPhase, 2);
  EXPECT_EQ(e.Driver().cursor.outPhase, 2);
  EXPECT_EQ(e.Driver().cursor.in, e.Driver().cursor.inEnd);
  EXPECT_EQ(e.Driver().cursor.out, e.Driver().cursor.outEnd);
  // The next block starts at phase 2, which writes two frames at once.
  std::vector<int16_t> second(2 * 2);
  e.Driver().Run(input.data(), input.size() * 2, second.data(), second.size() * 2, 1);
  EXPECT_EQ(e.Driver().cursor.outPhase, 0);
  EXPECT_EQ(e.Driver().cursor.out, e.Driver().cursor.outEnd);
}

TEST(SampleConverters, ChangingTheFactorStartsAtPhaseZero) {
  ConverterEnsemble e({TSampleFormat::kInt16, 2});
  KSModul& in = e.AudioIn();
  KSModul& out = e.AudioOut();
  e.Loop(in, out);
  e.Driver().SetRate(13);  // 3.0
  std::vector<int16_t> input(8, 100), output(8);
  e.Driver().Run(input.data(), 16, output.data(), 16, 2);
  EXPECT_EQ(e.Driver().cursor.outPhase, 2);
  e.Driver().SetRate(12);  // 2.0, which has no phase 2
  std::vector<int16_t> written(4 * 2, 7);
  e.Driver().Run(input.data(), 16, written.data(), written.size() * 2, 4);
  EXPECT_EQ(e.Driver().cursor.outPhase, 0);
  EXPECT_EQ(e.Driver().cursor.inPhase, 0);
  // Four frames from phase 0 at 2.0 write two device frames and read two.
  EXPECT_EQ(e.Driver().cursor.out - reinterpret_cast<uint8_t*>(written.data()), 2 * 4);
  EXPECT_EQ(e.Driver().cursor.inEnd - e.Driver().cursor.in, 16 - 2 * 4);
}

// Without an Audio Out, and while measuring runs the Audio In over the whole block, the input
// still reads one device frame per factor's worth of engine frames.
TEST(SampleConverters, AudioInAloneReadsItsCycle) {
  for (bool measuring : {false, true}) {
    for (int f : {3, 4, 5}) {
      ConverterEnsemble e({TSampleFormat::kInt16, 2});
      e.Driver().SetRate(kFactorCode[f]);  // an Audio In alone would not come back after it
      KSModul& in = e.AudioIn();
      if (measuring) {
        KSModul& out = e.AudioOut();
        e.Loop(in, out);
        e.Driver().SetMeasuring(true);
      }
      const int deviceFrames = 60;
      std::vector<int16_t> input(deviceFrames * 2 * 2, 100), output(deviceFrames * 2);
      e.Driver().Run(input.data(), input.size() * 2, output.data(), output.size() * 2,
                     static_cast<uint32_t>(deviceFrames * kFactor[f]));
      const TSampleCursor& c = e.Driver().cursor;
      EXPECT_EQ(c.in - reinterpret_cast<const uint8_t*>(input.data()), deviceFrames * 4)
          << "factor " << kFactor[f] << (measuring ? " measuring" : " alone");
      EXPECT_EQ(c.inPhase, 0);
      if (measuring) {
        EXPECT_EQ(c.out, c.outEnd);
      }
    }
  }
}

TEST(SampleConverters, NanGivesZeroInSixteenBitsAndPassesAsFloat) {
  for (int f = 0; f < 6; ++f) {
    ConverterEnsemble e({TSampleFormat::kInt16, 1});
    KSModul& out = e.AudioOut();
    e.Driver().SetRate(kFactorCode[f]);
    float value = std::numeric_limits<float>::quiet_NaN();
    e.Feed(out, &value);
    std::vector<int16_t> output(12, 7);
    e.Driver().Run(nullptr, 0, output.data(), output.size() * 2, 6);
    for (size_t i = 0; i < static_cast<size_t>(6 / kFactor[f]); ++i) {
      EXPECT_EQ(output[i], 0) << "factor " << kFactor[f] << " frame " << i;
    }
  }
  ConverterEnsemble e({TSampleFormat::kFloat32, 1});
  KSModul& out = e.AudioOut();
  e.Driver().SetRate(8);
  float value = std::numeric_limits<float>::quiet_NaN();
  e.Feed(out, &value);
  float written = 0.0f;
  e.Driver().Run(nullptr, 0, &written, sizeof written, 1);
  EXPECT_TRUE(std::isnan(written));
}

// An Audio Out made for one output while the driver runs stereo members: the left channel
// plays, the right is silence, and nothing beyond the entry's input and words is touched.
TEST(SampleConverters, StereoMembersOnAOneOutputAudioOutWriteSilenceForTheMissingChannel) {
  for (int f = 0; f < 6; ++f) {
    ConverterEnsemble e({TSampleFormat::kInt16, 1});
    KSModul& out = e.AudioOut();
    ASSERT_EQ(out.GetRuntime()->audioInputs, 1);
    e.Driver().channels = 2;
    e.Driver().UseConverters(FlatConverters(TSampleFormat::kInt16, 2));
    e.Driver().SetRate(kFactorCode[f]);
    float value = 0.25f;
    e.Feed(out, &value);
    const int deviceFrames = 12;
    std::vector<int16_t> output(deviceFrames * 2, 7);
    e.Driver().Run(nullptr, 0, output.data(), output.size() * 2,
                   static_cast<uint32_t>(deviceFrames * kFactor[f]));
    for (int i = 3; i < deviceFrames; ++i) {
      EXPECT_NEAR(output[2 * i], 8192, 3) << "factor " << kFactor[f] << " frame " << i;
      EXPECT_EQ(output[2 * i + 1], 0) << "factor " << kFactor[f] << " frame " << i;
    }
  }
}

// The ring source: blocks in order, silence once the ring is empty.
TEST(SampleConverters, RingMembersReadTheBlocksInOrderThenSilence) {
  gSetup = {TSampleFormat::kInt16, 2};
  ConverterEnsemble e({TSampleFormat::kInt16, 2});
  KSModul& in = e.AudioIn();
  KSModul& out = e.AudioOut();
  e.Loop(in, out);
  e.Driver().UseConverters(RingConverters());
  e.Driver().SetRate(8);
  TInputBlockRing ring;
  std::vector<int16_t> a = {1, 2, 3, 4}, b = {5, 6};
  ring.Append(reinterpret_cast<uint8_t*>(a.data()), reinterpret_cast<uint8_t*>(a.data() + 4));
  ring.Append(reinterpret_cast<uint8_t*>(b.data()), reinterpret_cast<uint8_t*>(b.data() + 2));
  e.Driver().cursor.ring = &ring;
  std::vector<int16_t> output(8, 7);
  e.Driver().cursor.SetOutput(output.data(), output.size() * 2);
  e.Driver().cursor.in = e.Driver().cursor.inEnd = nullptr;
  e.Driver().SetBlockLength(4);
  e.Driver().ProcessBlock();
  EXPECT_EQ(output, (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 0, 0}));
}

}  // namespace
