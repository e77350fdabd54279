// TSampleBuffer: the block's length and the set-up of tapes, sample players and the BeatLoop
// in the engine.
#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/buffer_events.h"
#include "engine/buffers_sample.h"
#include "engine/entry_access.h"
#include "engine/event_dispatch.h"
#include "engine/samplers.h"
#include "model/smodul.h"

namespace {

constexpr int kLengthOutput = sampler_words::kLength;  // event output "Lng"

// The kinds that report the sample length on their "Lng" output.
bool HasLengthOutput(int kind) {
  return kind == kIndexSamplerFm || kind == kIndexSamplerLoop || kind == kIndexScrub ||
         kind == kIndexShuttle || kind == kIndexShuttle8;
}

}  // namespace

void TSampleBuffer::Init(KSModul& owner, int newRate, int newBits, int newChannels) {
  TAudioBuffer::Init(owner, newRate, newBits, newChannels);
  kind = owner.GetIndex();
  playable = 0;
  recordedBytes = -1;
  loaded = false;
  voices.clear();
  beatLoop = {};
}

bool TSampleBuffer::IsTape() const {
  return IsTapeKind(kind);
}

bool TSampleBuffer::HasTail() const {
  return !IsTape() && kind != kIndexBeatLoop;
}

double TSampleBuffer::LengthRate() const {
  return IsTape() ? static_cast<double>(Core().rates.rate) : static_cast<double>(rate);
}

double TSampleBuffer::LengthMs() const {
  const double r = LengthRate();
  return r > 0.0 ? static_cast<double>(frames) * 1000.0 / r : 0.0;
}

void TSampleBuffer::SetLength(int64_t newFrames) {
  assert(IsLocked() && "sample memory changes under the engine lock");
  newFrames = std::clamp<int64_t>(newFrames, 1, kMaxBufferFrames);
  if (!CanAllocateBlocks(newFrames, 1)) newFrames = std::min(newFrames, ProbeFrames(1));
  // A refused commit changes nothing: the sample (or recording) stays, as the engine has it.
  if (!ResizeBlocks(1, newFrames)) return;
  playable = HasTail() ? std::max<int64_t>(frames - kSampleTail, 0) : frames;
  recordedBytes = -1;
  loaded = false;
  beatLoop = {};  // a loop of the old block is gone with it
  Setup();
}

void TSampleBuffer::StoreLengthInModule() const {
  const double ms = LengthMs();
  Module().SetHighValue(static_cast<float>(IsTape() || kind == kIndexBeatLoop ? ms / 1000.0 : ms));
}

int64_t TSampleBuffer::DataBytes() const {
  const int64_t all = frames * BytesPerFrame();
  if (IsTape()) return std::clamp<int64_t>(recordedBytes, 0, all);
  return playable * BytesPerFrame();
}

int64_t TSampleBuffer::RecordedBytesNow() const {
  const CtrlSourceRec* record = Runtime();
  if (!record) return recordedBytes;
  float* const* slots = BufferSlots(Core(), record->entry, 0);
  const char* start = reinterpret_cast<const char*>(slots[kTapeStart]);
  if (!start || start != BlockData(0)) return recordedBytes;
  // A recording still running counts up to where it has come.
  const float* end = slots[kTapeRecordedEnd] ? slots[kTapeRecordedEnd] : slots[kTapeRecord];
  return end ? reinterpret_cast<const char*>(end) - start : -1;
}

void TSampleBuffer::UpdateRecordedEnd() {
  assert(IsLocked() && "the tape is read under the engine lock");
  if (IsTape()) recordedBytes = RecordedBytesNow();
}

bool TSampleBuffer::HasData() const {
  if (!IsTape()) return loaded;
  TAudioLockGuard lock(Core());
  return RecordedBytesNow() > 0;
}

void TSampleBuffer::Setup() {
  assert(IsLocked() && "buffers are laid into the engine under the engine lock");
  const CtrlSourceRec* record = Runtime();
  if (!record) return;
  if (IsTape()) {
    LayTape(*record);
  } else if (kind == kIndexBeatLoop) {
    LayBeatLoop(*record);
  } else {
    LayVoices(*record);
  }
}

void TSampleBuffer::LockedSetup() {
  TAudioLockGuard lock(Core());
  Setup();
}

void TSampleBuffer::LayTape(const CtrlSourceRec& record) {
  ++tapeLays;
  float** slots = BufferSlots(Core(), record.entry, 0);
  char* start = static_cast<char*>(BlockData(0));
  const int64_t bytes = frames * BytesPerFrame();
  const auto at = [start](int64_t offset) { return reinterpret_cast<float*>(start + offset); };
  slots[kTapeStart] = start ? at(0) : nullptr;
  slots[kTapeEnd] = start ? at(bytes) : nullptr;
  slots[kTapeRecordedEnd] =
      start && recordedBytes >= 0 ? at(std::min(recordedBytes, bytes)) : nullptr;
  slots[kTapePlay] = nullptr;
  slots[kTapeRecord] = nullptr;
}

void TSampleBuffer::LayBeatLoop(const CtrlSourceRec& record) {
  // Entering the engine again (a mute, a change of voices) keeps the ring and a frozen loop:
  // only new memory starts afresh.
  auto* ring = static_cast<float*>(BlockData(0));
  const int64_t ringFrames = ring ? frames : 0;
  if (beatLoop.ring != ring || beatLoop.frames != ringFrames) {
    beatLoop = {};
    beatLoop.ring = ring;
    beatLoop.frames = ringFrames;
  }
  LayVoiceRecord(BufferSlots(Core(), record.entry, 0), VoiceSlotOfKind(kind), &beatLoop);
}

void TSampleBuffer::LayVoices(const CtrlSourceRec& record) {
  TEngineCore& core = Core();
  const KSModul& module = Module();
  voices.resize(static_cast<size_t>(record.voices));  // new voices start stopped
  const auto* sample = static_cast<const float*>(BlockData(0));
  const double sampleRate = rate > 0 ? rate : 0.0;
  // A pitch in Hz times factor × T is the step in frames per sample: the root note plays at
  // the sample's own speed. "Looped Waveform" plays one loop per period instead.
  const double pitchFactor = sampleRate * std::exp2((69 - module.GetRootNote()) / 12.0) / 440.0;
  const int direction = module.GetPlayDirection();
  for (int v = 0; v < record.voices; ++v) {
    TSampleVoice& s = voices[static_cast<size_t>(v)];
    const bool running = s.speed != 0.0f;
    s.sample = sample;
    s.end = sample ? playable : 0;
    s.loaded = loaded && sample;
    s.lengthMs = sampleRate > 0.0 ? static_cast<float>(playable * 1000.0 / sampleRate) : 0.0f;
    s.framesPerMs = static_cast<float>(sampleRate * 0.001);
    s.position = 0;
    s.fraction = 0.0f;
    s.reverse = direction == 1;
    s.loopMode = direction;
    s.loopOn = module.IsLoop();
    s.loopStart = 0;
    s.loopLength = s.end;
    if (kind == kIndexSamplerLoop) {
      SetSampleLoop(s, s.loopStartMs, s.loopLengthMs);
      s.loopStart = s.pendingLoopStart;
      s.loopLength = s.pendingLoopLength;
    }
    s.inLoop = false;
    // The loop in use as it plays: a "Sampler Loop" length of 0 loops to the end.
    s.factor = module.IsLoopedWaveform() ? static_cast<float>(LoopFrames(s))
                                         : static_cast<float>(pitchFactor);
    s.speed = running || s.loopOn ? (s.reverse ? -1.0f : 1.0f) : 0.0f;
    s.headA = {};
    s.headB = {};
    s.clock = {};
    LayVoiceRecord(BufferSlots(core, record.entry, v), VoiceSlotOfKind(kind), &s);
    if (HasLengthOutput(kind)) TEntry(core, record.entry).State(v)[kLengthOutput] = s.lengthMs;
  }
  InstallRoutine(SampleRoutineOf(kind, module.GetInterpolation(), module.IsLoopedWaveform()));
}

void TSampleBuffer::SendLength() {
  assert(IsLocked() && "events are sent under the engine lock");
  CtrlSourceRec* record = Runtime();
  if (!record || !HasLengthOutput(kind) || rate <= 0) return;
  const float ms = static_cast<float>(static_cast<double>(playable) * 1000.0 / rate);
  const TEntry entry(Core(), record->entry);
  for (int v = 0; v < record->voices; ++v) entry.State(v)[kLengthOutput] = ms;
  FanOutToAllVoices(*record, kLengthOutput, ms);
}

ISampleBuffer* NewSampleBuffer(TVirtualMemory& memory) {
  return new TSampleBuffer(memory);
}
