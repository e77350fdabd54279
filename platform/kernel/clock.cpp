// CLOCK_MONOTONIC as the performance counter.
#include "platform/kernel/clock.h"

#include <time.h>

namespace {

class TMonotonicClock final : public IPerfClock {
 public:
  uint64_t Now() override {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
  }
  uint64_t Frequency() const override { return 1000000000u; }
};

}  // namespace

IPerfClock& MonotonicClock() {
  static TMonotonicClock clock;  // no state: safe to share between engines and threads
  return clock;
}
