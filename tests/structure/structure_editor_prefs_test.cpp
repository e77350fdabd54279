// The structure editor's preferences: the shared background colour and library folders that
// the preferences sheet edits.
#include "structure/structure_editor_prefs.h"

#include <gtest/gtest.h>

#include "tests/model/temp_home.h"

namespace {

TEST(StructurePrefsTest, EditorPrefsKeepTheColourAndFolders) {
  TempHome home;
  IStructurePrefs& prefs = StructureEditorPrefs();
  const unsigned before = prefs.GetBkColor();
  prefs.SetBkColor(0x00ABCDEFu);
  EXPECT_EQ(prefs.GetBkColor(), 0x00ABCDEFu);
  prefs.SetLibraryFolders("/i", "/m");
  EXPECT_EQ(prefs.GetLibraryFolder(kFileMacro), "/m");
  EXPECT_EQ(prefs.GetLibraryFolder(kFileInstrument), "/i");
  prefs.SetBkColor(before);
}

}  // namespace
