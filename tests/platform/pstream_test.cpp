// Tests of the persistent object streams: the byte layout, round trips through memory and
// files, hostile and truncated input, the sticky failure status and the safe replacement of
// files on Commit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/pstream/atomic_file.h"
#include "platform/pstream/in_stream.h"
#include "platform/pstream/out_stream.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Streams are released through Destroy, as the model's IPtr does.
template <class T>
struct TDestroy {
  // Deleter that hands each stream back through Destroy instead of delete.
  void operator()(T* stream) const { stream->Destroy(); }
};
using InPtr = std::unique_ptr<IInStream, TDestroy<IInStream>>;
using OutPtr = std::unique_ptr<IOutStream, TDestroy<IOutStream>>;
using MemOutPtr = std::unique_ptr<IMemoryOutStream, TDestroy<IMemoryOutStream>>;

// The header is already judged when this returns, so callers can read Status straight away.
InPtr ReadBytes(Bytes bytes) {
  return InPtr(NewMemoryInStream(std::move(bytes)));
}

// Byte-array builder for hand-made streams.
struct TBytes {
  // Builds streams in the same layout the writer produces, so malformed ones can be made byte by
  // byte.
  Bytes bytes;
  TBytes& Raw(std::string_view text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
  }
  TBytes& U32(uint32_t v) {
    // Little-endian: 0x01020304 is appended as 04 03 02 01.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  TBytes& U64(uint64_t v) {
    // The low 32 bits go first, then the high ones, keeping the whole value little-endian.
    return U32(static_cast<uint32_t>(v)).U32(static_cast<uint32_t>(v >> 32));
  }
  // A text is a 32-bit byte count followed by the bytes, with no terminator: "Out" becomes 03 00
  // 00 00 then the three letters.
  TBytes& Str(std::string_view text) { return U32(static_cast<uint32_t>(text.size())).Raw(text); }
  // The magic text followed by framing version 1.
  TBytes& Header() { return Raw("ZANDSTRM").U32(1); }
  TBytes& Object(std::string_view name, uint32_t version, uint64_t length) {
    // An object header is the class name, the class version and a 64-bit body length. The caller
    // appends the body, and for a valid stream the length must match it.
    return Str(name).U32(version).U64(length);
  }
};

// One record of every field type, nested in a second object, as a model record would be.
void WriteSample(IOutStream& out) {
  // Calls each writer method with edge values: the int16 limits, an infinite float, 0xFFFFFFFF, an
  // empty text and non-ASCII UTF-8 text. The inner object is closed before the outer, whose length
  // must then include the inner's whole header and body.
  out.BeginObject("KSModul", 1);
  out.WriteU8(0xAB);
  out.WriteI16(-2);
  out.WriteU32(0x00F09600);
  out.WriteI32(-123456);
  out.WriteF32(-1.5f);
  out.WriteF64(1.2345678e57);
  out.WriteString("Module");
  out.WriteString("");
  out.WriteString("Grüße");
  const int16_t samples[3] = {-32768, 0, 32767};
  out.WriteI16Array(samples, 3);
  const float table[2] = {0.25f, std::numeric_limits<float>::infinity()};
  out.WriteF32Array(table, 2);
  const uint32_t words[2] = {7, 0xFFFFFFFF};
  out.WriteU32Array(words, 2);
  out.BeginObject("KInPort", 1);
  out.WriteU32(42);
  out.EndObject();
  out.EndObject();
}

void ExpectSample(IInStream& in) {
  // Reads must follow the writer's order and types, since the layout holds no field tags. The
  // returned 1 is the stored class version.
  ASSERT_EQ(in.BeginObject("KSModul", 1), 1u);
  EXPECT_EQ(in.ReadU8(), 0xAB);
  EXPECT_EQ(in.ReadI16(), -2);
  EXPECT_EQ(in.ReadU32(), 0x00F09600u);
  EXPECT_EQ(in.ReadI32(), -123456);
  EXPECT_EQ(in.ReadF32(), -1.5f);
  EXPECT_EQ(in.ReadF64(), 1.2345678e57);
  EXPECT_EQ(in.ReadString(), "Module");
  EXPECT_EQ(in.ReadString(), "");
  EXPECT_EQ(in.ReadString(), "Grüße");
  int16_t samples[3];
  // Checks that three 2-byte elements remain before reading into the fixed array.
  ASSERT_TRUE(in.CanRead(3, 2));
  in.ReadI16Array(samples, 3);
  EXPECT_EQ(samples[0], -32768);
  EXPECT_EQ(samples[2], 32767);
  float table[2];
  in.ReadF32Array(table, 2);
  EXPECT_EQ(table[0], 0.25f);
  EXPECT_TRUE(std::isinf(table[1]));
  uint32_t words[2];
  in.ReadU32Array(words, 2);
  EXPECT_EQ(words[1], 0xFFFFFFFFu);
  ASSERT_EQ(in.BeginObject("KInPort", 1), 1u);
  EXPECT_EQ(in.ReadU32(), 42u);
  EXPECT_TRUE(in.EndObject());
  EXPECT_TRUE(in.EndObject());
  // Nothing may be left after the outer object. Any earlier failure would have turned every value
  // read into zero, so the status check closes the comparison.
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_FALSE(in.Failed()) << StreamStatusName(in.Status());
}

Bytes SampleBytes() {
  MemOutPtr out(NewMemoryOutStream());
  WriteSample(*out);
  // EXPECT rather than ASSERT, since gtest's ASSERT macros can only be used in functions returning
  // void.
  EXPECT_TRUE(out->Commit());
  return out->Data();
}

TEST(PStreamLayout, ObjectFramingIsLittleEndianWithPatchedLength) {
  MemOutPtr out(NewMemoryOutStream());
  out->BeginObject("KOutPort", 1);
  out->WriteU32(0x01020304);
  out->WriteString("Out");
  out->EndObject();
  ASSERT_TRUE(out->Commit());
  // Body length 11 is the U32's 4 bytes plus the text's 4-byte count and its 3 bytes.
  const Bytes expected =
      TBytes().Header().Object("KOutPort", 1, 11).U32(0x01020304).Str("Out").bytes;
  EXPECT_EQ(out->Data(), expected);
  // The index skips the magic, the framing version, the name count, the 8 bytes of "KOutPort", the
  // class version and the body length, landing on the first byte of 0x01020304.
  EXPECT_EQ(expected[sizeof kStreamMagic + 4 + 4 + 8 + 4 + 8], 0x04);  // lowest byte first
}

TEST(PStreamMemory, EveryFieldTypeRoundTrips) {
  InPtr in = ReadBytes(SampleBytes());
  ExpectSample(*in);
}

TEST(PStreamHeader, StreamsWithoutOurHeaderAreRefused) {
  struct TCase {
    const char* what;
    Bytes bytes;
    TStreamStatus status;
  } cases[] = {
      {"empty", {}, TStreamStatus::kNotOurFormat},
      {"short", TBytes().Raw("ZANDST").bytes, TStreamStatus::kNotOurFormat},
      {"other magic", TBytes().Raw("RIFF....").U32(1).bytes, TStreamStatus::kNotOurFormat},
      {"framing 0", TBytes().Raw("ZANDSTRM").U32(0).bytes, TStreamStatus::kNotOurFormat},
      {"newer framing", TBytes().Raw("ZANDSTRM").U32(2).bytes, TStreamStatus::kNewerFormat},
  };
  // Each refused stream must also give 0 from BeginObject and from reads, with no further check by
  // the caller. Framing 0 and foreign magic count as not our format, while framing 2 is a newer
  // format.
  for (auto& c : cases) {
    InPtr in = ReadBytes(c.bytes);
    EXPECT_EQ(in->Status(), c.status) << c.what;
    EXPECT_EQ(in->BeginObject("KSModul", 1), 0u) << c.what;
    EXPECT_EQ(in->ReadU32(), 0u) << c.what;
  }
  // A header with nothing after it is a valid, empty stream.
  EXPECT_FALSE(ReadBytes(TBytes().Header().bytes)->Failed());
}

TEST(PStreamObjects, ClassNameAndVersionAreChecked) {
  struct TCase {
    const char* what;
    Bytes bytes;
    const char* asked;
    uint32_t maxVersion;
    uint32_t version;  // returned
    TStreamStatus status;
  } cases[] = {
      {"match", TBytes().Header().Object("KEnsemble", 1, 0).bytes, "KEnsemble", 1, 1,
       TStreamStatus::kOk},
      {"older class accepted", TBytes().Header().Object("KEnsemble", 1, 0).bytes, "KEnsemble", 3, 1,
       TStreamStatus::kOk},
      {"other class", TBytes().Header().Object("KSModul", 1, 0).bytes, "KEnsemble", 1, 0,
       TStreamStatus::kWrongClass},
      {"prefix of the name", TBytes().Header().Object("KEns", 1, 0).bytes, "KEnsemble", 1, 0,
       TStreamStatus::kWrongClass},
      {"newer class", TBytes().Header().Object("KEnsemble", 2, 0).bytes, "KEnsemble", 1, 0,
       TStreamStatus::kNewerClass},
      {"version 0", TBytes().Header().Object("KEnsemble", 0, 0).bytes, "KEnsemble", 1, 0,
       TStreamStatus::kBadData},
      {"huge class name", TBytes().Header().U32(0xFFFFFFFF).bytes, "KEnsemble", 1, 0,
       TStreamStatus::kWrongClass},
      {"body past the end", TBytes().Header().Object("KEnsemble", 1, 5).U32(0).bytes, "KEnsemble",
       1, 0, TStreamStatus::kTruncated},
      {"body length 2^64-1", TBytes().Header().Object("KEnsemble", 1, ~uint64_t{0}).bytes,
       "KEnsemble", 1, 0, TStreamStatus::kTruncated},
  };
  // maxVersion is the newest version the caller accepts: a stored 1 asked for with 3 returns 1,
  // while a stored 2 asked for with 1 fails as newer. A name count of 0xFFFFFFFF counts as a wrong
  // class. A body length of 5 with only 4 bytes left, or of 2^64-1, counts as truncated.
  for (auto& c : cases) {
    InPtr in = ReadBytes(c.bytes);
    EXPECT_EQ(in->BeginObject(c.asked, c.maxVersion), c.version) << c.what;
    EXPECT_EQ(in->Status(), c.status) << c.what << ": " << StreamStatusName(in->Status());
  }
}

TEST(PStreamObjects, ReadsStopAtTheObjectEndAndBodiesMustBeReadExactly) {
  // An object of 4 bytes followed by more data: the fifth byte belongs to the stream, not to it.
  const Bytes bytes = TBytes().Header().Object("KInPort", 1, 4).U32(1).U32(2).bytes;
  InPtr past = ReadBytes(bytes);
  past->BeginObject("KInPort", 1);
  EXPECT_EQ(past->ReadU32(), 1u);
  // The object's 4 bytes are used up, so this read fails even though the stream still holds the
  // second U32.
  EXPECT_EQ(past->ReadU8(), 0u);
  EXPECT_EQ(past->Status(), TStreamStatus::kTruncated);

  InPtr leftover = ReadBytes(bytes);
  leftover->BeginObject("KInPort", 1);
  leftover->ReadI16();
  // Only 2 of the body's 4 bytes were read, so closing the object fails as bad data.
  EXPECT_FALSE(leftover->EndObject());
  EXPECT_EQ(leftover->Status(), TStreamStatus::kBadData);

  // A nested object may not claim more than its parent holds.
  InPtr nested =
      ReadBytes(TBytes().Header().Object("KSModul", 1, 28).Object("KInPort", 1, 9).U32(0).bytes);
  nested->BeginObject("KSModul", 1);
  // The outer body holds 28 bytes. The inner header takes 23 of them (11 for the name, 4 for the
  // version, 8 for the length), leaving 5 for an inner body that claims 9.
  EXPECT_EQ(nested->BeginObject("KInPort", 1), 0u);
  EXPECT_EQ(nested->Status(), TStreamStatus::kTruncated);
}

TEST(PStreamHostile, SizesAndCountsAreCheckedBeforeUse) {
  InPtr hugeText = ReadBytes(TBytes().Header().U32(0xFFFFFFF0).Raw("abc").bytes);
  // The limit check wins over the size check here: 0xFFFFFFF0 gives bad data, not truncation.
  EXPECT_EQ(hugeText->ReadString(), "");
  EXPECT_EQ(hugeText->Status(), TStreamStatus::kBadData);  // above the text limit

  InPtr longText = ReadBytes(TBytes().Header().U32(1000).Raw("abc").bytes);
  EXPECT_EQ(longText->ReadString(), "");
  EXPECT_EQ(longText->Status(), TStreamStatus::kTruncated);  // more than the stream holds

  InPtr nul = ReadBytes(TBytes().Header().Str(std::string("a\0b", 3)).bytes);
  // A NUL byte inside a text is refused even though the length matches.
  EXPECT_EQ(nul->ReadString(), "");
  EXPECT_EQ(nul->Status(), TStreamStatus::kBadData);

  InPtr count = ReadBytes(TBytes().Header().U32(20).U32(21).bytes);
  // The argument is the largest acceptable count: 20 passes, while 21 fails and returns 0.
  EXPECT_EQ(count->ReadCount(20), 20u);
  EXPECT_EQ(count->ReadCount(20), 0u);
  EXPECT_EQ(count->Status(), TStreamStatus::kBadData);

  // count x element size must not overflow into a small number.
  InPtr array = ReadBytes(TBytes().Header().U32(0).U32(0).bytes);
  EXPECT_TRUE(array->CanRead(4, 2));
  // 2^62 elements of 8 bytes is 2^65 bytes, which wraps to 0 in 64 bits. The check must still see
  // that this exceeds the 8 bytes present.
  EXPECT_FALSE(array->CanRead(uint64_t{1} << 62, 8));
  EXPECT_EQ(array->Status(), TStreamStatus::kTruncated);

  InPtr skip = ReadBytes(TBytes().Header().U32(0).bytes);
  // Skipping 5 bytes with only 4 left fails instead of stopping at the end.
  skip->Skip(5);
  EXPECT_EQ(skip->Status(), TStreamStatus::kTruncated);
}

TEST(PStreamHostile, FailureIsStickyAndReadsGiveZero) {
  InPtr in = ReadBytes(TBytes().Header().U32(7).bytes);
  in->Fail(TStreamStatus::kBadData);  // e.g. the model found a wrong keyword
  in->Fail(TStreamStatus::kTruncated);
  EXPECT_EQ(in->Status(), TStreamStatus::kBadData);  // the first reason is kept
  EXPECT_EQ(in->ReadU32(), 0u);
  // Remaining reports 0 once the stream has failed, whatever bytes it still holds.
  EXPECT_EQ(in->Remaining(), 0u);
  int16_t values[4] = {1, 2, 3, 4};
  // Array reads overwrite the destination with zeros: values[3] held 4 and must now read 0.
  in->ReadI16Array(values, 4);
  EXPECT_EQ(values[3], 0);
  EXPECT_FALSE(in->EndObject());
}

TEST(PStreamHostile, EveryTruncationOfAValidStreamFailsCleanly) {
  const Bytes whole = SampleBytes();
  // Every proper prefix, from 0 bytes up to one short of the whole, must end in a failed stream.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    InPtr in = ReadBytes(Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)));
    // The same reading code as for the whole stream, minus the expectations.
    if (in->BeginObject("KSModul", 1)) {
      // Comma operators run the reads left to right, discarding each value.
      in->ReadU8(), in->ReadI16(), in->ReadU32(), in->ReadI32(), in->ReadF32(), in->ReadF64();
      for (int i = 0; i < 3; ++i) in->ReadString();
      int16_t s[3];
      float f[2];
      uint32_t w[2];
      in->ReadI16Array(s, 3), in->ReadF32Array(f, 2), in->ReadU32Array(w, 2);
      in->BeginObject("KInPort", 1);
      in->ReadU32();
      in->EndObject();
      in->EndObject();
    }
    EXPECT_TRUE(in->Failed()) << "cut at " << cut;
  }
}

TEST(PStreamObjects, NestingDepthIsBounded) {
  MemOutPtr out(NewMemoryOutStream());
  // Exactly kMaxObjectDepth levels are allowed on both the writing and the reading side.
  for (int i = 0; i < kMaxObjectDepth; ++i) out->BeginObject("M", 1);
  for (int i = 0; i < kMaxObjectDepth; ++i) out->EndObject();
  ASSERT_TRUE(out->Commit());
  InPtr in = ReadBytes(out->Data());
  for (int i = 0; i < kMaxObjectDepth; ++i) ASSERT_EQ(in->BeginObject("M", 1), 1u);
  for (int i = 0; i < kMaxObjectDepth; ++i) EXPECT_TRUE(in->EndObject());

  MemOutPtr deep(NewMemoryOutStream());
  // The extra level beyond kMaxObjectDepth makes the writer fail at that BeginObject.
  for (int i = 0; i <= kMaxObjectDepth; ++i) deep->BeginObject("M", 1);
  EXPECT_EQ(deep->Status(), TStreamStatus::kBadData);

  // A hand-made stream nesting one level too deep.
  TBytes bytes;
  bytes.Header();
  // An empty "M" object's header is a 4-byte name count, 1 name byte, a 4-byte version and an
  // 8-byte length: 17 bytes.
  const uint64_t object = 4 + 1 + 4 + 8;
  for (int i = 0; i <= kMaxObjectDepth; ++i) {
    // Level i encloses the headers of all deeper levels, 17 × (kMaxObjectDepth − i) bytes, and the
    // deepest gets 0. Every length is therefore consistent, and only the depth limit can refuse
    // the last level.
    bytes.Object("M", 1, object * static_cast<uint64_t>(kMaxObjectDepth - i));
  }
  InPtr tooDeep = ReadBytes(bytes.bytes);
  for (int i = 0; i < kMaxObjectDepth; ++i) tooDeep->BeginObject("M", 1);
  EXPECT_FALSE(tooDeep->Failed());
  EXPECT_EQ(tooDeep->BeginObject("M", 1), 0u);
  EXPECT_EQ(tooDeep->Status(), TStreamStatus::kBadData);
}

TEST(PStreamWriting, MisusedFramingAndOversizedTextsFail) {
  MemOutPtr open(NewMemoryOutStream());
  open->BeginObject("KSModul", 1);
  EXPECT_FALSE(open->Commit());  // an object never closed
  EXPECT_EQ(open->Status(), TStreamStatus::kBadData);

  MemOutPtr text(NewMemoryOutStream());
  // One byte past kMaxStringBytes is refused by the writer with its own status, kTooLarge.
  text->WriteString(std::string(kMaxStringBytes + 1, 'x'));
  EXPECT_EQ(text->Status(), TStreamStatus::kTooLarge);

  MemOutPtr twice(NewMemoryOutStream());
  EXPECT_TRUE(twice->Commit());
  // A stream commits only once; the second Commit returns false.
  EXPECT_FALSE(twice->Commit());
}

TEST(PStreamContext, EachStreamHasItsOwnContext) {
  MemOutPtr out(NewMemoryOutStream());
  InPtr in = ReadBytes(TBytes().Header().bytes);
  // Every flag starts cleared on each new stream, and setting the writer's flags leaves the
  // reader's context at its defaults.
  EXPECT_EQ(out->Context().GetStage(), TStreamContext::kNothingStreamed);
  EXPECT_FALSE(out->Context().IsSnapshot());
  EXPECT_FALSE(out->Context().LeavesOutOutsideWires());
  out->Context().SetStage(TStreamContext::kHeaderStreamed);
  out->Context().SetSnapshot(true);
  out->Context().SetLeaveOutOutsideWires(true);
  EXPECT_TRUE(out->Context().IsHeaderStreamed());
  EXPECT_FALSE(out->Context().IsRootStreamed());
  EXPECT_EQ(in->Context().GetStage(), TStreamContext::kNothingStreamed);
  EXPECT_FALSE(in->Context().IsSnapshot());
  // Stage kRootStreamed also reports the header as streamed, while kHeaderStreamed does not report
  // the root.
  in->Context().SetStage(TStreamContext::kRootStreamed);
  EXPECT_TRUE(in->Context().IsHeaderStreamed() && in->Context().IsRootStreamed());
}

// A fresh folder per test for the file streams.
class PStreamFile : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable buffer; the
    // created name is then kept in folder.
    std::string pattern = (fs::temp_directory_path() / "zan-pstream-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override {
    // Gives the owner full rights on the folder first, so remove_all can enter and empty it.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder);
  }

  std::string Path(const char* name) const { return (folder / name).string(); }
  static std::string Contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // Reads the whole file as raw bytes; a missing file gives an empty string.
    return {std::istreambuf_iterator<char>(file), {}};
  }
  static void Put(const std::string& path, const std::string& text) {
    // Writes the text as is, with no newline, replacing any earlier content.
    std::ofstream(path, std::ios::binary) << text;
  }
  // Names in the folder, temporary files included.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    // Sorted so tests can compare whole lists; hidden names starting with '.' sort before the
    // others.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder;
};

TEST_F(PStreamFile, CommitReplacesTheTargetAndTheReaderReadsIt) {
  const std::string path = Path("song.ens");
  Put(path, "old");
  OutPtr out(CreateFileOutStream(path));
  WriteSample(*out);
  EXPECT_EQ(Contents(path), "old");  // nothing replaced before Commit
  ASSERT_TRUE(out->Commit()) << StreamStatusName(out->Status());
  // Only the target is left, so no temporary file remains after Commit.
  EXPECT_EQ(Entries(), std::vector<std::string>{"song.ens"});
  const std::string written = Contents(path);
  // The file's bytes must match what the memory stream produces for the same calls.
  EXPECT_EQ(Bytes(written.begin(), written.end()), SampleBytes());

  InPtr in(OpenFileInStream(path));
  ExpectSample(*in);
}

TEST_F(PStreamFile, AbandonedStreamKeepsTheOriginalAndLeavesNoTemporaryFile) {
  const std::string path = Path("song.ens");
  Put(path, "old");
  {
    // Leaving this scope releases the stream through Destroy without Commit, which must discard
    // its temporary file.
    OutPtr out(CreateFileOutStream(path));
    WriteSample(*out);
  }
  EXPECT_EQ(Contents(path), "old");
  EXPECT_EQ(Entries(), std::vector<std::string>{"song.ens"});
}

// A save killed midway cannot remove its temporary file: the next save of the same file
// removes it, while a running writer's file and other files' leftovers stay.
TEST_F(PStreamFile, NextSaveRemovesTheLeftoverOfAKilledSave) {
  const std::string path = Path("song.ens");
  Put(path, "old");
  const pid_t killed = fork();
  ASSERT_GE(killed, 0);
  if (killed == 0) {
    OutPtr out(CreateFileOutStream(path));
    WriteSample(*out);
    _exit(0);  // no destructor runs: the temporary file stays, as after a kill
  }
  ASSERT_EQ(waitpid(killed, nullptr, 0), killed);
  // getppid gives the parent of this test process, which is alive, so the file named after it
  // counts as a running writer's. The child's pid is dead once reaped.
  const std::string live = ".song.ens.tmp-" + std::to_string(getppid()) + "-0-1";
  // This one carries the dead pid but belongs to another target name, so it must also stay.
  const std::string other = ".other.ens.tmp-" + std::to_string(killed) + "-0-1";
  Put(Path(live.c_str()), "running");
  Put(Path(other.c_str()), "other");
  const std::vector<std::string> before = Entries();
  // The four entries are song.ens, the child's leftover and the two files made here.
  ASSERT_EQ(before.size(), 4u);

  OutPtr out(CreateFileOutStream(path));
  WriteSample(*out);
  ASSERT_TRUE(out->Commit());
  // Only the dead child's leftover for song.ens is gone.
  EXPECT_EQ(Entries(), (std::vector<std::string>{other, live, "song.ens"}));
}

// A save killed in its backup step leaves the hidden link to the old file under the backup's
// name: the next save with a backup removes it, while a running writer's link stays.
TEST_F(PStreamFile, NextSaveRemovesTheBackupLinkOfAKilledSave) {
  const std::string path = Path("song.ens");
  Put(path, "old");
  const pid_t killed = fork();
  ASSERT_GE(killed, 0);
  // The child only supplies a pid that is certainly dead once reaped.
  if (killed == 0) _exit(0);
  ASSERT_EQ(waitpid(killed, nullptr, 0), killed);
  const std::string dead = ".song.bak.bak-" + std::to_string(killed) + "-0-1";
  const std::string live = ".song.bak.bak-" + std::to_string(getppid()) + "-0-1";
  // Both names are hard links to song.ens: one carries the dead pid, the other the live parent's
  // pid.
  for (const std::string& name : {dead, live}) {
    ASSERT_EQ(link(path.c_str(), Path(name.c_str()).c_str()), 0);  // as the backup step makes it
  }

  OutPtr out(CreateFileOutStream(path, Path("song.bak")));
  WriteSample(*out);
  ASSERT_TRUE(out->Commit());
  // The dead pid's link is removed and the live one stays. song.bak now holds the replaced
  // content.
  EXPECT_EQ(Entries(), (std::vector<std::string>{live, "song.bak", "song.ens"}));
  EXPECT_EQ(Contents(Path("song.bak")), "old");
}

TEST_F(PStreamFile, FailedWriteKeepsTheOriginal) {
  const std::string path = Path("song.ens");
  Put(path, "old");
  // A file-size limit makes writes fail with EFBIG, as a full disk would with ENOSPC.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // SIGXFSZ is ignored because its default action ends the process; ignored, the oversized write
  // only fails with EFBIG.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // 100000 bytes, well below the 400000 that 200000 int16 samples need.
  small.rlim_cur = 100000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  OutPtr out(CreateFileOutStream(path));
  out->BeginObject("KSModul", 1);
  std::vector<int16_t> sample(200000, 7);
  out->WriteI16Array(sample.data(), sample.size());
  out->EndObject();
  const bool committed = out->Commit();
  // The limit and handler are restored before any expectation, so later tests run without them.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(committed);
  EXPECT_EQ(out->Status(), TStreamStatus::kWriteFailed);
  EXPECT_EQ(out->SystemError(), EFBIG);
  EXPECT_EQ(Contents(path), "old");
  // The failed save also leaves no temporary file behind.
  EXPECT_EQ(Entries(), std::vector<std::string>{"song.ens"});
}

TEST_F(PStreamFile, LargeObjectsSpanTheWriteAndReadWindows) {
  // The object's length is patched after its start has already gone to the file, and reading
  // crosses the reader's window many times.
  const std::string path = Path("big.mdl");
  std::vector<int16_t> sample(300000);
  // i*7 wraps when cast to int16, giving varied samples, so a misplaced or reordered block of data
  // shows up in the comparison.
  for (size_t i = 0; i < sample.size(); ++i) sample[i] = static_cast<int16_t>(i * 7);
  OutPtr out(CreateFileOutStream(path));
  out->BeginObject("KSModul", 1);
  out->WriteU32(static_cast<uint32_t>(sample.size()));
  // 600000 bytes of samples follow a 4-byte count, all inside one object whose length is known
  // only at EndObject.
  out->WriteI16Array(sample.data(), sample.size());
  out->WriteString("tail");
  out->EndObject();
  ASSERT_TRUE(out->Commit());

  InPtr in(OpenFileInStream(path));
  ASSERT_EQ(in->BeginObject("KSModul", 1), 1u);
  const uint32_t count = in->ReadU32();
  ASSERT_TRUE(in->CanRead(count, 2));
  std::vector<int16_t> back(count);
  in->ReadI16Array(back.data(), count);
  EXPECT_EQ(back, sample);
  EXPECT_EQ(in->ReadString(), "tail");
  EXPECT_TRUE(in->EndObject());
}

TEST_F(PStreamFile, OpenFailuresAreReported) {
  InPtr missing(OpenFileInStream(Path("none.ens")));
  EXPECT_EQ(missing->Status(), TStreamStatus::kOpenFailed);
  EXPECT_EQ(missing->SystemError(), ENOENT);

  InPtr folderIn(OpenFileInStream(folder.string()));
  EXPECT_EQ(folderIn->Status(), TStreamStatus::kOpenFailed);
  // Opening a folder fails with EISDIR instead of yielding an empty stream.
  EXPECT_EQ(folderIn->SystemError(), EISDIR);

  const std::string fifo = Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  InPtr fifoIn(OpenFileInStream(fifo));  // must not wait for a writer
  EXPECT_EQ(fifoIn->Status(), TStreamStatus::kOpenFailed);

  OutPtr noFolder(CreateFileOutStream(Path("none/x.ens")));
  EXPECT_EQ(noFolder->Status(), TStreamStatus::kOpenFailed);
  // A stream that failed to open cannot be committed.
  EXPECT_FALSE(noFolder->Commit());

  Put(Path("text.ens"), "just some text");
  InPtr text(OpenFileInStream(Path("text.ens")));
  // An existing file without the magic is refused as not our format.
  EXPECT_EQ(text->Status(), TStreamStatus::kNotOurFormat);
}

TEST_F(PStreamFile, CommitKeepsTheOriginalAsBackupWhenAsked) {
  const std::string path = Path("song.ens");
  const std::string backup = Path("song.~ens");
  Put(path, "first");
  Put(backup, "older backup");
  OutPtr out(CreateFileOutStream(path, backup));
  // Committing with no writes still produces a stream that begins with the magic. The old content
  // moves to the backup, replacing the older backup.
  ASSERT_TRUE(out->Commit());
  EXPECT_EQ(Contents(backup), "first");
  EXPECT_EQ(Contents(path).substr(0, 8), "ZANDSTRM");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"song.ens", "song.~ens"}));

  // No original yet: nothing to keep, the save still succeeds.
  OutPtr fresh(CreateFileOutStream(Path("new.ens"), Path("new.~ens")));
  EXPECT_TRUE(fresh->Commit());
  EXPECT_FALSE(fs::exists(Path("new.~ens")));
}

TEST_F(PStreamFile, ReplacedFileKeepsPermissionsAndSymbolicLinksStay) {
  const std::string real = Path("real.ens");
  Put(real, "old");
  ASSERT_EQ(chmod(real.c_str(), 0640), 0);
  const std::string link = Path("link.ens");
  ASSERT_EQ(symlink("real.ens", link.c_str()), 0);

  // By default the symbolic link is followed: real.ens gets the new content and keeps its 0640
  // mode, and link.ens stays a link.
  TAtomicFile file(link);
  ASSERT_TRUE(file.Write("new", 3));
  ASSERT_TRUE(file.Commit());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Contents(real), "new");
  struct stat info {};
  ASSERT_EQ(stat(real.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  // A dangling link makes the file it names; a read-only file is not replaced.
  const std::string dangling = Path("dangling.ens");
  ASSERT_EQ(symlink("made.ens", dangling.c_str()), 0);
  TAtomicFile made(dangling);
  ASSERT_TRUE(made.Write("x", 1));
  ASSERT_TRUE(made.Commit());
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_EQ(Contents(Path("made.ens")), "x");
  ASSERT_EQ(chmod(real.c_str(), 0444), 0);
  TAtomicFile locked(real);
  // A read-only target already fails when the file is constructed, with EACCES, before any write.
  EXPECT_EQ(locked.Status(), TStreamStatus::kOpenFailed);
  EXPECT_EQ(locked.SystemError(), EACCES);
  EXPECT_FALSE(locked.Commit());
  EXPECT_EQ(Contents(real), "new");
}

// The program's own files replace a link of their name: the file it names is never touched,
// also when it is read-only, and a dangling link makes no file where it points.
TEST_F(PStreamFile, ReplacingALinkLeavesWhatItNamesAlone) {
  const std::string victim = Path("victim.ens");
  Put(victim, "precious");
  ASSERT_EQ(chmod(victim.c_str(), 0444), 0);
  const std::string link = Path("paste.mdl");
  for (const char* named : {"victim.ens", "missing.ens"}) {
    SCOPED_TRACE(named);
    // Each round starts from a fresh link, since the round before replaced it with a regular file.
    fs::remove(link);
    ASSERT_EQ(symlink(named, link.c_str()), 0);
    // kReplace with no backup path swaps the link itself for a new regular file.
    OutPtr out(CreateFileOutStream(link, {}, TLinkMode::kReplace));
    WriteSample(*out);
    ASSERT_TRUE(out->Commit()) << StreamStatusName(out->Status());
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(Contents(link).substr(0, 8), "ZANDSTRM");
    EXPECT_EQ(Contents(victim), "precious");
    EXPECT_FALSE(fs::exists(Path("missing.ens")));
  }
  // Nothing else is left in the folder: no missing.ens and no temporary file.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"paste.mdl", "victim.ens"}));
}

}  // namespace
