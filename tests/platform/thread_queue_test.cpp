// Tests of TThreadQueue (order, peeking, the bound and its drop count, waiting and waking
// across threads, the end message) and of the time-critical priority switch.
#include "platform/kernel/thread_queue.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <future>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(ThreadQueueTest, MessagesComeOutInPostingOrderAndPeekCanLeaveThemQueued) {
  TThreadQueue queue(8);
  TThreadMsg msg;
  EXPECT_FALSE(queue.Peek(msg, false));
  EXPECT_FALSE(queue.GetFor(msg, 1ms));

  ASSERT_TRUE(queue.Post(kMsgMidiData, 1, 0x403C90));
  ASSERT_TRUE(queue.Post(kMsgMidiData, 2, -5));
  ASSERT_TRUE(queue.Post(kMsgEndThread));

  ASSERT_TRUE(queue.Peek(msg, false));
  EXPECT_EQ(msg.lParam, 0x403C90);
  ASSERT_TRUE(queue.Peek(msg, false));  // still first
  EXPECT_EQ(msg.wParam, 1u);
  ASSERT_TRUE(queue.Peek(msg, true));
  EXPECT_EQ(msg.wParam, 1u);

  msg = queue.Get();
  EXPECT_EQ(msg.message, kMsgMidiData);
  EXPECT_EQ(msg.wParam, 2u);
  EXPECT_EQ(msg.lParam, -5);
  ASSERT_TRUE(queue.GetFor(msg, 1ms));
  EXPECT_EQ(msg.message, kMsgEndThread);
  EXPECT_FALSE(queue.Peek(msg, true));
}

TEST(ThreadQueueTest, AFullQueueRefusesAndCountsPostsAndWorksAgainOnceDrained) {
  TThreadQueue queue(5);
  ASSERT_EQ(queue.Capacity(), 8u);
  // Several rounds, so the ring wraps around more than once.
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(queue.Post(kMsgMidiData, 0, round * 100 + i));
    EXPECT_FALSE(queue.Post(kMsgMidiData, 0, -1));
    EXPECT_FALSE(queue.Post(kMsgEndThread));
    EXPECT_EQ(queue.Dropped(), 2u * (round + 1));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(queue.Get().lParam, round * 100 + i);
    TThreadMsg msg;
    EXPECT_FALSE(queue.Peek(msg, false));
  }
}

TEST(ThreadQueueTest, APostWakesTheWaitingOwner) {
  TThreadQueue queue;
  std::promise<TThreadMsg> got;
  std::thread owner([&] { got.set_value(queue.Get()); });
  std::this_thread::sleep_for(20ms);  // let the owner fall asleep first
  ASSERT_TRUE(queue.Post(kMsgMidiData, 0, 42));
  EXPECT_EQ(got.get_future().get().lParam, 42);
  owner.join();

  std::promise<bool> timed;
  std::thread waiter([&] {
    TThreadMsg msg;
    timed.set_value(queue.GetFor(msg, 60s) && msg.lParam == 7);
  });
  std::this_thread::sleep_for(20ms);
  ASSERT_TRUE(queue.Post(kMsgMidiData, 0, 7));
  EXPECT_TRUE(timed.get_future().get());
  waiter.join();
}

// Several producers flood a small queue while its owner runs a message loop until the end
// message. Every message is either received or counted as dropped, and each producer's
// messages arrive in the order it posted them.
TEST(ThreadQueueTest, AMessageLoopGetsEveryAcceptedPostInOrderAndEndsOnTheEndMessage) {
  constexpr int kProducers = 4;
  constexpr int kPerProducer = 20000;
  TThreadQueue queue(64);
  std::vector<int> received(kProducers, 0);
  bool inOrder = true;
  std::thread owner([&] {
    std::vector<int> last(kProducers, -1);
    for (;;) {
      const TThreadMsg msg = queue.Get();
      if (msg.message == kMsgEndThread) return;
      if (msg.message != kMsgMidiData) continue;
      const int producer = static_cast<int>(msg.wParam);
      const int index = static_cast<int>(msg.lParam);
      if (index <= last[producer]) inOrder = false;
      last[producer] = index;
      ++received[producer];
    }
  });
  std::vector<std::thread> producers;
  std::vector<int> accepted(kProducers, 0);
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([&, p] {
      for (int i = 0; i < kPerProducer; ++i) {
        if (queue.Post(kMsgMidiData, static_cast<uintptr_t>(p), i)) ++accepted[p];
        if (i % 64 == 0) std::this_thread::yield();
      }
    });
  }
  for (std::thread& producer : producers) producer.join();
  const uint64_t droppedBeforeEnd = queue.Dropped();
  while (!queue.Post(kMsgEndThread)) std::this_thread::yield();
  owner.join();

  EXPECT_TRUE(inOrder);
  EXPECT_EQ(received, accepted);
  int total = 0;
  for (int count : accepted) total += count;
  EXPECT_EQ(static_cast<uint64_t>(total) + droppedBeforeEnd,
            static_cast<uint64_t>(kProducers) * kPerProducer);
}

int PolicyOf(pthread_t thread) {
  int policy = -1;
  sched_param param{};
  pthread_getschedparam(thread, &policy, &param);
  return policy;
}

TEST(ThreadQueueTest, TimeCriticalPriorityIsRealTimeWhenGrantedAndNormalOtherwise) {
  struct Outcome {
    bool lifted;
    int policy;
  };
  auto liftFreshThread = [] {
    Outcome outcome{};
    std::thread([&] {
      outcome.lifted = SetTimeCriticalPriority(pthread_self());
      outcome.policy = PolicyOf(pthread_self());
    }).join();
    return outcome;
  };

  AllowTimeCriticalPriority(false);
  const Outcome off = liftFreshThread();
  EXPECT_FALSE(off.lifted);
  EXPECT_EQ(off.policy, SCHED_OTHER);

  // Whether the process may use real-time scheduling depends on the machine; either way the
  // answer must match what the thread got.
  AllowTimeCriticalPriority(true);
  const Outcome on = liftFreshThread();
  EXPECT_EQ(on.policy, on.lifted ? SCHED_FIFO : SCHED_OTHER);
  AllowTimeCriticalPriority(false);
}

}  // namespace
