// The engine lock: a recursive, priority-inheriting pthread mutex with an owner-bound count.
#include "platform/kernel/audio_lock.h"

#include <cassert>
#include <ctime>

TAudioLock::TAudioLock() {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  // Priority inheritance where the system offers it; a plain recursive mutex otherwise.
  pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
  // If the priority-inheriting init fails, it is retried without the protocol, keeping the
  // recursive type.
  if (pthread_mutex_init(&mutex, &attributes) != 0) {
    pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_NONE);
    pthread_mutex_init(&mutex, &attributes);
  }
  pthread_mutexattr_destroy(&attributes);
}

TAudioLock::~TAudioLock() {
  pthread_mutex_destroy(&mutex);
}

// Runs only once the mutex is held, so `owner` and `depth` are written by the holder alone; only
// the outermost entry records the owner.
void TAudioLock::NoteEntered() {
  if (depth++ == 0) owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

void TAudioLock::NoteLeaving() {
  assert(depth > 0 && IsHeldByThisThread());
  // Cleared before Leave unlocks the mutex, so a thread that takes it next never finds the
  // previous holder's id.
  if (--depth == 0) owner.store(std::thread::id(), std::memory_order_relaxed);
}

void TAudioLock::Enter() {
  pthread_mutex_lock(&mutex);
  NoteEntered();
}

bool TAudioLock::TryEnter() {
  if (pthread_mutex_trylock(&mutex) != 0) return false;
  NoteEntered();
  return true;
}

// pthread_mutex_timedlock wants an absolute CLOCK_REALTIME deadline. Slices of 2 ms let a raised
// `stop` be seen within about that long, e.g. tv_nsec 999'000'000 plus 2'000'000 carries to tv_sec
// + 1, tv_nsec 1'000'000.
bool TAudioLock::EnterUnless(const std::atomic<bool>& stop) {
  constexpr long kSliceNs = 2'000'000;
  while (!stop.load(std::memory_order_acquire)) {
    timespec deadline;
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_nsec += kSliceNs;
    if (deadline.tv_nsec >= 1'000'000'000) {
      deadline.tv_nsec -= 1'000'000'000;
      ++deadline.tv_sec;
    }
    if (pthread_mutex_timedlock(&mutex, &deadline) == 0) {
      NoteEntered();
      return true;
    }
  }
  return false;
}

bool TAudioLock::EnterWithin(std::chrono::nanoseconds timeout) {
  timespec deadline;
  clock_gettime(CLOCK_REALTIME, &deadline);
  // Normalised for any timeout length, e.g. tv_nsec 800'000'000 plus 1'500'000'000 ns gives tv_sec
  // + 2, tv_nsec 300'000'000.
  const long long ns = deadline.tv_nsec + timeout.count();
  deadline.tv_sec += static_cast<time_t>(ns / 1'000'000'000);
  deadline.tv_nsec = static_cast<long>(ns % 1'000'000'000);
  if (pthread_mutex_timedlock(&mutex, &deadline) != 0) return false;
  NoteEntered();
  return true;
}

void TAudioLock::Leave() {
  NoteLeaving();
  pthread_mutex_unlock(&mutex);
}

int TAudioLock::Lock() {
  Enter();
  return ++lockCount;
}

void TAudioLock::Unlock() {
  // The owner check turns another thread's Unlock into a no-op in builds without asserts; the zero
  // count catches a thread that holds the mutex only through Enter.
  if (!IsHeldByThisThread() || lockCount == 0) {
    assert(!"UnlockAudio without LockAudio on this thread");
    return;
  }
  --lockCount;
  Leave();
}

int TAudioLock::NestingCount() const {
  return IsHeldByThisThread() ? lockCount : 0;
}

bool TAudioLock::IsHeldByThisThread() const {
  // Relaxed order is enough: a thread's own id can appear here only if that same thread stored it.
  return owner.load(std::memory_order_relaxed) == std::this_thread::get_id();
}
