// The kinds of control window: fader (or knob), button, switch, lamp, meter, sample or tape
// display, macro frame and instrument.
//
// Each kind lays out its areas (panels/ctrl_geometry.h), draws its pictures and, for the
// playable kinds, changes its module's position only through the source operations
// (engine/engine_face.h: SetCtrlPosition), with one "Change Control(s)" undo step per press or
// per drag. Lamps and meters read their module's display word (DisplayValueOf): the Audio
// Lamp and Level Meter every 50 ms by their own timer, the Event Lamp and Meter when the panel's
// poll sees the engine's display counter move.
//
// User-interface thread only.
#pragma once

#include "panels/ctrl_wnd.h"

class TFaderWnd : public TCtrlWnd {
 public:
  TFaderWnd(IPanelWindow& panel, KSModul& module);
  bool IsLearnable() const override { return true; }

 protected:
  TCtrlLayout KindLayout() const override;
  void Layout() override;
  bool ValueChanged() override;
  void OnValuePress(const TPoint& point) override;
  void OnValueDrag(const TPoint& point) override;
  void DrawKind(IDrawContext& dc) override;

 private:
  bool IsKnob() const;
  int Shown() const;
  TRect HandleRect(int shown) const;

  int lastDrawn = -1;
  int dragOrigin = 0;
};

class TButtonWnd : public TCtrlWnd {
 public:
  TButtonWnd(IPanelWindow& panel, KSModul& module);
  bool IsLearnable() const override { return true; }
  bool IsPressed() const { return pressed; }

 protected:
  TCtrlLayout KindLayout() const override;
  void OnValuePress(const TPoint& point) override;
  void OnValueRelease(const TPoint& point) override;
  void DrawKind(IDrawContext& dc) override;

 private:
  bool pressed = false;
};

class TSwitchWnd : public TCtrlWnd {
 public:
  TSwitchWnd(IPanelWindow& panel, KSModul& module);
  bool IsLearnable() const override { return true; }

 protected:
  TCtrlLayout KindLayout() const override;
  void OpenProperties() override;
  void OnValuePress(const TPoint& point) override;
  void DrawKind(IDrawContext& dc) override;

 private:
  int Rows() const;
  TRect RowRect(int row) const;  // row 0 at the top
  TRect LabelBox(int row) const;
};

// The base of lamp and meter: a polled one ticks every 50 ms by its own timer.
class TTimerWnd : public TCtrlWnd {
 public:
  TTimerWnd(IPanelWindow& panel, KSModul& module, bool polled);
  ~TTimerWnd() override;
  bool IsPolled() const { return polled; }
  void Refresh() override { OnTick(); }
  void OnTimer() override { OnTick(); }
  void SetupWindow() override;

 protected:
  bool Measuring() const;

 private:
  bool polled;
};

class TLampWnd : public TTimerWnd {
 public:
  TLampWnd(IPanelWindow& panel, KSModul& module);
  void OnTick() override;
  bool IsLit() const { return lit; }

 protected:
  TCtrlLayout KindLayout() const override;
  void DrawKind(IDrawContext& dc) override;

 private:
  bool lit = false;
};

class TMeterWnd : public TTimerWnd {
 public:
  TMeterWnd(IPanelWindow& panel, KSModul& module);
  void OnTick() override;
  int GetShownCount() const { return shown; }

 protected:
  TCtrlLayout KindLayout() const override;
  void Layout() override;
  void DrawKind(IDrawContext& dc) override;

 private:
  TRect SegmentRect(int i) const;  // segment 0 at the bottom

  TMeterThresholds thresholds{};
  int shown = 0;
};

// A sample or tape module: its name, and below it a box with the title of its sample's file, or
// the sample itself when it is kept in the module's own file.
class TFileWnd : public TCtrlWnd {
 public:
  TFileWnd(IPanelWindow& panel, KSModul& module);

 protected:
  TCtrlLayout KindLayout() const override;
  void DrawKind(IDrawContext& dc) override;
};

class TMacroWnd : public TCtrlWnd {
 public:
  TMacroWnd(IPanelWindow& panel, KSModul& module);
  bool IsMacroFrame() const override { return true; }
  // Marks the macro and every control inside it, through nested frames.
  void Select(bool on, bool redraw) override;
  // The outline and the macro's name on it (no label or value of the base).
  void Draw(IDrawContext& dc, const TRect& rect) override;

 protected:
  TCtrlLayout KindLayout() const override;
  void Layout() override;
  void Open() override;
};

class TInstrWnd : public TCtrlWnd {
 public:
  TInstrWnd(IPanelWindow& panel, KSModul& module);

 protected:
  void DrawKind(IDrawContext& dc) override;
};
