// Window handles: generation-checked numbers that name a window across threads.
//
// A window that has its toolkit widget holds one slot of the process-wide handle table; its
// handle is the slot's index and generation. Releasing the slot (the widget went away) raises
// the generation, so a handle that another thread still holds names no window any more and a
// message posted with it is dropped. Slots live in chunks that are allocated on the
// user-interface thread and never freed, so other threads can read a slot without a lock.
//
// Each slot also keeps the pending marks of the coalesced messages (one pending message of
// each kind per window): posting sets the mark, and a second post finds it set and is dropped
// until delivery clears it. Generation and marks share one atomic word, so a mark can never be
// set on a window that took over the slot after the window it was meant for.
#pragma once

#include <atomic>
#include <cstdint>

class TWindow;

// 0 is no window.
using THandle = std::uint64_t;

class THandleTable {
 public:
  static constexpr int ChunkBits = 10;
  static constexpr int ChunkSize = 1 << ChunkBits;
  static constexpr int MaxChunks = 1024;  // room for about a million windows at once

  THandleTable();
  ~THandleTable();
  THandleTable(const THandleTable&) = delete;
  THandleTable& operator=(const THandleTable&) = delete;

  // The process's table.
  static THandleTable& Get();

  // User-interface thread: a new handle for `window`; 0 when the table is full.
  THandle Acquire(TWindow* window);
  // User-interface thread: ends the handle; later lookups and marks with it fail.
  void Release(THandle handle);
  // User-interface thread: the window of a live handle, else null.
  TWindow* Lookup(THandle handle) const;

  // Any thread, without blocking or allocating. Sets pending mark `bit` (0..31) when the
  // handle is live; the result tells whether the caller should post now.
  enum class TMark { Posted, AlreadyPending, Gone };
  TMark Mark(THandle handle, int bit);
  // Any thread: clears mark `bit` when the handle is live; false when it is gone.
  bool Unmark(THandle handle, int bit);
  // Any thread: whether the handle names a live window.
  bool IsLive(THandle handle) const;

 private:
  struct TSlot {
    // Generation in the high 32 bits (odd while the slot is in use), marks in the low 32.
    std::atomic<std::uint64_t> state{0};
    TWindow* window = nullptr;  // user-interface thread only
    std::uint32_t nextFree = 0;
  };
  TSlot* SlotOf(THandle handle) const;

  std::atomic<TSlot*> chunks[MaxChunks];
  int chunkCount = 0;
  std::uint32_t freeHead = 0;  // index + 1 of the first free slot, 0 when none
  std::uint32_t used = 0;      // slots handed out so far (never reused slots)
};

constexpr std::uint32_t IndexOf(THandle handle) {
  return std::uint32_t(handle & 0xFFFFFFFFu);
}
constexpr std::uint32_t GenerationOf(THandle handle) {
  return std::uint32_t(handle >> 32);
}
