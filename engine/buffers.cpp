// TAudioBuffer: format, blocks, budget answers; the buffer kinds.
#include <algorithm>
#include <cstring>

#include "engine/buffers_audio.h"
#include "model/ensemble.h"
#include "model/smodul.h"

namespace {

// The spare that CanAllocateBlocks and CanAllocateNewBlock hold back, and the unit to which
// ProbeFrames rounds the budget down.
constexpr int64_t kMegabyte = int64_t{1} << 20;
// The shortest length ProbeFrames answers, even when the budget holds less.
constexpr int64_t kProbeFloor = 1000;  // frames

}  // namespace

bool IsDelayBufferKind(int index) {
  return FindKindTraits(kGroupProcessing, index).buffer == kDelayBuffer;
}

bool IsTapeKind(int index) {
  return FindKindTraits(kGroupProcessing, index).buffer == kTapeBuffer;
}

bool IsSampleBufferKind(int index) {
  return IsSampleBuffer(FindKindTraits(kGroupProcessing, index).buffer);
}

void TAudioBuffer::Init(KSModul& owner, int newRate, int newBits, int newChannels) {
  module = &owner;
  rate = newRate;
  // Other values are coerced: 24 bits becomes 32 and 6 channels becomes 1.
  bits = newBits == 16 ? 16 : 32;
  channels = newChannels == 2 ? 2 : 1;
  blocks.clear();
  frames = 0;
}

void* TAudioBuffer::BlockData(int i) const {
  // A block made with zero frames has an empty window and counts as having no memory, as does an
  // index past the last block.
  return i < BlockCount() && blocks[i]->WindowLength() > 0 ? blocks[i]->WindowStart() : nullptr;
}

TEngineCore& TAudioBuffer::Core() const {
  return EngineCoreOf(module->GetOwner());
}

CtrlSourceRec* TAudioBuffer::Runtime() const {
  return module->GetRuntime();
}

bool TAudioBuffer::IsLocked() const {
  return Core().lock.IsHeldByThisThread();
}

void TAudioBuffer::InstallRoutine(AudioRoutine routine) const {
  const CtrlSourceRec* record = Runtime();
  TProcessList& list = Core().list;
  // The routine is set only when there is one, the module is in the engine and its entry takes
  // routines.
  if (routine && record && list.IsRoutineEntry(record->entry))
    list.routine[record->entry] = routine;
}

IPtr<IFlexMem> TAudioBuffer::NewBlock(int64_t newFrames) const {
  IPtr<IFlexMem> block(NewFlexMem(memory));
  const int64_t bytes = newFrames * BytesPerFrame();
  block->Reserve(bytes);
  block->SetWindow(0, bytes);
  return block;
}

bool TAudioBuffer::MakeBlocks(int count, int64_t newFrames) {
  std::vector<IPtr<IFlexMem>> made;
  try {
    for (int i = 0; i < count; ++i) {
      // A zero-length block gets no reserve or window, so BlockData gives null for it.
      made.push_back(newFrames > 0 ? NewBlock(newFrames) : IPtr<IFlexMem>(NewFlexMem(memory)));
    }
  } catch (int) {
    return false;  // what was made goes back with `made`
  }
  blocks.swap(made);  // the old blocks go back with `made`
  frames = newFrames;
  return true;
}

bool TAudioBuffer::FitsBeside(int count, int64_t newFrames) const {
  // The old blocks are not counted as free here.
  const int64_t wanted = count * FlexMemCommitBytes(newFrames * BytesPerFrame());
  return static_cast<uint64_t>(wanted) <= memory.Remaining();
}

bool TAudioBuffer::ResizeBlocks(int count, int64_t newFrames) {
  newFrames = std::clamp<int64_t>(newFrames, 0, kMaxBufferFrames);
  // The fallback length is 0 when the old blocks had no memory.
  const int64_t oldFrames = BlockData(0) ? frames : 0;
  const bool beside = FitsBeside(count, newFrames);
  if (!beside) {
    // The budget has room only once the old memory is back.
    blocks.clear();
    frames = 0;
  }
  // Example: 1000 old frames and 5000 wanted that do not fit beside them. The old blocks are
  // cleared and 5000 is tried, then 1000. Failing both, the blocks are made with 0 frames, and
  // true is returned because the blocks are new in every case.
  if (MakeBlocks(count, newFrames)) return true;
  if (beside) return false;  // refused: the old blocks stay, data and all
  // The old blocks are gone; their length fitted a moment ago. Failing that, none.
  if (oldFrames < newFrames && MakeBlocks(count, oldFrames)) return true;
  MakeBlocks(count, 0);
  return true;
}

void TAudioBuffer::ClearBlocks() {
  for (int i = 0; i < BlockCount(); ++i) {
    if (void* data = BlockData(i))
      std::memset(data, 0, static_cast<size_t>(frames * BytesPerFrame()));
  }
}

bool TAudioBuffer::CanAllocateBlocks(int64_t newFrames, int count) const {
  if (newFrames < 0 || newFrames > kMaxBufferFrames) return false;
  // A shorter or equal length in no more blocks fits in the memory already held.
  if (newFrames <= frames && count <= BlockCount()) return true;
  const int64_t held =
      BlockData(0) ? BlockCount() * FlexMemCommitBytes(frames * BytesPerFrame()) : 0;
  // Example: two blocks that each commit 1 MB need 3 MB of remaining plus held memory.
  const int64_t wanted = count * FlexMemCommitBytes(newFrames * BytesPerFrame()) + kMegabyte;
  return wanted <= static_cast<int64_t>(memory.Remaining()) + held;
}

bool TAudioBuffer::CanAllocateNewBlock(int64_t newFrames) const {
  if (newFrames < 0 || newFrames > kMaxBufferFrames) return false;
  // Nothing held now is counted as free.
  return FlexMemCanCommit(memory, newFrames * BytesPerFrame() + kMegabyte);
}

int64_t TAudioBuffer::ProbeFrames(int count) const {
  count = std::max(count, 1);
  const int64_t page = static_cast<int64_t>(TVirtualMemory::PageSize());
  // The cap keeps the later int64 arithmetic from overflowing.
  const int64_t remaining =
      static_cast<int64_t>(std::min<uint64_t>(memory.Remaining(), INT64_MAX / 2));
  // Whole megabytes of what is left beside the blocks' page overheads, less one to spare.
  const int64_t spare =
      std::max<int64_t>((remaining - 2 * page * count) / kMegabyte - 1, 0) * kMegabyte;
  const int64_t held = BlockData(0) ? frames * BlockCount() : 0;
  // With 9 MB spare, mono 32-bit frames, nothing held and 2 blocks: 2359296 frames / 2 = 1179648
  // frames per block.
  const int64_t result = (held + spare / BytesPerFrame()) / count;
  return std::clamp(result, kProbeFloor, kMaxBufferFrames);
}

IAudioBuffer* NewAudioBuffer(TVirtualMemory& memory) {
  // The caller owns the buffer; Destroy deletes it.
  return new TAudioBuffer(memory);
}
