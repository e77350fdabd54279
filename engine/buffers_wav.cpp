// TSampleBuffer: reading and writing WAV files, and the "Import WAV" and "Export WAV" commands.
//
// A read never harms what the buffer holds: the file is decoded into a new block outside the
// engine lock, and only a complete read is swapped in, under the lock. The trial allocation
// therefore counts the whole new block, beside the old one. Messages are collected and shown
// once the lock is free: a message box under the engine lock would stop the audio.
#include <cassert>
#include <cstring>
#include <string>

#include "base/errors.h"
#include "engine/buffer_events.h"
#include "engine/buffers_sample.h"
#include "engine/wav_file.h"
#include "model/files.h"
#include "model/pcm16.h"
#include "model/smodul.h"
#include "model/views.h"

namespace {

// Shows each message in a box of `caption`. Never under the engine lock.
void ShowMessages([[maybe_unused]] const TEngineCore& core, const std::vector<TStr>& messages,
                  const char* caption) {
  assert(!core.lock.IsHeldByThisThread() && "no message box under the engine lock");
  for (const TStr& text : messages) MsgBoxCaption(text, caption);
}

}  // namespace

bool TSampleBuffer::ReadWav(const TStr& name, bool report) {
  std::vector<TStr> messages;
  const bool read = ReadWavMessages(name, messages);
  if (report) ShowMessages(Core(), messages, kWavImportCaption);
  return read;
}

bool TSampleBuffer::ReadWavMessages(const TStr& name, std::vector<TStr>& messages) {
  const std::string path = name.CStr();
  TWavReader reader(OpenRiffFile(path));
  TWavFault fault = reader.ReadHeader();
  const TWavInfo& info = reader.Info();
  int64_t blockFrames = 0;
  if (fault == TWavFault::kNone) {
    if (info.channels == 1 && channels == 2) messages.emplace_back(WavMonoWarning(path).c_str());
    if (info.channels == 2 && channels == 1) messages.emplace_back(WavStereoWarning(path).c_str());
    if (IsTape() && static_cast<double>(info.rate) != static_cast<double>(Core().rates.rate)) {
      messages.emplace_back(WavRateWarning(path).c_str());
    }
    const uint64_t tail = HasTail() ? kSampleTail : 0;
    const bool fits = info.frames <= static_cast<uint64_t>(kMaxBufferFrames) - tail;
    blockFrames = fits ? static_cast<int64_t>(info.frames + tail) : 0;
    if (!fits || !CanAllocateNewBlock(blockFrames)) fault = TWavFault::kMemory;
  }
  IPtr<IFlexMem> block;
  if (fault == TWavFault::kNone) {
    try {
      block = NewBlock(blockFrames);
    } catch (int) {
      fault = TWavFault::kMemory;
    }
  }
  if (fault == TWavFault::kNone) fault = reader.ReadData(block->WindowStart(), {bits, channels});
  if (const TWavFault closed = reader.Close(); fault == TWavFault::kNone) fault = closed;

  if (fault == TWavFault::kNone) {
    TakeReadBlock(block, blockFrames, static_cast<int64_t>(info.frames),
                  static_cast<int>(info.rate), name);
  } else if (!BlockData(0)) {
    // Nothing was held before: the buffer gets its silent default.
    TAudioLockGuard lock(Core());
    SetLength(kEmptySampleFrames);
  }
  for (const std::string& text : WavReadMessages(fault, path)) messages.emplace_back(text.c_str());
  return fault == TWavFault::kNone;
}

void TSampleBuffer::TakeReadBlock(IPtr<IFlexMem>& block, int64_t blockFrames, int64_t fileFrames,
                                  int fileRate, const TStr& name) {
  IPtr<IFlexMem> old;  // released after the lock, once no routine can reach it
  TAudioLockGuard lock(Core());
  if (blocks.empty()) blocks.emplace_back();
  old = std::move(blocks.front());
  blocks.resize(1);
  blocks.front() = std::move(block);
  frames = blockFrames;
  playable = fileFrames;
  rate = fileRate;
  if (IsTape()) {
    recordedBytes = fileFrames * BytesPerFrame();
  } else {
    loaded = true;
  }
  fileName = name;
  beatLoop = {};  // a loop of the old block is gone with it
  Setup();
  SendLength();
}

TSampleBuffer::TExportData TSampleBuffer::BeginExport() {
  assert(IsLocked() && "an export begins under the engine lock");
  UpdateRecordedEnd();
  TExportData exported;
  exported.data = BlockData(0);
  const bool held = IsTape() ? recordedBytes > 0 : loaded;
  if (!exported.data || !held) return exported;
  exported.frames = static_cast<uint64_t>(DataBytes() / BytesPerFrame());
  const CtrlSourceRec* record = Runtime();
  exported.inEngine = record != nullptr;
  exported.lays = tapeLays;
  exported.recordings = record ? Core().list.noiseSeed[record->entry] : 0;
  return exported;
}

bool TSampleBuffer::ExportIntact(const TExportData& exported, int64_t firstByte) const {
  // Only a recording writes into sample memory.
  if (!IsTape()) return true;
  const CtrlSourceRec* record = Runtime();
  if (tapeLays != exported.lays || (record != nullptr) != exported.inEngine) return false;
  if (!record) return true;
  const uint32_t started = Core().list.noiseSeed[record->entry] - exported.recordings;
  if (started == 0) return true;
  if (started > 1) return false;
  // One recording since, from the tape start: it has written up to where it stands (or
  // stopped).
  float* const* slots = BufferSlots(Core(), record->entry, 0);
  const float* reach = slots[kTapeRecord] ? slots[kTapeRecord] : slots[kTapeRecordedEnd];
  return reach && reinterpret_cast<const char*>(reach) - static_cast<const char*>(exported.data) <=
                      firstByte;
}

bool TSampleBuffer::ReadExport(const TExportData& exported, uint64_t first, size_t count,
                               int16_t* out) const {
  const size_t from = static_cast<size_t>(first) * static_cast<size_t>(channels);
  const size_t values = count * static_cast<size_t>(channels);
  TAudioLockGuard lock(Core());
  if (first + count > exported.frames) return false;
  if (!ExportIntact(exported, static_cast<int64_t>(first) * BytesPerFrame())) return false;
  if (bits == 16) {
    std::memcpy(out, static_cast<const int16_t*>(exported.data) + from, values * sizeof(int16_t));
  } else {
    const float* samples = static_cast<const float*>(exported.data) + from;
    for (size_t i = 0; i < values; ++i) out[i] = FloatToPcm16(samples[i]);
  }
  return true;
}

bool TSampleBuffer::WriteWav(const TStr& name) {
  TExportData exported;
  {
    TAudioLockGuard lock(Core());
    exported = BeginExport();
  }
  if (exported.frames == 0) return false;
  const uint32_t fileRate = static_cast<uint32_t>(IsTape() ? Core().rates.rate : rate);
  // The block stays while this thread writes (only this thread replaces or frees it); a tape
  // may be recorded anew meanwhile, which ReadExport notices.
  const TWavFrameSource source = [this, &exported](uint64_t first, size_t n, int16_t* out) {
    return ReadExport(exported, first, n, out);
  };
  const std::string path = name.CStr();
  const TWavWriteFault fault = WriteWavFile(path, fileRate, channels, exported.frames, source);
  if (fault != TWavWriteFault::kNone) {
    ShowMessages(Core(), {TStr(WavWriteMessage(fault, path).c_str())}, kWavExportCaption);
    return false;
  }
  fileName = name;
  return true;
}

void TSampleBuffer::ImportWav() {
  TStr path;
  TFileKind fileKind = kFileWave;
  if (!OpenFileDialog("Import WAV", directory, fileKind, path)) return;
  std::vector<TStr> messages;
  const bool read = ReadWavMessages(path, messages);
  if (read) {
    TAudioLockGuard lock(Core());
    StoreLengthInModule();
  }
  ShowMessages(Core(), messages, kWavImportCaption);
  if (read) Module().GetCtrlWnd().UpdateControl();
}

void TSampleBuffer::ExportWav() {
  if (!HasData()) {
    ShowMessages(Core(), {TStr("Tapedeck contains no data")}, kWavExportCaption);
    return;
  }
  TStr path = fileName;
  TFileKind fileKind = kFileWave;
  if (!SaveFileDialog("Export WAV", directory, fileKind, path)) return;
  WriteWav(path);
}
