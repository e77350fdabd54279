// The control window base: drawing of label and value, selection, moving on the grid, the
// context menu's commands, and the factory.
#include "panels/ctrl_wnd.h"

#include <map>

#include "engine/engine_face.h"
#include "model/data_folder.h"
#include "model/ensemble.h"
#include "model/files.h"
#include "model/instr.h"
#include "model/list.h"
#include "model/smodul.h"
#include "model/undo.h"
#include "panels/ctrl_kinds.h"
#include "panels/panel_wnd.h"
#include "resources/command_ids.h"

namespace {

// The tape modules (Tapedeck 1, Tapedeck 2, BeatLoop) export and overwrite their WAV files;
// the other sample modules only import and reload.
bool IsTape(int index) {
  // Only these three indexes count as tape modules.
  return index == kIndexTapedeck1 || index == kIndexTapedeck2 || index == kIndexBeatLoop;
}

int ContextMenuOf(const KSModul& module) {
  // Macros are checked first, then file modules by tape or not. Every other control gets the
  // general menu.
  if (module.IsGroup(kGroupMacro)) return kCtrlMacroMenuId;
  if (module.GetClassCode() == kCtrlFile) {
    return IsTape(module.GetIndex()) ? kCtrlTapedeckMenuId : kCtrlSamplerMenuId;
  }
  return kCtrlMenuId;
}

}  // namespace

// The drawing objects live until the process ends (static destruction frees them).
const TPanelPaint& PanelPaint() {
  // Each object is created once on the first call. The pointers in the returned struct stay valid
  // while the process runs.
  static const IPtr<IColor> face(CreateColor(200, 215, 230));
  static const IPtr<IColor> accent(CreateColor(222, 81, 0));
  static const IPtr<IColor> text(CreateColor(50, 50, 50));
  static const IPtr<IFnt> normalFont(CreateFnt("MS Sans Serif", 8, 6));
  static const IPtr<IFnt> smallFont(CreateFnt("Small Fonts", 10, 5));
  static const TPanelPaint paint{face.Get(),        accent.Get(),     text.Get(),
                                 StdColors().white, StdColors().grey, normalFont.Get(),
                                 smallFont.Get()};
  return paint;
}

// The control's font cut narrower, `width` the character width asked for; kept like the fonts.
IFnt* NarrowFont(bool smallFace, int width) {
  // One font per (face, width) pair, created on first request and owned by the map.
  static std::map<std::pair<bool, int>, IPtr<IFnt>> fonts;
  IPtr<IFnt>& font = fonts[{smallFace, width}];
  if (!font)
    font.Reset(smallFace ? CreateFnt("Small Fonts", 10, width)
                         : CreateFnt("MS Sans Serif", 8, width));
  return font.Get();
}

IBmp* PanelPicture(int resourceId) {
  // Each picture is loaded from the resources on its first request and then reused from the map.
  static std::map<int, IPtr<IBmp>> pictures;
  IPtr<IBmp>& picture = pictures[resourceId];
  if (!picture) {
    picture.Reset(CreateBmp());
    picture->LoadResource(nullptr, resourceId);
  }
  return picture.Get();
}

TCtrlWnd::TCtrlWnd(IPanelWindow& panel, KSModul& module) : panel(panel), module(module) {
  TWnd::Init(&panel);
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  SetContextMenu(ContextMenuOf(module));
  if (const TMenuPtr& menu = GetContextMenu()) {
    // A macro's default menu item is Structure; every other control's is Properties.
    SetDefaultMenuItem(*menu, module.IsGroup(kGroupMacro) ? kCmCtrlStructure : kCmCtrlProperties);
  }
}

TCtrlWnd::~TCtrlWnd() = default;

void TCtrlWnd::SetupWindow() {
  TWnd::SetupWindow();
  SetBkgndColor(PanelPaint().face);
}

KEnsemble& TCtrlWnd::Ensemble() const {
  return panel.GetEnsemble();
}

// --- Layout and placing --------------------------------------------------------------------------

TCtrlWnd::TLayoutInputs TCtrlWnd::CurrentInputs() const {
  // Label, value, small design and shown occupy bits 0 to 3, so a label in small design gives 5.
  // Comparing these inputs tells UpdateControl whether a new layout is needed.
  return {module.GetCtrlStyle(),
          unsigned(module.IsLabelShown()) | unsigned(module.IsValueShown()) << 1 |
              unsigned(module.IsSmallDesign()) << 2 | unsigned(module.IsControlShown()) << 3,
          module.GetName(),
          module.GetLowPosition(),
          module.GetHighPosition(),
          module.GetInPortCount()};
}

void TCtrlWnd::UpdateControl() {
  if (!IsWindow()) return;
  // When the inputs are unchanged, only the value is redrawn.
  if (CurrentInputs() == inputs) {
    Refresh();
    return;
  }
  Place();
  // A new size can change enclosing macro frames, so they are re-fitted too.
  AdjustOwnerFrame();
}

void TCtrlWnd::Layout() {
  small = module.IsSmallDesign();
  // The small font needs both the small design and `smallFont`.
  font = small && smallFont ? PanelPaint().smallFont : PanelPaint().normalFont;
  areas = KindLayout();
}

TCtrlLayout TCtrlWnd::KindLayout() const {
  // Controls without their own layout, such as the instrument, use the Instrument shape with a
  // label.
  return LayoutControl(TCtrlShape::Instrument, small, true, false);
}

void TCtrlWnd::Place() {
  // The inputs are recorded before the layout, so UpdateControl compares against what was placed.
  inputs = CurrentInputs();
  Layout();
  // A hidden control gets an empty window, and is then hidden rather than sized.
  if (!module.IsControlShown()) areas.window = TRect();
  const TPoint p = module.GetPosition();
  SetWindowRect({p.x, p.y, p.x + areas.window.Width(), p.y + areas.window.Height()});
  Show(areas.window.IsEmpty() ? SW_HIDE : SW_SHOWNA);
  Invalidate();
}

TRect TCtrlWnd::GetPanelRect() const {
  // A hidden or empty control covers no panel area, so frames ignore it when fitting.
  if (areas.window.IsEmpty()) return TRect();
  const TPoint p = module.GetPosition();
  return {p.x, p.y, p.x + areas.window.Width(), p.y + areas.window.Height()};
}

void TCtrlWnd::SetPosition(const TPoint& point) {
  module.SetPosition(point);
}

void TCtrlWnd::AdjustOwnerFrame() {
  KSModul* parent = module.GetParent();
  // Only a macro parent has a frame to re-fit.
  if (!parent || !parent->IsGroup(kGroupMacro)) return;
  if (auto* frame = dynamic_cast<TCtrlWnd*>(&parent->GetCtrlWnd())) {
    // Each enclosing frame is re-placed in turn, so a change grows every frame around it up to the
    // top.
    frame->Place();
    frame->AdjustOwnerFrame();
  }
}

void TCtrlWnd::Refresh() {
  // The value text changes without the position when the value range does.
  const bool textChanged = !areas.value.IsEmpty() && ValueText() != drawnValue;
  if (ValueChanged() || textChanged) {
    InvalidateRect(areas.display, false);
    InvalidateRect(areas.value, false);
  }
}

TStr TCtrlWnd::ValueText() const {
  TStr text;
  // The second argument is 4 in small design and 5 in normal.
  text.FormatValue(GetCtrlValue(module), small ? 4 : 5);
  return text;
}

// --- Drawing -------------------------------------------------------------------------------------

// A name wider than the label area (the small design's 24 pixels) is drawn in a narrower cut
// of the font, down to half its width, so that its ends are not cut off.
void TCtrlWnd::DrawLabel(IDrawContext& dc) {
  if (areas.label.IsEmpty()) return;
  const TPanelPaint& paint = PanelPaint();
  const TRect& l = areas.label;
  const TStr& name = module.GetName();
  const bool smallFace = font == paint.smallFont;
  const int fullWidth = smallFace ? 5 : 6;
  // Tries ever narrower cuts until the name fits in the label's width minus 2. A width below half
  // the full width is never used: normal stops at 3 (from 6), small at 3 (from 5).
  for (int width = fullWidth - 1; width * 2 >= fullWidth && dc.GetTextWidth(name) > l.Width() - 2;
       --width) {
    dc.SetFont(NarrowFont(smallFace, width));
  }
  const int y = l.top + (l.Height() - (small && smallFont ? 9 : 13)) / 2;
  // The shadow is drawn one pixel down and right, then the name over it.
  dc.TextCenter(y + 1, {l.left + 1, l.top, l.right + 1, l.bottom}, name, paint.shadow,
                StdColors().none);
  dc.TextCenter(y, l, name, module.IsSelected() ? paint.accent : paint.text, StdColors().none);
  // The font is restored after the narrowing.
  dc.SetFont(font);
}

void TCtrlWnd::DrawValue(IDrawContext& dc) {
  if (areas.value.IsEmpty()) return;
  const TStr text = ValueText();
  // Kept so that Refresh notices a new text even when the position stayed.
  drawnValue = text;
  dc.FillRect(areas.value, PanelPaint().face);
  dc.TextCenter(areas.value.top, areas.value, text, PanelPaint().text, StdColors().none);
}

void TCtrlWnd::Draw(IDrawContext& dc, const TRect&) {
  dc.SetFont(font);
  // A control with no areas at all fills its window with the face color.
  if (areas.control.IsEmpty() && areas.label.IsEmpty() && areas.display.IsEmpty() &&
      areas.value.IsEmpty()) {
    dc.FillRect(TRect(0, 0, areas.window.Width(), areas.window.Height()), PanelPaint().face);
  }
  // Label and value come first, so the kind's pictures lie on top.
  DrawLabel(dc);
  DrawValue(dc);
  DrawKind(dc);
}

// --- Selection -----------------------------------------------------------------------------------

void TCtrlWnd::Select(bool on, bool redraw) {
  if (on) {
    module.Select();
  } else {
    module.Deselect();
  }
  if (!redraw) return;
  Invalidate();
  const TRect mine = GetPanelRect();
  // Overlapping controls are repainted too, except macro frames.
  for (TCtrlWnd* other : panel.GetControls()) {
    if (other != this && other->GetPanelRect().Overlaps(mine) && !other->IsMacroFrame()) {
      other->Invalidate();
    }
  }
}

void TCtrlWnd::SelectByClick() {
  // Ctrl toggles this control alone. A plain click on an unselected control selects only it, while
  // a click on a selected one keeps the group so it can be moved together.
  if (GetModifierKeys() & MK_CONTROL) {
    Select(!module.IsSelected(), true);
  } else if (!module.IsSelected()) {
    panel.DeselectAll();
    Select(true, true);
  }
  ArmLearn();
}

// MIDI learn's target is the fader, button or switch last clicked on the instrument's panel.
void TCtrlWnd::ArmLearn() {
  // Only fader, button and switch windows report themselves learnable.
  if (IsLearnable()) module.GetInstr().SetLearnTarget(module.GetId());
}

// --- Mouse ---------------------------------------------------------------------------------------

void TCtrlWnd::EvLButtonDown(const TPoint& point) {
  lastClick = point;
  // A press in the value area, or in a learnable control area, edits the value. Anything else
  // selects and, unless the panel is locked, starts a move.
  if (areas.value.Contains(point) || (areas.control.Contains(point) && IsLearnable())) {
    ArmLearn();
    editing = true;
    TakeCapture();
    OnValuePress(point);
    return;
  }
  SelectByClick();
  if (!panel.IsLocked()) StartMove(point);
}

void TCtrlWnd::StartMove(const TPoint& point) {
  moving = true;
  moved = false;
  // The start is kept in screen coordinates, so the delta holds while the window moves under the
  // mouse.
  moveStart = ClientToScreen(point);
  panel.StartMove();
  TakeCapture();
}

void TCtrlWnd::TakeCapture() {
  SetCapture();
  // `captured` is true only when the capture was really taken, which EndLostPress relies on.
  captured = GetCaptureWindow() == this;
}

// Another window took the mouse during a press (a dialog or menu came up): the press ends as
// a release would, so no Gate stays held and no move goes on without the button.
bool TCtrlWnd::EndLostPress(const TPoint& point) {
  // Nothing happens unless a press or move that held the capture has lost it.
  if (!(editing || moving) || !captured || GetCaptureWindow() == this) return false;
  captured = false;
  if (editing) ReleaseValue(point);
  if (moving) EndMove();
  moved = false;
  return true;
}

void TCtrlWnd::EvMouseMove(const TPoint& point) {
  if (EndLostPress(point)) return;
  if (editing) {
    OnValueDrag(point);
  } else if (moving) {
    MoveSelected(point);
  }
}

// Each selected control follows the mouse from where it started, on the grid.
void TCtrlWnd::MoveSelected(const TPoint& point) {
  const TPoint now = ClientToScreen(point);
  const TPoint delta{now.x - moveStart.x, now.y - moveStart.y};
  // `moved` stays false until the panel reports an actual move. EvLButtonUp uses it to tell a
  // click from a drag.
  if (panel.MoveSelected(delta, module)) moved = true;
}

void TCtrlWnd::ReleaseValue(const TPoint& point) {
  if (!editing) return;
  editing = false;
  OnValueRelease(point);
  // Ending the pending undo step means the next press or drag records a step of its own.
  Ensemble().ClearPendingUndo();
  if (GetCaptureWindow() == this) ReleaseCapture();
}

void TCtrlWnd::EvLButtonUp(const TPoint& point) {
  if (editing) {
    ReleaseValue(point);
    return;
  }
  // A plain click without a move reduces the selection to this control.
  if (moving) EndMove();
  if (!(GetModifierKeys() & MK_CONTROL) && !moved) panel.KeepOnlySelected(*this);
  moved = false;
  panel.UpdateScrollBars();
}

void TCtrlWnd::EndMove() {
  Ensemble().ClearPendingUndo();
  moving = false;
  if (GetCaptureWindow() == this) ReleaseCapture();
}

void TCtrlWnd::EvKillFocus() {
  TWnd::EvKillFocus();
  // Losing focus ends an edit with the point (-1, -1), and ends any move.
  ReleaseValue(TPoint(-1, -1));
  if (moving) EndMove();
}

void TCtrlWnd::EvLButtonDblClk(const TPoint& point) {
  // A double-click follows the first click's own press and release. The value area repaints
  // control and value after its extra press and release.
  if (doubleIsPress && areas.value.Contains(point)) {
    OnValuePress(point);
    InvalidateRect(areas.control, false);
    InvalidateRect(areas.value, false);
    OnValueRelease(point);
    return;
  }
  if (doubleIsPress && areas.control.Contains(point)) {
    OnValuePress(point);
    OnValueRelease(point);
    return;
  }
  // Elsewhere, a double-click opens the module's structure; TSwitchWnd and macros rely on this.
  Open();
}

void TCtrlWnd::EvRButtonDown(const TPoint& point) {
  lastClick = point;
  // A right click selects only this control unless Ctrl is held or it is already selected.
  if (!(GetModifierKeys() & MK_CONTROL) && !module.IsSelected()) {
    panel.DeselectAll();
    Select(true, true);
  }
  const int id = TrackPopupMenu(GetContextPopup(), ClientToScreen(point));
  // The chosen id goes back to this window as WM_COMMAND, where Table dispatches it.
  if (id) SendMessage(WM_COMMAND, id);
}

void TCtrlWnd::Open() {
  panel.OpenStructureOf(module);
}

void TCtrlWnd::OpenProperties() {
  // Properties are run with only this control selected.
  panel.DeselectAll();
  Select(true, true);
  panel.RunProperties(module);
}

// --- Commands ------------------------------------------------------------------------------------

// Deleting may delete this control: its window goes away after the handler returns, and
// nothing here touches it after the call.
void TCtrlWnd::CmDelete() {
  panel.DeleteSelected();
}

void TCtrlWnd::CmCopy() {
  panel.CopySelected();
}

void TCtrlWnd::CmCut() {
  panel.CutSelected();
}

void TCtrlWnd::CmPaste() {
  panel.PasteInto(module);
}

void TCtrlWnd::CePaste(TCommandEnabler& ce) {
  // Paste is enabled only while the clipboard file exists.
  ce.Enable(FileExists(ClipboardPath()));
}

void TCtrlWnd::CmSaveAs() {
  panel.SaveModule(module);
}

void TCtrlWnd::CmStructure() {
  panel.OpenStructureOf(module);
}

void TCtrlWnd::CmInsert(int id) {
  // Insert commands pass their offset from kCmCtrlFirstInsert.
  panel.InsertControl(module, id - kCmCtrlFirstInsert);
}

void TCtrlWnd::CmWav(int id) {
  // WAV commands pass their offset from kCmCtrlWavImport, and CeWav enables them by the same
  // offset.
  panel.WavCommand(module, id - kCmCtrlWavImport);
}
void TCtrlWnd::CeWav(TCommandEnabler& ce) {
  ce.Enable(panel.IsWavCommandEnabled(module, ce.GetId() - kCmCtrlWavImport));
}

const TResponseTable<TCtrlWnd>::TEntry TCtrlWnd::Table[] = {
    TResponseTable<TCtrlWnd>::Command<&TCtrlWnd::CmDelete>(kCmCtrlDelete),
    TResponseTable<TCtrlWnd>::Command<&TCtrlWnd::CmProperties>(kCmCtrlProperties),
    TResponseTable<TCtrlWnd>::Command<&TCtrlWnd::CmCopy>(kCmCtrlCopy),
    TResponseTable<TCtrlWnd>::Command<&TCtrlWnd::CmCut>(kCmCtrlCut),
    TResponseTable<TCtrlWnd>::CommandRange<&TCtrlWnd::CmWav>(kCmCtrlWavImport, kCmCtrlWavOverwrite),
    TResponseTable<TCtrlWnd>::EnablerRange<&TCtrlWnd::CeWav>(kCmCtrlWavImport, kCmCtrlWavOverwrite),
    TResponseTable<TCtrlWnd>::Command<&TCtrlWnd::CmPaste>(kCmCtrlPaste),
    TResponseTable<TCtrlWnd>::Enabler<&TCtrlWnd::CePaste>(kCmCtrlPaste),
    TResponseTable<TCtrlWnd>::Command<&TCtrlWnd::CmSaveAs>(kCmCtrlSaveAs),
    TResponseTable<TCtrlWnd>::Command<&TCtrlWnd::CmStructure>(kCmCtrlStructure),
    TResponseTable<TCtrlWnd>::CommandRange<&TCtrlWnd::CmInsert>(kCmCtrlFirstInsert,
                                                                kCmCtrlLastInsert),
};

bool TCtrlWnd::Find(TEventInfo& info) {
  // Looks up this class's Table, with TWnd as the base passed to FindInTables.
  return FindInTables<TWnd>(this, Table, info);
}

// --- Factory -------------------------------------------------------------------------------------

TCtrlWnd* CreateCtrlWnd(IPanelWindow& panel, KSModul& module, int classCode) {
  // An unknown class code yields nullptr and no window.
  switch (classCode) {
    case kCtrlFader:
      return new TFaderWnd(panel, module);
    case kCtrlButton:
      return new TButtonWnd(panel, module);
    case kCtrlSwitch:
      return new TSwitchWnd(panel, module);
    case kCtrlLamp:
      return new TLampWnd(panel, module);
    case kCtrlMeter:
      return new TMeterWnd(panel, module);
    case kCtrlFile:
      return new TFileWnd(panel, module);
    case kCtrlMacro:
      return new TMacroWnd(panel, module);
    case kCtrlInstr:
      return new TInstrWnd(panel, module);
    default:
      return nullptr;
  }
}
