// The panel window: the controls of an instrument's panel, the rubber band, the keys, the edit
// commands and the insert table.
#include "panels/panel_wnd.h"

#include <algorithm>

#include "base/errors.h"
#include "dialogs/instr_dlg.h"
#include "dialogs/mod_dlg.h"
#include "engine/engine_face.h"
#include "model/data_folder.h"
#include "model/ensemble.h"
#include "model/files.h"
#include "model/smodul.h"
#include "model/undo.h"
#include "panels/ctrl_kinds.h"
#include "panels/panel_frame.h"
#include "resources/command_ids.h"
#include "resources/structure_menus.h"
#include "shell/hint.h"

namespace {

// The panel timer's period: OnTimer runs at most about 20 times a second.
constexpr int kTickMs = 50;

constexpr const char* kMacroFrameError = "You cannot use Cut or Copy with a Macro-Frame.";

// Only faders, buttons and switches take the page and arrow key steps; other selected controls are
// skipped by StepSelected.
bool IsSteppable(const KSModul& m) {
  const int code = m.GetClassCode();
  return code == kCtrlFader || code == kCtrlButton || code == kCtrlSwitch;
}

}  // namespace

TPanelHooks& PanelHooks() {
  // One set of hooks for the process, made on the first call. Each hook may be empty and every
  // caller here tests it first, so an unset hook makes its command do nothing, and the WAV enabler
  // reports false.
  static TPanelHooks hooks;
  return hooks;
}

IPanelWindow::IPanelWindow(TPanelDecFrame& frame, KSModul& module)
    : IFrameWindow(&frame), frame(frame), module(module) {
  Attr.Style = WS_CHILD | WS_VISIBLE;
  SetContextMenu(kPanelMenuId);
  // The structure command becomes the context menu's default item when the menu is there.
  if (const TMenuPtr& menu = GetContextMenu()) SetDefaultMenuItem(*menu, kCmPanelStructure);
  // The module counts its panel as open for as long as this window lives; the destructor clears
  // the flag.
  module.SetPanelOpen(true);
}

IPanelWindow::~IPanelWindow() {
  // The timer stops first, so no tick arrives while the controls are being let go.
  StopTimer();
  module.SetPanelOpen(false);
  for (int i = 0; i < module.GetPanelControlCount(); ++i) {
    // Each control module drops its window, so no module keeps pointing at a window that goes with
    // this panel.
    module.GetPanelControl(i)->SetCtrlWnd(nullptr);
  }
}

KEnsemble& IPanelWindow::GetEnsemble() const {
  return module.GetOwner();
}

bool IPanelWindow::IsLocked() const {
  return module.IsPanelLocked();
}

void IPanelWindow::SetupWindow() {
  IFrameWindow::SetupWindow();
  // The background is set before Refresh makes the controls, and the timer starts last, once there
  // are controls for OnTimer to read.
  SetBkgndColor(PanelPaint().face);
  Refresh();
  StartTimer(kTickMs);
}

std::vector<TCtrlWnd*> IPanelWindow::GetControls() const {
  std::vector<TCtrlWnd*> controls;
  for (int i = 0; i < module.GetPanelControlCount(); ++i) {
    // Modules whose window is not a TCtrlWnd are left out, so positions in this vector can differ
    // from the panel list's.
    if (auto* c = dynamic_cast<TCtrlWnd*>(&module.GetPanelControl(i)->GetCtrlWnd())) {
      controls.push_back(c);
    }
  }
  return controls;
}

ICtrlWnd* IPanelWindow::CreateControl(KSModul& control) {
  TCtrlWnd* window = CreateCtrlWnd(*this, control, control.GetClassCode());
  // Class codes without a window return null and the module keeps the shared dummy.
  if (!window) return nullptr;
  window->Create();
  // Place moves, lays out and shows or hides the window; AdjustOwnerFrame then makes an enclosing
  // macro frame fit around it.
  window->Place();
  window->AdjustOwnerFrame();
  return window;
}

// Macro frames are made after the controls inside them, so they fit around them.
void IPanelWindow::Refresh() {
  const int count = module.GetPanelControlCount();
  // Every module's window is cleared before any new one is made; the second pass makes them in
  // panel list order, and FitFrames then re-fits each macro frame around what was made inside it.
  for (int i = 0; i < count; ++i) module.GetPanelControl(i)->SetCtrlWnd(nullptr);
  for (int i = 0; i < count; ++i) {
    KSModul& control = *module.GetPanelControl(i);
    control.SetCtrlWnd(CreateControl(control));
  }
  FitFrames();
  UpdateScrollBars();
}

// A macro's controls follow it in the panel list, so the list read backwards fits each frame
// after the frames inside it.
void IPanelWindow::FitFrames() {
  std::vector<TCtrlWnd*> controls = GetControls();
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    // Place lays a macro frame out again around its controls; other controls keep where they are.
    if ((*it)->IsMacroFrame()) (*it)->Place();
  }
}

void IPanelWindow::Draw(IDrawContext& dc, const TRect& rect) {
  // The invalidated area takes the same face colour the controls draw on, so gaps between them
  // match.
  dc.FillRect(rect, PanelPaint().face);
}

// --- Selection and moving ------------------------------------------------------------------------

void IPanelWindow::DeselectAll() {
  for (TCtrlWnd* c : GetControls()) {
    // Windows deselect one by one so each redraws; the model's DeselectAll follows.
    if (c->GetModule().IsSelected()) c->Select(false, true);
  }
  module.DeselectAll();
}

void IPanelWindow::KeepOnlySelected(TCtrlWnd& control) {
  for (TCtrlWnd* c : GetControls()) {
    if (c == &control || !c->GetModule().IsSelected()) continue;
    // A macro frame stays selected only when it is the direct parent of `control`, so clicking a
    // control inside a selected macro keeps that macro selected; outer frames do not.
    const bool frameAround =
        c->IsMacroFrame() && control.GetModule().GetParent() == &c->GetModule();
    if (!frameAround) c->Select(false, true);
  }
}

void IPanelWindow::StartMove() {
  moveStarts.clear();
  for (TCtrlWnd* c : GetControls()) {
    // Macro frames are not moved themselves: they follow the controls inside them through
    // AdjustOwnerFrame.
    if (c->GetModule().IsSelected() && !c->IsMacroFrame()) {
      moveStarts.emplace_back(c, c->GetModule().GetPosition());
    }
  }
}

bool IPanelWindow::MoveSelected(const TPoint& delta, KSModul&) {
  bool any = false;
  for (auto& [control, start] : moveStarts) {
    // Each target comes from the recorded start and the whole drag delta, so a slow drag still
    // advances by grid steps instead of losing each small move to RoundMove.
    const TPoint to{RoundMove(start.x + delta.x), RoundMove(start.y + delta.y)};
    if (to == control->GetModule().GetPosition()) continue;
    // Only a new drag adds an undo step, and it is added before the first position changes, so it
    // keeps the positions from before the drag.
    GetEnsemble().AddUndoIfNew(kUndoMoveControls, &module, 0);
    control->SetPosition(to);
    control->Place();
    control->AdjustOwnerFrame();
    any = true;
  }
  return any;
}

void IPanelWindow::MoveSelection(int step) {
  std::vector<TCtrlWnd*> controls = GetControls();
  // The first selected control in GetControls order decides the step; -1 when nothing is selected.
  int first = -1;
  for (int i = 0; i < int(controls.size()); ++i) {
    if (controls[i]->GetModule().IsSelected()) {
      first = i;
      break;
    }
  }
  // NextSelection picks the index; a negative result leaves the selection as it is, otherwise only
  // that control ends up selected.
  const int next = NextSelection(int(controls.size()), first, step);
  if (next < 0) return;
  DeselectAll();
  controls[next]->Select(true, true);
}

void IPanelWindow::StepSelected(int step) {
  for (TCtrlWnd* c : GetControls()) {
    KSModul& m = c->GetModule();
    if (!m.IsSelected() || !IsSteppable(m)) continue;
    const int to = StepCtrlPosition(m, step);
    if (to == GetCtrlPosition(m)) continue;
    // A key run records one undo step, for the first control it changes and its old value; stepRun
    // stays set until EvKeyUp, so auto-repeat adds no further steps.
    if (!stepRun) GetEnsemble().AddUndo(kUndoChangeControls, &m, GetCtrlPosition(m));
    stepRun = true;
    SetCtrlPosition(m, to);
  }
}

// --- Keys ----------------------------------------------------------------------------------------

void IPanelWindow::EvKeyDown(unsigned key, std::uint32_t keyData) {
  // Page keys step by 10 and up and down by 1; left and right move the selection. These keys
  // return early, so they never reach the base handler or play notes.
  switch (key) {
    case VK_PRIOR:
      StepSelected(10);
      return;
    case VK_NEXT:
      StepSelected(-10);
      return;
    case VK_UP:
      StepSelected(1);
      return;
    case VK_DOWN:
      StepSelected(-1);
      return;
    case VK_LEFT:
      MoveSelection(-1);
      return;
    case VK_RIGHT:
      MoveSelection(1);
      return;
    default:
      break;
  }
  IFrameWindow::EvKeyDown(key, keyData);
  // Every other key goes to the base handler and then to the main window as a note press.
  if (IEnsembleWindow* window = GetEnsemble().GetWindow()) window->NoteKey(key, keyData, true);
}

void IPanelWindow::EvKeyUp(unsigned key, std::uint32_t keyData) {
  // A step key's release after a run ends the run, so the next press records a new undo step, and
  // is not passed on. A step key released when nothing was stepped falls through and reaches
  // NoteKey like any other key.
  if (stepRun && (key == VK_PRIOR || key == VK_NEXT || key == VK_UP || key == VK_DOWN)) {
    stepRun = false;
    GetEnsemble().ClearPendingUndo();
    return;
  }
  IFrameWindow::EvKeyUp(key, keyData);
  if (IEnsembleWindow* window = GetEnsemble().GetWindow()) window->NoteKey(key, keyData, false);
}

void IPanelWindow::EvKillFocus() {
  IFrameWindow::EvKillFocus();
  if (IEnsembleWindow* window = GetEnsemble().GetWindow()) window->NoteKeysLost();
}

// --- Mouse ---------------------------------------------------------------------------------------

void IPanelWindow::SetInsertPoint(const TPoint& point) {
  // The clicked point, rounded by RoundInsert on both axes, becomes the module's position for new
  // controls.
  module.SetNewControlPosition({RoundInsert(point.x), RoundInsert(point.y)});
}

void IPanelWindow::EvLButtonDown(const TPoint& point) {
  SetInsertPoint(point);
  // The panel takes the focus so its keys play notes and step controls.
  SetFocus();
  DeselectAll();
  banding = true;
  bandStart = point;
  SetCapture();
  // The band remembers whether it really got the mouse, so EvMouseMove treats a lost capture as
  // the end only when it had one.
  bandCaptured = GetCaptureWindow() == this;
}

void IPanelWindow::EvMouseMove(const TPoint& point) {
  if (!banding) return;
  // Another window took the mouse (a dialog or menu came up): the band ends as on release.
  if (bandCaptured && GetCaptureWindow() != this) {
    EvLButtonUp(point);
    return;
  }
  // The band is normalised, so a drag up or to the left works: from (100, 80) to (60, 120) it
  // spans left 60, top 80, right 100, bottom 120.
  const TRect band{std::min(bandStart.x, point.x), std::min(bandStart.y, point.y),
                   std::max(bandStart.x, point.x), std::max(bandStart.y, point.y)};
  TOverlayShape shape;
  shape.Kind = TOverlayShape::TKind::Frame;
  shape.From = band.TopLeft();
  shape.To = band.BottomRight();
  SetOverlay({shape});
  for (TCtrlWnd* c : GetControls()) {
    const TRect r = c->GetPanelRect();
    // A control counts only when its rectangle lies wholly in the band (the union adds nothing);
    // hidden controls have an empty rectangle and never join. Only controls whose state changes
    // redraw.
    const bool inside = !r.IsEmpty() && (band | r) == band;
    if (inside != c->GetModule().IsSelected()) c->Select(inside, true);
  }
}

void IPanelWindow::EvLButtonUp(const TPoint&) {
  // A second call, after the band already ended through a lost capture, does nothing.
  if (!banding) return;
  banding = false;
  SetOverlay({});
  ReleaseCapture();
}

void IPanelWindow::EvLButtonDblClk(const TPoint&) {
  // A double click on the bare panel opens the structure of the panel's module.
  OpenStructureOf(module);
}

void IPanelWindow::EvRButtonDown(const TPoint& point) {
  // The right press only sets the insert point and clears the selection; the menu comes with the
  // release.
  SetInsertPoint(point);
  DeselectAll();
}

void IPanelWindow::EvRButtonUp(const TPoint& point) {
  // The lock check mark is read from the model each time, since the frame's button can change it.
  CheckContextMenuItem(kCmPanelLock, IsLocked());
  const int id = TrackPopupMenu(GetContextPopup(), ClientToScreen(point));
  // Zero means the menu was dismissed; a chosen id goes through this window's own command table.
  if (id) SendMessage(WM_COMMAND, id);
}

// --- Scrolling and hints -------------------------------------------------------------------------

TRect IPanelWindow::GetDocumentRect() {
  TRect document;
  for (TCtrlWnd* c : GetControls()) {
    const TRect r = c->GetPanelRect();
    // Each visible control adds its rectangle grown by 4 pixels on each side: (20, 20, 60, 40)
    // adds (16, 16, 64, 44). With no visible control the result stays empty.
    if (!r.IsEmpty()) document |= TRect(r.left - 4, r.top - 4, r.right + 4, r.bottom + 4);
  }
  return document;
}

void IPanelWindow::Scrolled() {
  for (TCtrlWnd* c : GetControls()) {
    if (c->GetPanelRect().IsEmpty()) continue;
    // Each visible control's module position is set from where its window now stands in this
    // window's client coordinates; hidden controls keep theirs.
    c->SetPosition(ScreenToClient(c->GetWindowRect().TopLeft()));
  }
}

namespace {

// A macro frame is its outline and its name; the panel shows through the rest.
bool OnFrameDrawing(const TCtrlWnd& frame, const TPoint& panelPoint) {
  const TRect r = frame.GetPanelRect();
  // The point is made relative to the frame's rectangle, the coordinates its areas use.
  const TPoint p(panelPoint.x - r.left, panelPoint.y - r.top);
  const TCtrlLayout& areas = frame.GetAreas();
  constexpr int kReach = 2;  // pixels on either side of the outline
  const TRect inside(areas.control.left + kReach, areas.control.top + kReach,
                     areas.control.right - kReach, areas.control.bottom - kReach);
  // A point counts when it is on the label or no more than about 2 pixels inside the control
  // area's edge, or outside it: for a control area of (0, 10, 100, 80), inside is (2, 12, 98, 78),
  // so (50, 40) passes through to what lies under it.
  return areas.label.Contains(p) || !inside.Contains(p);
}

}  // namespace

TCtrlWnd* IPanelWindow::ControlAt(const TPoint& screenPoint) const {
  TCtrlWnd* found = nullptr;
  const TPoint p = ScreenToClient(screenPoint);
  for (TCtrlWnd* c : GetControls()) {
    if (!c->GetPanelRect().Contains(p) || (c->IsMacroFrame() && !OnFrameDrawing(*c, p))) continue;
    // The first ordinary control hit wins and is never replaced; a macro frame is kept only while
    // no ordinary control is found, and a later frame replaces an earlier one.
    if (!found || found->IsMacroFrame()) found = c;
  }
  return found;
}

bool IPanelWindow::HintAt(const TPoint& screenPoint) {
  // The control is remembered for HintStillAt and GetHintText; null means no hint.
  hintControl = ControlAt(screenPoint);
  return hintControl != nullptr;
}

bool IPanelWindow::HintStillAt(const TPoint& screenPoint) {
  // A hint stays only while the same control is under the point.
  return hintControl && ControlAt(screenPoint) == hintControl;
}

bool IPanelWindow::GetHintText(TStr& text) {
  if (!hintControl) return false;
  text = hintControl->GetModule().GetInfo();
  // A control without info text still gets a hint, "No Info".
  if (text.IsEmpty()) text = "No Info";
  return true;
}

// --- Edit commands -------------------------------------------------------------------------------

// Deletes the first selected control again and again; its window goes when it is deleted, so
// a control whose menu asked for this is not touched afterwards.
void IPanelWindow::DeleteSelected() {
  if (SelectedControls().empty()) return;
  // The undo step is recorded only when something is selected, and before anything is deleted.
  GetEnsemble().AddUndo(kUndoDeleteControls, &module, 0);
  DeleteSelectedControls();
}

void IPanelWindow::DeleteSelectedControls() {
  // BeginEdit and EndEdit bracket all deletions, and the selection is read again after each one.
  module.BeginEdit();
  for (std::vector<KSModul*> doomed = SelectedControls(); !doomed.empty();
       doomed = SelectedControls()) {
    module.DeleteChild(doomed.front(), false);
  }
  module.EndEdit();
  UpdateScrollBars();
}

std::vector<KSModul*> IPanelWindow::SelectedControls() const {
  std::vector<KSModul*> selected;
  for (int i = 0; i < module.GetPanelControlCount(); ++i) {
    // Selected controls are collected in panel list order.
    if (module.GetPanelControl(i)->IsSelected()) selected.push_back(module.GetPanelControl(i));
  }
  return selected;
}

// The guard comes first: a refused Cut or Copy, or one with nothing selected, records and
// writes nothing.
bool IPanelWindow::CopySelected() {
  const std::vector<KSModul*> selected = SelectedControls();
  if (selected.empty()) return false;
  for (const KSModul* control : selected) {
    // A single macro frame in the selection refuses the whole copy, after the error box.
    if (control->GetClassCode() == kCtrlMacro) {
      ErrorBox(kMacroFrameError);
      return false;
    }
  }
  // The result is whether the copies were saved to the clipboard file, which CePaste tests for.
  return module.SaveControlCopies(selected, ClipboardPath());
}

void IPanelWindow::CutSelected() {
  // A Cut records its own undo step only after the copy succeeded; a failed copy deletes nothing.
  if (!CopySelected()) return;
  GetEnsemble().AddUndo(kUndoCutControls, &module, 0);
  DeleteSelectedControls();
}

void IPanelWindow::PasteInto(KSModul& macro) {
  // The clipboard file is imported between BeginEdit and EndEdit; no undo step is recorded here.
  macro.BeginEdit();
  macro.ImportFile(ClipboardPath());
  macro.EndEdit();
}

void IPanelWindow::InsertControl(KSModul& parent, int offset) {
  // The insert commands make, in command order, what the items of the structure editor's
  // "Panel" menu make.
  const std::span<const TInsertBinding> kinds = InsertBindingsOf(InsertMenu::Panel);
  // An offset outside the table is ignored before any undo step is recorded.
  if (offset < 0 || offset >= int(kinds.size())) return;
  GetEnsemble().AddUndo(kUndoInsertControl, &parent, 0);
  const TInsertBinding& kind = kinds[offset];
  parent.BeginEdit();
  KSModul* child = parent.InsertModule(kind.group, kind.index, kPlaceAtNewChild, false);
  // A null child ends the edit with nothing more done; the undo step is already recorded.
  if (child && kind.id == kCmInsertKnob) {
    child->SetName("Knob");
    child->RedrawBox();
    child->SetCtrlStyle(kStyleKnob);
  }
  parent.EndEdit();
}

void IPanelWindow::SaveModule(KSModul& target) {
  // The save, port dialog and WAV commands go through PanelHooks; an unset hook does nothing.
  if (PanelHooks().saveModule) PanelHooks().saveModule(target);
}

void IPanelWindow::OpenStructureOf(KSModul& target) {
  target.OpenStructure();
}

void IPanelWindow::RunProperties(KSModul& target) {
  // Instruments get the instrument dialog and other modules the module dialog, both owned by the
  // frame.
  if (target.IsGroup(kGroupInstrument)) {
    EditInstrumentProperties(target, &frame);
  } else {
    RunModuleDialog(target, &frame);
  }
}

void IPanelWindow::RunPortProperties(KSModul& target, int port) {
  if (PanelHooks().runPortDialog) PanelHooks().runPortDialog(frame, target, port);
}

void IPanelWindow::WavCommand(KSModul& target, int command) {
  if (PanelHooks().wavCommand) PanelHooks().wavCommand(frame, target, command);
}

bool IPanelWindow::IsWavCommandEnabled(KSModul& target, int command) {
  return PanelHooks().wavCommandEnabled && PanelHooks().wavCommandEnabled(target, command);
}

TStr IPanelWindow::SampleFileOf(KSModul& target) const {
  return target.GetFileName();
}

// --- Event lamps and meters ----------------------------------------------------------------------

void IPanelWindow::OnTimer() {
  std::vector<TCtrlWnd*> controls = GetControls();
  std::uint32_t changes = seenChanges;
  // The first timer control that is not polled is the one whose module's change count is read, and
  // that count gates the ticks of all of them.
  for (TCtrlWnd* c : controls) {
    if (auto* timed = dynamic_cast<TTimerWnd*>(c); timed && !timed->IsPolled()) {
      changes = DisplayChangesOf(c->GetModule());
      break;
    }
  }
  // Nothing changed since the last tick, or there is no such control: no control ticks.
  if (changes == seenChanges) return;
  seenChanges = changes;
  for (TCtrlWnd* c : controls) {
    if (auto* timed = dynamic_cast<TTimerWnd*>(c); timed && !timed->IsPolled()) timed->OnTick();
  }
}

// --- Command table -------------------------------------------------------------------------------

void IPanelWindow::CmInsert(int id) {
  // The insert ids are consecutive, so the id's offset from the first one picks the table entry.
  InsertControl(module, id - kCmPanelFirstInsert);
}

void IPanelWindow::CmPaste() {
  PasteInto(module);
}

void IPanelWindow::CePaste(TCommandEnabler& ce) {
  // Paste is enabled only while the clipboard file exists.
  ce.Enable(FileExists(ClipboardPath()));
}

void IPanelWindow::CmSelectAll() {
  // Every control with a window is selected and redrawn, hidden ones included.
  for (TCtrlWnd* c : GetControls()) c->Select(true, true);
}

void IPanelWindow::CmLock() {
  frame.Lock();
}

void IPanelWindow::CmMidiLearn() {
  frame.ToggleMidiLearn();
}

void IPanelWindow::CmSnapshots() {
  frame.RunSnapshotDialog();
}

void IPanelWindow::CeNotRoot(TCommandEnabler& ce) {
  // The ensemble's root panel has no Save As and no parent to open.
  ce.Enable(&module != &GetEnsemble().GetRoot());
}

void IPanelWindow::CmParent() {
  // The root has no parent, so the command does nothing there.
  if (module.GetParent()) OpenStructureOf(*module.GetParent());
}

void IPanelWindow::CmProperties() {
  // Unlike RunProperties, this always opens the instrument dialog, for the panel's own module.
  EditInstrumentProperties(module, &frame);
}

void IPanelWindow::CeLocked(TCommandEnabler& ce) {
  ce.SetCheck(IsLocked() ? 1 : 0);
}

// The main window carries these out once this handler has returned: routing them from here
// would start again at the focus, this panel, and Undo, Redo and Close Panels delete it.
void IPanelWindow::Forward(int id) {
  // The command is queued to the main window; without a parent it is dropped.
  if (TWindow* owner = frame.GetParent()) owner->PostMessage(WM_COMMAND, id);
}

// The forwarded ranges take every id from kCmShowControlBox to kCmShowHints and from kCmUndo to
// kCmRedo, so those ids must stay consecutive.
const TResponseTable<IPanelWindow>::TEntry IPanelWindow::Table[] = {
    TResponseTable<IPanelWindow>::CommandRange<&IPanelWindow::CmInsert>(kCmPanelFirstInsert,
                                                                        kCmPanelLastInsert),
    TResponseTable<IPanelWindow>::Command<&IPanelWindow::CmPaste>(kCmPanelPaste),
    TResponseTable<IPanelWindow>::Enabler<&IPanelWindow::CePaste>(kCmPanelPaste),
    TResponseTable<IPanelWindow>::Command<&IPanelWindow::CmCopy>(kCmPanelCopy),
    TResponseTable<IPanelWindow>::Command<&IPanelWindow::CmCut>(kCmPanelCut),
    TResponseTable<IPanelWindow>::Command<&IPanelWindow::CmDelete>(kCmPanelDelete),
    TResponseTable<IPanelWindow>::Command<&IPanelWindow::CmSelectAll>(kCmPanelSelectAll),
    TResponseTable<IPanelWindow>::Command<&IPanelWindow::CmLock>(kCmPanelLock),
    TResponseTable<IPanelWindow>::Enabler<&IPanelWindow::CeLocked>(kCmPanelLock),
    TResponseTable<IPanelWindow>::Command<&IPanelWindow::CmMidiLearn>(kCmPanelMidiLearn),
    TResponseTable<IPanelWindow>::Command<&IPanelWindow::CmSnapshots>(kCmPanelSnapshots),
    TResponseTable<IPanelWindow>::Command<&IPanelWindow::CmSaveAs>(kCmPanelSaveAs),
    TResponseTable<IPanelWindow>::Enabler<&IPanelWindow::CeNotRoot>(kCmPanelSaveAs),
    TResponseTable<IPanelWindow>::Command<&IPanelWindow::CmStructure>(kCmPanelStructure),
    TResponseTable<IPanelWindow>::Command<&IPanelWindow::CmParent>(kCmPanelParent),
    TResponseTable<IPanelWindow>::Enabler<&IPanelWindow::CeNotRoot>(kCmPanelParent),
    TResponseTable<IPanelWindow>::Command<&IPanelWindow::CmProperties>(kCmPanelProperties),
    TResponseTable<IPanelWindow>::Command<&IPanelWindow::Forward>(kCmStopAudio),
    TResponseTable<IPanelWindow>::Command<&IPanelWindow::Forward>(kCmMeasureCpuUsage),
    TResponseTable<IPanelWindow>::CommandRange<&IPanelWindow::Forward>(kCmShowControlBox,
                                                                       kCmShowHints),
    TResponseTable<IPanelWindow>::CommandRange<&IPanelWindow::Forward>(kCmUndo, kCmRedo),
};

bool IPanelWindow::Find(TEventInfo& info) {
  // The lookup covers this table together with IFrameWindow's.
  return FindInTables<IFrameWindow>(this, Table, info);
}
