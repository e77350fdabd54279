// IFlexMem: growable memory for audio, delay and sample buffers.
//
// A block reserves a range of address space once and commits only a sliding window of it, so a
// buffer grows or shrinks at either end without moving or copying its data. The window is fenced
// by the guard word 0x12345678 just before its first byte and just after its last, which
// CheckGuards tests to catch routines that write past their buffer.
//
// Layout: the usable area (Base) starts 4 bytes into the reserved range, so that the guard
// before offset 0 still lies inside it, and the range ends at least 4 bytes after the last
// usable byte. Windows are committed in whole pages: from the page holding the guard before
// the window to the page holding the guard after it. Moving a window commits only the pages
// that are new and decommits only those that are no longer used.
//
// Memory comes from a TVirtualMemory (the system's unless another is given), whose budget
// every commit counts against.
//
// Failures (no address space, a commit past the budget or refused by the system, a window that
// does not lie inside the reservation) throw the program's error exception (ThrowError) with an
// empty text, and leave the block exactly as it was: a new range is reserved before the old one
// is released, and a moved window commits its new pages before it gives up any old ones.
//
// A block belongs to one buffer and changes only under the engine lock; the audio routines read
// and write the window but never resize it. Sizes and offsets are bytes, in 64-bit arithmetic.
#pragma once

#include <cstdint>

#include "platform/kernel/virtual_memory.h"

class IFlexMem {
 public:
  // Reserves room for `size` bytes (whole pages for size + 8) and releases the range held
  // before, if any; the window is empty. Throws when `size` is negative or no range is free.
  virtual void Reserve(int64_t size) = 0;
  // Decommits the window and gives the range back; the block then holds nothing.
  virtual void Release() = 0;
  // Makes the window `length` bytes from `offset`, writes both guard words and returns the
  // window's start. A length of 0 decommits the window and returns null. Throws, changing
  // nothing, when no range is reserved, offset or length is negative, offset + length passes
  // the reserved size, or the memory cannot be committed.
  virtual void* SetWindow(int64_t offset, int64_t length) = 0;
  // SetWindow(offset, length + bytes); a negative `bytes` shrinks the window.
  virtual void* Grow(int64_t bytes) = 0;
  // Decommits the window's pages; the window becomes empty (its offset stays).
  virtual void Decommit() = 0;
  // The usable area's start (offset 0); null when no range is reserved.
  virtual void* Base() const = 0;
  virtual void* WindowStart() const = 0;  // Base() + offset
  virtual void* WindowEnd() const = 0;    // Base() + offset + length
  virtual int64_t WindowLength() const = 0;
  // True when the window is empty or both guard words still hold 0x12345678.
  virtual bool CheckGuards() const = 0;
  // The size given to Reserve; 0 when no range is reserved.
  virtual int64_t ReservedSize() const = 0;
  virtual ~IFlexMem() = default;
  virtual void Destroy() = 0;
};

// The guard word written before and after every window.
inline constexpr uint32_t kFlexMemGuard = 0x12345678;

// A new block with nothing reserved, drawing memory from `memory` (which must outlive it), or
// from SystemVirtualMemory(). The caller holds it in an IPtr<IFlexMem>.
IFlexMem* NewFlexMem();
IFlexMem* NewFlexMem(TVirtualMemory& memory);

// What may be allocated is answered from the budget, never by trying (Linux would let a commit
// succeed that it cannot honour later). Both answers touch no memory; any thread.
//
// The most bytes a window of `length` bytes commits, wherever it starts: its whole pages with
// both guard words, one page more for a start inside a page. 0 for a length of 0 or less.
int64_t FlexMemCommitBytes(int64_t length);
// True when `memory` can commit `length` bytes of windows more now: the window's pages
// (FlexMemCommitBytes) fit in what remains of the budget.
bool FlexMemCanCommit(const TVirtualMemory& memory, int64_t length);
