// Tests of TVirtualMemory: the commit budget, what commit and decommit do to the pages, the
// injected failures, and the measured system budget.
#include "platform/kernel/virtual_memory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

namespace {

const size_t kPage = TVirtualMemory::PageSize();

// A reserved range of `pages` pages, released at the end.
struct TRange {
  TRange(TVirtualMemory& memory, size_t pages)
      : memory(memory), bytes(pages * kPage), at(static_cast<char*>(memory.Reserve(bytes))) {}
  ~TRange() { memory.Release(at, bytes); }
  char* Page(size_t i) const { return at + i * kPage; }
  TVirtualMemory& memory;
  size_t bytes;
  char* at;
};

TEST(VirtualMemory, CommitsCountAgainstTheBudget) {
  TVirtualMemory memory(4 * kPage);
  TRange range(memory, 8);
  ASSERT_NE(range.at, nullptr);
  EXPECT_EQ(memory.Reserved(), 8 * kPage);
  EXPECT_EQ(memory.Committed(), 0u);  // reserving costs no budget

  EXPECT_TRUE(memory.Commit(range.Page(0), 3 * kPage));
  EXPECT_EQ(memory.Remaining(), kPage);
  EXPECT_FALSE(memory.Commit(range.Page(3), 2 * kPage));  // one page too many
  EXPECT_EQ(memory.Committed(), 3 * kPage);
  EXPECT_TRUE(memory.Commit(range.Page(3), kPage));
  EXPECT_EQ(memory.Remaining(), 0u);

  memory.Decommit(range.Page(0), 2 * kPage);
  EXPECT_EQ(memory.Committed(), 2 * kPage);
  EXPECT_EQ(memory.Remaining(), 2 * kPage);

  memory.SetBudget(kPage);  // below what is committed
  EXPECT_EQ(memory.Remaining(), 0u);
  EXPECT_FALSE(memory.Commit(range.Page(0), kPage));
  memory.Decommit(range.Page(2), 2 * kPage);
  EXPECT_EQ(memory.Committed(), 0u);
}

TEST(VirtualMemory, RecommittedPagesReadZeroAndDecommittedPagesFault) {
  TVirtualMemory memory(16 * kPage);
  TRange range(memory, 2);
  ASSERT_TRUE(memory.Commit(range.at, 2 * kPage));
  std::memset(range.at, 0x5a, 2 * kPage);
  memory.Decommit(range.at, kPage);
  ASSERT_TRUE(memory.Commit(range.at, kPage));
  EXPECT_EQ(range.at[0], 0);
  EXPECT_EQ(range.at[kPage - 1], 0);
  EXPECT_EQ(range.at[kPage], 0x5a);  // the page that stayed keeps its data
  memory.Decommit(range.at, 2 * kPage);
  EXPECT_DEATH(*reinterpret_cast<volatile char*>(range.at) = 1, "");
}

TEST(VirtualMemory, InjectedFailureHitsTheChosenCommitOnce) {
  TVirtualMemory memory(16 * kPage);
  TRange range(memory, 4);
  memory.InjectCommitFailure(1);
  EXPECT_TRUE(memory.Commit(range.Page(0), kPage));
  EXPECT_FALSE(memory.Commit(range.Page(1), kPage));
  EXPECT_EQ(memory.Committed(), kPage);
  EXPECT_TRUE(memory.Commit(range.Page(1), kPage));
  memory.Decommit(range.Page(0), 2 * kPage);
}

TEST(VirtualMemory, ImpossibleReservationGivesNull) {
  TVirtualMemory memory(kPage);
  const size_t huge = size_t{1} << 62;  // beyond any address space
  EXPECT_EQ(memory.Reserve(huge), nullptr);
  EXPECT_EQ(memory.Reserved(), 0u);
}

TEST(VirtualMemory, SystemBudgetStaysWithinThreeQuartersOfRam) {
  const uint64_t ram = static_cast<uint64_t>(sysconf(_SC_PHYS_PAGES)) * kPage;
  TVirtualMemory& system = SystemVirtualMemory();
  EXPECT_GT(system.Budget(), 0u);
  EXPECT_LE(system.Budget(), ram / 4 * 3);
  EXPECT_EQ(&system, &SystemVirtualMemory());
}

}  // namespace
