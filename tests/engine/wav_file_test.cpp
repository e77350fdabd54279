// WAV files: the header walk and its refusals, the sample conversion, and the sample buffers'
// reading (a failed read keeps what the buffer held), writing (a failed write keeps the old
// file) and file commands, with their messages shown after the engine lock is released.
// Fixtures are byte arrays built here. With ZAN_WAV_CORPUS set, every fixture is also written
// to that folder as a seed for the WAV reader's fuzz target.
#include "engine/wav_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/prompter.h"
#include "engine/buffers.h"
#include "model/files.h"
#include "model/pcm16.h"
#include "model/setter_ids.h"
#include "routine_harness.h"
#include "wav_bytes.h"

namespace {

using namespace wav_bytes;

// Writes `bytes` as a fuzzing seed when the corpus folder is asked for.
void Seed(const std::string& name, const TBytes& bytes) {
  const char* folder = std::getenv("ZAN_WAV_CORPUS");
  if (!folder || !*folder) return;
  std::filesystem::create_directories(folder);
  std::ofstream(std::string(folder) + "/" + name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Reads a whole file into `layout`; the values as 16-bit numbers (floats scaled back).
std::vector<float> Decode(const TBytes& bytes, TSampleLayout layout) {
  TWavReader reader(NewRiffMemoryReader(bytes));
  EXPECT_EQ(reader.ReadHeader(), TWavFault::kNone);
  const size_t values = reader.Info().frames * static_cast<size_t>(layout.channels);
  std::vector<float> out(values);
  if (layout.bits == 16) {
    std::vector<int16_t> samples(values);
    EXPECT_EQ(reader.ReadData(samples.data(), layout), TWavFault::kNone);
    for (size_t i = 0; i < values; ++i) out[i] = samples[i];
  } else {
    EXPECT_EQ(reader.ReadData(out.data(), layout), TWavFault::kNone);
    for (float& v : out) v *= 32768.0f;
  }
  return out;
}

// 8/16 bits × mono/stereo file × mono/stereo buffer, 16-bit and float buffers: 8-bit s gives
// s × 256 - 32768; stereo into mono is (l + r) / 2 (truncated in 16-bit buffers); mono into
// stereo feeds both channels.
TEST(WavRead, ConvertsEveryFormatIntoEveryLayout) {
  const TBytes mono8 = Pcm(1, 8000, 8, {0, 128, 255});
  const TBytes stereo8 = Pcm(2, 8000, 8, {0, 255, 128, 128});
  const TBytes mono16 = Pcm(1, 8000, 16, Samples16({-32768, 0, 32767}));
  const TBytes stereo16 = Pcm(2, 8000, 16, Samples16({100, -301, 32767, 32767}));
  struct TCase {
    const char* name;
    const TBytes& file;
    int channels;  // of the buffer
    std::vector<float> expected16;
    std::vector<float> expectedFloat;
  } cases[] = {
      {"8 mono -> mono", mono8, 1, {-32768, 0, 32512}, {-32768, 0, 32512}},
      {"8 mono -> stereo",
       mono8,
       2,
       {-32768, -32768, 0, 0, 32512, 32512},
       {-32768, -32768, 0, 0, 32512, 32512}},
      // ((l - 128) + (r - 128)) × 128
      {"8 stereo -> mono", stereo8, 1, {-128, 0}, {-128, 0}},
      {"8 stereo -> stereo", stereo8, 2, {-32768, 32512, 0, 0}, {-32768, 32512, 0, 0}},
      {"16 mono -> mono", mono16, 1, {-32768, 0, 32767}, {-32768, 0, 32767}},
      {"16 mono -> stereo",
       mono16,
       2,
       {-32768, -32768, 0, 0, 32767, 32767},
       {-32768, -32768, 0, 0, 32767, 32767}},
      {"16 stereo -> mono", stereo16, 1, {-100, 32767}, {-100.5f, 32767}},
      {"16 stereo -> stereo", stereo16, 2, {100, -301, 32767, 32767}, {100, -301, 32767, 32767}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(c.file, {16, c.channels}), c.expected16);
    EXPECT_EQ(Decode(c.file, {32, c.channels}), c.expectedFloat);
  }
  Seed("mono8.wav", mono8);
  Seed("stereo16.wav", stereo16);
}

// Chunks in any order, unknown chunks anywhere (odd-sized ones with their pad byte), longer
// format chunks and the extensible PCM format all read the same two samples.
TEST(WavRead, AcceptsTheLayoutsFoundInTheWild) {
  const TBytes fmt = Chunk("fmt ", Format(1, 1, 22050, 16));
  const TBytes data = Chunk("data", Samples16({1000, -1000}));
  const TBytes list = Chunk("LIST", {'I', 'N', 'F', 'O', 'x'});  // odd: one pad byte
  struct TCase {
    const char* name;
    TBytes file;
  } cases[] = {
      {"plain", Form({fmt, data})},
      {"list-first", Form({list, fmt, data})},
      {"list-between", Form({fmt, list, data})},
      {"data-first", Form({data, list, fmt})},
      {"fmt-18", Form({Chunk("fmt ", Format(1, 1, 22050, 16, {0, 0})), data})},
      {"extensible",
       Form({Chunk("fmt ", Format(0xFFFE, 1, 22050, 16, ExtensibleTail(1, 16))), data})},
      {"trailing-junk", Form({fmt, data, Chunk("junk", {1, 2, 3})})},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TWavReader reader(NewRiffMemoryReader(c.file));
    ASSERT_EQ(reader.ReadHeader(), TWavFault::kNone);
    EXPECT_EQ(reader.Info().rate, 22050u);
    EXPECT_EQ(reader.Info().frames, 2u);
    int16_t samples[2] = {};
    EXPECT_EQ(reader.ReadData(samples, {16, 1}), TWavFault::kNone);
    EXPECT_EQ(samples[0], 1000);
    EXPECT_EQ(samples[1], -1000);
    Seed(std::string(c.name) + ".wav", c.file);
  }
}

// The refused files, each with its fault, decided before anything is allocated.
struct TRefusal {
  const char* name;
  TBytes file;
  TWavFault fault;
};

std::vector<TRefusal> Refusals() {
  const TBytes data = Chunk("data", Samples16({1, 2, 3, 4}));
  const TBytes fmt = Chunk("fmt ", Format(1, 1, 22050, 16));
  TBytes truncated = Form({fmt, Chunk("data", Samples16({1, 2}), 100000)});
  TBytes rifx = Form({fmt, data}, "RIFX");
  return {
      {"3-channels", Form({Chunk("fmt ", Format(1, 3, 22050, 16)), data}), TWavFault::kChannels},
      {"24-bit", Form({Chunk("fmt ", Format(1, 1, 22050, 24)), data}), TWavFault::kBits},
      {"no-fmt", Form({data}), TWavFault::kNoFormat},
      {"no-data", Form({fmt}), TWavFault::kNoData},
      {"empty-data", Form({fmt, Chunk("data", {})}), TWavFault::kEmpty},
      {"half-frame", Form({fmt, Chunk("data", {7})}), TWavFault::kEmpty},
      {"truncated", truncated, TWavFault::kShortData},
      {"rate-0", Form({Chunk("fmt ", Format(1, 1, 0, 16)), data}), TWavFault::kNotWave},
      {"rate-2^31", Form({Chunk("fmt ", Format(1, 1, 0x80000000u, 16)), data}),
       TWavFault::kNotWave},
      {"float-tag", Form({Chunk("fmt ", Format(3, 1, 22050, 16)), data}), TWavFault::kFormat},
      {"extensible-float",
       Form({Chunk("fmt ", Format(0xFFFE, 1, 22050, 16, ExtensibleTail(3, 16))), data}),
       TWavFault::kFormat},
      {"extensible-short", Form({Chunk("fmt ", Format(0xFFFE, 1, 22050, 16)), data}),
       TWavFault::kFormat},
      {"fmt-14", Form({Chunk("fmt ", TBytes(14, 1)), data}), TWavFault::kFormat},
      {"rifx", rifx, TWavFault::kNotWave},
      {"avi", TBytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, TWavFault::kNotWave},
      {"empty-file", {}, TWavFault::kNotWave},
  };
}

TEST(WavRead, RefusesWhatItCannotPlay) {
  for (const TRefusal& r : Refusals()) {
    SCOPED_TRACE(r.name);
    TWavReader reader(NewRiffMemoryReader(r.file));
    EXPECT_EQ(reader.ReadHeader(), r.fault);
    Seed(std::string(r.name) + ".wav", r.file);
  }
}

TEST(WavRead, MessagesNameTheFile) {
  const std::string name = "/x/a.wav";
  struct TCase {
    TWavFault fault;
    std::vector<std::string> texts;
  } cases[] = {
      {TWavFault::kOpen, {"Unable to open file /x/a.wav"}},
      {TWavFault::kNotWave, {"The file /x/a.wav is not a waveform-audio file."}},
      {TWavFault::kNoFormat, {"File /x/a.wav has no FMT chunk."}},
      {TWavFault::kFormat, {"Unable to read format chunk in file /x/a.wav"}},
      {TWavFault::kNoData, {"File /x/a.wav has no data chunk."}},
      {TWavFault::kEmpty, {"File /x/a.wav contains no data."}},
      {TWavFault::kChannels,
       {"Unable to open file /x/a.wav. Only 1-channel or 2-channel files can be read."}},
      {TWavFault::kBits, {"Unable to read file /x/a.wav. Only 8-bit or 16-bit files can be read."}},
      {TWavFault::kMemory, {"Not enough memory available for file /x/a.wav"}},
      {TWavFault::kShortData,
       {"Error reading file /x/a.wav. Could not read to end of data.",
        "Unable to read data chunk in file /x/a.wav"}},
      {TWavFault::kClose, {"Unable to close file /x/a.wav"}},
  };
  for (const TCase& c : cases) EXPECT_EQ(WavReadMessages(c.fault, name), c.texts);
  EXPECT_TRUE(WavReadMessages(TWavFault::kNone, name).empty());
}

// --- Writing -------------------------------------------------------------------------------

TEST(WavWrite, HeaderSizesAndTheirLimit) {
  const TBytes header = WavHeader(44100, 2, 1000);
  ASSERT_EQ(header.size(), 44u);
  auto u32 = [&](size_t at) {
    return uint32_t{header[at]} | uint32_t{header[at + 1]} << 8 | uint32_t{header[at + 2]} << 16 |
           uint32_t{header[at + 3]} << 24;
  };
  EXPECT_EQ(u32(4), 4036u);
  EXPECT_EQ(u32(24), 44100u);
  EXPECT_EQ(u32(28), 44100u * 4);
  EXPECT_EQ(u32(40), 4000u);
  // The largest data size that the header's 32-bit sizes still hold, and one frame more.
  const uint64_t most = (uint64_t{UINT32_MAX} - 36) / 4;
  EXPECT_TRUE(WavSizeFits(2, most));
  EXPECT_FALSE(WavSizeFits(2, most + 1));
}

TEST(WavWrite, AFailedWriteKeepsTheOldFile) {
  ScratchFolder folder;
  const std::string target = folder.Write("old.wav", {'o', 'l', 'd'});
  bool asked = false;
  const TWavWriteFault fault =
      WriteWavFile(target, 44100, 2, uint64_t{1} << 31, [&](uint64_t, size_t, int16_t*) {
        asked = true;
        return true;
      });
  EXPECT_EQ(fault, TWavWriteFault::kWrite);
  EXPECT_FALSE(asked);
  EXPECT_EQ(folder.Read("old.wav"), (TBytes{'o', 'l', 'd'}));
  EXPECT_EQ(WriteWavFile(folder.File("none/x.wav"), 44100, 1, 1,
                         [](uint64_t, size_t, int16_t*) { return true; }),
            TWavWriteFault::kOpen);
  // A source that can no longer supply its frames ends the write; the old file stays.
  EXPECT_EQ(WriteWavFile(target, 44100, 1, 10000,
                         [](uint64_t first, size_t count, int16_t* out) {
                           std::fill(out, out + count, int16_t{7});
                           return first == 0;
                         }),
            TWavWriteFault::kWrite);
  EXPECT_EQ(folder.Read("old.wav"), (TBytes{'o', 'l', 'd'}));
  EXPECT_EQ(WavWriteMessage(TWavWriteFault::kOpen, "n.wav"), "Failed to open file n.wav");
  EXPECT_EQ(WavWriteMessage(TWavWriteFault::kWrite, "n.wav"), "Unable to write data to file n.wav");
  EXPECT_EQ(WavWriteMessage(TWavWriteFault::kClose, "n.wav"), "Unable to close file n.wav");
}

// --- Sample buffers ------------------------------------------------------------------------

struct ShownBox {
  std::string text;
  std::string caption;
};

// Records message boxes (checking that the engine lock is free) and answers file dialogs.
class FilePrompter : public IPrompter {
 public:
  explicit FilePrompter(TEngineCore& core) : core(core) {}
  int MessageBox(const TStr& text, const TStr& caption, unsigned) override {
    EXPECT_FALSE(core.lock.IsHeldByThisThread()) << "a message box under the engine lock";
    shown.push_back({text.CStr(), caption.CStr()});
    return IDOK;
  }
  bool OpenFileDialog(const TFileDialogRequest& request, TStr& path) override {
    titles.push_back(request.title.CStr());
    path = answer.c_str();
    return !answer.empty();
  }
  bool SaveFileDialog(const TFileDialogRequest& request, TStr& path) override {
    return OpenFileDialog(request, path);
  }
  TEngineCore& core;
  std::vector<ShownBox> shown;
  std::vector<std::string> titles;
  std::string answer;
};

class WavBuffers : public RoutineHarness {
 protected:
  void SetUp() override { previous = SetPrompter(&prompter); }
  void TearDown() override { SetPrompter(previous); }

  ISampleBuffer& Buffer(KSModul& m) { return *Core().moduleBuffers.SampleBufferOf(m); }
  std::vector<std::string> Read(ISampleBuffer& buffer, const std::string& path) {
    std::vector<TStr> messages;
    last = buffer.ReadWavMessages(path.c_str(), messages);
    std::vector<std::string> texts;
    for (const TStr& m : messages) texts.push_back(m.CStr());
    return texts;
  }
  std::vector<float> Floats(const ISampleBuffer& buffer, int64_t count) {
    const auto* data = static_cast<const float*>(buffer.Data());
    return std::vector<float>(data, data + count);
  }

  ScratchFolder folder;
  FilePrompter prompter{Core()};
  IPrompter* previous = nullptr;
  bool last = false;
};

// A sampler counts its length in the sample's rate, a tape in the engine's; a tape gets a
// warning for another rate, a mono sampler one for a stereo file.
TEST_F(WavBuffers, ReadingGivesSamplersAndTapesTheirLengths) {
  const std::string path =
      folder.Write("a.wav", Pcm(2, 22050, 16, Samples16({1000, 3000, -2000, -4000})));
  KSModul& sampler = Add(kIndexSampler);
  KSModul& tape = Add(kIndexTapedeck2);
  ISampleBuffer& s = Buffer(sampler);
  ISampleBuffer& t = Buffer(tape);

  EXPECT_EQ(Read(s, path), std::vector<std::string>{WavStereoWarning(path)});
  EXPECT_TRUE(last);
  EXPECT_EQ(s.LengthFrames(), 2 + 4);  // the silent tail follows
  EXPECT_EQ(s.PlayableFrames(), 2);
  EXPECT_DOUBLE_EQ(s.LengthMs(), 6 * 1000.0 / 22050);
  EXPECT_EQ(Floats(s, 6), (std::vector<float>{2000 / 32768.0f, -3000 / 32768.0f, 0, 0, 0, 0}));
  EXPECT_TRUE(s.HasData());
  EXPECT_TRUE(s.HasFile());
  EXPECT_EQ(std::string(s.FileName().CStr()), path);

  EXPECT_EQ(Read(t, path), std::vector<std::string>{WavRateWarning(path)});
  EXPECT_EQ(t.LengthFrames(), 2);
  EXPECT_DOUBLE_EQ(t.LengthMs(), 2 * 1000.0 / 44100);  // the engine's rate
  const auto* recorded = static_cast<const int16_t*>(t.Data());
  EXPECT_EQ(std::vector<int16_t>(recorded, recorded + 4),
            (std::vector<int16_t>{1000, 3000, -2000, -4000}));
  EXPECT_TRUE(t.HasData());
}

// Every refused file leaves the loaded sample exactly as it was.
TEST_F(WavBuffers, RefusedFilesKeepTheOldSample) {
  KSModul& sampler = Add(kIndexSampler);
  ISampleBuffer& s = Buffer(sampler);
  const std::string good = folder.Write("good.wav", Pcm(1, 44100, 16, Samples16({100, 200, 300})));
  Read(s, good);
  ASSERT_TRUE(last);
  const void* data = s.Data();
  const std::vector<float> before = Floats(s, 7);
  std::vector<TRefusal> refusals = Refusals();
  refusals.push_back({"missing", {}, TWavFault::kOpen});
  for (const TRefusal& r : refusals) {
    SCOPED_TRACE(r.name);
    const std::string path =
        r.fault == TWavFault::kOpen ? folder.File("missing.wav") : folder.Write("bad.wav", r.file);
    EXPECT_EQ(Read(s, path), WavReadMessages(r.fault, path));
    EXPECT_FALSE(last);
    EXPECT_EQ(s.Data(), data);
    EXPECT_EQ(Floats(s, 7), before);
    EXPECT_EQ(s.PlayableFrames(), 3);
    EXPECT_EQ(std::string(s.FileName().CStr()), good);
  }
}

// A buffer that held nothing gets the silent 1000 frames after a failed read.
TEST_F(WavBuffers, AFailedReadIntoNothingGivesTheSilentDefault) {
  KSModul& sampler = Add(kIndexSampler);
  Driver().RemoveModule(sampler);  // the lone buffer below must not be laid into the engine
  IPtr<ISampleBuffer> lone(NewSampleBuffer());
  lone->Init(sampler, 44100, 32, 1);
  EXPECT_EQ(lone->Data(), nullptr);
  Read(*lone, folder.Write("bad.wav", Refusals()[0].file));
  EXPECT_EQ(lone->LengthFrames(), kEmptySampleFrames);
  EXPECT_EQ(lone->PlayableFrames(), kEmptySampleFrames - 4);
  EXPECT_FALSE(lone->HasData());
  EXPECT_EQ(Floats(*lone, 1000), std::vector<float>(1000, 0.0f));
}

// The trial allocation counts the whole new block beside the old one: the old stays until the
// new one is complete.
TEST_F(WavBuffers, TheTrialCountsTheWholeNewBlock) {
  TVirtualMemory memory(6u << 20);
  Core().moduleBuffers.SetMemory(&memory);
  KSModul& sampler = Add(kIndexSampler);
  ISampleBuffer& s = Buffer(sampler);
  {
    TAudioLockGuard lock(Core());
    s.SetLength(1 << 19);  // 2 MB of floats
  }
  ASSERT_EQ(s.LengthFrames(), 1 << 19);
  // 3 MB more would fit in place of the old block, but not beside it with the spare megabyte.
  const int frames = 3 << 18;
  const std::string path = folder.Write("big.wav", Pcm(1, 44100, 16, TBytes(2 * frames, 0)));
  const uint64_t committed = memory.Committed();
  EXPECT_EQ(Read(s, path), WavReadMessages(TWavFault::kMemory, path));
  EXPECT_EQ(memory.Committed(), committed);
  EXPECT_EQ(s.LengthFrames(), 1 << 19);
  Driver().RemoveModule(sampler);
  Core().moduleBuffers.ForgetBuffers(sampler, false);  // the budget goes before the fixture
}

TEST_F(WavBuffers, MessagesAreShownAfterTheLockIsReleased) {
  KSModul& sampler = Add(kIndexSampler);
  const std::string path = folder.Write("s.wav", Pcm(2, 44100, 16, Samples16({1, 2})));
  EXPECT_TRUE(Buffer(sampler).ReadWav(path.c_str(), true));
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, WavStereoWarning(path));
  EXPECT_EQ(prompter.shown[0].caption, kWavImportCaption);
  EXPECT_FALSE(Buffer(sampler).ReadWav(folder.File("none.wav").c_str(), false));
  EXPECT_EQ(prompter.shown.size(), 1u);  // not reported
}

// A sampler or tape read from an ensemble file loads the sample file it names, once: a file
// that cannot be read is reported and leaves the silent default, and no later edit asks again.
TEST_F(WavBuffers, ModulesReadFromAFileLoadTheirSampleFiles) {
  const std::string sample = folder.Write("s.wav", Pcm(1, 22050, 16, Samples16({8, -8, 4})));
  const std::string missing = folder.File("none.wav");
  // Wired to the Audio Out, so that both are in the engine once read.
  KSModul& out = InsertAudioOut();
  KSModul& sampler0 = Add(kIndexSampler);
  KSModul& tape0 = Add(kIndexTapedeck1);
  sampler0.SetFileName(sample.c_str());
  tape0.SetFileName(missing.c_str());
  Wire(sampler0, 0, out, 2);
  Wire(tape0, 0, out, 3);
  const std::string path = folder.File("e.ens");
  ASSERT_TRUE(ensemble.SaveEnsemble(path.c_str()));
  ForgetAdded();
  ASSERT_TRUE(ensemble.OpenEnsemble(path.c_str(), kFileEnsemble));

  KSModul* sampler = nullptr;
  KSModul* tape = nullptr;
  Root().Walk([&](KSModul& m) {
    if (m.IsType(kGroupProcessing, kIndexSampler)) sampler = &m;
    if (m.IsType(kGroupProcessing, kIndexTapedeck1)) tape = &m;
  });
  ASSERT_TRUE(sampler && tape);
  ASSERT_NE(sampler->GetRuntime(), nullptr);
  EXPECT_EQ(Buffer(*sampler).PlayableFrames(), 3);
  EXPECT_EQ(Buffer(*sampler).GetRate(), 22050);
  EXPECT_TRUE(Buffer(*sampler).HasFile());
  EXPECT_EQ(Floats(Buffer(*sampler), 3), (std::vector<float>{8 / 32768.0f, -8 / 32768.0f,
                                                             4 / 32768.0f}));
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, WavReadMessages(TWavFault::kOpen, missing)[0]);
  EXPECT_EQ(prompter.shown[0].caption, kWavImportCaption);
  EXPECT_FALSE(Buffer(*tape).HasData());

  Root().InsertModule(kGroupProcessing, kIndexComment, kPlaceAtNewChild, false);
  EXPECT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(std::string(sampler->GetFileName().CStr()), sample);
}

// A stereo tape with 1000 recorded frames writes 44 + 4000 bytes, 4036 at offset 4, and reads
// back the same samples; a sampler's floats are written through the clamping conversion.
TEST_F(WavBuffers, ExportsReadBackTheSame) {
  KSModul& tape = Add(kIndexTapedeck2);
  ISampleBuffer& t = Buffer(tape);
  {
    TAudioLockGuard lock(Core());
    t.SetLength(2000);
  }
  float left = 0.0f, right = 0.0f;
  Connect(tape, 5, left);
  Connect(tape, 6, right);
  Core().GetSetter(kSetTapeRecord)(tape.GetRuntime(), 0, 1.0f);  // Rec
  for (int f = 0; f < 1000; ++f) {
    left = static_cast<float>(f) / 1000.0f;
    right = -left;
    Run(1);
  }
  Core().GetSetter(kSetTapeRecord)(tape.GetRuntime(), 0, 0.0f);
  const std::string path = folder.File("t.wav");
  ASSERT_TRUE(t.WriteWav(path.c_str()));
  const TBytes file = folder.Read("t.wav");
  ASSERT_EQ(file.size(), 44u + 4000u);
  EXPECT_EQ(file[4] | file[5] << 8 | file[6] << 16 | file[7] << 24, 4036);
  EXPECT_EQ(std::string(t.FileName().CStr()), path);

  KSModul& other = Add(kIndexTapedeck2);
  ISampleBuffer& o = Buffer(other);
  EXPECT_TRUE(Read(o, path).empty());
  ASSERT_EQ(o.LengthFrames(), 1000);
  EXPECT_EQ(std::memcmp(o.Data(), t.Data(), 4000), 0);

  // Floats: +1.0 gives 32767 (not a wrapped -32768), NaN 0.
  EXPECT_EQ(FloatToPcm16(1.0f), 32767);
  EXPECT_EQ(FloatToPcm16(-1.0f), -32768);
  EXPECT_EQ(FloatToPcm16(-2.0f), -32768);
  EXPECT_EQ(FloatToPcm16(0.5f), 16384);
  EXPECT_EQ(FloatToPcm16(-0.99999f), -32767);
  EXPECT_EQ(FloatToPcm16(std::numeric_limits<float>::quiet_NaN()), 0);
  KSModul& sampler = Add(kIndexSampler);
  ISampleBuffer& s = Buffer(sampler);
  Read(s, folder.Write("s.wav", Pcm(1, 22050, 16, Samples16({-32768, 5, 32767}))));
  ASSERT_TRUE(s.WriteWav(folder.File("s2.wav").c_str()));
  EXPECT_EQ(folder.Read("s2.wav"), Pcm(1, 22050, 16, Samples16({-32768, 5, 32767})));
}

// A write that fails keeps the old file, says so and keeps the old name.
TEST_F(WavBuffers, AFailedExportKeepsTheOldFile) {
  KSModul& sampler = Add(kIndexSampler);
  ISampleBuffer& s = Buffer(sampler);
  const std::string source = folder.Write("s.wav", Pcm(1, 22050, 16, Samples16({1, 2})));
  Read(s, source);
  // A target that cannot be replaced: a folder in its place.
  std::filesystem::create_directory(folder.File("dir.wav"));
  folder.Write("dir.wav/keep", {'k'});
  EXPECT_FALSE(s.WriteWav(folder.File("dir.wav").c_str()));
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, "Unable to close file " + folder.File("dir.wav"));
  EXPECT_EQ(prompter.shown[0].caption, kWavExportCaption);
  EXPECT_EQ(folder.Read("dir.wav/keep"), TBytes{'k'});
  EXPECT_EQ(std::string(s.FileName().CStr()), source);
}

TEST_F(WavBuffers, ImportSetsTheLengthAndExportNeedsData) {
  KSModul& tape = Add(kIndexTapedeck1);
  ISampleBuffer& t = Buffer(tape);
  prompter.answer = folder.File("none.wav");
  t.ExportWav();  // an empty tape: nothing to write, no dialog
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, "Tapedeck contains no data");
  EXPECT_EQ(prompter.shown[0].caption, kWavExportCaption);
  EXPECT_TRUE(prompter.titles.empty());
  EXPECT_FALSE(std::filesystem::exists(prompter.answer));

  prompter.answer = folder.Write("half.wav", Pcm(1, 44100, 16, TBytes(2 * 22050, 0)));
  t.ImportWav();
  EXPECT_EQ(prompter.titles, std::vector<std::string>{"Import WAV"});
  EXPECT_FLOAT_EQ(tape.GetHighValue(), 0.5f);  // seconds, for a tape
  prompter.answer = folder.File("out.wav");
  t.ExportWav();
  EXPECT_EQ(prompter.titles.back(), "Export WAV");
  EXPECT_EQ(folder.Read("out.wav").size(), 44u + 2 * 22050);
}

// Root note 69, a 44,100 Hz sample at engine rate 44,100 Hz and a pitch of 440 Hz: one frame
// per sample.
TEST_F(WavBuffers, RootNotePlaysAtTheSamplesOwnSpeed) {
  KSModul& sampler = Add(kIndexSampler);
  sampler.SetRootNote(69);
  std::vector<int16_t> ramp(300);
  for (int i = 0; i < 300; ++i) ramp[i] = static_cast<int16_t>(i * 100);
  TBytes data;
  for (int16_t v : ramp) Put16(data, static_cast<uint16_t>(v));
  Read(Buffer(sampler), folder.Write("ramp.wav", Pcm(1, 44100, 16, data)));
  ASSERT_TRUE(last);
  float one = 1.0f;
  Connect(sampler, 0, one);
  Core().GetSetter(kSetSamplePitchHz)(sampler.GetRuntime(), 0, 69.0f);  // 440 Hz
  Core().GetSetter(kSetSamplerTrigger)(sampler.GetRuntime(), 0, 1.0f);  // Trigger
  for (int f = 1; f <= 250; ++f) {
    Run(1);
    ASSERT_NEAR(Word(sampler, 2) * 32768.0f, f * 100.0f, 1.0f) << f;
  }
}

}  // namespace
