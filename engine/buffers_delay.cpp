// TDelayBuffer: one line of floats per voice of a delay module, laid into its entry.
#include <algorithm>
#include <bit>
#include <cassert>

#include "engine/buffer_events.h"
#include "engine/buffers_audio.h"
#include "engine/buffers_voices.h"
#include "engine/delays.h"
#include "model/instr.h"
#include "model/smodul.h"

namespace {

class TDelayBuffer final : public TAudioBuffer, public virtual IDelayBuffer {
 public:
  using TAudioBuffer::TAudioBuffer;

  int64_t MaxLength() const override { return ProbeFrames(std::max(BlockCount(), 1)); }
  int64_t LengthFrames() const override { return frames; }
  bool CanAllocate(int64_t newFrames) const override {
    return CanAllocateBlocks(newFrames, std::max(BlockCount(), 1));
  }
  void SetLength(int64_t newFrames) override;
  void SetupVoices() override { PrepareVoices(false); }
  void LockedSetupVoices() override {
    TAudioLockGuard lock(Core());
    SetupVoices();
  }

 private:
  // One line per voice (`fresh`: the lines were just made and are silent already), then the
  // entry's slots.
  void PrepareVoices(bool fresh);
  int ModuleVoices() const;
  void LayVoices(const CtrlSourceRec& record);

  std::vector<TGrainDelayVoice> grains;
  // A line of one frame for a voice whose memory could not be had (or that has no block):
  // the routines then still read and write inside the line.
  float fallback[kMaxBufferBlocks] = {};
};

int TDelayBuffer::ModuleVoices() const {
  if (const CtrlSourceRec* record = Runtime()) return record->voices;
  return Module().IsMono() ? 1 : std::clamp(Module().GetInstr().GetVoices(), 1, kMaxBufferBlocks);
}

void TDelayBuffer::SetLength(int64_t newFrames) {
  assert(IsLocked() && "delay lines change under the engine lock");
  newFrames = std::clamp<int64_t>(newFrames, 1, kMaxBufferFrames);
  // The lines are made for the module's voices at once.
  const int count = ModuleVoices();
  if (!CanAllocateBlocks(newFrames, count)) newFrames = std::min(newFrames, ProbeFrames(count));
  // A refused commit changes nothing: the lines in the engine stay, echoes and all.
  if (ResizeBlocks(count, newFrames)) PrepareVoices(true);
}

void TDelayBuffer::PrepareVoices(bool fresh) {
  assert(IsLocked() && "delay lines change under the engine lock");
  const int voices = ModuleVoices();
  if (voices == BlockCount()) {
    if (!fresh) ClearBlocks();
  } else {
    int64_t length = frames;
    if (!CanAllocateBlocks(length, voices)) length = std::min(length, ProbeFrames(voices));
    // Refused: the old lines stay, silent; voices beyond them get lines of their own.
    if (!ResizeBlocks(voices, length)) ClearBlocks();
  }
  if (const CtrlSourceRec* record = Runtime()) LayVoices(*record);
}

void TDelayBuffer::LayVoices(const CtrlSourceRec& record) {
  TEngineCore& core = Core();
  const int kind = Module().GetIndex();
  const int voices = std::min(record.voices, kMaxBufferBlocks);
  if (kind == kIndexGrainDelay) grains.assign(static_cast<size_t>(voices), TGrainDelayVoice{});
  for (int v = 0; v < voices; ++v) {
    float** slots = BufferSlots(core, record.entry, v);
    float* start = static_cast<float*>(BlockData(v));
    int64_t length = frames;
    if (!start) {
      fallback[v] = 0.0f;
      start = &fallback[v];
      length = 1;
    }
    if (kind == kIndexGrainDelay) {
      TGrainDelayVoice& grain = grains[static_cast<size_t>(v)];
      grain.ring = start;
      grain.mask = std::bit_floor(static_cast<uint64_t>(length)) - 1;
      grain.directionSetting = Module().GetPlayDirection() == 1 ? -1.0f : 1.0f;
      LayVoiceRecord(slots, VoiceSlotOfKind(kind), &grain);
      continue;
    }
    slots[kDelayStart] = start;
    slots[kDelayEnd] = start + length;
    slots[kDelayWrite] = start;
    // "Mod. Delay" reads its delay time in slot 0; the others read at the read position,
    // which the delay-time setter moves behind the write position.
    if (kind != kIndexModDelay) slots[kDelayRead] = start;
  }
  if (kind == kIndexModDelay) InstallRoutine(ModDelayRoutineOf(Module().GetInterpolation()));
}

}  // namespace

IDelayBuffer* NewDelayBuffer(TVirtualMemory& memory) {
  return new TDelayBuffer(memory);
}
