// The alertable wait: an atomic flag with a futex to sleep on.
#include "platform/kernel/alertable_wait.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <ctime>

namespace {

// The kernel sleeps only while `word` still equals `seen`, so an Alert stored after the caller's
// exchange makes the call return at once. The relative time splits nanoseconds, e.g. 1'500'000'000
// ns gives {1 s, 500'000'000 ns}.
void FutexWait(std::atomic<uint32_t>& word, uint32_t seen, std::chrono::nanoseconds timeout) {
  timespec relative{static_cast<time_t>(timeout.count() / 1'000'000'000),
                    static_cast<long>(timeout.count() % 1'000'000'000)};
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT_PRIVATE, seen, &relative,
          nullptr, 0);
}

}  // namespace

void TAlertableWait::Alert() {
  // Stored before the wake, so the woken thread's exchange sees it; waking one thread is enough
  // for the single waiter.
  alerted.store(1, std::memory_order_release);
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&alerted), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr,
          0);
}

bool TAlertableWait::Wait(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Exchanging to 0 takes the alert, so several Alerts end one Wait only. The loop absorbs early
    // futex returns (signals, spurious wakes) and recomputes the time left from the fixed
    // deadline.
    if (alerted.exchange(0, std::memory_order_acquire) != 0) return true;
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::nanoseconds::zero()) return false;
    FutexWait(alerted, 0, left);
  }
}
