// TProcessList: placing and removing entries.
#include "engine/process_list.h"

#include <cassert>

#include "model/audio_in_out.h"

// Every place starts with the same seed, and ClearEntry leaves the seed in place, so a reused
// place keeps the seed its last holder left.
TProcessList::TProcessList() {
  for (int e = 0; e < kCapacity; ++e) {
    noiseSeed[e] = kInitialNoiseSeed;
    ticks[e].store(0, std::memory_order_relaxed);
  }
}

void TProcessList::MoveEntry(int from, int to) {
  routine[to] = routine[from];
  inputs[to] = inputs[from];
  state[to] = state[from];
  noiseSeed[to] = noiseSeed[from];
  voices[to] = voices[from];
  record[to] = record[from];
  module[to] = module[from];
  ticks[to].store(ticks[from].load(std::memory_order_relaxed), std::memory_order_relaxed);
  // Keeps the record's entry number pointing at the place the entry now holds.
  if (record[to]) record[to]->entry = to;
}

// A place nobody holds: no pointer into freed memory is left behind. Its noise seed stays.
void TProcessList::ClearEntry(int e) {
  routine[e] = nullptr;
  inputs[e] = nullptr;
  state[e] = {};
  voices[e] = 0;
  record[e] = nullptr;
  module[e] = nullptr;
  ticks[e].store(0, std::memory_order_relaxed);
}

void TProcessList::InsertAt(int place, bool routineEntry) {
  assert(!IsFull() && place >= 0 && place <= count);
  // Copies from the top down so that no entry is overwritten before it moves: with count 3 and
  // place 1, entry 2 moves to 3, then entry 1 to 2.
  for (int e = count; e > place; --e) MoveEntry(e - 1, e);
  ClearEntry(place);
  stale = true;
  ++count;
  if (routineEntry) ++routineCount;
}

void TProcessList::RemoveAt(int e) {
  assert(e >= 0 && e < count);
  stale = true;
  --count;
  if (IsRoutineEntry(e)) {
    --routineCount;
    // Example: with K 3 and N 5, removing entry 1 leaves K 2 and N 4. Routine entry 2 fills place
    // 1, then entry 4 fills place 2.
    if (e < routineCount) MoveEntry(routineCount, e);
    if (routineCount < count) MoveEntry(count, routineCount);
  } else if (e < count) {
    MoveEntry(count, e);
  }
  ClearEntry(count);
}
