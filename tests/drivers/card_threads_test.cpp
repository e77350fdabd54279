// The card ports' threads, with the simulations in timed mode: the Audiowerk8 callback runs
// while the user-interface thread inserts an Audio In, mutes the Audio Out, changes the buffer
// length and the mode and pauses; the board's block thread runs while the mode switches and
// the port pauses. Built with ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "model/ports.h"
#include "model/settings.h"
#include "tests/drivers/card_fixture.h"

namespace {

using namespace std::chrono_literals;

class CardThreads : public CardFixture {
 protected:
  void SetUp() override {
    aw8.setTimed(1);
    board.setTimed(1);
  }
  // Waits until `count` more blocks than `before` went by (2 s at most).
  template <typename Blocks>
  void AwaitBlocks(Blocks blocks, int64_t count) {
    const int64_t before = blocks();
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (blocks() < before + count && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(1ms);
    }
    EXPECT_GE(blocks(), before + count);
  }
};

TEST_F(CardThreads, Aw8CallbackRunsWhileTheUserInterfaceEdits) {
  WriteRegInt("AWBufSize", 128);
  Make(kDriverAudioWerk);
  KSModul& out = AudioOut();
  Port().StartAudio();
  for (int round = 0; round < 10; ++round) {
    KSModul& in = AudioIn();
    ASSERT_EQ(out.GetInPort(2)->Connect(*in.GetOutPort(0)), 0);
    std::this_thread::sleep_for(3ms);
    out.Mute();
    std::this_thread::sleep_for(3ms);
    out.Unmute();
    Root().DeleteChild(&in, true);
    ensemble->SetAudioIn(nullptr);
  }
  AwaitBlocks(aw8.blocks, 3);
  const int lengths[] = {256, 64, 128};
  for (const int frames : lengths) {
    Aw8().SetBufferLen(frames);
    Aw8().SetMode(frames == 64 ? 0 : 1);
    AwaitBlocks(aw8.blocks, 3);
  }
  Port().Suspend();
  std::this_thread::sleep_for(5ms);
  Port().Resume();
  AwaitBlocks(aw8.blocks, 3);
  Port().StopAudio();
}

TEST_F(CardThreads, BoardThreadRunsWhileTheModeSwitches) {
  Make(kDriverBoard);
  KSModul& out = AudioOut();
  Port().StartAudio();
  AwaitBlocks(board.taken, 3);
  for (int round = 0; round < 6; ++round) {
    Board().SetSingle(round % 2);
    AwaitBlocks(board.taken, 2);
    Port().Suspend();
    std::this_thread::sleep_for(2ms);
    Port().Resume();
    out.Mute();
    out.Unmute();
  }
  AwaitBlocks(board.taken, 3);
  Port().StopAudio();
  EXPECT_EQ(board.isOpen(), 0);
}

}  // namespace
