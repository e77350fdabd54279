// TSampleBuffer: the one block of a tape, sampler, scrub, shuttle or BeatLoop module, its play
// state in the engine, and its WAV files.
//
// Internal to the buffer family: buffers_sample.cpp holds length and set-up, buffers_wav.cpp
// the WAV reading, writing and the file commands. Others use ISampleBuffer (buffers.h).
#pragma once

#include <vector>

#include "engine/buffers_audio.h"
#include "engine/buffers_voices.h"

class TSampleBuffer final : public TAudioBuffer, public virtual ISampleBuffer {
 public:
  using TAudioBuffer::TAudioBuffer;

  void Init(KSModul& module, int rate, int bits, int channels) override;

  int64_t MaxLength() const override { return ProbeFrames(1); }
  int64_t LengthFrames() const override { return frames; }
  double LengthMs() const override;
  int64_t PlayableFrames() const override { return playable; }
  bool CanAllocate(int64_t newFrames) const override { return CanAllocateBlocks(newFrames, 1); }
  void SetLength(int64_t newFrames) override;
  void* Data() const override { return BlockData(0); }
  void UpdateRecordedEnd() override;
  void Setup() override;
  void LockedSetup() override;
  void SendLength() override;

  const TStr& FileName() const override { return fileName; }
  bool ReadWav(const TStr& name, bool report) override;
  bool ReadWavMessages(const TStr& name, std::vector<TStr>& messages) override;
  bool HasData() const override;
  bool HasFile() const override { return HasData() && !fileName.IsEmpty(); }
  bool CopySamples(TSampleData& data) override;
  bool TakeSamples(const TSampleData& data) override;
  bool WriteWav(const TStr& name) override;
  void ImportWav() override;
  void ExportWav() override;
  bool ReloadWav() override { return ReadWav(fileName, true); }
  bool RewriteWav() override { return WriteWav(fileName); }

  // What an export writes, fixed when it begins: the data and its frames (none: nothing to
  // write) and, for a tape, what tells whether the tape memory is being recorded anew.
  struct TExportData {
    const void* data = nullptr;
    uint64_t frames = 0;
    bool inEngine = false;
    uint64_t lays = 0;        // set-ups of the tape so far
    uint32_t recordings = 0;  // recordings the tape's entry had started
  };
  // Engine lock held.
  TExportData BeginExport();
  // Frames [first, first + count) of the export as 16-bit samples into `out`, copied under the
  // engine lock (which it takes) one short piece at a time, so that a long tape never holds up
  // the audio. False when a recording started since has reached them, or when the tape was
  // laid into the engine again (recordings since then cannot be told): the data is no longer
  // the one the export began with.
  bool ReadExport(const TExportData& data, uint64_t first, size_t count, int16_t* out) const;

 private:
  bool IsTape() const;
  // The sampler kinds: a silent tail follows the playable frames.
  bool HasTail() const;
  // The rate the length counts in: the engine's for the tapes, the sample's for the others.
  double LengthRate() const;
  void LayTape(const CtrlSourceRec& record);
  void LayBeatLoop(const CtrlSourceRec& record);
  void LayVoices(const CtrlSourceRec& record);
  // Swaps in the block a read filled (under the engine lock, which it takes).
  void TakeReadBlock(IPtr<IFlexMem>& block, int64_t blockFrames, int64_t fileFrames, int fileRate,
                     const TStr& name);
  // The engine's rate in Hz (the buffer's own while the engine has none).
  int EngineRate() const;
  // The held sample (or recording) as it is, at the buffer's rate. Takes the engine lock.
  bool CopyHeldSamples(TSampleData& data);
  // The module's length value becomes the buffer's length (seconds for tapes, ms for the
  // others). Engine lock held.
  void StoreLengthInModule() const;
  // The recorded part of a tape (or the playable frames of the others) in bytes.
  int64_t DataBytes() const;
  // A tape's recorded bytes as the engine has them now (-1: none); the kept value while the
  // tape is outside the engine. Engine lock held.
  int64_t RecordedBytesNow() const;
  // The export's bytes from `firstByte` on are still those it began with. Engine lock held.
  bool ExportIntact(const TExportData& data, int64_t firstByte) const;

  int kind = 0;
  int64_t playable = 0;        // frames that play (the samplers: frames less the tail)
  int64_t recordedBytes = -1;  // tapes: the recorded part; -1 when nothing is recorded
  bool loaded = false;         // the others: a sample was read from a file
  uint64_t tapeLays = 0;       // tapes: set-ups in the engine so far
  TStr fileName;
  TStr directory;  // where the file dialogs open
  std::vector<TSampleVoice> voices;
  TBeatLoopVoice beatLoop;
};
