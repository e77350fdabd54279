// The structure windows of a whole tree, for the main window's view of the ensemble: their
// placements and stamps before a save.
//
// User-interface thread only.
#pragma once

class KSModul;

// Each module of the tree keeps its structure window's placement and focus stamp; a module
// without an open window keeps stamp 0. The root's window, the main window's client, keeps
// none.
void StoreStructurePlacements(KSModul& root);
