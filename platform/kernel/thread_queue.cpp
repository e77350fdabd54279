// The thread message queue (a bounded ring in the manner of Vyukov's MPMC queue, used with one
// consumer) with futex wake-ups, and SCHED_FIFO priority, through rtkit where the process may
// not take it by itself.
#include "platform/kernel/thread_queue.h"

#include <linux/futex.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <climits>

namespace {

// The SCHED_FIFO priority of time-critical threads: above the kernel's interrupt threads (50)
// and below the watchdogs at the top of the range.
constexpr int kTimeCriticalFifoPriority = 80;

std::atomic<bool> timeCriticalAllowed{true};

long Futex(std::atomic<uint32_t>* word, int op, uint32_t value, const timespec* timeout) {
  return syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), op, value, timeout, nullptr, 0);
}

}  // namespace

TThreadQueue::TThreadQueue(size_t capacity)
    : cells(new Cell[std::bit_ceil(std::max<size_t>(capacity, 2))]),
      mask(std::bit_ceil(std::max<size_t>(capacity, 2)) - 1) {
  for (size_t i = 0; i <= mask; ++i) cells[i].sequence.store(i, std::memory_order_relaxed);
}

TThreadQueue::~TThreadQueue() = default;

bool TThreadQueue::Post(const TThreadMsg& msg) {
  size_t pos = postPos.load(std::memory_order_relaxed);
  Cell* cell;
  for (;;) {
    cell = &cells[pos & mask];
    const size_t sequence = cell->sequence.load(std::memory_order_acquire);
    const auto lead = static_cast<intptr_t>(sequence) - static_cast<intptr_t>(pos);
    if (lead == 0) {
      if (postPos.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed)) break;
    } else if (lead < 0) {
      // The cell still holds the message of one round earlier: the ring is full.
      dropped.fetch_add(1, std::memory_order_relaxed);
      return false;
    } else {
      pos = postPos.load(std::memory_order_relaxed);
    }
  }
  cell->msg = msg;
  cell->sequence.store(pos + 1, std::memory_order_release);
  // The increment and the sleeper test pair with Sleep's registration (both sequentially
  // consistent): either the owner sees this message before it sleeps, or this post sees the
  // owner as a sleeper and wakes it.
  signal.fetch_add(1, std::memory_order_seq_cst);
  if (sleepers.load(std::memory_order_seq_cst) != 0) {
    Futex(&signal, FUTEX_WAKE_PRIVATE, INT_MAX, nullptr);
  }
  return true;
}

bool TThreadQueue::Take(TThreadMsg& msg, bool remove) {
  const size_t pos = takePos.load(std::memory_order_relaxed);
  Cell& cell = cells[pos & mask];
  if (cell.sequence.load(std::memory_order_acquire) != pos + 1) return false;
  msg = cell.msg;
  if (remove) {
    takePos.store(pos + 1, std::memory_order_relaxed);
    cell.sequence.store(pos + mask + 1, std::memory_order_release);
  }
  return true;
}

void TThreadQueue::Sleep(uint32_t seen, const std::chrono::steady_clock::time_point* deadline) {
  timespec relative{};
  if (deadline) {
    const auto left = *deadline - std::chrono::steady_clock::now();
    if (left <= left.zero()) return;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    relative.tv_sec = static_cast<time_t>(ns / 1000000000);
    relative.tv_nsec = static_cast<long>(ns % 1000000000);
  }
  // Returns at once when a post changed `signal` since `seen` was read.
  Futex(&signal, FUTEX_WAIT_PRIVATE, seen, deadline ? &relative : nullptr);
}

bool TThreadQueue::Peek(TThreadMsg& msg, bool remove) {
  return Take(msg, remove);
}

bool TThreadQueue::Wait(TThreadMsg& msg, const std::chrono::steady_clock::time_point* deadline) {
  for (;;) {
    if (Take(msg, true)) return true;
    if (deadline && std::chrono::steady_clock::now() >= *deadline) return false;
    sleepers.fetch_add(1, std::memory_order_seq_cst);
    const uint32_t seen = signal.load(std::memory_order_seq_cst);
    const bool taken = Take(msg, true);
    if (!taken) Sleep(seen, deadline);
    sleepers.fetch_sub(1, std::memory_order_relaxed);
    if (taken) return true;
  }
}

TThreadMsg TThreadQueue::Get() {
  TThreadMsg msg;
  Wait(msg, nullptr);
  return msg;
}

bool TThreadQueue::GetFor(TThreadMsg& msg, std::chrono::nanoseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  return Wait(msg, &deadline);
}

bool SetTimeCriticalPriority(pthread_t thread) {
  if (!timeCriticalAllowed.load(std::memory_order_relaxed)) return false;
  sched_param param{};
  param.sched_priority = std::clamp(kTimeCriticalFifoPriority, sched_get_priority_min(SCHED_FIFO),
                                    sched_get_priority_max(SCHED_FIFO));
  if (pthread_setschedparam(thread, SCHED_FIFO, &param) == 0) return true;
  // An unprivileged user may be granted a lower real-time ceiling (RLIMIT_RTPRIO): use that.
  rlimit limit{};
  if (getrlimit(RLIMIT_RTPRIO, &limit) != 0 || limit.rlim_cur == 0 ||
      limit.rlim_cur >= static_cast<rlim_t>(param.sched_priority)) {
    return false;
  }
  param.sched_priority = static_cast<int>(limit.rlim_cur);
  return pthread_setschedparam(thread, SCHED_FIFO, &param) == 0;
}

TRealTimeGrant LiftThisThread() {
  if (!timeCriticalAllowed.load(std::memory_order_relaxed)) return TRealTimeGrant::kRefused;
  const int policy = sched_getscheduler(0);
  if (policy == SCHED_FIFO || policy == SCHED_RR) return TRealTimeGrant::kGranted;
  if (SetTimeCriticalPriority(pthread_self())) return TRealTimeGrant::kGranted;
  return AskRtkit(gettid(), kTimeCriticalFifoPriority);
}

void AllowTimeCriticalPriority(bool allowed) {
  timeCriticalAllowed.store(allowed, std::memory_order_relaxed);
}
