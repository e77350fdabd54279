// The per-group index tables of the catalogue: which descriptor answers kind (group, index).
// Constant data built from the rows each family file lists beside its descriptors; a kind given
// twice, or an index left empty that is not listed among the holes, stops the compile.
// catalogue.cpp applies the fallback rules for the holes.
#include "model/catalogue_index.h"

#include "model/catalogue_arith.h"
#include "model/catalogue_delays.h"
#include "model/catalogue_envelopes.h"
#include "model/catalogue_filters.h"
#include "model/catalogue_grains.h"
#include "model/catalogue_oscillators.h"
#include "model/catalogue_samplers.h"
#include "model/catalogue_sequencers.h"
#include "model/catalogue_shapers.h"
#include "model/catalogue_sources.h"
#include "model/catalogue_structure.h"

namespace catalogue {

namespace {

// Indices without a descriptor of their own: the audio driver's kinds, and those that fall
// back to group 7.
constexpr int kGroup0Holes[] = {kIndexOldAudioOut1,
                                kIndexOldAudioOut2,
                                kIndexOldAudioOut8,
                                kIndexAudioIn,
                                kIndexAudioOut,
                                23,
                                97,
                                145,
                                146};

// Indices looked up in group 0.
constexpr int kGroup1Holes[] = {2, 14, 15, 16};

}  // namespace

constexpr std::array<const ModuleDescriptor*, kProcessingKindCount> kGroup0Kinds =
    CompleteNumberedTable<const ModuleDescriptor*, kProcessingKindCount>(
        {kArithKinds, kOscillatorKinds, kEnvelopeKinds, kFilterKinds, kShaperKinds, kSequencerKinds,
         kDelayKinds, kGrainKinds, kSamplerKinds, kStructureKinds},
        kGroup0Holes);
constexpr std::array<const ModuleDescriptor*, kSourceKindCount> kGroup1Kinds =
    CompleteNumberedTable<const ModuleDescriptor*, kSourceKindCount>({kSourceKinds}, kGroup1Holes);
constexpr std::array<const ModuleDescriptor*, kSwitchKindCount> kGroup7Kinds =
    CompleteNumberedTable<const ModuleDescriptor*, kSwitchKindCount>({kSwitchKinds}, {});

}  // namespace catalogue
