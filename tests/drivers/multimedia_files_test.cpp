// Ensemble files and the sound card's devices: a file wired into the Audio Out opens, is saved
// unchanged and opens again while no output device is there, and plays once one is; the user
// hears once per run that there is none, and a device that was missing is taken once it is
// back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "model/files.h"
#include "model/ports.h"
#include "model/settings.h"
#include "multimedia_fixture.h"

namespace {

constexpr int kLeft = 2;  // the Audio Out's first channel
constexpr int kRight = 3;
// Output lists without a device that plays: ALSA's discard device, or nothing at all.
const std::vector<std::string> kNoDevices[] = {{"null"}, {}};

std::vector<char> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class MultiMediaFiles : public MultiMediaFixture {
 protected:
  MultiMediaFiles() {
    folder = std::filesystem::temp_directory_path() /
             ("zan_mm_files_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  ~MultiMediaFiles() override {
    ensemble.reset();
    std::filesystem::remove_all(folder);
  }

  std::string PathOf(const char* name) const { return (folder / name).string(); }

  // A new run of the program with these output devices (the lists are built once per run),
  // past the message that the fixture's folder has no libzands.so.
  void Run(std::vector<std::string> outputs) {
    ensemble.reset();
    TMultiMedia::ResetDeviceLists();
    fake.SetOutputDevices(std::move(outputs));
    Make();
    prompter.texts.clear();
  }

  // Saves, with a device, an ensemble whose sawtooth feeds both channels of the Audio Out.
  std::string SavedSong() {
    Run({"default"});
    ensemble->AddAudioModules(true);
    KSModul& saw = Saw();
    Wire(saw, 0, *ensemble->GetAudioOut(), kLeft);
    Wire(saw, 0, *ensemble->GetAudioOut(), kRight);
    const std::string path = PathOf("song.ens");
    EXPECT_TRUE(ensemble->SaveEnsemble(path.c_str()));
    return path;
  }

  // The ensemble's Audio Out has its two channels, each wired from the sawtooth.
  void ExpectWiredAudioOut() {
    KSModul* out = ensemble->GetAudioOut();
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->GetInPortCount(), 4);
    for (int port : {kLeft, kRight}) {
      ASSERT_EQ(out->GetInPort(port)->GetWireCount(), 1) << port;
      EXPECT_EQ(out->GetInPort(port)->GetWireSource(0)->GetOwner().GetIndex(), kIndexSawtooth);
    }
  }

  std::filesystem::path folder;
};

// Without a device the file opens with its Audio Out and wires, is saved byte for byte as it
// was and opens again; with a device the same file plays.
TEST_F(MultiMediaFiles, AFileWiredIntoAudioOutSurvivesNoDeviceAndPlaysWithOne) {
  const std::string song = SavedSong();
  for (const std::vector<std::string>& outputs : kNoDevices) {
    Run(outputs);
    ASSERT_TRUE(ensemble->OpenEnsemble(song.c_str(), kFileEnsemble)) << outputs.size();
    ExpectWiredAudioOut();
    EXPECT_TRUE(prompter.texts.empty()) << prompter.texts[0];
    const std::string copy = PathOf("copy.ens");
    ASSERT_TRUE(ensemble->SaveEnsemble(copy.c_str()));
    EXPECT_EQ(Bytes(copy), Bytes(song)) << outputs.size();
    ASSERT_TRUE(ensemble->OpenEnsemble(copy.c_str(), kFileEnsemble));
    ExpectWiredAudioOut();
  }

  Run({"default"});
  ASSERT_TRUE(ensemble->OpenEnsemble(PathOf("copy.ens").c_str(), kFileEnsemble));
  ExpectWiredAudioOut();
  Port().SetRate(8);
  Port().StartAudio();
  ASSERT_EQ(Port().GetOutputIndex(), 1);
  SetGain(*ensemble->GetAudioOut(), 1.0f);
  DriveAmplitude(ensemble->GetAudioOut()->GetInPort(kLeft)->GetWireSource(0)->GetOwner());
  Complete();
  const size_t silent = fake.Played().size();
  Tick(4);
  Complete();
  const std::vector<int16_t> played = fake.Played();
  ASSERT_GT(played.size(), silent);
  EXPECT_TRUE(std::any_of(played.begin() + silent, played.end(), [](int16_t s) { return s; }));
  Port().StopAudio();
}

// No device to play on: told once in the run, however many ensembles and files follow; the
// next run takes the device that is there by then.
TEST_F(MultiMediaFiles, NoDeviceIsToldOncePerRunAndNotStored) {
  const std::string song = SavedSong();
  ensemble.reset();
  DeleteRegValue("MmeOutPort");  // fresh settings
  Run({"null"});
  Port().StartAudio();
  Port().PollDevice();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("No sound device"), std::string::npos) << notices[0];
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(ensemble->OpenEnsemble(song.c_str(), kFileEnsemble));
  Port().PollDevice();
  Port().StopAudio();
  ensemble.reset();
  Make();  // another ensemble in the same run
  Port().StartAudio();
  Port().PollDevice();
  Port().StopAudio();
  EXPECT_EQ(notices.size(), 1u);
  EXPECT_TRUE(prompter.texts.empty());

  Run({"default"});  // the device is there now
  EXPECT_EQ(Port().GetOutputIndex(), 1);
}

}  // namespace
