// What the source files share: the kinds, positions kept readable without the lock, value
// lookups, outputs, redraw requests, MIDI out of a source and switch routing.
//
// Positions: the engine lock guards every change of a runtime record's position, but the
// panels read positions to draw them without taking it; positions are therefore written and
// read without the lock as relaxed atomics (LoadPosition, StorePosition).
//
// Internal to the source runtime (engine/sources_*.cpp).
#pragma once

#include <algorithm>
#include <atomic>

#include "engine/event_dispatch.h"
#include "engine/setter_access.h"
#include "model/audio_in_out.h"
#include "model/midi_link.h"
#include "model/smodul.h"

namespace sources {

// Button modes: the control style of the module.
enum ButtonMode : int { kTrigger = 3, kGateButton = 4, kToggle = 5 };

inline bool IsKind(const KSModul& m, int kind) {
  return m.IsType(kGroupSources, kind);
}
inline bool IsFader(const KSModul& m) {
  return IsKind(m, kSourceFader);
}
inline bool IsButton(const KSModul& m) {
  return IsKind(m, kSourceButton);
}

inline int LoadPosition(const CtrlSourceRec& record) {
  return std::atomic_ref<int>(const_cast<int&>(record.position)).load(std::memory_order_relaxed);
}
inline void StorePosition(CtrlSourceRec& record, int position) {
  std::atomic_ref<int>(record.position).store(position, std::memory_order_relaxed);
}

inline int ClampPosition(int position) {
  return std::clamp(position, 0, 127);
}

// table[i] of a source's value table, i limited to 0..127 (a position read from a file, a MIDI
// data byte); 0 without a table.
inline float TableValue(const float* table, int i) {
  return table ? table[ClampPosition(i)] : 0.0f;
}
inline float TableValue(const CtrlSourceRec& record, int i) {
  return TableValue(record.valueTable, i);
}

// Stores `value` as the output of `voice` (voice 0 of a one-voice source) and fans it out.
inline void Output(CtrlSourceRec& record, int voice, float value) {
  Emit(record, 0, record.voices == 1 ? 0 : voice, value);
}
// Stores `value` as voice 0's output and sends it to every voice of every destination.
inline void OutputToAll(CtrlSourceRec& record, float value) {
  if (const TVoiceState state = StateOf(record, 0)) state[0] = value;
  FanOutToAllVoices(record, 0, value);
}

// The offset of unison number n for a spread of s: 0, +s, -s, +2s, -2s ...
inline float SpreadOffset(int n, float s) {
  return (n & 1) ? static_cast<float>((n + 1) >> 1) * s : -static_cast<float>(n >> 1) * s;
}

// Asks for the module's control window to be redrawn: through the mailbox (any thread), for
// modules that have a panel control.
void RequestRedraw(const KSModul& module);
// Sends `value` out as the module sends by its remote type, with its number.
void SendPosition(const KSModul& module, int number, int value);

// Moves a Button to `position` by its mode (Trigger: low below 64, high from 64; Gate: low
// or high by position; Toggle: a press flips between position 0 and 64, a release does
// nothing), outputs its value when it has a runtime record, stores its position and, with
// `send`, sends the MIDI value. The caller redraws.
void MoveButton(KSModul& module, int position, bool send);

// Switches: n inputs; position p routes in-port n-1-p (n = 1: position 0 routes the input,
// position 1 routes none).
int SwitchInputs(const KSModul& module);
int ClampSwitchPosition(const KSModul& module, int position);
// The MIDI value a switch at position p sends: n = 1: 64 or 0; else p x (128 / n).
int SwitchMidiValue(const KSModul& module, int position);
// The position the switch's inputs route now.
int RoutedPosition(const KSModul& module);
// Switches the inputs for `position`; the caller holds an edit bracket.
void RouteInputs(KSModul& module, int position);
// Routes the inputs to the switch's current position: on the MIDI thread handed to the
// user-interface thread, else at once inside an edit bracket.
void MoveSwitch(KSModul& module);
// 1 while a switch's move is not routed because the mailbox refused its hand-over; kept in the
// record's controller word, which switches do not use otherwise (and which the module keeps
// while it is outside the engine).
inline int& SwitchMoveDropped(CtrlSourceRec& record) {
  return record.lastControllerValue;
}

// The handlers of the instruments' and the MIDI thread's lists (TSourceHandlers,
// model/midi_link.h). sources_notes.cpp:
void OnVelocityHandler(CtrlSourceRec& record, int note, int velocity, int voice, int unison);
void OffVelocityHandler(CtrlSourceRec& record, int note, int release, int voice, int unison);
void GateOnHandler(CtrlSourceRec& record, int note, int velocity, int voice, int unison);
void GateOffHandler(CtrlSourceRec& record, int note, int release, int voice, int unison);
void SingleGateOnHandler(CtrlSourceRec& record, int note, int velocity, int voice, int unison);
void SingleGateOffHandler(CtrlSourceRec& record, int note, int release, int voice, int unison);
void SelGateOnHandler(CtrlSourceRec& record, int note, int velocity, int voice, int unison);
void SelGateOffHandler(CtrlSourceRec& record, int note, int release, int voice, int unison);
void NotePitchHandler(CtrlSourceRec& record, int note, int velocity, int voice, int unison);
void SpreadHandler(CtrlSourceRec& record, int note, int velocity, int voice, int unison);
void RandomHandler(CtrlSourceRec& record, int note, int velocity, int voice, int unison);
void PolyAftertouchHandler(CtrlSourceRec& record, int note, int pressure, int voice, int unison);
void PitchBendHandler(CtrlSourceRec& record, int lsb, int msb, int voice, int unison);
void ChannelAftertouchHandler(CtrlSourceRec& record, int pressure, int, int voice, int unison);
// sources_control.cpp:
void ControllerHandler(CtrlSourceRec& record, int number, int value, int voice, int unison);
void SelPolyAftertouchHandler(CtrlSourceRec& record, int note, int pressure, int voice, int unison);
void RemoteControllerHandler(CtrlSourceRec& record, int number, int value, int voice, int unison);
void RemotePolyAftertouchHandler(CtrlSourceRec& record, int note, int pressure, int voice,
                                 int unison);
void RemoteNoteOnHandler(CtrlSourceRec& record, int note, int velocity, int voice, int unison);
void RemoteNoteOffHandler(CtrlSourceRec& record, int note, int release, int voice, int unison);

}  // namespace sources
