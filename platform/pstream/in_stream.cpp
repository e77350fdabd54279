// Reading object streams: a byte source (a memory copy or a file read through a window) under
// one reader that keeps the position, the stack of object ends and the sticky status.
#include "platform/pstream/in_stream.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/kernel/byte_source.h"

namespace {

// Every read goes through Take, which checks the request against Limit() before touching the
// source and zero-fills on failure. BeginObject pushes an end onto `ends`, narrowing Limit() until
// EndObject pops it. Once status leaves kOk, Take refuses everything, so a failed stream only
// yields zeros.
class TInStream : public virtual IInStream {
 public:
  // A stream over `source`; the header is checked at once.
  explicit TInStream(std::unique_ptr<IByteSource> source)
      : source(std::move(source)), size(this->source->Size()) {
    // A bad header does not throw. It leaves Status() at kNotOurFormat, kNewerFormat or a read
    // failure, and every later read then returns zero.
    ReadHeader();
  }
  // A stream whose file could not be opened.
  explicit TInStream(int openError) : status(TStreamStatus::kOpenFailed), systemError(openError) {}

  bool Failed() const override { return status != TStreamStatus::kOk; }
  TStreamStatus Status() const override { return status; }
  int SystemError() const override { return systemError; }
  // Only the first reason sticks; in a build without asserts a kOk argument changes nothing.
  void Fail(TStreamStatus why) override {
    assert(why != TStreamStatus::kOk);
    if (status == TStreamStatus::kOk) status = why;
  }
  TStreamContext& Context() override { return context; }

  uint32_t BeginObject(const char* className, uint32_t maxVersion) override;
  bool EndObject() override;

  uint8_t ReadU8() override {
    uint8_t b = 0;
    Take(&b, 1);
    return b;
  }
  int16_t ReadI16() override {
    uint8_t b[2] = {};
    Take(b, 2);
    // The bits are reinterpreted, not range-checked: the stored word 0xFFFE reads as -2.
    return static_cast<int16_t>(LoadU16(b));
  }
  uint32_t ReadU32() override {
    uint8_t b[4] = {};
    Take(b, 4);
    return LoadU32(b);
  }
  int32_t ReadI32() override { return static_cast<int32_t>(ReadU32()); }
  float ReadF32() override { return std::bit_cast<float>(ReadU32()); }
  double ReadF64() override {
    uint8_t b[8] = {};
    Take(b, 8);
    return std::bit_cast<double>(LoadU64(b));
  }
  uint32_t ReadCount(uint32_t max) override {
    const uint32_t count = ReadU32();
    if (count <= max) return count;
    Fail(TStreamStatus::kBadData);
    return 0;
  }
  std::string ReadString() override;

  bool CanRead(uint64_t count, uint64_t elementBytes) override;
  void ReadI16Array(int16_t* values, size_t count) override {
    ReadArray(values, count, [](const uint8_t* p) { return static_cast<int16_t>(LoadU16(p)); });
  }
  void ReadF32Array(float* values, size_t count) override {
    ReadArray(values, count, [](const uint8_t* p) { return std::bit_cast<float>(LoadU32(p)); });
  }
  void ReadU32Array(uint32_t* values, size_t count) override { ReadArray(values, count, LoadU32); }
  void Skip(uint64_t bytes) override {
    // CanRead with element size 1 checks `bytes` against what is left. When that fails, the
    // position stays where it was and the stream is truncated.
    if (CanRead(bytes, 1)) position += bytes;
  }
  // Limit() - position cannot underflow: Take and Skip only advance within Limit(), and
  // BeginObject only pushes ends within the enclosing one.
  uint64_t Remaining() const override { return Failed() ? 0 : Limit() - position; }

  void Destroy() override { delete this; }

 private:
  // The end of the innermost object, or of the stream.
  uint64_t Limit() const { return ends.empty() ? size : ends.back(); }
  void ReadHeader();
  // Copies the next `n` bytes to `destination`; on failure fills it with zeros.
  bool Take(void* destination, size_t n);
  // Decodes `count` elements of sizeof(T) bytes each, a piece at a time.
  template <class T, class Decode>
  void ReadArray(T* values, size_t count, Decode decode);

  std::unique_ptr<IByteSource> source;
  uint64_t size = 0;
  uint64_t position = 0;
  std::vector<uint64_t> ends;  // absolute end offsets of the objects entered, innermost last
  TStreamStatus status = TStreamStatus::kOk;
  int systemError = 0;
  TStreamContext context;
};

// The header is the magic bytes followed by a u32 framing version. A source shorter than the
// header is reported as kNotOurFormat rather than kTruncated, and framing 0 also counts as not
// ours.
void TInStream::ReadHeader() {
  uint8_t header[kStreamHeaderBytes];
  if (size < kStreamHeaderBytes) {
    Fail(TStreamStatus::kNotOurFormat);
    return;
  }
  if (!Take(header, sizeof header)) return;
  const uint32_t framing = LoadU32(header + sizeof kStreamMagic);
  if (std::memcmp(header, kStreamMagic, sizeof kStreamMagic) != 0 || framing == 0) {
    Fail(TStreamStatus::kNotOurFormat);
  } else if (framing > kStreamFramingVersion) {
    Fail(TStreamStatus::kNewerFormat);
  }
}

bool TInStream::Take(void* destination, size_t n) {
  // Written as n > Limit() - position so that a huge n cannot wrap position + n past the limit.
  // When the stream has already failed, Fail keeps the earlier reason.
  if (Failed() || n > Limit() - position) {
    Fail(TStreamStatus::kTruncated);
    std::memset(destination, 0, n);
    return false;
  }
  int error = 0;
  if (!source->ReadAt(position, destination, n, error)) {
    Fail(TStreamStatus::kReadFailed);
    // The source's errno is kept only when no earlier one was recorded.
    if (systemError == 0) systemError = error;
    std::memset(destination, 0, n);
    return false;
  }
  position += n;
  return true;
}

bool TInStream::CanRead(uint64_t count, uint64_t elementBytes) {
  if (Failed()) return false;
  const uint64_t left = Limit() - position;
  // Dividing instead of multiplying keeps count * elementBytes from overflowing. With 10 bytes
  // left, 3 four-byte elements fail because 10 / 4 is 2. A zero element size always passes.
  if (elementBytes != 0 && count > left / elementBytes) {
    Fail(TStreamStatus::kTruncated);
    return false;
  }
  return true;
}

template <class T, class Decode>
void TInStream::ReadArray(T* values, size_t count, Decode decode) {
  // Checked once up front, so inside the loop Take can only fail on a source read error. Then it
  // zero-fills, and every later piece decodes as zeros too.
  if (!CanRead(count, sizeof(T))) {
    std::fill(values, values + count, T{});
    return;
  }
  constexpr size_t kPiece = 4096;
  uint8_t bytes[kPiece * sizeof(T)];
  for (size_t done = 0; done < count;) {
    const size_t n = std::min(kPiece, count - done);
    Take(bytes, n * sizeof(T));  // zeros after a read error
    for (size_t i = 0; i < n; ++i) values[done + i] = decode(bytes + i * sizeof(T));
    done += n;
  }
}

std::string TInStream::ReadString() {
  const uint32_t length = ReadU32();
  if (Failed()) return {};
  // The length is checked against kMaxStringBytes and then against what remains before the string
  // is allocated, so a forged length costs no memory.
  if (length > kMaxStringBytes) {
    Fail(TStreamStatus::kBadData);
    return {};
  }
  if (!CanRead(length, 1)) return {};
  std::string text(length, '\0');
  if (!Take(text.data(), length)) return {};
  if (text.find('\0') != std::string::npos) {
    Fail(TStreamStatus::kBadData);
    return {};
  }
  return text;
}

// Reads the framing that TOutStream::BeginObject writes: u32 name length, name bytes, u32 class
// version, u64 body length. The name length must be checked before Take because `name` holds only
// kMaxClassNameBytes bytes; the depth limit bounds `ends`.
uint32_t TInStream::BeginObject(const char* className, uint32_t maxVersion) {
  if (Failed()) return 0;
  if (ends.size() >= static_cast<size_t>(kMaxObjectDepth)) {
    Fail(TStreamStatus::kBadData);
    return 0;
  }
  const uint32_t nameLength = ReadU32();
  if (Failed()) return 0;
  if (nameLength > kMaxClassNameBytes) {
    Fail(TStreamStatus::kWrongClass);
    return 0;
  }
  char name[kMaxClassNameBytes];
  if (!Take(name, nameLength)) return 0;
  if (std::string_view(name, nameLength) != className) {
    Fail(TStreamStatus::kWrongClass);
    return 0;
  }
  const uint32_t version = ReadU32();
  uint8_t lengthBytes[8] = {};
  Take(lengthBytes, 8);
  if (Failed()) return 0;
  if (version == 0) {
    Fail(TStreamStatus::kBadData);
    return 0;
  }
  if (version > maxVersion) {
    Fail(TStreamStatus::kNewerClass);
    return 0;
  }
  const uint64_t bodyLength = LoadU64(lengthBytes);
  // Checking the body against the enclosing limit keeps every inner end within the outer one.
  if (bodyLength > Limit() - position) {
    Fail(TStreamStatus::kTruncated);
    return 0;
  }
  ends.push_back(position + bodyLength);
  return version;
}

bool TInStream::EndObject() {
  if (Failed()) return false;
  assert(!ends.empty() && "EndObject without BeginObject");
  // The body must be consumed exactly; a reader that ignores trailing fields has to Skip them
  // first.
  if (ends.empty() || position != ends.back()) {
    Fail(TStreamStatus::kBadData);
    return false;
  }
  ends.pop_back();
  return true;
}

}  // namespace

IInStream* NewMemoryInStream(std::vector<uint8_t> bytes) {
  return new TInStream(NewMemorySource(std::move(bytes)));
}

IInStream* OpenFileInStream(const std::string& path) {
  int error = 0;
  std::unique_ptr<IByteSource> source = OpenFileSource(path, error);
  // On open failure the stream still exists, carrying kOpenFailed and the errno, so callers never
  // test for null.
  return source ? new TInStream(std::move(source)) : new TInStream(error);
}
