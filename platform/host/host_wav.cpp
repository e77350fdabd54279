// zanhost's WAV reader and writer.
#include "platform/host/host_wav.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/kernel/byte_source.h"

namespace {

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagFloat = 3;
constexpr uint16_t kTagExtensible = 0xFFFE;
// The minimum "fmt " body: tag, channels, rate, byte rate, block align and bits.
constexpr size_t kFormatBytes = 16;
constexpr size_t kExtensibleBytes = 40;
constexpr size_t kSubFormatOffset = 24;  // the sub-format GUID's first two bytes: the tag
// 12 bytes of RIFF header, 8 of "fmt " chunk header, 16 of format body and 8 of "data" chunk
// header.
constexpr uint32_t kHeaderBytes = 44;

}  // namespace

bool THostWavReader::Open(const std::string& path, std::string& error) {
  riff.reset(OpenRiffFile(path));
  TRiffChunk form;
  TRiffChunk data;
  // Whether the open failed is checked on the returned object's status.
  if (riff->Status() == TRiffStatus::kOpenFailed) {
    error = "cannot open " + path + ": " + std::strerror(riff->SystemError());
    return false;
  }
  if (!riff->DescendForm(RiffId("WAVE"), form)) {
    error = path + " is not a WAV file";
    return false;
  }
  // The format must be known before the "data" chunk is sized in frames.
  if (!ReadFormat(form, error)) return false;
  if (!riff->Descend(form, RiffId("data"), data)) {
    error = path + " has no \"data\" chunk";
    return false;
  }
  if (data.IsTruncated()) {
    error = path + " is shorter than its \"data\" chunk says";
    return false;
  }
  // Trailing bytes of a partial frame are ignored: 1001 bytes of 16-bit stereo give 250 frames.
  frames = left = data.size / format.FrameBytes();
  return true;
}

// Tags 1 (16 bits) and 3 (32 bits), plain or as the extensible format's sub-format.
bool THostWavReader::ReadFormat(const TRiffChunk& form, std::string& error) {
  TRiffChunk chunk;
  if (!riff->Descend(form, RiffId("fmt "), chunk)) {
    error = "no \"fmt \" chunk";
    return false;
  }
  // Zero-filled and capped at the extensible size, so a short or plain chunk leaves the sub-format
  // bytes at zero.
  uint8_t body[kExtensibleBytes] = {};
  const size_t read = riff->Read(body, sizeof body);
  // Ascending past the chunk, however much of it was read, is what lets Descend then find "data".
  riff->Ascend(chunk);
  if (read < kFormatBytes) {
    error = "the \"fmt \" chunk is too short";
    return false;
  }
  uint16_t tag = LoadU16(body);
  // An extensible chunk shorter than 40 bytes keeps the tag 0xFFFE and is refused below.
  if (tag == kTagExtensible && read >= kExtensibleBytes) tag = LoadU16(body + kSubFormatOffset);
  format.channels = LoadU16(body + 2);
  format.rate = LoadU32(body + 4);
  const uint16_t bits = LoadU16(body + 14);
  if (!((tag == kTagPcm && bits == 16) || (tag == kTagFloat && bits == 32))) {
    error = "only 16-bit PCM and 32-bit float WAV files can be played through the plug-in";
    return false;
  }
  if (format.channels != 1 && format.channels != 2) {
    error = "only mono and stereo WAV files can be played through the plug-in";
    return false;
  }
  if (format.rate == 0) {
    error = "the WAV file gives a sample rate of 0";
    return false;
  }
  format.isFloat = tag == kTagFloat;
  return true;
}

uint32_t THostWavReader::Read(void* destination, uint32_t count) {
  const uint32_t wanted = uint32_t(std::min<uint64_t>(count, left));
  const size_t bytes = riff->Read(destination, size_t(wanted) * format.FrameBytes());
  const uint32_t got = uint32_t(bytes / format.FrameBytes());
  // A short read means the file ended early or failed, so left drops to 0 and the next Read
  // answers 0.
  left = got < wanted ? 0 : left - got;
  return got;
}

THostWavWriter::~THostWavWriter() {
  if (file) std::fclose(file);
}

bool THostWavWriter::Open(const std::string& target, const THostFormat& wanted,
                          std::string& error) {
  path = target;
  format = wanted;
  // "wb" truncates an existing file.
  file = std::fopen(path.c_str(), "wb");
  // The header goes in with a data size of 0 and is rewritten by Close with the real count.
  if (!file || !WriteHeader(0)) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool THostWavWriter::WriteHeader(uint64_t bytes) {
  uint8_t header[kHeaderBytes];
  // Clamped so the RIFF size (data + 36) fits in 32 bits; past 4 GiB both sizes saturate.
  const uint32_t data = uint32_t(std::min<uint64_t>(bytes, UINT32_MAX - kHeaderBytes));
  std::memcpy(header, "RIFF", 4);
  StoreU32(header + 4, data + kHeaderBytes - 8);
  std::memcpy(header + 8, "WAVEfmt ", 8);
  StoreU32(header + 16, kFormatBytes);
  StoreU16(header + 20, format.Tag());
  StoreU16(header + 22, uint16_t(format.channels));
  StoreU32(header + 24, format.rate);
  StoreU32(header + 28, format.rate * format.FrameBytes());
  StoreU16(header + 32, uint16_t(format.FrameBytes()));
  StoreU16(header + 34, format.BitsPerSample());
  std::memcpy(header + 36, "data", 4);
  StoreU32(header + 40, data);
  // Seeking to 0 overwrites the placeholder. After the first call, the position sits at byte 44,
  // where the frames follow.
  return std::fseek(file, 0, SEEK_SET) == 0 && std::fwrite(header, sizeof header, 1, file) == 1;
}

bool THostWavWriter::Write(const void* frames, uint32_t count) {
  const size_t bytes = size_t(count) * format.FrameBytes();
  // failed is sticky: after one bad write every later one is refused, so dataBytes counts only
  // whole writes.
  if (failed || std::fwrite(frames, 1, bytes, file) != bytes) {
    failed = true;
    return false;
  }
  dataBytes += bytes;
  return true;
}

bool THostWavWriter::Close(std::string& error) {
  // The header is rewritten only after clean writes, and the file is closed either way.
  const bool written = !failed && WriteHeader(dataBytes);
  const bool closed = std::fclose(file) == 0;
  file = nullptr;
  if (written && closed) return true;
  error = "cannot write " + path;
  return false;
}
