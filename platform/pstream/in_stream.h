// IInStream: reading a persistent object stream (see stream_common.h for the layout).
//
// The model reads its ensemble, instrument and macro files, clipboard and undo snapshots
// through it. Every read is checked against the end of the object being read (or of the stream
// outside any object) before anything is copied or allocated, so a hostile or truncated file can
// make a read fail but never read out of bounds or allocate more than the file holds. A failure
// is sticky: the stream records why (Status), every later read gives 0 or an empty text, and the
// caller asks Failed() at the points where it acts on what it read (before allocating by a
// count, at the end of a record) and turns the status into its own message.
//
// A stream belongs to one thread at a time. Standard library and POSIX only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/pstream/stream_common.h"

class IInStream {
 public:
  virtual bool Failed() const = 0;
  virtual TStreamStatus Status() const = 0;
  // The errno behind kOpenFailed or kReadFailed; 0 otherwise.
  virtual int SystemError() const = 0;
  // Marks the stream failed for a reason the caller found (a field out of range, a wrong
  // keyword). The first failure is kept; later reads stop. `why` must not be kOk.
  virtual void Fail(TStreamStatus why) = 0;

  // Stage, snapshot mode and the outside-wires flag for the records read from this stream.
  virtual TStreamContext& Context() = 0;

  // Enters the next object, which must be of class `className` with a class version from 1 to
  // `maxVersion`. Returns the object's class version, or 0 when the stream failed (kWrongClass,
  // kNewerClass, kBadData, kTruncated when the declared body runs past the enclosing end).
  virtual uint32_t BeginObject(const char* className, uint32_t maxVersion) = 0;
  // Leaves the innermost object. Its body must have been read exactly to its end; anything left
  // over means the record and the reader disagree (kBadData). Returns !Failed().
  virtual bool EndObject() = 0;

  // Fixed-size little-endian fields; 0 once the stream has failed.
  virtual uint8_t ReadU8() = 0;
  virtual int16_t ReadI16() = 0;
  virtual uint32_t ReadU32() = 0;
  virtual int32_t ReadI32() = 0;
  virtual float ReadF32() = 0;   // any bit pattern, NaN and infinities included
  virtual double ReadF64() = 0;  // idem
  // A count stored as u32; above `max` the stream fails with kBadData and 0 is returned.
  virtual uint32_t ReadCount(uint32_t max) = 0;
  // A string field; "" once failed. Its byte count is checked against what remains before the
  // text is allocated; a NUL inside fails with kBadData.
  virtual std::string ReadString() = 0;

  // True when `count` elements of `elementBytes` each remain in the current object; otherwise
  // the stream fails with kTruncated. Ask before allocating room for an array.
  virtual bool CanRead(uint64_t count, uint64_t elementBytes) = 0;
  // Arrays of little-endian values into caller memory of `count` elements. On failure the
  // elements not read are set to 0.
  virtual void ReadI16Array(int16_t* values, size_t count) = 0;
  virtual void ReadF32Array(float* values, size_t count) = 0;
  virtual void ReadU32Array(uint32_t* values, size_t count) = 0;
  // Steps over `bytes` bytes of the current object (fields of old layouts that are ignored).
  virtual void Skip(uint64_t bytes) = 0;
  // Bytes left in the innermost object, or in the stream outside any object; 0 once failed.
  virtual uint64_t Remaining() const = 0;

  virtual ~IInStream() = default;
  virtual void Destroy() = 0;
};

// A stream over a copy of `bytes` (moved in). Its header is checked at once: see Status().
// The caller holds the result in an IPtr<IInStream> or releases it with Destroy.
IInStream* NewMemoryInStream(std::vector<uint8_t> bytes);

// A stream over the regular file at `path`, read in pieces as the reader asks. The file is opened
// and its header checked at once: kOpenFailed (also for a directory or other non-regular file),
// kNotOurFormat or kNewerFormat show up in Status(). Never null.
IInStream* OpenFileInStream(const std::string& path);
