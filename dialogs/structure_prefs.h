// IStructurePrefs: the settings that all structure windows share, as the preferences edit them.
//
// Structure windows share a background colour and the two library folders (instruments and
// macros) from which their library menus are built. The preferences read and change them here;
// after a change every open structure window is told to rebuild its library menus or to take
// the new colour. The structure editor implements this interface over its shared state and
// windows (StructureEditorPrefs in structure/structure_prefs.h).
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
