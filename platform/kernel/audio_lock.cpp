// The engine lock: a recursive, priority-inheriting pthread mutex with an owner-bound count.
#include "platform/kernel/audio_lock.h"

#include <cassert>

TAudioLock::TAudioLock() {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  // Priority inheritance where the system offers it; a plain recursive mutex otherwise.
  pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
  if (pthread_mutex_init(&mutex, &attributes) != 0) {
    pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_NONE);
    pthread_mutex_init(&mutex, &attributes);
  }
  pthread_mutexattr_destroy(&attributes);
}

TAudioLock::~TAudioLock() {
  pthread_mutex_destroy(&mutex);
}

void TAudioLock::NoteEntered() {
  if (depth++ == 0) owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

void TAudioLock::NoteLeaving() {
  assert(depth > 0 && IsHeldByThisThread());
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

void TAudioLock::Leave() {
  NoteLeaving();
  pthread_mutex_unlock(&mutex);
}

int TAudioLock::Lock() {
  Enter();
  return ++lockCount;
}

void TAudioLock::Unlock() {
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
  return owner.load(std::memory_order_relaxed) == std::this_thread::get_id();
}
