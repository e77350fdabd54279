// The simulated Audiowerk8 library: absent unless switched on, the three events of a step with
// the opener's user value and the reported length, the areas read back, a timed card's pace,
// and StopAW8 returning only after a callback in progress.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "tests/platform/card_sims.h"

namespace {

using namespace std::chrono_literals;

// What the callback saw, and a callback that marks each event and answers with data.
struct TSeen {
  std::vector<int> events;
  std::vector<int32_t> lengths;
  std::vector<int16_t> input;
  std::atomic<bool> inside{false};
  std::chrono::milliseconds dwell{0};
};

void Record(const Aw8Record* r) {
  TSeen& seen = *static_cast<TSeen*>(r->user);
  seen.inside = true;
  seen.events.push_back(r->event);
  seen.lengths.push_back(r->length);
  if (r->event == 0) seen.input.assign(r->data, r->data + r->length);
  if (r->event == 1) r->data[0] = 11;
  if (r->event == 3) r->data[3] = 33;
  if (seen.dwell.count()) std::this_thread::sleep_for(seen.dwell);
  seen.inside = false;
}

class Aw8Sim : public testing::Test {
 protected:
  void SetUp() override {
    unsetenv("ZAN_SIMULATE_CARDS");
    card.reset();
    card.setPresent(1);
    card.setTimed(0);
  }
  void TearDown() override { card.reset(); }
  void OpenAndStart(int frames) {
    card.setBufferLen(frames);
    const Aw8OpenBlock block{&seen, &Record, frames, 1, 1};
    ASSERT_EQ(card.open(&block), 1);
    card.start();
  }
  TAw8Calls card;
  TSeen seen;
};

TEST_F(Aw8Sim, AbsentUnlessSwitchedOn) {
  card.reset();
  EXPECT_EQ(card.supported(1), 0);  // the test runs without ZAN_SIMULATE_CARDS
  const Aw8OpenBlock block{&seen, &Record, 64, 1, 1};
  EXPECT_EQ(card.open(&block), 0);
  card.setPresent(1);
  EXPECT_EQ(card.supported(1), 1);
}

TEST_F(Aw8Sim, StepDeliversTheThreeEventsWithTheAreas) {
  EXPECT_EQ(card.step(), 0);  // not open
  const int16_t input[] = {1, -2};
  card.setInput(input, 2);
  OpenAndStart(4);
  ASSERT_EQ(card.step(), 1);
  EXPECT_EQ(seen.events, (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(seen.lengths, (std::vector<int32_t>{8, 8, 8}));
  EXPECT_EQ(seen.input, (std::vector<int16_t>{1, -2, 1, -2, 1, -2, 1, -2}));
  int16_t area[16] = {}, second[16] = {};
  EXPECT_EQ(card.readArea(area, 16), 16);
  EXPECT_EQ(card.readSecond(second, 16), 16);
  EXPECT_EQ(area[0], 11);
  EXPECT_EQ(second[3], 33);
  EXPECT_EQ(card.blocks(), 1);
}

TEST_F(Aw8Sim, ReportedLengthReplacesTheBufferLength) {
  card.setLength(20);
  OpenAndStart(4);
  ASSERT_EQ(card.step(), 1);
  EXPECT_EQ(seen.lengths[1], 20);
  EXPECT_EQ(card.readArea(nullptr, 0), 40);  // the card's area holds all 10 frames
}

TEST_F(Aw8Sim, TimedCardKeepsItsPaceAndStopWaitsForTheCallback) {
  card.setTimed(1);
  seen.dwell = 2ms;
  OpenAndStart(441);  // 10 ms per block
  std::this_thread::sleep_for(200ms);
  card.stop();
  EXPECT_FALSE(seen.inside);
  const int64_t blocks = card.blocks();
  EXPECT_GE(blocks, 10);
  EXPECT_LE(blocks, 30);
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(card.blocks(), blocks);
  card.close();
}

// A program that exits while the timed card runs (its driver never closed it) ends normally.
TEST_F(Aw8Sim, ExitWithARunningCardEndsCleanly) {
  EXPECT_EXIT(
      {
        card.setTimed(1);
        OpenAndStart(441);
        std::this_thread::sleep_for(20ms);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
