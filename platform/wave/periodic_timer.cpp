// The clock thread of the periodic timer.
//
// The thread raises itself to real-time priority where the system (or rtkit) grants it, before
// its first period, so that a slow grant delays no tick. It sleeps until absolute
// CLOCK_MONOTONIC deadlines, one period apart, and runs the callback at each. A period that is
// already past when the callback returns is not repeated: the next deadline is the first one still
// ahead, so a stalled callback never causes a burst. Stop raises a flag under the mutex, wakes the
// thread and joins it, so it returns only after a running callback has ended.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/kernel/thread_queue.h"
#include "platform/wave/wave_backend.h"

namespace {

class TClockTimer final : public IPeriodicTimer {
 public:
  ~TClockTimer() override { Stop(); }

  void Start(int periodMs, std::function<void()> tick) override {
    Stop();
    stopping = false;
    const auto period = std::chrono::milliseconds(periodMs > 0 ? periodMs : 1);
    thread = std::thread([this, period, tick = std::move(tick)] { Run(period, tick); });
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
  void Run(std::chrono::milliseconds period, const std::function<void()>& tick) {
    LiftThisThread();
    using Clock = std::chrono::steady_clock;  // CLOCK_MONOTONIC
    auto deadline = Clock::now() + period;
    std::unique_lock lock(mutex);
    while (!wake.wait_until(lock, deadline, [this] { return stopping; })) {
      lock.unlock();
      tick();
      lock.lock();
      const auto now = Clock::now();
      deadline += period;
      if (deadline <= now) deadline = now + period - (now - deadline) % period;
    }
  }

  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  std::thread thread;
};

}  // namespace

std::unique_ptr<IPeriodicTimer> NewClockTimer() {
  return std::make_unique<TClockTimer>();
}
