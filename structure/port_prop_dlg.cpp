// The port properties dialog.
#include "structure/port_prop_dlg.h"

#include "dialogs/dlg_ctrl.h"
#include "model/catalogue.h"
#include "model/ensemble.h"
#include "model/ports.h"
#include "model/smodul.h"
#include "model/undo.h"
#include "resources/control_ids.h"

namespace {

// The descriptor that decides what may be edited: a macro or instrument port's terminal's.
const PortDescriptor* EditingDescriptor(const KPort& port) {
  // Only port 0 of the terminal's descriptor is consulted, whichever port of the macro this is.
  if (const KSModul* terminal = port.FindTerminal()) {
    const ModuleDescriptor* d = terminal->GetDescriptor();
    const bool terminalIn = terminal->IsInTerminal();
    // An In terminal stands for an in-port of the macro and shows it as its out-port.
    return terminalIn ? OutPortDescriptor(d, 0) : InPortDescriptor(d, 0);
  }
  // Without a terminal, the port's own descriptor decides. It may be null, and the constructor
  // then leaves both Label and Info read-only.
  return port.GetPortDescriptor();
}

}  // namespace

TPortPropDlg::TPortPropDlg(TWindow* parent, KPort& port, bool in)
    : TDlg(parent, kDlgPortProperties), port(port), in(in) {
  SetCaption(CaptionOf(port, in));
  const PortDescriptor* d = EditingDescriptor(port);
  // An unnamed port keeps its label read-only even when the descriptor allows renaming.
  const bool nameEditable = d && d->nameEditable && !port.GetName().IsEmpty();
  const bool infoEditable = d && d->infoEditable;
  label = CreateDlgStr(*this, kIdcPortLabel, nameEditable, port.GetName());
  AddCtrl(label);
  AddCtrl(CreateDlgStr(*this, kIdcPortType, 0, TypeOf(port, in)));
  info = CreateDlgStr(*this, kIdcPortInfo, infoEditable, port.GetInfo());
  AddCtrl(info);
  // Mute is always editable, while Type and Mono are passed 0 and only display.
  mute = CreateDlgBoolean(*this, kIdcPortMute, 1, port.IsMuted());
  AddCtrl(mute);
  const bool mono = port.GetKind() == kMonoAudio || port.GetKind() == kMonoEvent;
  AddCtrl(CreateDlgBoolean(*this, kIdcPortMono, 0, mono));
}

void TPortPropDlg::SetupWindow() {
  TDlg::SetupWindow();
  // The base setup runs first, so the items exist before they are greyed from the flags fixed in
  // the constructor.
  EnableDlgItem(kIdcPortLabel, label->IsEnabled());
  EnableDlgItem(kIdcPortInfo, info->IsEnabled());
}

TStr TPortPropDlg::CaptionOf(const KPort& port, bool in) {
  // An unnamed in-port gives "In - Properties"; a port named "Gate" gives "Gate - Properties".
  if (port.GetName().IsEmpty()) return in ? "In - Properties" : "Out - Properties";
  return port.GetName() + " - Properties";
}

TStr TPortPropDlg::TypeOf(const KPort& port, bool in) {
  if (in) return port.IsAudio() ? "Audio In" : "Event In";
  return port.IsAudio() ? "Audio Out" : "Event/Audio Out";
}

bool TPortPropDlg::LabelChanged() const {
  // A disabled field never counts as changed, so Apply cannot write text the user could not edit.
  return label && label->IsEnabled() && label->IsChanged();
}

bool TPortPropDlg::InfoChanged() const {
  return info && info->IsEnabled() && info->IsChanged();
}

bool TPortPropDlg::HasChanges() const {
  return LabelChanged() || InfoChanged() || (mute && mute->IsChanged());
}

bool TPortPropDlg::Apply() {
  // Checking first means a call with nothing changed neither touches the port nor marks the
  // ensemble modified.
  if (!HasChanges()) return false;
  if (LabelChanged()) port.SetName(label->GetText());
  if (InfoChanged()) port.SetInfo(info->GetText());
  if (mute && mute->IsChanged()) {
    if (mute->GetValue()) {
      port.Mute();
    } else {
      port.Unmute();
    }
  }
  // The owner of the port's owning module is marked modified once, whichever fields changed.
  port.GetOwner().GetOwner().SetModified();
  return true;
}

void RunPortPropDlg(KPort& port, bool in, TWindow* parent) {
  TPortPropDlg dialog(parent, port, in);
  // Cancel, a failed check or an unchanged dialog returns before any undo step is recorded, so no
  // empty step is added.
  if (dialog.Execute() != IDOK || !dialog.IsOk() || !dialog.HasChanges()) return;
  // The step is recorded on the owning module before Apply writes, so undo returns to the state
  // before the change.
  port.GetOwner().GetOwner().AddUndo(kUndoPortProperties, &port.GetOwner(), 0);
  if (dialog.Apply()) port.GetOwner().RedrawBox();
}
