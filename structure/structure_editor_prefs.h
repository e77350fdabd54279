// The structure editor's side of the preferences: the shared background colour and library
// folders of the structure windows (TStructureWindow's shared state), as IStructurePrefs, so
// that the preferences sheet changes what the open windows show.
//
// User-interface thread only.
#pragma once

#include "dialogs/structure_prefs.h"

// The one for the process.
IStructurePrefs& StructureEditorPrefs();
