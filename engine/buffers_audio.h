// TAudioBuffer: what the delay and sample buffers share: the format, the blocks and their
// common length, the budget answers, and the way to the module's engine entry.
//
// Internal to the buffer family (buffers*.cpp); others use the interfaces of buffers.h.
#pragma once

#include <vector>

#include "engine/buffers.h"
#include "engine/engine_core.h"
#include "engine/flex_mem.h"
#include "model/list.h"

class TAudioBuffer : public virtual IAudioBuffer {
 public:
  explicit TAudioBuffer(TVirtualMemory& memory) : memory(memory) {}
  ~TAudioBuffer() override = default;
  TAudioBuffer(const TAudioBuffer&) = delete;
  TAudioBuffer& operator=(const TAudioBuffer&) = delete;

  void Init(KSModul& module, int rate, int bits, int channels) override;
  void Rebind(KSModul& newModule) override { module = &newModule; }
  int GetRate() const override { return rate; }
  int GetBits() const override { return bits; }
  int GetChannels() const override { return channels; }
  void Destroy() override { delete this; }

 protected:
  // Bytes of one frame: bytes per sample × channels.
  int64_t BytesPerFrame() const { return int64_t{(bits + 7) / 8} * channels; }
  int BlockCount() const { return static_cast<int>(blocks.size()); }
  // The window start of block i; null when it has no memory.
  void* BlockData(int i) const;

  // Makes `count` blocks of `newFrames` frames of silence in place of the old ones. They are
  // committed while the old blocks are still held when the budget has room for both, so that
  // a commit the system refuses after all leaves the old blocks, their length and their data
  // as they were (false). Otherwise (the caller's budget check counted the old memory as
  // free) the old blocks go first; should a commit then be refused, the blocks get the old
  // length when it was shorter, else no memory (length 0). True when the blocks are new.
  bool ResizeBlocks(int count, int64_t newFrames);
  // Fills every block with silence.
  void ClearBlocks();
  // True when `count` blocks of `newFrames` frames fit, counting the memory the blocks hold
  // now as free (ResizeBlocks releases them first when both do not fit), with 1 MB to spare.
  bool CanAllocateBlocks(int64_t newFrames, int count) const;
  // True when one more block of `newFrames` frames fits beside everything held now, with
  // 1 MB to spare.
  bool CanAllocateNewBlock(int64_t newFrames) const;
  // The longest length of `count` blocks that fits: the memory held now and what the budget
  // has left but 1 MB, shared by the blocks; at least 1000 frames, at most kMaxBufferFrames.
  int64_t ProbeFrames(int count) const;
  // A block of `newFrames` frames of silence, apart from this buffer's blocks; throws the
  // error exception when it cannot be had.
  IPtr<IFlexMem> NewBlock(int64_t newFrames) const;

  KSModul& Module() const { return *module; }
  TEngineCore& Core() const;
  // The module's engine record; none while it is outside the engine.
  CtrlSourceRec* Runtime() const;
  // The engine lock is held by the calling thread (asserted by the set-up operations).
  bool IsLocked() const;
  // Installs `routine` for the module's routine entry (none: leaves it).
  void InstallRoutine(AudioRoutine routine) const;

  TVirtualMemory& memory;
  KSModul* module = nullptr;
  int rate = 0;
  int bits = 32;
  int channels = 1;
  std::vector<IPtr<IFlexMem>> blocks;
  int64_t frames = 0;  // the length of every block

 private:
  // Replaces the blocks by `count` new ones of `newFrames` frames (none: without memory);
  // false, with the blocks unchanged, when one cannot be had.
  bool MakeBlocks(int count, int64_t newFrames);
  // True when the budget has room for `count` blocks of `newFrames` frames beside what is
  // held now.
  bool FitsBeside(int count, int64_t newFrames) const;
};
