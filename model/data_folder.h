// The program's data folder and the files it keeps there.
//
// The settings value "HelpPath" names the folder that holds the help file, the new-ensemble
// template "new.ens", the clipboard file "paste.mdl" shared by the structure editor and the
// panels, and the undo snapshots. By default it is the per-user data folder (UserDataDir, made
// when missing), so that every file there is writable.
//
// User-interface thread.
#pragma once

#include "model/str.h"

// "HelpPath", by default UserDataDir().
TStr DataFolder();
// DataFolder() + "/new.ens": the ensemble that New loads.
TStr NewEnsembleTemplatePath();
// DataFolder() + "/paste.mdl": the clipboard of modules and panel controls.
TStr ClipboardPath();
