// The kind -> routine table, assembled from the rows each family's header lists next to its
// routines. Each row names its kind; a kind given twice stops the compile.
#include "engine/routine_table.h"

#include <array>

#include "engine/arith.h"
#include "engine/converters.h"
#include "engine/delays.h"
#include "engine/envelopes.h"
#include "engine/filters.h"
#include "engine/grains.h"
#include "engine/oscillators.h"
#include "engine/samplers.h"
#include "engine/sequencers.h"
#include "engine/shapers.h"
#include "model/numbered_table.h"

namespace {

constexpr std::array<AudioRoutine, kAudioRoutineSlots> kTable =
    NumberedTable<AudioRoutine, kAudioRoutineSlots>(
        {kArithRoutines, kOscillatorRoutines, kEnvelopeRoutines, kFilterRoutines, kShaperRoutines,
         kConverterRoutines, kSequencerRoutines, kDelayRoutines, kGrainRoutines, kSamplerRoutines});

}  // namespace

AudioRoutine KindRoutine(int index) {
  return index >= 0 && index < kAudioRoutineSlots ? kTable[index] : nullptr;
}
