// IOutStream: writing a persistent object stream (see stream_common.h for the layout).
//
// The model writes its ensemble, instrument and macro files, clipboard and undo snapshots
// through it. The stream header is written when the stream is made; BeginObject/EndObject frame
// each record with its class name, class version and body length (patched in when the object
// ends, so objects may nest). A failure is sticky: Status says why and later writes do nothing.
//
// A file stream writes into a temporary file beside the target (TAtomicFile): Commit flushes it
// to disk and renames it over the target, so a failed or abandoned save (Destroy without Commit)
// leaves the original file exactly as it was. A memory stream keeps the bytes for the caller.
//
// A stream belongs to one thread at a time. Standard library and POSIX only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pstream/atomic_file.h"
#include "platform/pstream/stream_common.h"

class IOutStream {
 public:
  virtual bool Failed() const = 0;
  // kOk, kOpenFailed, kWriteFailed, kBackupFailed, kTooLarge or kBadData (framing misused:
  // nesting too deep, EndObject without BeginObject, Commit inside an object).
  virtual TStreamStatus Status() const = 0;
  // The errno behind kOpenFailed, kWriteFailed or kBackupFailed; 0 otherwise.
  virtual int SystemError() const = 0;

  // Stage, snapshot mode and the outside-wires flag for the records written to this stream.
  virtual TStreamContext& Context() = 0;

  // Starts an object of class `className` (at most kMaxClassNameBytes) with class version
  // `version` (at least 1); its fields follow until the matching EndObject.
  virtual void BeginObject(const char* className, uint32_t version) = 0;
  virtual void EndObject() = 0;

  // Fixed-size little-endian fields.
  virtual void WriteU8(uint8_t value) = 0;
  virtual void WriteI16(int16_t value) = 0;
  virtual void WriteU32(uint32_t value) = 0;
  virtual void WriteI32(int32_t value) = 0;
  virtual void WriteF32(float value) = 0;
  virtual void WriteF64(double value) = 0;
  // A string field: byte count and bytes. Above kMaxStringBytes the stream fails (kTooLarge).
  virtual void WriteString(std::string_view text) = 0;
  virtual void WriteI16Array(const int16_t* values, size_t count) = 0;
  virtual void WriteF32Array(const float* values, size_t count) = 0;
  virtual void WriteU32Array(const uint32_t* values, size_t count) = 0;

  // Completes the stream: every object must be closed. A file stream is flushed to disk and
  // renamed over its target (keeping the original under the backup name given at creation,
  // when there is one). True when the whole stream was written; once only.
  virtual bool Commit() = 0;

  virtual ~IOutStream() = default;
  virtual void Destroy() = 0;
};

// A stream that collects its bytes in memory.
class IMemoryOutStream : public virtual IOutStream {
 public:
  // Everything written so far, header included.
  virtual const std::vector<uint8_t>& Data() const = 0;
};

// A new memory stream, its header written. The caller holds it in an IPtr or calls Destroy.
IMemoryOutStream* NewMemoryOutStream();

// A new stream into a temporary file beside `path`, its header written; kOpenFailed shows in
// Status() when the temporary file cannot be made. `backupPath`: see TAtomicFile::Commit (empty:
// no backup); `links`: whether a link named `path` is followed or replaced (TAtomicFile). Never
// null; the target is replaced only by a successful Commit.
IOutStream* CreateFileOutStream(const std::string& path, const std::string& backupPath = {},
                                TLinkMode links = TLinkMode::kFollow);
