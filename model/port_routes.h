// Following a signal across macros, instruments, terminals and switches.
//
// Only ordinary modules compute anything; the ports of macros and instruments, the terminals
// inside them and switches pass a signal on. These walks find, for an in-port, the out-ports of
// ordinary modules that feed it (backwards), and for an out-port, the in-ports of ordinary
// modules it feeds (forwards), through any number of such steps:
// - a macro's (or instrument's) out-port continues at the in-port of the Out terminal inside
//   that stands for it, a macro's in-port at the out-port of its In terminal;
// - an In terminal's out-port continues at the macro in-port it stands for, an Out terminal's
//   in-port at the macro out-port;
// - a switch's out-port continues at its in-ports, and an in-port of a switch at its out-port.
//
// kLive routes are the ones a signal takes now: a muted macro, terminal or switch, a switch
// input that is switched off or muted, and a switch's muted out-port pass nothing (a muted
// switch, or one whose out-port is muted, counts as a source itself, which its consumers then
// read as silence). kAll routes ignore every mute and switch position: what could carry a
// signal at all (used to keep fan-outs within their capacity).
//
// Structures can loop without any ordinary module (two macros feeding each other through
// their terminals, switches feeding each other). Each walk keeps the ports on its current path
// and ends a branch that comes back to one of them, so a pure loop yields nothing; a port
// reached by two different routes is found once per route.
//
// Internal to the model's port code. User-interface thread, inside an edit bracket.
#pragma once

#include <algorithm>
#include <vector>

#include "model/ports.h"
#include "model/smodul.h"

enum class TRoutes { kLive, kAll };

template <class Found>
class TRouteWalk {
 public:
  TRouteWalk(TRoutes routes, Found& found) : live(routes == TRoutes::kLive), found(found) {}

  // Backwards. found(KOutPort&) returns false to end the whole walk.
  bool SourcesOfIn(KInPort& port) {
    if (!Enter(port)) return true;
    bool go = true;
    for (int i = 0; go && i < port.GetWireCount(); ++i) go = SourcesOfOut(*port.GetWireSource(i));
    Leave();
    return go;
  }

  bool SourcesOfOut(KOutPort& out) {
    if (!Enter(out)) return true;
    const bool go = StepBack(out);
    Leave();
    return go;
  }

  // Forwards. found(KInPort&) for every in-port of an ordinary module reached.
  void ConsumersOfOut(KOutPort& out) {
    if (!Enter(out)) return;
    for (int i = 0; i < out.GetTargetCount(); ++i) ConsumersOfIn(*out.GetTarget(i));
    Leave();
  }

  void ConsumersOfIn(KInPort& port) {
    if (!Enter(port)) return;
    StepForward(port);
    Leave();
  }

 private:
  bool StepBack(KOutPort& out) {
    KSModul& m = out.GetOwner();
    if (m.IsMacroOrInstrument()) {
      KSModul* terminal = out.FindTerminal();
      if (!terminal || (live && (m.IsMuted() || terminal->IsMuted()))) return true;
      KInPort* port = terminal->GetInPort(0);
      return port ? SourcesOfIn(*port) : true;
    }
    if (m.IsInTerminal()) {
      if (live && m.IsMuted()) return true;
      KInPort* port = m.GetParent() ? m.GetParent()->GetInPort(m.GetTerminalNumber()) : nullptr;
      return port ? SourcesOfIn(*port) : true;
    }
    if (m.IsSwitch() && !(live && (m.IsMuted() || out.IsMuted()))) {
      bool go = true;
      for (int i = 0; go && i < m.GetInPortCount(); ++i) {
        KInPort& port = *m.GetInPort(i);
        if (live && (port.IsSwitchedOff() || port.IsMuted())) continue;
        go = SourcesOfIn(port);
      }
      return go;
    }
    return found(out);
  }

  void StepForward(KInPort& port) {
    KSModul& m = port.GetOwner();
    if (m.IsMacroOrInstrument()) {
      KSModul* terminal = port.FindTerminal();
      if (!terminal || (live && (port.IsMuted() || m.IsMuted() || terminal->IsMuted()))) return;
      if (KOutPort* out = terminal->GetOutPort(0)) ConsumersOfOut(*out);
    } else if (m.IsOutTerminal()) {
      KSModul* macro = m.GetParent();
      if (!macro || (live && (m.IsMuted() || macro->IsMuted()))) return;
      if (KOutPort* out = macro->GetOutPort(m.GetTerminalNumber())) ConsumersOfOut(*out);
    } else if (m.IsSwitch()) {
      if (live && (m.IsMuted() || port.IsSwitchedOff() || port.IsMuted())) return;
      for (int i = 0; i < m.GetOutPortCount(); ++i) {
        KOutPort& out = *m.GetOutPort(i);
        if (!(live && out.IsMuted())) ConsumersOfOut(out);
      }
    } else {
      found(port);
    }
  }

  bool Enter(const KPort& port) {
    if (std::find(path.begin(), path.end(), &port) != path.end()) return false;
    path.push_back(&port);
    return true;
  }
  void Leave() { path.pop_back(); }

  const bool live;
  Found& found;
  std::vector<const KPort*> path;
};

// found(KOutPort&) -> bool for every source of `port` (false ends the walk).
template <class Found>
void ForEachSource(KInPort& port, TRoutes routes, Found&& found) {
  TRouteWalk<Found> walk(routes, found);
  walk.SourcesOfIn(port);
}

// found(KOutPort&) -> bool for every out-port of an ordinary module behind `out` (`out`
// itself when its module is ordinary).
template <class Found>
void ForEachSourceOfOut(KOutPort& out, TRoutes routes, Found&& found) {
  TRouteWalk<Found> walk(routes, found);
  walk.SourcesOfOut(out);
}

// found(KInPort&) for every in-port of an ordinary module that `out` feeds.
template <class Found>
void ForEachConsumer(KOutPort& out, TRoutes routes, Found&& found) {
  TRouteWalk<Found> walk(routes, found);
  walk.ConsumersOfOut(out);
}

// found(KInPort&) for every in-port of an ordinary module that a signal reaching `port` gets
// to: `port` itself when its module is ordinary.
template <class Found>
void ForEachConsumerOf(KInPort& port, TRoutes routes, Found&& found) {
  TRouteWalk<Found> walk(routes, found);
  walk.ConsumersOfIn(port);
}

// True for the modules whose in-ports pass a signal on instead of using it.
inline bool PassesOn(const KSModul& m) {
  return m.IsMacroOrInstrument() || m.IsOutTerminal() || m.IsSwitch();
}
