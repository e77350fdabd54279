// KInPort and KOutPort: construction, terminals, mute, mono and names.
//
// The ports of a macro or instrument are made by the terminals inside it; a port and its
// terminal mirror each other's mute, mono and name. Each side acts only when its own state
// really changes, so the mirroring ends after one round.
#include "model/ports.h"

#include "model/smodul.h"
#include "model/views.h"

int KPort::GetNumber() const {
  return in ? owner.PortNumber(static_cast<const KInPort*>(this))
            : owner.PortNumber(static_cast<const KOutPort*>(this));
}

const PortDescriptor* KPort::GetPortDescriptor() const {
  const ModuleDescriptor* d = owner.GetDescriptor();
  if (!d || !d->fixedPorts) return nullptr;
  return in ? InPortDescriptor(d, GetNumber()) : OutPortDescriptor(d, GetNumber());
}

void KPort::InitFromDescriptor(const PortDescriptor& d) {
  kind = d.kind;
  index = d.index;
  name = d.name;
  info = d.help;
}

void KPort::InitFromTerminal(const KSModul& terminal) {
  kind = terminal.GetIndex();
  index = -1;
  name = terminal.GetName();
  info = terminal.GetInfo();
}

KSModul* KPort::FindTerminal() const {
  if (!owner.IsMacroOrInstrument()) return nullptr;
  const int group = in ? kGroupInTerminal : kGroupOutTerminal;
  const int number = GetNumber();
  for (int i = 0; i < owner.GetChildCount(); ++i) {
    KSModul* child = owner.GetChild(i);
    if (child->IsGroup(group) && child->GetTerminalNumber() == number) return child;
  }
  return nullptr;
}

bool KPort::OwnerIsTerminal() const {
  return owner.IsGroup(in ? kGroupOutTerminal : kGroupInTerminal);
}

KSModul* KPort::Follower() const {
  return OwnerIsTerminal() ? &owner : FindTerminal();
}

void KPort::Mute() {
  SetMuted(true);
}
void KPort::Unmute() {
  SetMuted(false);
}

void KPort::SetMuted(bool on) {
  if (IsMuted() == on) return;
  owner.BeginEdit();
  SetFlag(kMuted, on);
  owner.RedrawBox();
  if (KSModul* follower = Follower()) on ? follower->Mute() : follower->Unmute();
  owner.EndEdit();
}

void KPort::SetMono() {
  SetMonoKind(true);
}
void KPort::SetPoly() {
  SetMonoKind(false);
}

void KPort::SetMonoKind(bool toMono) {
  // Instruments fix their terminals to mono when they are inserted; only macros switch.
  const KSModul* macro = OwnerIsTerminal() ? owner.GetParent() : &owner;
  if (!macro || !macro->IsGroup(kGroupMacro)) return;
  const bool poly = IsPoly();
  if (poly != toMono) return;  // already of the wanted kind
  owner.BeginEdit();
  kind = toMono ? (kind == kPolyAudio ? kMonoAudio : kMonoEvent)
                : (kind == kMonoAudio ? kPolyAudio : kPolyEvent);
  if (KSModul* follower = Follower()) toMono ? follower->SetMono() : follower->SetPoly();
  owner.EndEdit();
}

void KPort::SetName(const TStr& text) {
  name = text;
  owner.RedrawBox();
  owner.GetCtrlWnd().UpdateControl();
  if (KSModul* terminal = FindTerminal()) terminal->SetName(text);
}

void KPort::SetInfo(const TStr& text) {
  info = text;
  if (KSModul* terminal = FindTerminal()) terminal->SetInfo(text);
}
