// Tests of TSettingsStore: value round-trips, types, names, sharing the file between instances
// and processes, atomic replacement and the handling of unparsable files.
#include "platform/settings/settings_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/platform/lock_holders.h"

namespace fs = std::filesystem;

namespace {

using namespace std::string_literals;

constexpr const char* kKey = "Software\\Velloran\\Zandorine15";

// Points XDG_CONFIG_HOME at a fresh temporary folder for each test.
class SettingsStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zan-settings-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
  }
  void TearDown() override { fs::remove_all(root); }

  fs::path Folder() const { return root / "Zandorine15"; }
  fs::path File() const { return Folder() / "settings"; }

  std::set<std::string> FolderEntries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  void WriteRawFile(const fs::path& path, const std::string& data) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << data;
  }

  static std::string ReadRawFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path root;
};

TEST_F(SettingsStoreTest, FileLiesInTheFolderNamedByTheKeysLastComponent) {
  EXPECT_EQ(TSettingsStore(kKey).FilePath(), File().string());
  EXPECT_EQ(TSettingsStore("Software/Velloran/Zandorine15/").FilePath(), File().string());
}

TEST_F(SettingsStoreTest, FallsBackToHomeConfigWhenXdgIsUnsetOrRelative) {
  setenv("HOME", root.c_str(), 1);
  for (const char* xdg : {"", "relative/dir"}) {
    setenv("XDG_CONFIG_HOME", xdg, 1);
    EXPECT_EQ(TSettingsStore(kKey).FilePath(), (root / ".config/Zandorine15/settings").string());
  }
}

TEST_F(SettingsStoreTest, FreshKeyReadsAbsentAndCreatesNothing) {
  TSettingsStore store(kKey);
  EXPECT_EQ(store.ReadInt("UndoNumber"), std::nullopt);
  EXPECT_EQ(store.ReadStr("HelpPath"), std::nullopt);
  EXPECT_TRUE(store.Delete("UndoNumber"));
  EXPECT_FALSE(fs::exists(Folder()));
}

TEST_F(SettingsStoreTest, TextsRoundTripThroughTheFile) {
  const std::string texts[] = {
      "",
      "plain",
      "two\nlines",
      "tab\there",
      "crlf\r\n",
      "key=value; a,b",
      "back\\slash and \\n not a newline",
      "\ti\tName\t5",         // looks like a value line
      "ZandorineSettings 1",  // looks like the header
      std::string("control \x01\x1f\x7f bytes"),
      "UTF-8: \xc3\xa4\xe2\x82\xac\xf0\x9f\x8e\xb9",
      "  blanks around  ",
      std::string(200000, 'x') + "\n" + std::string(1000, '\\'),
  };
  TSettingsStore writer(kKey);
  for (size_t i = 0; i < std::size(texts); ++i) {
    ASSERT_TRUE(writer.WriteStr("Text" + std::to_string(i), texts[i]));
  }
  TSettingsStore reader(kKey);  // reads everything back from disk
  for (size_t i = 0; i < std::size(texts); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(writer.ReadStr("Text" + std::to_string(i)), texts[i]);
    EXPECT_EQ(reader.ReadStr("Text" + std::to_string(i)), texts[i]);
  }
}

TEST_F(SettingsStoreTest, NumbersAndOddNamesRoundTrip) {
  const int32_t numbers[] = {0, -1, 20, INT32_MIN, INT32_MAX};
  const std::string names[] = {"", "with\ttab", "with\nnewline", "a=b", "\xc3\x84rger"};
  TSettingsStore writer(kKey);
  for (size_t i = 0; i < std::size(names); ++i) {
    ASSERT_TRUE(writer.WriteInt(names[i], numbers[i]));
  }
  TSettingsStore reader(kKey);
  for (size_t i = 0; i < std::size(names); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(reader.ReadInt(names[i]), numbers[i]);
  }
}

TEST_F(SettingsStoreTest, ValueOfTheOtherTypeReadsAbsentAndWritesReplaceTheType) {
  TSettingsStore store(kKey);
  ASSERT_TRUE(store.WriteStr("Value", "12345"));
  EXPECT_EQ(store.ReadInt("Value"), std::nullopt);
  ASSERT_TRUE(store.WriteInt("Value", 7));
  EXPECT_EQ(store.ReadStr("Value"), std::nullopt);
  EXPECT_EQ(TSettingsStore(kKey).ReadInt("Value"), 7);
  EXPECT_EQ(TSettingsStore(kKey).ReadStr("Value"), std::nullopt);
}

TEST_F(SettingsStoreTest, NamesCompareCaseInsensitivelyForAsciiOnly) {
  TSettingsStore store(kKey);
  ASSERT_TRUE(store.WriteInt("UndoNumber", 5));
  EXPECT_EQ(store.ReadInt("UNDONUMBER"), 5);
  ASSERT_TRUE(store.WriteInt("undonumber", 6));  // replaces, under the new spelling
  EXPECT_EQ(TSettingsStore(kKey).ReadInt("UndoNumber"), 6);
  std::string file = ReadRawFile(File());
  EXPECT_NE(file.find("undonumber"), std::string::npos);
  EXPECT_EQ(file.find("UndoNumber"), std::string::npos);

  ASSERT_TRUE(store.WriteInt("\xc3\x84", 1));  // "Ä" and "ä" are different names
  EXPECT_EQ(store.ReadInt("\xc3\xa4"), std::nullopt);
}

TEST_F(SettingsStoreTest, DeleteRemovesOnlyThatValue) {
  TSettingsStore store(kKey);
  ASSERT_TRUE(store.WriteInt("A", 1));
  ASSERT_TRUE(store.WriteStr("B", "b"));
  EXPECT_TRUE(store.Delete("a"));
  EXPECT_TRUE(store.Delete("a"));  // already gone
  TSettingsStore reader(kKey);
  EXPECT_EQ(reader.ReadInt("A"), std::nullopt);
  EXPECT_EQ(reader.ReadStr("B"), "b");
}

TEST_F(SettingsStoreTest, InstancesSeeAndKeepEachOthersWrites) {
  TSettingsStore first(kKey);
  TSettingsStore second(kKey);
  EXPECT_EQ(first.ReadInt("Shared"), std::nullopt);  // first caches the missing file
  ASSERT_TRUE(first.WriteInt("First", 1));
  ASSERT_TRUE(second.WriteInt("Second", 2));  // must not drop "First"
  ASSERT_TRUE(first.WriteInt("Shared", 3));   // must not drop "Second"
  ASSERT_TRUE(second.WriteInt("Shared", 4));
  for (TSettingsStore* store : {&first, &second}) {
    EXPECT_EQ(store->ReadInt("First"), 1);
    EXPECT_EQ(store->ReadInt("Second"), 2);
    EXPECT_EQ(store->ReadInt("Shared"), 4);
  }
  ASSERT_TRUE(second.Delete("First"));
  EXPECT_EQ(first.ReadInt("First"), std::nullopt);
}

TEST_F(SettingsStoreTest, ConcurrentProcessesLoseNoWrite) {
  constexpr int kWrites = 40;
  TSettingsStore(kKey).WriteInt("Start", 0);  // the folder exists before both start
  pid_t child = fork();
  ASSERT_GE(child, 0);
  const char* prefix = child == 0 ? "Child" : "Parent";
  TSettingsStore store(kKey);
  bool allWritten = true;
  for (int i = 0; i < kWrites; ++i) {
    allWritten = store.WriteInt(prefix + std::to_string(i), i) && allWritten;
  }
  if (child == 0) _exit(allWritten ? 0 : 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(allWritten);

  TSettingsStore reader(kKey);
  for (int i = 0; i < kWrites; ++i) {
    EXPECT_EQ(reader.ReadInt("Child" + std::to_string(i)), i);
    EXPECT_EQ(reader.ReadInt("Parent" + std::to_string(i)), i);
  }
}

// Four instances that write as fast as they can for seconds, each write flushed to disk, take
// turns: none waits beyond the bound, no write fails and no value is lost.
TEST_F(SettingsStoreTest, FourWritingProcessesTakeTurns) {
  constexpr int kWriters = 4;
  constexpr auto kRun = std::chrono::seconds(5);
  ASSERT_TRUE(TSettingsStore(kKey).WriteInt("Start", 0));
  int counts[2];
  ASSERT_EQ(pipe(counts), 0);
  const auto end = std::chrono::steady_clock::now() + kRun;
  std::vector<pid_t> writers;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      TSettingsStore store(kKey);
      int written = 0;
      bool failed = false;
      while (!failed && std::chrono::steady_clock::now() < end) {
        failed = !store.WriteInt("W" + std::to_string(w) + "_" + std::to_string(written), written);
        written += !failed;
      }
      const int report[2] = {w, written};
      (void)!write(counts[1], report, sizeof report);
      _exit(failed ? 1 : 0);
    }
    writers.push_back(pid);
  }
  for (pid_t pid : writers) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
  }
  TSettingsStore reader(kKey);
  for (int w = 0; w < kWriters; ++w) {
    int report[2] = {};
    ASSERT_EQ(read(counts[0], report, sizeof report), ssize_t(sizeof report));
    EXPECT_GT(report[1], 0);
    for (int i = 0; i < report[1]; ++i) {
      ASSERT_EQ(reader.ReadInt("W" + std::to_string(report[0]) + "_" + std::to_string(i)), i);
    }
  }
  close(counts[0]);
  close(counts[1]);
}

TEST_F(SettingsStoreTest, WritesReplaceTheFileAndLeaveNoTemporaryFile) {
  TSettingsStore store(kKey);
  ASSERT_TRUE(store.WriteInt("A", 1));
  ASSERT_TRUE(store.WriteStr("B", "two"));
  ASSERT_TRUE(store.Delete("A"));
  EXPECT_EQ(FolderEntries(), (std::set<std::string>{"settings", "settings.lock"}));
  EXPECT_EQ(ReadRawFile(File()), "ZandorineSettings 1\ns\tB\ttwo\n");
}

TEST_F(SettingsStoreTest, UnparsableFileReadsEmptyAndIsKeptAside) {
  const std::string badFiles[] = {
      "",                                           // no header
      "garbage\n",                                  // wrong header
      "ZandorineSettings 2\ni\tA\t1\n",             // a version we do not know
      "ZandorineSettings 1\nx\tA\t1\n",             // unknown type
      "ZandorineSettings 1\ni\tA\tabc\n",           // not a number
      "ZandorineSettings 1\ni\tA\t4294967296\n",    // beyond 32 bits
      "ZandorineSettings 1\ns\tA\tbad \\q\n",       // unknown escape
      "ZandorineSettings 1\ns\tA\t\\x4\n",          // short hex escape
      "ZandorineSettings 1\ns\tA\n",                // no value field
      "ZandorineSettings 1\ns\tA\tx\ty\n",          // a field too many
      "ZandorineSettings 1\ns\tA\tcut\0here\n"s,    // a NUL byte inside a text
      "ZandorineSettings 1\ns\tA\tcut\\x00here\n",  // the same, escaped
      "ZandorineSettings 1\ni\tA\0B\t1\n"s,         // a NUL byte inside a name
  };
  for (const std::string& bad : badFiles) {
    SCOPED_TRACE(bad);
    fs::remove_all(Folder());
    WriteRawFile(File(), bad);
    TSettingsStore store(kKey);
    EXPECT_EQ(store.ReadInt("A"), std::nullopt);
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(ReadRawFile(Folder() / "settings.bad"), bad);

    ASSERT_TRUE(store.WriteInt("A", 2));
    EXPECT_EQ(TSettingsStore(kKey).ReadInt("A"), 2);
    EXPECT_EQ(ReadRawFile(Folder() / "settings.bad"), bad);
  }
}

// The program's texts end at a NUL byte: a name or text holding one is never written.
TEST_F(SettingsStoreTest, NamesAndTextsWithANulByteAreNotWritten) {
  TSettingsStore store(kKey);
  ASSERT_TRUE(store.WriteStr("A", "kept"));
  EXPECT_FALSE(store.WriteStr("A", "cut\0here"s));
  EXPECT_FALSE(store.WriteInt("A\0B"s, 1));
  EXPECT_TRUE(store.Delete("A\0B"s));
  EXPECT_EQ(TSettingsStore(kKey).ReadStr("A"), "kept");
  EXPECT_EQ(ReadRawFile(File()), "ZandorineSettings 1\ns\tA\tkept\n");
}

TEST_F(SettingsStoreTest, WriteOverAnUnparsableFileKeepsItAside) {
  WriteRawFile(File(), "not settings");
  ASSERT_TRUE(TSettingsStore(kKey).WriteStr("A", "a"));
  EXPECT_EQ(ReadRawFile(Folder() / "settings.bad"), "not settings");
  EXPECT_EQ(TSettingsStore(kKey).ReadStr("A"), "a");
}

TEST_F(SettingsStoreTest, HandEditedFileIsAccepted) {
  // Blank lines, a missing final newline, lower-case hex escapes and a repeated name.
  WriteRawFile(File(), "ZandorineSettings 1\n\ni\tA\t1\ns\tB\t\\x41\\x7e\ni\ta\t-3");
  TSettingsStore store(kKey);
  EXPECT_EQ(store.ReadInt("A"), -3);
  EXPECT_EQ(store.ReadStr("B"), "A~");
}

// An editor that writes CRLF line ends leaves a carriage return on every line: the file still
// reads (a carriage return inside a value is always escaped), and the next write uses LF.
TEST_F(SettingsStoreTest, CrlfLineEndsAreAccepted) {
  WriteRawFile(File(), "ZandorineSettings 1\r\ni\tA\t1\r\ns\tB\tx\\ry\r\n\r\ni\tC\t-2\r");
  TSettingsStore store(kKey);
  EXPECT_EQ(store.ReadInt("A"), 1);
  EXPECT_EQ(store.ReadStr("B"), "x\ry");
  EXPECT_EQ(store.ReadInt("C"), -2);
  ASSERT_TRUE(store.WriteInt("A", 3));
  EXPECT_EQ(ReadRawFile(File()), "ZandorineSettings 1\ni\tA\t3\ns\tB\tx\\ry\ni\tC\t-2\n");
  EXPECT_FALSE(fs::exists(Folder() / "settings.bad"));
}

// Each unparsable file is kept, whether a read or a write meets it: a later one goes beside the
// earlier ones instead of over them.
TEST_F(SettingsStoreTest, EveryUnparsableFileIsKept) {
  const struct {
    const char* bad;
    bool byWrite;
  } steps[] = {{"first", false}, {"second", true}, {"third", false}, {"fourth", true}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.bad);
    WriteRawFile(File(), step.bad);
    TSettingsStore store(kKey);
    if (step.byWrite) {
      EXPECT_TRUE(store.WriteInt("A", 1));
    } else {
      EXPECT_EQ(store.ReadInt("A"), std::nullopt);
    }
  }
  EXPECT_EQ(ReadRawFile(Folder() / "settings.bad"), "first");
  EXPECT_EQ(ReadRawFile(Folder() / "settings.bad.1"), "second");
  EXPECT_EQ(ReadRawFile(Folder() / "settings.bad.2"), "third");
  EXPECT_EQ(ReadRawFile(Folder() / "settings.bad.3"), "fourth");
}

// Another process that keeps the lock (a hung instance) delays a write by a bounded time only:
// the write then fails and the old value stays; a read of an unparsable file still answers.
TEST_F(SettingsStoreTest, HeldLockFailsTheWriteInBoundedTime) {
  ASSERT_TRUE(TSettingsStore(kKey).WriteInt("A", 1));
  const pid_t holder = HoldUntilKilled(Folder() / "settings.lock");
  ASSERT_GT(holder, 0);

  TSettingsStore store(kKey);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(store.WriteInt("A", 2));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(1500));
  EXPECT_LT(waited, std::chrono::seconds(5));
  EXPECT_EQ(store.ReadInt("A"), 1);

  WriteRawFile(File(), "not settings");
  EXPECT_EQ(TSettingsStore(kKey).ReadInt("A"), std::nullopt);
  EXPECT_EQ(ReadRawFile(File()), "not settings");  // set aside once the lock is free

  End(holder);
  EXPECT_TRUE(store.WriteInt("A", 3));
  EXPECT_EQ(ReadRawFile(Folder() / "settings.bad"), "not settings");
}

// A settings file kept elsewhere behind a link (as dotfile managers do) stays linked: writes
// replace the file the link names, also when that file does not exist yet.
TEST_F(SettingsStoreTest, WritesGoThroughALinkToTheFileItNames) {
  const fs::path kept = root / "dotfiles" / "zan-settings";
  fs::create_directories(kept.parent_path());
  fs::create_directories(Folder());
  for (bool targetExists : {true, false}) {
    SCOPED_TRACE(targetExists);
    fs::remove(kept);
    fs::remove(File());
    if (targetExists) WriteRawFile(kept, "ZandorineSettings 1\ni\tOld\t1\n");
    fs::create_symlink("../dotfiles/zan-settings", File());
    TSettingsStore store(kKey);
    ASSERT_TRUE(store.WriteInt("New", 2));
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_EQ(TSettingsStore(kKey).ReadInt("New"), 2);
    EXPECT_EQ(TSettingsStore(kKey).ReadInt("Old"), targetExists ? std::optional(1) : std::nullopt);
    EXPECT_NE(ReadRawFile(kept).find("New"), std::string::npos);
    ASSERT_TRUE(store.Delete("New"));
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_EQ(ReadRawFile(kept).find("New"), std::string::npos);
  }
}

// A settings file that cannot be read is neither replaced nor reported as changed: its values
// read absent, and every write and delete fails.
TEST_F(SettingsStoreTest, UnreadableFileIsLeftAloneAndChangesReportFailure) {
  fs::create_directories(File() / "inner");  // stands where the file should be: opens, no read
  TSettingsStore store(kKey);
  EXPECT_EQ(store.ReadInt("A"), std::nullopt);
  EXPECT_FALSE(store.Delete("A"));
  EXPECT_FALSE(store.WriteInt("A", 1));
  EXPECT_TRUE(fs::is_directory(File() / "inner"));
}

TEST_F(SettingsStoreTest, UnusableKeyOrFolderFailsQuietly) {
  for (const char* key : {"", "\\", "Software\\.."}) {
    TSettingsStore store(key);
    EXPECT_EQ(store.FilePath(), "");
    EXPECT_FALSE(store.WriteInt("A", 1));
    EXPECT_EQ(store.ReadInt("A"), std::nullopt);
  }
  // The configuration folder is a plain file: nothing can be written below it.
  WriteRawFile(root / "plain", "x");
  setenv("XDG_CONFIG_HOME", (root / "plain").c_str(), 1);
  TSettingsStore store(kKey);
  EXPECT_FALSE(store.WriteInt("A", 1));
  EXPECT_EQ(store.ReadInt("A"), std::nullopt);
}

}  // namespace
