// TCtrlWnd: the window of one panel control (fader, knob, button, switch, lamp, meter,
// sample or tape display, macro frame, instrument), and CreateCtrlWnd, the factory that makes
// the kind of a module's class code.
//
// A control is a child window of its panel (IPanelWindow). It draws its label and value over
// the panel's face colour, selects and moves with the mouse on the panel's 4-pixel grid (one
// "Move Control(s)" undo step per drag), plays its value with a press in its value area
// (OnValuePress, OnValueDrag, OnValueRelease of the kinds, panels/ctrl_kinds.h), and carries the
// context menu of its module kind (cut, copy, delete, properties, the WAV commands of sample
// modules, insert, paste, save and structure for macro frames).
//
// The model tells a control about any change through UpdateControl: when the module's layout
// inputs (style, options, name, range, ports) differ from those of the last Layout it is
// placed and laid out again (and its macro frame re-fits), otherwise its value is refreshed.
// A value press always ends in OnValueRelease: the control holds the mouse while editing, and a
// lost capture or focus releases, so no gate stays held.
//
// User-interface thread only.
#pragma once

#include "base/geometry.h"
#include "model/views.h"
#include "panels/ctrl_geometry.h"
#include "shell/wnd.h"

class IPanelWindow;
class KSModul;
class KEnsemble;

// The module's class codes (the descriptor's), which select a control kind.
enum TCtrlClass : int {
  kCtrlNone = 0,
  kCtrlFader = 1,
  kCtrlButton = 2,
  kCtrlSwitch = 3,
  kCtrlLamp = 4,
  kCtrlMeter = 5,
  kCtrlFile = 6,
  kCtrlMacro = 7,
  kCtrlInstr = 8,
};

// The panel's shared drawing objects, made on first use and kept for the process.
struct TPanelPaint {
  IColor* face;      // RGB(200, 215, 230): the panel and every control
  IColor* accent;    // RGB(222, 81, 0): a selected control's label
  IColor* text;      // RGB(50, 50, 50)
  IColor* shadow;    // white: the label's shadow
  IColor* frame;     // grey: macro frames
  IFnt* normalFont;  // "MS Sans Serif" 8 x 6
  IFnt* smallFont;   // "Small Fonts" 10 x 5
};
const TPanelPaint& PanelPaint();
// A picture by resource number, loaded once and kept.
IBmp* PanelPicture(int resourceId);

class TCtrlWnd : public virtual TWnd, public ICtrlWnd {
 public:
  TCtrlWnd(IPanelWindow& panel, KSModul& module);
  ~TCtrlWnd() override;

  // --- ICtrlWnd ---
  void UpdateControl() override;
  void Destroy() override { TWnd::Destroy(); }

  // Moves to the module's panel position, lays out, hides a control whose "Show Control" is
  // off, and redraws.
  void Place();
  void RedrawControl() { InvalidateRect(areas.control, false); }
  void RedrawLabel() { InvalidateRect(areas.label, false); }
  // The rectangle in panel coordinates; empty for a hidden control.
  TRect GetPanelRect() const;
  void SetPosition(const TPoint& point);
  KSModul& GetModule() const { return module; }
  // A control inside a macro re-fits the macro's frame.
  void AdjustOwnerFrame();
  const TCtrlLayout& GetAreas() const { return areas; }
  bool IsEditing() const { return editing; }

  // Marks the module selected or not; with `redraw` this control and the overlapping ones
  // redraw.
  virtual void Select(bool on, bool redraw);
  virtual bool IsMacroFrame() const { return false; }
  // Whether a selection click makes this control MIDI learn's target (faders, buttons,
  // switches).
  virtual bool IsLearnable() const { return false; }
  // Redraws what changed of the value (the engine's values are read at the panel's ticks).
  virtual void Refresh();
  virtual void OnTick() {}

  void Draw(IDrawContext& dc, const TRect& rect) override;
  void EvLButtonDown(const TPoint& point) override;
  void EvLButtonUp(const TPoint& point) override;
  void EvLButtonDblClk(const TPoint& point) override;
  void EvRButtonDown(const TPoint& point) override;
  void EvMouseMove(const TPoint& point) override;
  void EvKillFocus() override;
  void SetupWindow() override;
  bool Find(TEventInfo& info) override;

 protected:
  virtual void Layout();
  virtual bool ValueChanged() { return true; }
  virtual void OpenProperties();
  virtual void OnValuePress(const TPoint&) {}
  virtual void OnValueRelease(const TPoint&) {}
  virtual void OnValueDrag(const TPoint&) {}
  // A double click outside the value area.
  virtual void Open();
  // The kind's picture after the base drawing of label and value.
  virtual void DrawKind(IDrawContext&) {}
  // The layout of the kind; the base gives the instrument's.
  virtual TCtrlLayout KindLayout() const;

  void DrawLabel(IDrawContext& dc);
  // Draws the value text and remembers it, so that Refresh sees a text that went stale.
  void DrawValue(IDrawContext& dc);
  // The module's value as the value area shows it.
  TStr ValueText() const;
  KEnsemble& Ensemble() const;
  // Ends a value press (capture lost, focus lost, button up).
  void ReleaseValue(const TPoint& point);

  IPanelWindow& panel;
  KSModul& module;
  TCtrlLayout areas;
  bool small = false;
  bool smallFont = true;       // small design may use the small font
  bool doubleIsPress = false;  // button and switch: a double click is a second press
  IFnt* font = nullptr;
  TPoint lastClick{-1, -1};  // where the last left or right press hit the control

 private:
  // What the last Layout depended on.
  struct TLayoutInputs {
    int style;
    unsigned options;
    TStr name;
    int low, high, ports;
    bool operator==(const TLayoutInputs&) const = default;
  };
  TLayoutInputs CurrentInputs() const;
  void StartMove(const TPoint& point);
  void TakeCapture();
  // Ends a value press or a move whose mouse capture another window took; true when it did.
  bool EndLostPress(const TPoint& point);
  void MoveSelected(const TPoint& point);
  void EndMove();
  void SelectByClick();
  void ArmLearn();
  // Context menu commands.
  void CmDelete();
  void CmProperties() { OpenProperties(); }
  void CmCopy();
  void CmCut();
  // Import, export, reload and overwrite of a sample module's WAV file (kCmCtrlWav...).
  void CmWav(int id);
  void CeWav(TCommandEnabler& ce);
  void CmPaste();
  void CePaste(TCommandEnabler& ce);
  void CmSaveAs();
  void CmStructure();
  void CmInsert(int id);

  TLayoutInputs inputs{};
  TStr drawnValue;  // the value text last drawn
  bool editing = false;
  bool moving = false;
  bool moved = false;
  bool captured = false;  // the running press or move holds the mouse
  TPoint moveStart;       // screen point of the press

  static const TResponseTable<TCtrlWnd>::TEntry Table[];
};

// The control window of `module` on `panel` for the descriptor's class code; null for class
// codes without a window (0 and unknown codes: the module keeps the shared dummy).
TCtrlWnd* CreateCtrlWnd(IPanelWindow& panel, KSModul& module, int classCode);
