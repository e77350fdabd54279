// The performance counter behind the engine's processor-usage measure.
//
// IPerfClock is a monotonic counter with a fixed frequency. The engine reads it a few times
// per block, so a reading must be cheap and must never block or allocate. Production code uses
// MonotonicClock() (CLOCK_MONOTONIC in nanoseconds); tests hand the engine a clock of their own
// to make usage figures exact.
#pragma once

#include <cstdint>

class IPerfClock {
 public:
  // The current reading in ticks; never decreases. Any thread; never blocks.
  virtual uint64_t Now() = 0;
  // Ticks per second.
  virtual uint64_t Frequency() const = 0;

 protected:
  ~IPerfClock() = default;
};

// CLOCK_MONOTONIC in nanoseconds (frequency 1e9). A stateless object that lives as long as
// the process; shared by every engine.
IPerfClock& MonotonicClock();
