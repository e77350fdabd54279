// The audio-routine table: which routine computes each group-0 module kind.
//
// One numbered slot per group-0 kind index 0..170. A null slot means the kind has no audio
// routine (event-only kinds, the extra Audio Out indices); such modules stand behind the
// routine entries of the processing list and change only through their setters. Slots 113
// (Audio In) and 114 (Audio Out) are left null here: they hold the driver's current input and
// output converters, which depend on the rate.
#pragma once

#include "engine/process_list.h"
#include "model/kind_ids.h"

inline constexpr int kAudioRoutineSlots = kProcessingKindCount;
inline constexpr int kAudioInSlot = kIndexAudioIn;
inline constexpr int kAudioOutSlot = kIndexAudioOut;

// The routine of group-0 kind `index`; null for kinds without one and for any index outside
// 0..170 (never an out-of-range read).
AudioRoutine KindRoutine(int index);

