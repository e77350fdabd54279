// Wires: connecting and disconnecting ports, the limits, renumbering and making the wires of
// a loaded structure.
//
// An in-port keeps, per wire, the wire, its source out-port and the source's place among the
// siblings (module number, port number) that its record stores; the out-port keeps its
// targets and their wires in wiring order. Both ends always agree: a wire is linked and
// unlinked at both ends in one step, and a port that is destroyed unlinks all of its wires,
// so no port ever points at a port that is gone. Two ports are joined by one wire at most (a
// second one would call the setter twice per event and count twice toward the limits).
#include <cassert>

#include "model/ensemble.h"
#include "model/port_routes.h"
#include "model/ports.h"
#include "model/smodul.h"
#include "model/wire.h"

namespace {

// The user's messages for the limits (their texts differ by the final period).
const char* const kTooManyTargets = "Too many wires on the inport";
const char* const kTooManyWires = "Too many wires on the inport.";

// Event destinations `source` would feed through every route, whatever the mute and switch
// states: what its fan-out list could ever have to hold.
int PossibleDestinations(KOutPort& source) {
  int count = 0;
  ForEachConsumer(source, TRoutes::kAll, [&](KInPort& consumer) {
    if (consumer.IsEvent()) ++count;
  });
  return count;
}

// True when the wire from `out` into `in` lets some ordinary module's event output behind
// `out` feed more destinations than its fan-out list holds.
bool FanOutOverflows(KOutPort& out, KInPort& in) {
  bool feedsEvents = false;
  ForEachConsumerOf(in, TRoutes::kAll,
                    [&](KInPort& consumer) { feedsEvents = feedsEvents || consumer.IsEvent(); });
  if (!feedsEvents) return false;
  bool overflows = false;
  ForEachSourceOfOut(out, TRoutes::kAll, [&](KOutPort& source) {
    overflows = source.IsEvent() && PossibleDestinations(source) > kMaxFanOut;
    return !overflows;
  });
  return overflows;
}

}  // namespace

// --- Ends of a wire ----------------------------------------------------------------------

KInPort::~KInPort() {
  if (connected) DisconnectFromEngine();
  RemoveAllWires();
}

KOutPort::~KOutPort() {
  while (targetCount > 0) {
    KWire* wire = targetWires[targetCount - 1];
    KInPort& in = wire->GetInPort();
    if (in.IsConnected()) in.DisconnectFromEngine();
    in.UnlinkWire(in.IndexOfWire(*wire));
    RemoveTarget(*wire);
    delete wire;
  }
}

KInPort* KOutPort::GetTarget(int i) const {
  return i >= 0 && i < targetCount ? targets[i] : nullptr;
}

KWire* KOutPort::GetTargetWire(int i) const {
  return i >= 0 && i < targetCount ? targetWires[i] : nullptr;
}

void KOutPort::InsertTarget(KInPort& in, KWire& wire, int position) {
  assert(targetCount < kMaxTargets);
  if (position < 0 || position > targetCount) position = targetCount;
  for (int i = targetCount; i > position; --i) {
    targets[i] = targets[i - 1];
    targetWires[i] = targetWires[i - 1];
  }
  targets[position] = &in;
  targetWires[position] = &wire;
  ++targetCount;
}

int KOutPort::RemoveTarget(const KWire& wire) {
  for (int i = 0; i < targetCount; ++i) {
    if (targetWires[i] != &wire) continue;
    for (int j = i; j + 1 < targetCount; ++j) {
      targets[j] = targets[j + 1];
      targetWires[j] = targetWires[j + 1];
    }
    --targetCount;
    targets[targetCount] = nullptr;
    targetWires[targetCount] = nullptr;
    return i;
  }
  return -1;
}

bool KInPort::IsSingleWire() const {
  return IsAudio() || GetOwner().IsOutTerminal();
}

bool KInPort::IsFedBy(const KOutPort& out) const {
  return FindWire(out) >= 0;
}

int KInPort::FindWire(const KOutPort& out) const {
  for (int i = 0; i < wireCount; ++i) {
    if (sources[i] == &out) return i;
  }
  return -1;
}

int KInPort::IndexOfWire(const KWire& wire) const {
  for (int i = 0; i < wireCount; ++i) {
    if (wires[i] == &wire) return i;
  }
  return -1;
}

void KInPort::LinkWire(KOutPort& out, KWire* wire, int targetPosition) {
  assert(wireCount < kMaxWires);
  wires[wireCount] = wire;
  sources[wireCount] = &out;
  ++wireCount;
  out.InsertTarget(*this, *wire, targetPosition);
  RenumberWires();
}

KWire* KInPort::UnlinkWire(int i) {
  if (!InRange(i)) return nullptr;
  KWire* wire = wires[i];
  for (int j = i; j + 1 < wireCount; ++j) {
    wires[j] = wires[j + 1];
    sources[j] = sources[j + 1];
  }
  --wireCount;
  wires[wireCount] = nullptr;
  sources[wireCount] = nullptr;
  RenumberWires();
  return wire;
}

void KInPort::RenumberWires() {
  const KSModul* parent = GetOwner().GetParent();
  for (int i = 0; i < kMaxWires; ++i) {
    const KOutPort* source = i < wireCount ? sources[i] : nullptr;
    childNumbers[i] = source && parent ? parent->ChildNumber(&source->GetOwner()) : -1;
    outNumbers[i] = source ? source->GetNumber() : -1;
  }
  pendingCount = 0;
}

// --- Connecting --------------------------------------------------------------------------

bool KInPort::CanConnect(const KOutPort& out) const {
  const KSModul& self = GetOwner();
  const KSModul& other = out.GetOwner();
  if (out.IsAudio() && IsEvent()) return false;
  if (&self == &other) return false;
  return self.GetParent() && self.GetParent() == other.GetParent();
}

int KInPort::Connect(KOutPort& out) {
  KSModul& owner = GetOwner();
  owner.BeginEdit();
  const bool made = AddWire(out);
  owner.EndEdit();
  return made ? 0 : 1;
}

void KInPort::Disconnect(KOutPort& out) {
  KSModul& owner = GetOwner();
  owner.BeginEdit();
  RemoveWire(out);
  owner.EndEdit();
}

bool KInPort::HasRoomFor(const KOutPort& out) const {
  KEnsemble& ensemble = GetOwner().GetOwner();
  if (!IsSingleWire() && wireCount >= kMaxWires) {
    ensemble.ShowAfterEdit(kTooManyWires);
    return false;
  }
  if (out.GetTargetCount() >= KOutPort::kMaxTargets) {
    ensemble.ShowAfterEdit(kTooManyTargets);
    return false;
  }
  return true;
}

bool KInPort::AddWire(KOutPort& out) {
  if (!CanConnect(out)) return false;
  if (IsFedBy(out)) return true;  // already wired: one wire per pair of ports
  KWire* old = IsSingleWire() && wireCount > 0 ? wires[0] : nullptr;
  if (!HasRoomFor(out)) return false;
  DisconnectFromEngine();
  // The old wire of a one-wire port steps aside only while the new one is checked.
  int oldPosition = -1;
  if (old) {
    oldPosition = old->GetOutPort().RemoveTarget(*old);
    UnlinkWire(0);
  }
  auto* wire = new KWire(*this, out);
  LinkWire(out, wire, KOutPort::kMaxTargets);
  if (FanOutOverflows(out, *this)) {
    out.RemoveTarget(*wire);
    delete UnlinkWire(IndexOfWire(*wire));
    if (old) LinkWire(old->GetOutPort(), old, oldPosition);
    GetOwner().GetOwner().ShowAfterEdit(kTooManyTargets);
    return false;
  }
  delete old;
  return true;
}

void KInPort::RemoveWire(KOutPort& out) {
  const int i = FindWire(out);
  if (i < 0) return;
  DisconnectFromEngine();
  KWire* wire = UnlinkWire(i);
  out.RemoveTarget(*wire);
  delete wire;
  ConnectToEngine();
  if (wireCount == 0 && IsPolyConflict()) {
    SetPolyConflict(false);
    GetOwner().RedrawBox();
  }
}

void KInPort::RemoveAllWires() {
  while (wireCount > 0) {
    KWire* wire = UnlinkWire(wireCount - 1);
    wire->GetOutPort().RemoveTarget(*wire);
    delete wire;
  }
}

// --- Loaded wires ------------------------------------------------------------------------

int KInPort::MakePendingWires() {
  const int pairs = pendingCount;
  int childOf[kMaxWires];
  int portOf[kMaxWires];
  for (int i = 0; i < pairs; ++i) {
    childOf[i] = childNumbers[i];
    portOf[i] = outNumbers[i];
  }
  pendingCount = 0;
  RenumberWires();
  const KSModul* parent = GetOwner().GetParent();
  int dropped = 0;
  for (int i = 0; i < pairs; ++i) {
    KSModul* sibling = parent ? parent->GetChild(childOf[i]) : nullptr;
    KOutPort* out = sibling ? sibling->GetOutPort(portOf[i]) : nullptr;
    if (out && IsFedBy(*out)) continue;  // a repeated pair is the wire made already
    const bool fits = out && CanConnect(*out) && wireCount < (IsSingleWire() ? 1 : kMaxWires) &&
                      out->GetTargetCount() < KOutPort::kMaxTargets;
    if (!fits) {
      ++dropped;
      continue;
    }
    auto* wire = new KWire(*this, *out);
    LinkWire(*out, wire, KOutPort::kMaxTargets);
    // As when the user wires: no event source may come to feed more destinations than its
    // fan-out list holds (the wires of inner levels are made first, so the last wire of
    // such a route is the one found here).
    if (FanOutOverflows(*out, *this)) {
      out->RemoveTarget(*wire);
      delete UnlinkWire(IndexOfWire(*wire));
      ++dropped;
    }
  }
  return dropped;
}

int KSModul::RebuildChildWires() {
  BeginEdit();
  int dropped = 0;
  for (int c = 0; c < childCount; ++c) {
    KSModul& child = *children[c];
    for (int i = 0; i < child.inPortCount; ++i) dropped += child.inPorts[i]->MakePendingWires();
  }
  EndEdit();
  return dropped;
}

void KSModul::RenumberChildWires() {
  for (int c = 0; c < childCount; ++c) {
    KSModul& child = *children[c];
    for (int i = 0; i < child.inPortCount; ++i) {
      if (child.inPorts[i]->pendingCount == 0) child.inPorts[i]->RenumberWires();
    }
  }
}

void KSModul::UnlinkOutsideWires() {
  for (int i = 0; i < inPortCount; ++i) inPorts[i]->RemoveAllWires();
  for (int i = 0; i < outPortCount; ++i) {
    KOutPort& out = *outPorts[i];
    while (out.GetTargetCount() > 0) out.GetTarget(0)->RemoveWire(out);
  }
}
