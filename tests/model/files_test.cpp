// Path functions, file kinds, the file dialogs through the prompter, and the directory walk.
#include "model/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "base/prompter.h"
#include "tests/support/tstr_printer.h"

namespace {

namespace fs = std::filesystem;

// Each row gives a path and the folder, file name and title the three functions must derive from
// it: backslash and slash both separate here, "/a.ens" keeps "/" as its folder, and the title
// drops only the last extension, so "song.old.ens" gives "song.old".
TEST(FilesTest, PathFunctions) {
  struct Case {
    const char* path;
    const char* dir;
    const char* name;
    const char* title;
  } cases[] = {
      {"D:\\data\\a.ens", "D:\\data", "a.ens", "a"},
      {"data\\a.ens", "", "a.ens", "a"},
      {"D:a.ens", "D:a.ens", "D:a.ens", "D:a"},
      {"/home/u/song.old.ens", "/home/u", "song.old.ens", "song.old"},
      {"/x/noext", "/x", "noext", "noext"},
      {"/a.ens", "/", "a.ens", "a"},
      {"rel/b.mdl", "", "b.mdl", "b"},
  };
  // The path goes into every failure message so a failing row can be told apart from the others.
  for (const Case& c : cases) {
    EXPECT_EQ(DirOfPath(c.path), c.dir) << c.path;
    EXPECT_EQ(FileNameOfPath(c.path), c.name) << c.path;
    EXPECT_EQ(FileTitleOfPath(c.path), c.title) << c.path;
  }
  // MakeFileName adds a dot and the kind's extension; kFileNone has an empty extension, so the
  // name ends in a bare dot.
  EXPECT_EQ(MakeFileName("piano", kFileMacro), "piano.mdl");
  EXPECT_EQ(MakeFileName("piano", kFileNone), "piano.");
  EXPECT_EQ(MakeFileName("x", kFileBackup), "x.bak");
  // JoinPath puts in a slash only when the folder lacks a trailing one, and an empty folder gives
  // the name alone.
  EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
  EXPECT_EQ(JoinPath("/a/", "b"), "/a/b");
  EXPECT_EQ(JoinPath("", "b"), "b");
}

// The kind comes from the extension alone, case ignored; no extension or an unknown one falls back
// to kFileEnsemble, and a dot in a folder name ("/dir.wav/a") does not count.
TEST(FilesTest, KindByExtension) {
  struct Case {
    const char* name;
    TFileKind kind;
  } cases[] = {{"A.WAV", kFileWave}, {"a.Mdl", kFileMacro}, {"b.ism", kFileInstrument},
               {"a.txt", kFileEnsemble}, {"a", kFileEnsemble}, {"/dir.wav/a", kFileEnsemble}};
  for (const Case& c : cases) EXPECT_EQ(FileKindOfName(c.name), c.kind) << c.name;
}

// Gives each test its own folder under the temp directory, named from the process id and the test
// name so tests and parallel runs never share files.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("zan_files_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears anything left by an earlier run that stopped before TearDown.
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }
  // Writes one byte to a path relative to root so the file exists.
  void Touch(const fs::path& p) { std::ofstream(root / p) << "x"; }
  fs::path root;
};

// A rename or delete of a missing file must pass quietly; the first rename and the second delete
// check that.
TEST_F(TempDirTest, ExistsDeleteRename) {
  TStr a = (root / "a.ens").c_str();
  TStr b = (root / "b.ens").c_str();
  EXPECT_EQ(FileExists(a), 0);
  RenameFileIfExists(a, b);  // nothing to rename
  Touch("a.ens");
  EXPECT_EQ(FileExists(a), 1);
  RenameFileIfExists(a, b);
  EXPECT_EQ(FileExists(a), 0);
  EXPECT_EQ(FileExists(b), 1);
  DeleteFileIfExists(b);
  DeleteFileIfExists(b);
  EXPECT_EQ(FileExists(b), 0);
  // An empty path counts as absent.
  EXPECT_EQ(FileExists(""), 0);
}

struct Step {
  std::string name;
  int isDirectory;
  bool operator==(const Step&) const = default;
};

// Runs a search to its end by depth: a directory step opens a level, an empty name closes one, and
// the walk ends when the root's level closes. A root holding folder "s" with one file gives "s"
// (2), "b.mdl" (2), "" (1), "" (0): four steps. The 1000 cap keeps an endless search from hanging
// the test.
std::vector<Step> Walk(const fs::path& root, TFileKind kind) {
  IFileSearch* search = CreateFileSearch(root.c_str(), kind);
  std::vector<Step> steps;
  int open = 1;
  while (open > 0 && steps.size() < 1000) {
    TStr name, dir;
    int isDirectory = search->Next(name, dir);
    steps.push_back({name.CStr(), isDirectory});
    open += isDirectory ? 1 : (name.IsEmpty() ? -1 : 0);
  }
  search->Destroy();
  return steps;
}

// Subfolders come before a folder's files, only macro files are listed (extension case ignored),
// and each folder ends with an empty name; the root's two files may come in either order, so they
// are compared as a set.
TEST_F(TempDirTest, WalkVisitsSubdirectoriesFirst) {
  fs::create_directory(root / "s");
  Touch("s/b.mdl");
  Touch("a.mdl");
  Touch("c.MDL");
  Touch("skip.ens");
  Touch("s/noext");
  std::vector<Step> steps = Walk(root, kFileMacro);
  ASSERT_EQ(steps.size(), 6u);
  EXPECT_EQ(steps[0], (Step{"s", 1}));
  EXPECT_EQ(steps[1], (Step{"b.mdl", 0}));
  EXPECT_EQ(steps[2], (Step{"", 0}));
  std::set<std::string> rootFiles = {steps[3].name, steps[4].name};
  EXPECT_EQ(rootFiles, (std::set<std::string>{"a.mdl", "c.MDL"}));
  EXPECT_EQ(steps[5], (Step{"", 0}));
}

// Links to folders are neither entered nor listed, even one named like a macro file, while a link
// to a file is listed as a file: five steps in all.
TEST_F(TempDirTest, WalkFollowsNoDirectoryLinks) {
  fs::create_directory(root / "s");
  Touch("s/a.mdl");
  fs::create_directory_symlink(root, root / "s" / "up");      // a loop back to the root
  fs::create_directory_symlink(root, root / "s" / "up.mdl");  // not a file either
  fs::create_symlink(root / "s" / "a.mdl", root / "s" / "link.mdl");
  std::vector<Step> steps = Walk(root, kFileMacro);
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_EQ(steps[0], (Step{"s", 1}));
  std::set<std::string> files = {steps[1].name, steps[2].name};
  EXPECT_EQ(files, (std::set<std::string>{"a.mdl", "link.mdl"}));
  EXPECT_EQ(steps[3], (Step{"", 0}));
  EXPECT_EQ(steps[4], (Step{"", 0}));
}

// A backslash is part of a folder's name: the walk comes back to the right folder after it.
TEST_F(TempDirTest, WalkKeepsBackslashesInFolderNames) {
  // On this platform the backslash is an ordinary character, so "a\\b" is one folder.
  fs::create_directories(root / "a\\b" / "c");
  Touch("a\\b/c/x.mdl");
  Touch("a\\b/y.mdl");
  Touch("z.mdl");
  std::vector<Step> steps = Walk(root, kFileMacro);
  // The full order can be fixed here because each folder holds at most one matching file.
  EXPECT_EQ(steps, (std::vector<Step>{{"a\\b", 1},
                                      {"c", 1},
                                      {"x.mdl", 0},
                                      {"", 0},
                                      {"y.mdl", 0},
                                      {"", 0},
                                      {"z.mdl", 0},
                                      {"", 0}}));
}

// A missing root yields only the closing empty name.
TEST_F(TempDirTest, WalkOfMissingRootClosesAtOnce) {
  std::vector<Step> steps = Walk(root / "missing", kFileMacro);
  EXPECT_EQ(steps, (std::vector<Step>{{"", 0}}));
  // And further steps after the end stay empty.
  IFileSearch* search = CreateFileSearch((root / "missing").c_str(), kFileMacro);
  TStr name, dir;
  search->Next(name, dir);
  // A call after the end still returns 0 with an empty name.
  EXPECT_EQ(search->Next(name, dir), 0);
  EXPECT_TRUE(name.IsEmpty());
  search->Destroy();
}

// Of 105 nested folders the walk enters 99; each gives an entry and a closing step, plus the
// root's close: 99 * 2 + 1 = 199.
TEST_F(TempDirTest, WalkStopsDescendingAtTheDepthLimit) {
  fs::path deep = root;
  for (int i = 0; i < 105; ++i) deep /= "d";
  fs::create_directories(deep);
  std::vector<Step> steps = Walk(root, kFileMacro);
  int entered = 0;
  for (const Step& s : steps) entered += s.isDirectory;
  EXPECT_EQ(entered, 99);
  EXPECT_EQ(steps.size(), 99u * 2 + 1);
}

// Records the last request and answers with a fixed path; an empty answer acts as a cancel and
// returns false. Save goes through the same code.
class ScriptedPrompter : public IPrompter {
 public:
  int MessageBox(const TStr&, const TStr&, unsigned) override { return IDOK; }
  bool OpenFileDialog(const TFileDialogRequest& r, TStr& path) override {
    seen = r;
    path = answer;
    return !answer.IsEmpty();
  }
  bool SaveFileDialog(const TFileDialogRequest& r, TStr& path) override {
    return OpenFileDialog(r, path);
  }
  TFileDialogRequest seen;
  TStr answer;
};

TEST(FileDialogTest, ChosenPathSetsNameFolderAndKind) {
  ScriptedPrompter prompter;
  IPrompter* previous = SetPrompter(&prompter);
  TStr dir = "/start", name = "/start/old.ens";
  TFileKind kind = kFileDocuments;
  // A cancel returns 0 and leaves folder and kind as they were.
  prompter.answer = "";
  EXPECT_EQ(OpenFileDialog("Open", dir, kind, name), 0);
  EXPECT_EQ(dir, "/start");
  EXPECT_EQ(kind, kFileDocuments);
  // The documents kind offers five filters, the second covering all three document extensions.
  EXPECT_EQ(prompter.seen.filters.size(), 5u);
  EXPECT_STREQ(prompter.seen.filters[1].pattern, "*.ens;*.ism;*.mdl");

  // The chosen path sets the name, its folder, and the kind from its extension, case ignored.
  prompter.answer = "/lib/bass.ISM";
  EXPECT_EQ(OpenFileDialog("Open", dir, kind, name), 1);
  EXPECT_EQ(name, "/lib/bass.ISM");
  EXPECT_EQ(dir, "/lib");
  EXPECT_EQ(kind, kFileInstrument);

  kind = kFileMacro;
  prompter.answer = "/lib/m.mdl";
  // Save proposes the current name without its folder and the requested kind's extension.
  EXPECT_EQ(SaveFileDialog("Save", dir, kind, name), 1);
  EXPECT_EQ(prompter.seen.fileName, "bass.ISM");  // proposed without its folder
  EXPECT_EQ(prompter.seen.defaultExtension, "mdl");
  EXPECT_EQ(kind, kFileMacro);
  // Puts back the previous prompter so later tests do not use this one.
  SetPrompter(previous);
}

// The data folder is XDG_DATA_HOME plus "Zandorine15", and UserDataDir creates it.
TEST_F(TempDirTest, UserDataDirFollowsXdgAndIsCreated) {
  setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
  TStr dir = UserDataDir();
  EXPECT_EQ(dir, (root / "data" / "Zandorine15").c_str());
  EXPECT_TRUE(fs::is_directory(dir.CStr()));
  unsetenv("XDG_DATA_HOME");
}

}  // namespace
