// Tests of TFlexMem: reservation in pages, windows that commit only their new pages, the guard
// words, refused windows and commit failures that leave the block exactly as it was.
#include "engine/flex_mem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

const int64_t kPage = static_cast<int64_t>(TVirtualMemory::PageSize());

struct TDestroy {
  void operator()(IFlexMem* block) const { block->Destroy(); }
};
using FlexPtr = std::unique_ptr<IFlexMem, TDestroy>;

uint32_t WordAt(const void* at) {
  uint32_t word = 0;
  std::memcpy(&word, at, sizeof word);
  return word;
}

char* At(void* address, int64_t bytes = 0) {
  return static_cast<char*>(address) + bytes;
}

// A block drawing on its own budget of 64 pages.
class FlexMemTest : public testing::Test {
 protected:
  uint64_t CommittedPages() const { return memory.Committed() / static_cast<uint64_t>(kPage); }
  // Everything a failed operation must leave alone.
  struct TState {
    void* start;
    int64_t length;
    uint64_t committed;
    bool operator==(const TState&) const = default;
  };
  TState State() const { return {block->WindowStart(), block->WindowLength(), memory.Committed()}; }

  TVirtualMemory memory{64 * static_cast<uint64_t>(kPage)};
  FlexPtr block{NewFlexMem(memory)};
};

TEST_F(FlexMemTest, ReservationRoundsSizePlusGuardsUpToPages) {
  struct TCase {
    int64_t size;
    int64_t pages;
  } cases[] = {{0, 1}, {kPage - 8, 1}, {kPage - 7, 2}, {3 * kPage, 4}, {3 * kPage - 8, 3}};
  for (const auto& c : cases) {
    block->Reserve(c.size);
    EXPECT_EQ(memory.Reserved(), static_cast<uint64_t>(c.pages * kPage)) << c.size;
    EXPECT_EQ(block->ReservedSize(), c.size);
    EXPECT_EQ(block->WindowLength(), 0);
  }
  EXPECT_EQ(memory.Committed(), 0u);
  block->Release();
  EXPECT_EQ(memory.Reserved(), 0u);
  EXPECT_EQ(block->Base(), nullptr);
}

TEST_F(FlexMemTest, WindowIsFencedByGuardWords) {
  block->Reserve(10 * kPage);
  void* start = block->SetWindow(0, 100);
  EXPECT_EQ(start, block->Base());
  EXPECT_EQ(CommittedPages(), 1u);
  EXPECT_EQ(WordAt(At(block->Base(), -4)), kFlexMemGuard);
  EXPECT_EQ(WordAt(At(block->Base(), 100)), kFlexMemGuard);
  EXPECT_EQ(block->WindowEnd(), At(block->Base(), 100));
  EXPECT_TRUE(block->CheckGuards());

  // A window ending exactly at the reserved size still has its guard inside the range.
  block->SetWindow(10 * kPage - 6, 6);
  EXPECT_EQ(WordAt(block->WindowEnd()), kFlexMemGuard);
  EXPECT_EQ(WordAt(At(block->WindowStart(), -4)), kFlexMemGuard);
}

TEST_F(FlexMemTest, OverrunAndUnderrunAreDetected) {
  block->Reserve(4 * kPage);
  auto* samples = static_cast<float*>(block->SetWindow(2 * kPage, 400));
  samples[99] = 1.0f;  // the last element is fine
  EXPECT_TRUE(block->CheckGuards());
  samples[100] = 1.0f;  // one past the end
  EXPECT_FALSE(block->CheckGuards());
  block->SetWindow(2 * kPage, 400);  // setting the window writes the guards again
  EXPECT_TRUE(block->CheckGuards());
  samples[-1] = 1.0f;  // one before the start
  EXPECT_FALSE(block->CheckGuards());
  block->Decommit();
  EXPECT_TRUE(block->CheckGuards());  // an empty window has nothing to check
}

TEST_F(FlexMemTest, MovingTheWindowCommitsOnlyNewPagesAndKeepsData) {
  block->Reserve(16 * kPage);
  char* data = At(block->SetWindow(0, kPage - 8));  // guards fit in the first page
  EXPECT_EQ(CommittedPages(), 1u);
  std::memset(data, 7, static_cast<size_t>(kPage - 8));

  struct TStep {
    const char* what;
    int64_t offset, length;
    uint64_t pages;  // committed afterwards
  } steps[] = {
      {"a few bytes on, same pages", 4, kPage - 16, 1},
      {"grown across a page end", 4, kPage, 2},
      {"grown by two more pages", 4, 3 * kPage, 4},
      {"front moved into page 2", kPage + 4, 2 * kPage, 3},
      {"shrunk inside page 2", kPage + 4, 100, 1},
      {"moved away entirely", 8 * kPage, kPage, 2},
  };
  for (const auto& s : steps) {
    void* start = block->SetWindow(s.offset, s.length);
    EXPECT_EQ(start, At(block->Base(), s.offset)) << s.what;
    EXPECT_EQ(CommittedPages(), s.pages) << s.what;
    EXPECT_TRUE(block->CheckGuards()) << s.what;
    if (s.offset == 4) {
      EXPECT_EQ(data[100], 7) << s.what << ": data moved or lost";
    }
  }
  // Pages given up read as zeros when they are committed again.
  char* again = At(block->SetWindow(0, 100));
  EXPECT_EQ(again[50], 0);
}

TEST_F(FlexMemTest, GrowAndShrinkKeepTheStart) {
  block->Reserve(4 * kPage);
  block->SetWindow(100, 100);
  EXPECT_EQ(block->Grow(kPage), At(block->Base(), 100));
  EXPECT_EQ(block->WindowLength(), kPage + 100);
  EXPECT_EQ(CommittedPages(), 2u);
  block->Grow(-kPage);
  EXPECT_EQ(block->WindowLength(), 100);
  EXPECT_EQ(CommittedPages(), 1u);
  EXPECT_THROW(block->Grow(4 * kPage), int);
  EXPECT_THROW(block->Grow(-101), int);
  EXPECT_EQ(block->WindowLength(), 100);
}

TEST_F(FlexMemTest, WindowsOutsideTheReservationAreRefusedAndChangeNothing) {
  EXPECT_THROW(block->SetWindow(0, 100), int);  // nothing reserved yet
  block->Reserve(4 * kPage);
  block->SetWindow(kPage, 200);
  const TState before = State();
  struct TCase {
    const char* what;
    int64_t offset, length;
  } cases[] = {
      {"negative offset", -4, 100},         {"negative length", 0, -1},
      {"past the end", 4 * kPage - 10, 11}, {"offset past the end", 4 * kPage + 1, 0},
      {"sum overflows", INT64_MAX - 8, 16},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(block->SetWindow(c.offset, c.length), int) << c.what;
    EXPECT_EQ(State(), before) << c.what;
    EXPECT_TRUE(block->CheckGuards()) << c.what;
  }
}

TEST_F(FlexMemTest, FailedCommitLeavesEverythingAsItWas) {
  block->Reserve(16 * kPage);
  char* data = At(block->SetWindow(4 * kPage, 4 * kPage - 8));
  std::memset(data, 3, static_cast<size_t>(4 * kPage - 8));
  const TState before = State();
  struct TCase {
    const char* what;
    int successesFirst;  // commits that succeed before the failing one
    int64_t offset, length;
  } cases[] = {
      {"front of a window grown at both ends", 0, 2 * kPage, 8 * kPage},
      {"back of a window grown at both ends", 1, 2 * kPage, 8 * kPage},
      {"a window moved elsewhere", 0, 12 * kPage, kPage},
  };
  for (const auto& c : cases) {
    memory.InjectCommitFailure(c.successesFirst);
    EXPECT_THROW(block->SetWindow(c.offset, c.length), int) << c.what;
    EXPECT_EQ(State(), before) << c.what;
    EXPECT_TRUE(block->CheckGuards()) << c.what;
    EXPECT_EQ(data[0], 3) << c.what;
    EXPECT_EQ(data[4 * kPage - 9], 3) << c.what;
  }
  // A commit past the budget fails the same way: the 4 pages in use are all there is.
  memory.SetBudget(4 * static_cast<uint64_t>(kPage));
  EXPECT_THROW(block->Grow(kPage), int);
  EXPECT_EQ(State(), before);
}

TEST_F(FlexMemTest, FailedReservationKeepsTheOldBlock) {
  block->Reserve(2 * kPage);
  char* data = At(block->SetWindow(0, 100));
  data[0] = 9;
  EXPECT_THROW(block->Reserve(-1), int);
  EXPECT_THROW(block->Reserve(INT64_MAX), int);
  EXPECT_THROW(block->Reserve(int64_t{1} << 60), int);  // no address space that large
  EXPECT_EQ(block->WindowStart(), data);
  EXPECT_EQ(data[0], 9);
  EXPECT_TRUE(block->CheckGuards());
}

TEST_F(FlexMemTest, DestroyGivesEverythingBack) {
  block->Reserve(8 * kPage);
  block->SetWindow(kPage, 3 * kPage);
  EXPECT_GT(memory.Committed(), 0u);
  block.reset();
  EXPECT_EQ(memory.Committed(), 0u);
  EXPECT_EQ(memory.Reserved(), 0u);
}

// What a window will commit is known beforehand, and whether it fits is answered from the
// budget alone: no answer commits or reserves anything.
TEST_F(FlexMemTest, CommitAnswersComeFromTheBudgetWithoutTouchingMemory) {
  struct TCase {
    int64_t length;
    int64_t pages;
  } sizes[] = {{0, 0}, {-5, 0}, {1, 2}, {kPage - 8, 2}, {kPage - 7, 3}, {10 * kPage, 12}};
  for (const TCase& c : sizes) EXPECT_EQ(FlexMemCommitBytes(c.length), c.pages * kPage) << c.length;
  // Wherever a window starts, it never commits more than the answer.
  block->Reserve(40 * kPage);
  for (int64_t offset : {int64_t{0}, int64_t{4}, kPage - 4, kPage + 100}) {
    for (int64_t length : {int64_t{1}, kPage - 8, kPage, 5 * kPage + 3}) {
      block->SetWindow(offset, length);
      EXPECT_LE(static_cast<int64_t>(memory.Committed()), FlexMemCommitBytes(length))
          << offset << " " << length;
    }
  }
  block->SetWindow(0, 10 * kPage);  // 11 pages of the 64
  const uint64_t committed = memory.Committed();
  const uint64_t reserved = memory.Reserved();
  EXPECT_TRUE(FlexMemCanCommit(memory, 52 * kPage - 8));  // 52 pages and one more: 53
  EXPECT_FALSE(FlexMemCanCommit(memory, 52 * kPage - 7));
  EXPECT_FALSE(FlexMemCanCommit(memory, -1));
  EXPECT_TRUE(FlexMemCanCommit(memory, 0));
  EXPECT_EQ(memory.Committed(), committed);
  EXPECT_EQ(memory.Reserved(), reserved);
}

TEST(FlexMemSystem, DefaultBlocksUseTheSystemBudget) {
  TVirtualMemory& system = SystemVirtualMemory();
  const uint64_t before = system.Committed();
  FlexPtr block(NewFlexMem());
  block->Reserve(kPage);
  block->SetWindow(0, 16);
  EXPECT_EQ(system.Committed(), before + static_cast<uint64_t>(kPage));
  block.reset();
  EXPECT_EQ(system.Committed(), before);
}

}  // namespace
