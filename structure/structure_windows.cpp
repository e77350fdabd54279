// The walks over the structure windows of a tree.
#include "structure/structure_windows.h"

#include "model/smodul.h"
#include "structure/shape_window.h"
#include "structure/structure_geometry.h"
#include "structure/structure_window.h"

namespace {

// The module's own structure window, when it is a frame of its own.
TStructureWindow* OwnWindow(const KSModul& module) {
  if (!module.GetParent()) return nullptr;
  return dynamic_cast<TStructureWindow*>(module.GetStructureWindow());
}

}  // namespace

void StoreStructurePlacements(KSModul& root) {
  root.Walk([](KSModul& module) {
    const TStructureWindow* window = OwnWindow(module);
    module.SetStructureStamp(window ? window->GetFocusStamp() : 0);
    if (window) module.SetStructurePlacement(window->GetPlacement());
  });
}

TSize BoxSizeOf(const KSModul& module) {
  return BoxLayout(module, BoxTextWidth).size;
}
