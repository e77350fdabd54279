// TAudioLock: the engine's one lock, shared by the audio, MIDI and user-interface threads.
//
// A recursive mutex with priority inheritance, so that a user-interface thread holding it
// while it edits the structure is lifted to the priority of an audio thread that waits for it.
// It is the outermost lock of the program: whoever holds it may take queue locks, never the
// reverse.
//
// Two ways in, on the same mutex:
// - Enter/Leave: the direct entry of the tick and the processing-list operations.
// - Lock/Unlock: the counted entry of structure edits, dialog applies and buffer changes. The
//   nesting count belongs to the thread that holds the mutex: every Lock enters the mutex
//   (recursively for the owner), so a second thread always waits until the first has left.
//
// Standard library and POSIX only.
#pragma once

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <thread>

class TAudioLock {
 public:
  TAudioLock();
  ~TAudioLock();
  TAudioLock(const TAudioLock&) = delete;
  TAudioLock& operator=(const TAudioLock&) = delete;

  // Direct entry: blocks until the calling thread holds the mutex (recursively when it
  // already does). Every Enter is matched by one Leave on the same thread.
  void Enter();
  // Takes the mutex only when no other thread holds it; true when taken.
  bool TryEnter();
  // Waits for the mutex in short slices and gives up as soon as `stop` is raised: true when
  // taken, false (not held) when stopped. For a device thread whose owner may stop it while
  // holding the lock.
  bool EnterUnless(const std::atomic<bool>& stop);
  // Waits for the mutex at most `timeout`: true when taken, false (not held) when another
  // thread kept it that long. For a device callback that skips a block rather than wait.
  bool EnterWithin(std::chrono::nanoseconds timeout);
  void Leave();

  // Counted entry: enters the mutex and returns the calling thread's new nesting count of
  // Lock calls (1 for the outermost).
  int Lock();
  // Lowers the calling thread's nesting count and leaves the mutex once. Calling it without
  // a matching Lock on this thread is a programming error (asserted, otherwise ignored).
  void Unlock();

  // The calling thread's nesting count of Lock calls; 0 when it holds no counted lock.
  // Any thread may ask.
  int NestingCount() const;
  // True when the calling thread holds the mutex (by Enter or Lock).
  bool IsHeldByThisThread() const;

 private:
  void NoteEntered();
  void NoteLeaving();

  pthread_mutex_t mutex;
  // The thread that holds the mutex (default id when none) and how deep. Written only by
  // the holder; read by any thread to answer "is it me?", hence atomic.
  std::atomic<std::thread::id> owner{};
  int depth = 0;      // total entries of the owner; guarded by the mutex
  int lockCount = 0;  // the owner's counted entries (Lock); guarded by the mutex
};
