// Tests of the settings functions over the application key: defaults before and after the key
// is opened, typed round-trips, type mismatches and writes that cannot reach the disk (told
// once per run).
#include "model/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/prompter.h"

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

// Records the boxes shown.
class RecordingPrompter final : public IPrompter {
 public:
  int MessageBox(const TStr& text, const TStr&, unsigned) override {
    texts.emplace_back(text.CStr());
    return IDOK;
  }
  std::vector<std::string> texts;
};

// Settings that cannot reach the disk read their defaults, and the first failed write or delete
// of a run tells the user where (once: later failures stay quiet). Writes that succeed tell
// nothing.
TEST_F(SettingsTest, FailedWritesAreToldOncePerRun) {
  const struct {
    const char* what;
    std::function<void()> spoil;
    const char* told;
  } cases[] = {
      {"the configuration folder is a file",
       [&] {
         std::ofstream(root / "plain") << "x";
         setenv("XDG_CONFIG_HOME", (root / "plain").c_str(), 1);
       },
       "/plain/Zandorine15/settings"},
      {"the key's folder is a file", [&] { std::ofstream(root / "Zandorine15") << "x"; },
       "/Zandorine15/settings"},
      {"the settings file is a folder",
       [&] { fs::create_directories(root / "Zandorine15" / "settings" / "inner"); },
       "/Zandorine15/settings"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root);
    fs::create_directories(root);
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    c.spoil();
    RecordingPrompter prompter;
    IPrompter* old = SetPrompter(&prompter);
    OpenAppRegKey("Software\\Velloran\\Zandorine15");
    WriteRegInt("UndoNumber", 5);
    WriteRegStr("HelpPath", "x");
    DeleteRegValue("UndoNumber");
    SetPrompter(old);
    EXPECT_EQ(ReadRegInt("UndoNumber", 20), 20);
    EXPECT_EQ(ReadRegStr("HelpPath", "def"), "def");
    ASSERT_EQ(prompter.texts.size(), 1u);
    EXPECT_EQ(prompter.texts[0].rfind("The settings could not be written", 0), 0u);
    EXPECT_NE(prompter.texts[0].find(c.told), std::string::npos) << prompter.texts[0];
  }

  // A key opened where writes succeed tells nothing.
  setenv("XDG_CONFIG_HOME", root.c_str(), 1);
  fs::remove_all(root);
  fs::create_directories(root);
  RecordingPrompter prompter;
  IPrompter* old = SetPrompter(&prompter);
  OpenAppRegKey("Software\\Velloran\\Zandorine15");
  WriteRegInt("UndoNumber", 5);
  DeleteRegValue("UndoNumber");
  SetPrompter(old);
  EXPECT_TRUE(prompter.texts.empty());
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
