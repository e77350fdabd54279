// The structure windows of a whole tree, for the main window's view of the ensemble: their
// placements and stamps before a save, and the size of a module's box whether or not its
// window is open.
//
// User-interface thread only.
#pragma once

#include "base/geometry.h"

class KSModul;

// Each module of the tree keeps its structure window's placement and focus stamp; a module
// without an open window keeps stamp 0. The root's window, the main window's client, keeps
// none.
void StoreStructurePlacements(KSModul& root);
// The size of `module`'s box, as a structure window lays it out (BoxLayout).
TSize BoxSizeOf(const KSModul& module);
