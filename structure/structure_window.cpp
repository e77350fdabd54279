// The structure window: life cycle, wires, selection, the band and the drags, keys, hints.
#include "structure/structure_window.h"

#include <algorithm>

#include "model/ensemble.h"
#include "model/ports.h"
#include "model/settings.h"
#include "model/smodul.h"
#include "model/undo.h"
#include "model/wire.h"
#include "resources/command_ids.h"
#include "resources/structure_menus.h"
#include "shell/hint.h"
#include "structure/port_window.h"
#include "structure/shape_window.h"
#include "structure/structure_geometry.h"
#include "structure/structure_library.h"

namespace {

// Used when the settings hold no "StructBG" value, and returned by GetDefaultBkColor.
constexpr TColorRef kDefaultBkColor = Rgb(176, 192, 208);
constexpr TColorRef kLineColor = Rgb(0, 0, 0);
constexpr TColorRef kHighlightColor = Rgb(255, 0, 0);
// The insert position each module gets back when its window closes.
constexpr TPoint kFirstInsertPosition{8, 8};

// Every structure window open now, for the changes of the shared state.
std::vector<TStructureWindow*>& OpenWindows() {
  // The constructor adds each window here and the destructor removes it, so SetBkColor and
  // SetLibraryFolders reach only live windows.
  static std::vector<TStructureWindow*> windows;
  return windows;
}

TColorRef& BkColorRecord() {
  // Read from the settings once, on the first call. A missing entry reads as -1 and gives the
  // default colour. The destructor writes the colour back.
  static TColorRef color = [] {
    const int stored = ReadRegInt("StructBG", -1);
    return stored == -1 ? kDefaultBkColor : TColorRef(stored);
  }();
  return color;
}

// Notes for a wire drag that ends on a port of the same direction as its origin.
constexpr char kBothInputs[] = "No wire: both ports are inputs.";
constexpr char kBothOutputs[] = "No wire: both ports are outputs.";

// Why the model would refuse a wire from `out` to `in`, as one line; empty when it takes it.
// The ports of one window are siblings', so the wiring rule can refuse only an audio signal
// into an event input and a module feeding itself.
TStr WireRefusal(const KInPort& in, const KOutPort& out) {
  // A refused pair gets its message from the port kinds: an audio output into an event input gets
  // the first text, any other refusal the second.
  if (!in.CanConnect(out)) {
    return out.IsAudio() && in.IsEvent() ? "No wire: an audio output cannot feed an event input."
                                         : "No wire: a module cannot feed its own input.";
  }
  // Only inputs that take more than one wire are counted against KInPort::kMaxWires here.
  if (!in.IsSingleWire() && in.GetWireCount() >= KInPort::kMaxWires) {
    return StrPrintf("No wire: the input holds %d wires already.", KInPort::kMaxWires);
  }
  if (out.GetTargetCount() >= KOutPort::kMaxTargets) {
    return StrPrintf("No wire: the output feeds %d inputs already.", KOutPort::kMaxTargets);
  }
  return TStr();
}

// Turns two corner points, in any order, into a rect whose right and bottom are exclusive: (10, 5)
// and (3, 9) give (3, 5, 11, 10).
TRect Normalised(TPoint a, TPoint b) {
  return TRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1,
               std::max(a.y, b.y) + 1);
}

// A box's rect in client coordinates, from its place and its layout's size.
TRect BoxRect(const ShapeWindow& box) {
  const TPoint place = box.GetPlace();
  const TSize size = box.GetLayout().size;
  return TRect(place.x, place.y, place.x + size.cx, place.y + size.cy);
}

// True when either end of the wire belongs to a module whose id is in `ids`. The box drag uses it
// to hide the wires of the moving boxes.
bool Touches(const KWire& wire, const std::vector<std::uint32_t>& ids) {
  const auto has = [&](const KSModul& m) {
    return std::find(ids.begin(), ids.end(), m.GetId()) != ids.end();
  };
  return has(wire.GetInPort().GetOwner()) || has(wire.GetOutPort().GetOwner());
}

}  // namespace

TStructureWindow::TStructureWindow(TFrameWindow* parent, KSModul& module)
    : IFrameWindow(parent), module(module), mainFrame(parent) {
  SetCaption(module.GetName() + " - Structure");
  // The library pop-ups go into sub-menu 0 before it becomes the context pop-up, so the context
  // menu shows them too.
  menu = TMenu::Load(kStructureMenuId);
  if (menu) {
    InsertLibraryMenus(*menu->GetSubMenu(0));
    SetContextPopup(menu->GetSubMenu(0));
  }
  // The root's window drops the keys of passed-on commands from its table, so those keys reach the
  // main window's table. A window with a frame of its own loads the whole table.
  if (mainFrame) {
    std::vector<TAccelRecord> keys;
    for (const TAccelRecord& key : StructureKeys()) {
      if (!IsPassedOn(key.command)) keys.push_back(key);
    }
    clientKeys = std::make_unique<TAccelTable>(keys);
    SetAccelTable(clientKeys.get());
  } else {
    LoadAccelerators(kStructureAccelId);
  }
  SetBkgndColor(GetBkColor());
  // Registered before it becomes a client, so a colour or library change made from now on reaches
  // it.
  OpenWindows().push_back(this);
  if (mainFrame) {
    mainFrame->SetClientWindow(this);
  } else {
    // A frame of its own opens at the placement the module keeps, with the menu as its bar.
    const TRect place = module.GetStructurePlacement();
    Attr.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    Attr.ExStyle = WS_EX_CLIENTEDGE;
    Attr.X = place.left;
    Attr.Y = place.top;
    Attr.W = place.Width();
    Attr.H = place.Height();
    SetMenu(menu);
  }
}

TStructureWindow::~TStructureWindow() {
  // Unregistered first, so no shared-state change reaches a window that is going away.
  std::erase(OpenWindows(), this);
  WriteRegInt("StructBG", int(GetBkColor()));
  if (!mainFrame) module.SetStructurePlacement(GetPlacement());
  module.SetInsertPosition(kFirstInsertPosition);
  for (int i = 0; i < module.GetChildCount(); ++i) {
    KSModul& child = *module.GetChild(i);
    // Only boxes that belong to this window are cleared; a child whose shape window belongs to
    // another structure window keeps it.
    if (BoxOf(child)) child.SetShapeWindow(nullptr);
  }
}

KEnsemble& TStructureWindow::GetEnsemble() const {
  return module.GetOwner();
}

bool IsAudioInOut(const KSModul& module) {
  return module.IsType(kGroupProcessing, kIndexAudioIn) ||
         module.IsType(kGroupProcessing, kIndexAudioOut);
}

void RegisterStructureResources() {
  RegisterMenuResources(StructureMenus());
  RegisterAccelResources(StructureAccelerators());
}

TStructureWindow* CreateStructureWindow(TFrameWindow* mainFrame, KSModul& module) {
  // A module without a parent is the root: its window becomes the main frame's client. Every other
  // module gets a null parent and so a frame of its own.
  return new TStructureWindow(module.GetParent() ? nullptr : mainFrame, module);
}

void TStructureWindow::Destroy() {
  // Gives up the client place only while it still holds it, so a newer client is not cleared.
  if (mainFrame && mainFrame->GetClientWindow() == this) mainFrame->SetClientWindow(nullptr);
  TWnd::Destroy();
}

void TStructureWindow::CloseWindow(int) {
  // When the module holds this window, the module releases it; otherwise the window destroys
  // itself.
  if (module.GetStructureWindow() == this) {
    module.SetStructureWindow(nullptr);  // destroys this window once its handlers returned
  } else {
    Destroy();
  }
}

void TStructureWindow::SetupWindow() {
  IFrameWindow::SetupWindow();
  // Runs after the base setup, so each box made here finds a handle and CreateShapeWindow creates
  // its window at once.
  for (int i = 0; i < module.GetChildCount(); ++i) module.GetChild(i)->CreateShapeWindow(*this);
  UpdateScrollBars();
}

IShapeWindow* TStructureWindow::CreateShapeWindow(KSModul& child) {
  auto* box = new ShapeWindow(*this, child);
  // The box's window is created only once this window has a handle; SetupWindow makes the boxes of
  // the children present at that time.
  if (GetHandle()) box->Create();
  return box;
}

void TStructureWindow::Refresh() {
  CancelDrags();
  hover = THover();
  for (int i = 0; i < module.GetChildCount(); ++i) {
    KSModul& child = *module.GetChild(i);
    // Children that have no box in this window, such as ones just inserted, get one before the
    // layout.
    if (!BoxOf(child)) child.CreateShapeWindow(*this);
  }
  // The boxes are laid out again because how far a box may widen depends on the boxes beside it.
  RelayoutBoxes();
  SetBkgndColor(GetBkColor());
  UpdateScrollBars();
  Invalidate();
}

// --- Shared state ------------------------------------------------------------------------------

TColorRef TStructureWindow::GetBkColor() {
  return BkColorRecord();
}

void TStructureWindow::SetBkColor(TColorRef color) {
  // The shared record changes first, then every open window repaints in the new colour.
  BkColorRecord() = color;
  for (TStructureWindow* window : OpenWindows()) {
    window->SetBkgndColor(color);
    window->Invalidate();
  }
}

TStr TStructureWindow::GetLibraryFolder(int kind) {
  return ::GetLibraryFolder(kind);
}

void TStructureWindow::SetLibraryFolders(const TStr& instruments, const TStr& macros) {
  ::SetLibraryFolders(instruments, macros);
  for (TStructureWindow* window : OpenWindows()) window->RefreshLibraryMenus();
}

void TStructureWindow::RefreshLibraryMenus() {
  if (!menu) return;
  TMenu& popup = *menu->GetSubMenu(0);
  // Walks from the end, so removing an item does not shift the positions still to visit.
  // InsertLibraryMenus then puts both pop-ups back before "Paste".
  for (int i = popup.GetMenuItemCount() - 1; i >= 0; --i) {
    const TStr text = popup.GetMenuString(i, MF_BYPOSITION);
    if (text == "&Macros" || text == "&Instruments") popup.RemoveMenu(i, MF_BYPOSITION);
  }
  InsertLibraryMenus(popup);
}

TColorRef TStructureWindow::GetDefaultBkColor() {
  return kDefaultBkColor;
}

// --- Boxes and wires ---------------------------------------------------------------------------

ShapeWindow* TStructureWindow::BoxOf(const KSModul& child) const {
  auto* box = dynamic_cast<ShapeWindow*>(child.GetShapeWindow());
  // A child's shape window may belong to another structure window; only a box of this one counts.
  return box && &box->GetStructure() == this ? box : nullptr;
}

bool TStructureWindow::ConnectionPoint(const KPort& port, TPoint& point) const {
  const KSModul& owner = port.GetOwner();
  const ShapeWindow* box = BoxOf(owner);
  if (!box) return false;
  const TBoxLayout& layout = box->GetLayout();
  const bool in = port.IsIn();
  // The port's number selects its rect in the box layout. A number outside the layout gives false
  // rather than an index out of range.
  const int n = in ? owner.PortNumber(static_cast<const KInPort*>(&port))
                   : owner.PortNumber(static_cast<const KOutPort*>(&port));
  const std::vector<TRect>& rects = in ? layout.inPorts : layout.outPorts;
  if (n < 0 || n >= int(rects.size())) return false;
  const TPoint attach = in ? InPortAttach() : OutPortAttach(rects[n].Width());
  const TPoint place = box->GetPlace();
  // Box place plus the port rect's corner plus the attach offset, which for an out-port depends on
  // the rect's width.
  point = TPoint(place.x + rects[n].left + attach.x, place.y + rects[n].top + attach.y);
  return true;
}

std::vector<KWire*> TStructureWindow::PlacedWires() const {
  std::vector<KWire*> wires;
  // Wires are collected at their in-ports only, so each wire appears once. A wire whose
  // UpdatePoints returns false is left out.
  for (int c = 0; c < module.GetChildCount(); ++c) {
    const KSModul& child = *module.GetChild(c);
    for (int p = 0; p < child.GetInPortCount(); ++p) {
      const KInPort& in = *child.GetInPort(p);
      for (int w = 0; w < in.GetWireCount(); ++w) {
        KWire* wire = in.GetWire(w);
        if (wire->UpdatePoints(*this)) wires.push_back(wire);
      }
    }
  }
  return wires;
}

void TStructureWindow::UpdateWires() {
  // Called for its side effect: every wire gets its ends placed again.
  PlacedWires();
  Invalidate();
}

void TStructureWindow::InvalidateWire(const KWire& wire) {
  InvalidateRect(WireInvalidRect(wire));
}

void TStructureWindow::Draw(IDrawContext& dc, const TRect&) {
  // The colours are made once and kept for the process. Hidden wires (those of boxes being
  // dragged) are skipped, and selected wires draw in red.
  static IColor* const line = CreateColor(0, 0, 0);
  static IColor* const highlight = CreateColor(255, 0, 0);
  for (const KWire* wire : PlacedWires()) {
    if (wire->IsHidden()) continue;
    dc.MoveTo(wire->GetInEnd().x, wire->GetInEnd().y);
    dc.LineTo(wire->GetOutEnd().x, wire->GetOutEnd().y, wire->IsSelected() ? highlight : line);
  }
}

TRect TStructureWindow::GetDocumentRect() {
  TRect document;
  for (int i = 0; i < module.GetChildCount(); ++i) {
    if (const ShapeWindow* box = BoxOf(*module.GetChild(i))) {
      const TRect r = BoxRect(*box);
      // The union of all boxes, each grown by 4 on every side: a box at (10, 20) of size 50 × 30
      // adds (6, 16, 64, 54).
      document |= TRect(r.left - 4, r.top - 4, r.right + 4, r.bottom + 4);
    }
  }
  return document;
}

void TStructureWindow::Scrolled() {
  for (int i = 0; i < module.GetChildCount(); ++i) {
    KSModul& child = *module.GetChild(i);
    // Scrolling moved the boxes; each module stores its box's new place before the wires are
    // placed again.
    if (const ShapeWindow* box = BoxOf(child)) child.SetBoxPosition(box->GetPlace());
  }
  UpdateWires();
}

// --- Selection ---------------------------------------------------------------------------------

void TStructureWindow::DeselectEverything() {
  // The whole ensemble is deselected, not only this level. Then the wires here are deselected, and
  // the current instrument is selected again.
  module.GetOwner().GetRoot().DeselectAll();
  for (KWire* wire : PlacedWires()) {
    if (wire->IsSelected()) {
      wire->SetSelected(false);
      InvalidateWire(*wire);
    }
  }
  module.SelectCurrentInstr();
}

void TStructureWindow::SetInsertPosition(const TPoint& point) {
  module.SetInsertPosition(SnapToGrid(point));
}

void TStructureWindow::SelectWiresAt(const TPoint& point) {
  for (KWire* wire : PlacedWires()) {
    const bool was = wire->IsSelected();
    // Repaints a wire only when its selection changed.
    if (wire->SelectAtPoint(point) != was) InvalidateWire(*wire);
  }
}

void TStructureWindow::SelectInBand() {
  const TRect band = Normalised(bandStart, bandEnd);
  for (int i = 0; i < module.GetChildCount(); ++i) {
    KSModul& child = *module.GetChild(i);
    const ShapeWindow* box = BoxOf(child);
    if (!box) continue;
    const TRect r = BoxRect(*box);
    // A box wholly inside the band is selected and a box wholly outside is deselected. A box that
    // only overlaps the band keeps its state. With band (0, 0, 100, 100), a box (10, 10, 50, 50)
    // is selected and (200, 0, 250, 40) deselected.
    if (band.left <= r.left && band.top <= r.top && r.right <= band.right &&
        r.bottom <= band.bottom) {
      child.Select();
    } else if (!r.Overlaps(band)) {
      child.Deselect();
    }
  }
  for (KWire* wire : PlacedWires()) {
    const bool was = wire->IsSelected();
    if (wire->SelectInRect(band) != was) InvalidateWire(*wire);
  }
}

void TStructureWindow::SetBandOverlay() {
  const TRect band = Normalised(bandStart, bandEnd);
  // A dotted frame, replaced at each mouse move.
  SetOverlay({TOverlayShape{TOverlayShape::TKind::Frame, band.TopLeft(), band.BottomRight(),
                            TPen{kLineColor, 1, TPenStyle::Dot}}});
}

// --- Mouse and keys ----------------------------------------------------------------------------

// A click during a wire drag ends it without a wire and then acts as any click here.
void TStructureWindow::EvLButtonDown(const TPoint& point) {
  // The order makes a plain click select only the wire under it: first everything is deselected,
  // then the wires at the point are selected. The capture keeps the band's moves coming outside
  // the window.
  SetFocus();
  CancelWireDrag();
  banding = true;
  bandStart = bandEnd = point;
  SetCapture();
  SetInsertPosition(point);
  DeselectEverything();
  SelectWiresAt(point);
}

void TStructureWindow::EvMouseMove(const TPoint& point) {
  if (banding) {
    bandEnd = point;
    SetBandOverlay();
    SelectInBand();
  } else if (wireDrag.active) {
    // The wire drag takes screen points, because its moves may also come from boxes and ports
    // under the mouse.
    WireDragTo(ClientToScreen(point));
  }
}

void TStructureWindow::EvLButtonUp(const TPoint&) {
  // The button going up only ends the band; wire and box drags end through their own calls.
  if (!banding) return;
  banding = false;
  SetOverlay({});
  ReleaseCapture();
}

void TStructureWindow::EvRButtonDown(const TPoint& point) {
  // A right click cancels every drag before it moves the insert position and clears the selection.
  CancelDrags();
  SetInsertPosition(point);
  DeselectEverything();
}

void TStructureWindow::EvLButtonDblClk(const TPoint&) {
  CmPanel();
}

void TStructureWindow::EvKeyDown(unsigned key, std::uint32_t keyData) {
  // Each key also goes to the ensemble window as a note key before the frame handles it.
  if (IEnsembleWindow* window = GetEnsemble().GetWindow()) window->NoteKey(key, keyData, true);
  IFrameWindow::EvKeyDown(key, keyData);
}

void TStructureWindow::EvKeyUp(unsigned key, std::uint32_t keyData) {
  if (IEnsembleWindow* window = GetEnsemble().GetWindow()) window->NoteKey(key, keyData, false);
  IFrameWindow::EvKeyUp(key, keyData);
}

void TStructureWindow::EvSetFocus() {
  IFrameWindow::EvSetFocus();
  module.SelectCurrentInstr();
}

void TStructureWindow::EvKillFocus() {
  IFrameWindow::EvKillFocus();
  // Losing the focus tells the ensemble window that keys held down will not be released here.
  if (IEnsembleWindow* window = GetEnsemble().GetWindow()) window->NoteKeysLost();
}

// --- Wire drag ---------------------------------------------------------------------------------

KPort* TStructureWindow::WireDragOrigin() const {
  // The origin is found again by module id and port number, so a module deleted during the drag
  // gives null.
  KSModul* owner = GetEnsemble().GetRoot().FindById(wireDrag.moduleId);
  if (!owner) return nullptr;
  return wireDrag.fromIn ? static_cast<KPort*>(owner->GetInPort(wireDrag.port))
                         : owner->GetOutPort(wireDrag.port);
}

void TStructureWindow::StartWireDrag(const KPort& origin) {
  CancelDrags();
  TPoint start;
  // Without a placed box for the origin there is no start point, and no drag starts.
  if (!ConnectionPoint(origin, start)) return;
  const KSModul& owner = origin.GetOwner();
  const bool in = origin.IsIn();
  wireDrag = TWireDrag{true,
                       owner.GetId(),
                       in ? owner.PortNumber(static_cast<const KInPort*>(&origin))
                          : owner.PortNumber(static_cast<const KOutPort*>(&origin)),
                       in,
                       start,
                       start};
  ShowWireDragLine();
}

void TStructureWindow::ShowWireDragLine() {
  SetOverlay({TOverlayShape{TOverlayShape::TKind::Line, wireDrag.start, wireDrag.end,
                            TPen{kLineColor, 1, TPenStyle::Solid}}});
}

void TStructureWindow::WireDragTo(const TPoint& screenPoint) {
  if (!wireDrag.active) return;
  wireDrag.end = ScreenToClient(screenPoint);
  const KPort* origin = WireDragOrigin();
  auto* target = dynamic_cast<PortWindow*>(TWindow::WindowFromPoint(screenPoint));
  // The end snaps to the target port's connection point only when the port faces the other way and
  // the model would accept that pair. Otherwise it follows the mouse.
  if (origin && target && target->IsIn() != wireDrag.fromIn) {
    const KPort& port = target->GetPort();
    const KInPort& in = static_cast<const KInPort&>(wireDrag.fromIn ? *origin : port);
    const KOutPort& out = static_cast<const KOutPort&>(wireDrag.fromIn ? port : *origin);
    TPoint snap;
    if (in.CanConnect(out) && ConnectionPoint(port, snap)) wireDrag.end = snap;
  }
  ShowWireDragLine();
}

void TStructureWindow::CancelWireDrag() {
  if (!wireDrag.active) return;
  wireDrag = TWireDrag();
  SetOverlay({});
}

// A refused wire says why in a note at the mouse; the model's own limit of 20 destinations
// reached through macros is the one refusal it tells itself.
void TStructureWindow::EndWireDragOn(const KPort* target) {
  // The origin and its direction are read before CancelWireDrag resets the drag state.
  KPort* origin = WireDragOrigin();
  const bool fromIn = wireDrag.fromIn;
  CancelWireDrag();
  if (!origin || !target || origin == target) return;
  const bool targetIn = target->IsIn();
  if (targetIn == fromIn) {
    GetHint().ShowNote(fromIn ? kBothInputs : kBothOutputs);
    return;
  }
  auto& in = static_cast<KInPort&>(fromIn ? *origin : const_cast<KPort&>(*target));
  auto& out = static_cast<KOutPort&>(fromIn ? const_cast<KPort&>(*target) : *origin);
  KEnsemble& ensemble = GetEnsemble();
  // Dropping on a port already fed by the origin removes that wire, so the same gesture adds or
  // removes a wire.
  if (in.IsFedBy(out)) {
    ensemble.AddUndo(kUndoRemoveWire, &module, 0);
    out.Disconnect(in);
  } else if (const TStr refusal = WireRefusal(in, out); !refusal.IsEmpty()) {
    GetHint().ShowNote(refusal);
    return;
  } else {
    // The undo step is recorded before Connect and withdrawn when Connect refuses, so a refused
    // wire leaves no step.
    ensemble.AddUndo(kUndoAddWire, &module, 0);
    if (out.Connect(in) != 0) {  // refused; the model told the user
      ensemble.WithdrawUndo();
      return;
    }
  }
  ensemble.SetModified();
  // The in-port's box is redrawn, then the wires of this level are placed again.
  in.GetOwner().RedrawBox();
  UpdateWires();
}

// --- Box drag ----------------------------------------------------------------------------------

void TStructureWindow::StartBoxDrag(const TPoint& screenPoint) {
  CancelDrags();
  // The drag keeps module ids, not boxes. Only selected children with a box in this window move,
  // and their wires are hidden until the drop.
  boxDrag = TBoxDrag{true, {}, screenPoint, TPoint(), screenPoint};
  for (int i = 0; i < module.GetChildCount(); ++i) {
    KSModul& child = *module.GetChild(i);
    if (child.IsSelected() && BoxOf(child)) boxDrag.ids.push_back(child.GetId());
  }
  for (KWire* wire : PlacedWires()) {
    if (Touches(*wire, boxDrag.ids)) {
      wire->SetHidden(true);
      InvalidateWire(*wire);
    }
  }
}

void TStructureWindow::BoxDragTo(const TPoint& screenPoint) {
  if (!boxDrag.active) return;
  boxDrag.mouse = screenPoint;
  // The timer starts once the mouse is beyond an edge. OnTimer stops it when the mouse comes back.
  if (EdgeDirection(ScreenToClient(screenPoint)) != TPoint() && !IsTimerRunning()) {
    StartTimer(kAutoScrollPeriod);
  }
  const TPoint offset(screenPoint.x - boxDrag.start.x, screenPoint.y - boxDrag.start.y);
  // The offset is measured from the start in screen points. An unchanged offset moves nothing and
  // records no undo.
  if (offset == boxDrag.offset) return;
  boxDrag.offset = offset;
  GetEnsemble().AddUndoIfNew(kUndoMoveModules, &module, 0);
  MoveDraggedBoxes();
}

void TStructureWindow::MoveDraggedBoxes() {
  // Each box goes to its module's stored place plus the offset; the stored place itself stays as
  // it was during the drag.
  for (std::uint32_t id : boxDrag.ids) {
    KSModul* child = module.GetOwner().GetRoot().FindById(id);
    ShapeWindow* box = child ? BoxOf(*child) : nullptr;
    if (!box) continue;
    const TPoint from = child->GetBoxPosition();
    box->MoveTo(TPoint(from.x + boxDrag.offset.x, from.y + boxDrag.offset.y));
  }
}

TPoint TStructureWindow::EdgeDirection(const TPoint& clientPoint) const {
  const TRect client = GetClientRect();
  // The right and bottom edges are exclusive: in a client of (0, 0, 200, 100), x = 200 gives 1, x
  // = -3 gives -1 and x = 50 gives 0.
  const auto direction = [](int v, int low, int high) { return v < low ? -1 : v >= high ? 1 : 0; };
  return TPoint(direction(clientPoint.x, client.left, client.right),
                direction(clientPoint.y, client.top, client.bottom));
}

// While a box drag holds the mouse beyond an edge, the view scrolls that way.
void TStructureWindow::OnTimer() {
  // The timer stops when no box drag runs or the mouse is back inside.
  const TPoint direction = boxDrag.active ? EdgeDirection(ScreenToClient(boxDrag.mouse)) : TPoint();
  if (direction == TPoint()) {
    StopTimer();
    return;
  }
  AutoScroll(direction);
}

// Scrolling stores every box's new place in its module, the dragged ones' too: they get back
// the place they started from, moved with the view, and stay under the mouse.
void TStructureWindow::AutoScroll(const TPoint& direction) {
  std::vector<std::pair<KSModul*, TPoint>> dragged;
  for (std::uint32_t id : boxDrag.ids) {
    KSModul* child = module.GetOwner().GetRoot().FindById(id);
    if (child && BoxOf(*child)) dragged.emplace_back(child, child->GetBoxPosition());
  }
  if (dragged.empty()) return;
  // The scroll distance is read from the first dragged box's place before and after the scroll.
  // Scrolling stored every box's place, the moved ones' included, so the dragged modules are reset
  // from their saved places.
  const ShapeWindow& first = *BoxOf(*dragged[0].first);
  const TPoint before = first.GetPlace();
  const TScrollLayout layout = ComputeLayout();
  if (direction.x) EvHScroll(SB_THUMBPOSITION, layout.hInfo.Pos + direction.x * kAutoScrollUnits);
  if (direction.y) EvVScroll(SB_THUMBPOSITION, layout.vInfo.Pos + direction.y * kAutoScrollUnits);
  const TPoint after = first.GetPlace();
  const TPoint delta(after.x - before.x, after.y - before.y);
  if (delta == TPoint()) return;
  // Start and offset shift against each other. With a delta of (-16, 0) and an offset of (30, 0),
  // the offset becomes (46, 0) and the module's place becomes from - 16, so the box stays at from
  // + 30, under the mouse.
  boxDrag.start = TPoint(boxDrag.start.x + delta.x, boxDrag.start.y + delta.y);
  boxDrag.offset = TPoint(boxDrag.offset.x - delta.x, boxDrag.offset.y - delta.y);
  for (auto& [child, from] : dragged)
    child->SetBoxPosition(TPoint(from.x + delta.x, from.y + delta.y));
  MoveDraggedBoxes();
}

void TStructureWindow::EndBoxDrag() {
  if (!boxDrag.active) return;
  // The drag is copied and reset first, so the code below runs with the drag already over.
  const TBoxDrag drag = boxDrag;
  boxDrag = TBoxDrag();
  StopTimer();
  for (std::uint32_t id : drag.ids) {
    KSModul* child = module.GetOwner().GetRoot().FindById(id);
    ShapeWindow* box = child ? BoxOf(*child) : nullptr;
    if (!box) continue;
    // Each dropped box snaps to its drop place, and its module stores that place.
    const TPoint place = SnapDrop(box->GetPlace());
    box->MoveTo(place);
    child->SetBoxPosition(place);
  }
  RelayoutBoxes();
  for (KWire* wire : PlacedWires()) wire->SetHidden(false);
  // Clears the pending undo step that the drag's moves recorded.
  GetEnsemble().ClearPendingUndo();
  UpdateScrollBars();
  Invalidate();
}

void TStructureWindow::RelayoutBoxes() {
  for (int i = 0; i < module.GetChildCount(); ++i) {
    if (ShapeWindow* box = BoxOf(*module.GetChild(i))) box->Redraw();
  }
}

void TStructureWindow::CancelDrags() {
  CancelWireDrag();
  if (banding) {
    banding = false;
    SetOverlay({});
    ReleaseCapture();
  }
  if (boxDrag.active) {
    // A cancelled box drag puts every box back at its module's stored place, which the drag itself
    // never changed except when scrolling.
    boxDrag = TBoxDrag();
    StopTimer();
    for (KWire* wire : PlacedWires()) wire->SetHidden(false);
    for (int i = 0; i < module.GetChildCount(); ++i) {
      KSModul& child = *module.GetChild(i);
      if (ShapeWindow* box = BoxOf(child)) box->MoveTo(child.GetBoxPosition());
    }
    GetEnsemble().ClearPendingUndo();
    Invalidate();
  }
}
