// IByteSource: positioned reads from bytes whose size is known when they are opened: a copy in
// memory, or a regular file read through a window, so that the many small fields of a record
// cost no system call each (large reads go straight into the caller's memory).
//
// The readers of structure files and RIFF files sit on it. One thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IByteSource {
 public:
  virtual ~IByteSource() = default;
  virtual uint64_t Size() const = 0;
  // Copies `n` bytes from `offset` (offset + n <= Size(), the caller checks). False on an I/O
  // error (a file that shrank while open counts as one), with errno in `error`.
  virtual bool ReadAt(uint64_t offset, void* destination, size_t n, int& error) = 0;
  // Closes the file at once; false when closing reported an error. Reads fail afterwards.
  virtual bool Close() = 0;
};

std::unique_ptr<IByteSource> NewMemorySource(std::vector<uint8_t> bytes);
// Opens the regular file `path`; null with errno in `error` when it cannot be opened (a
// directory gives EISDIR, any other kind of file EINVAL). A FIFO cannot hang the open.
std::unique_ptr<IByteSource> OpenFileSource(const std::string& path, int& error);

// Little-endian loads from and stores to unaligned bytes.
inline uint16_t LoadU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
inline uint32_t LoadU32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
inline uint64_t LoadU64(const uint8_t* p) {
  return uint64_t{LoadU32(p)} | uint64_t{LoadU32(p + 4)} << 32;
}
inline void StoreU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void StoreU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
