// The timer table and its tick.
#include "base/timer_service.h"

#include <algorithm>
#include <cstdint>

#include "base/errors.h"

TTimerService::TTimerService(ITimerClock* clock) : clock(clock) {}

int TTimerService::PeriodOf(int milliseconds) {
  // Integer division truncates toward zero: -98 to 0 ms give 0 ticks, -100 ms gives -1.
  return int((std::int64_t(milliseconds) + 49) / kTickMs);
}

void TTimerService::SetClock(ITimerClock* replacement) {
  if (running && clock) clock->Stop();
  clock = replacement;
  // Entries registered before any clock was there start ticking now.
  running = !entries.empty() && clock && clock->Start();
}

void TTimerService::Add(int milliseconds, TTimerCallback callback, void* userData) {
  int period = PeriodOf(milliseconds);
  entries.push_back(TTimerEntry{period, period, callback, userData});
  if (entries.size() > 1) return;
  running = clock && clock->Start();
  if (!running) MsgBoxCaption("No timer available.", "Fatal error", 0);
}

bool TTimerService::Remove(TTimerCallback callback, void* userData) {
  auto it = std::find_if(entries.begin(), entries.end(), [&](const TTimerEntry& e) {
    return e.callback == callback && e.userData == userData;
  });
  if (it == entries.end()) return false;
  entries.erase(it);
  if (entries.empty() && running) {
    running = false;
    clock->Stop();
  }
  return true;
}

void TTimerService::Tick() {
  if (ticking) return;
  ticking = true;
  // Cleared however the tick ends, also when a callback throws.
  struct TTickGuard {
    bool& flag;
    ~TTickGuard() { flag = false; }
  } guard{ticking};
  // By index and re-reading the size: callbacks may add or remove entries (and the vector may
  // move) while the walk goes on.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    TTimerEntry& entry = entries[i];
    if (entry.period <= 0) continue;
    if (--entry.countdown > 0) continue;
    // Reloaded before the call: after it, index i may hold another entry.
    entry.countdown = entry.period;
    TTimerCallback callback = entry.callback;
    void* userData = entry.userData;
    callback(userData);
  }
}

TTimerService& TimerService() {
  static TTimerService service;
  return service;
}

void AddTimer(int milliseconds, TTimerCallback callback, void* userData) {
  TimerService().Add(milliseconds, callback, userData);
}

void RemoveTimer(TTimerCallback callback, void* userData) {
  TimerService().Remove(callback, userData);
}
