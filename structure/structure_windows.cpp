// The walks over the structure windows of a tree.
#include "structure/structure_windows.h"

#include <algorithm>
#include <vector>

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

KSModul* TopStructureOf(KSModul& root) {
  KSModul* top = nullptr;
  int stamp = -1;
  root.Walk([&](KSModul& module) {
    const TStructureWindow* window = OwnWindow(module);
    if (window && window->GetFocusStamp() > stamp) {
      stamp = window->GetFocusStamp();
      top = &module;
    }
  });
  return top;
}

void StoreStructurePlacements(KSModul& root) {
  root.Walk([](KSModul& module) {
    const TStructureWindow* window = OwnWindow(module);
    module.SetStructureStamp(window ? window->GetFocusStamp() : 0);
    if (window) module.SetStructurePlacement(window->GetPlacement());
  });
}

void ReopenStructures(KSModul& root) {
  std::vector<KSModul*> stamped;
  root.Walk([&](KSModul& module) {
    if (module.GetParent() && module.GetStructureStamp() > 0) stamped.push_back(&module);
  });
  std::stable_sort(stamped.begin(), stamped.end(), [](const KSModul* a, const KSModul* b) {
    return a->GetStructureStamp() < b->GetStructureStamp();
  });
  for (KSModul* module : stamped) module->OpenStructure();
}

TSize BoxSizeOf(const KSModul& module) {
  return BoxLayout(module, BoxTextWidth).size;
}
