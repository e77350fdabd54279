// TQueuedLock: an exclusive lock between processes, granted in the order it was asked for.
//
// Several program instances write the one settings file; each write holds an flock on a lock
// file for as long as it reads, writes and flushes the file. A bare flock serves waiters in no
// order: on a slow disk a writer can lose the race again and again while others keep writing.
// So each waiter first joins a queue, a hidden file of its own beside the lock file
//   <lock file>.wait-<time of asking, ns>-<pid>-<thread id>-<n>
// held under its own flock for as long as it waits and holds the lock. A waiter takes the lock
// file's flock only once no older queue file is held any more. Queue files whose flock is free
// belong to waiters that died (the kernel drops a dead process's flocks): they are removed by
// whoever meets them. The flock on the lock file alone keeps writers apart; the queue only
// orders them.
//
// A holder that never lets go (a hung instance) is waited for a bounded time only: a waiter
// gives up when the queue ahead of it has not moved for `patience`. Waiting behind writers that
// keep moving never gives up, nor does waiting behind one whose thread is running or waiting
// for the disk (a slow flush under load); only a waiter that sleeps or is stopped while it
// holds up the queue, or a holder outside the queue, counts against the patience.
//
// POSIX, Linux's flock and /proc only. One object per waiter; not shared between threads.
#pragma once

#include <chrono>
#include <string>

class TQueuedLock {
 public:
  // Joins the queue of `lockPath` (the lock file, made when missing) and waits for the lock.
  // Without it (the queue or the lock file cannot be made, or the holder did not let go),
  // Held() is false and nothing of ours is left behind.
  TQueuedLock(const std::string& lockPath, std::chrono::milliseconds patience);
  ~TQueuedLock();  // lets go of the lock and leaves the queue
  TQueuedLock(const TQueuedLock&) = delete;
  TQueuedLock& operator=(const TQueuedLock&) = delete;

  bool Held() const { return lockFd >= 0; }

 private:
  bool JoinQueue();
  bool WaitForTurn(std::chrono::milliseconds patience);
  std::string OldestWaiterAhead();
  void LeaveQueue();

  std::string folder;     // the lock file's folder
  std::string stem;       // the queue files' name up to the time of asking
  std::string entryName;  // our queue file's name in `folder`; empty when none
  int entryFd = -1;       // holds the flock on our queue file
  int lockFd = -1;        // holds the flock on the lock file once granted
};
