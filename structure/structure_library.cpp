// The library pop-ups: the walk of a folder into a sorted menu, and the shared lists.
#include "structure/structure_library.h"

#include "model/data_folder.h"
#include "model/list.h"
#include "model/settings.h"

namespace {

constexpr int kMenuTextLimit = 100;

struct TLibrary {
  TMenuPtr menu;
  std::vector<TLibraryEntry> entries;
};

struct TLibraries {
  TLibrary macros;
  TLibrary instruments;
  bool built = false;
  // Where the file dialogs of each kind last went; empty: the library folder.
  TStr macroDialogFolder;
  TStr instrumentDialogFolder;
};

TLibraries& Libraries() {
  static TLibraries libraries;
  return libraries;
}

// A folder ends with a separator.
TStr WithSeparator(const TStr& folder) {
  const char last = folder.IsEmpty() ? '/' : folder.CStr()[folder.Length() - 1];
  return last == '/' || last == '\\' ? folder : folder + "/";
}

// Inserts before the first entry whose text sorts after `text`, else appends.
int SortedPlace(const TMenu& menu, const TStr& text) {
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    const TStr other = menu.GetMenuString(i, MF_BYPOSITION).SubStr(0, kMenuTextLimit);
    if (text < other) return i;
  }
  return -1;
}

void InsertSorted(TMenu& menu, const TStr& text, int id) {
  const int place = SortedPlace(menu, text);
  if (place < 0) {
    menu.AppendMenu(text, id);
  } else {
    menu.InsertMenu(place, MF_BYPOSITION, text, id);
  }
}

void InsertSorted(TMenu& menu, const TStr& text, TMenuPtr popup) {
  const int place = SortedPlace(menu, text);
  if (place < 0) {
    menu.AppendPopup(text, std::move(popup));
  } else {
    menu.InsertPopup(place, MF_BYPOSITION, text, std::move(popup));
  }
}

// The name up to its last ".": "Bass 1.2.mdl" gives "Bass 1.2".
TStr WithoutExtension(const TStr& name) {
  const int dot = name.FindChar('.', 0);
  return dot > 0 ? name.SubStr(0, dot) : name;
}

TLibrary Build(TFileKind kind) {
  const bool macros = kind == kFileMacro;
  TLibrary library;
  library.menu = BuildLibraryMenu(
      GetLibraryFolder(kind), kind, macros ? kCmFirstMacroFile : kCmFirstInstrumentFile,
      macros ? kCmStructureOpenMacro : kCmStructureOpenInstrument, library.entries);
  return library;
}

TLibraries& BuiltLibraries() {
  TLibraries& libraries = Libraries();
  if (!libraries.built) {
    libraries.macros = Build(kFileMacro);
    libraries.instruments = Build(kFileInstrument);
    libraries.built = true;
  }
  return libraries;
}

}  // namespace

TMenuPtr BuildLibraryMenu(const TStr& folder, TFileKind kind, int firstId, int openId,
                          std::vector<TLibraryEntry>& entries) {
  TMenuPtr top = TMenu::Create();
  std::vector<TMenuPtr> open{top};  // the pop-ups the walk is inside
  std::vector<TStr> names;          // the names of the open sub-folders
  const IPtr<IFileSearch> search(CreateFileSearch(WithSeparator(folder), kind));
  int count = 0;
  TStr name;
  TStr directory;
  while (!open.empty()) {
    const int isFolder = search->Next(name, directory);
    if (isFolder) {
      open.push_back(TMenu::Create());
      names.push_back(name);
    } else if (name.IsEmpty()) {
      TMenuPtr closed = open.back();
      open.pop_back();
      if (open.empty()) break;
      InsertSorted(*open.back(), names.back(), closed);
      names.pop_back();
    } else {
      const int id = firstId + count++;
      InsertSorted(*open.back(), WithoutExtension(name), id);
      entries.push_back({id, directory + name});
      if (count == kLibraryCap) break;  // the rest of the tree is left unread
    }
  }
  // A walk ended at the cap closes the pop-ups it was inside.
  while (open.size() > 1) {
    TMenuPtr closed = open.back();
    open.pop_back();
    InsertSorted(*open.back(), names.back(), closed);
    names.pop_back();
  }
  top->AppendMenu("&Open...", openId);
  return top;
}

// Until the user chooses them, the libraries are folders of the data folder: a library in the
// home folder would have the whole home walked at the first structure window.
TStr GetLibraryFolder(TFileKind kind) {
  const bool macros = kind == kFileMacro;
  return ReadRegStr(macros ? "MacroPath" : "InstrPath",
                    JoinPath(DataFolder(), macros ? "macros" : "instruments"));
}

void SetLibraryFolders(const TStr& instruments, const TStr& macros) {
  WriteRegStr("InstrPath", instruments.CStr());
  WriteRegStr("MacroPath", macros.CStr());
  RebuildLibraries();
}

TStr& DialogFolder(TFileKind kind) {
  TLibraries& libraries = Libraries();
  TStr& folder =
      kind == kFileMacro ? libraries.macroDialogFolder : libraries.instrumentDialogFolder;
  if (folder.IsEmpty()) folder = GetLibraryFolder(kind);
  return folder;
}

void RebuildLibraries() {
  Libraries() = TLibraries();
  BuiltLibraries();
}

void InsertLibraryMenus(TMenu& structurePopup) {
  TLibraries& libraries = BuiltLibraries();
  const int paste = [&] {
    for (int i = 0; i < structurePopup.GetMenuItemCount(); ++i) {
      if (structurePopup.GetMenuItemID(i) == kCmStructurePaste) return i;
    }
    return structurePopup.GetMenuItemCount();
  }();
  structurePopup.InsertPopup(paste, MF_BYPOSITION, "&Instruments", libraries.instruments.menu);
  structurePopup.InsertPopup(paste, MF_BYPOSITION, "&Macros", libraries.macros.menu);
}

TStr LibraryPathOf(int id) {
  TLibraries& libraries = BuiltLibraries();
  const bool macro = id < kCmFirstInstrumentFile;
  for (const TLibraryEntry& entry : (macro ? libraries.macros : libraries.instruments).entries) {
    if (entry.id == id) return entry.path;
  }
  return TStr();
}
