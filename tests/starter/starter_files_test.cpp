// Installing the starter library: every file is written where it is missing, and nothing the
// user has under a starter's name (an edited file, a link) is replaced or written through.
#include "starter/files/starter_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/model/temp_home.h"

namespace {

// Reads the whole file as bytes; a file that cannot be opened reads as the empty string.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Makes the embedded bytes comparable with what Read returns.
std::string BytesOf(const TEmbeddedFile& file) {
  return std::string(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
}

class StarterFilesTest : public ::testing::Test {
 protected:
  bool Install() {
    // Both folders are absolute paths under the temporary home.
    return InstallStarterLibrary((home.root / "my instruments").c_str(),
                                 (home.root / "my macros").c_str());
  }
  // Where the embedded file `name` ("instruments/x.ism") goes.
  fs::path Target(const std::string& name) const {
    // The name's prefix chooses the folder, and only its last component is kept, so
    // "instruments/x.ism" goes to "my instruments/x.ism".
    const bool instrument = name.starts_with("instruments/");
    return home.root / (instrument ? "my instruments" : "my macros") / fs::path(name).filename();
  }

  TempHome home;
};

TEST_F(StarterFilesTest, EveryFileIsWrittenIntoItsFolderWhenMissing) {
  ASSERT_TRUE(Install());
  for (const TEmbeddedFile& file : StarterFiles()) {
    EXPECT_EQ(Read(Target(file.name)), BytesOf(file)) << file.name;
  }
  EXPECT_TRUE(fs::exists(home.root / "my instruments" / "Poly Synth.ism"));
  EXPECT_TRUE(fs::exists(home.root / "my macros" / "Envelope Amp.mdl"));
}

TEST_F(StarterFilesTest, AUsersFileOrLinkUnderAStartersNameStays) {
  const TEmbeddedFile& first = StarterFiles()[0];
  const TEmbeddedFile& second = StarterFiles()[1];
  fs::create_directories(Target(first.name).parent_path());
  // The first starter is replaced by the user's own text, the second becomes a link to a file
  // outside the folders, and the third is deleted.
  std::ofstream(Target(first.name)) << "my own";
  const fs::path elsewhere = home.root / "elsewhere.ism";
  std::ofstream(elsewhere) << "not to be written";
  fs::create_symlink(elsewhere, Target(second.name));
  fs::remove(Target(StarterFiles()[2].name));  // missing: written again
  ASSERT_TRUE(Install());
  EXPECT_EQ(Read(Target(first.name)), "my own");
  EXPECT_TRUE(fs::is_symlink(Target(second.name)));
  EXPECT_EQ(Read(elsewhere), "not to be written");
  EXPECT_EQ(Read(Target(StarterFiles()[2].name)), BytesOf(StarterFiles()[2]));
}

TEST_F(StarterFilesTest, ARelativeFolderGetsNothing) {
  const fs::path before = fs::current_path();
  fs::current_path(home.root);
  // A relative instruments folder makes the install fail and creates nothing there, while the
  // absolute macros folder is still filled; the working directory is restored afterwards.
  EXPECT_FALSE(InstallStarterLibrary("relative instruments", (home.root / "my macros").c_str()));
  EXPECT_FALSE(fs::exists(home.root / "relative instruments"));
  EXPECT_TRUE(fs::exists(home.root / "my macros" / "LFO.mdl"));
  fs::current_path(before);
}

}  // namespace
