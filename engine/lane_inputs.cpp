// TLaneInputPlan: classifying the input slots of every group of eight voices.
#include "engine/lane_inputs.h"

#include <algorithm>
#include <cstdint>

#include "engine/buffers.h"
#include "model/audio_in_out.h"
#include "model/smodul.h"
#include "model/state_block.h"

namespace {

// How slot `slot` of the `lanes` voices (1 .. 8) whose slot arrays start at `slotsOfVoice`
// reads. One voice reads one word.
TLaneSource Classify(float* const* const* slotsOfVoice, int slot, int lanes) {
  const float* first = slotsOfVoice[0][slot];
  bool span = lanes > 1;
  bool same = true;
  for (int j = 1; j < lanes; ++j) {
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
  for (int i = 0; i < a.groups * a.sourcesPerGroup; ++i) {
    if (a.sources[i].first != b.sources[i].first || a.sources[i].mode != b.sources[i].mode) {
      return false;
    }
  }
  return true;
}

}  // namespace

TLaneEntry TLaneEntry::Of(const TProcessList& list, int e) {
  const int groups = (list.voices[e] + kStateLanes - 1) / kStateLanes;
  return {list.state[e], list.inputs[e], nullptr, list.voices[e], 0, groups, false};
}

bool TLaneInputPlan::StartsStateRow(const TProcessList& list, const float* first) {
  if (reinterpret_cast<uintptr_t>(first) % kStateAlignment != 0) return false;
  if (blockCount < 0) {
    blockCount = 0;
    for (int e = 0; e < list.count; ++e) {
      const CtrlSourceRec* record = list.record[e];
      const TStateBlock& state = list.state[e];
      if (!state || !record) continue;
      const auto floats = TStateBlock::FloatsFor(list.voices[e], record->stateValues);
      blocks[blockCount++] = {state.words, state.words + floats};
    }
    std::sort(blocks, blocks + blockCount,
              [](const TBlockRange& a, const TBlockRange& b) { return a.first < b.first; });
  }
  // The last block that starts at or before `first`: blocks never overlap.
  const TBlockRange* after =
      std::upper_bound(blocks, blocks + blockCount, first,
                       [](const float* word, const TBlockRange& b) { return word < b.first; });
  return after != blocks && first < after[-1].end;
}

void TLaneInputPlan::Build(const TProcessList& list) {
  int used = 0;
  blockCount = -1;
  for (int e = 0; e < list.routineCount; ++e) {
    TLaneEntry& entry = entries[e];
    entry = TLaneEntry::Of(list, e);
    const int voices = entry.voices;
    const CtrlSourceRec* record = list.record[e];
    float* const* const* inputs = list.inputs[e];
    if (!inputs) {
      entry.direct = voices > 1;
      continue;
    }
    if (voices <= 1 || !record || record->audioInputs <= 0) continue;
    if (IsBufferEntry(list, e)) continue;
    const int count = record->audioInputs;
    if (used + entry.groups * count > kCapacity) continue;
    entry.sources = &sources[used];
    entry.sourcesPerGroup = count;
    entry.direct = true;
    for (int g = 0; g < entry.groups; ++g) {
      const int lanes = std::min(kStateLanes, voices - g * kStateLanes);
      for (int slot = 0; slot < count; ++slot) {
        TLaneSource source = Classify(inputs + g * kStateLanes, slot, lanes);
        // A span of fewer voices is read as a whole row: only a state row of the list.
        if (source.mode == TLaneSource::kSpan && lanes < kStateLanes &&
            !StartsStateRow(list, source.first)) {
          source.mode = TLaneSource::kPointers;
        }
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
