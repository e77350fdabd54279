// The setter table, assembled from the rows each family's header lists next to its setters. A
// number given twice, or one left without a row that is not listed as having no setter, stops
// the compile.
#include "engine/setter_table.h"

#include <array>

#include "engine/arith.h"
#include "engine/converters.h"
#include "engine/delays.h"
#include "engine/envelopes.h"
#include "engine/event_processors.h"
#include "engine/filters.h"
#include "engine/midi_out_modules.h"
#include "engine/oscillators.h"
#include "engine/samplers.h"
#include "engine/sequencers.h"
#include "engine/shapers.h"
#include "model/numbered_table.h"

namespace {

// The numbers without a setter.
constexpr int kNoSetter[] = {41, 42, 43, 44, 45, 108, 109, 110};

constexpr std::array<SetterRoutine, kSetterCount> kSetterTable =
    CompleteNumberedTable<SetterRoutine, kSetterCount>(
        {kArithSetters, kOscillatorSetters, kSequencerSetters, kFilterSetters, kEnvelopeSetters,
         kShaperSetters, kConverterSetters, kEventSetters, kDelaySetters, kSamplerSetters,
         kMidiOutSetters},
        kNoSetter);

}  // namespace

void IgnoreEvent(CtrlSourceRec*, int, float) noexcept {}

SetterRoutine SetterAt(int index) {
  if (index < 0 || index >= kSetterCount || !kSetterTable[index]) return &IgnoreEvent;
  return kSetterTable[index];
}
