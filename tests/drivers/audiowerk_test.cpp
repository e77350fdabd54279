// The Audiowerk8 port over the simulated card in step mode: the 8-channel frame layout with
// only enabled channels written, the watchdog, the engine lock held briefly and long, the
// buffer-length settings and the fast-mode write-back, MsToFrames, a card that reports more
// frames than the port allocated, and the smoothing input at factor 0.75.
#include "drivers/audiowerk.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "drivers/audiowerk_kernels.h"
#include "drivers/multimedia.h"
#include "drivers/port_choice.h"
#include "model/ports.h"
#include "model/settings.h"
#include "tests/drivers/card_fixture.h"

namespace {

using namespace std::chrono_literals;

// Channel n of the Audio Out reads n / 16, which the card gets as 2048 n.
const std::vector<float> kEight = {1 / 16.f, 2 / 16.f, 3 / 16.f, 4 / 16.f,
                                   5 / 16.f, 6 / 16.f, 7 / 16.f, 8 / 16.f};

class Aw8Port : public CardFixture {
 protected:
  // A started port at 44100 Hz whose Audio Out reads kEight.
  KSModul& StartDriven(int frames = 64) {
    WriteRegInt("AWBufSize", frames);
    Make(kDriverAudioWerk);
    KSModul& out = AudioOut();
    Port().SetRate(8);
    Port().StartAudio();
    Drive(out, kEight);
    return out;
  }
  std::vector<int16_t> Area() {
    std::vector<int16_t> v(aw8.readArea(nullptr, 0));
    aw8.readArea(v.data(), static_cast<int32_t>(v.size()));
    return v;
  }
  std::vector<int16_t> Second() {
    std::vector<int16_t> v(aw8.readSecond(nullptr, 0));
    aw8.readSecond(v.data(), static_cast<int32_t>(v.size()));
    return v;
  }
  // Runs one event of the port by hand on an area of `frames` frames.
  void Event(int event, std::vector<int16_t>& area, int length) {
    const Aw8Record record{&Aw8(), area.data(), length, event};
    Aw8().OnCardEvent(record);
  }
};

TEST_F(Aw8Port, OnlyEnabledChannelsAreWrittenInTheCardsOrder) {
  StartDriven();
  Aw8().EnableOutput(1);
  ASSERT_EQ(aw8.step(), 1);
  std::vector<int16_t> area = Area(), second = Second();
  ASSERT_EQ(area.size(), 64u * 4);
  for (int f = 0; f < 64; ++f) {
    EXPECT_EQ(area[4 * f], 2048);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(area[4 * f + i], 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(second[4 * f + i], 0);
  }
  for (int ch = 1; ch <= 8; ++ch) Aw8().EnableOutput(ch);
  Aw8().EnableOutput(9);  // ignored
  ASSERT_EQ(aw8.step(), 1);
  area = Area();
  second = Second();
  const std::vector<int16_t> first{2048, 3 * 2048, 2 * 2048, 4 * 2048};
  const std::vector<int16_t> next{5 * 2048, 7 * 2048, 6 * 2048, 8 * 2048};
  EXPECT_EQ(std::vector<int16_t>(area.end() - 4, area.end()), first);
  EXPECT_EQ(std::vector<int16_t>(second.end() - 4, second.end()), next);
  Port().StopAudio();
  EXPECT_EQ(aw8.isOpen(), 0);
}

TEST_F(Aw8Port, StarvedWatchdogSilencesUntilTheWorkerAnswers) {
  StartDriven();
  Aw8().EnableOutput(1);
  Aw8().HoldWorker(true);
  for (int block = 0; block < 10; ++block) ASSERT_EQ(aw8.step(), 1);  // 30 callbacks
  EXPECT_EQ(Aw8().WatchdogCounter(), 0);
  EXPECT_EQ(Area()[0], 2048);  // the tenth block still ran
  ASSERT_EQ(aw8.step(), 1);
  EXPECT_EQ(Area()[0], 0);
  Aw8().HoldWorker(false);
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  while (Aw8().WatchdogCounter() != TAudioWerk::kWatchdogFull &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(Aw8().WatchdogCounter(), TAudioWerk::kWatchdogFull);
  ASSERT_EQ(aw8.step(), 1);
  EXPECT_EQ(Area()[0], 2048);
  Port().StopAudio();
}

// A card that stops calling back while it runs is told once, after a second of polls; one
// that is stopped by the user is not.
TEST_F(Aw8Port, ACardThatStopsAnsweringIsToldOnce) {
  StartDriven();
  for (int i = 0; i < 2 * TDeviceReport::kStallPolls; ++i) {
    ASSERT_EQ(aw8.step(), 1);
    Port().PollDevice();
  }
  Port().Suspend();
  for (int i = 0; i < 2 * TDeviceReport::kStallPolls; ++i) Port().PollDevice();
  Port().Resume();
  EXPECT_TRUE(prompter.texts.empty());
  EXPECT_FALSE(Port().GetDeviceStatus().outputStopped);
  for (int i = 0; i < 2 * TDeviceReport::kStallPolls; ++i) Port().PollDevice();  // no callbacks
  ASSERT_EQ(prompter.texts.size(), 1u);
  EXPECT_NE(prompter.texts[0].find("\"Audiowerk8\""), std::string::npos) << prompter.texts[0];
  EXPECT_TRUE(Port().GetDeviceStatus().outputStopped);
  Port().StopAudio();
}

TEST_F(Aw8Port, BlockStartSkipsOnlyWhileTheLockStaysHeld) {
  StartDriven(4096);  // a tenth of the block: about 9 ms
  Aw8().EnableOutput(1);
  std::vector<int16_t> area(4096 * 4);
  // An event of no kind of its own asks the worker at 30; once it answered, the counter only
  // goes down here.
  Event(7, area, 2 * 4096);
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  while (Aw8().WatchdogCounter() != TAudioWerk::kWatchdogFull &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
  struct Hold {
    std::chrono::milliseconds time;
    bool runs;
  };
  for (const Hold hold : {Hold{300ms, false}, Hold{1ms, true}}) {
    std::fill(area.begin(), area.end(), int16_t(5));
    std::atomic<bool> holding{false};
    std::thread editor([&] {
      Core().LockAudio();
      holding = true;
      std::this_thread::sleep_for(hold.time);
      Core().UnlockAudio();
    });
    while (!holding) std::this_thread::yield();
    const int counter = Aw8().WatchdogCounter();
    Event(1, area, 2 * 4096);
    editor.join();
    EXPECT_EQ(area[0], hold.runs ? 2048 : 0) << hold.time.count();
    EXPECT_EQ(area[1], 0);  // cleared either way
    EXPECT_EQ(Aw8().WatchdogCounter(), hold.runs ? counter - 1 : counter) << hold.time.count();
  }
  Port().StopAudio();
}

TEST_F(Aw8Port, BufferSizeSettings) {
  struct Case {
    int stored;
    int frames;
  };
  for (const Case c : {Case{5000, 4410}, Case{0, 256}, Case{-3, 256}, Case{512, 512}}) {
    WriteRegInt("AWBufSize", c.stored);
    Make(kDriverAudioWerk);
    EXPECT_EQ(Aw8().GetBufferLen(), c.frames) << c.stored;
    EXPECT_EQ(aw8.bufferLen(), c.frames) << c.stored;
    Aw8().SetBufferLen(0);  // ignored
    Aw8().SetBufferLen(9999);
    EXPECT_EQ(Aw8().GetBufferLen(), 4410);
    ensemble.reset();
    EXPECT_EQ(ReadRegInt("AWBufSize", 0), 4410);
  }
}

TEST_F(Aw8Port, FastModeStoresSafeModeUntilANormalEnd) {
  WriteRegInt("AWMode", 0);
  WriteRegInt("AWBufSize", 1024);
  Make(kDriverAudioWerk);
  EXPECT_EQ(Aw8().GetMode(), 0);
  EXPECT_EQ(Aw8().GetBufferLen(), 1024);
  EXPECT_EQ(ReadRegInt("AWMode", -1), 1);
  EXPECT_EQ(ReadRegInt("AWBufSize", -1), 256);
  Port().StartAudio();
  EXPECT_EQ(aw8.lastOpen().mode, 0);
  EXPECT_EQ(aw8.lastOpen().bufferFrames, 1024);
  EXPECT_EQ(sleeps, std::vector<int>{TAudioWerk::kSettleMs});
  Aw8().SetMode(1);  // reopens the running card
  EXPECT_EQ(aw8.lastOpen().mode, 1);
  EXPECT_EQ(aw8.isStarted(), 1);
  Aw8().SetAnalogInput(7);
  EXPECT_EQ(Aw8().GetAnalogInput(), 0);
  EXPECT_EQ(aw8.lastOpen().analogInput, 0);
  Aw8().SetMode(0);
  Port().StopAudio();
  ensemble.reset();
  EXPECT_EQ(ReadRegInt("AWMode", -1), 0);
  EXPECT_EQ(ReadRegInt("AWBufSize", -1), 1024);
  EXPECT_EQ(ReadRegInt("AWInAnalog", -1), 0);
}

TEST(Aw8MsToFrames, Table) {
  const int cases[][2] = {{3, 128}, {6, 256}, {5, 220}, {10, 441}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(TAudioWerk::MsToFrames(c[0]), c[1]) << c[0];
}

TEST_F(Aw8Port, CardLengthBeyondTheBuffersIsClamped) {
  StartDriven(64);
  for (int ch = 1; ch <= 8; ++ch) Aw8().EnableOutput(ch);
  aw8.setLength(2 * 1000);
  for (const int code : kFactorCodes) {
    Port().SetRate(code);
    Drive(*ensemble->GetAudioOut(), kEight);
    ASSERT_EQ(aw8.step(), 1) << code;
    EXPECT_EQ(Aw8().GetBufferLen(), 64);
    const std::vector<int16_t> area = Area();
    ASSERT_EQ(area.size(), 1000u * 4);
    for (size_t i = 64 * 4; i < area.size(); ++i) ASSERT_EQ(area[i], 0) << code << " " << i;
  }
  aw8.setLength(2 * 32);  // shorter: the port follows the card
  ASSERT_EQ(aw8.step(), 1);
  EXPECT_EQ(Aw8().GetBufferLen(), 32);
  Port().StopAudio();
  const int counter = Aw8().WatchdogCounter();
  for (const int event : {0, 1, 3}) {
    const Aw8Record empty{&Aw8(), nullptr, 512, event};  // no data: only counted
    Aw8().OnCardEvent(empty);
  }
  EXPECT_EQ(Aw8().WatchdogCounter(), counter - 3);
  EXPECT_EQ(Aw8().GetBufferLen(), 32);
}

TEST_F(Aw8Port, SmoothingInputAtThreeQuarters) {
  Make(kDriverAudioWerk);
  KSModul& in = AudioIn();
  ASSERT_EQ(AudioOut().GetInPort(2)->Connect(*in.GetOutPort(0)), 0);  // makes the input live
  CtrlSourceRec* record = in.GetRuntime();
  ASSERT_NE(record, nullptr);
  const int16_t samples[] = {16384, -8192, 8192, 0, -16384, 8192, 24576, 0};  // L, R
  Aw8().cursor.SetInput(samples, sizeof samples);
  Core().rates.currentEntry = record->entry;
  const AudioRoutine routine = Aw8Converters().input[1];
  const float expected[3] = {0.286469f * 0.5f, 0.463532f * (0.5f + 0.25f) + 0.036469f * -0.5f,
                             0.129928f * 0.75f + 0.286469f * 0.25f + 0.583604f * -0.5f};
  const float expectedRight[3] = {0.286469f * -0.25f, 0.463532f * -0.25f + 0.036469f * 0.25f,
                                  0.286469f * 0.0f + 0.583604f * 0.25f};
  for (int phase = 0; phase < 3; ++phase) {
    routine(Core());
    EXPECT_NEAR(record->state[0][0], expected[phase], 1e-6) << phase;
    EXPECT_NEAR(record->state[0][1], expectedRight[phase], 1e-6) << phase;
  }
}

}  // namespace

namespace {

// The program's own rows: without ZAN_SIMULATE_CARDS neither card is usable; with "aw8" and
// no stored port the Audiowerk8 card wins over the sound card, and a stored "MultiMedia" keeps
// the sound card.
class CardChoice : public CardFixture {};

TEST_F(CardChoice, SimulationSwitchDecidesTheChoice) {
  TFakeWaveBackend fake{{"default"}, {"default"}};
  TMultiMedia::ResetDeviceLists();
  MultiMediaEnv().backend = &fake;
  aw8.reset();
  board.reset();
  EXPECT_EQ(IsAudioPortSupported(kDriverAudioWerk, kDriverNone), 0);
  EXPECT_EQ(IsAudioPortSupported(kDriverBoard, kDriverNone), 0);
  EXPECT_EQ(ChoosePortKind(StandalonePortRows(), "", kDriverNone), kDriverMultiMedia);
  setenv("ZAN_SIMULATE_CARDS", "aw8", 1);
  aw8.reset();
  board.reset();
  unsetenv("ZAN_SIMULATE_CARDS");
  TZanBoard::ForgetProbe();
  EXPECT_EQ(IsAudioPortSupported(kDriverAudioWerk, kDriverNone), 1);
  EXPECT_EQ(IsAudioPortSupported(kDriverBoard, kDriverNone), 0);
  EXPECT_EQ(ChoosePortKind(StandalonePortRows(), "", kDriverNone), kDriverAudioWerk);
  EXPECT_EQ(ChoosePortKind(StandalonePortRows(), "MultiMedia", kDriverNone), kDriverMultiMedia);
  EXPECT_EQ(GetNumAudioOutputs(), 8);
  EXPECT_EQ(GetNumAudioInputs(), 2);
  TMultiMedia::ResetDeviceLists();
  MultiMediaEnv() = {};
}

}  // namespace

namespace {

// "Audio &Port" between the Audiowerk8 (eight outputs) and the sound card (two), through the
// program's own rows, with the simulated card and the fake wave backend.
class CardSwitch : public CardFixture {
 protected:
  CardSwitch() {
    TMultiMedia::ResetDeviceLists();
    TMultiMediaEnv& env = MultiMediaEnv();
    env = {};
    env.backend = &fake;
    env.newTimer = [] { return std::make_unique<TManualTimer>(); };
    env.sleep = [](int) {};
    env.notice = [](const TStr&) {};
    ensemble = std::make_unique<KEnsemble>(StandaloneEngineFactory());
  }
  ~CardSwitch() override {
    ensemble.reset();
    TMultiMedia::ResetDeviceLists();
    MultiMediaEnv() = {};
  }
  static std::vector<std::string> Labels(const KSModul& out) {
    std::vector<std::string> labels;
    for (int i = 0; i < out.GetInPortCount(); ++i) {
      labels.push_back(out.GetInPort(i)->GetName().CStr());
    }
    return labels;
  }
  static std::vector<int> Disabled(const KSModul& out) {
    std::vector<int> disabled;
    for (int i = 0; i < out.GetInPortCount(); ++i) {
      if (out.GetInPort(i)->IsDisabled()) disabled.push_back(i);
    }
    return disabled;
  }

  TFakeWaveBackend fake{{"default"}, {"default"}};
};

// The Audio Out takes the ports and labels of the new port; a channel the new port lacks stays
// only while a wire holds it (disabled, with its wire), and comes back enabled with the port
// that has it. The Audio Out's engine entry follows the new port's counts.
TEST_F(CardSwitch, TheAudioBoxesTakeTheNewPortsChannels) {
  ASSERT_EQ(Port().GetKind(), kDriverAudioWerk);
  KSModul& out = AudioOut();
  KSModul& in = AudioIn();
  const std::vector<std::string> eight = {"Tun", "Lvl", "1", "2", "3", "4", "5", "6", "7", "8"};
  EXPECT_EQ(Labels(out), eight);
  KSModul& saw = *Root().InsertModule(kGroupProcessing, kIndexSawtooth, kPlaceAtNewChild, false);
  KSModul& other = *Root().InsertModule(kGroupProcessing, kIndexSawtooth, kPlaceAtNewChild, false);
  saw.SetMono();
  other.SetMono();
  ASSERT_EQ(saw.GetOutPort(0)->Connect(*out.GetInPort(6)), 0);  // channel 5
  ASSERT_EQ(other.GetOutPort(0)->Connect(*out.GetInPort(2)), 0);

  ensemble->SetAudioPort(kDriverMultiMedia);
  ASSERT_EQ(Port().GetKind(), kDriverMultiMedia);
  EXPECT_EQ(Labels(out), (std::vector<std::string>{"Tun", "Lvl", "L", "R", "3", "4", "5"}));
  EXPECT_EQ(Disabled(out), (std::vector<int>{4, 5, 6}));
  EXPECT_TRUE(out.GetInPort(6)->IsFedBy(*saw.GetOutPort(0)));
  EXPECT_TRUE(out.GetInPort(2)->IsFedBy(*other.GetOutPort(0)));
  const ModuleDescriptor& two = *out.GetDescriptor();
  EXPECT_EQ(out.GetStateValues(), two.stateValues);
  ASSERT_NE(out.GetRuntime(), nullptr);
  EXPECT_EQ(out.GetRuntime()->stateValues, two.stateValues);
  EXPECT_EQ(out.GetRuntime()->audioInputs, two.audioInputs);
  EXPECT_EQ(in.GetOutPortCount(), 2);
  EXPECT_FALSE(in.IsMuted());
  EXPECT_FALSE(out.IsMuted());

  ensemble->SetAudioPort(kDriverAudioWerk);
  ASSERT_EQ(Port().GetKind(), kDriverAudioWerk);
  EXPECT_EQ(Labels(out), eight);
  EXPECT_TRUE(Disabled(out).empty());
  EXPECT_TRUE(out.GetInPort(6)->IsFedBy(*saw.GetOutPort(0)));
  ASSERT_NE(out.GetRuntime(), nullptr);
  EXPECT_EQ(out.GetRuntime()->stateValues, out.GetDescriptor()->stateValues);
  EXPECT_FALSE(saw.IsLiveInactive());

  // Nothing holds the channels beyond: the sound card's Audio Out shows only L and R.
  saw.GetOutPort(0)->Disconnect(*out.GetInPort(6));
  ensemble->SetAudioPort(kDriverMultiMedia);
  EXPECT_EQ(Labels(out), (std::vector<std::string>{"Tun", "Lvl", "L", "R"}));
  EXPECT_TRUE(Disabled(out).empty());
}

}  // namespace
