// TFlexMem: one reserved range with a committed, guarded window (see flex_mem.h).
#include "engine/flex_mem.h"

#include <cstring>
#include <limits>

#include "base/errors.h"

namespace {

// Bytes of the range in front of Base(), and in all around the usable area: one guard word on
// either side.
constexpr int64_t kGuardBytes = 4;
// Reservations above this are refused before any size arithmetic can overflow.
constexpr int64_t kMaxReserve = std::numeric_limits<int64_t>::max() / 4;

// Pages [first, end) of the range, as byte offsets from the range's start.
struct TSpan {
  int64_t first = 0;
  int64_t end = 0;
};

class TFlexMem : public virtual IFlexMem {
 public:
  explicit TFlexMem(TVirtualMemory& memory)
      : memory(memory), page(static_cast<int64_t>(TVirtualMemory::PageSize())) {}
  ~TFlexMem() override { Release(); }

  void Reserve(int64_t size) override;
  void Release() override;
  void* SetWindow(int64_t offset, int64_t length) override;
  void* Grow(int64_t bytes) override { return SetWindow(offset, length + bytes); }
  void Decommit() override;
  void* Base() const override { return base; }
  void* WindowStart() const override { return base ? base + offset : nullptr; }
  void* WindowEnd() const override { return base ? base + offset + length : nullptr; }
  int64_t WindowLength() const override { return length; }
  bool CheckGuards() const override;
  int64_t ReservedSize() const override { return reserved; }
  void Destroy() override { delete this; }

 private:
  // The pages a window of `n` bytes at `o` occupies, guard words included.
  TSpan SpanOf(int64_t o, int64_t n) const {
    return {o / page * page, (o + n + 2 * kGuardBytes + page - 1) / page * page};
  }
  // Commits [from, to) of the range, or throws.
  void CommitOrThrow(int64_t from, int64_t to);
  void DecommitPart(int64_t from, int64_t to) {
    if (from < to) memory.Decommit(range + from, static_cast<size_t>(to - from));
  }
  // Commits what the window (o, n) needs beyond the committed `old` span: both new ends first,
  // taking the first back when the second fails, so that a failure changes nothing.
  void CommitNewEnds(TSpan old, TSpan wanted);

  TVirtualMemory& memory;
  const int64_t page;
  char* range = nullptr;   // start of the reserved range
  int64_t rangeBytes = 0;  // whole pages
  char* base = nullptr;    // range + kGuardBytes
  int64_t reserved = 0;    // bytes asked for
  int64_t offset = 0;      // window start, from base
  int64_t length = 0;      // window length; 0 when nothing is committed
};

void TFlexMem::Reserve(int64_t size) {
  if (size < 0 || size > kMaxReserve) ThrowError("");
  const int64_t bytes = (size + 2 * kGuardBytes + page - 1) / page * page;
  void* fresh = memory.Reserve(static_cast<size_t>(bytes));
  if (!fresh) ThrowError("");
  Release();
  range = static_cast<char*>(fresh);
  rangeBytes = bytes;
  base = range + kGuardBytes;
  reserved = size;
}

void TFlexMem::Release() {
  if (!range) return;
  Decommit();
  memory.Release(range, static_cast<size_t>(rangeBytes));
  range = base = nullptr;
  rangeBytes = reserved = offset = 0;
}

void TFlexMem::Decommit() {
  if (length == 0) return;
  const TSpan span = SpanOf(offset, length);
  DecommitPart(span.first, span.end);
  length = 0;
}

void TFlexMem::CommitOrThrow(int64_t from, int64_t to) {
  if (from < to && !memory.Commit(range + from, static_cast<size_t>(to - from))) ThrowError("");
}

void TFlexMem::CommitNewEnds(TSpan old, TSpan wanted) {
  CommitOrThrow(wanted.first, old.first);
  try {
    CommitOrThrow(old.end, wanted.end);
  } catch (int) {
    DecommitPart(wanted.first, old.first);
    RethrowError();
  }
}

void* TFlexMem::SetWindow(int64_t o, int64_t n) {
  if (!range || o < 0 || n < 0 || o > reserved || n > reserved - o) ThrowError("");
  if (n == 0) {
    Decommit();
    offset = o;
    return nullptr;
  }
  const TSpan wanted = SpanOf(o, n);
  if (length > 0) {
    const TSpan old = SpanOf(offset, length);
    if (wanted.first < old.end && old.first < wanted.end) {
      CommitNewEnds(old, wanted);
      DecommitPart(old.first, wanted.first);
      DecommitPart(wanted.end, old.end);
    } else {
      CommitOrThrow(wanted.first, wanted.end);
      DecommitPart(old.first, old.end);
    }
  } else {
    CommitOrThrow(wanted.first, wanted.end);
  }
  offset = o;
  length = n;
  // The window need not be aligned: the guard words are copied, not stored through a pointer.
  std::memcpy(base + offset - kGuardBytes, &kFlexMemGuard, sizeof kFlexMemGuard);
  std::memcpy(base + offset + length, &kFlexMemGuard, sizeof kFlexMemGuard);
  return base + offset;
}

bool TFlexMem::CheckGuards() const {
  if (length == 0) return true;
  uint32_t before = 0;
  uint32_t after = 0;
  std::memcpy(&before, base + offset - kGuardBytes, sizeof before);
  std::memcpy(&after, base + offset + length, sizeof after);
  return before == kFlexMemGuard && after == kFlexMemGuard;
}

}  // namespace

IFlexMem* NewFlexMem() {
  return new TFlexMem(SystemVirtualMemory());
}

IFlexMem* NewFlexMem(TVirtualMemory& memory) {
  return new TFlexMem(memory);
}

int64_t FlexMemCommitBytes(int64_t length) {
  if (length <= 0) return 0;
  const int64_t page = static_cast<int64_t>(TVirtualMemory::PageSize());
  if (length > kMaxReserve) return kMaxReserve;
  return (length + 2 * kGuardBytes + page - 1) / page * page + page;
}

bool FlexMemCanCommit(const TVirtualMemory& memory, int64_t length) {
  if (length < 0 || length >= kMaxReserve) return false;
  return static_cast<uint64_t>(FlexMemCommitBytes(length)) <= memory.Remaining();
}
