// TLaneInputPlan: how the lane routines read the audio inputs of eight voices at once.
//
// An input slot of voices 8g .. 8g+7 usually reads either eight neighbouring words (a poly
// source: word k of its voices lies side by side, model/state_block.h) or one word (a mono
// source or an unconnected input at SilentValue). The plan records, per routine entry, group of
// eight voices and audio input slot, which of the two it is and where the words start, so that
// a lane routine loads one vector or broadcasts one float instead of following eight pointers.
// Anything else is read pointer by pointer, as before. The last group of an entry whose voice
// count is not a multiple of eight has fewer voices: a span there is read as the whole row of
// eight words it starts, which the plan accepts only where that row is one of the list's state
// rows (the padding lanes past the last voice are then read, computed and stored like the
// others, and never looked at).
//
// The plan is derived from the input pointers, which change only under the engine lock: the
// tick builds it again before a block once the list says it is stale (entries added, removed
// or moved, routines or input pointers changed), and keeps it otherwise. It serves only inside
// a block: routines run outside one (tests) find no plan and follow the pointers. Entries of
// the buffer kinds, whose routines move memory pointers in their own slots, never read
// through the plan and have none. With the sources the plan keeps, per routine entry, all that
// a lane loop reads of the list (TLaneEntry), so that a call finds it in one place. Never
// allocates.
#pragma once

#include <cstdint>

#include "engine/process_list.h"

// Where the inputs of one slot of eight voices come from.
struct TLaneSource {
  enum Mode : int32_t { kPointers = 0, kSpan = 1, kSame = 2 };
  const float* first = nullptr;  // voice 8g's value: the span's start, or the one word
  Mode mode = kPointers;
};

// What a lane loop needs of one routine entry: its state block, voice count and input slots
// as the list holds them, and its lane sources (null: none), `sourcesPerGroup` of them per
// group of eight voices (0 without sources). `direct`: the entry has more than one voice and
// every input slot of every group, the last partial one too, reads a span or one word, so
// that a lane loop runs all `groups` groups in lanes and needs neither the pointers nor a
// voice on its own.
struct TLaneEntry {
  TStateBlock state;
  float* const* const* inputs = nullptr;
  const TLaneSource* sources = nullptr;
  int voices = 0;
  int sourcesPerGroup = 0;
  int groups = 0;  // groups of eight voices, the last one partial when the count is not whole
  bool direct = false;

  // Entry `e` of `list` without lane sources.
  static TLaneEntry Of(const TProcessList& list, int e);
};

class TLaneInputPlan {
 public:
  // Lane sources the plan holds at most; entries past it read pointer by pointer.
  static constexpr int kCapacity = 1 << 14;

  // Classifies the inputs of every routine entry of more than one voice. Under the engine
  // lock, before a block.
  void Build(const TProcessList& list);
  // The plan serves the routines from Begin to End (the block the tick computes).
  void Begin() { active = true; }
  void End() { active = false; }
  // Whether this plan and `other` give every routine entry of `list` the same lane entry and
  // sources (the check of a kept plan against a fresh one).
  bool SameAs(const TLaneInputPlan& other, const TProcessList& list) const;

  // Entry `e` of `list` as a lane loop reads it: the kept one inside a block, else one read
  // from the list now, without sources (valid until the next call). The sources of the
  // voices 8g .. 8g+7 start at g × sourcesPerGroup (one per slot).
  const TLaneEntry& Lanes(const TProcessList& list, int e) {
    if (active) [[likely]] return entries[e];
    return Outside(list, e);
  }

 private:
  // Entry `e` read from the list now, in `outside`. Out of line, so that the lane loops keep
  // no copy of an entry on their stack.
  [[gnu::noinline]] const TLaneEntry& Outside(const TProcessList& list, int e);
  // Whether `first` starts a row of one of the list's state blocks (sorted into `blocks` by
  // the first call of a Build).
  bool StartsStateRow(const TProcessList& list, const float* first);

  // A state block of the list: its first word and the word past its end.
  struct TBlockRange {
    const float* first;
    const float* end;
  };

  bool active = false;
  TBlockRange blocks[TProcessList::kCapacity];
  int blockCount = -1;  // -1: not sorted yet in this Build
  TLaneEntry entries[TProcessList::kCapacity];
  TLaneEntry outside;  // the entry Lanes gives outside a block
  TLaneSource sources[kCapacity];
};
