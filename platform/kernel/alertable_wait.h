// TAlertableWait: a wait that another thread can cut short, the way a device library's
// completion call ends a sleeping thread's wait.
//
// The DSP board's notification calls Alert from the board's own context; the block thread (or
// the board probe) sleeps in Wait. Alerts that come while nobody waits are kept, collapsed
// into one, and end the next Wait at once.
//
// Alert: any thread, never blocks, never allocates. Wait: one waiting thread at a time.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

class TAlertableWait {
 public:
  // Ends the current or next Wait.
  void Alert();
  // Sleeps up to `timeout`; true when an alert ended it (and is taken), false on time-out.
  bool Wait(std::chrono::milliseconds timeout);

 private:
  std::atomic<uint32_t> alerted{0};
};
