// TProcessList: the engine's processing list, one entry per module that takes part in the
// sound, kept as parallel arrays indexed by entry number.
//
// Entries 0..K-1 (K = routineCount) have an audio routine; the tick runs them in index order
// for every frame. Entries K..N-1 (N = count) are modules the engine knows but that change
// only through their setters (event-only kinds, sources, switches). The list holds at most 999
// entries.
//
// Per entry: the routine, per voice the pointers to its audio inputs and its state values,
// the voice count, the noise seed (a word that kinds use for random state, frame counts or
// ring lengths), the runtime record and the module, and the tick counter of per-entry usage
// measuring. Every word moves with its entry when entries move; the record's entry number
// follows. A place keeps its noise seed when a new entry takes it over.
//
// Changed only under the engine lock (InsertAt, RemoveAt); the tick reads it under the same
// lock. The tick counters are also read without the lock (usage display), hence atomic.
#pragma once

#include <atomic>
#include <cstdint>

#include "model/state_block.h"

class KSModul;
class TEngineCore;
struct CtrlSourceRec;

// An audio routine: computes one frame of every voice of the entry
// engine.rates.currentEntry. Never allocates, locks, throws or calls out.
using AudioRoutine = void (*)(TEngineCore& engine);

class TProcessList {
 public:
  static constexpr int kCapacity = 1000;
  static constexpr int kMaxEntries = 999;
  static constexpr uint32_t kInitialNoiseSeed = 1;

  TProcessList();
  TProcessList(const TProcessList&) = delete;
  TProcessList& operator=(const TProcessList&) = delete;

  bool IsFull() const { return count >= kMaxEntries; }

  // Makes room for a new entry at `place` (0..count): the entries from there move up by one
  // and the counts grow (routineCount too for a routine entry). The place keeps its noise
  // seed; its tick counter starts at 0; the caller fills the other words.
  void InsertAt(int place, bool routineEntry);
  // Closes the hole of entry `e`: for a routine entry the last routine entry moves into it and
  // the last entry into the place that one left; otherwise the last entry moves into it. The
  // order is therefore not kept; the model rebuilds the list after every change.
  void RemoveAt(int e);

  bool IsRoutineEntry(int e) const { return e >= 0 && e < routineCount; }

  // What the tick derived from the list (the lane input plan, the block plan) no longer holds:
  // set by every change of the entries, their routines or their input pointers; the tick
  // derives it again before its next routine call and clears the mark.
  bool stale = true;

  int count = 0;         // N
  int routineCount = 0;  // K
  AudioRoutine routine[kCapacity] = {};
  float*** inputs[kCapacity] = {};    // [voice][input] -> the value read
  TStateBlock state[kCapacity] = {};  // state[e][voice][word], see model/state_block.h
  uint32_t noiseSeed[kCapacity];
  int voices[kCapacity] = {};
  CtrlSourceRec* record[kCapacity] = {};
  KSModul* module[kCapacity] = {};
  std::atomic<uint64_t> ticks[kCapacity];  // per-entry measuring, performance-clock ticks

 private:
  void MoveEntry(int from, int to);
  void ClearEntry(int e);
};
