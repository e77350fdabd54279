// Posted window messages: the toolkit queue on the user-interface thread, the mailbox from
// other threads, and the coalescing of the periodic messages.
//
// Four messages are coalesced: a window's timer tick (1036), a control's redraw request
// (1078), a panel's snapshot-changed notice (1079) and the control box's overload notice
// (1081). Each may be pending only once per window: the pending mark lives in the window's
// handle slot, so posting from any thread can test and set it without a lock. A message whose
// handler is still running on that window (a handler that runs a modal box) is not delivered
// into it again; it waits until the handler has returned and is delivered then, once.
#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <atomic>

#include "platform/ui/application.h"
#include "platform/ui/mailbox.h"
#include "platform/ui/timer_qt.h"
#include "platform/ui/toolkit_qt.h"
#include "platform/ui/window_qt.h"

namespace {

// The coalesced messages; a message's place here is its pending mark.
constexpr unsigned kCoalesced[] = {
    WM_USER + 12,  // 1036: timer tick
    WM_USER + 54,  // 1078: redraw request
    WM_USER + 55,  // 1079: snapshot changed
    WM_USER + 57,  // 1081: processor overload
};

constexpr std::size_t kMailboxSize = 4096;

int CoalesceBitOf(unsigned msg) {
  for (int i = 0; i < int(std::size(kCoalesced)); ++i) {
    if (kCoalesced[i] == msg) return i;
  }
  return -1;
}

const QEvent::Type kPostedType = QEvent::Type(QEvent::registerEventType());

class TPostedEvent : public QEvent {
 public:
  explicit TPostedEvent(const TPostedMsg& msg) : QEvent(kPostedType), msg(msg) {}
  TPostedMsg msg;
};

void Deliver(const TPostedMsg& posted);

// Receives the posted messages of every window, in the order they were posted.
class TMessagePump : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() != kPostedType) return QObject::event(event);
    Deliver(static_cast<TPostedEvent*>(event)->msg);
    return true;
  }
};

TMessagePump* pump = nullptr;
TMailbox* mailbox = nullptr;
std::atomic<bool> started{false};

void Enqueue(const TPostedMsg& msg) {
  QCoreApplication::postEvent(pump, new TPostedEvent(msg));
}

void Deliver(const TPostedMsg& posted) {
  THandleTable& handles = THandleTable::Get();
  TWindow* window = handles.Lookup(posted.Window);
  if (!window) return;  // gone: its pending marks went with the old generation
  TMsg msg;
  msg.Message = posted.Message;
  msg.WParam = posted.WParam;
  msg.LParam = posted.LParam;
  if (posted.CoalesceBit < 0) {
    window->Dispatch(msg);
    return;
  }
  unsigned bit = 1u << posted.CoalesceBit;
  if (TWindowBridge::Running(*window) & bit) {
    // Its handler is running: deliver once more when it returns; the mark stays set, so
    // further posts meanwhile fold into that one delivery.
    TWindowBridge::Again(*window) |= bit;
    return;
  }
  handles.Unmark(posted.Window, posted.CoalesceBit);
  TWindowBridge::Running(*window) |= bit;
  window->Dispatch(msg);
  if (handles.Lookup(posted.Window) != window) return;  // destroyed by its handler
  TWindowBridge::Running(*window) &= ~bit;
  if (TWindowBridge::Again(*window) & bit) {
    TWindowBridge::Again(*window) &= ~bit;
    Enqueue(posted);
  }
}

void DrainMailbox() {
  mailbox->ClearWake();
  TPostedMsg msg;
  while (mailbox->Pop(msg)) Deliver(msg);
}

}  // namespace

void StartMessageServices() {
  if (pump) return;
  pump = new TMessagePump;  // kept for the life of the process
  mailbox = new TMailbox(kMailboxSize);
  if (mailbox->WakeFd() >= 0) {
    auto* notifier = new QSocketNotifier(mailbox->WakeFd(), QSocketNotifier::Read, pump);
    QObject::connect(notifier, &QSocketNotifier::activated, pump, [] { DrainMailbox(); });
  }
  InstallTimerClock();
  started.store(true, std::memory_order_release);
}

void FlushDeferredDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool PostWindowMessage(THandle handle, unsigned msg, std::uint64_t wParam, std::int64_t lParam) {
  if (!started.load(std::memory_order_acquire)) return false;
  THandleTable& handles = THandleTable::Get();
  int bit = CoalesceBitOf(msg);
  if (bit >= 0) {
    switch (handles.Mark(handle, bit)) {
      case THandleTable::TMark::Gone:
        return false;
      case THandleTable::TMark::AlreadyPending:
        return true;
      case THandleTable::TMark::Posted:
        break;
    }
  } else if (!handles.IsLive(handle)) {
    return false;
  }
  TPostedMsg posted{handle, msg, wParam, lParam, bit};
  if (TApplication::IsUiThread()) {
    Enqueue(posted);
    return true;
  }
  if (mailbox->Push(posted)) return true;
  if (bit >= 0) handles.Unmark(handle, bit);
  return false;
}

std::uint64_t DroppedWindowMessages() {
  return mailbox ? mailbox->Dropped() : 0;
}
