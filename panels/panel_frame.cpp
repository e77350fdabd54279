// The panel frame: its tool bar, the snapshot selector, MIDI learn, lock, always on top and
// the keys that play notes.
#include "panels/panel_frame.h"

#include "model/ensemble.h"
#include "model/instr.h"
#include "model/smodul.h"
#include "model/undo.h"
#include "panels/ctrl_geometry.h"
#include "panels/panel_wnd.h"
#include "platform/ui/menu.h"
#include "resources/command_ids.h"
#include "resources/panel_menus.h"
#include "resources/picture_ids.h"
#include "shell/combo_box_gadget.h"
#include "shell/ui_resources.h"

namespace {

using TType = TButtonGadget::TType;

// One tool bar button: its command, its picture, whether it is a plain command or a toggle that
// stays pressed, and whether a separator gadget goes in front of it. SetupWindow inserts the rows
// after the snapshot selector in table order, so this table's order is the bar's order.
struct TButtonRow {
  int id;
  int bitmap;
  TType type;
  bool separatorBefore;
};
// clang-format off
constexpr TButtonRow kButtons[] = {
    {kCmPanelFrameSnapshots, kPicturePanelSnapshots, TType::Command, true},
    {kCmPanelFrameReload, kPicturePanelReload, TType::Command, false},
    {kCmPanelFrameLearn, kPicturePanelLearn, TType::Toggle, true},
    {kCmPanelFrameLock, kPicturePanelLock, TType::Toggle, true},
    {kCmPanelFrameStructure, kPicturePanelStructure, TType::Command, false},
    {kCmPanelFrameProperties, kPicturePanelProperties, TType::Command, true},
    {kCmPanelFrameSave, kPicturePanelSave, TType::Command, false},
    {kCmPanelFrameOnTop, kPicturePanelOnTop, TType::Toggle, true},
};
// clang-format on

void RegisterPanelResources() {
  // The lambda runs only on the first call, through the static's initializer, so the first frame
  // registers the UI, menu and accelerator resources and every later frame skips it.
  static const bool registered = [] {
    RegisterUiResources();
    RegisterMenuResources(PanelMenus());
    RegisterAccelResources(PanelAccelerators());
    return true;
  }();
  (void)registered;
}

}  // namespace

TPanelDecFrame::TPanelDecFrame(TWindow* owner, KSModul& module) : module(module) {
  // Registration comes first because LoadAccelerators and the panel's constructor below load
  // accelerator and menu resources by id.
  RegisterPanelResources();
  TFrameWindow::Init(owner, (module.GetName() + " - Panel").CStr(), nullptr);
  TWnd::Init(owner);
  // A frame opens at 10, 10 with 500 x 300 pixels unless the module holds a placement; an empty
  // stored rectangle keeps these defaults.
  Attr.X = 10;
  Attr.Y = 10;
  Attr.W = 500;
  Attr.H = 300;
  // Topmost is part of the creation style, so an on-top module's frame opens above other windows
  // without the SetWindowPos call that CmOnTop makes.
  if (module.IsPanelOnTop()) Attr.ExStyle |= WS_EX_TOPMOST;
  const TRect placement = module.GetPanelPlacement();
  if (!placement.IsEmpty()) {
    Attr.X = placement.left;
    Attr.Y = placement.top;
    Attr.W = placement.Width();
    Attr.H = placement.Height();
  }
  LoadAccelerators(kPanelAccelId);
  panel = new IPanelWindow(*this, module);
  SetClientWindow(panel);
}

// The module keeps where the frame stood for the next opening.
TPanelDecFrame::~TPanelDecFrame() {
  // Only a live window has a rectangle to read; when the window is already gone the module keeps
  // the placement it had.
  if (IsWindow()) module.SetPanelPlacement(GetWindowRect());
}

void TPanelDecFrame::StorePlacement() {
  // Unlike the destructor, this also stores the panel's focus stamp, which StorePanelPlacements
  // resets to 0 for modules without an open panel.
  module.SetPanelPlacement(GetWindowRect());
  module.SetPanelStamp(panel->GetFocusStamp());
}

KInstr& TPanelDecFrame::Instr() const {
  return module.GetInstr();
}

void TPanelDecFrame::SetupWindow() {
  bar = new TControlBar(this);
  selector = new TComboBoxAsGadget(bar, kCmPanelFrameRecall, 150, 190);
  bar->Insert(std::make_unique<TControlGadget>(*selector));
  for (const TButtonRow& row : kButtons) {
    if (row.separatorBefore) bar->Insert(std::make_unique<TSeparatorGadget>());
    bar->Insert(std::make_unique<TButtonGadget>(row.bitmap, row.id, row.type));
  }
  TDecoratedFrame::SetupWindow();
  // Inserted once the frame stands, the bar is placed once (the frame's set-up places the bars
  // inserted before it).
  Insert(*bar, TBarLocation::Top);
  SetIconResource(kPicturePanelIcon);
  // The toggles start from the model's state, so a reopened frame shows the instrument's learn
  // flag and the module's lock and on-top flags.
  SetButton(kCmPanelFrameLearn, Instr().IsMidiLearn());
  SetButton(kCmPanelFrameLock, module.IsPanelLocked());
  SetButton(kCmPanelFrameOnTop, module.IsPanelOnTop());
  FillSelector();
  panel->UpdateScrollBars();
}

ICtrlWnd* TPanelDecFrame::CreateControl(KSModul& control) {
  return panel->CreateControl(control);
}

void TPanelDecFrame::Refresh() {
  panel->FitFrames();
  panel->UpdateScrollBars();
}

void TPanelDecFrame::SetButton(int id, bool pressed) {
  // Before SetupWindow there is no bar, and an id that is not a button gadget finds nothing;
  // either way the call does nothing.
  if (auto* button = dynamic_cast<TButtonGadget*>(bar ? bar->GadgetWithId(id) : nullptr)) {
    button->SetPressed(pressed);
  }
}

bool TPanelDecFrame::IsButtonPressed(int id) const {
  auto* button = dynamic_cast<TButtonGadget*>(bar ? bar->GadgetWithId(id) : nullptr);
  // False without a bar or without a button of that id.
  return button && button->IsPressed();
}

// --- Snapshots -----------------------------------------------------------------------------------

void TPanelDecFrame::FillSelector() {
  // The selector is made in SetupWindow; before that there is nothing to fill.
  if (!selector) return;
  const KInstr& instr = Instr();
  const int selection = SnapshotSelection(instr);
  selector->ClearList();
  // A negative selection means there is no snapshot to show: the list stays empty and the selector
  // is disabled.
  if (selection < 0) {
    selector->EnableWindow(false);
    selector->SetText("");
    return;
  }
  selector->EnableWindow(true);
  // Only stored slots get an entry, so list positions are not slot numbers: with slots 0, 3 and 5
  // stored the list holds three entries, and StoredIndexOf turns the slot into its list position.
  for (int n = 0; n < KInstr::kSnapshots; ++n) {
    if (instr.IsSnapshotStored(n)) selector->AddString(SnapshotText(instr, n));
  }
  selector->SetSelIndex(StoredIndexOf(instr, selection));
}

void TPanelDecFrame::ShowSnapshot() {
  // Only the selection moves; the list is not rebuilt, so a change in which slots are stored needs
  // FillSelector.
  if (selector) selector->SetSelIndex(StoredIndexOf(Instr(), Instr().GetSnapshot()));
}

void TPanelDecFrame::CmRecall() {
  // StoredSlotAt maps the list position back to a slot; a negative slot, as with no entry chosen,
  // recalls nothing and records no undo step.
  const int slot = StoredSlotAt(Instr(), selector->GetSelIndex());
  if (slot < 0) return;
  // The undo step is added before the recall, so it keeps the snapshot number that was current
  // before.
  module.GetOwner().AddUndo(kUndoRecallSnapshot, &module, Instr().GetSnapshot());
  Instr().RecallSnapshot(slot);
  ShowSnapshot();
  // The keys play notes again at once: the selector keeps the focus no longer than the choice.
  panel->SetFocus();
}

void TPanelDecFrame::CmReload() {
  // The current snapshot is recalled again, dropping the changes made since it was recalled; no
  // undo step is recorded.
  Instr().RecallSnapshot(Instr().GetSnapshot());
}

void TPanelDecFrame::RunSnapshotDialog() {
  RunSnapPropDlg(*this);
}

// --- Learn, lock, on top -------------------------------------------------------------------------

void TPanelDecFrame::ToggleMidiLearn() {
  // The button takes the value FlipMidiLearn returns rather than a second read of the flag.
  SetButton(kCmPanelFrameLearn, Instr().FlipMidiLearn());
}

void TPanelDecFrame::ShowMidiLearn() {
  SetButton(kCmPanelFrameLearn, Instr().IsMidiLearn());
}

void TPanelDecFrame::Lock() {
  // The undo kind and the new state both come from the state before the toggle; the step is added
  // before the change.
  const bool locked = module.IsPanelLocked();
  module.GetOwner().AddUndo(locked ? kUndoLockPanel : kUndoUnlockPanel, &module, 0);
  module.SetPanelLocked(!locked);
  SetButton(kCmPanelFrameLock, !locked);
}

void TPanelDecFrame::CmOnTop() {
  const bool on = !module.IsPanelOnTop();
  module.GetOwner().AddUndo(kUndoPanelOnTop, &module, 0);
  module.SetPanelOnTop(on);
  // The position, size and focus flags keep the frame where it is and leave the active window
  // alone; only its place in the z order changes.
  SetWindowPos(on ? TZOrder::TopMost : TZOrder::NoTopMost, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetButton(kCmPanelFrameOnTop, on);
}

// --- Keys and focus ------------------------------------------------------------------------------

void TPanelDecFrame::EvKeyDown(unsigned key, std::uint32_t keyData) {
  // Keys reaching the frame are played as note presses by the main window; without a main window
  // they are dropped.
  if (IEnsembleWindow* window = module.GetOwner().GetWindow()) window->NoteKey(key, keyData, true);
}

void TPanelDecFrame::EvKeyUp(unsigned key, std::uint32_t keyData) {
  if (IEnsembleWindow* window = module.GetOwner().GetWindow()) window->NoteKey(key, keyData, false);
}

void TPanelDecFrame::EvSetFocus() {
  TDecoratedFrame::EvSetFocus();
  // The base handler runs first; then this panel's instrument becomes the ensemble's current one.
  module.GetOwner().SetCurrentInstr(&Instr());
}

void TPanelDecFrame::EvKillFocus() {
  TWnd::EvKillFocus();
  // Key releases go to the window with the focus, so a key still held when the focus leaves would
  // never be released here; the main window is told that the keys are lost.
  if (IEnsembleWindow* window = module.GetOwner().GetWindow()) window->NoteKeysLost();
}

void TPanelDecFrame::ForwardToPanel(int id) {
  // In the order of kCmPanelFrameStructure, kCmPanelFrameProperties and kCmPanelFrameSave.
  constexpr int kPanelCommand[] = {kCmPanelStructure, kCmPanelProperties, kCmPanelSaveAs};
  // The command range is mapped by offset, so the three frame ids must stay consecutive in this
  // order: kCmPanelFrameProperties, one above kCmPanelFrameStructure, picks entry 1,
  // kCmPanelProperties. SendMessage runs the panel's handler before this returns.
  panel->SendMessage(WM_COMMAND, kPanelCommand[id - kCmPanelFrameStructure]);
}

const TResponseTable<TPanelDecFrame>::TEntry TPanelDecFrame::Table[] = {
    TResponseTable<TPanelDecFrame>::Command<&TPanelDecFrame::CmRecall>(kCmPanelFrameRecall),
    TResponseTable<TPanelDecFrame>::Command<&TPanelDecFrame::CmSnapshots>(kCmPanelFrameSnapshots),
    TResponseTable<TPanelDecFrame>::Command<&TPanelDecFrame::CmReload>(kCmPanelFrameReload),
    TResponseTable<TPanelDecFrame>::Command<&TPanelDecFrame::CmLearn>(kCmPanelFrameLearn),
    TResponseTable<TPanelDecFrame>::Command<&TPanelDecFrame::CmLock>(kCmPanelFrameLock),
    TResponseTable<TPanelDecFrame>::CommandRange<&TPanelDecFrame::ForwardToPanel>(
        kCmPanelFrameStructure, kCmPanelFrameSave),
    TResponseTable<TPanelDecFrame>::Command<&TPanelDecFrame::CmOnTop>(kCmPanelFrameOnTop),
};

bool TPanelDecFrame::Find(TEventInfo& info) {
  // The lookup covers this table together with those of TWnd and TDecoratedFrame.
  return FindInTables<TWnd, TDecoratedFrame>(this, Table, info);
}

void StorePanelPlacements(KSModul& root) {
  root.Walk([](KSModul& module) {
    auto* frame = dynamic_cast<TPanelDecFrame*>(module.GetPanelFrame());
    // Every module's stamp is reset first, so only modules whose frame is an open window get a
    // stamp back; modules without a frame keep their stored placement.
    module.SetPanelStamp(0);
    if (frame && frame->IsWindow()) frame->StorePlacement();
  });
}
