// The process-wide table of window handles.
#include "platform/ui/handles.h"

namespace {

// The low 32 bits of a slot's state, where the pending marks live. Unmark masks with it, so a bit
// number from 32 to 63 clears nothing instead of a generation bit.
constexpr std::uint64_t MarkMask = 0xFFFFFFFFu;

// The generation half of a slot's state word, in the same form as GenerationOf gives for a handle,
// so the two compare directly.
constexpr std::uint32_t GenerationOfState(std::uint64_t state) {
  return std::uint32_t(state >> 32);
}

}  // namespace

// The chunk pointers are atomics with no initializer, so each is stored null here; SlotOf reads a
// null chunk as "no such slot".
THandleTable::THandleTable() {
  for (auto& chunk : chunks) chunk.store(nullptr, std::memory_order_relaxed);
}

THandleTable::~THandleTable() {
  for (int i = 0; i < chunkCount; ++i) delete[] chunks[i].load(std::memory_order_relaxed);
}

THandleTable& THandleTable::Get() {
  // Never destroyed: other threads may still look at slots while the process exits.
  static THandleTable* table = new THandleTable;
  return *table;
}

// The index's high bits pick the chunk and its low ten bits the slot: index 2050 is chunk 2, slot
// 2. This is null for handle 0, for an index beyond 1024 chunks, or when the chunk is not
// allocated yet. The acquire load pairs with the release store in Acquire, so another thread sees
// a chunk's slots constructed.
THandleTable::TSlot* THandleTable::SlotOf(THandle handle) const {
  std::uint32_t index = IndexOf(handle);
  std::uint32_t chunk = index >> ChunkBits;
  if (handle == 0 || chunk >= std::uint32_t(MaxChunks)) return nullptr;
  TSlot* slots = chunks[chunk].load(std::memory_order_acquire);
  return slots ? &slots[index & (ChunkSize - 1)] : nullptr;
}

THandle THandleTable::Acquire(TWindow* window) {
  std::uint32_t index;
  // A released slot is taken again before any never-used index, which keeps the table as small as
  // the most windows alive at once.
  bool reused = freeHead != 0;
  if (reused) {
    index = freeHead - 1;
  } else {
    // Every slot of the allocated chunks is handed out (used 1024 with one chunk), so the next
    // chunk is allocated; at 1024 chunks the table is full.
    if (used == std::uint32_t(chunkCount) * ChunkSize) {
      if (chunkCount == MaxChunks) return 0;
      chunks[chunkCount].store(new TSlot[ChunkSize], std::memory_order_release);
      ++chunkCount;
    }
    index = used++;
  }
  // A relaxed load is enough here: only this thread stores chunk pointers.
  TSlot& slot = chunks[index >> ChunkBits].load(std::memory_order_relaxed)[index & (ChunkSize - 1)];
  if (reused) freeHead = slot.nextFree;
  // Free slots have an even generation; the live one is the next odd number.
  std::uint32_t generation = GenerationOfState(slot.state.load(std::memory_order_relaxed)) + 1;
  slot.window = window;
  // Storing the whole word clears any marks left from the slot's last window. The live generation
  // is odd and at least 1, so a handle is never 0, even for index 0: a fresh slot 5 gives
  // generation 1 and handle 0x100000005.
  slot.state.store(std::uint64_t(generation) << 32, std::memory_order_release);
  return THandle(generation) << 32 | index;
}

void THandleTable::Release(THandle handle) {
  TSlot* slot = SlotOf(handle);
  if (!slot || slot->window == nullptr) return;
  // A stale handle, whose slot has since gone to another window, must not free that window's slot.
  if (GenerationOfState(slot->state.load(std::memory_order_relaxed)) != GenerationOf(handle)) {
    return;
  }
  slot->window = nullptr;
  // The even generation makes Lookup, Mark and IsLive fail for the old handle, and it also clears
  // the marks. The free list stores index + 1, so 0 can mean "empty".
  slot->state.store(std::uint64_t(GenerationOf(handle) + 1) << 32, std::memory_order_release);
  slot->nextFree = freeHead;
  freeHead = IndexOf(handle) + 1;
}

TWindow* THandleTable::Lookup(THandle handle) const {
  TSlot* slot = SlotOf(handle);
  if (!slot) return nullptr;
  // There is no odd-generation check: a handle that matches a free slot's even generation still
  // gets null, because Release left that slot's window null.
  if (GenerationOfState(slot->state.load(std::memory_order_relaxed)) != GenerationOf(handle)) {
    return nullptr;
  }
  return slot->window;
}

bool THandleTable::IsLive(THandle handle) const {
  TSlot* slot = SlotOf(handle);
  // An odd generation is required, so a handle that names a free slot's even generation is never
  // live.
  return slot && (GenerationOf(handle) & 1) &&
         GenerationOfState(slot->state.load(std::memory_order_acquire)) == GenerationOf(handle);
}

THandleTable::TMark THandleTable::Mark(THandle handle, int bit) {
  TSlot* slot = SlotOf(handle);
  if (!slot || !(GenerationOf(handle) & 1)) return TMark::Gone;
  std::uint64_t mask = std::uint64_t(1) << bit;
  std::uint64_t state = slot->state.load(std::memory_order_acquire);
  // A failed compare-exchange reloads `state`, and the generation is checked again on each pass. A
  // slot that was released or taken over in between therefore gives Gone and never gets the mark.
  // A spurious failure just retries.
  for (;;) {
    if (GenerationOfState(state) != GenerationOf(handle)) return TMark::Gone;
    if (state & mask) return TMark::AlreadyPending;
    if (slot->state.compare_exchange_weak(state, state | mask, std::memory_order_acq_rel)) {
      return TMark::Posted;
    }
  }
}

// Like Mark, but the handle's generation is not required to be odd, and the result is true even
// when the bit was already clear.
bool THandleTable::Unmark(THandle handle, int bit) {
  TSlot* slot = SlotOf(handle);
  if (!slot) return false;
  std::uint64_t mask = (std::uint64_t(1) << bit) & MarkMask;
  std::uint64_t state = slot->state.load(std::memory_order_acquire);
  for (;;) {
    if (GenerationOfState(state) != GenerationOf(handle)) return false;
    if (slot->state.compare_exchange_weak(state, state & ~mask, std::memory_order_acq_rel)) {
      return true;
    }
  }
}
