// What every event routine ("setter") shares: the way from a runtime record to its engine,
// its per-voice state words and inputs, the exponential conversions, and the float tests and
// limits that keep the arithmetic defined for any incoming value.
//
// Setters reach the entry arrays only through StateOf, InputOf and InputSlots; the layout of
// the state words is known only to model/state_block.h, whose TVoiceState StateOf returns. The
// state word k of a voice is the word the audio routine of the same kind calls sk. The "greater
// than 0" test (IsPositive) and the table lookup E(u) (ExpLookup) are the routines' own, so that
// both sides decide alike.
//
// All inline and real-time safe: nothing here allocates, locks or throws. Every float that
// becomes an integer passes through ToInt, which limits it in float first (NaN gives 0).
#pragma once

#include "engine/engine_core.h"
#include "engine/routine_helpers.h"  // IsPositive and ExpLookup, shared with the routines
#include "model/ensemble.h"
#include "model/smodul.h"

// The engine a record belongs to. Every record the engine makes names its core.
inline TEngineCore& CoreOf(const CtrlSourceRec& record) {
  return *static_cast<TEngineCore*>(record.engine);
}

// The state words of `voice` (s[k] is word k); none (false) when the voice lies outside the
// record or the kind keeps no state.
inline TVoiceState StateOf(const CtrlSourceRec& record, int voice) {
  if (voice < 0 || voice >= record.voices) return {};
  const TStateBlock& state = CoreOf(record).list.state[record.entry];
  return state ? state[voice] : TVoiceState();
}

// The input slots of `voice`: slot k points at the value audio input k reads (another
// module's state word, or SilentValue); buffers keep their memory pointers in the slots
// after the inputs. None when the voice lies outside the record or the kind has no inputs.
inline float** InputSlots(const CtrlSourceRec& record, int voice) {
  if (voice < 0 || voice >= record.voices) return nullptr;
  float*** inputs = CoreOf(record).list.inputs[record.entry];
  return inputs ? inputs[voice] : nullptr;
}

// The value audio input k of `voice` reads now; 0 when the kind has no inputs.
inline float InputOf(const CtrlSourceRec& record, int voice, int k) {
  float** slots = InputSlots(record, voice);
  return slots ? *slots[k] : 0.0f;
}

inline const EngineRateBlock& RatesOf(const CtrlSourceRec& record) {
  return CoreOf(record).rates;
}

// True while stored values replay (edit bracket, runtime refresh, snapshot recall): setters
// that start or stop something then leave it as it is.
inline bool IsReplaying(const CtrlSourceRec& record) {
  return CoreOf(record).IsReplaying();
}

// The step of the outermost bracket's end in which the in-ports connect to the engine: a
// gate-off there says that a gate in-port lost the live source that held it (unwired, muted,
// deleted, or rewired to another), so a module holding something while its gate is on lets go.
inline bool IsConnectingPorts(const CtrlSourceRec& record) {
  return record.module && record.module->GetOwner().IsConnectingPorts();
}

// True for a replayed value that a setter passes over, as it does every replayed value except
// the gate-off that the connecting step sends to a gate that lost its source.
inline bool IsReplayedValue(const CtrlSourceRec& record, float gate) {
  return IsReplaying(record) && !(IsConnectingPorts(record) && !IsPositive(gate));
}

// x limited to lo..hi; NaN gives 0, itself limited.
inline float Limit(float x, float lo, float hi) {
  if (x != x) x = 0.0f;
  return x < lo ? lo : (x > hi ? hi : x);
}

// x limited to lo..hi in float, then truncated toward zero: defined for every float.
inline int ToInt(float x, int lo, int hi) {
  return static_cast<int>(Limit(x, static_cast<float>(lo), static_cast<float>(hi)));
}

// Note number to Hz: note 0 is 8.1758 Hz, 69 is 440 Hz, 12 per octave; 0 below the table.
inline float PitchToHz(const CtrlSourceRec& record, float pitch) {
  return ExpLookup(CoreOf(record).exp, 5.0f * pitch + 1381.88158f, 0.0f);
}

// Level in dB to gain: 2^(dB / 6).
inline float DbToGain(const CtrlSourceRec& record, float db, float low) {
  return ExpLookup(CoreOf(record).exp, 10.0f * db + 1200.0f, low);
}

// Envelope time (the 0 .. 63.5 time control) to a per-sample rate: T * 2^(10 - x / 6).
inline float TimeToRate(const CtrlSourceRec& record, float time) {
  const TEngineCore& core = CoreOf(record);
  return core.rates.T * ExpLookup(core.exp, 1800.0f - 10.0f * time, core.exp.p[0]);
}
