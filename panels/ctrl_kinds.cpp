// The control kinds: their layouts, pictures and value handling.
#include "panels/ctrl_kinds.h"

#include "engine/engine_face.h"
#include "model/ensemble.h"
#include "model/files.h"
#include "model/ports.h"
#include "model/sample_store.h"
#include "model/smodul.h"
#include "model/undo.h"
#include "panels/panel_wnd.h"
#include "platform/ui/gdi.h"
#include "resources/picture_ids.h"

namespace {

// The period of the own timer that polled lamps and meters start in SetupWindow. Others tick only
// through Refresh.
constexpr int kTickMs = 50;
// Each switch row is 16 pixels tall. RowRect steps down by it, so row 2 starts 32 pixels below the
// control area's top.
constexpr int kRowHeight = 16;
// The position a button holds while pressed. Release always writes 0 back.
constexpr int kPositionPressed = 64;

// The knob frames are rendered from one picture per size at the first knob drawn: frame i
// turns the pointer from -135 to +135 degrees.
void MakeKnobFrames() {
  // A function-local static is initialized once, so both frame sets are registered on the first
  // knob drawn and later calls do nothing.
  static const bool made = [] {
    RegisterRotatedFrames(kPictureKnobNormalSource, kPictureKnobNormalLast, kKnobFrames, -135.0,
                          270.0);
    RegisterRotatedFrames(kPictureKnobSmallSource, kPictureKnobSmallLast, kKnobFrames, -135.0,
                          270.0);
    return true;
  }();
  (void)made;
}

// One table, built on first use, serves the thresholds of every meter.
const ExpTable& SharedExpTable() {
  static const ExpTable table;
  return table;
}

// `once` true always adds a step, as each toggle press does. A drag passes false on every position
// change, so AddUndoIfNew is used, and ReleaseValue's ClearPendingUndo ends that step. Both calls
// record the position before SetCtrlPosition changes it.
void AddUndoStep(KEnsemble& ensemble, KSModul& module, bool once) {
  if (once) {
    ensemble.AddUndo(kUndoChangeControls, &module, GetCtrlPosition(module));
  } else {
    ensemble.AddUndoIfNew(kUndoChangeControls, &module, GetCtrlPosition(module));
  }
}

}  // namespace

// --- Fader and knob ------------------------------------------------------------------------------

TFaderWnd::TFaderWnd(IPanelWindow& panel, KSModul& module) : TCtrlWnd(panel, module) {}

// Every style other than kStyleFader is drawn as a knob.
bool TFaderWnd::IsKnob() const {
  return module.GetCtrlStyle() != kStyleFader;
}

TCtrlLayout TFaderWnd::KindLayout() const {
  return LayoutControl(IsKnob() ? TCtrlShape::Knob : TCtrlShape::Fader, small,
                       module.IsLabelShown(), module.IsValueShown());
}

void TFaderWnd::Layout() {
  TCtrlWnd::Layout();
  // Forgetting the drawn position makes the next ValueChanged invalidate the whole control area,
  // since the track may have moved or resized.
  lastDrawn = -1;
}

// Clamped to low..high and lowered to the first position of its step, so the handle only moves
// when the shown step changes.
int TFaderWnd::Shown() const {
  return ShownPosition(GetCtrlPosition(module), module.GetLowPosition(), module.GetHighPosition(),
                       module.GetValueTable());
}

// Invalidates a knob, or a fader never drawn, as a whole. Otherwise only the old and new handle
// rectangles are redrawn. Returning true makes Refresh also redraw the display and value areas.
bool TFaderWnd::ValueChanged() {
  if (Shown() == lastDrawn) return false;
  if (IsKnob() || lastDrawn < 0) {
    InvalidateRect(areas.control, false);
  } else {
    InvalidateRect(HandleRect(lastDrawn) | HandleRect(Shown()), false);
  }
  return true;
}

// The handle travels from the track's top to its bottom minus its height, so it stays inside. For
// a normal track from 0 to 100, the highest position puts the top at 0 and the lowest at 90.
TRect TFaderWnd::HandleRect(int shown) const {
  const TRect& track = areas.control;
  const int h = small ? kSmallHandleHeight : kHandleHeight;
  const int top = HandleTop(shown, module.GetLowPosition(), module.GetHighPosition(), track.top,
                            track.bottom - h);
  return {track.left, top, track.right, top + h};
}

void TFaderWnd::DrawKind(IDrawContext& dc) {
  const int shown = Shown();
  if (IsKnob()) {
    MakeKnobFrames();
    const int frame = KnobFrame(shown, module.GetLowPosition(), module.GetHighPosition());
    // The frames count down from the last picture id: frame 0 is kPicture…Last, and frame 127 is
    // Last - 127.
    dc.DrawBitmap(PanelPicture((small ? kPictureKnobSmallLast : kPictureKnobNormalLast) - frame),
                  areas.control.TopLeft());
  } else {
    dc.DrawBitmap(PanelPicture(small ? kPictureTrackSmall : kPictureTrackNormal),
                  areas.control.TopLeft());
    // The handle's picture is the id right after the track's.
    dc.DrawBitmap(PanelPicture((small ? kPictureTrackSmall : kPictureTrackNormal) + 1),
                  HandleRect(shown).TopLeft());
  }
  // Recorded so that ValueChanged can compare the next shown position with what was painted.
  lastDrawn = shown;
}

void TFaderWnd::OnValuePress(const TPoint& point) {
  // Adding the press's y turns the drag into an offset. Position 40 pressed at y 100 gives origin
  // 140. With one position per pixel upward, a move to y 90 leads to 50.
  dragOrigin = GetCtrlPosition(module) + point.y;
}

void TFaderWnd::OnValueDrag(const TPoint& point) {
  const int position =
      DragPosition(dragOrigin, point.y, module.GetLowPosition(), module.GetHighPosition());
  // A drag that yields the same position, for instance one held at low or high, adds no undo step
  // and writes nothing.
  if (position == GetCtrlPosition(module)) return;
  AddUndoStep(Ensemble(), module, false);
  SetCtrlPosition(module, position);
}

// --- Button --------------------------------------------------------------------------------------

TButtonWnd::TButtonWnd(IPanelWindow& panel, KSModul& module) : TCtrlWnd(panel, module) {
  // A double-click in the value or control area acts as a press and a release instead of opening
  // the structure.
  doubleIsPress = true;
}

TCtrlLayout TButtonWnd::KindLayout() const {
  return LayoutControl(TCtrlShape::Button, small, module.IsLabelShown(), module.IsValueShown());
}

void TButtonWnd::OnValuePress(const TPoint&) {
  pressed = true;
  // Only a Toggle records an undo step, one per press. Trigger and Gate change the position
  // without one.
  if (module.GetCtrlStyle() == kStyleToggle) AddUndoStep(Ensemble(), module, true);
  // The pressed flag chooses the picture; the position goes to the source.
  SetCtrlPosition(module, kPositionPressed);
  Invalidate(false);
}

void TButtonWnd::OnValueRelease(const TPoint&) {
  pressed = false;
  // Every style returns to 0 on release.
  SetCtrlPosition(module, 0);
  Invalidate(false);
}

void TButtonWnd::DrawKind(IDrawContext& dc) {
  dc.DrawBitmap(
      PanelPicture(ButtonPicture(module.GetCtrlStyle(), pressed, GetCtrlPosition(module), small)),
      areas.control.TopLeft());
}

// --- Switch --------------------------------------------------------------------------------------

TSwitchWnd::TSwitchWnd(IPanelWindow& panel, KSModul& module) : TCtrlWnd(panel, module) {
  doubleIsPress = true;
}

int TSwitchWnd::Rows() const {
  // The row count follows the module's input port count. A two-position switch in small design
  // shows a single row.
  return SwitchRows(module.GetInPortCount(), module.IsSmallDesign());
}

TCtrlLayout TSwitchWnd::KindLayout() const {
  // No value text is laid out. Setting the value area to the rows makes EvLButtonDown and
  // double-clicks route presses on them to OnValuePress.
  TCtrlLayout layout =
      LayoutControl(TCtrlShape::Switch, small, module.IsLabelShown(), false, Rows());
  // The rows are the switch's value: a press anywhere on them plays it.
  layout.value = layout.control;
  return layout;
}

TRect TSwitchWnd::RowRect(int row) const {
  // Row 0 is at the top, and each row is kRowHeight below the previous one.
  const int top = areas.control.top + row * kRowHeight;
  return {areas.control.left, top, areas.control.right, top + kRowHeight};
}

TRect TSwitchWnd::LabelBox(int row) const {
  const TRect r = RowRect(row);
  // The port name box fills the row's right 21 by 13 pixels. OpenProperties hit-tests the same
  // box.
  return {r.right - 22, r.top + 2, r.right - 1, r.top + 15};
}

void TSwitchWnd::OnValuePress(const TPoint& point) {
  const int position = GetCtrlPosition(module);
  int target;
  // A single row flips the position between 0 and 1.
  if (Rows() == 1) {
    target = position == 0 ? 1 : 0;
  } else {
    // Rows are counted from the bottom pixel row upward, so a click in the top row of three gives
    // 2.
    target = SwitchRowAt(areas.control.bottom - 1, point.y);
    // A click outside the rows or on the current position adds no undo step and changes nothing.
    if (target < 0 || target >= Rows() || target == position) return;
  }
  Ensemble().AddUndoIfNew(kUndoChangeControls, &module, position);
  SetCtrlPosition(module, target);
  InvalidateRect(areas.control, false);
}

void TSwitchWnd::DrawKind(IDrawContext& dc) {
  const int rows = Rows();
  const int position = GetCtrlPosition(module);
  for (int row = 0; row < rows; ++row) {
    // Rows are indexed from the top and positions from the bottom. With three rows, position 0
    // lights row 2, and a single row is lit at position 1.
    const bool on = rows == 1 ? position == 1 : row == rows - 1 - position;
    const TRect r = RowRect(row);
    dc.DrawBitmap(PanelPicture(SwitchRowPicture(on, row == rows - 1, small)), r.TopLeft());
    // The small design draws no port names.
    if (small) continue;
    const KInPort* port = module.GetInPort(row);
    if (port) {
      dc.TextLeft(LabelBox(row).TopLeft(), LabelBox(row), port->GetName(), PanelPaint().text,
                  StdColors().none);
    }
  }
}

// A properties request whose last click fell on a row's name box opens that input port's
// properties instead of the module's.
void TSwitchWnd::OpenProperties() {
  if (!small) {
    for (int row = 0; row < Rows(); ++row) {
      if (LabelBox(row).Contains(lastClick)) {
        panel.RunPortProperties(module, row);
        return;
      }
    }
  }
  TCtrlWnd::OpenProperties();
}

// --- Lamp and meter ------------------------------------------------------------------------------

TTimerWnd::TTimerWnd(IPanelWindow& panel, KSModul& module, bool polled)
    : TCtrlWnd(panel, module), polled(polled) {}

TTimerWnd::~TTimerWnd() {
  // The timer is stopped before the window goes away.
  StopTimer();
}

void TTimerWnd::SetupWindow() {
  TCtrlWnd::SetupWindow();
  // Only polled windows run their own timer; the others tick through Refresh.
  if (polled) StartTimer(kTickMs);
}

bool TTimerWnd::Measuring() const {
  return Ensemble().GetAudioInOut().IsMeasuring();
}

TLampWnd::TLampWnd(IPanelWindow& panel, KSModul& module)
    : TTimerWnd(panel, module, module.IsIndex(kIndexAudioLamp)) {}

TCtrlLayout TLampWnd::KindLayout() const {
  return LayoutControl(TCtrlShape::Lamp, small, module.IsLabelShown(), false);
}

void TLampWnd::OnTick() {
  const bool now = LampLit(DisplayValueOf(module), Measuring());
  // A polled lamp clears the word after reading, so the next tick sees only new activity.
  if (IsPolled()) ResetDisplayValueOf(module, 0.0f);
  // The lamp is redrawn only when its state changes.
  if (now == lit) return;
  lit = now;
  InvalidateRect(areas.control, false);
}

void TLampWnd::DrawKind(IDrawContext& dc) {
  dc.DrawBitmap(PanelPicture(LampPicture(module.GetCtrlStyle(), lit)), areas.control.TopLeft());
}

TMeterWnd::TMeterWnd(IPanelWindow& panel, KSModul& module)
    : TTimerWnd(panel, module, module.IsIndex(kIndexAudioMeter)) {}

TCtrlLayout TMeterWnd::KindLayout() const {
  return LayoutControl(TCtrlShape::Meter, small, module.IsLabelShown(), false);
}

void TMeterWnd::Layout() {
  TCtrlWnd::Layout();
  // Thresholds come from the live low and high values, and they are recomputed only on layout.
  // Polling selects the dB-to-linear form of the Level Meter.
  thresholds = MeterThresholds(GetLiveLowValue(module), GetLiveHighValue(module), IsPolled(),
                               SharedExpTable());
}

void TMeterWnd::OnTick() {
  // While the engine measures its usage, the meter reads 0, so it falls.
  const float v = Measuring() ? 0.0f : DisplayValueOf(module);
  const int count = MeterFall(MeterCount(v, thresholds), shown, IsPolled());
  // After reading, the Level Meter writes kMeterReset so the next tick starts from nothing.
  if (IsPolled()) ResetDisplayValueOf(module, kMeterReset);
  if (count == shown) return;
  // Only the segments between the two counts are redrawn. Going from 3 to 7 invalidates segments 3
  // through 6.
  const int from = std::min(count, shown);
  const int to = std::max(count, shown);
  shown = count;
  InvalidateRect(SegmentRect(to - 1) | SegmentRect(from), false);
}

TRect TMeterWnd::SegmentRect(int i) const {
  const TRect& bar = areas.control;
  // Segments are 5 pixels tall, stacked up from the bar's bottom. 17 of them cover 85 pixels.
  const int bottom = bar.bottom - i * 5;
  return {bar.left, bottom - 5, bar.right, bottom};
}

// The dark and lit bars are cut into segments: each shows its part of one of them.
void TMeterWnd::DrawKind(IDrawContext& dc) {
  for (int i = 0; i < kMeterSegments; ++i) {
    const TRect r = SegmentRect(i);
    IBmp* bar = PanelPicture(i < shown ? kPictureMeterLit : kPictureMeterDark);
    // The source offset is the segment's distance from the bar's top, so each segment copies the
    // matching strip of the picture.
    dc.DrawBitmapPart(bar, r, {0, r.top - areas.control.top});
  }
}

// --- File ----------------------------------------------------------------------------------------

TFileWnd::TFileWnd(IPanelWindow& panel, KSModul& module) : TCtrlWnd(panel, module) {}

TCtrlLayout TFileWnd::KindLayout() const {
  return LayoutControl(TCtrlShape::File, small, module.IsLabelShown(), false);
}

// The box shows the title of the sample's file; a sample kept in the module's own file, which
// has none, shows itself: a line per pixel column as high as the column's loudest frame.
void TFileWnd::DrawKind(IDrawContext& dc) {
  const TRect& box = areas.display;
  dc.FillRect(box, StdColors().white);
  dc.MoveTo(box.left, box.bottom - 1);
  dc.LineTo(box.left, box.top, PanelPaint().text);
  dc.LineTo(box.right - 1, box.top, PanelPaint().text);
  const TRect inner{box.left + 3, box.top + 1, box.right - 2, box.bottom};
  const TStr title = FileTitleOfPath(panel.SampleFileOf(module));
  // A sample not saved in the module's file shows its title, even an empty one.
  if (!title.IsEmpty() || !module.IsSaveSample()) {
    dc.TextLeft(inner.TopLeft(), inner, title, PanelPaint().text, StdColors().none);
    return;
  }
  TSampleData sample;
  // Nothing is drawn inside the box when the samples cannot be copied.
  if (!Ensemble().GetSampleStore().CopySamples(module, sample)) return;
  const std::vector<float> peaks = SamplePeaks(sample, inner.Width());
  const int middle = (inner.top + inner.bottom) / 2;
  // With an inner height of 20, reach is 9. A peak of 0.5 gives h = 5, and the line runs from 5
  // above the middle to 6 below it.
  const int reach = (inner.Height() - 2) / 2;
  for (int x = 0; x < int(peaks.size()); ++x) {
    const int h = static_cast<int>(peaks[size_t(x)] * float(reach) + 0.5f);
    dc.MoveTo(inner.left + x, middle - h);
    dc.LineTo(inner.left + x, middle + h + 1, PanelPaint().text);
  }
}

// --- Macro frame ---------------------------------------------------------------------------------

TMacroWnd::TMacroWnd(IPanelWindow& panel, KSModul& module) : TCtrlWnd(panel, module) {}

namespace {

// The panel rectangle around the controls of the macro's children (nested frames included).
TRect ChildrenRect(const KSModul& macro) {
  // Children without a control window are skipped. Hidden ones add nothing, as GetPanelRect
  // returns an empty rectangle for them.
  TRect inside;
  for (int i = 0; i < macro.GetChildCount(); ++i) {
    if (auto* control = dynamic_cast<TCtrlWnd*>(&macro.GetChild(i)->GetCtrlWnd())) {
      inside |= control->GetPanelRect();
    }
  }
  return inside;
}

}  // namespace

TCtrlLayout TMacroWnd::KindLayout() const {
  TCtrlLayout layout;
  const TRect inside = ChildrenRect(module);
  // With no visible child the layout stays empty, and Place hides the frame.
  if (inside.IsEmpty()) return layout;
  // The frame is 8 pixels wider on each side, 16 taller above for the name and 8 below. Children
  // filling 100 by 50 give a 116 by 74 window.
  const int w = inside.Width() + 16;
  const int h = inside.Height() + 24;
  layout.window = {0, 0, w, h};
  // The name area is capped at 200 pixels wide.
  layout.label = {9, 1, std::min(200, w - 4), 12};
  layout.control = {4, 6, w - 4, h - 4};
  return layout;
}

void TMacroWnd::Layout() {
  TCtrlWnd::Layout();
  const TRect inside = ChildrenRect(module);
  // The frame follows its children: its module is placed 8 left of and 16 above their rectangle.
  if (!inside.IsEmpty()) module.SetPosition({inside.left - 8, inside.top - 16});
  // A frame stays below every control.
  SetWindowPos(TZOrder::Bottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TMacroWnd::Select(bool on, bool redraw) {
  TCtrlWnd::Select(on, redraw);
  // Nested frames repeat this in their own Select, so the whole subtree is marked.
  for (int i = 0; i < module.GetChildCount(); ++i) {
    if (auto* control = dynamic_cast<TCtrlWnd*>(&module.GetChild(i)->GetCtrlWnd())) {
      control->Select(on, redraw);
    }
  }
}

// A frame has no label or value of its own: its name sits on its outline, once, left-aligned.
void TMacroWnd::Draw(IDrawContext& dc, const TRect&) {
  // An empty frame draws nothing.
  if (areas.control.IsEmpty()) return;
  dc.SetFont(font);
  const TRect& f = areas.control;
  IColor* color = module.IsSelected() ? PanelPaint().accent : PanelPaint().frame;
  dc.MoveTo(f.left, f.top);
  dc.LineTo(f.left, f.bottom - 1, color);
  dc.LineTo(f.right - 1, f.bottom - 1, color);
  dc.LineTo(f.right - 1, f.top, color);
  dc.LineTo(f.left, f.top, color);
  const int textWidth = dc.GetTextWidth(module.GetName());
  // Filling behind the name with the face color breaks the outline under it, with 2 pixels on each
  // side.
  dc.FillRect(
      {areas.label.left - 2, areas.label.top, areas.label.left + textWidth + 2, areas.label.bottom},
      PanelPaint().face);
  dc.TextLeft(areas.label.TopLeft(), areas.label, module.GetName(), color, StdColors().none);
}

void TMacroWnd::Open() {
  panel.OpenStructureOf(module);
}

// --- Instrument ----------------------------------------------------------------------------------

TInstrWnd::TInstrWnd(IPanelWindow& panel, KSModul& module) : TCtrlWnd(panel, module) {}

void TInstrWnd::DrawKind(IDrawContext& dc) {
  // The outline runs around the whole window, in the window's own coordinates.
  const TRect r{0, 0, areas.window.Width(), areas.window.Height()};
  dc.MoveTo(r.left, r.top);
  dc.LineTo(r.left, r.bottom - 1, PanelPaint().frame);
  dc.LineTo(r.right - 1, r.bottom - 1, PanelPaint().frame);
  dc.LineTo(r.right - 1, r.top, PanelPaint().frame);
  dc.LineTo(r.left, r.top, PanelPaint().frame);
}
