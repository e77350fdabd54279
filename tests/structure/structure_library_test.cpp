// The library pop-ups from a folder tree: sorted entries, sub-folders as pop-ups, one id per
// file, "&Open..." last, at most 2000 files of a kind, folder links not followed.
#include "structure/structure_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "resources/command_ids.h"
#include "tests/model/temp_home.h"

namespace {

// Each test gets a fresh home from TempHome and builds its macro library from a "macros" folder
// beside the data path, so tests never share files.
class LibraryTest : public ::testing::Test, protected TempHome {
 protected:
  LibraryTest() { fs::create_directories(Folder()); }
  fs::path Folder() const { return DataPath().parent_path() / "macros"; }
  // Creates any missing parent folders first; only the file's name and place count, so one byte of
  // content is enough.
  void File(const fs::path& relative) {
    fs::create_directories((Folder() / relative).parent_path());
    std::ofstream(Folder() / relative) << "x";
  }
  // Clears the entry list first, so after each call it holds only the entries of that build.
  TMenuPtr Build() {
    entries.clear();
    return BuildLibraryMenu(TStr(Folder().c_str()), kFileMacro, kCmFirstMacroFile,
                            kCmStructureOpenMacro, entries);
  }
  std::vector<TLibraryEntry> entries;
};

// A.mdl sorts before b.mdl despite the capital, names show without ".mdl", and notes.txt is
// skipped: three files give four items (A, b, the pop-up x, then Open).
TEST_F(LibraryTest, EntriesSortCaseInsensitivelyWithOpenLast) {
  File("b.mdl");
  File("A.mdl");
  File("x/c.mdl");
  File("notes.txt");
  TMenuPtr menu = Build();
  ASSERT_EQ(menu->GetMenuItemCount(), 4);
  EXPECT_EQ(menu->GetMenuString(0, MF_BYPOSITION), "A");
  EXPECT_EQ(menu->GetMenuString(1, MF_BYPOSITION), "b");
  EXPECT_EQ(menu->GetMenuString(2, MF_BYPOSITION), "x");
  ASSERT_NE(menu->GetSubMenu(2), nullptr);
  EXPECT_EQ(menu->GetSubMenu(2)->GetMenuString(0, MF_BYPOSITION), "c");
  EXPECT_EQ(menu->GetMenuString(3, MF_BYPOSITION), "&Open...");
  EXPECT_EQ(menu->GetMenuItemID(3), kCmStructureOpenMacro);
  ASSERT_EQ(entries.size(), 3u);
  std::set<int> ids;
  for (const TLibraryEntry& entry : entries) {
    ids.insert(entry.id);
    EXPECT_TRUE(fs::exists(entry.path.CStr())) << entry.path.CStr();
  }
  EXPECT_EQ(ids, (std::set<int>{kCmFirstMacroFile, kCmFirstMacroFile + 1, kCmFirstMacroFile + 2}));
  // The ids are not assumed to follow menu order, so the entry whose path holds A.mdl is looked up
  // and its id must be the first item's.
  EXPECT_EQ(menu->GetMenuItemID(0), entries[0].path.Find("A.mdl") >= 0   ? entries[0].id
                                    : entries[1].path.Find("A.mdl") >= 0 ? entries[1].id
                                                                         : entries[2].id);
}

// The 2001st file of a kind gets no item: ids never reach the other kind's range.
TEST_F(LibraryTest, AKindStopsAtTwoThousandFiles) {
  // One file over the cap: exactly kLibraryCap entries remain, each id below the first instrument
  // id.
  for (int i = 0; i < kLibraryCap + 1; ++i) File("m" + std::to_string(i) + ".mdl");
  Build();
  ASSERT_EQ(int(entries.size()), kLibraryCap);
  for (const TLibraryEntry& entry : entries) EXPECT_LT(entry.id, kCmFirstInstrumentFile);
}

TEST_F(LibraryTest, FolderLinksAreNotFollowed) {
  File("real/a.mdl");
  // Following the link would list a.mdl a second time, giving two entries.
  fs::create_directory_symlink(Folder() / "real", Folder() / "link");
  Build();
  EXPECT_EQ(entries.size(), 1u);
}

TEST_F(LibraryTest, AMissingFolderGivesOnlyOpen) {
  fs::remove_all(Folder());
  TMenuPtr menu = Build();
  ASSERT_EQ(menu->GetMenuItemCount(), 1);
  EXPECT_EQ(menu->GetMenuItemID(0), kCmStructureOpenMacro);
}

// New folders give new lists: nothing of the old folder's entries stays behind.
TEST_F(LibraryTest, ARescanStartsFromEmpty) {
  File("a/one.mdl");
  File("b/two.mdl");
  // The first argument is the instrument folder, left empty; the second is the macro folder.
  SetLibraryFolders(TStr(""), TStr((Folder() / "a").c_str()));
  EXPECT_NE(LibraryPathOf(kCmFirstMacroFile).Find("one.mdl"), -1);
  SetLibraryFolders(TStr(""), TStr((Folder() / "b").c_str()));
  EXPECT_NE(LibraryPathOf(kCmFirstMacroFile).Find("two.mdl"), -1);
  // two.mdl took the first id again, so the id after it maps to no path.
  EXPECT_EQ(LibraryPathOf(kCmFirstMacroFile + 1), "");
}

}  // namespace
