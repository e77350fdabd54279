// WAV files as byte arrays for the tests: chunks, a file of any format and chunk layout, and a
// scratch folder to put them in.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace wav_bytes {

using TBytes = std::vector<uint8_t>;

inline void Put16(TBytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(TBytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A chunk with its header; `declared` replaces the size field (default: the body's size).
// Odd bodies get their pad byte.
inline TBytes Chunk(const char (&id)[5], const TBytes& body, int64_t declared = -1) {
  TBytes c(id, id + 4);
  Put32(c, static_cast<uint32_t>(declared >= 0 ? declared : static_cast<int64_t>(body.size())));
  c.insert(c.end(), body.begin(), body.end());
  if (body.size() % 2) c.push_back(0);
  return c;
}

// The format record: tag, channels, rate, bytes per second, block align, bits, then `extra`
// bytes (a longer "fmt " chunk).
inline TBytes Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                     const TBytes& extra = {}) {
  TBytes f;
  Put16(f, tag);
  Put16(f, channels);
  Put32(f, rate);
  Put32(f, rate * channels * ((bits + 7) / 8));
  Put16(f, channels * ((bits + 7) / 8));
  Put16(f, bits);
  f.insert(f.end(), extra.begin(), extra.end());
  return f;
}

// The extensible format's tail (size 22, valid bits, channel mask, sub-format GUID) with the
// sub-format tag `subTag`.
inline TBytes ExtensibleTail(uint16_t subTag, uint16_t bits) {
  TBytes t;
  Put16(t, 22);
  Put16(t, bits);
  Put32(t, 0);
  Put16(t, subTag);
  const uint8_t guid[] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                          0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  t.insert(t.end(), guid, guid + sizeof guid);
  return t;
}

inline TBytes Samples16(std::initializer_list<int16_t> values) {
  TBytes b;
  for (int16_t v : values) Put16(b, static_cast<uint16_t>(v));
  return b;
}

// A RIFF form "WAVE" holding `chunks` in order.
inline TBytes Form(std::initializer_list<TBytes> chunks, const char (&riff)[5] = "RIFF") {
  TBytes body = {'W', 'A', 'V', 'E'};
  for (const TBytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  TBytes file(riff, riff + 4);
  Put32(file, static_cast<uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

// A plain PCM file: format, then data.
inline TBytes Pcm(uint16_t channels, uint32_t rate, uint16_t bits, const TBytes& data) {
  return Form({Chunk("fmt ", Format(1, channels, rate, bits)), Chunk("data", data)});
}

// A fresh folder for the test's files, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    char pattern[] = "/tmp/zan_wav_XXXXXX";
    path = mkdtemp(pattern);
  }
  ~ScratchFolder() { std::filesystem::remove_all(path); }
  std::string File(const std::string& name) const { return path + "/" + name; }
  std::string Write(const std::string& name, const TBytes& bytes) const {
    std::ofstream(File(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return File(name);
  }
  TBytes Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::string path;
};

}  // namespace wav_bytes
