// Tests of the settings functions over the application key: defaults before and after the key
// is opened, typed round-trips, type mismatches and writes that cannot reach the disk.
#include "model/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Points XDG_CONFIG_HOME at a fresh temporary folder and opens the application key there.
class SettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zan-settings-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    OpenAppRegKey("Software\\Velloran\\Zandorine15");
  }
  void TearDown() override {
    CloseAppRegKey();
    fs::remove_all(root);
  }

  fs::path root;
};

TEST_F(SettingsTest, ClosedKeyGivesDefaultsAndWritesNothing) {
  CloseAppRegKey();
  WriteRegInt("UndoNumber", 5);
  WriteRegStr("HelpPath", "x");
  DeleteRegValue("UndoNumber");
  EXPECT_EQ(ReadRegInt("UndoNumber", 20), 20);
  EXPECT_EQ(ReadRegStr("HelpPath", "def"), "def");
  EXPECT_TRUE(fs::is_empty(root));
}

TEST_F(SettingsTest, FreshKeyGivesTheDefaultAndCreatesNothingUntilWritten) {
  EXPECT_EQ(ReadRegInt("UndoNumber", 20), 20);
  EXPECT_EQ(ReadRegStr("HelpPath", "def"), "def");
  EXPECT_TRUE(fs::is_empty(root));
  WriteRegInt("UndoNumber", 5);
  EXPECT_EQ(ReadRegInt("UndoNumber", 20), 5);
  EXPECT_TRUE(fs::exists(root / "Zandorine15" / "settings"));
}

TEST_F(SettingsTest, TextsRoundTripAndEmptyTextIsNotTheDefault) {
  for (const char* text : {"C:/zan/help", "", "two\nlines\tand tab", "\xe2\x82\xac"}) {
    WriteRegStr("HelpPath", text);
    EXPECT_EQ(ReadRegStr("HelpPath", "def"), text);
  }
}

TEST_F(SettingsTest, ValueOfTheOtherTypeGivesTheDefault) {
  WriteRegStr("MaxUsage", "abcd");  // four bytes that must not be read as a number
  EXPECT_EQ(ReadRegInt("MaxUsage", 90), 90);
  WriteRegInt("MaxUsage", 80);
  EXPECT_EQ(ReadRegInt("maxusage", 90), 80);
  EXPECT_EQ(ReadRegStr("MaxUsage", "def"), "def");
}

TEST_F(SettingsTest, DeletedValueGivesTheDefault) {
  WriteRegInt("Undo", -1);
  DeleteRegValue("Undo");
  EXPECT_EQ(ReadRegInt("Undo", 7), 7);
}

TEST_F(SettingsTest, FailedWritesAreQuiet) {
  std::ofstream(root / "plain") << "x";  // the configuration folder is a plain file
  setenv("XDG_CONFIG_HOME", (root / "plain").c_str(), 1);
  OpenAppRegKey("Software\\Velloran\\Zandorine15");
  WriteRegInt("UndoNumber", 5);
  WriteRegStr("HelpPath", "x");
  DeleteRegValue("UndoNumber");
  EXPECT_EQ(ReadRegInt("UndoNumber", 20), 20);
  EXPECT_EQ(ReadRegStr("HelpPath", "def"), "def");
}

TEST_F(SettingsTest, AnotherThreadMayReadWhileTheKeyIsWrittenAndReopened) {
  std::atomic<bool> done{false};
  std::atomic<bool> sawOnlyValidValues{true};
  std::thread reader([&] {
    while (!done) {
      int value = ReadRegInt("MidiChannel", -1);
      if (value < -1 || value >= 16) sawOnlyValidValues = false;
    }
  });
  for (int i = 0; i < 50; ++i) {
    WriteRegInt("MidiChannel", i % 16);
    if (i % 10 == 0) OpenAppRegKey("Software\\Velloran\\Zandorine15");
  }
  done = true;
  reader.join();
  EXPECT_TRUE(sawOnlyValidValues);
}

}  // namespace
