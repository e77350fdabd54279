// IStructurePrefs: the settings that all structure windows share, as the preferences edit them.
//
// Structure windows share a background colour and the two library folders (instruments and
// macros) from which their library menus are built. The preferences read and change them here,
// and after a change call RefreshLibraryMenus or UpdateStructureColors. The structure editor
// implements this interface over its shared state (StructureEditorPrefs in
// structure/structure_editor_prefs.h), which its windows read as it changes, so those two have
// nothing left to do there.
//
// Colours are 0x00BBGGRR. User-interface thread only.
#pragma once

#include "base/str.h"
#include "model/files.h"

class KSModul;

class IStructurePrefs {
 public:
  virtual unsigned GetBkColor() const = 0;
  virtual void SetBkColor(unsigned rgb) = 0;
  virtual unsigned GetDefaultBkColor() const = 0;
  // The library folder of kFileInstrument or kFileMacro files.
  virtual TStr GetLibraryFolder(TFileKind kind) const = 0;
  virtual void SetLibraryFolders(const TStr& instruments, const TStr& macros) = 0;
  // Every open structure window of the tree below `root` rebuilds its library menus, or takes
  // the current background colour.
  virtual void RefreshLibraryMenus(KSModul& root) = 0;
  virtual void UpdateStructureColors(KSModul& root) = 0;

 protected:
  ~IStructurePrefs() = default;
};
