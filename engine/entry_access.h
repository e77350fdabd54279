// How routines and setters reach the words of a processing-list entry.
//
// Every audio routine and every setter reads and writes an entry's state words, audio inputs
// and noise seed only through these accessors, never through the list's arrays directly. The
// layout of the state words is the one of model/state_block.h (groups of eight voices, each
// word by word, so that vector routines load one word of eight voices at once); nothing else
// depends on it.
//
// Audio thread (routines, inside the tick) or under the engine lock (setters). Everything here
// is inline and costs nothing over the raw arrays.
#pragma once

#include <cstdint>

#include "engine/engine_core.h"
#include "model/state_block.h"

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
  TVoiceState State(int voice) const { return core.list.state[entry][voice]; }
  TVoiceInputs Inputs(int voice) const { return TVoiceInputs(core.list.inputs[entry][voice]); }
  // Every voice's state words, and every voice's input slots (inputs[voice][slot]); for the
  // loops that run voices in lanes.
  const TStateBlock& StateBlock() const { return core.list.state[entry]; }
  float* const* const* InputSlots() const { return core.list.inputs[entry]; }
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
