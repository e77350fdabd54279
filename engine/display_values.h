// The display word of lamps and meters, shared between the engine and the panel without the
// engine lock.
//
// A lamp or meter module keeps what it shows in state word 0 of voice 0: the audio routines and
// the event setters write it (any thread), the panel's controls read it every 50 ms on the
// user-interface thread and reset it, so that the routine must set it again. Every access is a
// relaxed atomic access to that one float, so a reader sees either the old or the new value;
// a lost update costs one frame of the display. DisplayChangeCount is the engine's counter that
// the event setters raise, so that a panel refreshes its event lamps and meters only when it
// moved.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/engine_core.h"
#include "model/audio_in_out.h"

// Word 0 of voice 0 of a module's state block, or null when the record keeps no state.
inline float* DisplayWord(const CtrlSourceRec* record) {
  return record && record->state && record->voices > 0 ? record->state.words : nullptr;
}

// The shown value: 0 without a record or state.
inline float ReadDisplayValue(const CtrlSourceRec* record) {
  float* word = DisplayWord(record);
  return word ? std::atomic_ref<float>(*word).load(std::memory_order_relaxed) : 0.0f;
}

inline void WriteDisplayValue(float* word, float value) {
  std::atomic_ref<float>(*word).store(value, std::memory_order_relaxed);
}

// Writes `value` into the word; nothing without a record or state.
inline void ResetDisplayValue(const CtrlSourceRec* record, float value) {
  if (float* word = DisplayWord(record)) WriteDisplayValue(word, value);
}

// How often the event lamps and meters of the record's engine changed what they show.
inline std::uint32_t DisplayChangeCount(const CtrlSourceRec* record) {
  if (!record || !record->engine) return 0;
  return static_cast<const TEngineCore*>(record->engine)
      ->events.displayChanges.load(std::memory_order_relaxed);
}
