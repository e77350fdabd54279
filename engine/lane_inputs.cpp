// TLaneInputPlan: classifying the input slots of every group of eight voices.
#include "engine/lane_inputs.h"

#include "model/audio_in_out.h"
#include "model/state_block.h"

namespace {

// How slot `slot` of the eight voices whose slot arrays start at `slotsOfVoice` reads.
TLaneSource Classify(float* const* const* slotsOfVoice, int slot) {
  const float* first = slotsOfVoice[0][slot];
  bool span = true;
  bool same = true;
  for (int j = 1; j < kStateLanes; ++j) {
    const float* value = slotsOfVoice[j][slot];
    span = span && value == first + j;
    same = same && value == first;
  }
  if (span) return {first, TLaneSource::kSpan};
  if (same) return {first, TLaneSource::kSame};
  return {first, TLaneSource::kPointers};
}

}  // namespace

void TLaneInputPlan::Build(const TProcessList& list) {
  int used = 0;
  for (int e = 0; e < list.routineCount; ++e) {
    offset[e] = -1;
    const int groups = list.voices[e] / kStateLanes;
    const CtrlSourceRec* record = list.record[e];
    float* const* const* inputs = list.inputs[e];
    if (groups == 0 || !inputs || !record || record->audioInputs <= 0) continue;
    const int count = record->audioInputs;
    if (used + groups * count > kCapacity) continue;
    offset[e] = used;
    for (int g = 0; g < groups; ++g) {
      for (int slot = 0; slot < count; ++slot) {
        sources[used++] = Classify(inputs + g * kStateLanes, slot);
      }
    }
  }
  valid = true;
}
