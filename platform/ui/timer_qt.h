// The clock of the timer service: the one 50-ms timer of the user interface.
//
// The timer service (base/timer_service.h) keeps the table of periodic callbacks; this clock
// gives it its ticks from a toolkit timer that runs only while the table holds an entry.
//
// User-interface thread only: the clock's timer lives in the thread that first starts it, and
// starting it from any other thread fails (the service then reports "No timer available.").
#pragma once

#include <memory>

#include "base/timer_service.h"

class TQtTimerClock : public ITimerClock {
 public:
  // Ticks `service`, which must outlive the clock.
  explicit TQtTimerClock(TTimerService& service);
  ~TQtTimerClock() override;

  bool Start() override;
  void Stop() override;
  bool IsActive() const;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> impl;
};

// Gives the process-wide timer service its clock. The application calls it once, on its
// user-interface thread, before any window registers a timer; later calls do nothing.
void InstallTimerClock();
