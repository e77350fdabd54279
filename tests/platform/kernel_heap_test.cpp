// The engine heap: reuse of freed blocks, merging, the bound, and the largest structure.
#include "platform/kernel/heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

bool Aligned(void* p) {
  return reinterpret_cast<uintptr_t>(p) % TEngineHeap::kAlignment == 0;
}

TEST(KernelHeap, ReusesAFreedBlockOfTheSameSize) {
  TEngineHeap heap(1 << 20);
  void* a = heap.Allocate(100);
  void* b = heap.Allocate(100);
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(Aligned(a) && Aligned(b));
  heap.Free(a);
  EXPECT_EQ(heap.Allocate(100), a);
  heap.Free(b);
  heap.Free(a);
  EXPECT_EQ(heap.BytesInUse(), 0u);
}

TEST(KernelHeap, MergesFreedNeighbours) {
  TEngineHeap heap(1 << 20);
  void* a = heap.Allocate(1000);
  void* b = heap.Allocate(1000);
  void* c = heap.Allocate(1000);
  void* guard = heap.Allocate(16);  // keeps the three away from the high mark
  heap.Free(c);
  heap.Free(a);
  heap.Free(b);  // joins a and c into one block
  void* big = heap.Allocate(3000);
  EXPECT_EQ(big, a);
  std::memset(big, 0xAB, 3000);  // the whole block is usable (ASan checks the range)
  heap.Free(big);
  heap.Free(guard);
  EXPECT_EQ(heap.BytesInUse(), 0u);
}

TEST(KernelHeap, FailsCleanlyWhenExhaustedAndRecovers) {
  TEngineHeap heap(64 * 1024);
  std::vector<void*> blocks;
  while (void* p = heap.Allocate(1000)) blocks.push_back(p);
  ASSERT_FALSE(blocks.empty());
  EXPECT_GE(blocks.size() * 1000, 60u * 1024);  // little lost to headers
  EXPECT_EQ(heap.Allocate(1000), nullptr);
  EXPECT_EQ(heap.Allocate(SIZE_MAX), nullptr);
  heap.Free(blocks.back());
  blocks.pop_back();
  EXPECT_NE(heap.Allocate(1000), nullptr);
}

TEST(KernelHeap, HoldsTheLargestStructureAndGivesItBack) {
  // 999 entries of 64 voices, each voice 20 input pointers and 36 state values, allocated as
  // the engine does: one input block and one state block per entry.
  constexpr size_t kVoices = 64;
  constexpr size_t kInputs = kVoices * sizeof(float**) + kVoices * 20 * sizeof(float*);
  constexpr size_t kState = kVoices * sizeof(float*) + kVoices * 36 * sizeof(float);
  TEngineHeap heap;
  std::vector<void*> blocks;
  for (int e = 0; e < 999; ++e) {
    for (size_t bytes : {kInputs, kState}) {
      void* p = heap.Allocate(bytes);
      ASSERT_NE(p, nullptr) << "entry " << e;
      blocks.push_back(p);
    }
  }
  // Remove and re-add every second entry, as edits do: the heap must not grow.
  const size_t used = heap.BytesInUse();
  for (size_t i = 0; i < blocks.size(); i += 4) {
    heap.Free(blocks[i]);
    heap.Free(blocks[i + 1]);
  }
  for (size_t i = 0; i < blocks.size(); i += 4) {
    blocks[i] = heap.Allocate(kInputs);
    blocks[i + 1] = heap.Allocate(kState);
    ASSERT_TRUE(blocks[i] && blocks[i + 1]);
  }
  EXPECT_EQ(heap.BytesInUse(), used);
  for (void* p : blocks) heap.Free(p);
  EXPECT_EQ(heap.BytesInUse(), 0u);
}

}  // namespace
