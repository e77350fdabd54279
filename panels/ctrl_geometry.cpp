// The arithmetic of panel controls: layouts, handle and knob places, pictures, grid, meters,
// lamps, snapshot proposals and the arrow keys.
#include "panels/ctrl_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/engine_face.h"
#include "model/instr.h"
#include "model/sample_store.h"
#include "model/smodul.h"
#include "resources/picture_ids.h"

namespace {

// Height of one switch row; LayoutControl stacks rows of this height and SwitchRowAt divides by
// it.
constexpr int kSwitchRow = 16;

// One row of the layout table: the control's width, its control area and value area below a
// label of height L (0 without label), the height with and without value.
struct TShapeRow {
  int width;
  TRect control;  // top and bottom relative to L
  TRect value;    // the same
  int height;     // relative to L, with value
  int heightNoValue;
};

// clang-format off
constexpr TShapeRow kSmallRows[] = {
    {24, {1, 1, 23, 51}, {1, 52, 23, 61}, 62, 52},    // Fader
    {24, {1, 1, 23, 22}, {1, 22, 23, 31}, 32, 22},    // Knob
    {24, {1, 1, 23, 10}, {1, 12, 23, 21}, 22, 12},    // Button
};
// Both tables are indexed by TCtrlShape's value, so Fader, Knob and Button must stay its first
// three values in this order.
constexpr TShapeRow kNormalRows[] = {
    {48, {4, 6, 44, 106}, {4, 111, 44, 124}, 128, 112},
    {48, {5, 2, 42, 37}, {4, 39, 44, 52}, 56, 40},
    {48, {5, 1, 42, 17}, {4, 19, 44, 32}, 36, 20},
};
// clang-format on

TRect Below(const TRect& r, int l) {
  return {r.left, r.top + l, r.right, r.bottom + l};
}

// Shifts the control and value areas down by the label height l. A normal knob with label (l = 16)
// and value gets a 48 by 72 window and a value area from 55 to 68.
TCtrlLayout TableLayout(const TShapeRow& row, int l, bool value) {
  TCtrlLayout layout;
  layout.label = l ? TRect(0, 0, row.width, l) : TRect();
  layout.control = Below(row.control, l);
  if (value) layout.value = Below(row.value, l);
  layout.window = {0, 0, row.width, l + (value ? row.height : row.heightNoValue)};
  return layout;
}

// Switch leaves its control and window empty here; LayoutControl sets them from the row count
// afterwards.
TCtrlLayout FixedLayout(TCtrlShape shape, bool small, int l) {
  TCtrlLayout layout;
  const int width = small ? 24 : 48;
  switch (shape) {
    case TCtrlShape::Switch:
      break;  // rows: below
    case TCtrlShape::Lamp:
      layout.control = small ? TRect(4, l + 1, 20, l + 17) : TRect(16, l + 2, 32, l + 18);
      layout.window = {0, 0, width, l + (small ? 18 : 20)};
      break;
    case TCtrlShape::Meter:
      layout.label = l ? TRect(0, 3, 24, 16) : TRect();
      layout.control = {4, l + 1, 18, l + 88};
      layout.window = {0, 0, 24, l + 88};
      break;
    case TCtrlShape::File:
      layout.label = l ? TRect(0, 0, 96, l) : TRect();
      layout.display = {2, l + 1, 94, l + 16};
      layout.window = {0, 0, 96, l + 18};
      break;
    default:  // Instrument
      layout.label = {0, 3, 48, 16};
      layout.control = {3, 3, 44, 16};
      layout.window = {0, 0, 48, 48};
      break;
  }
  // Meter, File and Instrument set their own labels above; the other shapes get a full-width strip
  // of height l.
  if (shape != TCtrlShape::Meter && shape != TCtrlShape::File && shape != TCtrlShape::Instrument) {
    layout.label = l ? TRect(0, 0, width, l) : TRect();
  }
  return layout;
}

}  // namespace

TCtrlLayout LayoutControl(TCtrlShape shape, bool small, bool label, bool value, int rows) {
  const int l = label ? (small ? 10 : 16) : 0;
  const int kind = static_cast<int>(shape);
  if (shape <= TCtrlShape::Button)
    return TableLayout((small ? kSmallRows : kNormalRows)[kind], l, value);
  TCtrlLayout layout = FixedLayout(shape, small, l);
  // Three small rows with a label give a window of 10 + 48 + 8 = 66.
  if (shape == TCtrlShape::Switch) {
    const int width = small ? 24 : 48;
    layout.control = {0, l, width, l + kSwitchRow * rows};
    layout.window = {0, 0, width, l + kSwitchRow * rows + 8};
  }
  return layout;
}

// --- Fader and knob ----------------------------------------------------------------------------

int ShownPosition(int position, int low, int high, const float* table) {
  // An inverted range collapses to low. With a table, the position steps down past entries equal
  // to their predecessor, so the lowest of several positions with the same value is shown.
  int shown = std::clamp(position, low, std::max(low, high));
  if (table) {
    while (shown > low && table[shown - 1] == table[shown]) --shown;
  }
  return shown;
}

int HandleTop(int shown, int low, int high, int travelTop, int travelBottom) {
  // An empty range pins the handle at the bottom. For low 0, high 100, travel 10..110 and shown
  // 25: 10 + 75 * 100 / 100 = 85.
  if (high <= low) return travelBottom;
  return travelTop + (high - shown) * (travelBottom - travelTop) / (high - low);
}

int KnobFrame(int shown, int low, int high) {
  if (high <= low) return 0;
  // Integer division reaches the last frame only at high itself.
  return std::clamp((shown - low) * (kKnobFrames - 1) / (high - low), 0, kKnobFrames - 1);
}

int DragPosition(int origin, int mouseY, int low, int high) {
  return std::clamp(origin - mouseY, low, std::max(low, high));
}

// --- Button and switch -------------------------------------------------------------------------

// Roles of the four button pictures: 0 lit up, 1 lit pressed, 2 dark up, 3 dark pressed.
int ButtonPicture(int style, bool pressed, int position, bool small) {
  int role;
  switch (style) {
    case 3:  // Trigger
      role = pressed ? 1 : 2;
      break;
    case 4:  // Gate
      // A gate is dark only while it is below 64 and not pressed.
      role = position < 64 && !pressed ? 2 : 1;
      break;
    default:  // Toggle
      // A toggle's light follows its position (64 and up is lit), and its up or down picture
      // follows the press.
      if (position < 64) {
        role = pressed ? 3 : 2;
      } else {
        role = pressed ? 1 : 0;
      }
      break;
  }
  return (small ? kPictureButtonSmall : kPictureButtonNormal) + role;
}

int SwitchRows(int positions, bool small) {
  // A small two-position switch fits both positions on one row.
  return small && positions == 2 ? 1 : positions;
}

int SwitchRowAt(int bottom, int mouseY) {
  const int d = bottom - mouseY;
  // Rows count upward from bottom. The negative branch rounds toward minus infinity, so a point 1
  // pixel below bottom gives row -1, not 0.
  return d >= 0 ? d / kSwitchRow : -((kSwitchRow - 1 - d) / kSwitchRow);
}

int SwitchRowPicture(bool on, bool bottomRow, bool small) {
  return (small ? kPictureSwitchSmall : kPictureSwitchNormal) + (bottomRow ? 2 : 0) + (on ? 1 : 0);
}

// --- Grid --------------------------------------------------------------------------------------

int RoundMove(int v) {
  // Nearest multiple of 4 with halves going up for both signs: 2 gives 4, -2 gives 0, -3 gives -4.
  // The -1 offsets integer division's truncation toward zero.
  return v >= 0 ? 4 * ((v + 2) / 4) : 4 * ((v - 1) / 4);
}

int RoundInsert(int v) {
  // trunc goes toward zero, so negative values differ from RoundMove: -3 gives 0 here.
  return 4 * static_cast<int>(std::trunc(v / 4.0 + 0.5));
}

// --- Lamp and meter ----------------------------------------------------------------------------

float LevelToLinear(float db, const ExpTable& exp) {
  // dB maps linearly onto a table index, with 0 dB at 1200, and the value is interpolated with the
  // slope table d. NaN fails the test below and takes the last entry, as indexes at or past it do.
  const float x = db * 19.9315686f + 1200.0f;
  if (!(x < ExpTable::kSize - 1)) return exp.p[ExpTable::kSize - 1];
  if (x < 0.0f) return exp.p[0];
  const int k = static_cast<int>(x);
  return exp.p[k] + (x - static_cast<float>(k)) * exp.d[k];
}

TMeterThresholds MeterThresholds(float min, float max, bool level, const ExpTable& exp) {
  TMeterThresholds t{};
  for (int i = 0; i < kMeterSegments; ++i) {
    // Thresholds are evenly spaced from min (first segment) to max (last); for level meters the
    // spacing is in dB, converted to linear.
    t[i] = min + (max - min) * static_cast<float>(i) / (kMeterSegments - 1);
    if (level) t[i] = LevelToLinear(t[i], exp);
  }
  return t;
}

int MeterCount(float v, const TMeterThresholds& thresholds) {
  int count = 0;
  while (count < kMeterSegments && v >= thresholds[count]) ++count;
  return count;
}

int MeterFall(int count, int shown, bool level) {
  // A level meter falls one segment per call; rises, and non-level meters, follow count at once.
  return level && count < shown ? std::max(shown - 1, 0) : count;
}

bool LampLit(float value, bool measuring) {
  return !measuring && value != 0.0f;
}

int LampPicture(int style, bool lit) {
  // Styles below kStyleLampRed clamp to its picture, and styles past the fourth clamp to the
  // fourth.
  return (lit ? kPictureLampOn : kPictureLampOff) + std::clamp(style - kStyleLampRed, 0, 3);
}

// --- Snapshots ---------------------------------------------------------------------------------

int SnapshotSelection(const KInstr& instr) {
  // The current snapshot if stored, else the lowest stored slot, else -1.
  if (instr.IsSnapshotStored(instr.GetSnapshot())) return instr.GetSnapshot();
  for (int n = 0; n < KInstr::kSnapshots; ++n) {
    if (instr.IsSnapshotStored(n)) return n;
  }
  return -1;
}

TStr SnapshotText(const KInstr& instr, int n) {
  TStr text;
  text.Format("%d - %s", n + 1, instr.GetSnapshotName(n).CStr());
  return text;
}

int StoredSlotAt(const KInstr& instr, int index) {
  for (int n = 0; n < KInstr::kSnapshots && index >= 0; ++n) {
    // index counts down only on stored slots: with slots 1 and 4 stored, index 1 gives slot 4.
    if (instr.IsSnapshotStored(n) && index-- == 0) return n;
  }
  return -1;
}

int StoredIndexOf(const KInstr& instr, int n) {
  // Inverse of StoredSlotAt: slot 4 with slots 1 and 4 stored gives 1.
  if (!instr.IsSnapshotStored(n)) return -1;
  int index = 0;
  for (int k = 0; k < n; ++k) index += instr.IsSnapshotStored(k) ? 1 : 0;
  return index;
}

TSnapshotProposal ProposeSnapshot(const KInstr& instr) {
  const int last = instr.GetLastSnapshot();
  // With the last slot filled, the selected slot is proposed under its own name; otherwise the
  // next slot, numbered from 1: last 2 gives "Snap 4".
  if (last == KInstr::kSnapshots - 1) {
    const int selection = SnapshotSelection(instr);
    return {selection + 1, instr.GetSnapshotName(selection)};
  }
  TSnapshotProposal proposal{last + 2, ""};
  proposal.name.Format("Snap %d", proposal.number);
  return proposal;
}

// --- Sample display ------------------------------------------------------------------------------

std::vector<float> SamplePeaks(const TSampleData& data, int columns) {
  std::vector<float> peaks(static_cast<size_t>(std::max(columns, 0)), 0.0f);
  // Caps frames at what the buffer holds, so a larger stated frame count is never read past.
  const int64_t frames = std::min<int64_t>(
      data.frames, static_cast<int64_t>(data.samples.size()) / std::max(data.channels, 1));
  if (frames <= 0 || columns <= 0) return peaks;
  const int channels = std::max(data.channels, 1);
  for (int c = 0; c < columns; ++c) {
    const int64_t first = frames * c / columns;
    // Each column covers at least one frame, so with fewer frames than columns, neighbouring
    // columns repeat a frame. The peak is the largest absolute sample over all channels, capped at
    // 1.
    const int64_t end = std::max(frames * (c + 1) / columns, first + 1);
    float peak = 0.0f;
    for (int64_t i = first * channels; i < end * channels; ++i) {
      peak = std::max(peak, std::fabs(data.samples[static_cast<size_t>(i)]));
    }
    peaks[static_cast<size_t>(c)] = std::min(peak, 1.0f);
  }
  return peaks;
}

// --- Keys --------------------------------------------------------------------------------------

int NextSelection(int count, int first, int step) {
  if (count <= 0) return -1;
  if (first < 0) return step > 0 ? 0 : count - 1;
  // Wraps both ways: count 5, first 0, step -1 gives 4. With no selection, the walk starts at the
  // first or last item.
  return ((first + step) % count + count) % count;
}
