// The timer service: one 50-ms tick shared by every window that needs periodic work.
//
// Lamps, meters, hints, the control box and the start dialog do not own timers. They register
// a callback with a period; the service counts each period down in ticks of 50 ms and calls the
// callback when its count runs out. A period is (milliseconds + 49) / 50 ticks: 1 to 50 ms call
// every tick, 51 to 100 ms every second tick, and so on; an entry of 0 ms or less is kept but
// never called. The first call of an entry comes one full period after it was added.
//
// The ticks come from a clock (ITimerClock): the user interface installs one that runs a real
// 50-ms timer while at least one entry is registered; tests tick by hand. The table grows as
// needed (a panel can hold hundreds of lamps and meters) and is walked by index, so callbacks
// may add and remove entries while a tick runs.
//
// User-interface thread only: registrations, ticks and callbacks all run there.
#pragma once

#include <vector>

// A periodic callback; `userData` is passed back unchanged.
using TTimerCallback = void (*)(void* userData);

struct TTimerEntry {
  int period;     // in ticks; 0 or less: never called
  int countdown;  // ticks left until the next call
  TTimerCallback callback;
  void* userData;  // with callback, the key of the entry
};

// The source of the 50-ms ticks.
class ITimerClock {
 public:
  virtual ~ITimerClock() = default;
  // Starts calling TTimerService::Tick every 50 ms; false when no timer can be had.
  virtual bool Start() = 0;
  virtual void Stop() = 0;
};

class TTimerService {
 public:
  static constexpr int kTickMs = 50;

  // `clock` is not owned and may be null (then starting always fails).
  explicit TTimerService(ITimerClock* clock = nullptr);
  TTimerService(const TTimerService&) = delete;
  TTimerService& operator=(const TTimerService&) = delete;

  // Replaces the clock: stops the old one when it runs, and starts the new one when the table
  // holds entries.
  void SetClock(ITimerClock* clock);

  // Appends an entry of period (milliseconds + 49) / 50. When the table was empty the clock is
  // started; when it cannot start, the box "No timer available." (caption "Fatal error") is
  // shown and the entry stays registered without ticks until the table empties and fills again.
  void Add(int milliseconds, TTimerCallback callback, void* userData);
  // Removes the first entry with this callback and user data; the ones behind move up one
  // place. Stops the clock when the table becomes empty. Returns false when there was none.
  bool Remove(TTimerCallback callback, void* userData);

  // One tick: each entry in order counts down and is called when its count reaches 0. An
  // entry removed during the tick makes the one that moves into its place wait for the next
  // tick; an entry added during the tick counts in this tick. A tick that arrives while one is
  // running (a callback running a modal loop) is dropped.
  void Tick();

  int Count() const { return int(entries.size()); }
  const TTimerEntry& Entry(int index) const { return entries[index]; }
  bool IsRunning() const { return running; }

  // Ticks for a period in milliseconds, without overflow.
  static int PeriodOf(int milliseconds);

 private:
  std::vector<TTimerEntry> entries;
  ITimerClock* clock;
  bool running = false;
  bool ticking = false;
};

// The process-wide service, made on first use.
TTimerService& TimerService();

// Registration with the process-wide service.
void AddTimer(int milliseconds, TTimerCallback callback, void* userData);
void RemoveTimer(TTimerCallback callback, void* userData);
