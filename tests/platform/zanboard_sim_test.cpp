// The simulated DSP board: absent unless switched on, its capabilities, a block taken only when
// the marker word is 1 (copied, marker cleared, notified), a board that never answers, closes
// of unknown handles, a rate given on a closed handle, and the timed board's pace with
// zanBoardClose returning after a notification in progress.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/platform/card_sims.h"

namespace {

using namespace std::chrono_literals;

struct TNotified {
  std::atomic<int> count{0};
  std::atomic<bool> inside{false};
  std::chrono::milliseconds dwell{0};
};

void Note(void* context) {
  TNotified& n = *static_cast<TNotified*>(context);
  n.inside = true;
  if (n.dwell.count()) std::this_thread::sleep_for(n.dwell);
  ++n.count;
  n.inside = false;
}

class BoardSim : public testing::Test {
 protected:
  void SetUp() override {
    unsetenv("ZAN_SIMULATE_CARDS");
    board.reset();
    board.setPresent(1);
    board.setTimed(0);
    for (int i = 0; i < 256; ++i) buffer[i] = static_cast<uint16_t>(1000 + i);
  }
  void TearDown() override { board.reset(); }
  ZanBoardHandle Open() {
    ZanBoardHandle handle = 0;
    EXPECT_EQ(board.open(buffer, 128, 2, &Note, &notified, &handle, 0), 0);
    return handle;
  }
  TBoardCalls board;
  alignas(4) uint16_t buffer[257] = {};
  TNotified notified;
};

TEST_F(BoardSim, AbsentUnlessSwitchedOnAndCapabilities) {
  board.reset();
  ZanBoardCaps caps{};
  board.caps(&caps);
  EXPECT_EQ(caps.capability, 0u);  // the test runs without ZAN_SIMULATE_CARDS
  ZanBoardHandle handle = 0;
  EXPECT_NE(board.open(buffer, 256, 1, &Note, &notified, &handle, 0), 0);
  board.setPresent(1);
  board.caps(&caps);
  EXPECT_EQ(caps.capability, 256u);
  EXPECT_EQ(caps.outputs, 2u);
  board.setCaps(255, 1);
  board.caps(&caps);
  EXPECT_EQ(caps.capability, 255u);
  EXPECT_EQ(caps.outputs, 1u);
}

TEST_F(BoardSim, TakesABlockOnlyWhenTheMarkerIsOne) {
  const ZanBoardHandle handle = Open();
  buffer[256] = 1;
  EXPECT_EQ(board.step(), 0);  // not started
  board.start(handle, 5);
  buffer[256] = 0;
  EXPECT_EQ(board.step(), 0);
  buffer[256] = 1;
  EXPECT_EQ(board.step(), 1);
  EXPECT_EQ(buffer[256], 0);
  EXPECT_EQ(notified.count, 1);
  uint16_t taken[256] = {};
  EXPECT_EQ(board.readTaken(taken, 256), 256);
  EXPECT_EQ(taken[0], 1000);
  EXPECT_EQ(taken[255], 1255);
  EXPECT_EQ(board.taken(), 1);
  board.close(handle);
}

TEST_F(BoardSim, NeverAnsweringBoardTakesNothing) {
  board.setNever(1);
  const ZanBoardHandle handle = Open();
  board.start(handle, 5);
  buffer[256] = 1;
  EXPECT_EQ(board.step(), 0);
  EXPECT_EQ(notified.count, 0);
  board.close(handle);
}

TEST_F(BoardSim, CloseIgnoresUnknownHandlesAndARateOnAClosedHandleHolds) {
  const ZanBoardHandle handle = Open();
  board.close(handle + 7);
  board.close(0);
  EXPECT_EQ(board.isOpen(), 1);
  ZanBoardHandle second = 0;
  EXPECT_NE(board.open(buffer, 128, 2, &Note, &notified, &second, 0), 0);  // busy
  board.close(handle);
  board.close(handle);
  EXPECT_EQ(board.isOpen(), 0);
  board.rate(handle, 10);
  EXPECT_EQ(board.rateCode(), 10);
  Open();
  EXPECT_EQ(board.rateCode(), 10);
}

TEST_F(BoardSim, TimedBoardPacesAndCloseWaitsForANotification) {
  board.setTimed(1);
  notified.dwell = 2ms;
  const ZanBoardHandle handle = Open();  // 128 frames at 44100 Hz: about 2.9 ms per block
  board.start(handle, 5);
  std::atomic_ref<uint16_t> marker(buffer[256]);
  const auto end = std::chrono::steady_clock::now() + 100ms;
  while (std::chrono::steady_clock::now() < end) {
    marker.store(1, std::memory_order_release);
    std::this_thread::sleep_for(1ms);
  }
  board.close(handle);
  EXPECT_FALSE(notified.inside);
  EXPECT_GE(notified.count, 10);
  const int count = notified.count;
  marker.store(1);
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(notified.count, count);
}

// A program that exits while the timed board runs (its driver never closed it) ends normally.
TEST_F(BoardSim, ExitWithARunningBoardEndsCleanly) {
  EXPECT_EXIT(
      {
        board.setTimed(1);
        board.start(Open(), 5);
        std::this_thread::sleep_for(20ms);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
