// KFilenameRegister: ordering, limits, the menu view, persistence and shortened names.
#include "model/recent_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/settings.h"
#include "tests/support/tstr_printer.h"

namespace {

namespace fs = std::filesystem;

// Keeps a copy of the last list of names the register passed to the menu, and counts the calls.
class RecordingMenu : public IRecentFilesMenu {
 public:
  void ShowRecentFiles(std::span<const TStr> names) override {
    shown.assign(names.begin(), names.end());
    ++calls;
  }
  std::vector<TStr> shown;
  int calls = 0;
};

class RecentFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each process gets its own folder, emptied first, and XDG_CONFIG_HOME points there so
    // persisted entries never touch the user's settings.
    home = fs::temp_directory_path() / ("zan_recent_" + std::to_string(::getpid()));
    fs::remove_all(home);
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    // The register reads and writes its entries through this key, so the key must be open before
    // any KFilenameRegister is made.
    OpenAppRegKey("Software\\Velloran\\Zandorine15");
  }
  void TearDown() override {
    CloseAppRegKey();
    fs::remove_all(home);
  }
  // The entries from index 0 to Count() - 1, newest first.
  std::vector<TStr> Entries(const KFilenameRegister& r) {
    std::vector<TStr> names;
    for (int i = 0; i < r.Count(); ++i) names.push_back(r.GetEntry(i));
    return names;
  }
  fs::path home;
};

TEST_F(RecentFilesTest, NewestFirstLimitedToEight) {
  KFilenameRegister r;
  // Nine adds with a limit of eight: 9 is at the top and 1, the oldest, falls off the end.
  for (int i = 1; i <= 9; ++i) r.Add(StrPrintf("/s/%d.ens", i));
  EXPECT_EQ(r.Count(), 8);
  EXPECT_EQ(r.GetEntry(0), "/s/9.ens");
  EXPECT_EQ(r.GetEntry(7), "/s/2.ens");  // the oldest, 1, was dropped
  r.Add("/s/5.ens");                     // present: moves to the top, no growth
  EXPECT_EQ(r.Count(), 8);
  EXPECT_EQ(r.GetEntry(0), "/s/5.ens");
  EXPECT_EQ(r.GetEntry(1), "/s/9.ens");
  EXPECT_EQ(r.GetEntry(5), "/s/4.ens");
  r.Add("Untitled.ens");
  EXPECT_EQ(r.GetEntry(0), "/s/5.ens");
  r.Add("/s/5.ENS");  // another case is another name
  EXPECT_EQ(r.GetEntry(0), "/s/5.ENS");
  EXPECT_EQ(r.GetEntry(1), "/s/5.ens");
  // Indices outside 0 to Count() - 1, such as 8 with eight entries or -1, give empty text.
  EXPECT_EQ(r.GetEntry(8), "");
  EXPECT_EQ(r.GetEntry(-1), "");
}

TEST_F(RecentFilesTest, RemoveAndMenu) {
  KFilenameRegister r;
  RecordingMenu menu;
  r.AttachMenu(&menu);
  EXPECT_TRUE(menu.shown.empty());
  r.Add("/a/b/c/x.ens");
  r.Add("/y.ens");
  r.Remove("/missing.ens");
  r.Remove("/y.ens");
  EXPECT_EQ(r.Count(), 1);
  // The menu gets shortened names: the folders between the first one and the file name become
  // "...".
  EXPECT_EQ(menu.shown, (std::vector<TStr>{"/a/.../x.ens"}));
  r.Remove("/a/b/c/x.ens");
  EXPECT_TRUE(menu.shown.empty());
  r.AttachMenu(nullptr);
  r.Add("/z.ens");  // detached: nothing shown, nothing crashes
  EXPECT_TRUE(menu.shown.empty());
}

TEST_F(RecentFilesTest, KeptAcrossRuns) {
  {
    KFilenameRegister r;
    r.Add("/one.ens");
    r.Add("/two.ens");
  }
  // Once the first register is gone, File1 holds its newest entry.
  EXPECT_EQ(ReadRegStr("File1", ""), "/two.ens");
  {
    KFilenameRegister r;
    EXPECT_EQ(Entries(r), (std::vector<TStr>{"/two.ens", "/one.ens"}));
    r.Remove("/two.ens");
  }
  // After the removal only one entry is left, so File2 is absent and the default is read.
  EXPECT_EQ(ReadRegStr("File2", "gone"), "gone");
  // A gap ends the list: File3 empty, File4 set.
  WriteRegStr("File1", "/a.ens");
  WriteRegStr("File2", "/b.ens");
  WriteRegStr("File3", "");
  WriteRegStr("File4", "/d.ens");
  KFilenameRegister r;
  EXPECT_EQ(Entries(r), (std::vector<TStr>{"/a.ens", "/b.ens"}));
}

TEST(RecentFilesNames, Shortened) {
  struct Case {
    const char* name;
    const char* shown;
  } cases[] = {
      {"song.ens", "song.ens"},
      {"/song.ens", "/song.ens"},
      {"/home/song.ens", "/home/song.ens"},
      {"/home/u/song.ens", "/home/.../song.ens"},
      {"/home/u/music/old/song.ens", "/home/.../song.ens"},
      {"D:\\song.ens", "D:\\song.ens"},
      {"D:\\x\\song.ens", "D:\\...\\song.ens"},
      {"rel/dir/song.ens", "rel/.../song.ens"},
  };
  // A name with one folder or none stays whole; with more, "..." stands for the middle, and
  // backslashes count as separators too.
  for (const Case& c : cases) EXPECT_EQ(KFilenameRegister::ShortenName(c.name), c.shown);
}

}  // namespace
