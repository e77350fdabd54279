// The data folder named by the settings, and the writer of the program's own files there.
#include "model/data_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "model/files.h"
#include "model/settings.h"
#include "tests/model/temp_home.h"

namespace {

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file `file` holding `text`, and a link `link` to it.
void LinkToFile(const fs::path& link, const fs::path& file, const char* text) {
  std::ofstream(file) << text;
  fs::create_symlink(file, link);
}

TEST(DataFolder, OnlyAnAbsoluteHelpPathIsTaken) {
  TempHome home;
  const TStr fallback = UserDataDir();
  for (const char* stored : {"", "relative", "./here", "help"}) {
    WriteRegStr("HelpPath", stored);
    EXPECT_EQ(DataFolder(), fallback) << stored;
  }
  WriteRegStr("HelpPath", home.PathOf("elsewhere"));
  EXPECT_EQ(DataFolder(), home.PathOf("elsewhere"));
}

TEST(DataFolder, ReplacingAFileNeverWritesThroughALink) {
  TempHome home;
  const fs::path victim = home.root / "victim.txt";
  const fs::path name = home.root / "new.ens";
  LinkToFile(name, victim, "precious");

  ASSERT_TRUE(ReplaceDataFile(name.c_str(), "shipped"));
  EXPECT_FALSE(fs::is_symlink(name));
  EXPECT_EQ(Contents(name), "shipped");
  EXPECT_EQ(Contents(victim), "precious");
  // No temporary file is left beside it.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(home.root)) ++entries;
  EXPECT_EQ(entries, 4);  // config, data, victim.txt, new.ens
}

TEST(DataFolder, AFileIsWrittenOnlyWhenMissingOrOnlyWhenDifferent) {
  TempHome home;
  const fs::path path = home.root / "sub" / "page.html";
  ASSERT_TRUE(WriteDataFileIfMissing(path.c_str(), "first"));
  EXPECT_EQ(Contents(path), "first");
  ASSERT_TRUE(WriteDataFileIfMissing(path.c_str(), "second"));
  EXPECT_EQ(Contents(path), "first");
  ASSERT_TRUE(ReplaceDataFileIfDifferent(path.c_str(), "second"));
  EXPECT_EQ(Contents(path), "second");
}

// A link that leads nowhere (its target missing, or links in a loop) is no file: the file takes
// its place, and nothing is written where it pointed. A link to the user's own file stays.
TEST(DataFolder, ADanglingLinkIsReplacedALiveOneStays) {
  TempHome home;
  const fs::path gone = home.root / "gone.ens";
  const fs::path dangling = home.root / "new.ens";
  fs::create_symlink(gone, dangling);
  const fs::path looping = home.root / "loop.ens";
  fs::create_symlink(home.root / "other.ens", looping);
  fs::create_symlink(looping, home.root / "other.ens");
  for (const fs::path& link : {dangling, looping}) {
    ASSERT_TRUE(WriteDataFileIfMissing(link.c_str(), "shipped")) << link;
    EXPECT_FALSE(fs::is_symlink(link)) << link;
    EXPECT_EQ(Contents(link), "shipped") << link;
  }
  EXPECT_FALSE(fs::exists(fs::symlink_status(gone)));

  const fs::path own = home.root / "mine.ens";
  const fs::path live = home.root / "template.ens";
  LinkToFile(live, own, "mine");
  ASSERT_TRUE(WriteDataFileIfMissing(live.c_str(), "shipped"));
  EXPECT_TRUE(fs::is_symlink(live));
  EXPECT_EQ(Contents(own), "mine");
}

TEST(DataFolder, AFolderThatCannotBeWrittenFails) {
  TempHome home;
  std::ofstream(home.root / "plain") << "x";
  EXPECT_FALSE(ReplaceDataFile((home.root / "plain" / "new.ens").c_str(), "bytes"));
}

}  // namespace
