// The mailbox through which other threads post messages to windows.
//
// Only the user-interface thread calls the toolkit. The MIDI input thread (and any other
// thread that must reach a window) pushes a message, addressed by window handle, into this
// bounded ring: a push never blocks and never allocates, and when the ring is full the
// message is dropped and counted. Each push that finds the reader idle writes to an eventfd
// that wakes the user-interface thread, which drains the ring in its event loop (also inside
// modal loops) and delivers each message whose handle still names a live window.
//
// The ring is the classic bounded queue with a sequence number per cell: producers claim a
// cell with one compare-exchange on the write position, the reader takes cells in order.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/ui/handles.h"

struct TPostedMsg {
  THandle Window = 0;
  unsigned Message = 0;
  std::uint64_t WParam = 0;
  std::int64_t LParam = 0;
  int CoalesceBit = -1;  // the pending mark this message holds, -1 for none
};

class TMailbox {
 public:
  // `capacity` is rounded up to a power of two.
  explicit TMailbox(std::size_t capacity);
  ~TMailbox();
  TMailbox(const TMailbox&) = delete;
  TMailbox& operator=(const TMailbox&) = delete;

  // Any thread: adds the message; false (and the drop counted) when the ring is full.
  bool Push(const TPostedMsg& msg);
  // The reader thread only: takes the oldest message; false when the ring is empty.
  bool Pop(TPostedMsg& msg);

  // The file descriptor that becomes readable after pushes; -1 when none could be made.
  int WakeFd() const { return wakeFd; }
  // The reader: consumes the wake-up before it drains the ring.
  void ClearWake();

  std::uint64_t Dropped() const { return dropped.load(std::memory_order_relaxed); }

 private:
  struct TCell {
    std::atomic<std::size_t> sequence;
    TPostedMsg msg;
  };

  std::unique_ptr<TCell[]> cells;
  std::size_t mask;
  alignas(64) std::atomic<std::size_t> writePos{0};
  alignas(64) std::size_t readPos = 0;
  std::atomic<bool> wakePending{false};
  std::atomic<std::uint64_t> dropped{0};
  int wakeFd = -1;
};
