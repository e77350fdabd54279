// zanhost as a user runs it: WAV files through the loop ensemble come back bit for bit, a file
// the plug-in cannot take and a window that cannot open end with their statuses, and device
// mode plays a capture device through to a playback device until SIGINT.
#include <fstream>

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

TEST_F(Zanhost, WindowThatCannotOpenExitsWithOne) {
  const std::string input = WriteWav("in.wav", {false, 2, 44100}, Pattern16(100, 2));
  EXPECT_EQ(RunProcess(ZanhostPath(), {"--input", input, "--output", PathOf("out.wav")},
                       {{"DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}}),
            kHostPlugInFailed);
  EXPECT_EQ(RunProcess(ZanhostPath(), {"--input", input, "--output", PathOf("out.wav"), "--plugin",
                                       PathOf("none.so")}),
            kHostPlugInFailed);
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

}  // namespace
