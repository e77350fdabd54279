// The bounded cross-thread mailbox of window messages.
#include "platform/ui/mailbox.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

// The capacity is rounded up to a power of two, at least 2, so `pos & mask` picks a cell: 1000
// becomes 1024 with mask 1023. Cell i starts with sequence i, meaning free for the push at
// position i.
TMailbox::TMailbox(std::size_t capacity) {
  std::size_t size = 2;
  while (size < capacity) size <<= 1;
  cells.reset(new TCell[size]);
  mask = size - 1;
  for (std::size_t i = 0; i < size; ++i) cells[i].sequence.store(i, std::memory_order_relaxed);
  // When eventfd fails, wakeFd stays -1 and pushes skip the wake-up.
  wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

TMailbox::~TMailbox() {
  if (wakeFd >= 0) close(wakeFd);
}

bool TMailbox::Push(const TPostedMsg& msg) {
  std::size_t pos = writePos.load(std::memory_order_relaxed);
  TCell* cell;
  for (;;) {
    cell = &cells[pos & mask];
    std::size_t sequence = cell->sequence.load(std::memory_order_acquire);
    // diff 0 means the cell is free for this position. Below 0, the cell still holds the message
    // from one lap earlier that has not been popped, so the ring is full. Above 0, another
    // producer has taken this position, so the position is read again.
    auto diff = static_cast<std::intptr_t>(sequence) - static_cast<std::intptr_t>(pos);
    if (diff == 0) {
      if (writePos.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed)) break;
    } else if (diff < 0) {
      dropped.fetch_add(1, std::memory_order_relaxed);
      return false;
    } else {
      pos = writePos.load(std::memory_order_relaxed);
    }
  }
  cell->msg = msg;
  // Sequence pos + 1 tells Pop the message is written; the release store makes the message visible
  // with it.
  cell->sequence.store(pos + 1, std::memory_order_release);
  // Only the first push since the last ClearWake writes to the eventfd; the ones after it find
  // wakePending already set.
  if (wakeFd >= 0 && !wakePending.exchange(true, std::memory_order_acq_rel)) {
    std::uint64_t one = 1;
    // A full counter only means the reader is already due to wake.
    [[maybe_unused]] ssize_t written = write(wakeFd, &one, sizeof one);
  }
  return true;
}

bool TMailbox::Pop(TPostedMsg& msg) {
  TCell* cell = &cells[readPos & mask];
  std::size_t sequence = cell->sequence.load(std::memory_order_acquire);
  if (sequence != readPos + 1) return false;
  msg = cell->msg;
  // The cell is marked free for the push one lap later: with 4 cells, the cell read at position 1
  // gets sequence 5, which the push at position 5 expects.
  cell->sequence.store(readPos + mask + 1, std::memory_order_release);
  ++readPos;
  return true;
}

void TMailbox::ClearWake() {
  if (wakeFd < 0) return;
  std::uint64_t count;
  // The non-blocking read resets the counter, or fails harmlessly when it is already 0. Clearing
  // wakePending after it lets the next push wake the reader again.
  [[maybe_unused]] ssize_t got = read(wakeFd, &count, sizeof count);
  // An exchange, not a store: it reads the producers' marks and so sees their messages.
  wakePending.exchange(false, std::memory_order_acq_rel);
}
