// The instrument and macro libraries of the structure windows.
//
// Each library is a folder ("InstrPath", "MacroPath") whose files show as items of a pop-up
// ("&Instruments", "&Macros") in every structure window's menu, sub-folders as nested pop-ups,
// entries sorted case-insensitively, "&Open..." last. Each file item gets the next command id
// of its kind (macros from kCmFirstMacroFile, instruments from kCmFirstInstrumentFile); a kind
// holds at most kLibraryCap files, the rest of a larger tree is left unread. Until chosen, the
// folders are "macros" and "instruments" in the data folder. Folder links are not followed (the
// walk does not enter them). The pop-ups and their lists are built once per process and shared by
// every window; RebuildLibraries starts both from empty after the folders changed.
//
// User-interface thread only.
#pragma once

#include <vector>

#include "model/files.h"
#include "platform/ui/menu.h"
#include "resources/command_ids.h"

inline constexpr int kLibraryCap = 2000;

struct TLibraryEntry {
  int id;
  TStr path;
};

// The pop-up of the library in `folder`: items for the files of `kind` (numbered from
// `firstId`, at most kLibraryCap), sub-folders as pop-ups, "&Open..." (`openId`) last. The
// entries are appended to `entries`.
TMenuPtr BuildLibraryMenu(const TStr& folder, TFileKind kind, int firstId, int openId,
                          std::vector<TLibraryEntry>& entries);

// The library folder of instruments (kFileInstrument) or macros (kFileMacro).
TStr GetLibraryFolder(TFileKind kind);
// The folder the Open and Save As dialogs of instruments or macros start in: the library
// folder until a dialog went to another, which is then kept for the process (new library
// folders start it again from them). The dialogs write it back.
TStr& DialogFolder(TFileKind kind);
// New folders: the settings are written and the libraries built again.
void SetLibraryFolders(const TStr& instruments, const TStr& macros);
// Builds both pop-ups again from their folders, from empty lists.
void RebuildLibraries();
// Inserts the two library pop-ups before "Paste" in a structure window's pop-up.
void InsertLibraryMenus(TMenu& structurePopup);
// The file of a library item, empty when the id has none.
TStr LibraryPathOf(int id);
