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
// - the panel path (SetCtrlPosition and the other module operations of engine/engine_face.h),
//   user-interface thread, under the engine lock; a switch reroutes its inputs inside an edit
//   bracket;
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

#include "engine/engine_face.h"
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
