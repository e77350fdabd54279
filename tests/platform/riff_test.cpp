// Tests of the RIFF chunk walker on WAV-shaped byte arrays built here: chunk order, unknown and
// odd-sized chunks, long format chunks, sizes that disagree with the file, refused variants,
// and the same walk over a real file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/riff/riff_reader.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

struct TDestroy {
  void operator()(IRiffReader* reader) const { reader->Destroy(); }
};
using ReaderPtr = std::unique_ptr<IRiffReader, TDestroy>;

void PutU32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A chunk: id, size (the body's length unless given), body and the pad byte after odd bodies.
Bytes Chunk(const char* id, const Bytes& body, std::optional<uint32_t> declared = {}) {
  Bytes out(id, id + 4);
  PutU32(out, declared.value_or(static_cast<uint32_t>(body.size())));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() % 2) out.push_back(0);
  return out;
}

// A "RIFF" (or other outer id) form of `type` around `chunks`.
Bytes Form(const Bytes& chunks, std::optional<uint32_t> declared = {}, const char* id = "RIFF",
           const char* type = "WAVE") {
  Bytes body(type, type + 4);
  body.insert(body.end(), chunks.begin(), chunks.end());
  Bytes out(id, id + 4);
  PutU32(out, declared.value_or(static_cast<uint32_t>(body.size())));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes WithoutLastByte(Bytes bytes) {
  bytes.pop_back();
  return bytes;
}

Bytes Fill(size_t n, uint8_t first) {
  Bytes out(n);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(first + i);
  return out;
}

// A PCM format record, optionally longer (as extensible and other writers make it).
Bytes Fmt(size_t length = 16) {
  return Chunk("fmt ", Fill(length, 1));
}
Bytes Data(size_t length = 6) {
  return Chunk("data", Fill(length, 100));
}
Bytes List(size_t length) {
  return Chunk("LIST", Bytes{'I', 'N', 'F', 'O'} + Fill(length - 4, 50));
}

// What the WAV reader does: form, "fmt " (16 bytes), ascend, "data", its whole body.
struct TWalk {
  TRiffStatus status = TRiffStatus::kOk;  // of the first failing step
  Bytes format;
  TRiffChunk data;
  Bytes samples;
};

TWalk WalkWave(IRiffReader& reader) {
  TWalk walk;
  TRiffChunk form, fmt;
  if (!reader.DescendForm(RiffId("WAVE"), form) || !reader.Descend(form, RiffId("fmt "), fmt)) {
    walk.status = reader.Status();
    return walk;
  }
  walk.format.resize(16);
  walk.format.resize(reader.Read(walk.format.data(), 16));
  reader.Ascend(fmt);
  if (!reader.Descend(form, RiffId("data"), walk.data)) {
    walk.status = reader.Status();
    return walk;
  }
  Bytes piece(3);  // small pieces, so that the body's end is met inside a piece
  while (size_t n = reader.Read(piece.data(), piece.size())) {
    walk.samples.insert(walk.samples.end(), piece.begin(), piece.begin() + static_cast<long>(n));
  }
  return walk;
}

TWalk WalkBytes(Bytes bytes) {
  ReaderPtr reader(NewRiffMemoryReader(std::move(bytes)));
  return WalkWave(*reader);
}

TEST(RiffWalk, FindsFormatAndDataWhateverStandsAroundThem) {
  struct TCase {
    const char* what;
    Bytes file;
    size_t dataBytes;
  } cases[] = {
      {"plain", Form(Fmt() + Data()), 6},
      {"data before fmt", Form(Data() + Fmt()), 6},
      {"LIST before fmt", Form(List(26) + Fmt() + Data()), 6},
      {"LIST between", Form(Fmt() + List(10) + Data()), 6},
      {"odd LIST with pad byte", Form(List(5) + Fmt() + Data()), 6},
      {"odd unknown chunk between", Form(Fmt() + Chunk("fact", Fill(3, 9)) + Data()), 6},
      {"fmt of 18 bytes", Form(Fmt(18) + Data()), 6},
      {"fmt of 40 bytes", Form(Fmt(40) + Data()), 6},
      {"odd data with its pad byte", Form(Fmt() + Data(5)), 5},
      {"odd data, last, without its pad byte", WithoutLastByte(Form(Fmt() + Data(5))), 5},
      {"form size past the file", Form(Fmt() + Data(), 0xFFFFFFFFu), 6},
      {"trailing bytes after the form", Form(Fmt() + Data()) + Bytes{1, 2, 3}, 6},
  };
  for (auto& c : cases) {
    const TWalk walk = WalkBytes(c.file);
    ASSERT_EQ(walk.status, TRiffStatus::kOk) << c.what;
    EXPECT_EQ(walk.format, Fill(16, 1)) << c.what;
    EXPECT_EQ(walk.data.declaredSize, c.dataBytes) << c.what;
    EXPECT_FALSE(walk.data.IsTruncated()) << c.what;
    EXPECT_EQ(walk.samples, Fill(c.dataBytes, 100)) << c.what;
  }
}

TEST(RiffWalk, RefusesWhatIsNotALittleEndianWaveForm) {
  struct TCase {
    const char* what;
    Bytes file;
    TRiffStatus status;
  } cases[] = {
      {"empty", {}, TRiffStatus::kNotRiff},
      {"header only", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0}, TRiffStatus::kNotRiff},
      {"text", Bytes(20, 'x'), TRiffStatus::kNotRiff},
      {"form size below the form type", Form(Fmt() + Data(), 3), TRiffStatus::kNotRiff},
      {"RIFX", Form(Fmt() + Data(), {}, "RIFX"), TRiffStatus::kBigEndian},
      {"RF64", Form(Fmt() + Data(), 0xFFFFFFFFu, "RF64"), TRiffStatus::kRf64},
      {"AVI form", Form(Fmt() + Data(), {}, "RIFF", "AVI "), TRiffStatus::kWrongForm},
      {"no fmt", Form(Data()), TRiffStatus::kNotFound},
      {"no data", Form(Fmt()), TRiffStatus::kNotFound},
      {"fmt only inside a LIST", Form(Chunk("LIST", Bytes{'I', 'N', 'F', 'O'} + Fmt()) + Data()),
       TRiffStatus::kNotFound},
      // The form ends before the data chunk: chunks beyond the declared form do not count.
      {"data beyond the form", Form(Fmt(), 4 + 24) + Data(), TRiffStatus::kNotFound},
      // A chunk whose size runs past the end hides everything after it.
      {"skipped chunk past the end", Form(Fmt() + Chunk("junk", Fill(4, 0), 1000) + Data()),
       TRiffStatus::kNotFound},
      // A partial header at the end is not read as a chunk.
      {"partial header at the end", Form(Fmt() + Bytes{'d', 'a', 't', 'a', 6}),
       TRiffStatus::kNotFound},
  };
  for (auto& c : cases) {
    EXPECT_EQ(WalkBytes(c.file).status, c.status) << c.what;
  }
}

TEST(RiffWalk, DataLargerThanTheFileIsReportedTruncatedAndReadOnlyAsFarAsItExists) {
  // Declares 1,000,000 bytes but holds 6: the caller can refuse before allocating.
  const Bytes file = Form(Fmt() + Chunk("data", Fill(6, 100), 1000000));
  const TWalk walk = WalkBytes(file);
  ASSERT_EQ(walk.status, TRiffStatus::kOk);
  EXPECT_TRUE(walk.data.IsTruncated());
  EXPECT_EQ(walk.data.declaredSize, 1000000u);
  EXPECT_EQ(walk.data.size, 6u);
  EXPECT_EQ(walk.samples, Fill(6, 100));
}

TEST(RiffWalk, ListChunksCanBeEnteredAndKeepTheirChildrenInside) {
  const Bytes name = Chunk("INAM", Fill(3, 7));
  ReaderPtr reader(
      NewRiffMemoryReader(Form(Chunk("LIST", Bytes{'I', 'N', 'F', 'O'} + name) + Fmt() + Data())));
  TRiffChunk form, list, child, missing;
  ASSERT_TRUE(reader->DescendForm(RiffId("WAVE"), form));
  ASSERT_TRUE(reader->Descend(form, RiffId("LIST"), list));
  EXPECT_EQ(list.formType, RiffId("INFO"));
  ASSERT_TRUE(reader->Descend(list, RiffId("INAM"), child));
  EXPECT_EQ(child.size, 3u);
  EXPECT_FALSE(reader->Descend(list, RiffId("data"), missing));
  EXPECT_EQ(reader->Status(), TRiffStatus::kNotFound);
  // The failed search left the current chunk alone.
  uint8_t text[8];
  EXPECT_EQ(reader->Read(text, sizeof text), 3u);
  EXPECT_EQ(text[0], 7);
  // A plain chunk has no children.
  EXPECT_FALSE(reader->Descend(child, RiffId("INAM"), missing));
}

TEST(RiffWalk, AscendEndsReadingUntilTheNextDescend) {
  ReaderPtr reader(NewRiffMemoryReader(Form(Fmt() + Data())));
  TRiffChunk form, fmt;
  ASSERT_TRUE(reader->DescendForm(RiffId("WAVE"), form));
  ASSERT_TRUE(reader->Descend(form, RiffId("fmt "), fmt));
  uint8_t bytes[4];
  EXPECT_EQ(reader->Read(bytes, 2), 2u);
  EXPECT_TRUE(reader->Ascend(fmt));
  EXPECT_EQ(reader->Read(bytes, 4), 0u);
  EXPECT_TRUE(reader->Close());
  EXPECT_FALSE(reader->Descend(form, RiffId("data"), fmt));
}

// The same walks over real files.
class RiffFile : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zan-riff-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { fs::remove_all(folder); }
  std::string Write(const char* name, const Bytes& bytes) {
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    return path;
  }
  fs::path folder;
};

TEST_F(RiffFile, WalksAFileLikeABuffer) {
  const std::string path = Write("a.wav", Form(List(5) + Data(7) + Fmt(18)));
  ReaderPtr reader(OpenRiffFile(path));
  EXPECT_EQ(reader->FileSize(), fs::file_size(path));
  const TWalk walk = WalkWave(*reader);
  ASSERT_EQ(walk.status, TRiffStatus::kOk);
  EXPECT_EQ(walk.format, Fill(16, 1));
  EXPECT_EQ(walk.samples, Fill(7, 100));
  EXPECT_TRUE(reader->Close());
}

TEST_F(RiffFile, OpenFailuresAreReported) {
  ReaderPtr missing(OpenRiffFile((folder / "none.wav").string()));
  EXPECT_EQ(missing->Status(), TRiffStatus::kOpenFailed);
  EXPECT_EQ(missing->SystemError(), ENOENT);
  TRiffChunk form;
  EXPECT_FALSE(missing->DescendForm(RiffId("WAVE"), form));

  ReaderPtr directory(OpenRiffFile(folder.string()));
  EXPECT_EQ(directory->Status(), TRiffStatus::kOpenFailed);
  EXPECT_EQ(directory->SystemError(), EISDIR);
}

}  // namespace
