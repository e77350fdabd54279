// Internal to the catalogue: the per-group index tables that the lookup in catalogue.cpp reads,
// assembled in catalogue_index.cpp from the rows of the family files (catalogue_<family>.h).
// Nothing outside the catalogue includes this file; everyone else goes through
// FindModuleDescriptor.
#pragma once

#include <array>

#include "model/catalogue.h"
#include "model/kind_ids.h"

namespace catalogue {

// Index tables: entry i is the descriptor of kind (group, i), or nullptr where the group has no
// entry of its own (group 0 also leaves the audio driver's indices 82, 83, 85, 113, 114 empty).
extern const std::array<const ModuleDescriptor*, kProcessingKindCount> kGroup0Kinds;
extern const std::array<const ModuleDescriptor*, kSourceKindCount> kGroup1Kinds;
extern const std::array<const ModuleDescriptor*, kSwitchKindCount> kGroup7Kinds;

}  // namespace catalogue
