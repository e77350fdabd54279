// The arithmetic of panel controls, apart from any window: the areas of each kind of control
// by design (small or normal), label and value; where a fader's handle and a knob's pointer
// stand for a position; the picture of a button; the row of a switch under the mouse; the
// panel's two grid roundings; a meter's thresholds and its falling bar; a lamp's state; the
// snapshot selector's entries and the snapshot dialog's proposal; the arrow keys' selection.
//
// Rectangles are (left, top, right, bottom) in the control window's pixels.
#pragma once

#include <array>
#include <vector>

#include "base/geometry.h"
#include "base/str.h"

class KInstr;
struct ExpTable;
struct TSampleData;

// The kinds of control window that have a fixed layout (macro frames fit their children).
enum class TCtrlShape { Fader, Knob, Button, Switch, Lamp, Meter, File, Instrument };

struct TCtrlLayout {
  TRect window;   // size only: origin (0, 0)
  TRect control;  // the fader track, knob, button, switch rows, lamp or meter bar
  TRect label;
  TRect display;  // the second display area: a file's name box
  TRect value;
};

// The layout of `shape` in small or normal design, with or without label and value; `rows` is
// the number of switch rows shown.
TCtrlLayout LayoutControl(TCtrlShape shape, bool small, bool label, bool value, int rows = 0);

// --- Fader and knob ----------------------------------------------------------------------------

// Pixels of the fader handle's picture (the one after the track's, normal and small).
inline constexpr int kHandleHeight = 10;
inline constexpr int kSmallHandleHeight = 6;
inline constexpr int kKnobFrames = 128;

// The position the fader shows: `position` clamped to low..high, then lowered while the value
// table holds the same value one position below (a stepped fader shows the first position of
// its step). `table` may be null.
int ShownPosition(int position, int low, int high, const float* table);
// The top of the handle for the shown position, between travel top (high) and bottom (low).
int HandleTop(int shown, int low, int high, int travelTop, int travelBottom);
// The knob frame 0..127 of the shown position.
int KnobFrame(int shown, int low, int high);
// The position a drag leads to: one pixel per position, upward increases, held in low..high.
int DragPosition(int origin, int mouseY, int low, int high);

// --- Button and switch -------------------------------------------------------------------------

// The picture of a button of `style` (3 Trigger, 4 Gate, 5 Toggle) in the given design.
int ButtonPicture(int style, bool pressed, int position, bool small);
// Rows a switch of `positions` shows: a two-position switch in small design shows one.
int SwitchRows(int positions, bool small);
// The row counted from the bottom (0) of the rows area whose bottom is `bottom`; negative
// below it.
int SwitchRowAt(int bottom, int mouseY);
// The row pictures: `bottomRow` has its own pair.
int SwitchRowPicture(bool on, bool bottomRow, bool small);

// --- Grid --------------------------------------------------------------------------------------

// A moved control's coordinate on the 4-pixel grid: 4 x floor((v + 2) / 4) from 0 up,
// 4 x trunc((v - 1) / 4) below.
int RoundMove(int v);
// The rubber band's and the insert point's coordinate: 4 x trunc(v / 4 + 0.5).
int RoundInsert(int v);

// --- Lamp and meter ----------------------------------------------------------------------------

inline constexpr int kMeterSegments = 17;
using TMeterThresholds = std::array<float, kMeterSegments>;

// min + (max - min) x i / 16; for the Level Meter (`level`) each a dB level made linear
// through the exponential table, as the meter's squared peak is compared with them.
TMeterThresholds MeterThresholds(float min, float max, bool level, const ExpTable& exp);
// A level in dB as the engine's table turns it linear: ends held at the table's ends.
float LevelToLinear(float db, const ExpTable& exp);
// The segments value `v` lights: thresholds reached from the lowest up.
int MeterCount(float v, const TMeterThresholds& thresholds);
// The Level Meter falls one segment per tick: a count below the shown one becomes shown - 1.
int MeterFall(int count, int shown, bool level);
// What the Level Meter writes back after reading: below every squared peak, so that the
// engine's routine collects the next 50 ms from nothing.
inline constexpr float kMeterReset = -1.0f;
// Whether a lamp is lit: a value other than 0, except while the engine measures its usage.
bool LampLit(float value, bool measuring);
// The lamp pictures of style 300-303, off or on.
int LampPicture(int style, bool lit);

// --- Snapshots ---------------------------------------------------------------------------------

// The slot the selector and the dialog start from: the current one when stored, else the
// lowest stored one, else -1.
int SnapshotSelection(const KInstr& instr);
// "%d - %s" of slot n (shown 1-based).
TStr SnapshotText(const KInstr& instr, int n);
// The slot of the selector's entry `index` (the index-th stored slot from slot 0), or -1.
int StoredSlotAt(const KInstr& instr, int index);
// The selector's entry of slot n: how many stored slots lie below it; -1 when n is not stored.
int StoredIndexOf(const KInstr& instr, int n);
struct TSnapshotProposal {
  int number;  // 1..128
  TStr name;
};
// What the snapshot dialog proposes: the number above every stored one with "Snap <n>", or,
// when slot 128 is stored, the selection's number and name.
TSnapshotProposal ProposeSnapshot(const KInstr& instr);
inline constexpr const char* kSnapshotRangeError =
    "The snapshot number has to be between 1 and 128.";

// --- Sample display ------------------------------------------------------------------------------

// The sample drawn `columns` pixels wide: per column the largest magnitude (0..1, louder
// clamped) of the frames it stands for, over every channel; all 0 for an empty sample.
std::vector<float> SamplePeaks(const TSampleData& data, int columns);

// --- Keys --------------------------------------------------------------------------------------

// The control the arrow keys select among `count`: from `first` (-1: none selected) one step
// on (`step` +1 or -1), wrapping; with none selected +1 gives the first and -1 the last; -1
// when there is no control.
int NextSelection(int count, int first, int step);
