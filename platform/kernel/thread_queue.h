// Thread message queues and time-critical thread priority.
//
// A thread that is driven by messages (the MIDI input thread, device workers) owns one
// TThreadQueue. Other threads post small messages into it (a number and two parameter words);
// the owner takes them out in posting order, waiting while the queue is empty. Posting must be
// safe under the engine lock and from device callbacks, so it never blocks and never allocates:
// the queue is a fixed ring made at construction, and when it is full a post is refused and
// counted. The owner waits on a futex, so a post wakes it with one system call and without any
// lock.
//
// The messages that cross subsystems are numbered here. Time-critical priority is SCHED_FIFO
// where the process may use it; where it may not, the thread silently keeps its normal
// priority. Tests switch real-time priority off for the whole process.
//
// Linux only (futex, pthread scheduling).
#pragma once

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/kernel/rtkit.h"

// One short MIDI message from an input device or the computer keyboard: the packed message
// (status | data1 << 8 | data2 << 16) in lParam, wParam unused (0).
inline constexpr uint32_t kMsgMidiData = 963;
// Ends the loop of a message-driven thread.
inline constexpr uint32_t kMsgEndThread = 1076;

struct TThreadMsg {
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

// A bounded multi-producer queue with one consumer, its owning thread.
class TThreadQueue {
 public:
  static constexpr size_t kDefaultCapacity = 4096;

  // Room for at least `capacity` messages (rounded up to a power of two, at least 2). The only
  // allocation the queue ever makes.
  explicit TThreadQueue(size_t capacity = kDefaultCapacity);
  ~TThreadQueue();
  TThreadQueue(const TThreadQueue&) = delete;
  TThreadQueue& operator=(const TThreadQueue&) = delete;

  // Appends `msg` and wakes the owner. Any thread, also under the engine lock: never blocks,
  // never allocates. False when the queue is full; the message is then dropped and counted.
  bool Post(const TThreadMsg& msg);
  bool Post(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
    return Post(TThreadMsg{message, wParam, lParam});
  }

  // The oldest message, removed; waits as long as the queue is empty. Owner thread only.
  TThreadMsg Get();
  // As Get, but gives up after `timeout`: false (and `msg` untouched) when nothing came.
  bool GetFor(TThreadMsg& msg, std::chrono::nanoseconds timeout);
  // The oldest message without waiting: false when the queue is empty. With `remove` it is
  // taken out, otherwise it stays first. Owner thread only.
  bool Peek(TThreadMsg& msg, bool remove);

  // Messages refused because the queue was full, since construction. Any thread.
  uint64_t Dropped() const { return dropped.load(std::memory_order_relaxed); }
  size_t Capacity() const { return mask + 1; }

 private:
  struct Cell {
    // Ring position this cell is ready for: pos when free for the post at pos, pos + 1 when
    // it holds that post's message.
    std::atomic<size_t> sequence;
    TThreadMsg msg;
  };

  bool Take(TThreadMsg& msg, bool remove);
  // Takes the oldest message, waiting until one comes or the deadline passes (a null deadline
  // waits without limit); false only on time-out.
  bool Wait(TThreadMsg& msg, const std::chrono::steady_clock::time_point* deadline);
  // Waits until `signal` differs from `seen` or the deadline passes (a null deadline waits
  // without limit). May return early; the caller looks at the queue again.
  void Sleep(uint32_t seen, const std::chrono::steady_clock::time_point* deadline);

  std::unique_ptr<Cell[]> cells;
  size_t mask;
  alignas(64) std::atomic<size_t> postPos{0};
  alignas(64) std::atomic<size_t> takePos{0};
  // Raised after every post; the owner sleeps on it.
  alignas(64) std::atomic<uint32_t> signal{0};
  // Threads asleep in Get, so that a post makes the wake-up call only when someone waits.
  std::atomic<uint32_t> sleepers{0};
  std::atomic<uint64_t> dropped{0};
};

// Lifts `thread` to time-critical priority (SCHED_FIFO). True when it now runs real-time;
// false, leaving the thread as it was, when the process may not use real-time scheduling or it
// is switched off. Any thread may lift any thread of the process.
bool SetTimeCriticalPriority(pthread_t thread);
// Lifts the calling thread to time-critical priority: by itself where the process may
// (SetTimeCriticalPriority), else through rtkit (AskRtkit, which may take up to its time-out;
// call it before the thread streams). kGranted also when the thread already runs real-time;
// switched off, kRefused without asking.
TRealTimeGrant LiftThisThread();
// Switches real-time priority on or off for the whole process (on by default). Tests turn it
// off so that a busy thread cannot starve the machine. Any thread.
void AllowTimeCriticalPriority(bool allowed);
