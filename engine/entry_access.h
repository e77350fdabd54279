// How routines and setters reach the words of a processing-list entry.
//
// Every audio routine and every setter reads and writes an entry's state words, audio inputs
// and noise seed only through these accessors, never through the list's arrays directly. The
// layout of the per-entry blocks can then change in this one place (for instance to put one
// word of all voices side by side for vector code) without touching a routine.
//
// Audio thread (routines, inside the tick) or under the engine lock (setters). Everything here
// is inline and costs nothing over the raw arrays.
#pragma once

#include <cstdint>

#include "engine/engine_core.h"

// The state words of one voice of an entry: s[k] is the word the routines call sk.
class TVoiceState {
 public:
  explicit TVoiceState(float* words) : words(words) {}
  float& operator[](int k) const { return words[k]; }

 private:
  float* words;
};

// The audio inputs of one voice of an entry: in[i] is the value audio input slot i reads now
// (SilentValue when unconnected). Pointers resolved when the wiring changed.
class TVoiceInputs {
 public:
  explicit TVoiceInputs(float* const* values) : values(values) {}
  float operator[](int slot) const { return *values[slot]; }

 private:
  float* const* values;
};

// One entry of the processing list as a routine or setter sees it.
class TEntry {
 public:
  TEntry(TEngineCore& core, int entry) : core(core), entry(entry) {}

  // The entry whose routine the tick is running.
  static TEntry Current(TEngineCore& core) { return TEntry(core, core.rates.currentEntry); }

  int Index() const { return entry; }
  int Voices() const { return core.list.voices[entry]; }
  TVoiceState State(int voice) const { return TVoiceState(core.list.state[entry][voice]); }
  TVoiceInputs Inputs(int voice) const { return TVoiceInputs(core.list.inputs[entry][voice]); }
  // The entry's 32-bit word for random state, frame counts or line lengths.
  uint32_t& NoiseSeed() const { return core.list.noiseSeed[entry]; }
  CtrlSourceRec& Record() const { return *core.list.record[entry]; }
  const EngineRateBlock& Rates() const { return core.rates; }
  const ExpTable& Exp() const { return core.exp; }
  TEngineCore& Core() const { return core; }

 private:
  TEngineCore& core;
  int entry;
};

// The entry of a setter's destination record.
inline TEntry EntryOf(const CtrlSourceRec& record) {
  return TEntry(static_cast<TEngineCore&>(*record.engine), record.entry);
}
