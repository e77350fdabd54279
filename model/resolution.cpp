// Source resolution: which out-ports of ordinary modules really feed an in-port, and whether
// a poly signal reaches a port that cannot take it (a poly conflict).
//
// Resolution runs for every in-port at the end of each outermost edit bracket, before the
// live analysis, and again when a port connects to the engine. The walks are those of
// port_routes.h on their live routes.
#include "model/ensemble.h"
#include "model/instr.h"
#include "model/port_routes.h"
#include "model/ports.h"
#include "model/smodul.h"

namespace {

const char* const kTooManySources = "Too many wires on the inport.";

}  // namespace

KOutPort* KInPort::GetResolvedSource(int i) const {
  return i >= 0 && i < resolvedCount ? resolved[i] : nullptr;
}

bool KInPort::HasResolvedSource(const KOutPort& source) const {
  for (int i = 0; i < resolvedCount; ++i) {
    if (resolved[i] == &source) return true;
  }
  return false;
}

void KInPort::ResolveSources() {
  KSModul& owner = GetOwner();
  if (owner.IsSwitch()) return;
  if (PassesOn(owner)) {
    ForEachConsumerOf(*this, TRoutes::kAll, [](KInPort& consumer) { consumer.ResolveSources(); });
    return;
  }
  CollectSources();
  bool conflict = false;
  for (int i = 0; i < resolvedCount; ++i) conflict = conflict || ConflictsWith(*resolved[i]);
  if (conflict != IsPolyConflict()) {
    SetPolyConflict(conflict);
    owner.RedrawBox();
  }
}

// The sources in wiring order, each route counted; a 21st ends the collection and the user is
// told after the bracket.
void KInPort::CollectSources() {
  resolvedCount = 0;
  ForEachSource(*this, TRoutes::kLive, [this](KOutPort& source) {
    if (resolvedCount == kMaxSources) {
      GetOwner().GetOwner().ShowAfterEdit(kTooManySources);
      return false;
    }
    resolved[resolvedCount++] = &source;
    return true;
  });
  for (int i = resolvedCount; i < kMaxSources; ++i) resolved[i] = nullptr;
}

// A poly source that computes more than one voice feeds this port one voice per voice only
// inside its own instrument, into a poly port of a poly module.
bool KInPort::ConflictsWith(const KOutPort& source) const {
  const KSModul& from = source.GetOwner();
  const KSModul& to = GetOwner();
  if (!source.IsPoly() || from.IsMono() || from.GetInstr().GetVoices() <= 1) return false;
  return &from.GetInstr() != &to.GetInstr() || !IsPoly() || to.IsMono();
}

const KOutPort* KInPort::GetConflictSource() const {
  if (!IsPolyConflict()) return nullptr;
  for (int i = 0; i < resolvedCount; ++i) {
    if (ConflictsWith(*resolved[i])) return resolved[i];
  }
  return nullptr;
}

TPolyCause KInPort::GetPolyCause() const {
  if (!GetConflictSource()) return TPolyCause::kNone;
  if (!IsPoly()) return TPolyCause::kMonoInput;
  if (GetOwner().IsMono()) return TPolyCause::kMonoModule;
  return TPolyCause::kOtherInstrument;
}

void KInPort::SetPolyConflict(bool on) {
  SetFlag(kPolyConflict, on);
}
