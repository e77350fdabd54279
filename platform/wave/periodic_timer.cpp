// The clock thread of the periodic timer.
//
// The thread raises itself to real-time priority where the system (or rtkit) grants it, before
// its first period, so that a slow grant delays no tick. It sleeps until absolute
// CLOCK_MONOTONIC deadlines, one period apart, and runs the callback at each. Periods that went
// by while the thread was late (a stalled callback, or the thread not woken in time) are made up
// at once, one callback after the other, up to the timer's bound; beyond it the timer starts
// again from now (NextTimerDeadline). Stop raises a flag under the mutex, wakes the thread and
// joins it, so it returns only after a running callback has ended.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/kernel/thread_queue.h"
#include "platform/wave/wave_backend.h"

namespace {

class TClockTimer final : public IPeriodicTimer {
 public:
  ~TClockTimer() override { Stop(); }

  void Start(int periodMs, int mostMadeUp, std::function<void()> tick) override {
    Stop();
    stopping = false;
    const auto period = std::chrono::milliseconds(periodMs > 0 ? periodMs : 1);
    thread = std::thread(
        [this, period, mostMadeUp, tick = std::move(tick)] { Run(period, mostMadeUp, tick); });
  }

  void Stop() override {
    if (!thread.joinable()) return;
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    thread.join();
  }

 private:
  void Run(std::chrono::milliseconds period, int mostMadeUp, const std::function<void()>& tick) {
    LiftThisThread();
    using Clock = std::chrono::steady_clock;  // CLOCK_MONOTONIC
    auto deadline = Clock::now() + period;
    std::unique_lock lock(mutex);
    while (!wake.wait_until(lock, deadline, [this] { return stopping; })) {
      lock.unlock();
      tick();
      lock.lock();
      deadline = Clock::time_point(NextTimerDeadline(
          deadline.time_since_epoch(), Clock::now().time_since_epoch(), period, mostMadeUp));
    }
  }

  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  std::thread thread;
};

}  // namespace

std::chrono::nanoseconds NextTimerDeadline(std::chrono::nanoseconds deadline,
                                           std::chrono::nanoseconds now,
                                           std::chrono::nanoseconds period, int mostMadeUp) {
  const std::chrono::nanoseconds next = deadline + period;
  if (next > now) return next;
  const int64_t missed = (now - next) / period + 1;
  return missed > mostMadeUp ? now : next;
}

std::unique_ptr<IPeriodicTimer> NewClockTimer() {
  return std::make_unique<TClockTimer>();
}
