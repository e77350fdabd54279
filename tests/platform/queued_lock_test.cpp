// Tests of TQueuedLock: waiters served in the order they asked, the bound for a holder that
// never lets go, patience with one that is busy, and the queue files of dead waiters.
#include "platform/settings/queued_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/lock_holders.h"

namespace fs = std::filesystem;

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr milliseconds kPatience(300);

class QueuedLockTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zan-lock-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    lockPath = (folder / "lock").string();
  }
  void TearDown() override { fs::remove_all(folder); }

  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  // A queue file of the thread `tid` of `pid` that asked long ago.
  fs::path EarlyQueueFile(pid_t pid, pid_t tid) const {
    return folder / ("lock.wait-00000000000000000001-" + std::to_string(pid) + "-" +
                     std::to_string(tid) + "-0");
  }

  fs::path folder;
  std::string lockPath;
};

// Three processes ask 50 ms apart while the lock is held; each takes it in turn, in the order
// asked. The queue files are gone afterwards.
TEST_F(QueuedLockTest, WaitersAreServedInTheOrderTheyAsked) {
  const fs::path order = folder / "order";
  const pid_t holder = HolderProcess([&] { return fs::path(lockPath); },
                                     [] { std::this_thread::sleep_for(milliseconds(500)); });
  ASSERT_GT(holder, 0);
  std::vector<pid_t> waiters;
  for (char id : {'a', 'b', 'c'}) {
    const pid_t waiter = fork();
    ASSERT_GE(waiter, 0);
    if (waiter == 0) {
      bool held = false;
      {
        TQueuedLock lock(lockPath, milliseconds(5000));
        held = lock.Held();
        if (held) std::ofstream(order, std::ios::app) << id;
        std::this_thread::sleep_for(milliseconds(20));
      }
      _exit(held ? 0 : 1);
    }
    waiters.push_back(waiter);
    std::this_thread::sleep_for(milliseconds(50));
  }
  for (pid_t waiter : waiters) {
    int status = 0;
    ASSERT_EQ(waitpid(waiter, &status, 0), waiter);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  waitpid(holder, nullptr, 0);
  std::ifstream in(order);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "abc");
  EXPECT_EQ(Entries(), (std::set<std::string>{"lock", "order"}));
}

// The queue file of a waiter that died (nobody holds it) delays nothing and is removed.
TEST_F(QueuedLockTest, ADeadWaitersFileIsRemoved) {
  const fs::path dead = EarlyQueueFile(1, 1);
  std::ofstream(dead).flush();
  const auto start = Clock::now();
  {
    TQueuedLock lock(lockPath, kPatience);
    EXPECT_TRUE(lock.Held());
    EXPECT_LT(Clock::now() - start, kPatience);
    EXPECT_FALSE(fs::exists(dead));
  }
  EXPECT_EQ(Entries(), std::set<std::string>{"lock"});
}

// A hung waiter ahead (asleep while it holds up the queue) and a holder outside the queue both
// bound the wait to the patience; the waiter that gives up leaves nothing behind.
TEST_F(QueuedLockTest, AHungHolderBoundsTheWait) {
  const fs::path hungWaiter = EarlyQueueFile(1, 1);
  for (const fs::path& held : {hungWaiter, fs::path(lockPath)}) {
    SCOPED_TRACE(held.filename());
    const pid_t holder = HolderProcess([&] { return held; }, [] { pause(); });
    ASSERT_GT(holder, 0);
    std::set<std::string> before = Entries();
    before.insert("lock");
    const auto start = Clock::now();
    {
      TQueuedLock lock(lockPath, kPatience);
      EXPECT_FALSE(lock.Held());
    }
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, kPatience);
    EXPECT_LT(waited, milliseconds(3000));
    EXPECT_EQ(Entries(), before);
    End(holder);
    fs::remove(hungWaiter);
  }
}

// A waiter ahead whose thread is busy (here running; on a loaded disk, flushing) is slow, not
// hung: it is waited for beyond the patience.
TEST_F(QueuedLockTest, ABusyWaiterAheadIsWaitedFor) {
  constexpr milliseconds kBusy(1000);
  const pid_t busy = HolderProcess([&] { return EarlyQueueFile(getpid(), gettid()); },
                                   [&] {
                                     const auto end = Clock::now() + kBusy;
                                     while (Clock::now() < end) {
                                     }
                                     fs::remove(EarlyQueueFile(getpid(), gettid()));
                                   });
  ASSERT_GT(busy, 0);
  const auto start = Clock::now();
  TQueuedLock lock(lockPath, kPatience);
  EXPECT_TRUE(lock.Held());
  EXPECT_GE(Clock::now() - start, kBusy - milliseconds(100));
  waitpid(busy, nullptr, 0);
}

// Without a folder for the lock file nothing is held.
TEST_F(QueuedLockTest, AMissingFolderHoldsNothing) {
  TQueuedLock lock((folder / "none" / "lock").string(), kPatience);
  EXPECT_FALSE(lock.Held());
}

}  // namespace
