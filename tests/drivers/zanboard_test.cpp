// The board port over the simulated board in step mode: old and newer boards, the two modes
// and their settings, silence without an Audio Out, SetSingle and a muted Audio Out, the
// marker word at every factor, double mode on an Audio Out made for one output, DeviceStop
// with a board that never answers, and the probe with the port choice.
#include "drivers/zanboard_driver.h"

#include <gtest/gtest.h>

#include <chrono>

#include "drivers/port_choice.h"
#include "drivers/zanboard_kernels.h"
#include "model/settings.h"
#include "tests/drivers/card_fixture.h"

namespace {

using namespace std::chrono_literals;

class BoardPort : public CardFixture {};

// A board with caps (255, 2) starts in single mode without settings. After SetRate(10) and three
// taken blocks, the core rate moves from 32000 to 320000/6, about 53333, and the board reports
// rate code 10.
TEST_F(BoardPort, OldBoardPlaysOneOutputAtBoardRates) {
  board.setCaps(255, 2);
  Make(kDriverBoard);
  EXPECT_TRUE(Port().HasBoardRates());
  EXPECT_EQ(Port().GetNumOutputs(), 1);
  EXPECT_FALSE(Port().HasSettings());
  EXPECT_EQ(TZanBoard::NumBoardOutputs(), 1);
  EXPECT_EQ(Core().rates.rate, 32000.0f);
  Port().StartAudio();
  TakeBlocks(2);
  Port().SetRate(10);
  TakeBlocks(3);
  EXPECT_EQ(board.rateCode(), 10);
  EXPECT_EQ(Core().rates.rate, 320000.0f / 6);
  Port().StopAudio();
  // StopAudio closes the board before it returns.
  EXPECT_EQ(board.isOpen(), 0);
}

TEST_F(BoardPort, ModesFromTheSetting) {
  struct Case {
    int stored;  // -1: absent
    uint32_t outputs;
    int mode;
  };
  // Each case is (stored setting, board outputs, expected mode). Without a stored value a
  // two-output board runs single. A stored 0 gives double mode. A one-output board stays single
  // even with a stored 0.
  for (const Case c : {Case{-1, 2, 1}, Case{0, 2, 2}, Case{1, 2, 1}, Case{0, 1, 1}}) {
    if (c.stored >= 0) WriteRegInt("ZanBoardSingle", c.stored);
    board.setCaps(256, c.outputs);
    TZanBoard::ForgetProbe();
    Make(kDriverBoard);
    EXPECT_EQ(Port().GetNumOutputs(), c.mode) << c.stored << " " << c.outputs;
    // A block holds 256 words, so double mode gives 128 frames of two words and single mode 256
    // frames.
    EXPECT_EQ(Board().FramesPerBlock(), 256 / c.mode);
    EXPECT_EQ(Port().HasSettings(), c.outputs == 2);
    Port().StartAudio();
    TakeBlocks(1);
    EXPECT_EQ(board.openFrames(), 256 / c.mode);
    EXPECT_EQ(board.openMode(), c.mode);
    Port().StopAudio();
    // The setting is read back only after the ensemble is reset. For two-output boards it then
    // holds 1 for single and 0 for double.
    ensemble.reset();
    if (c.outputs == 2) {
      EXPECT_EQ(ReadRegInt("ZanBoardSingle", -1), c.mode == 1 ? 1 : 0);
    }
    DeleteRegValue("ZanBoardSingle");
  }
  // The last sleep recorded in the fixture is the settle time the driver waits after a stop.
  EXPECT_EQ(sleeps.back(), TZanBoard::kStopSettleMs);
}

TEST_F(BoardPort, WithoutAudioOutEveryWordIsSilence) {
  Make(kDriverBoard);
  Port().StartAudio();
  TakeBlocks(4);
  // With no Audio Out connected, every taken word equals kSilence.
  EXPECT_EQ(Taken(), std::vector<uint16_t>(256, TZanBoard::kSilence));
  Port().StopAudio();
}

TEST_F(BoardPort, DoubleModeWritesBothChannels) {
  WriteRegInt("ZanBoardSingle", 0);
  Make(kDriverBoard);
  KSModul& out = AudioOut();
  Port().SetRate(8);
  Port().StartAudio();
  // The two driven values end up interleaved. With -0.25: -8192 + 32767.25 truncates to 24575, as
  // checked on the odd words.
  Drive(out, {0.5f, -0.25f});
  TakeBlocks(3);
  const std::vector<uint16_t> words = Taken();
  for (int f = 0; f < 128; ++f) {
    ASSERT_EQ(words[2 * f], 49151) << f;  // trunc(0.5 * 32768 + 32767.25)
    ASSERT_EQ(words[2 * f + 1], 24575) << f;
  }
  Port().StopAudio();
}

TEST_F(BoardPort, SetSingleKeepsAMutedAudioOutMuted) {
  WriteRegInt("ZanBoardSingle", 0);
  Make(kDriverBoard);
  KSModul& out = AudioOut();
  Port().StartAudio();
  out.Mute();
  // SetSingle changes the block layout while audio runs. The mute state of the Audio Out must come
  // through unchanged in both directions.
  Board().SetSingle(1);
  EXPECT_TRUE(out.IsMuted());
  EXPECT_TRUE(Board().IsSingle());
  EXPECT_EQ(Board().FramesPerBlock(), 256);
  TakeBlocks(3);
  EXPECT_EQ(board.openMode(), 1);  // reopened by the thread
  out.Unmute();
  Board().SetSingle(0);
  EXPECT_FALSE(out.IsMuted());
  EXPECT_EQ(Port().GetNumOutputs(), 2);
  Port().StopAudio();
}

TEST_F(BoardPort, KernelsNeverReachTheMarkerWord) {
  WriteRegInt("ZanBoardSingle", 0);
  Make(kDriverBoard);
  KSModul& out = AudioOut();
  // The test drives ProcessBlock itself, writing into the board's own buffer. Resetting the cursor
  // for each block makes every block start at word 0 of 256.
  uint16_t* buffer = const_cast<uint16_t*>(Board().Buffer());
  for (const int single : {0, 1}) {
    Board().SetSingle(single);
    // Both modes, every factor code and seven blocks each: the marker stays 0, and the last word
    // still carries the driven 0.5 within 4.
    for (const int code : kFactorCodes) {
      Port().SetRate(code);
      Drive(out, {0.5f, 0.5f});
      for (int block = 0; block < 7; ++block) {
        Board().cursor.SetOutput(buffer, 256 * sizeof(uint16_t));
        Board().ProcessBlock();
        ASSERT_EQ(Board().Marker(), 0) << single << " " << code << " " << block;
        EXPECT_NEAR(buffer[255], 49151, 4) << single << " " << code << " " << block;
      }
    }
  }
}

TEST_F(BoardPort, MeasuringKeepsTheComputedBlock) {
  Make(kDriverBoard);
  KSModul& out = AudioOut();
  Port().SetRate(8);
  // In measuring mode the computed block is kept, so both ends of the buffer hold the 0.5 word.
  Port().SetMeasuring(true);
  Drive(out, {0.5f});
  uint16_t* buffer = const_cast<uint16_t*>(Board().Buffer());
  Board().cursor.SetOutput(buffer, 256 * sizeof(uint16_t));
  Board().ProcessBlock();
  EXPECT_EQ(buffer[0], 49151);
  EXPECT_EQ(buffer[255], 49151);
  // A block the converter ends early is filled with silence from where it stopped.
  Port().SetRate(6);
  Drive(out, {0.5f});
  Board().SetBlockLength(96);  // 128 words at 0.75
  Board().cursor.SetOutput(buffer, 256 * sizeof(uint16_t));
  Board().ProcessBlock();
  // Words 0 to 127 carry the signal and words 128 to 255 are filled with silence.
  EXPECT_NEAR(buffer[127], 49151, 4);
  EXPECT_EQ(buffer[128], TZanBoard::kSilence);
  EXPECT_EQ(buffer[255], TZanBoard::kSilence);
}

TEST_F(BoardPort, DoubleKernelOnAnAudioOutForOneOutput) {
  Make(kDriverBoard);  // single: the Audio Out gets one input
  KSModul& out = AudioOut();
  Port().SetRate(8);
  Drive(out, {0.5f});
  const CtrlSourceRec* record = out.GetRuntime();
  ASSERT_EQ(record->audioInputs, 1);
  uint16_t* buffer = const_cast<uint16_t*>(Board().Buffer());
  Board().cursor.SetOutput(buffer, 256 * sizeof(uint16_t));
  // The double kernel reads the record selected by currentEntry, so it is pointed at the Audio
  // Out. The Audio Out has a single input, so 128 calls fill the first word of each pair and leave
  // the second at silence.
  Core().rates.currentEntry = record->entry;
  for (int f = 0; f < 128; ++f) BoardDoubleConverters().output[2](Core());
  EXPECT_EQ(buffer[0], 49151);
  EXPECT_EQ(buffer[1], TZanBoard::kSilence);
  EXPECT_EQ(buffer[255], TZanBoard::kSilence);
  EXPECT_EQ(Board().Marker(), 0);
}

TEST_F(BoardPort, BoardWordsAtTheLimits) {
  Make(kDriverBoard);
  struct Case {
    float v;
    uint16_t word;
  };
  // Each value is paired with the board word it must give. Zero and NaN both give 32767. Values at
  // or beyond ±1 clip to 0 and 65535.
  for (const Case c : {Case{0.0f, 32767}, Case{1.0f, 65535}, Case{-1.0f, 0}, Case{-2.0f, 0},
                       Case{5.0f, 65535}, Case{NAN, 32767}, Case{0.5f, 49151}}) {
    EXPECT_EQ(ToBoardWord(c.v, Core()), c.word) << c.v;
  }
}

TEST_F(BoardPort, StopReturnsWithABoardThatNeverAnswers) {
  // The simulated board never takes a block. StopAudio must still return within 500 ms and close
  // the board.
  board.setNever(1);
  Make(kDriverBoard);
  Port().StartAudio();
  std::this_thread::sleep_for(60ms);
  const auto start = std::chrono::steady_clock::now();
  Port().StopAudio();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
  EXPECT_EQ(board.isOpen(), 0);
  EXPECT_EQ(board.taken(), 0);
}

// A board that stops taking blocks while it plays is told once, after a second of polls, and
// shows as a stopped output until it takes blocks again.
TEST_F(BoardPort, ABoardThatStopsAnsweringIsToldOnce) {
  Make(kDriverBoard);
  Port().StartAudio();
  TakeBlocks(2);
  // While blocks keep being taken, twice the stall poll count passes without any message.
  for (int i = 0; i < 2 * TDeviceReport::kStallPolls; ++i) {
    TakeBlocks(1);
    Port().PollDevice();
  }
  EXPECT_TRUE(prompter.texts.empty());
  board.setNever(1);
  std::this_thread::sleep_for(60ms);  // a block the board took before it stopped
  // With no blocks taken, the same number of polls gives exactly one message.
  for (int i = 0; i < 2 * TDeviceReport::kStallPolls; ++i) Port().PollDevice();
  ASSERT_EQ(prompter.texts.size(), 1u);
  EXPECT_EQ(prompter.texts[0].rfind("Audio output has stopped.", 0), 0u) << prompter.texts[0];
  EXPECT_TRUE(Port().GetDeviceStatus().outputStopped);
  board.setNever(0);
  // The two-second deadline ends the wait if the stopped flag never clears.
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  while (Port().GetDeviceStatus().outputStopped && std::chrono::steady_clock::now() < deadline) {
    TakeBlocks(1);
    Port().PollDevice();
  }
  EXPECT_FALSE(Port().GetDeviceStatus().outputStopped);
  EXPECT_EQ(prompter.texts.size(), 1u);
  Port().StopAudio();
}

TEST_F(BoardPort, ProbeAnswersAndAlwaysClosesTheBoard) {
  struct Case {
    bool present;
    bool never;
    bool answer;
  };
  // Each case is (present, never answers, expected result). An absent board is refused. A present
  // board that never answers is refused after a timed wait of between 0.9 and 1.6 s. An answering
  // board is accepted. In every case the board ends up closed.
  for (const Case c :
       {Case{false, false, false}, Case{true, true, false}, Case{true, false, true}}) {
    board.reset();
    board.setPresent(c.present);
    board.setNever(c.never);
    board.setTimed(1);
    TZanBoard::ForgetProbe();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(TZanBoard::IsSupported(), c.answer) << c.present << c.never;
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(board.isOpen(), 0);
    if (c.never) {
      EXPECT_GT(took, 900ms);
      EXPECT_LT(took, 1600ms);
    }
    // After ForgetProbe and IsSupported, the port choice gives the same answer from the cached
    // probe.
    EXPECT_EQ(IsAudioPortSupported(kDriverBoard, kDriverNone), c.answer);  // cached
  }
}

TEST_F(BoardPort, ChoiceAndChannelCounts) {
  MultiMediaEnv().backend = nullptr;
  EXPECT_EQ(IsAudioPortSupported(kDriverBoard, kDriverBoard), 1);  // current: no probe
  EXPECT_EQ(board.openCount(), 0);
  board.setTimed(1);
  for (const uint32_t outputs : {1u, 2u}) {
    board.setCaps(256, outputs);
    TZanBoard::ForgetProbe();
    // ForgetProbe drops the cached probe, so NumBoardOutputs follows each new caps value.
    EXPECT_EQ(TZanBoard::NumBoardOutputs(), static_cast<int>(outputs));
  }
  aw8.setPresent(0);
  const TPortRow* row = nullptr;
  // The loop keeps the last row of the board kind.
  for (const TPortRow& r : StandalonePortRows()) {
    if (r.kind == kDriverBoard) row = &r;
  }
  ASSERT_NE(row, nullptr);
  // The board alone: its 0 inputs give the fallback 2; its outputs count.
  const TPortRow only[] = {*row};
  EXPECT_EQ(MaxPortInputs(only, kDriverNone), 2);
  EXPECT_EQ(MaxPortOutputs(only, kDriverNone), 2);
}

}  // namespace

namespace {

// Each port's settings command runs its dialog with the port; the board offers it only with
// two outputs.
class CardSettings : public CardFixture {};

TEST_F(CardSettings, SettingsCommandsReachTheirDialogs) {
  IAw8Port* aw8Port = nullptr;
  IZanBoardPort* boardPort = nullptr;
  // The hooks record which port each settings command hands to its dialog. They are cleared at the
  // end so later tests see no dialog.
  CardEnv().aw8Dialog = [&](IAw8Port& port) { aw8Port = &port; };
  CardEnv().boardDialog = [&](IZanBoardPort& port) { boardPort = &port; };
  Make(kDriverAudioWerk);
  EXPECT_TRUE(Port().HasSettings());
  Port().ShowSettings(1);
  EXPECT_EQ(aw8Port, static_cast<IAw8Port*>(&Aw8()));
  ensemble.reset();
  Make(kDriverBoard);
  EXPECT_TRUE(Port().HasSettings());
  Port().ShowSettings(1);
  EXPECT_EQ(boardPort, static_cast<IZanBoardPort*>(&Board()));
  CardEnv().aw8Dialog = nullptr;
  CardEnv().boardDialog = nullptr;
}

}  // namespace
