// Writing object streams: one writer that encodes fields into a buffer and frames objects;
// a memory stream keeps the buffer, a file stream drains it into a TAtomicFile as it grows and
// patches object lengths that were already drained in place.
#include "platform/pstream/out_stream.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <memory>

#include "platform/kernel/byte_source.h"
#include "platform/pstream/atomic_file.h"

namespace {

// Stores the low 32 bits at p and the high 32 bits at p + 4.
void StoreU64(uint8_t* p, uint64_t v) {
  StoreU32(p, static_cast<uint32_t>(v));
  StoreU32(p + 4, static_cast<uint32_t>(v >> 32));
}

// Fields are encoded into `buffer` by Append, and a file stream drains it into the TAtomicFile
// each time it reaches kDrainBytes. Object lengths are unknown when an object begins, so
// BeginObject writes eight zero bytes and EndObject patches them, in the file or in the buffer
// depending on where they now are. The first failure sticks and later writes are dropped.
class TOutStream : public virtual IOutStream {
 public:
  // A memory stream when `file` is null.
  explicit TOutStream(std::unique_ptr<TAtomicFile> file, std::string backupPath = {})
      : file(std::move(file)), backupPath(std::move(backupPath)) {
    // A temporary file that could not be created fails the stream before the header is written;
    // Commit then never touches the target.
    if (this->file && this->file->Failed()) {
      SetFailed(this->file->Status(), this->file->SystemError());
      return;
    }
    // The magic and framing version that TInStream::ReadHeader checks.
    Append(kStreamMagic, sizeof kStreamMagic);
    WriteU32(kStreamFramingVersion);
  }

  bool Failed() const override { return status != TStreamStatus::kOk; }
  TStreamStatus Status() const override { return status; }
  int SystemError() const override { return systemError; }
  TStreamContext& Context() override { return context; }

  void BeginObject(const char* className, uint32_t version) override;
  void EndObject() override;

  void WriteU8(uint8_t value) override { Append(&value, 1); }
  void WriteI16(int16_t value) override {
    uint8_t b[2];
    StoreU16(b, static_cast<uint16_t>(value));
    Append(b, 2);
  }
  void WriteU32(uint32_t value) override {
    uint8_t b[4];
    StoreU32(b, value);
    Append(b, 4);
  }
  void WriteI32(int32_t value) override { WriteU32(static_cast<uint32_t>(value)); }
  void WriteF32(float value) override { WriteU32(std::bit_cast<uint32_t>(value)); }
  void WriteF64(double value) override {
    uint8_t b[8];
    StoreU64(b, std::bit_cast<uint64_t>(value));
    Append(b, 8);
  }
  void WriteString(std::string_view text) override;
  void WriteI16Array(const int16_t* values, size_t count) override {
    WriteArray(values, count, [](uint8_t* p, int16_t v) { StoreU16(p, static_cast<uint16_t>(v)); });
  }
  void WriteF32Array(const float* values, size_t count) override {
    WriteArray(values, count, [](uint8_t* p, float v) { StoreU32(p, std::bit_cast<uint32_t>(v)); });
  }
  void WriteU32Array(const uint32_t* values, size_t count) override {
    WriteArray(values, count, StoreU32);
  }

  bool Commit() override;
  void Destroy() override { delete this; }

 protected:
  std::vector<uint8_t> buffer;  // bytes not yet handed to the file (all of them in memory)

 private:
  static constexpr size_t kDrainBytes = 256 * 1024;

  // Absolute offset of the next byte, counting what has already gone to the file.
  uint64_t Position() const { return drained + buffer.size(); }
  void SetFailed(TStreamStatus why, int error = 0) {
    if (status != TStreamStatus::kOk) return;
    status = why;
    systemError = error;
  }
  void Append(const void* data, size_t n);
  void Drain();
  // Overwrites `n` already written bytes at `offset`, in the file or in the buffer.
  void Patch(uint64_t offset, const uint8_t* data, size_t n);
  void TakeFileStatus() { SetFailed(file->Status(), file->SystemError()); }
  template <class T, class Encode>
  void WriteArray(const T* values, size_t count, Encode encode);

  std::unique_ptr<TAtomicFile> file;
  std::string backupPath;
  uint64_t drained = 0;               // bytes already in the file
  bool finished = false;              // Commit was called: nothing more may be written
  std::vector<uint64_t> lengthSlots;  // offsets of the open objects' length fields
  TStreamStatus status = TStreamStatus::kOk;
  int systemError = 0;
  TStreamContext context;
};

class TMemoryOutStream : public TOutStream, public virtual IMemoryOutStream {
 public:
  TMemoryOutStream() : TOutStream(nullptr) {}
  const std::vector<uint8_t>& Data() const override { return buffer; }
};

void TOutStream::Append(const void* data, size_t n) {
  // Any write after Commit fails the stream with kBadData.
  if (finished) SetFailed(TStreamStatus::kBadData);
  if (Failed()) return;
  const auto* bytes = static_cast<const uint8_t*>(data);
  buffer.insert(buffer.end(), bytes, bytes + n);
  if (file && buffer.size() >= kDrainBytes) Drain();
}

void TOutStream::Drain() {
  // `drained` advances and the buffer clears even when the write fails, so Position stays
  // consistent; the failed status keeps Commit from replacing the target.
  if (!file->Write(buffer.data(), buffer.size())) TakeFileStatus();
  drained += buffer.size();
  buffer.clear();
}

void TOutStream::Patch(uint64_t offset, const uint8_t* data, size_t n) {
  if (Failed()) return;
  // Splits the range at `drained`: the part already in the file goes through WriteAt, and the rest
  // goes into the buffer. With drained 262144 and an 8-byte slot at 262140, four bytes go to the
  // file and four to buffer[0..3]. A memory stream has drained 0, so everything lands in the
  // buffer.
  const size_t inFile =
      offset < drained ? static_cast<size_t>(std::min<uint64_t>(n, drained - offset)) : 0;
  if (inFile && !file->WriteAt(offset, data, inFile)) TakeFileStatus();
  if (n > inFile)
    std::memcpy(buffer.data() + (offset + inFile - drained), data + inFile, n - inFile);
}

template <class T, class Encode>
void TOutStream::WriteArray(const T* values, size_t count, Encode encode) {
  constexpr size_t kPiece = 4096;
  uint8_t bytes[kPiece * sizeof(T)];
  // Stops at the first failure instead of encoding the rest for nothing.
  for (size_t done = 0; done < count && !Failed();) {
    const size_t n = std::min(kPiece, count - done);
    for (size_t i = 0; i < n; ++i) encode(bytes + i * sizeof(T), values[done + i]);
    Append(bytes, n * sizeof(T));
    done += n;
  }
}

void TOutStream::WriteString(std::string_view text) {
  if (text.size() > kMaxStringBytes) {
    SetFailed(TStreamStatus::kTooLarge);
    return;
  }
  // A u32 byte count followed by the bytes, with no terminator, as ReadString expects.
  WriteU32(static_cast<uint32_t>(text.size()));
  Append(text.data(), text.size());
}

void TOutStream::BeginObject(const char* className, uint32_t version) {
  const size_t nameLength = std::strlen(className);
  assert(nameLength <= kMaxClassNameBytes && version >= 1);
  // These checks also hold in builds without asserts, and the depth limit matches the reader's.
  if (lengthSlots.size() >= static_cast<size_t>(kMaxObjectDepth) ||
      nameLength > kMaxClassNameBytes || version == 0) {
    SetFailed(TStreamStatus::kBadData);
    return;
  }
  WriteString(className);
  WriteU32(version);
  // The position before the placeholder, so EndObject can measure the body from just after it.
  lengthSlots.push_back(Position());
  const uint8_t unknownLength[8] = {};
  Append(unknownLength, sizeof unknownLength);
}

void TOutStream::EndObject() {
  assert(!lengthSlots.empty() && "EndObject without BeginObject");
  if (lengthSlots.empty()) {
    SetFailed(TStreamStatus::kBadData);
    return;
  }
  const uint64_t slot = lengthSlots.back();
  lengthSlots.pop_back();
  uint8_t length[8];
  // The body length counts the bytes after the length field: a slot at 100 and a position of 140
  // give 32.
  StoreU64(length, Position() - (slot + sizeof length));
  Patch(slot, length, sizeof length);
}

bool TOutStream::Commit() {
  // A second Commit, or objects still open, fail the stream. A memory stream keeps its buffer for
  // Data(); a file stream drains the rest and commits the atomic file with the backup path.
  if (finished || !lengthSlots.empty()) SetFailed(TStreamStatus::kBadData);
  finished = true;
  if (!file) return !Failed();
  if (!Failed()) Drain();
  if (!Failed() && !file->Commit(backupPath)) TakeFileStatus();
  // A failed stream is never committed: the temporary file goes, the target stays.
  file.reset();
  return !Failed();
}

}  // namespace

IMemoryOutStream* NewMemoryOutStream() {
  return new TMemoryOutStream();
}

IOutStream* CreateFileOutStream(const std::string& path, const std::string& backupPath,
                                TLinkMode links) {
  // Never null: a file that could not be prepared shows up in Status() of the returned stream.
  return new TOutStream(std::make_unique<TAtomicFile>(path, links), backupPath);
}
