// TLaneInputPlan: classifying the input slots of every group of eight voices.
#include "engine/lane_inputs.h"

#include "engine/buffers.h"
#include "model/audio_in_out.h"
#include "model/smodul.h"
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

// The buffer kinds keep memory pointers in input slots and move them as they run.
bool IsBufferEntry(const TProcessList& list, int e) {
  const KSModul* module = list.module[e];
  return module && module->IsGroup(kGroupProcessing) &&
         (IsDelayBufferKind(module->GetIndex()) || IsSampleBufferKind(module->GetIndex()));
}

// Whether two lane entries read the same words the same way (their sources may lie in
// different plans).
bool SameEntry(const TLaneEntry& a, const TLaneEntry& b) {
  if (a.state != b.state || a.inputs != b.inputs || a.voices != b.voices ||
      a.sourcesPerGroup != b.sourcesPerGroup || a.groups != b.groups || a.direct != b.direct) {
    return false;
  }
  if (!a.sources || !b.sources) return a.sources == b.sources;
  for (int i = 0; i < a.voices / kStateLanes * a.sourcesPerGroup; ++i) {
    if (a.sources[i].first != b.sources[i].first || a.sources[i].mode != b.sources[i].mode) {
      return false;
    }
  }
  return true;
}

}  // namespace

TLaneEntry TLaneEntry::Of(const TProcessList& list, int e) {
  return {list.state[e], list.inputs[e], nullptr, list.voices[e], 0,
          list.voices[e] / kStateLanes, false};
}

void TLaneInputPlan::Build(const TProcessList& list) {
  int used = 0;
  for (int e = 0; e < list.routineCount; ++e) {
    TLaneEntry& entry = entries[e];
    entry = TLaneEntry::Of(list, e);
    const int groups = list.voices[e] / kStateLanes;
    const bool wholeGroups = groups > 0 && list.voices[e] % kStateLanes == 0;
    const CtrlSourceRec* record = list.record[e];
    float* const* const* inputs = list.inputs[e];
    if (!inputs) {
      entry.direct = wholeGroups;
      continue;
    }
    if (groups == 0 || !record || record->audioInputs <= 0) continue;
    if (IsBufferEntry(list, e)) continue;
    const int count = record->audioInputs;
    if (used + groups * count > kCapacity) continue;
    entry.sources = &sources[used];
    entry.sourcesPerGroup = count;
    entry.direct = wholeGroups;
    for (int g = 0; g < groups; ++g) {
      for (int slot = 0; slot < count; ++slot) {
        const TLaneSource source = Classify(inputs + g * kStateLanes, slot);
        entry.direct = entry.direct && source.mode != TLaneSource::kPointers;
        sources[used++] = source;
      }
    }
  }
}

const TLaneEntry& TLaneInputPlan::Outside(const TProcessList& list, int e) {
  outside = TLaneEntry::Of(list, e);
  return outside;
}

bool TLaneInputPlan::SameAs(const TLaneInputPlan& other, const TProcessList& list) const {
  for (int e = 0; e < list.routineCount; ++e) {
    if (!SameEntry(entries[e], other.entries[e])) return false;
  }
  return true;
}
