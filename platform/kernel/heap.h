// TEngineHeap: the private memory of one ensemble's engine.
//
// Every module that enters the processing list gets its per-voice input pointers and state
// values from this heap, and gives them back when it leaves; every structure edit removes and
// re-adds modules, so freed blocks are reused (first fit, neighbours merged). The heap is
// bounded: by default it holds the largest structure the engine accepts (999 entries of 64
// voices, each voice with 20 input pointers and 36 state values) with room to spare. When no
// block fits, Allocate returns null and the caller refuses the module cleanly, exactly as for
// a full processing list.
//
// The address range is reserved once (mmap) and the system supplies pages as they are first
// touched, so an ensemble costs only what its modules use. The heap belongs to the open
// ensemble and dies with it.
//
// Not thread-safe: the engine allocates and frees only while it holds the engine lock, and
// never in the audio thread.
#pragma once

#include <cstddef>

class TEngineHeap {
 public:
  // 24 MiB: 999 x 64 x (20 pointers + 36 floats + 2 array pointers) is about 20.5 MB.
  static constexpr size_t kDefaultCapacity = size_t{24} << 20;
  // Alignment of every block handed out, in bytes.
  static constexpr size_t kAlignment = 16;

  // Reserves `capacity` bytes (rounded up to whole pages). When the reservation fails the
  // heap is empty and every Allocate returns null.
  explicit TEngineHeap(size_t capacity = kDefaultCapacity);
  ~TEngineHeap();
  TEngineHeap(const TEngineHeap&) = delete;
  TEngineHeap& operator=(const TEngineHeap&) = delete;

  // A block of at least `bytes` bytes, aligned to kAlignment, contents undefined; null when
  // the heap has no free block that large. Allocate(0) gives a valid minimal block.
  void* Allocate(size_t bytes);
  // Gives back a block from Allocate; null is ignored.
  void Free(void* block);

  size_t Capacity() const { return capacity; }
  // Bytes taken by live blocks, headers included.
  size_t BytesInUse() const { return inUse; }

 private:
  struct Block;

  static size_t BlockSizeFor(size_t bytes);
  Block* TakeFromFreeList(size_t size);
  Block* TakeFromTop(size_t size);
  void InsertFree(Block* block);
  void ReleaseTop();

  char* base = nullptr;  // start of the reserved range
  size_t capacity = 0;   // bytes reserved
  size_t top = 0;        // bytes below this offset have been handed out at least once
  size_t inUse = 0;
  Block* freeList = nullptr;  // free blocks below top, in address order
};
