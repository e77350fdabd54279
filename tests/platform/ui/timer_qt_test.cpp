// The timer service's clock: a real 50-ms timer that runs while the table holds entries.
#include "platform/ui/timer_qt.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <thread>

namespace {

// Runs the event loop until `done` or the time-out; false on time-out.
template <class F>
bool RunUntil(F done, int timeoutMs = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return false;
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

TEST(TimerQtTest, TicksWhileEntriesAreRegisteredAndStopsWhenEmpty) {
  TTimerService service;
  TQtTimerClock clock(service);
  service.SetClock(&clock);
  int fast = 0;
  int slow = 0;
  auto count = [](void* n) { ++*static_cast<int*>(n); };
  service.Add(50, count, &fast);
  service.Add(150, count, &slow);
  EXPECT_TRUE(clock.IsActive());
  ASSERT_TRUE(RunUntil([&] { return fast >= 6; }));
  // Every third tick calls the 150-ms entry.
  EXPECT_GE(slow, fast / 3 - 1);
  EXPECT_LE(slow, fast / 3 + 1);
  service.Remove(count, &fast);
  EXPECT_TRUE(clock.IsActive());
  service.Remove(count, &slow);
  EXPECT_FALSE(clock.IsActive());
  service.Add(50, count, &fast);
  EXPECT_TRUE(clock.IsActive());
  service.Remove(count, &fast);
  service.SetClock(nullptr);
}

// The clock's timer lives in the user-interface thread: starting it from another thread fails.
TEST(TimerQtTest, StartFromAnotherThreadFails) {
  TTimerService service;
  TQtTimerClock clock(service);
  ASSERT_TRUE(clock.Start());
  bool started = true;
  std::thread other([&] { started = clock.Start(); });
  other.join();
  EXPECT_FALSE(started);
  clock.Stop();
  EXPECT_FALSE(clock.IsActive());
}

TEST(TimerQtTest, InstalledClockDrivesTheProcessWideService) {
  InstallTimerClock();
  InstallTimerClock();  // once only
  int calls = 0;
  auto count = [](void* n) { ++*static_cast<int*>(n); };
  AddTimer(100, count, &calls);
  EXPECT_TRUE(TimerService().IsRunning());
  EXPECT_TRUE(RunUntil([&] { return calls >= 2; }));
  RemoveTimer(count, &calls);
  EXPECT_FALSE(TimerService().IsRunning());
}

}  // namespace
