// File kinds, path functions, the Open and Save As dialogs and the directory walk.
//
// Paths use '/'; every function that splits a path also accepts '\' as a separator, so names
// written on other systems still split sensibly. The file kinds index the extension and the
// dialog filter of each document type. The directory walk (IFileSearch) fills the structure
// window's macro and instrument library menus: depth first, sub-directories before files.
#pragma once

#include "base/str.h"

// TFileKind: 0 none, 1 ensemble, 2 instrument, 3 macro, 4 WAV, 5 all own documents, 6 backup.
using TFileKind = int;
enum : TFileKind {
  kFileNone = 0,
  kFileEnsemble = 1,
  kFileInstrument = 2,
  kFileMacro = 3,
  kFileWave = 4,
  kFileDocuments = 5,
  kFileBackup = 6,
};

// base + "." + the kind's extension ("piano" with kind 3 gives "piano.mdl").
TStr MakeFileName(const TStr& base, TFileKind kind);
// The folder part of an absolute path (before the last separator; "/" for a file in the root);
// empty for a relative path. A path with a drive letter ("D:...") counts as absolute.
TStr DirOfPath(const TStr& path);
// The part after the last separator (the whole path when there is none).
TStr FileNameOfPath(const TStr& path);
// The file name without its folder and without the text from its last '.'.
TStr FileTitleOfPath(const TStr& path);
// The kind by the file name's extension, any case: wav 4, mdl 3, ism 2, anything else 1.
TFileKind FileKindOfName(const TStr& fileName);
// `folder` + "/" + `name`, without doubling a separator that `folder` ends with.
TStr JoinPath(const TStr& folder, const TStr& name);

int FileExists(const TStr& path);  // 1 when an entry of that name exists, else 0
void DeleteFileIfExists(const TStr& path);
void RenameFileIfExists(const TStr& from, const TStr& to);

// The user's home folder: $HOME when it is absolute, else the account's, else "/tmp"; the
// file dialogs start there until the user chose another folder.
TStr HomeFolder();
// The per-user folder for undo snapshots, the clipboard file and the new-ensemble template:
// $XDG_DATA_HOME/Zandorine15 (by default ~/.local/share/Zandorine15). Created when missing.
TStr UserDataDir();

// The Open and Save As dialogs, shown through the installed prompter. On OK the file name
// becomes the chosen path, the directory its folder and the kind the kind of its name, and the
// result is 1; on Cancel nothing changes and the result is 0. User-interface thread only.
int OpenFileDialog(const TStr& title, TStr& directory, TFileKind& kind, TStr& fileName);
int SaveFileDialog(const TStr& title, TStr& directory, TFileKind& kind, TStr& fileName);

// One step of a depth-first walk: see CreateFileSearch.
class IFileSearch {
 public:
  // Sets `directory` to the folder being read (ending with '/') and `name` to the step's
  // result; returns 1 when `name` is a sub-directory that the walk enters next, 0 for a file
  // or for the empty name that closes a directory.
  virtual int Next(TStr& name, TStr& directory) = 0;
  virtual ~IFileSearch() = default;
  virtual void Destroy() = 0;
};

// A walk of `root` that reports, per directory, first each sub-directory (followed by its own
// contents and an empty name that closes it), then the files matching "*." + the kind's
// extension (any case), then an empty name that closes the directory; the empty name that
// closes the root ends the walk. A missing root closes at once. Entries come in the order the
// file system lists them; callers sort. Directories more than 99 levels below the root are
// left out. The two options are kept for callers and not used by the walk.
IFileSearch* CreateFileSearch(const TStr& root, TFileKind kind, int option1 = 0, int option2 = 0);
