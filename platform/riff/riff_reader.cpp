// The RIFF chunk walker over a file (positioned reads) or a byte buffer.
#include "platform/riff/riff_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/kernel/byte_source.h"

namespace {

constexpr uint32_t kRiff = RiffId("RIFF");
constexpr uint32_t kList = RiffId("LIST");
constexpr uint64_t kHeaderBytes = 8;  // chunk id and size
constexpr uint64_t kFormTypeBytes = 4;

class TRiffReader : public virtual IRiffReader {
 public:
  explicit TRiffReader(std::unique_ptr<IByteSource> source)
      : source(std::move(source)), fileSize(this->source->Size()) {}
  // A reader whose file could not be opened.
  explicit TRiffReader(int openError) : status(TRiffStatus::kOpenFailed), error(openError) {}

  TRiffStatus Status() const override { return status; }
  int SystemError() const override { return error; }
  uint64_t FileSize() const override { return fileSize; }

  bool DescendForm(uint32_t formType, TRiffChunk& form) override;
  bool Descend(const TRiffChunk& parent, uint32_t id, TRiffChunk& chunk) override;
  size_t Read(void* destination, size_t bytes) override;
  bool Ascend(const TRiffChunk& chunk) override;
  bool Close() override;
  void Destroy() override { delete this; }

 private:
  bool Fail(TRiffStatus why) {
    status = why;
    return false;
  }
  // Reads `n` bytes at `offset` when they lie within the file; false otherwise.
  bool ReadExact(uint64_t offset, void* destination, size_t n);

  std::unique_ptr<IByteSource> source;  // null when the file could not be opened or is closed
  uint64_t fileSize = 0;
  TRiffStatus status = TRiffStatus::kOk;
  int error = 0;
  bool hasCurrent = false;  // a chunk has been descended into and not yet ascended from
  uint64_t position = 0;    // read position in the file
  uint64_t currentEnd = 0;  // end of the current chunk's body as far as the file holds it
};

bool TRiffReader::ReadExact(uint64_t offset, void* destination, size_t n) {
  if (offset > fileSize || n > fileSize - offset) return false;
  int readError = 0;
  if (source->ReadAt(offset, destination, n, readError)) return true;
  error = readError;
  return Fail(TRiffStatus::kReadFailed);
}

bool TRiffReader::DescendForm(uint32_t formType, TRiffChunk& form) {
  if (!source) return Fail(TRiffStatus::kOpenFailed);
  uint8_t header[kHeaderBytes + kFormTypeBytes];
  if (!ReadExact(0, header, sizeof header)) {
    return status == TRiffStatus::kReadFailed ? false : Fail(TRiffStatus::kNotRiff);
  }
  const uint32_t id = LoadU32(header);
  if (id == RiffId("RIFX")) return Fail(TRiffStatus::kBigEndian);
  if (id == RiffId("RF64")) return Fail(TRiffStatus::kRf64);
  const uint32_t declared = LoadU32(header + 4);
  if (id != kRiff || declared < kFormTypeBytes) return Fail(TRiffStatus::kNotRiff);
  if (LoadU32(header + 8) != formType) return Fail(TRiffStatus::kWrongForm);
  form = TRiffChunk{id, formType, declared, std::min<uint64_t>(declared, fileSize - kHeaderBytes),
                    kHeaderBytes};
  hasCurrent = true;
  position = form.bodyOffset + kFormTypeBytes;
  currentEnd = form.bodyOffset + form.size;
  status = TRiffStatus::kOk;
  return true;
}

bool TRiffReader::Descend(const TRiffChunk& parent, uint32_t id, TRiffChunk& chunk) {
  if (!source) return Fail(TRiffStatus::kOpenFailed);
  if (parent.formType == 0 || parent.size < kFormTypeBytes) return Fail(TRiffStatus::kNotFound);
  const uint64_t end = parent.bodyOffset + parent.size;
  // Each step is at least 8 bytes, so the walk ends; a header that does not fit ends it early.
  for (uint64_t at = parent.bodyOffset + kFormTypeBytes; at + kHeaderBytes <= end;) {
    uint8_t header[kHeaderBytes];
    if (!ReadExact(at, header, sizeof header)) return false;
    const uint32_t declared = LoadU32(header + 4);
    const uint64_t body = at + kHeaderBytes;
    if (LoadU32(header) == id) {
      TRiffChunk found{id, 0, declared, std::min<uint64_t>(declared, end - body), body};
      uint64_t start = body;
      if ((id == kRiff || id == kList) && found.size >= kFormTypeBytes) {
        uint8_t type[kFormTypeBytes];
        if (!ReadExact(body, type, sizeof type)) return false;
        found.formType = LoadU32(type);
        start += kFormTypeBytes;
      }
      chunk = found;
      hasCurrent = true;
      position = start;
      currentEnd = body + found.size;
      status = TRiffStatus::kOk;
      return true;
    }
    at = body + declared + (declared & 1u);  // bodies of odd size carry a pad byte
  }
  return Fail(TRiffStatus::kNotFound);
}

size_t TRiffReader::Read(void* destination, size_t bytes) {
  if (!source || !hasCurrent || position >= currentEnd) return 0;
  const size_t n = static_cast<size_t>(std::min<uint64_t>(bytes, currentEnd - position));
  if (!ReadExact(position, destination, n)) return 0;
  position += n;
  return n;
}

bool TRiffReader::Ascend(const TRiffChunk& chunk) {
  if (!source) return Fail(TRiffStatus::kOpenFailed);
  const uint64_t padded = uint64_t{chunk.declaredSize} + (chunk.declaredSize & 1u);
  position = std::min(chunk.bodyOffset + padded, fileSize);
  hasCurrent = false;
  return true;
}

bool TRiffReader::Close() {
  if (!source) return status != TRiffStatus::kOpenFailed;
  const bool closed = source->Close();
  source.reset();
  hasCurrent = false;
  return closed;
}

}  // namespace

IRiffReader* OpenRiffFile(const std::string& path) {
  int error = 0;
  std::unique_ptr<IByteSource> source = OpenFileSource(path, error);
  return source ? new TRiffReader(std::move(source)) : new TRiffReader(error);
}

IRiffReader* NewRiffMemoryReader(std::vector<uint8_t> bytes) {
  return new TRiffReader(NewMemorySource(std::move(bytes)));
}
