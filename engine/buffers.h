// Audio, delay and sample buffers: the sample memory of the delay, tape, sampler, scrub,
// shuttle, grain and loop modules.
//
// TAudioBuffer keeps up to 64 blocks of growable memory (engine/flex_mem.h), all of one length
// in frames, and the sample format: rate, 16-bit integers or 32-bit floats, 1 or 2 channels
// (a frame is one sample per channel). TDelayBuffer keeps one block per voice of its module, a
// line of floats each; TSampleBuffer keeps one block: the sample of a sampler (mono floats,
// followed by kSampleTail frames of silence for the interpolating reads), the recording of a
// tape (16-bit), or the ring of a BeatLoop (stereo floats).
//
// Set-up lays a buffer into its module's processing entry (memory pointers, play state and the
// routine variant of its interpolation setting); the engine runs it whenever the module enters
// the engine (TAudioInOut::AddModule), and the buffer runs it again after its memory changed.
//
// What can be allocated is answered from the memory budget without touching memory
// (FlexMemCanCommit): CanAllocate and the MaxLength probe. Lengths are capped at
// kMaxBufferFrames; millisecond and byte counts are 64-bit.
//
// Threads: the user-interface thread (or the MIDI thread, through AddModule). Everything that
// changes the memory or the set-up runs under the engine lock, so a routine never sees a
// released block: SetLength, SetupVoices, Setup, UpdateRecordedEnd and SendLength expect the
// caller to hold it (asserted); the Locked* variants take it. Reading a WAV file decodes into
// a new block outside the lock and swaps it in under the lock only when the whole read
// succeeded; its messages are shown after the lock is released.
#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "base/str.h"
#include "platform/kernel/virtual_memory.h"

class KSModul;
struct TSampleData;

// Group-0 kinds by the buffer their descriptor's traits give them: a delay buffer, a sample
// buffer (tapes, "BeatLoop", the players), a tape.
bool IsDelayBufferKind(int index);
bool IsSampleBufferKind(int index);
bool IsTapeKind(int index);

// The longest block of any buffer, in frames.
inline constexpr int64_t kMaxBufferFrames = INT32_MAX;
inline constexpr int kMaxBufferBlocks = 64;
// A sampler after a failed read with nothing loaded before: 1000 frames of silence.
inline constexpr int64_t kEmptySampleFrames = 1000;

class IAudioBuffer {
 public:
  // Binds the buffer to `module` (which outlives it) and sets the format: `rate` in Hz, `bits`
  // 16 or 32, `channels` 1 or 2. The length becomes 0.
  virtual void Init(KSModul& module, int rate, int bits, int channels) = 0;
  // Binds the buffer to another module of the same kind (the module read again from an undo
  // snapshot), keeping its format and contents. The caller sets it up again.
  virtual void Rebind(KSModul& module) = 0;
  virtual int GetRate() const = 0;
  virtual int GetBits() const = 0;
  virtual int GetChannels() const = 0;
  virtual ~IAudioBuffer() = default;
  virtual void Destroy() = 0;
};

class IDelayBuffer : public virtual IAudioBuffer {
 public:
  // The longest line per voice that the memory budget allows now (at least 1000 frames).
  virtual int64_t MaxLength() const = 0;
  virtual int64_t LengthFrames() const = 0;
  // True when every voice's line can become `frames` long.
  virtual bool CanAllocate(int64_t frames) const = 0;
  // Every line gets `frames` (1 .. kMaxBufferFrames) frames of silence, or the longest length
  // that fits when that many do not; a commit the system refuses keeps the lines as they were.
  // Then SetupVoices. Engine lock held.
  virtual void SetLength(int64_t frames) = 0;
  // One line per voice of the module (a new voice count gives new silent lines of the same
  // length, else the lines are cleared); laid into the module's entry when it is in the
  // engine, with the "Mod. Delay" routine of its interpolation setting. Engine lock held.
  virtual void SetupVoices() = 0;
  // SetupVoices under the engine lock, which it takes.
  virtual void LockedSetupVoices() = 0;
};

class ISampleBuffer : public virtual IAudioBuffer {
 public:
  // The longest block that the memory budget allows now (at least 1000 frames).
  virtual int64_t MaxLength() const = 0;
  // Frames of the block (the tail included).
  virtual int64_t LengthFrames() const = 0;
  // LengthFrames × 1000 / rate, in the engine's rate for the tapes, in the sample's own rate
  // for the others.
  virtual double LengthMs() const = 0;
  // Frames that play: LengthFrames less the tail for the samplers.
  virtual int64_t PlayableFrames() const = 0;
  virtual bool CanAllocate(int64_t frames) const = 0;
  // One block of `frames` frames of silence (the longest that fits when that many do not);
  // nothing recorded, no sample loaded; a commit the system refuses keeps the block as it
  // was. Then Setup. Engine lock held.
  virtual void SetLength(int64_t frames) = 0;
  // The start of the block's samples; null without memory.
  virtual void* Data() const = 0;
  // A tape in the engine: takes the end of the recording from the engine. Engine lock held.
  virtual void UpdateRecordedEnd() = 0;
  // Lays the buffer into the module's entry when it is in the engine: the tape's memory, the
  // voices' play state, the routine of the interpolation setting. Engine lock held.
  virtual void Setup() = 0;
  virtual void LockedSetup() = 0;
  // "Sampler FM", "Sampler Loop", "Scrub", "Shuttle", "Shuttle8" in the engine: sends the
  // playable length in ms to every destination voice of the "Lng" output. Engine lock held.
  virtual void SendLength() = 0;

  virtual const TStr& FileName() const = 0;
  // Loads the WAV file `name`: on success the sample (or recording) is the file's, the name
  // is kept and true is returned; on any failure the buffer keeps what it held. With `report`
  // the warnings and errors are shown afterwards; the caller must not hold the engine lock.
  virtual bool ReadWav(const TStr& name, bool report) = 0;
  // ReadWav without showing anything: the messages are appended to `messages`, for callers
  // that show them later (after leaving the engine lock).
  virtual bool ReadWavMessages(const TStr& name, std::vector<TStr>& messages) = 0;
  // Tapes: something is recorded; the others: a sample is loaded.
  virtual bool HasData() const = 0;
  // HasData and a file name.
  virtual bool HasFile() const = 0;
  // The recording (tapes) or the loaded sample (the others) as floats, at the engine's rate
  // (a sampler's sample of another rate is converted, as module files keep no rate); false
  // when there is none. Takes the engine lock.
  virtual bool CopySamples(TSampleData& data) = 0;
  // Replaces the sample (or recording) by `data`, a sample kept in a module file, at the
  // engine's rate; a mono sample feeds both channels of a stereo buffer, a stereo one is mixed
  // for a mono buffer. The module's length value follows. False, with the buffer unchanged,
  // when the memory cannot hold it. Takes the engine lock.
  virtual bool TakeSamples(const TSampleData& data) = 0;
  // Writes the recording (or the sample) as a 16-bit WAV file; the old file stays on failure.
  // True on success, when the name is kept. Shows its messages. Not under the engine lock.
  virtual bool WriteWav(const TStr& name) = 0;
  // The "Import WAV" and "Export WAV" commands of the module (file dialogs, then ReadWav or
  // WriteWav; the import sets the module's length value). User-interface thread.
  virtual void ImportWav() = 0;
  virtual void ExportWav() = 0;
  // ReadWav and WriteWav again with the kept file name, messages shown.
  virtual bool ReloadWav() = 0;
  virtual bool RewriteWav() = 0;
};

// Factories; the caller holds the buffer in an IPtr. Memory comes from `memory` (which must
// outlive the buffer).
IAudioBuffer* NewAudioBuffer(TVirtualMemory& memory = SystemVirtualMemory());
IDelayBuffer* NewDelayBuffer(TVirtualMemory& memory = SystemVirtualMemory());
ISampleBuffer* NewSampleBuffer(TVirtualMemory& memory = SystemVirtualMemory());
