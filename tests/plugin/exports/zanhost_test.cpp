// zanhost as a user runs it: WAV files through the loop ensemble come back bit for bit, a file
// the plug-in cannot take and a window that cannot open end with their statuses and leave no
// output, --help, a quiet exit, and device mode plays a capture device through to a playback
// device or a WAV file until SIGINT or SIGTERM.
#include <fstream>
#include <iterator>

#include "platform/host/host_run.h"
#include "platform/host/host_wav.h"
#include "tests/platform/alsa_config.h"
#include "tests/plugin/exports/plugin_fixture.h"

namespace {

std::string ZanhostPath() {
  return std::string(ZAN_BUILD_DIR) + "/plugin/zanhost";
}

class Zanhost : public ::testing::Test {
 protected:
  Zanhost()
      : folder(PlugInHome().root /
               ::testing::UnitTest::GetInstance()->current_test_info()->name()) {
    fs::create_directories(folder);
  }
  ~Zanhost() override { fs::remove_all(folder); }

  std::string PathOf(const char* name) const { return (folder / name).string(); }

  // Writes `samples` as a WAV file of `format`.
  template <typename Sample>
  std::string WriteWav(const char* name, const THostFormat& format,
                       const std::vector<Sample>& samples) {
    THostWavWriter writer;
    std::string error;
    EXPECT_TRUE(writer.Open(PathOf(name), format, error)) << error;
    EXPECT_TRUE(writer.Write(samples.data(), uint32_t(samples.size() / format.channels)));
    EXPECT_TRUE(writer.Close(error)) << error;
    return PathOf(name);
  }

  // The frames of a WAV file, as bytes; empty when it cannot be read.
  static std::vector<uint8_t> ReadFrames(const std::string& path, THostFormat& format) {
    THostWavReader reader;
    std::string error;
    if (!reader.Open(path, error)) return {};
    format = reader.Format();
    std::vector<uint8_t> bytes(reader.Frames() * format.FrameBytes());
    reader.Read(bytes.data(), uint32_t(reader.Frames()));
    return bytes;
  }

  static std::string ReadText(const std::string& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  fs::path folder;
};

TEST_F(Zanhost, WavFilesComeBackBitForBit) {
  struct Case {
    const char* name;
    THostFormat format;
  };
  const Case cases[] = {{"s16_stereo.wav", {false, 2, 44100}},
                        {"float_mono.wav", {true, 1, 48000}}};
  for (const Case& c : cases) {
    const uint32_t frames = 511 * 7 + 100;
    const std::string input =
        c.format.isFloat ? WriteWav(c.name, c.format, PatternFloat(frames, c.format.channels))
                         : WriteWav(c.name, c.format, Pattern16(frames, c.format.channels));
    const std::string output = PathOf("out.wav");
    ASSERT_EQ(RunProcess(ZanhostPath(), {"--input", input, "--output", output, "--block", "511"}),
              kHostDone)
        << c.name;
    THostFormat inFormat, outFormat;
    const std::vector<uint8_t> sent = ReadFrames(input, inFormat);
    const std::vector<uint8_t> received = ReadFrames(output, outFormat);
    EXPECT_EQ(outFormat.isFloat, c.format.isFloat) << c.name;
    EXPECT_EQ(outFormat.channels, c.format.channels) << c.name;
    EXPECT_EQ(outFormat.rate, c.format.rate) << c.name;
    EXPECT_EQ(received.size(), sent.size()) << c.name;
    EXPECT_TRUE(received == sent) << c.name;
  }
}

TEST_F(Zanhost, FilesThePlugInCannotTakeExitWithTwo) {
  // An 8-bit WAV file, a stereo file of 24 bits, no file at all, a text file.
  std::vector<uint8_t> eightBit = {'R',  'I',  'F', 'F', 40,   0,    0, 0, 'W', 'A', 'V', 'E',
                                   'f',  'm',  't', ' ', 16,   0,    0, 0, 1,   0,   1,   0,
                                   0x44, 0xAC, 0,   0,   0x44, 0xAC, 0, 0, 1,   0,   8,   0,
                                   'd',  'a',  't', 'a', 4,    0,    0, 0, 1,   2,   3,   4};
  std::ofstream(PathOf("eight.wav"), std::ios::binary)
      .write(reinterpret_cast<const char*>(eightBit.data()), eightBit.size());
  std::vector<uint8_t> wide = eightBit;
  wide[22] = 2;
  wide[34] = 24;
  std::ofstream(PathOf("wide.wav"), std::ios::binary)
      .write(reinterpret_cast<const char*>(wide.data()), wide.size());
  std::ofstream(PathOf("text.wav")) << "not a wave file\n";
  for (const char* name : {"eight.wav", "wide.wav", "missing.wav", "text.wav"}) {
    EXPECT_EQ(RunProcess(ZanhostPath(), {"--input", PathOf(name), "--output", PathOf("out.wav")}),
              kHostBadInput)
        << name;
  }
  EXPECT_EQ(RunProcess(ZanhostPath(), {"--block", "0"}), kHostBadInput);
  EXPECT_EQ(RunProcess(ZanhostPath(), {"--format"}), kHostBadInput);
}

// A plug-in that does not load and a window that cannot open end with 1, a format the
// plug-in refuses (a WAV file claiming 4294967295 Hz) with 2 and one line; none of these
// runs leaves an output file behind.
TEST_F(Zanhost, RunsThatFailBeforeWritingLeaveNoOutput) {
  const std::string input = WriteWav("in.wav", {false, 2, 44100}, Pattern16(100, 2));
  const std::string absurd = WriteWav("absurd.wav", {false, 2, UINT32_MAX}, Pattern16(100, 2));
  const std::string output = PathOf("out.wav");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    int status;
  };
  const Case cases[] = {
      {"no display",
       {"--input", input},
       {{"DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}},
       kHostPlugInFailed},
      {"no plug-in", {"--input", input, "--plugin", PathOf("none.so")}, {}, kHostPlugInFailed},
      {"refused rate", {"--input", absurd}, {}, kHostBadInput},
  };
  TProcessRun run;
  run.errorFile = PathOf("errors.txt");
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--output", output});
    run.env = c.env;
    EXPECT_EQ(RunProcess(ZanhostPath(), args, run), c.status) << c.what;
    EXPECT_FALSE(fs::exists(output)) << c.what;
  }
  const std::string errors = ReadText(run.errorFile);
  size_t lines = 0;
  for (size_t at = errors.find("zanhost:"); at != std::string::npos;
       at = errors.find("zanhost:", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, 1u) << errors;
  EXPECT_NE(errors.find("4294967295 Hz"), std::string::npos) << errors;
}

// A mistake in the options is named as what it is: an option zanhost does not know (whatever
// follows it), a known option without its value, a value the option does not take.
TEST(ZanhostOptions, MistakesAreNamed) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option: --bogus"},
      {{"--bogus", "1"}, "unknown option: --bogus"},
      {{"--input", "in.wav", "-x"}, "unknown option: -x"},
      {{"--input"}, "option --input needs a value"},
      {{"--block", "0"}, "bad value for option --block: 0"},
      {{"--format", "u8"}, "bad value for option --format: u8"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"zanhost"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    THostOptions options;
    std::string error;
    EXPECT_FALSE(ParseHostOptions(int(argv.size()), argv.data(), options, error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

// --help prints the usage on standard output and is no error.
TEST_F(Zanhost, HelpPrintsTheUsage) {
  TProcessRun run;
  run.errorFile = PathOf("errors.txt");
  run.outputFile = PathOf("usage.txt");
  EXPECT_EQ(RunProcess(ZanhostPath(), {"--help"}, run), kHostDone);
  EXPECT_EQ(ReadText(run.outputFile), HostUsage());
  EXPECT_EQ(ReadText(run.errorFile), "");
}

// A run to its end leaves the toolkit's objects to no exit handler of the host's thread: no
// warning of timers stopped from the wrong thread.
TEST_F(Zanhost, EndsWithoutToolkitWarnings) {
  const std::string input = WriteWav("in.wav", {true, 2, 48000}, PatternFloat(2000, 2));
  TProcessRun run;
  run.errorFile = PathOf("errors.txt");
  EXPECT_EQ(RunProcess(ZanhostPath(), {"--input", input, "--output", PathOf("out.wav")}, run),
            kHostDone);
  const std::string errors = ReadText(run.errorFile);
  EXPECT_EQ(errors.find("Timers cannot be stopped"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("QObject::killTimer"), std::string::npos) << errors;
}

// A second of capture through the ensemble to playback, on file devices of a private ALSA
// configuration; SIGINT ends it cleanly.
TEST_F(Zanhost, DeviceModePlaysThroughUntilInterrupted) {
  TAlsaTestConfig alsa(Pattern16(44100 * 3, 2));
  EXPECT_EQ(RunProcess(ZanhostPath(), {"--capture", "zanin", "--playback", "zanout"}, {}, 1000),
            kHostDone);
  const std::vector<int16_t> played = alsa.Read("out.raw");
  EXPECT_GT(played.size(), 2u * 4410);
}

// SIGTERM ends a run from a capture device into a WAV file as SIGINT does: the file's header
// gives the frames written.
TEST_F(Zanhost, TerminatedRunFinishesTheWavFile) {
  TAlsaTestConfig alsa(Pattern16(44100 * 3, 2));
  const std::string output = PathOf("out.wav");
  TProcessRun run;
  run.signalAfterMs = 1000;
  run.signal = SIGTERM;
  EXPECT_EQ(RunProcess(ZanhostPath(), {"--capture", "zanin", "--output", output}, run), kHostDone);
  THostWavReader reader;
  std::string error;
  ASSERT_TRUE(reader.Open(output, error)) << error;
  EXPECT_GT(reader.Frames(), 4410u);
  EXPECT_EQ(reader.Frames() * 4 + 44, fs::file_size(output));
}

}  // namespace
