// The port windows: glyph and label, wire dragging, the port menus and Create Control.
#include "structure/port_window.h"

#include "engine/engine_face.h"
#include "model/catalogue.h"
#include "model/ensemble.h"
#include "model/kind_ids.h"
#include "model/ports.h"
#include "model/smodul.h"
#include "model/undo.h"
#include "resources/command_ids.h"
#include "resources/picture_ids.h"
#include "resources/structure_menus.h"
#include "structure/port_prop_dlg.h"
#include "structure/shape_window.h"
#include "structure/structure_window.h"

namespace {

using TTable = TResponseTable<PortWindow>;

// Create Control places the control this far left of the box.
constexpr int kControlOffset = 96;

// The name Create Control gives the control.
TStr ControlName(const KInPort& port, const PortDescriptor* d) {
  const KSModul& owner = port.GetOwner();
  if (owner.IsMacroOrInstrument() || owner.IsSwitch()) return port.GetName();
  if (owner.IsOutTerminal()) return owner.GetName();
  return d && d->longName ? TStr(d->longName) : port.GetName();
}

}  // namespace

PortWindow::PortWindow(ShapeWindow& box, bool in, int number, const TRect& place)
    : TWnd(&box), box(box), in(in), number(number) {
  Attr.X = place.left;
  Attr.Y = place.top;
  Attr.W = place.Width();
  Attr.H = place.Height();
  SetBkgndColor(Rgb(192, 192, 192));
  SetContextMenu(in ? kInPortMenuId : kOutPortMenuId);
}

KPort& PortWindow::GetPort() const {
  KSModul& module = box.GetModule();
  return in ? static_cast<KPort&>(*module.GetInPort(number)) : *module.GetOutPort(number);
}

TStructureWindow& PortWindow::Structure() const {
  return box.GetStructure();
}

int PortWindow::GlyphOf(const KPort& port, bool in) {
  const bool inactive = in ? static_cast<const KInPort&>(port).IsInactive()
                           : static_cast<const KOutPort&>(port).IsDisabled();
  if (port.IsMuted()) return in ? kPictureInMuted : kPictureOutMuted;
  if (inactive) return in ? kPictureInInactive : kPictureOutInactive;
  return in ? kPictureInNormal : kPictureOutNormal;
}

void PortWindow::Draw(IDrawContext& dc, const TRect& rect) {
  const KPort& port = GetPort();
  const TStr& label = port.GetName();
  const int glyphX = in ? 0 : Attr.W - 10;
  dc.DrawIcon(StructurePicture(GlyphOf(port, in)), TPoint(glyphX, 0));
  if (!label.IsEmpty()) {
    dc.SetFont(BoxFont());
    const TRect area = in ? TRect(10, 0, Attr.W, Attr.H) : TRect(0, 0, Attr.W - 10, Attr.H);
    dc.TextCenter(2, area, label, StdColors().black, StdColors().none);
  } else if (in && port.IsEvent()) {
    (void)rect;
    dc.DrawIcon(StructurePicture(kPictureEventMark), TPoint(0, 0));
  }
}

void PortWindow::EvLButtonDown(const TPoint&) {
  if (Structure().IsWireDragging()) {
    Structure().EndWireDragOn(&GetPort());
    return;
  }
  Structure().StartWireDrag(GetPort());
}

void PortWindow::EvMouseMove(const TPoint& point) {
  if (Structure().IsWireDragging()) Structure().WireDragTo(ClientToScreen(point));
}

// A release over another port ends the drag there, anywhere else but this port without a
// wire; over this port (a click) the drag goes on, to end at the next click.
void PortWindow::EvLButtonUp(const TPoint& point) {
  if (!Structure().IsWireDragging()) return;
  auto* target = dynamic_cast<PortWindow*>(TWindow::WindowFromPoint(ClientToScreen(point)));
  if (target == this) return;
  if (target) {
    Structure().EndWireDragOn(&target->GetPort());
  } else {
    Structure().CancelWireDrag();
  }
}

void PortWindow::EvLButtonDblClk(const TPoint&) {
  Structure().CancelWireDrag();
  CmProperties();
}

void PortWindow::EvRButtonDown(const TPoint&) {
  if (Structure().IsWireDragging()) Structure().EndWireDragOn(&GetPort());
  CheckContextMenuItem(kCmPortMute, GetPort().IsMuted());
}

void PortWindow::CmWire() {
  Structure().StartWireDrag(GetPort());
}

// A step of its own with undo for all commands; the ensemble counts as changed all the same.
void PortWindow::CmMute() {
  KPort& port = GetPort();
  KEnsemble& ensemble = box.GetModule().GetOwner();
  ensemble.AddUndo(port.IsMuted() ? kUndoUnmutePort : kUndoMutePort, &box.GetModule(), 0);
  if (port.IsMuted()) {
    port.Unmute();
  } else {
    port.Mute();
  }
  ensemble.SetModified();
  Invalidate();
}

void PortWindow::CmProperties() {
  RunPortPropDlg(GetPort(), in, &box.GetStructure());
}

void PortWindow::CmCreateControl() {
  const TPoint place(box.GetPlace().x - kControlOffset, box.GetPlace().y + Attr.Y);
  KSModul& module = box.GetModule();
  TStructureWindow& structure = Structure();
  structure.DeselectEverything();
  KInPort* port = module.GetInPort(number);
  if (!port) return;
  KEnsemble& ensemble = module.GetOwner();
  ensemble.AddUndo(kUndoCreateControl, &module, 0);
  if (CreateControlFor(*port, place)) {
    ensemble.SetModified();
  } else {
    ensemble.WithdrawUndo();
  }
  // The box may have been rebuilt: nothing of this window after this point.
}

void PortWindow::CeCreateControl(TCommandEnabler& ce) {
  const PortDescriptor* d = GetPort().GetPortDescriptor();
  ce.Enable(d && d->valueCode >= kValueLevelDb && d->valueCode <= kValueSwitch);
}

void PortWindow::CeMute(TCommandEnabler& ce) {
  ce.SetCheck(GetPort().IsMuted());
}

const TTable::TEntry PortWindow::Table[] = {
    TTable::Command<&PortWindow::CmCreateControl>(kCmPortCreateControl),
    TTable::Enabler<&PortWindow::CeCreateControl>(kCmPortCreateControl),
    TTable::Command<&PortWindow::CmWire>(kCmPortWire),
    TTable::Command<&PortWindow::CmMute>(kCmPortMute),
    TTable::Enabler<&PortWindow::CeMute>(kCmPortMute),
    TTable::Command<&PortWindow::CmProperties>(kCmPortProperties),
};

bool PortWindow::Find(TEventInfo& info) {
  return FindInTables<TWnd>(this, Table, info);
}

KSModul* CreateControlFor(KInPort& port, TPoint insertPosition) {
  const PortDescriptor* d = port.GetPortDescriptor();
  if (!d) return nullptr;
  const int code = d->valueCode;
  const bool fader = code == kValueLevelDb || code == kValuePlain;
  const bool button = code >= kValueClock && code <= kValueSwitch;
  if (!fader && !button) return nullptr;
  KSModul& parent = *port.GetOwner().GetParent();
  parent.SetInsertPosition(insertPosition);
  KSModul* control = parent.InsertModule(kGroupSources, fader ? kSourceFader : kSourceButton,
                                         kPlaceAtNewChild, false);
  if (!control) return nullptr;  // refused (a full level): nothing changed
  control->GetOutPort(0)->Connect(port);
  control->SetName(ControlName(port, d));
  if (fader) {
    SetCtrlRange(*control, d->minimum, 0, d->maximum, 127, d->step);
  } else {
    SetCtrlRange(*control, d->minimum, 63, d->maximum, 64, 0.0);
  }
  SetCtrlValue(*control, d->defaultValue);
  control->SetCtrlStyle(code);
  // Named after the port, the box may be wider: it finds its room again from the place asked
  // for, in a box measured anew.
  control->SetBoxPosition(parent.FreeBoxSpot(*control, insertPosition));
  if (IStructureWindow* window = parent.GetStructureWindow()) {
    control->CreateShapeWindow(*window);
    window->Refresh();
  }
  return control;
}
