// The timer service's clock over one toolkit timer.
#include "platform/ui/timer_qt.h"

#include <QThread>
#include <QTimer>

struct TQtTimerClock::TImpl {
  TTimerService& service;
  std::unique_ptr<QTimer> timer;  // made in the thread that first starts the clock
};

TQtTimerClock::TQtTimerClock(TTimerService& service) : impl(new TImpl{service, nullptr}) {}

TQtTimerClock::~TQtTimerClock() = default;

bool TQtTimerClock::Start() {
  if (!impl->timer) {
    impl->timer = std::make_unique<QTimer>();
    impl->timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(impl->timer.get(), &QTimer::timeout,
                     [service = &impl->service] { service->Tick(); });
  }
  // A timer can only run in its own thread, and only where an event loop can deliver it.
  if (impl->timer->thread() != QThread::currentThread()) return false;
  impl->timer->start(TTimerService::kTickMs);
  return impl->timer->isActive();
}

void TQtTimerClock::Stop() {
  if (impl->timer && impl->timer->thread() == QThread::currentThread()) impl->timer->stop();
}

bool TQtTimerClock::IsActive() const {
  return impl->timer && impl->timer->isActive();
}

void InstallTimerClock() {
  // Kept for the life of the process, like the application object it ticks with.
  static TQtTimerClock* clock = nullptr;
  if (clock) return;
  clock = new TQtTimerClock(TimerService());
  TimerService().SetClock(clock);
}
