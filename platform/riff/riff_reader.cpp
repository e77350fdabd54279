// The RIFF chunk walker over a file (positioned reads) or a byte buffer.
#include "platform/riff/riff_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace {

constexpr uint32_t kRiff = RiffId("RIFF");
constexpr uint32_t kList = RiffId("LIST");
constexpr uint64_t kHeaderBytes = 8;  // chunk id and size
constexpr uint64_t kFormTypeBytes = 4;

uint32_t LoadU32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Positioned reads from a source whose size is known when it is opened.
class TRiffSource {
 public:
  virtual ~TRiffSource() = default;
  virtual uint64_t Size() const = 0;
  // Copies `n` bytes from `offset` (within Size(), the caller checks); false on an I/O error.
  virtual bool ReadAt(uint64_t offset, void* destination, size_t n, int& error) = 0;
  virtual bool Close() { return true; }
};

class TMemorySource : public TRiffSource {
 public:
  explicit TMemorySource(std::vector<uint8_t> bytes) : bytes(std::move(bytes)) {}
  uint64_t Size() const override { return bytes.size(); }
  bool ReadAt(uint64_t offset, void* destination, size_t n, int&) override {
    if (n) std::memcpy(destination, bytes.data() + offset, n);
    return true;
  }

 private:
  std::vector<uint8_t> bytes;
};

class TFileSource : public TRiffSource {
 public:
  TFileSource(int fd, uint64_t size) : fd(fd), size(size) {}
  ~TFileSource() override { Close(); }
  uint64_t Size() const override { return size; }

  bool ReadAt(uint64_t offset, void* destination, size_t n, int& error) override {
    auto* out = static_cast<uint8_t*>(destination);
    while (n > 0) {
      const ssize_t got = pread(fd, out, n, static_cast<off_t>(offset));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {  // an error, or the file shrank while open
        error = got < 0 ? errno : EIO;
        return false;
      }
      out += got;
      offset += static_cast<uint64_t>(got);
      n -= static_cast<size_t>(got);
    }
    return true;
  }

  bool Close() override {
    if (fd < 0) return true;
    const bool closed = close(fd) == 0;
    fd = -1;
    return closed;
  }

 private:
  int fd;
  uint64_t size;
};

class TRiffReader : public virtual IRiffReader {
 public:
  explicit TRiffReader(std::unique_ptr<TRiffSource> source)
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

  std::unique_ptr<TRiffSource> source;  // null when the file could not be opened or is closed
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
  // Non-blocking, so that naming a FIFO cannot hang the open; regular files read as usual.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return new TRiffReader(errno);
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    const int statError = errno;
    close(fd);
    return new TRiffReader(statError);
  }
  if (!S_ISREG(info.st_mode)) {
    close(fd);
    return new TRiffReader(S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
  }
  return new TRiffReader(std::make_unique<TFileSource>(fd, static_cast<uint64_t>(info.st_size)));
}

IRiffReader* NewRiffMemoryReader(std::vector<uint8_t> bytes) {
  return new TRiffReader(std::make_unique<TMemorySource>(std::move(bytes)));
}
