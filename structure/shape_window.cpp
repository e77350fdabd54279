// The module box: drawing, click selection, dragging and the box menus.
#include "structure/shape_window.h"

#include <map>

#include "model/catalogue.h"
#include "model/ensemble.h"
#include "model/kind_ids.h"
#include "model/ports.h"
#include "model/smodul.h"
#include "resources/command_ids.h"
#include "resources/picture_ids.h"
#include "resources/structure_menus.h"
#include "structure/port_window.h"
#include "structure/sample_commands.h"
#include "structure/structure_window.h"

namespace {

using TTable = TResponseTable<ShapeWindow>;

// Group-0 kinds with their own box menus.
bool IsTapedeck(int index) {
  // Only meaningful for kGroupProcessing: MenuIdOf tests the group before it calls this and
  // IsSampler.
  return index == kIndexTapedeck1 || index == kIndexTapedeck2 || index == kIndexBeatLoop;
}
// The range from kIndexSamplerLoop to kIndexShuttle is inclusive; kIndexSampler, kIndexSamplerFm
// and kIndexShuttle8 are added singly.
bool IsSampler(int index) {
  return index == kIndexSampler || index == kIndexSamplerFm ||
         (index >= kIndexSamplerLoop && index <= kIndexShuttle) || index == kIndexShuttle8;
}
// MenuIdOf asks this only after the tapedeck, sampler and control tests, so it only decides kinds
// that none of those took.
bool IsMonoKind(int group, int index) {
  if (group == kGroupProcessing) {
    return (index >= kIndexSequencer6 && index <= kIndexSequencer16) ||
           (index >= kIndexVoiceCombiner && index <= kIndexSelectMin) || index == kIndexAudioIn ||
           index == kIndexAudioOut || (index >= kIndexAudioLamp && index <= kIndexEventMeter) ||
           index == kIndexSmoother || index == kIndexEventSmoother;
  }
  if (group == kGroupSources) {
    return index == kSourceSingleTriggerGate || index == kSourceSelGate ||
           (index >= kSourcePitchBend && index <= kSourceSelPolyAftertouch) ||
           (index >= kSourceClock && index <= kSourceNrpn);
  }
  // Every terminal and switch module counts as mono-menu kind, whatever its index.
  return group == kGroupInTerminal || group == kGroupOutTerminal || group == kGroupSwitch;
}
// The comment module and the constant, fader and button sources share the control box menu.
bool IsControlKind(int group, int index) {
  return (group == kGroupProcessing && index == kIndexComment) ||
         (group == kGroupSources &&
          (index == kSourceConstant || index == kSourceFader || index == kSourceButton));
}

// The name's colour: the selection, else the group's.
IColor* NameColor(const KSModul& module) {
  const TStdColors& colors = StdColors();
  // The selection colour outranks every group colour.
  if (module.IsSelected()) return colors.darkRed;
  // Both statics are set on the first call only and reused by every later call and every box.
  static IColor* const teal = colors.darkCyan;
  static IColor* const terminalBlue = CreateColor(0, 64, 128);
  switch (module.GetGroup()) {
    case kGroupMacro:
      return colors.grey;
    case kGroupInstrument:
      return terminalBlue;
    case kGroupInTerminal:
    case kGroupOutTerminal:
      // Terminals take the instrument blue only directly inside an instrument; without a parent,
      // or under any other parent, they are grey.
      return module.GetParent() && module.GetParent()->IsGroup(kGroupInstrument) ? terminalBlue
                                                                                 : colors.grey;
    default:
      return teal;
  }
}

}  // namespace

// Kept for the whole process, like the fonts and colours of the boxes.
IIcn* StructurePicture(int id) {
  // The map is never freed, so cached pictures outlive every box; operator[] inserts a null entry
  // for a new id, which the next step fills.
  static auto* const pictures = new std::map<int, IIcn*>;
  IIcn*& picture = (*pictures)[id];
  if (!picture) {
    picture = CreateIcn();
    // The resource is named by the id in decimal: id 12 loads the resource "12".
    picture->LoadResource(nullptr, StrPrintf("%d", id));
  }
  return picture;
}

IFnt* BoxFont() {
  static IFnt* const font = CreateFnt("MS Sans Serif", 8, 0);
  return font;
}

int BoxTextWidth(const TStr& text) {
  // One draw context shared by every box, used only for measuring; the font is set on each call
  // before the width is taken.
  static IDrawContext* const measure = CreateDrawContext();
  measure->SetFont(BoxFont());
  return measure->GetTextWidth(text);
}

ShapeWindow::ShapeWindow(TStructureWindow& structure, KSModul& module)
    : TWnd(&structure),
      structure(structure),
      module(module),
      layout(BoxLayout(module, BoxTextWidth)) {
  // The position comes from the module and the size from the layout built in the initializer list,
  // which must exist before this body reads it.
  const TPoint place = module.GetBoxPosition();
  Attr.X = place.x;
  Attr.Y = place.y;
  Attr.W = layout.size.cx;
  Attr.H = layout.size.cy;
  SetBkgndColor(Rgb(192, 192, 192));
  // Kinds for which MenuIdOf returns 0 get no context menu.
  if (const int menuId = MenuIdOf(module)) SetContextMenu(menuId);
  // The port windows become children of this box; each side is numbered from 0 in the layout's
  // order, and Relayout finds them again by that number.
  for (int i = 0; i < int(layout.inPorts.size()); ++i)
    new PortWindow(*this, true, i, layout.inPorts[i]);
  for (int i = 0; i < int(layout.outPorts.size()); ++i) {
    new PortWindow(*this, false, i, layout.outPorts[i]);
  }
}

void ShapeWindow::Redraw() {
  // The layout comes first so that the repaint covers the new size.
  Relayout();
  Invalidate();
  // The port windows repaint too, because a port's glyph shows its mute state.
  for (TWindow* child : GetChildren()) child->Invalidate();
}

void ShapeWindow::Relayout() {
  TBoxLayout fresh = BoxLayout(module, BoxTextWidth);
  // When size and every port rectangle are unchanged, only the layout is replaced (for example a
  // new name of the same width) and nothing moves.
  const bool moved = fresh.size != layout.size || fresh.inPorts != layout.inPorts ||
                     fresh.outPorts != layout.outPorts;
  layout = std::move(fresh);
  if (!moved) return;
  // The top-left corner stays put; only width and height follow the new layout.
  SetWindowRect(TRect(Attr.X, Attr.Y, Attr.X + layout.size.cx, Attr.Y + layout.size.cy));
  for (TWindow* child : GetChildren()) {
    auto* port = dynamic_cast<PortWindow*>(child);
    if (!port) continue;
    const int n = port->GetNumber();
    const std::vector<TRect>& places = port->IsIn() ? layout.inPorts : layout.outPorts;
    // A port that came or went makes a new box (KSModul::RebuildBox).
    if (n >= 0 && n < int(places.size())) port->SetWindowRect(places[size_t(n)]);
  }
  // Wires end at port places, so they are updated after the ports moved; the scroll ranges then
  // fit the resized box.
  structure.UpdateWires();
  structure.UpdateScrollBars();
}

int ShapeWindow::MenuIdOf(const KSModul& module) {
  const int group = module.GetGroup();
  const int index = module.GetIndex();
  // The first matching test wins, from the most specific kinds down to the generic processing
  // menu.
  if (group == kGroupMacro) return kBoxMacroMenuId;
  if (group == kGroupInstrument) return kBoxInstrumentMenuId;
  if (group == kGroupProcessing && IsTapedeck(index)) return kBoxTapedeckMenuId;
  if (group == kGroupProcessing && IsSampler(index)) return kBoxSamplerMenuId;
  if (IsControlKind(group, index)) return kBoxControlMenuId;
  if (IsMonoKind(group, index)) return kBoxMonoMenuId;
  // Other processing and source kinds; every other group falls through to 0.
  if (group == kGroupProcessing || group == kGroupSources) return kBoxProcessingMenuId;
  return 0;
}

int ShapeWindow::StatePictureOf(const KSModul& module) {
  // Muted outranks inactive and inactive outranks mono: a muted mono module shows the muted
  // picture.
  if (module.IsMuted()) return kPictureStateMuted;
  if (module.IsInactive()) return kPictureStateInactive;
  if (module.IsMono()) return kPictureStateMono;
  return kPictureStateNormal;
}

void ShapeWindow::Draw(IDrawContext& dc, const TRect&) {
  const TStdColors& colors = StdColors();
  const int w = layout.size.cx;
  const int h = layout.size.cy;
  dc.SetFont(BoxFont());
  // A positive usage replaces the name by its value to one decimal, so 12.34 shows as "12.3" in
  // black.
  const bool usage = module.GetUsage() > 0;
  const TStr text = usage ? StrPrintf("%.1f", double(module.GetUsage())) : layout.name;
  // Centres a 12-pixel text line vertically: a name area 20 high starts the text 4 pixels below
  // its top.
  const int textTop = layout.nameArea.top + (layout.nameArea.Height() - 12) / 2;
  dc.TextCenter(textTop, layout.nameArea, text, usage ? colors.black : NameColor(module),
                colors.none);
  // The raised frame: light top and left, line-coloured bottom and right, a shadow inside.
  dc.MoveTo(0, h - 1);
  dc.LineTo(0, 0, colors.white);
  dc.LineTo(w - 1, 0, colors.white);
  dc.MoveTo(w - 1, 0);
  dc.LineTo(w - 1, h - 1, colors.black);
  dc.LineTo(-1, h - 1, colors.black);
  dc.MoveTo(w - 2, 1);
  dc.LineTo(w - 2, h - 2, colors.grey);
  dc.LineTo(0, h - 2, colors.grey);
  // Drawn only when the layout reserved a place for the state picture.
  if (layout.statePicture) dc.DrawIcon(StructurePicture(StatePictureOf(module)), layout.statePlace);
  // BoxIconOf returns 0 for kinds without a picture.
  if (const int icon = BoxIconOf(module)) dc.DrawIcon(StructurePicture(icon), layout.iconPlace);
}

void ShapeWindow::SelectByClick(bool ctrl) {
  if (ctrl) {
    if (module.IsSelected()) {
      module.Deselect();
    } else {
      module.Select();
    }
  } else if (!module.IsSelected()) {
    structure.DeselectEverything();
    module.Select();
  }
  // Raises the box above overlapping siblings.
  BringToTop();
}

void ShapeWindow::EvLButtonDown(const TPoint& point) {
  // While a wire is being dragged, a click on a box only cancels the wire: no selection change, no
  // box drag.
  if (structure.IsWireDragging()) {
    structure.CancelWireDrag();
    return;
  }
  structure.SetFocus();  // the note keys and the accelerators go to the structure window
  const bool ctrl = GetModifierKeys() & MK_CONTROL;
  SelectByClick(ctrl);
  // A Ctrl-click starts no drag, and neither does a click that left the box unselected; the
  // capture keeps the moves and the release coming here outside the box.
  if (!ctrl && module.IsSelected()) {
    structure.StartBoxDrag(ClientToScreen(point));
    SetCapture();
  }
}

void ShapeWindow::EvMouseMove(const TPoint& point) {
  if (structure.IsBoxDragging()) {
    // Screen coordinates give the structure window one frame of reference, whichever box holds the
    // capture.
    structure.BoxDragTo(ClientToScreen(point));
  } else if (structure.IsWireDragging()) {
    structure.WireDragTo(ClientToScreen(point));
  }
}

void ShapeWindow::EvLButtonUp(const TPoint&) {
  // The capture is released even when no box drag is running.
  ReleaseCapture();
  if (structure.IsBoxDragging()) structure.EndBoxDrag();
}

void ShapeWindow::EvLButtonDblClk(const TPoint&) {
  // A Ctrl double-click only leaves the selection toggles of its two clicks.
  if (GetModifierKeys() & MK_CONTROL) return;
  if (module.IsGroup(kGroupInstrument)) {
    CmPanel();
  } else if (module.IsGroup(kGroupMacro)) {
    CmStructure();
  } else {
    CmProperties();
  }
}

void ShapeWindow::EvRButtonDown(const TPoint&) {
  // The wire drag is cancelled and the box becomes the selection if it was not, so the menu's
  // commands act on it.
  if (structure.IsWireDragging()) structure.CancelWireDrag();
  SelectByClick(false);
  // The check marks are set before the context menu is shown.
  CheckContextMenuItem(kCmBoxMute, module.IsMuted());
  CheckContextMenuItem(kCmBoxMono, module.IsMono());
}

// The box's commands act on the selection through the structure window, which this click
// has made hold this box.
void ShapeWindow::CmMute() {
  structure.CmMute();
}
void ShapeWindow::CmMono() {
  structure.CmMono();
}
void ShapeWindow::CmDelete() {
  structure.CmDelete();  // may delete this box: nothing after it
}
void ShapeWindow::CmCopy() {
  structure.CmCopy();
}
void ShapeWindow::CmCut() {
  structure.CmCut();  // may delete this box: nothing after it
}
void ShapeWindow::CmSaveAs() {
  // Saves this box's module with no audio guard; the table's CeNotAudio range keeps the command
  // disabled for Audio In and Out.
  structure.SaveModuleAs(module);
}
void ShapeWindow::CmStructure() {
  module.OpenStructure();
}

// The box's own panel when it is an instrument, else its instrument's.
void ShapeWindow::CmPanel() {
  module.GetOwnerInstr().OpenPanel();
}

void ShapeWindow::CmProperties() {
  // This box becomes the only selection, so the structure window's CmProperties, which targets a
  // single selected child, opens it.
  structure.DeselectEverything();
  module.Select();
  structure.CmProperties();
}

void ShapeWindow::CeNotAudio(TCommandEnabler& ce) {
  // Enabled for every module but Audio In and Out; the table applies it to the whole id range from
  // kCmBoxDelete to kCmBoxSaveAs.
  ce.Enable(!IsAudioInOut(module));
}
void ShapeWindow::CeMute(TCommandEnabler& ce) {
  ce.SetCheck(module.IsMuted());
}
void ShapeWindow::CeMono(TCommandEnabler& ce) {
  // Enabled only when the module has a descriptor that allows mono switching.
  ce.Enable(module.GetDescriptor() && module.GetDescriptor()->monoSwitchable);
  ce.SetCheck(module.IsMono());
}
void ShapeWindow::CmWav(int id) {
  // The offset from kCmBoxWavImport picks the enum value in its declared order: kCmBoxWavImport +
  // 2 runs Reload.
  RunWavCommand(module, TWavCommand(id - kCmBoxWavImport));
}
void ShapeWindow::CeWav(TCommandEnabler& ce) {
  ce.Enable(IsWavCommandEnabled(module, TWavCommand(ce.GetId() - kCmBoxWavImport)));
}

// The range entries cover every id between their bounds, so they depend on the numeric order of
// the command ids.
const TTable::TEntry ShapeWindow::Table[] = {
    TTable::Command<&ShapeWindow::CmMute>(kCmBoxMute),
    TTable::Enabler<&ShapeWindow::CeMute>(kCmBoxMute),
    TTable::Command<&ShapeWindow::CmMono>(kCmBoxMono),
    TTable::Enabler<&ShapeWindow::CeMono>(kCmBoxMono),
    TTable::Command<&ShapeWindow::CmDelete>(kCmBoxDelete),
    TTable::Command<&ShapeWindow::CmCopy>(kCmBoxCopy),
    TTable::Command<&ShapeWindow::CmCut>(kCmBoxCut),
    TTable::Command<&ShapeWindow::CmSaveAs>(kCmBoxSaveAs),
    TTable::EnablerRange<&ShapeWindow::CeNotAudio>(kCmBoxDelete, kCmBoxSaveAs),
    TTable::Command<&ShapeWindow::CmStructure>(kCmBoxStructure),
    TTable::Command<&ShapeWindow::CmPanel>(kCmBoxPanel),
    TTable::Command<&ShapeWindow::CmProperties>(kCmBoxProperties),
    TTable::CommandRange<&ShapeWindow::CmWav>(kCmBoxWavImport, kCmBoxWavOverwrite),
    TTable::EnablerRange<&ShapeWindow::CeWav>(kCmBoxWavImport, kCmBoxWavOverwrite),
};

bool ShapeWindow::Find(TEventInfo& info) {
  // Looks the event up in this box's table and in the tables reached through TWnd.
  return FindInTables<TWnd>(this, Table, info);
}
