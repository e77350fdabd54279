// The structure windows of a whole tree, for the main window's view of the ensemble: which one
// is on top, their placements before a save, reopening them after an undo snapshot was read
// back, and the size of a module's box whether or not its window is open.
//
// User-interface thread only.
#pragma once

#include "model/geometry.h"

class KSModul;

// The macro or instrument whose structure window had the focus last; null when none is open
// (the root's window, the main window's client, does not count).
KSModul* TopStructureOf(KSModul& root);
// Each module of the tree keeps its structure window's placement and focus stamp; a module
// without an open window keeps stamp 0.
void StoreStructurePlacements(KSModul& root);
// Opens the structure windows of the modules with a stamp, in the order of their stamps.
void ReopenStructures(KSModul& root);
// The size of `module`'s box, as a structure window lays it out (BoxLayout).
TSize BoxSizeOf(const KSModul& module);
