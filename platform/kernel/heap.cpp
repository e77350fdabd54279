// The engine heap: a first-fit allocator over one reserved address range.
//
// Every block starts with a 16-byte header (its size and a tag). Free blocks below the high
// mark are kept in one list in address order, so a freed block merges with free neighbours on
// either side; a free block that reaches the high mark lowers it, and the pages above the mark
// are handed back to the system.
#include "platform/kernel/heap.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cassert>
#include <cstdint>

struct TEngineHeap::Block {
  size_t size;  // whole block in bytes, header included; a multiple of kAlignment
  size_t tag;   // kUsedTag or kFreeTag
  Block* next;  // free blocks only: the next free block in address order (in the payload)
};

namespace {

constexpr size_t kHeaderBytes = 16;
constexpr size_t kUsedTag = 0x5a4e4855;  // "UHNZ"
constexpr size_t kFreeTag = 0x5a4e4846;  // "FHNZ"

size_t PageSize() {
  return static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

size_t RoundUp(size_t value, size_t unit) {
  return (value + unit - 1) / unit * unit;
}

}  // namespace

static_assert(sizeof(size_t) * 2 == kHeaderBytes, "header is two words");

TEngineHeap::TEngineHeap(size_t requested) {
  const size_t bytes = RoundUp(requested, PageSize());
  void* range = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (range != MAP_FAILED) {
    base = static_cast<char*>(range);
    capacity = bytes;
  }
}

TEngineHeap::~TEngineHeap() {
  if (base) munmap(base, capacity);
}

size_t TEngineHeap::BlockSizeFor(size_t bytes) {
  // Room for the free-list link as well, so every block can go back on the list.
  const size_t minimum = sizeof(Block);
  return RoundUp(kHeaderBytes + bytes < minimum ? minimum : kHeaderBytes + bytes, kAlignment);
}

void* TEngineHeap::Allocate(size_t bytes) {
  if (bytes > capacity) return nullptr;
  const size_t size = BlockSizeFor(bytes);
  Block* block = TakeFromFreeList(size);
  if (!block) block = TakeFromTop(size);
  if (!block) return nullptr;
  block->tag = kUsedTag;
  inUse += block->size;
  return reinterpret_cast<char*>(block) + kHeaderBytes;
}

TEngineHeap::Block* TEngineHeap::TakeFromFreeList(size_t size) {
  for (Block** link = &freeList; *link; link = &(*link)->next) {
    Block* block = *link;
    if (block->size < size) continue;
    if (block->size - size >= BlockSizeFor(0)) {
      // Split: the front part is handed out, the rest stays on the list in its place.
      Block* rest = reinterpret_cast<Block*>(reinterpret_cast<char*>(block) + size);
      rest->size = block->size - size;
      rest->tag = kFreeTag;
      rest->next = block->next;
      block->size = size;
      *link = rest;
    } else {
      *link = block->next;
    }
    return block;
  }
  return nullptr;
}

TEngineHeap::Block* TEngineHeap::TakeFromTop(size_t size) {
  if (capacity - top < size) return nullptr;
  Block* block = reinterpret_cast<Block*>(base + top);
  block->size = size;
  top += size;
  return block;
}

void TEngineHeap::Free(void* payload) {
  if (!payload) return;
  Block* block = reinterpret_cast<Block*>(static_cast<char*>(payload) - kHeaderBytes);
  assert(reinterpret_cast<char*>(block) >= base && reinterpret_cast<char*>(block) < base + top &&
         "block of another heap");
  assert(block->tag == kUsedTag && "block freed twice or overwritten");
  inUse -= block->size;
  block->tag = kFreeTag;
  InsertFree(block);
  ReleaseTop();
}

void TEngineHeap::InsertFree(Block* block) {
  Block* previous = nullptr;
  Block** link = &freeList;
  while (*link && *link < block) {
    previous = *link;
    link = &(*link)->next;
  }
  block->next = *link;
  *link = block;
  // Merge with the following block, then the preceding one, when they touch.
  Block* next = block->next;
  if (next && reinterpret_cast<char*>(block) + block->size == reinterpret_cast<char*>(next)) {
    block->size += next->size;
    block->next = next->next;
  }
  if (previous &&
      reinterpret_cast<char*>(previous) + previous->size == reinterpret_cast<char*>(block)) {
    previous->size += block->size;
    previous->next = block->next;
  }
}

void TEngineHeap::ReleaseTop() {
  // Only the last free block can touch the high mark.
  Block* previous = nullptr;
  Block* last = freeList;
  if (!last) return;
  while (last->next) {
    previous = last;
    last = last->next;
  }
  if (reinterpret_cast<char*>(last) + last->size != base + top) return;
  (previous ? previous->next : freeList) = nullptr;
  top = static_cast<size_t>(reinterpret_cast<char*>(last) - base);
  // Pages wholly above the mark go back to the system; they read as zero when used again.
  const size_t keep = RoundUp(top, PageSize());
  if (keep < capacity) madvise(base + keep, capacity - keep, MADV_DONTNEED);
}
