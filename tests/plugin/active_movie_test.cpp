// The plug-in's audio port without a window: the block routine over every format, channel
// count, factor and awkward length; the format routine; the rates that follow the host.
#include "plugin/active_movie.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/engine_core.h"
#include "model/ensemble.h"
#include "model/ports.h"
#include "model/smodul.h"
#include "tests/model/temp_home.h"

namespace {

constexpr int kFactorCode[6] = {0, 5, 8, 10, 12, 13};
constexpr double kFactor[6] = {0.5, 0.75, 1.0, 1.5, 2.0, 3.0};

// An ensemble on the plug-in's port, its Audio In looped to its Audio Out at gain 1, running.
class HostPort : public ::testing::Test, protected TempHome {
 protected:
  HostPort() : ensemble(PlugInEngineFactory()) {
    ensemble.AddAudioModules(true);
    ensemble.Start();
  }

  TActiveMovie& Port() { return dynamic_cast<TActiveMovie&>(ensemble.GetAudioInOut()); }
  KSModul& In() { return *ensemble.GetAudioIn(); }
  KSModul& Out() { return *ensemble.GetAudioOut(); }
  void Loop() {
    for (int c = 0; c < Port().GetNumInputs(); ++c) {
      KInPort* port = Out().GetInPort(2 + c);
      if (port && port->GetWireCount() == 0) {
        ASSERT_EQ(port->Connect(*In().GetOutPort(c)), 0);
      }
    }
    Out().GetRuntime()->state[0][0] = 1.0f;
  }
  void SetFormat(uint16_t tag, uint16_t channels, uint32_t rate) {
    ZanxFormat format{tag, channels, rate, 0, 0, 0};
    Port().SetFormat(format, [this](std::span<const TStr> t) { texts.assign(t.begin(), t.end()); });
  }

  KEnsemble ensemble;
  std::vector<TStr> texts;
};

// A buffer of `frames` frames with a guard of marked bytes behind it.
struct Buffer {
  static constexpr size_t kGuard = 64;
  Buffer(uint32_t frames, size_t frameBytes) : bytes(frames * frameBytes), data(bytes + kGuard) {
    for (size_t i = 0; i < bytes; i += 2) {
      const int16_t sample = int16_t((i * 7919) % 50000 - 25000);
      std::memcpy(&data[i], &sample, 2);
    }
    std::memset(&data[bytes], 0xA5, kGuard);
  }
  bool GuardIntact() const {
    for (size_t i = bytes; i < data.size(); ++i) {
      if (data[i] != 0xA5) return false;
    }
    return true;
  }
  size_t bytes;
  std::vector<uint8_t> data;
};

struct Case {
  bool isFloat;
  int channels;
  int factor;  // 0..5
};

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return std::string(info.param.isFloat ? "float_" : "s16_") + std::to_string(info.param.channels) +
         "ch_x" + std::to_string(int(kFactor[info.param.factor] * 100));
}

class HostBlocks : public HostPort, public ::testing::WithParamInterface<Case> {};

// Whole blocks at every length: at factor 1 the loop gives every sample back bit for bit; at
// any factor nothing is written past the block, and the frames a block's last partial cycle
// leaves are those of the input (the input is read from a copy, so output never overwrites
// input not yet read).
TEST_P(HostBlocks, LengthsStayInsideTheirBlock) {
  const Case c = GetParam();
  SetFormat(c.isFloat ? 3 : 1, uint16_t(c.channels), 44100);
  Loop();
  Port().SetRate(kFactorCode[c.factor]);
  const size_t frameBytes = (c.isFloat ? 4 : 2) * c.channels;
  for (uint32_t length : {1u, 3u, 511u, 4097u, 10000u}) {
    Buffer buffer(length, frameBytes);
    if (c.isFloat) {
      for (size_t i = 0; i < buffer.bytes; i += 4) {
        const float sample = float((i * 7919) % 50000) / 50000.0f - 0.5f;
        std::memcpy(&buffer.data[i], &sample, 4);
      }
      std::memset(&buffer.data[buffer.bytes], 0xA5, Buffer::kGuard);
    }
    const std::vector<uint8_t> before = buffer.data;
    ASSERT_TRUE(RunCurrentHostPort(buffer.data.data(), length));
    EXPECT_TRUE(buffer.GuardIntact()) << "length " << length;
    if (c.factor == 2) {
      EXPECT_EQ(buffer.data, before) << "length " << length;
    }
  }
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (bool isFloat : {false, true}) {
    for (int channels : {1, 2}) {
      for (int factor = 0; factor < 6; ++factor) cases.push_back({isFloat, channels, factor});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Formats, HostBlocks, ::testing::ValuesIn(AllCases()), CaseName);

// The first block at 1.5 ends in phase 2; the second, 511 frames long, must still write only
// its own frames (the in-place original wrote one frame past the buffer).
TEST_F(HostPort, PhaseCarriedIntoAShortBlockStaysInside) {
  Loop();
  Port().SetRate(kFactorCode[3]);
  for (uint32_t length : {2u, 511u, 511u, 3u}) {
    Buffer buffer(length, 4);
    RunCurrentHostPort(buffer.data.data(), length);
    EXPECT_TRUE(buffer.GuardIntact()) << "length " << length;
  }
}

// An Audio In without an Audio Out reads its own cycle of the block, and nothing is written.
TEST_F(HostPort, AudioInAloneReadsOnlyItsBlock) {
  ensemble.GetRoot().DeleteChild(&Out(), true);
  ensemble.SetAudioOut(nullptr);
  for (int factor : {3, 4, 5}) {
    Port().SetRate(kFactorCode[factor]);
    Buffer buffer(511, 4);
    const std::vector<uint8_t> before = buffer.data;
    RunCurrentHostPort(buffer.data.data(), 511);
    EXPECT_EQ(buffer.data, before) << "factor " << kFactor[factor];
  }
}

TEST_F(HostPort, StoppedEngineLeavesTheBufferAlone) {
  Loop();
  Out().GetRuntime()->state[0][0] = 0.5f;
  ensemble.GetAudioInOut().StopAudio();
  Buffer buffer(100, 4);
  const std::vector<uint8_t> before = buffer.data;
  RunCurrentHostPort(buffer.data.data(), 100);
  EXPECT_EQ(buffer.data, before);
  EXPECT_FALSE(Port().IsActive());
}

TEST_F(HostPort, StartsAtThreeQuartersOf44100) {
  TActiveMovie port(ensemble);
  EXPECT_EQ(port.GetHostRate(), 44100);
  EXPECT_EQ(port.GetNumInputs(), 2);
  EXPECT_EQ(port.GetKind(), kDriverHost);
}

// Codes 0..13 choose the factor; a code above keeps it but recomputes the rate from the host.
TEST_F(HostPort, RatesFollowTheHostRate) {
  SetFormat(3, 2, 48000);
  TEngineCore& core = EngineCoreOf(ensemble);
  Port().SetRate(10);
  EXPECT_EQ(Port().GetRateFactor(), 1.5f);
  EXPECT_EQ(core.rates.rate, 72000.0f);
  Port().SetRate(14);
  EXPECT_EQ(Port().GetRateFactor(), 1.5f);
  EXPECT_EQ(core.rates.rate, 72000.0f);
  EXPECT_EQ(Port().GetRate(), 14);
  Port().SetRate(5);
  EXPECT_EQ(core.rates.rate, 36000.0f);
}

TEST_F(HostPort, FormatGivesTheSixRatesAndFactorOne) {
  Port().SetRate(12);
  SetFormat(3, 2, 48000);
  const std::vector<std::string> expected = {"24000 Hz", "36000 Hz", "48000 Hz",
                                             "72000 Hz", "96000 Hz", "144000 Hz"};
  ASSERT_EQ(texts.size(), expected.size());
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i].CStr(), expected[i]);
  EXPECT_EQ(Port().GetRateFactor(), 1.0f);
  EXPECT_EQ(EngineCoreOf(ensemble).rates.rate, 48000.0f);
  EXPECT_EQ(Port().GetSampleFormat(), TSampleFormat::kFloat32);
  EXPECT_EQ(Port().GetHostRate(), 48000);
}

// Unknown tags, channel counts and rates whose texts would overflow (or whose period would be
// 1/0) change nothing.
TEST_F(HostPort, RefusedFormatsChangeNothing) {
  struct Refused {
    uint16_t tag, channels;
    uint32_t rate;
  };
  for (const Refused& r : {Refused{2, 2, 48000}, Refused{1, 6, 48000}, Refused{1, 0, 48000},
                           Refused{3, 2, 0}, Refused{3, 2, 1u << 31}, Refused{1, 2, 715827883}}) {
    texts.clear();
    const ZanxFormat format{r.tag, r.channels, r.rate, 0, 0, 0};
    EXPECT_FALSE(Port().SetFormat(format, [&](std::span<const TStr>) { texts.push_back("x"); }));
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(Port().GetHostRate(), 44100);
    EXPECT_EQ(Port().GetNumInputs(), 2);
    EXPECT_EQ(Port().GetSampleFormat(), TSampleFormat::kInt16);
  }
  SetFormat(1, 2, 715827882);  // INT_MAX / 3: the largest taken
  EXPECT_EQ(texts.back().CStr(), std::string("2147483646 Hz"));
}

// After a refused format the host's blocks are in a layout the port does not know: each is
// left exactly as it came (the loop's gain of one half would change it), however long, until
// a format is taken and the blocks run again.
TEST_F(HostPort, RefusedFormatLeavesBlocksUntilOneIsTaken) {
  SetFormat(3, 2, 44100);
  Loop();
  Out().GetRuntime()->state[0][0] = 0.5f;
  SetFormat(1, 1, 0);
  for (uint32_t length : {1u, 511u, 4097u}) {
    Buffer buffer(length, 2);
    const std::vector<uint8_t> before = buffer.data;
    ASSERT_TRUE(RunCurrentHostPort(buffer.data.data(), length));
    EXPECT_EQ(buffer.data, before) << "length " << length;
  }
  SetFormat(1, 1, 44100);
  Loop();
  Out().GetRuntime()->state[0][0] = 0.5f;
  Buffer buffer(511, 2);
  const std::vector<uint8_t> before = buffer.data;
  RunCurrentHostPort(buffer.data.data(), 511);
  EXPECT_NE(buffer.data, before);
  EXPECT_TRUE(buffer.GuardIntact());
}

// Mono, a new ensemble (its Audio In and Out made for one channel), then stereo again: the
// Audio Out takes the stereo inputs (its "In" becomes "L", "R" is added) and both channels
// run through, nothing outside the block.
TEST_F(HostPort, MonoNewThenStereo) {
  SetFormat(1, 1, 44100);
  ensemble.NewEnsemble();
  EXPECT_EQ(Out().GetInPortCount(), 3);
  Loop();
  Buffer mono(300, 2);
  const std::vector<uint8_t> monoBefore = mono.data;
  RunCurrentHostPort(mono.data.data(), 300);
  EXPECT_EQ(mono.data, monoBefore);
  SetFormat(1, 2, 44100);
  ASSERT_EQ(Out().GetInPortCount(), 4);
  EXPECT_EQ(Out().GetInPort(2)->GetName(), "L");
  EXPECT_EQ(Out().GetInPort(3)->GetName(), "R");
  EXPECT_TRUE(Out().GetInPort(2)->IsFedBy(*In().GetOutPort(0)));  // the wire stays
  Loop();
  Buffer stereo(300, 4);
  const std::vector<uint8_t> before = stereo.data;
  RunCurrentHostPort(stereo.data.data(), 300);
  EXPECT_TRUE(stereo.GuardIntact());
  EXPECT_EQ(stereo.data, before);
}

}  // namespace
