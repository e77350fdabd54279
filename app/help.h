// The program's data files and its help.
//
// The data folder ("HelpPath", by default the per-user data folder) holds the new-ensemble
// template "new.ens" and the help pages under "help/". Both ship inside the program. The
// template is written there at start only when missing (a user may edit it); the help pages,
// which the program owns, are replaced when they differ from the shipped ones (an older program
// wrote them), so that New and Help always find them; the module reference page is written
// from the module catalogue's help texts. Help opens "help/index.html" in the desktop's browser.
//
// User-interface thread.
#pragma once

#include "base/str.h"

// Writes the shipped template into `folder` when missing and the help pages and the module
// reference where missing or different, each replaced, never written through a link; false
// when one could not be written.
bool InstallDataFiles(const TStr& folder);
// The module reference page: every kind of the catalogue with its help text and ports' help.
TStr ModuleReferencePage();
// The help's first page under `folder`.
TStr HelpIndexPath(const TStr& folder);
// Opens the help's first page in the desktop's browser; a box names the file when that fails.
void OpenHelp(const TStr& folder);
