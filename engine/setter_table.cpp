// The setter table, assembled from the rows each family lists next to its setters (setters.h,
// and the family headers of the kinds that have their own file pair). A number given twice, or
// one left without a row that is not listed as having no setter, stops the compile.
#include "engine/setter_table.h"

#include <array>

#include "engine/envelopes.h"
#include "engine/filters.h"
#include "engine/oscillators.h"
#include "engine/sequencers.h"
#include "engine/setters.h"
#include "model/numbered_table.h"

namespace {

// The numbers without a setter.
constexpr int kNoSetter[] = {41, 42, 43, 44, 45, 108, 109, 110};

constexpr std::array<SetterRoutine, kSetterCount> kSetterTable =
    CompleteNumberedTable<SetterRoutine, kSetterCount>(
        {kArithSetters, kOscillatorSetters, kSequencerSetters, kFilterSetters, kEnvelopeSetters,
         kEventSetters, kBufferSetters, kMidiOutSetters},
        kNoSetter);

}  // namespace

void IgnoreEvent(CtrlSourceRec*, int, float) noexcept {}

SetterRoutine SetterAt(int index) {
  if (index < 0 || index >= kSetterCount || !kSetterTable[index]) return &IgnoreEvent;
  return kSetterTable[index];
}
