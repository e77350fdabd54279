// The engine lock: counted nesting belongs to the thread that holds the mutex, and a second
// thread always waits for the first, whatever its own count says.
#include "platform/kernel/audio_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

TEST(KernelAudioLock, CountsNestingOfTheHolder) {
  TAudioLock lock;
  EXPECT_EQ(lock.NestingCount(), 0);
  EXPECT_EQ(lock.Lock(), 1);
  EXPECT_EQ(lock.Lock(), 2);
  lock.Enter();  // a direct entry nests without counting
  EXPECT_EQ(lock.NestingCount(), 2);
  lock.Leave();
  lock.Unlock();
  EXPECT_EQ(lock.NestingCount(), 1);
  EXPECT_TRUE(lock.IsHeldByThisThread());
  lock.Unlock();
  EXPECT_EQ(lock.NestingCount(), 0);
  EXPECT_FALSE(lock.IsHeldByThisThread());
}

// A count kept for the whole process would let the second thread see "1", skip the mutex and
// edit while the first one still does.
TEST(KernelAudioLockThreads, SecondThreadWaitsWhileTheFirstHolds) {
  TAudioLock lock;
  ASSERT_EQ(lock.Lock(), 1);

  std::atomic<bool> started{false};
  std::atomic<bool> entered{false};
  int countSeenBeforeLock = -1;
  int countAfterLock = -1;
  bool tryWhileHeld = true;
  std::thread other([&] {
    countSeenBeforeLock = lock.NestingCount();
    tryWhileHeld = lock.TryEnter();
    started = true;
    countAfterLock = lock.Lock();
    entered = true;
    lock.Unlock();
  });
  while (!started) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_FALSE(entered);  // still waiting for us
  lock.Unlock();
  other.join();

  EXPECT_EQ(countSeenBeforeLock, 0);
  EXPECT_FALSE(tryWhileHeld);
  EXPECT_TRUE(entered);
  EXPECT_EQ(countAfterLock, 1);
}

TEST(KernelAudioLockThreads, DirectAndCountedEntriesExcludeEachOther) {
  TAudioLock lock;
  long shared = 0;
  constexpr int kRounds = 20000;
  std::thread ticker([&] {
    for (int i = 0; i < kRounds; ++i) {
      lock.Enter();
      ++shared;
      lock.Leave();
    }
  });
  for (int i = 0; i < kRounds; ++i) {
    lock.Lock();
    lock.Lock();
    ++shared;
    lock.Unlock();
    lock.Unlock();
  }
  ticker.join();
  EXPECT_EQ(shared, 2 * kRounds);
}

// A device thread waiting for the lock gives up once its owner, holding the lock, stops it;
// it enters normally when the lock comes free first.
TEST(KernelAudioLockThreads, EnterUnlessGivesUpWhenStopped) {
  TAudioLock lock;
  std::atomic<bool> stop{false};
  lock.Enter();
  std::atomic<int> result{-1};
  std::thread waiter([&] { result = lock.EnterUnless(stop) ? 1 : 0; });
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(result.load(), -1);  // still waiting
  stop = true;
  waiter.join();  // returns although the lock is still held
  EXPECT_EQ(result.load(), 0);
  lock.Leave();

  stop = false;
  lock.Enter();
  std::thread enterer([&] {
    result = lock.EnterUnless(stop) ? 1 : 0;
    if (result == 1) lock.Leave();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  lock.Leave();
  enterer.join();
  EXPECT_EQ(result.load(), 1);
}

}  // namespace
