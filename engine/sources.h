// The event-source runtime: how panel controls and MIDI source modules turn positions and MIDI
// values into event values.
//
// Panel elements (Fader, Button and the switches of group 7) and the MIDI sources of group 1
// push their values into the engine through the setters of the in-ports wired to them. A
// source's runtime record (CtrlSourceRec) holds its position 0..127 (a switch's 0..n-1), its
// position-to-value table, its controller or note number and its option word. A module outside
// the engine keeps its position in the module, and every operation then works on that and
// skips the engine.
//
// Two ways move a source:
// - the panel path (SetCtrlPosition and the other module operations below), user-interface
//   thread, under the engine lock; a switch reroutes its inputs inside an edit bracket;
// - the MIDI and snapshot path (SetSourcePosition and the handlers the instruments call),
//   under the engine lock in whichever thread dispatches. On the MIDI thread (inside a
//   TMidiDispatchScope) a switch only records its new position in the runtime record and
//   hands the move to the user-interface thread by module id (ApplySwitchMove), and control
//   windows are redrawn by posted request: that thread never opens an edit bracket and never
//   touches a window.
//
// Files by family: sources_notes.cpp (the note-driven handlers), sources_control.cpp
// (controllers, remote control, SetSourcePosition), sources_clock.cpp (clock, start, continue,
// sync), sources_panel.cpp (the module operations and the value table), sources_table.cpp (the
// handler table).
#pragma once

#include <cstdint>

#include "model/midi_link.h"

class KSModul;
struct CtrlSourceRec;

// The handlers and operations the instruments register sources with (AttachMidi hands them
// to the ensemble).
const TSourceHandlers& SourceHandlers();

// --- Thread marking ----------------------------------------------------------------------------

// While one is alive, the calling thread dispatches MIDI: switch moves are handed to the
// user-interface thread. Nests.
class TMidiDispatchScope {
 public:
  TMidiDispatchScope();
  ~TMidiDispatchScope();
  TMidiDispatchScope(const TMidiDispatchScope&) = delete;
  TMidiDispatchScope& operator=(const TMidiDispatchScope&) = delete;
};
bool InMidiDispatch();

// --- MIDI and snapshot path (engine lock held) ---------------------------------------------------

// Moves the source to `position` (clamped to its range): nothing when it is there already.
// Sources with a value table output table[position] to every destination voice; a Button
// outputs its low or high value; a switch reroutes. "Panel to MIDI Out" sends the position.
void SetSourcePosition(CtrlSourceRec& record, int position);
// The same with the position stored for snapshot `snapshot` (0..127, else nothing).
void SetSourceSnapshot(CtrlSourceRec& record, int snapshot);

// The clock messages, and the sources of the MIDI thread's four clock lists.
enum class TClockEvent { kClock, kStart, kContinue, kStop };
// Passes `event` to a source of clock list `list` (TMidiReceivers::ClockList).
void ClockSourceEvent(int list, CtrlSourceRec& record, TClockEvent event);

// --- Panel path (user-interface thread; what changes a source takes the engine lock) ----------

// Stores the range and rebuilds the value table: positions clamped (low 0..126, high 1..127,
// high above low), the step kept only for Fader, Controller and SelPolyAT.
void SetCtrlRange(KSModul& module, float lowValue, int lowPosition, float highValue,
                  int highPosition, double step);
// The position that shows `value` (Fader: the nearest table value; two-state sources 63 for a
// value at or below low, else 64), then RestoreCtrlPosition.
void SetCtrlValue(KSModul& module, float value);
// The panel's way to move a source: outputs the position's value, reroutes a switch, sends
// MIDI out with "Panel to MIDI Out", stores the position, redraws the control. A Button acts
// as pressed from 64 on and released below (a Toggle flips on each press).
void SetCtrlPosition(KSModul& module, int position);
// Puts a source into the state of a position it held (undo) or that shows a value: as
// SetCtrlPosition, except that a Toggle Button is pressed only when its state differs, so it
// neither flips when it is there already nor ignores the way back to its low state.
void RestoreCtrlPosition(KSModul& module, int position);
// The runtime record's position, or the module's stored one. Any thread, without the lock.
int GetCtrlPosition(const KSModul& module);
// The position a signed step leads to, 0..127, for the panel to set with SetCtrlPosition;
// moves nothing. Fader: the next differing table value, |step| times; Button: the opposite
// state (a Toggle: 64, the press that flips it); a one-input switch toggles 0 and 1; other
// switches add the step.
int StepCtrlPosition(const KSModul& module, int step);
// Fader (and other table sources): table[position]; others high at 64 and above, else low.
float GetCtrlValue(const KSModul& module);
// Pushes the current value into the engine again (after the engine was rebuilt).
void SendCtrlValue(KSModul& module);
// The controller or note number of a source, in the module and its runtime record.
void SetSourceNumber(KSModul& module, int number);
// "Snap Isolate" of switches, Fader, Button, Controller and SelPolyAT: on takes the source out
// of its instrument's snapshot list, off puts it back.
void SetSnapIsolate(KSModul& module, bool on);

// --- Hand-over from the MIDI thread (user-interface thread) --------------------------------------

// Routes a switch's inputs to its latest position, in an edit bracket of this thread.
void ApplySwitchMove(KSModul& module);
// Ends MIDI learn of the instrument module `instrument`: in one edit bracket the armed panel
// element gets "Remote" on controller `controller`, and every other element of the instrument
// that listened to that controller loses "Remote"; the ensemble is marked changed. Without an
// armed element on the instrument's panel nothing changes.
void ApplyLearntController(KSModul& instrument, int controller);
