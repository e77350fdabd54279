// Byte sources: a memory copy, and a regular file read with pread through a window.
#include "platform/kernel/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Never fails and never touches `error`; callers keep offset + n within Size() as the interface
// requires.
class TMemorySource final : public IByteSource {
 public:
  explicit TMemorySource(std::vector<uint8_t> bytes) : bytes(std::move(bytes)) {}
  uint64_t Size() const override { return bytes.size(); }
  bool ReadAt(uint64_t offset, void* destination, size_t n, int&) override {
    // Skipped for zero bytes, since an empty vector's data() may be null and memcpy needs valid
    // pointers even then.
    if (n) std::memcpy(destination, bytes.data() + offset, n);
    return true;
  }
  bool Close() override { return true; }

 private:
  std::vector<uint8_t> bytes;
};

class TFileSource final : public IByteSource {
 public:
  static constexpr size_t kWindowBytes = 64 * 1024;

  TFileSource(int fd, uint64_t size) : fd(fd), size(size) {}
  ~TFileSource() override { Close(); }
  uint64_t Size() const override { return size; }

  bool ReadAt(uint64_t offset, void* destination, size_t n, int& error) override {
    auto* out = static_cast<uint8_t*>(destination);
    // Reads over half a window (32768 bytes) go straight to the caller, e.g. 40000 bytes bypass
    // the window while 100 bytes go through it.
    if (n > kWindowBytes / 2) return ReadFully(offset, out, n, error);
    // A read not wholly inside the window reloads it starting at `offset`, so a run of small
    // forward reads costs one pread per 64 KiB.
    if (offset < windowStart || offset + n > windowStart + windowFill) {
      window.resize(kWindowBytes);
      // Clipped to the bytes left in the file: size 100000 and offset 90000 give a fill of 10000,
      // still at least `n` when offset + n <= size.
      const size_t fill = static_cast<size_t>(std::min<uint64_t>(kWindowBytes, size - offset));
      if (!ReadFully(offset, window.data(), fill, error)) {
        // Emptied so no later read is served from a window that the failed pread partly overwrote.
        windowFill = 0;
        return false;
      }
      windowStart = offset;
      windowFill = fill;
    }
    std::memcpy(out, window.data() + (offset - windowStart), n);
    return true;
  }

  // Repeat calls return true without closing again. Afterwards every read misses the emptied
  // window and ReadFully reports EBADF; the destructor calls this too.
  bool Close() override {
    if (fd < 0) return true;
    const bool closed = close(fd) == 0;
    fd = -1;
    windowFill = 0;
    return closed;
  }

 private:
  // pread until `n` bytes are in; a file that ends early (it shrank while open) is an I/O error.
  bool ReadFully(uint64_t offset, uint8_t* out, size_t n, int& error) {
    if (fd < 0) {
      error = EBADF;
      return false;
    }
    while (n > 0) {
      const ssize_t got = pread(fd, out, n, static_cast<off_t>(offset));
      // An interrupted pread is retried; a return of 0 means the file ended before `n` bytes,
      // reported as EIO.
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        error = got < 0 ? errno : EIO;
        return false;
      }
      out += got;
      offset += static_cast<uint64_t>(got);
      n -= static_cast<size_t>(got);
    }
    return true;
  }

  int fd;
  uint64_t size;
  std::vector<uint8_t> window;
  uint64_t windowStart = 0;
  size_t windowFill = 0;
};

}  // namespace

std::unique_ptr<IByteSource> NewMemorySource(std::vector<uint8_t> bytes) {
  return std::make_unique<TMemorySource>(std::move(bytes));
}

std::unique_ptr<IByteSource> OpenFileSource(const std::string& path, int& error) {
  // Non-blocking, so that naming a FIFO cannot hang the open; regular files read as usual.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = errno;
    return nullptr;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    error = errno;
    close(fd);
    return nullptr;
  }
  // Only regular files pass, and their size is fixed from st_size here; a later shrink shows up as
  // EIO on read.
  if (!S_ISREG(info.st_mode)) {
    error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    close(fd);
    return nullptr;
  }
  return std::make_unique<TFileSource>(fd, static_cast<uint64_t>(info.st_size));
}
