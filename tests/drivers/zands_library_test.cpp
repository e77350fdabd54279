// The sound-card port with test builds of libzands.so: a missing library, one that lacks an
// entry point, and one whose regions always come in two parts; and the low-latency pump's
// recovery after the queue ran empty and through a stall of its timer. (The real library on
// ALSA's null device cannot show a stall: that device plays everything at once and never
// underruns; the benchmark runs it through a sound server.)
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <vector>

#include "model/settings.h"
#include "multimedia_fixture.h"

namespace {

std::vector<std::string> OutputNames() {
  std::vector<std::string> names;
  for (const TMultiMedia::TEntry& e : TMultiMedia::OutputList()) names.push_back(e.display.CStr());
  return names;
}

const std::vector<std::string> kWaveOnly = {"None", "ALSA: default", "ALSA: usb"};

class MissingLibrary : public MultiMediaFixture {
 protected:
  MissingLibrary() : MultiMediaFixture(nullptr, ZAN_BUILD_DIR "/no_such_folder") {}
};

TEST_F(MissingLibrary, SaysSoAndListsWaveDevicesOnly) {
  EXPECT_TRUE(TMultiMedia::EnumDevices());
  EXPECT_EQ(OutputNames(), kWaveOnly);
  ASSERT_EQ(prompter.texts.size(), 1u);
  EXPECT_EQ(prompter.texts[0].rfind("libzands.so is missing.", 0), 0u);
}

class IncompleteLibrary : public MultiMediaFixture {
 protected:
  IncompleteLibrary() : MultiMediaFixture(nullptr, ZAN_BUILD_DIR "/zands_incomplete") {}
};

TEST_F(IncompleteLibrary, IsLeftUnusedWithoutAMessage) {
  EXPECT_TRUE(TMultiMedia::EnumDevices());
  EXPECT_EQ(OutputNames(), kWaveOnly);
  EXPECT_TRUE(prompter.texts.empty());
}

class SplitLibrary : public MultiMediaFixture {
 protected:
  SplitLibrary() : MultiMediaFixture(nullptr, ZAN_BUILD_DIR "/zands_split") {}
  void SetUp() override {
    handle = dlopen(ZAN_BUILD_DIR "/zands_split/libzands.so", RTLD_NOW);
    ASSERT_NE(handle, nullptr);
    played = reinterpret_cast<const std::vector<int16_t>* (*)()>(dlsym(handle, "FakeDsPlayed"))();
    play = reinterpret_cast<void (*)(int)>(dlsym(handle, "FakeDsPlay"));
    layout = reinterpret_cast<const int* (*)()>(dlsym(handle, "FakeDsLayout"))();
    ahead = reinterpret_cast<int (*)()>(dlsym(handle, "DsGetNumSamplesAhead"));
  }
  void TearDown() override { dlclose(handle); }

  // Saw -> Audio Out on the library's device at 44100 Hz, `aheadMs` ahead.
  void Start(int aheadMs = 10) {
    WriteRegStr("MmeOutPort", "ALSA mmap: fake0");
    WriteRegInt("MmeOutDelay", aheadMs);
    Make();
    ASSERT_EQ(Port().GetOutputIndex(), 3);
    ASSERT_TRUE(Port().IsUsingMmap());
    StartSaw();
  }

  void* handle = nullptr;
  const std::vector<int16_t>* played = nullptr;
  void (*play)(int) = nullptr;
  const int* layout = nullptr;  // period and play-ahead the port set, in frames
  int (*ahead)() = nullptr;     // frames committed and not played
};

TEST_F(SplitLibrary, ListsItsNamedDevicesAfterTheWaveDevices) {
  TMultiMedia::EnumDevices();
  EXPECT_EQ(OutputNames(),
            (std::vector<std::string>{"None", "ALSA: default", "ALSA: usb", "ALSA mmap: fake0"}));
}

// Every block is written in two parts, each bounded by its own length; together they carry
// the sawtooth without a gap, as the capture driver computes it.
TEST_F(SplitLibrary, SplitRegionsStayBoundedAndCarryTheSignal) {
  Start();
  const size_t silent = played->size();
  EXPECT_EQ(silent, 2u * 224 * 2);
  for (int i = 0; i < 50; ++i) {
    Tick();
    play(224);
  }
  Port().StopAudio();
  const std::vector<int16_t> signal(played->begin() + silent, played->end());
  ASSERT_GE(signal.size(), 50u * 216 * 2);

  EXPECT_EQ(signal, SawReference(static_cast<uint32_t>(signal.size() / 2)));
}

// Before each opening the library is told the port's block and play-ahead, also after the
// dialog changed them.
TEST_F(SplitLibrary, IsToldTheBlockAndThePlayAheadBeforeOpening) {
  Start(20);
  EXPECT_EQ(layout[0], 224);
  EXPECT_EQ(layout[1], 4 * 224);
  Port().SetOutDelay(10);  // a shorter server cycle: opened again
  EXPECT_EQ(layout[1], 2 * 224);
  Port().SetResolution(10);
  EXPECT_EQ(layout[0], 448);
  EXPECT_GE(layout[1], 441);
  Port().StopAudio();
}

// The queue ran empty (an underrun): far below the target, the pump fills it again.
TEST_F(SplitLibrary, AnEmptiedQueueIsFilledAgain) {
  Start(400);
  play(1 << 20);  // everything played: 0 frames ahead, 80 blocks below the target
  const int64_t before = Port().BlocksWritten();
  Tick(3);
  EXPECT_EQ(Port().BlocksWritten(), before + 3);
  Port().StopAudio();
}

class SplitLibraryStalls : public SplitLibrary, public testing::WithParamInterface<TStall> {};

// The same stalls as on the wave path: at most one underrun, the play-ahead back within a
// block 50 ms later, and every block committed once, in order.
TEST_P(SplitLibraryStalls, CostAtMostOneUnderrunAndTheDelayComesBack) {
  Start(30);
  const size_t silent = played->size();
  EXPECT_EQ(silent, 2u * 6 * 224);
  const TDelayRange range = RunThroughStall(
      GetParam().length,
      [this](int frames) {
        play(frames);
        return 0;
      },
      [this] { return int64_t{ahead()}; });
  EXPECT_EQ(Port().GetDeviceStatus().underruns, GetParam().underruns);
  // The pump counts whole blocks ahead, rounded down: its queue stands up to a block above the
  // wave path's even without a stall.
  EXPECT_GE(range.lowest, 5 * 224);
  EXPECT_LE(range.highest, 8 * 224);
  const std::vector<int16_t> sound(played->begin() + silent, played->end());
  ASSERT_GT(sound.size(), 800u * 44 * 2);
  EXPECT_EQ(sound, SawReference(static_cast<uint32_t>(sound.size() / 2)));
  Port().StopAudio();
}

INSTANTIATE_TEST_SUITE_P(Lengths, SplitLibraryStalls, testing::ValuesIn(kStalls),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
