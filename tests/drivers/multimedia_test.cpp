// The sound-card port on the fake wave backend and a manual timer: device lists and stored
// names, settings checks, block lengths and the queue, delay changes, clearing, the opening
// loop with its fall-back, and a device lost while it plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <functional>

#include "model/settings.h"
#include "multimedia_fixture.h"

namespace {

class MultiMedia : public MultiMediaFixture {
 protected:
  int64_t Queued() { return Port().BlocksWritten() - Port().OutputBlocksDone(); }
};

TEST_F(MultiMedia, ListsNoneThenPrefixedDevicesAndFindsStoredNames) {
  WriteRegStr("MmeInPort", "mic");                 // stored without the prefix
  WriteRegStr("MmeOutPort", "ALSA: gone device");  // vanished
  Make();
  EXPECT_EQ(Port().GetNumInputDevices(), 3);
  EXPECT_EQ(Port().GetInputName(0), "None");
  EXPECT_EQ(Port().GetInputName(2), "ALSA: mic");
  EXPECT_EQ(Port().GetOutputName(2), "ALSA: usb");
  EXPECT_EQ(Port().GetInputIndex(), 2);
  EXPECT_EQ(Port().GetOutputIndex(), 1);  // the first device
  EXPECT_EQ(Port().GetNumInputs(), 2);
  ensemble.reset();
  // Nobody chose a device: the stored names stay, so the vanished device is used once back.
  EXPECT_EQ(ReadRegStr("MmeInPort", ""), "mic");
  EXPECT_EQ(ReadRegStr("MmeOutPort", ""), "ALSA: gone device");
}

TEST_F(MultiMedia, WithoutDevicesTheKindIsNotUsableAndOnlyNoneIsListed) {
  fake.SetInputDevices({});
  fake.SetOutputDevices({});
  EXPECT_FALSE(TMultiMedia::EnumDevices());
  Make();
  EXPECT_EQ(Port().GetOutputIndex(), 0);
  EXPECT_EQ(Port().GetNumOutputs(), 0);
}

TEST_F(MultiMedia, UncheckedSettingsAreBroughtIntoRange) {
  struct Case {
    int resolution, inDelay, outDelay;
    int wantResolution, wantIn, wantOut;
  };
  const Case cases[] = {
      {0, 400, 400, 5, 400, 400},   // would divide by zero
      {7, 400, 400, 5, 400, 400},   // would play 5 ms per 7 ms period
      {25, 400, 400, 5, 400, 400},  // would overflow the buffers
      {15, 90, 6000, 15, 90, 15 * 279},
      {20, 0, 100000, 20, 40, 20 * 279},  // queue targets 2 .. 279
  };
  for (const Case& c : cases) {
    WriteRegInt("MmeResolution", c.resolution);
    WriteRegInt("MmeInDelay", c.inDelay);
    WriteRegInt("MmeOutDelay", c.outDelay);
    Make();
    EXPECT_EQ(Port().GetResolution(), c.wantResolution) << c.resolution;
    EXPECT_EQ(Port().GetInDelay(), c.wantIn) << c.inDelay;
    EXPECT_EQ(Port().GetOutDelay(), c.wantOut) << c.outDelay;
    ensemble.reset();
  }
}

TEST_F(MultiMedia, BlocksFollowTheResolutionAndTheFactor) {
  for (int resolution : {5, 10, 20}) {
    WriteRegInt("MmeResolution", resolution);
    Make();
    StartSaw();
    const uint32_t n = resolution / 5;
    EXPECT_EQ(Port().ShortFrames(), 216 * n);
    EXPECT_EQ(Port().LongFrames(), 224 * n);
    if (resolution == 5) {
      Port().SetRate(6);  // factor 0.75: 162 or 168 engine frames per block
      Tick();             // the queue is above its target: a short block
      EXPECT_EQ(Port().GetBlockLength(), 162u);
      Complete();
      Tick();  // an empty queue: a long one
      EXPECT_EQ(Port().GetBlockLength(), 168u);
    }
    ensemble->GetAudioInOut().StopAudio();
    ensemble.reset();
  }
}

TEST_F(MultiMedia, QueueDecidesLongOrShortAndSkipsBeyondTwentyBlocks) {
  WriteRegInt("MmeOutDelay", 400);
  Make();
  StartSaw();
  Complete();  // the silent target blocks played
  const int target = Port().GetOutDelay() / Port().GetResolution();
  EXPECT_EQ(target, 80);
  std::vector<int16_t> before = fake.Played();
  // The queue is empty: long blocks until it holds the target.
  Tick(target);
  EXPECT_EQ(Queued(), target);
  Tick();  // above the target: a short block
  EXPECT_EQ(Queued(), target + 1);
  Complete(target + 1);
  const size_t firstBlocks = fake.Played().size() - before.size();
  EXPECT_EQ(firstBlocks, size_t(target * 224 + 216) * 2);
  // Nothing completes: 20 blocks beyond the target are written, then periods are skipped.
  Tick(150);
  EXPECT_EQ(Queued(), target + 20 + 1);
  ensemble->GetAudioInOut().StopAudio();
}

TEST_F(MultiMedia, LongerPlayAheadWritesSilenceShorterSkipsPeriods) {
  WriteRegInt("MmeOutDelay", 400);
  Make();
  StartSaw();
  const int64_t start = Port().BlocksWritten();
  Port().SetOutDelay(500);  // +100 ms at 5 ms: 20 silent blocks and a normal one
  EXPECT_EQ(Port().GetAdjustment(), -20);
  Tick();
  EXPECT_EQ(Port().BlocksWritten(), start + 21);
  EXPECT_EQ(Port().GetAdjustment(), 0);
  Port().SetOutDelay(400);  // -100 ms: 20 periods skipped
  Complete();
  const int64_t after = Port().BlocksWritten();
  Tick(20);
  EXPECT_EQ(Port().BlocksWritten(), after);
  Tick();
  EXPECT_EQ(Port().BlocksWritten(), after + 1);
  ensemble->GetAudioInOut().StopAudio();
}

// While measuring, the tick reports every computed block done: that clears nothing the output
// converter wrote, and nothing beyond the block. Without an Audio Out the block is silence.
TEST_F(MultiMedia, BlockDoneClearsOnlyWhatTheConverterLeft) {
  WriteRegInt("MmeResolution", 20);
  WriteRegInt("MmeOutDelay", 40);
  Make();
  StartSaw();
  Port().SetMeasuring(true);
  Complete();
  const size_t silent = fake.Played().size();
  Tick();
  Complete();
  const std::vector<int16_t> played = fake.Played();
  ASSERT_EQ(played.size() - silent, size_t(896 * 2));
  const auto nonZero =
      std::count_if(played.begin() + silent, played.end(), [](int16_t s) { return s != 0; });
  EXPECT_GT(nonZero, 896);  // the sawtooth survived
  EXPECT_EQ(Port().cursor.out, Port().cursor.outEnd);
  ensemble->GetAudioInOut().StopAudio();
}

TEST_F(MultiMedia, ADeviceLostWhilePlayingLeavesTheEnsembleRunning) {
  WriteRegInt("MmeOutDelay", 400);
  Make();
  StartSaw();
  Tick(5);
  fake.AddXruns(2);
  EXPECT_EQ(Port().XrunCount(), 2);
  fake.Lose("default");
  Tick(200);  // every write completes at once: the pump runs on
  EXPECT_GT(Port().BlocksWritten(), 100);
  ensemble->GetAudioInOut().StopAudio();
  EXPECT_FALSE(Port().IsOutputOpen());
  // Choosing it again (it came back) opens it anew.
  fake.SetOutputDevices({"default", "usb"});
  ensemble->GetAudioInOut().StartAudio();
  EXPECT_TRUE(Port().IsOutputOpen());
  ensemble->GetAudioInOut().StopAudio();
}

// Play-ahead raised twice while the device completes nothing: the pools would come round to
// buffers the device still holds; those periods are skipped instead.
TEST_F(MultiMedia, PoolsNeverHandOverABufferStillQueued) {
  WriteRegInt("MmeOutDelay", 20);
  Make();
  StartSaw();
  for (int round = 0; round < 2; ++round) {
    Port().SetOutDelay(1395);  // 279 blocks
    Tick();
    Port().SetOutDelay(20);
    Tick(300);
  }
  Port().SetOutDelay(1395);
  Tick(50);
  EXPECT_LE(Queued(), 2 * TMultiMedia::kPoolBuffers);
  EXPECT_EQ(fake.HeldOutputs(), Queued());  // every block written is a buffer of its own
  ensemble->GetAudioInOut().StopAudio();
}

TEST_F(MultiMedia, AStalledInputDoesNotHoldTheStop) {
  WriteRegStr("MmeInPort", "mic");
  Make();
  Port().SetInputForced(1);
  StartSaw();
  Tick(10);  // the input never records anything
  EXPECT_GT(fake.HeldInputs(), 0);
  const auto start = std::chrono::steady_clock::now();
  ensemble->GetAudioInOut().StopAudio();
  // Waiting for the input would take the whole bounded wait (a second).
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
  EXPECT_EQ(fake.HeldInputs(), 0);
}

TEST_F(MultiMedia, ResolutionChangesKeepTheDelays) {
  WriteRegInt("MmeOutDelay", 400);
  Make();
  StartSaw();
  Port().SetResolution(10);
  EXPECT_EQ(Port().GetOutDelay(), 400);
  EXPECT_EQ(Port().GetInDelay(), 400);
  EXPECT_EQ(Port().LongFrames(), 448u);
  Port().SetResolution(7);  // no such resolution: 5
  EXPECT_EQ(Port().GetResolution(), 5);
  EXPECT_EQ(Port().GetOutDelay(), 400);
  ensemble->GetAudioInOut().StopAudio();
}

// --- Missing and discarding devices, and what the devices report -------------------------------

struct MissingCase {
  std::vector<std::string> outputs;
  const char* stored;  // null: nothing stored
  int index;           // the output the port starts with
  size_t notices;
};

void PrintTo(const MissingCase& c, std::ostream* os) {
  *os << c.outputs.size() << " devices, stored " << (c.stored ? c.stored : "nothing");
}

class MissingOutput : public MultiMediaFixture,
                      public ::testing::WithParamInterface<MissingCase> {};

// A stored device that is missing, or none stored, falls back to the first device that plays
// for real; a device that discards the sound is taken only when the user chose it. Without a
// real device the user is told. The stored name is what the next run looks for again, and a
// fallback nobody chose is not stored.
TEST_P(MissingOutput, FallsBackOnlyToARealDevice) {
  const MissingCase& c = GetParam();
  fake.SetOutputDevices(c.outputs);
  if (c.stored) WriteRegStr("MmeOutPort", c.stored);
  Make();
  Port().StartAudio();
  EXPECT_EQ(Port().GetOutputIndex(), c.index);
  EXPECT_EQ(notices.size(), c.notices);
  if (c.notices) {
    EXPECT_NE(notices[0].find(c.stored ? c.stored : "No sound device"), std::string::npos)
        << notices[0];
    EXPECT_NE(notices[0].find("\"None\""), std::string::npos) << notices[0];
  }
  Port().StopAudio();
  ensemble.reset();
  EXPECT_EQ(ReadRegStr("MmeOutPort", "unset"), c.stored ? c.stored : "unset");
}

INSTANTIATE_TEST_SUITE_P(
    Table, MissingOutput,
    ::testing::Values(MissingCase{{"default", "usb"}, "ALSA: gone", 1, 0},
                      MissingCase{{"null", "usb"}, "ALSA: gone", 2, 0},
                      MissingCase{{"null"}, "ALSA: default", 0, 1},
                      MissingCase{{"null"}, "ALSA: null", 1, 0},  // the user's own choice
                      MissingCase{{"null", "usb"}, nullptr, 2, 0},
                      MissingCase{{"null"}, nullptr, 0, 1},
                      MissingCase{{}, "ALSA: default", 0, 1}));

// The device the user chooses in the dialog is stored; one chosen and then put back (Cancel)
// leaves the stored name as it was.
TEST_F(MultiMedia, OnlyADeviceTheUserChoseIsStored) {
  WriteRegStr("MmeOutPort", "ALSA: gone");
  Make();
  Port().StartAudio();
  ASSERT_EQ(Port().GetOutputIndex(), 1);
  EXPECT_EQ(Port().SetOutputIndex(2), 1);
  EXPECT_EQ(Port().SetOutputIndex(1), 1);
  Port().StopAudio();
  ensemble.reset();
  EXPECT_EQ(ReadRegStr("MmeOutPort", ""), "ALSA: gone");
  Make();
  Port().StartAudio();
  EXPECT_EQ(Port().SetOutputIndex(2), 1);
  Port().StopAudio();
  ensemble.reset();
  EXPECT_EQ(ReadRegStr("MmeOutPort", ""), "ALSA: usb");
}

// A device that vanishes while playing is told once, in words, and shows in the status until
// the devices are opened again; the underruns the devices counted show too.
TEST_F(MultiMedia, AStoppedDeviceIsToldOnceAndShows) {
  WriteRegStr("MmeInPort", "mic");
  Make();
  Port().SetInputForced(1);
  StartSaw();
  Tick(3);
  fake.AddXruns(2);
  Port().PollDevice();
  EXPECT_TRUE(notices.empty());
  TDeviceStatus status = Port().GetDeviceStatus();
  EXPECT_FALSE(status.outputStopped || status.inputStopped);
  EXPECT_EQ(status.underruns, 4);  // two on each device
  fake.Lose("default");
  for (int i = 0; i < 5; ++i) {
    Tick();
    Port().PollDevice();
  }
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].rfind("Audio output has stopped.", 0), 0u) << notices[0];
  EXPECT_NE(notices[0].find("\"ALSA: default\""), std::string::npos) << notices[0];
  status = Port().GetDeviceStatus();
  EXPECT_TRUE(status.outputStopped);
  EXPECT_FALSE(status.inputStopped);
  fake.Lose("mic");
  Port().PollDevice();
  Port().PollDevice();
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[1].rfind("Audio input has stopped.", 0), 0u) << notices[1];
  // Opened again (the device is back): a fresh start.
  fake.SetOutputDevices({"default", "usb"});
  fake.SetInputDevices({"default", "mic"});
  Port().Suspend();
  Port().Resume();
  Port().PollDevice();
  status = Port().GetDeviceStatus();
  EXPECT_FALSE(status.outputStopped || status.inputStopped);
  EXPECT_EQ(status.underruns, 0);
  EXPECT_EQ(notices.size(), 2u);
  ensemble->GetAudioInOut().StopAudio();
}

// Without a real-time grant the pump runs at normal priority, and says so once in the trace
// window.
TEST_F(MultiMedia, ARefusedRealTimeGrantIsTracedOnce) {
  std::vector<std::string> traces;
  MultiMediaEnv().trace = [&](const TStr& line) { traces.push_back(line.CStr()); };
  Make();
  StartSaw();
  Tick(3);
  Port().PollDevice();
  Port().PollDevice();
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_NE(traces[0].find("real-time"), std::string::npos);
  EXPECT_TRUE(notices.empty());
  ensemble->GetAudioInOut().StopAudio();
}

// The device's buffer is asked to hold the whole play-ahead (the longest the dialog offers and
// the queue's window), in periods of one block.
TEST_F(MultiMedia, TheDeviceBufferHoldsThePlayAhead) {
  for (int resolution : {5, 10, 20}) {
    WriteRegInt("MmeResolution", resolution);
    WriteRegInt("MmeOutDelay", 400);
    Make();
    StartSaw();
    const TWaveLayout layout = fake.OutputLayout();
    EXPECT_EQ(layout.periodFrames, Port().LongFrames());
    const uint32_t playAhead = 400 * kWaveRate / 1000;
    EXPECT_GE(layout.bufferFrames, playAhead + 20 * Port().LongFrames()) << resolution;
    ensemble->GetAudioInOut().StopAudio();
    ensemble.reset();
  }
}

// The device is opened again for a play-ahead that changes the server's cycle and for another
// resolution, each time with periods of at least a block and a buffer that holds the
// play-ahead; a play-ahead that keeps the cycle only adjusts the queue.
TEST_F(MultiMedia, TheDeviceIsSetUpAgainForTheDialogsPlayAheadAndResolution) {
  Make();
  StartSaw();  // 20 ms at 5 ms
  const auto opens = [&] {
    return std::ranges::count(fake.Log(), std::string("open out default"));
  };
  struct Step {
    std::function<void()> change;
    int ms;            // the play-ahead then
    int64_t reopened;  // opens of the output since the start
  };
  const Step steps[] = {
      {[&] { Port().SetOutDelay(10); }, 10, 2},    // the cycle halves
      {[&] { Port().SetOutDelay(15); }, 15, 2},    // the same cycle: the queue adjusts
      {[&] { Port().SetOutDelay(40); }, 40, 3},    // the cycle doubles
      {[&] { Port().SetResolution(10); }, 40, 4},  // longer blocks
      {[&] { Port().SetResolution(20); }, 40, 5},
  };
  for (const Step& step : steps) {
    step.change();
    Tick(2);
    EXPECT_EQ(Port().GetOutDelay(), step.ms);
    EXPECT_EQ(opens(), step.reopened) << step.ms;
    const TWaveLayout layout = fake.OutputLayout();
    EXPECT_GE(layout.periodFrames, Port().LongFrames());
    EXPECT_GE(ServerCycleFrames(layout), std::bit_floor(Port().LongFrames()));
    EXPECT_GE(layout.bufferFrames, uint32_t(step.ms * kWaveRate / 1000));
    EXPECT_TRUE(Port().IsOutputOpen());
  }
  ensemble->GetAudioInOut().StopAudio();
}

// Stored delays are kept; without any, the play-ahead is short.
TEST_F(MultiMedia, DefaultsAreAShortPlayAhead) {
  Make();
  EXPECT_EQ(Port().GetResolution(), 5);
  EXPECT_EQ(Port().GetOutDelay(), 30);
  EXPECT_EQ(Port().GetInDelay(), 400);
}

// --- The opening loop ----------------------------------------------------------------------

struct OpenCase {
  bool inputFirst;
  bool inFails;
  bool outFails;
  std::vector<std::string> notices;
  int in, out;  // indices afterwards
};

class OpenFailures : public MultiMediaFixture, public ::testing::WithParamInterface<OpenCase> {};

// From the working pair (mic, default) the user chooses usb for output while mic stays the
// input; the devices named fail as scripted.
TEST_P(OpenFailures, ReportAndFallBack) {
  const OpenCase& c = GetParam();
  if (c.inputFirst) WriteRegStr("MmeInputFirst", "1");
  WriteRegStr("MmeInPort", "mic");
  Make();
  Port().SetInputForced(1);
  Port().StartAudio();
  ASSERT_TRUE(Port().IsInputOpen() && Port().IsOutputOpen());
  // The input is held by the port itself, so a failing open means the pair cannot run.
  if (c.inFails) fake.FailOpen("mic");
  if (c.outFails) fake.FailOpen("usb");
  const int changed = Port().SetOutputIndex(2);
  EXPECT_EQ(notices, c.notices);
  EXPECT_EQ(changed, c.notices.empty() ? 1 : 0);
  EXPECT_EQ(Port().GetInputIndex(), c.in);
  EXPECT_EQ(Port().GetOutputIndex(), c.out);
  Port().StopAudio();
}

const char kIn[] = "Audio inport is in use by another application.";
const char kOut[] = "Audio outport is in use by another application.";

// The fall-back pair (mic, default) has mic failing too when the input fails: the same pair
// failing again gives "None" for both, silently.
INSTANTIATE_TEST_SUITE_P(Matrix, OpenFailures,
                         ::testing::Values(OpenCase{false, false, false, {}, 2, 2},
                                           OpenCase{false, false, true, {kOut}, 2, 1},
                                           OpenCase{false, true, false, {kIn}, 0, 0},
                                           OpenCase{false, true, true, {kOut}, 0, 0},
                                           OpenCase{true, false, false, {}, 2, 2},
                                           OpenCase{true, false, true, {kOut}, 2, 1},
                                           OpenCase{true, true, false, {kIn}, 0, 0},
                                           OpenCase{true, true, true, {kIn}, 0, 0}));

// Each device opens alone but not both: the card cannot do full duplex, and the port falls
// back to the pair it had.
TEST_F(MultiMedia, DevicesThatOpenOnlyAloneReportNoFullDuplex) {
  WriteRegStr("MmeInPort", "mic");
  Make();
  Port().SetInputForced(1);
  Port().StartAudio();
  fake.Exclusive("mic", "usb");
  EXPECT_EQ(Port().SetOutputIndex(2), 0);
  EXPECT_EQ(notices, std::vector<std::string>{"Soundcard doesn't support full duplex mode."});
  EXPECT_EQ(Port().GetInputIndex(), 2);
  EXPECT_EQ(Port().GetOutputIndex(), 1);
  EXPECT_TRUE(Port().IsInputOpen() && Port().IsOutputOpen());
  Port().StopAudio();
}

}  // namespace
