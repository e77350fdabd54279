// WAV reading (header checks, conversion into a buffer layout) and 16-bit WAV writing.
#include "engine/wav_file.h"

#include <algorithm>
#include <array>
#include <climits>

#include "model/pcm16.h"
#include "platform/kernel/byte_source.h"
#include "platform/pstream/atomic_file.h"

namespace {

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagExtensible = 0xFFFE;
constexpr size_t kPcmFormatBytes = 16;         // the classic format record
constexpr size_t kExtensibleFormatBytes = 40;  // with the sub-format GUID at offset 24
// The PCM sub-format: tag 1 followed by the fixed tail of the audio GUIDs.
constexpr std::array<uint8_t, 16> kPcmSubFormat = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                   0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// Piece size bounds the stack buffer in ReadData; a stereo 16-bit file (4 bytes a frame) is read
// 2048 frames at a time.
constexpr size_t kPieceBytes = 8192;  // data is read in pieces of at most this many bytes
constexpr size_t kWritePieceFrames = 4096;
// RIFF id and size (8), "WAVEfmt " (8), format size and 16-byte record (20), "data" and its size
// (8), as WavHeader lays them out.
constexpr uint64_t kHeaderBytes = 44;

// One file sample as a 16-bit value: 8-bit samples are unsigned around 128.
float SampleAt(const uint8_t* p, int bits) {
  // Unsigned 8-bit scaled to the 16-bit range: 128 gives 0, 0 gives -32768, 255 gives 32512.
  if (bits == 8) return static_cast<float>(p[0] * 256 - 32768);
  // The 16-bit pattern is taken as signed, so 0xFFFF gives -1.
  return static_cast<float>(static_cast<int16_t>(LoadU16(p)));
}

// Stores one converted value (a whole number, or a half for a mixed stereo pair).
void Store(void* out, size_t index, float value, int bits) {
  if (bits == 16) {
    // The conversion truncates toward zero, so a mixed half such as 100.5 becomes 100 and -0.5
    // becomes 0.
    static_cast<int16_t*>(out)[index] = static_cast<int16_t>(value);
  } else {
    // Any layout other than 16 bits is written as float, scaled by kPcm16Step.
    static_cast<float*>(out)[index] = value * kPcm16Step;
  }
}

}  // namespace

TWavReader::TWavReader(IRiffReader* reader) : reader(reader) {}

TWavReader::~TWavReader() = default;

TWavFault TWavReader::ReadFormat(const TRiffChunk& form) {
  TRiffChunk chunk;
  if (!reader->Descend(form, RiffId("fmt "), chunk)) return TWavFault::kNoFormat;
  // The record is zeroed so that a short 16-byte record leaves the extensible fields zero. An
  // extensible tag is accepted only when all 40 bytes arrived and the sub-format matches.
  uint8_t record[kExtensibleFormatBytes] = {};
  const size_t got = reader->Read(record, sizeof record);
  if (got < kPcmFormatBytes) return TWavFault::kFormat;
  formatTag = LoadU16(record);
  info.channels = LoadU16(record + 2);
  info.rate = LoadU32(record + 4);
  info.bits = LoadU16(record + 14);
  const bool pcm =
      formatTag == kTagPcm || (formatTag == kTagExtensible && got >= kExtensibleFormatBytes &&
                               std::equal(kPcmSubFormat.begin(), kPcmSubFormat.end(), record + 24));
  if (!pcm) return TWavFault::kFormat;
  // Leaving the format chunk returns the reader to the form's level before ReadHeader looks for
  // the data chunk.
  if (!reader->Ascend(chunk)) return TWavFault::kFormat;
  return TWavFault::kNone;
}

TWavFault TWavReader::ReadHeader() {
  if (reader->Status() == TRiffStatus::kOpenFailed) return TWavFault::kOpen;
  TRiffChunk form;
  if (!reader->DescendForm(RiffId("WAVE"), form)) return TWavFault::kNotWave;
  if (const TWavFault fault = ReadFormat(form); fault != TWavFault::kNone) return fault;
  TRiffChunk data;
  if (!reader->Descend(form, RiffId("data"), data)) return TWavFault::kNoData;
  // Format faults are reported before data faults. Channels, rate and bits are judged only once a
  // non-empty data chunk exists.
  if (data.declaredSize == 0) return TWavFault::kEmpty;
  if (info.channels != 1 && info.channels != 2) return TWavFault::kChannels;
  if (info.rate == 0 || info.rate > static_cast<uint32_t>(INT32_MAX)) return TWavFault::kNotWave;
  if (info.bits != 8 && info.bits != 16) return TWavFault::kBits;
  dataBytes = data.declaredSize;
  // A trailing partial frame is dropped. For example, 10 declared bytes of stereo 16-bit give 2
  // frames, and 3 bytes give 0 frames, hence kEmpty.
  info.frames = dataBytes / (static_cast<uint64_t>(info.channels) * (info.bits / 8));
  if (info.frames == 0) return TWavFault::kEmpty;
  // Refused before the caller allocates anything for frames the file does not hold.
  if (data.IsTruncated()) return TWavFault::kShortData;
  return TWavFault::kNone;
}

// Needs a successful ReadHeader, so frameBytes is 1, 2 or 4. `out` must hold info.frames times
// layout.channels values of the layout's type.
TWavFault TWavReader::ReadData(void* out, TSampleLayout layout) {
  const int bytesPerSample = info.bits / 8;
  const size_t frameBytes = static_cast<size_t>(info.channels * bytesPerSample);
  const size_t pieceFrames = kPieceBytes / frameBytes;
  uint8_t piece[kPieceBytes];
  size_t index = 0;  // next sample of `out`
  for (uint64_t done = 0; done < info.frames;) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(pieceFrames, info.frames - done));
    // Read returns bytes, so a partial frame at the end is discarded. Frames already converted
    // stay in `out` even when kShortData follows.
    const size_t frames = reader->Read(piece, want * frameBytes) / frameBytes;
    for (size_t f = 0; f < frames; ++f) {
      const uint8_t* p = piece + f * frameBytes;
      const float left = SampleAt(p, info.bits);
      const float right = info.channels == 2 ? SampleAt(p + bytesPerSample, info.bits) : left;
      // A mono file into a stereo layout repeats each sample. Any other layout channel count is
      // treated as mono, where a stereo file is mixed to the average of its pair.
      if (layout.channels == 2) {
        Store(out, index++, left, layout.bits);
        Store(out, index++, right, layout.bits);
      } else {
        Store(out, index++, info.channels == 2 ? (left + right) * 0.5f : left, layout.bits);
      }
    }
    done += frames;
    if (frames < want) return TWavFault::kShortData;
  }
  return TWavFault::kNone;
}

TWavFault TWavReader::Close() {
  return reader->Close() ? TWavFault::kNone : TWavFault::kClose;
}

std::vector<std::string> WavReadMessages(TWavFault fault, const std::string& name) {
  switch (fault) {
    case TWavFault::kNone:
      return {};
    case TWavFault::kOpen:
      return {"Unable to open file " + name};
    case TWavFault::kNotWave:
      return {"The file " + name + " is not a waveform-audio file."};
    case TWavFault::kNoFormat:
      return {"File " + name + " has no FMT chunk."};
    case TWavFault::kFormat:
      return {"Unable to read format chunk in file " + name};
    case TWavFault::kNoData:
      return {"File " + name + " has no data chunk."};
    case TWavFault::kEmpty:
      return {"File " + name + " contains no data."};
    case TWavFault::kChannels:
      return {"Unable to open file " + name + ". Only 1-channel or 2-channel files can be read."};
    case TWavFault::kBits:
      return {"Unable to read file " + name + ". Only 8-bit or 16-bit files can be read."};
    case TWavFault::kMemory:
      return {"Not enough memory available for file " + name};
    case TWavFault::kShortData:
      // A short read yields two messages, so callers must show all of them.
      return {"Error reading file " + name + ". Could not read to end of data.",
              "Unable to read data chunk in file " + name};
    case TWavFault::kClose:
      return {"Unable to close file " + name};
  }
  // Reached only for a value outside the enumerators.
  return {};
}

std::string WavMonoWarning(const std::string& name) {
  return "The file " + name + " is mono. The same data is being loaded into both channels.";
}

std::string WavStereoWarning(const std::string& name) {
  return "The file " + name +
         " is stereo. Left and right channels are being mixed and loaded into one channel.";
}

std::string WavRateWarning(const std::string& name) {
  return "The sample rate in " + name +
         " is different from Zandorine's current rate and will be ignored. The file will be "
         "played instead at Zandorine's rate.";
}

// --- Writing -------------------------------------------------------------------------------

bool WavSizeFits(int channels, uint64_t frames) {
  // The RIFF size field holds data + 36, so the data bytes may be at most UINT32_MAX - 36, at 2
  // bytes a sample. That is 2147483629 samples, or 1073741814 stereo frames. A channel count of
  // zero or less is refused.
  const uint64_t limit = (uint64_t{UINT32_MAX} - (kHeaderBytes - 8)) / 2;
  return channels > 0 && frames <= limit / static_cast<uint64_t>(channels);
}

std::vector<uint8_t> WavHeader(uint32_t rate, int channels, uint64_t frames) {
  // WavSizeFits keeps this byte count, and data + 36 below, within 32 bits. For example, 1000
  // stereo frames give 4000 data bytes and a RIFF size of 4036.
  const uint32_t data = static_cast<uint32_t>(frames * static_cast<uint64_t>(channels) * 2);
  std::vector<uint8_t> h(kHeaderBytes);
  std::copy_n("RIFF", 4, h.begin());
  StoreU32(&h[4], data + 36);
  std::copy_n("WAVEfmt ", 8, h.begin() + 8);
  StoreU32(&h[16], 16);
  StoreU16(&h[20], kTagPcm);
  StoreU16(&h[22], static_cast<uint16_t>(channels));
  StoreU32(&h[24], rate);
  // Byte rate and block align assume 2 bytes a sample: 44100 Hz stereo gives 176400 and 4.
  StoreU32(&h[28], rate * static_cast<uint32_t>(channels) * 2);
  StoreU16(&h[32], static_cast<uint16_t>(channels * 2));
  StoreU16(&h[34], 16);
  std::copy_n("data", 4, h.begin() + 36);
  StoreU32(&h[40], data);
  return h;
}

TWavWriteFault WriteWavFile(const std::string& path, uint32_t rate, int channels, uint64_t frames,
                            const TWavFrameSource& source) {
  // The size check comes before the file is opened, so an oversized request creates nothing.
  if (!WavSizeFits(channels, frames)) return TWavWriteFault::kWrite;
  TAtomicFile file(path);
  if (file.Failed()) return TWavWriteFault::kOpen;
  const std::vector<uint8_t> header = WavHeader(rate, channels, frames);
  if (!file.Write(header.data(), header.size())) return TWavWriteFault::kWrite;
  // Both buffers are sized once for a full piece. The last piece uses only count frames of them.
  std::vector<int16_t> samples(kWritePieceFrames * static_cast<size_t>(channels));
  std::vector<uint8_t> bytes(samples.size() * 2);
  for (uint64_t done = 0; done < frames;) {
    const size_t count = static_cast<size_t>(std::min<uint64_t>(kWritePieceFrames, frames - done));
    const size_t values = count * static_cast<size_t>(channels);
    // The source fills count frames of interleaved samples, starting at frame `done`. A false
    // return stops the write with kWrite.
    if (!source(done, count, samples.data())) return TWavWriteFault::kWrite;
    // The cast keeps the sample's bit pattern, so -1 is stored as 0xFFFF.
    for (size_t i = 0; i < values; ++i) StoreU16(&bytes[2 * i], static_cast<uint16_t>(samples[i]));
    if (!file.Write(bytes.data(), 2 * values)) return TWavWriteFault::kWrite;
    done += count;
  }
  // Only a successful Commit turns the write into kNone; a failed Commit is reported as kClose.
  return file.Commit() ? TWavWriteFault::kNone : TWavWriteFault::kClose;
}

std::string WavWriteMessage(TWavWriteFault fault, const std::string& name) {
  switch (fault) {
    case TWavWriteFault::kNone:
      return {};
    case TWavWriteFault::kOpen:
      return "Failed to open file " + name;
    case TWavWriteFault::kWrite:
      return "Unable to write data to file " + name;
    case TWavWriteFault::kClose:
      return "Unable to close file " + name;
  }
  return {};
}
