// The program's data folder and the files it keeps there.
//
// The settings value "HelpPath" names the folder that holds the help file, the new-ensemble
// template "new.ens", the clipboard file "paste.mdl" shared by the structure editor and the
// panels, and the undo snapshots. By default it is the per-user data folder (UserDataDir, made
// when missing), so that every file there is writable. Only an absolute path is taken: an empty
// or relative "HelpPath" (a hand-edited or foreign settings file) would make the working folder
// the data folder, so it falls back to the default.
//
// The program's own files there are replaced, never written through: a new file beside the
// name, then a rename over it, so that a symbolic link of that name is replaced by the file
// instead of overwriting what it points to.
//
// User-interface thread.
#pragma once

#include <string_view>

#include "base/str.h"

// "HelpPath" when it is an absolute path, else UserDataDir().
TStr DataFolder();
// DataFolder() + "/new.ens": the ensemble that New loads.
TStr NewEnsembleTemplatePath();
// DataFolder() + "/paste.mdl": the clipboard of modules and panel controls.
TStr ClipboardPath();

// Writes `bytes` as the file `path` (its folders made when missing): a new file in the same
// folder, flushed, then renamed over `path`; a link named `path` is replaced, never followed.
// False when it could not be written; `path` is then as it was.
bool ReplaceDataFile(const TStr& path, std::string_view bytes);
// ReplaceDataFile unless `path` already holds exactly `bytes`.
bool ReplaceDataFileIfDifferent(const TStr& path, std::string_view bytes);
// ReplaceDataFile only when nothing stands at `path`: a user's own file stays, and so does a
// link to one; a dangling link (to nothing, or in a loop) is replaced by the file.
bool WriteDataFileIfMissing(const TStr& path, std::string_view bytes);
