// IRiffReader: walking the chunks of a RIFF file (WAV files) held in a file or a byte buffer.
//
// The WAV reader descends into the outer "RIFF" form of type "WAVE", then into its "fmt " and
// "data" chunks, reads their bodies and ascends out of them. The walker treats its input as
// hostile: every size is checked against what the file really holds, so a read never passes
// the end of the chunk it belongs to, and a declared size larger than the file shows up as a
// truncated chunk (TRiffChunk::IsTruncated) before the caller allocates anything for it.
//
// What it accepts:
// - chunks in any order: Descend searches its parent from the start, skipping chunks it does not
//   know ("LIST", "fact", ...) wherever they stand;
// - the pad byte after every odd-sized chunk;
// - chunks longer than the caller reads (a "fmt " chunk of 18 or 40 bytes): Ascend skips the rest;
// - a form size larger than the file (clamped to the file); the search ends at a chunk header
//   that does not fit before the end of its parent.
// What it refuses: big-endian "RIFX" files and 64-bit "RF64" files (their own statuses), and
// anything that does not start with a "RIFF" header.
//
// One thread at a time. Standard library and POSIX only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The little-endian chunk id of a four-character code: RiffId("fmt ").
constexpr uint32_t RiffId(const char (&code)[5]) {
  return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 |
         uint32_t(uint8_t(code[2])) << 16 | uint32_t(uint8_t(code[3])) << 24;
}

// One chunk found by the walker. Offsets are from the start of the file.
struct TRiffChunk {
  uint32_t id = 0;
  // The form type of a "RIFF" or "LIST" chunk (its first four body bytes); 0 for other chunks.
  uint32_t formType = 0;
  // The size field as stored in the chunk header.
  uint32_t declaredSize = 0;
  // Bytes of the body really present: the declared size, cut to the end of the parent (for the
  // outer form: to the end of the file).
  uint64_t size = 0;
  // Where the body starts (for "RIFF" and "LIST": where the form type stands).
  uint64_t bodyOffset = 0;

  // The chunk declares more bytes than its parent (or the file) holds.
  bool IsTruncated() const { return size < declaredSize; }
};

enum class TRiffStatus {
  kOk,
  kOpenFailed,  // the file could not be opened, or is not a regular file (SystemError says why)
  kNotRiff,     // no "RIFF" header (also a file shorter than one)
  kBigEndian,   // a "RIFX" file
  kRf64,        // an "RF64" file
  kWrongForm,   // a RIFF file of another form type
  kNotFound,    // no chunk of that id in the parent
  kReadFailed,  // the file could not be read (SystemError says why)
};

class IRiffReader {
 public:
  // The reason of the last failed operation (kOk when none failed yet); kOpenFailed right after
  // a failed open, in which case every operation fails.
  virtual TRiffStatus Status() const = 0;
  // The errno behind kOpenFailed or kReadFailed; 0 otherwise.
  virtual int SystemError() const = 0;
  virtual uint64_t FileSize() const = 0;

  // Enters the outer form, which must be a little-endian "RIFF" of type `formType`
  // (RiffId("WAVE")). Reading then continues after the form type.
  virtual bool DescendForm(uint32_t formType, TRiffChunk& form) = 0;
  // Finds the first chunk with id `id` among the children of `parent` (a form or "LIST" chunk),
  // searching from the parent's first child. On success `chunk` describes it, it becomes the
  // current chunk, and reading starts at its body (after the form type of a "LIST"); on failure
  // the current chunk and position stay as they were.
  virtual bool Descend(const TRiffChunk& parent, uint32_t id, TRiffChunk& chunk) = 0;
  // Reads up to `bytes` bytes of the current chunk's body from the read position; fewer at the
  // end of the body (as far as the file holds it) or on a read error (kReadFailed). Returns the
  // number of bytes read; 0 when no chunk is current.
  virtual size_t Read(void* destination, size_t bytes) = 0;
  // Leaves `chunk`: the read position moves past it and its pad byte, and no chunk is current
  // until the next Descend. False only when no file is open.
  virtual bool Ascend(const TRiffChunk& chunk) = 0;
  // Closes the file; false when closing failed. Later operations fail.
  virtual bool Close() = 0;

  virtual ~IRiffReader() = default;
  virtual void Destroy() = 0;
};

// A reader of the file at `path`; on failure Status() is kOpenFailed. Never null. The caller
// holds it in an IPtr<IRiffReader> or releases it with Destroy.
IRiffReader* OpenRiffFile(const std::string& path);
// A reader of `bytes` (moved in). Never null.
IRiffReader* NewRiffMemoryReader(std::vector<uint8_t> bytes);
