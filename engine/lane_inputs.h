// TLaneInputPlan: how the lane routines read the audio inputs of eight voices at once.
//
// An input slot of voices 8g .. 8g+7 usually reads either eight neighbouring words (a poly
// source: word k of its voices lies side by side, model/state_block.h) or one word (a mono
// source or an unconnected input at SilentValue). The plan records, per routine entry, group of
// eight voices and audio input slot, which of the two it is and where the words start, so that
// a lane routine loads one vector or broadcasts one float instead of following eight pointers.
// Anything else is read pointer by pointer, as before.
//
// The plan is derived from the input pointers, which change only under the engine lock: the
// tick builds it again before a block once the list says it is stale (entries added, removed
// or moved, routines or input pointers changed), and keeps it otherwise. It serves only inside
// a block: routines run outside one (tests) find no plan and follow the pointers. Entries of
// the buffer kinds, whose routines move memory pointers in their own slots, never read
// through the plan and have none. Never allocates.
#pragma once

#include <cstdint>

#include "engine/process_list.h"

// Where the inputs of one slot of eight voices come from.
struct TLaneSource {
  enum Mode : int32_t { kPointers = 0, kSpan = 1, kSame = 2 };
  const float* first = nullptr;  // voice 8g's value: the span's start, or the one word
  Mode mode = kPointers;
};

class TLaneInputPlan {
 public:
  // Lane sources the plan holds at most; entries past it read pointer by pointer.
  static constexpr int kCapacity = 1 << 14;

  // Classifies the inputs of every routine entry of at least eight voices. Under the engine
  // lock, before a block.
  void Build(const TProcessList& list);
  // The plan serves the routines from Begin to End (the block the tick computes).
  void Begin() { active = true; }
  void End() { active = false; }
  // Whether this plan and `other` give every routine entry of `list` the same sources (the
  // check of a kept plan against a fresh one).
  bool SameAs(const TLaneInputPlan& other, const TProcessList& list) const;

  // The sources of entry `e`: those of the voices 8g .. 8g+7 start at g × its audio input
  // count (one per slot). Null when the plan has none for the entry.
  const TLaneSource* Entry(int e) const {
    return active && offset[e] >= 0 ? &sources[offset[e]] : nullptr;
  }

 private:
  bool active = false;
  int32_t offset[TProcessList::kCapacity] = {};  // of the entry's first source; -1: none
  TLaneSource sources[kCapacity];
};
