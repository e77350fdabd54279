// The live analysis: which modules the engine computes at all.
//
// A module is live when its signal reaches a sink (the Audio Out, a tape deck, BeatLoop), or a
// lamp, meter or MIDI output that is itself fed by a live module; the panel elements that
// make values (switches, Fader, Button) are always live. Everything else is taken out of the
// engine, so that a half-built structure costs nothing.
//
// Every module gets the mark; walking backwards from every sink clears the marks of what feeds
// it (through in-ports that pass a signal, wires whose out-port is not muted or disabled,
// terminals and macro ports). Then each still-marked display is probed: a backward walk that
// clears nothing and succeeds when it meets an unmarked (live) module; it does not go through
// muted modules, modules it already met, or marked modules that have a path to a sink (whose
// fate the sinks decide). A display that succeeds, and everything feeding it, are cleared; the
// probes repeat until a pass clears nothing more. Last every module is settled: a marked one
// becomes inactive and leaves the engine, an unmarked one becomes active and enters it.
//
// The always-live panel elements count as live for the probes: a lamp lit by a Fader or a
// Button, or fed through a switch, is fed by a live module. A probe that succeeds there clears
// the switch and, through its routed input, what feeds it, as it does for any marked module;
// the always-live elements that no display or sink reached are cleared after the probes.
//
// Last the analysis notes why modules stay out where a poly conflict is the cause: from every
// in-port whose only block is a poly conflict, on a live module or on the way to one, the
// modules behind it that stayed inactive learn that port (the nearest one on their way), so
// that the editor can say what stops their signal. An inactive module with no way at all to a
// sink or a display learns that it reaches no output.
//
// The walks stop at unmarked modules (clearing), at modules already probed (probing) and at
// modules that have their reason (noting), so loops of any kind end. Runs in the closing step
// of the outermost edit bracket, under the engine lock, while every in-port is disconnected.
#include <vector>

#include "model/audio_in_out.h"
#include "model/ensemble.h"
#include "model/midi_link.h"
#include "model/port_routes.h"
#include "model/ports.h"
#include "model/smodul.h"

namespace {

// The Audio Out, and what records audio: the tape decks and the BeatLoop.
bool IsSink(const KSModul& m) {
  return m.IsType(kGroupProcessing, kIndexAudioOut) ||
         RecordsAudio(FindKindTraits(m.GetGroup(), m.GetIndex()).buffer);
}

// Lamps, meters and MIDI outputs: live when fed by a live module.
bool IsDisplay(const KSModul& m) {
  return m.IsGroup(kGroupProcessing) && m.GetIndex() >= kIndexAudioLamp &&
         m.GetIndex() <= kIndexMidiOutPitchbend;
}

// Faders, buttons and switches always stay in the engine.
bool IsAlwaysLive(const KSModul& m) {
  return IsPanelElement(m);
}

// The out-port of a wire passes a signal on.
bool Passes(const KOutPort& out) {
  return !out.IsMuted() && !out.IsDisabled();
}

// The in-port would pass a signal on but for its poly conflict.
bool OnlyPolyConflict(const KInPort& port) {
  return port.IsPolyConflict() && !port.IsMuted() && !port.IsDisabled() && !port.IsSwitchedOff();
}

TInactiveReason ConflictAt(const KInPort& port) {
  return TInactiveReason{port.GetOwner().GetId(), port.GetNumber()};
}

}  // namespace

void KSModul::LiveAnalysis() {
  Walk([](KSModul& m) { m.SetFlag(0, kFlagLiveMark, true); });
  Walk([](KSModul& m) {
    if (IsSink(m)) m.ClearLiveMark();
  });
  Walk([](KSModul& m) { m.feedsSink = false; });
  Walk([](KSModul& m) {
    if (IsSink(m)) m.MarkFeeders(&KSModul::feedsSink);
  });
  for (bool cleared = true; cleared;) {
    cleared = false;
    Walk([&](KSModul& display) {
      if (!IsDisplay(display) || !display.IsLiveMarked()) return;
      Walk([](KSModul& m) { m.probed = false; });
      if (!display.Probe(true)) return;
      display.ClearLiveMark();
      cleared = true;
    });
  }
  Walk([](KSModul& m) {
    if (IsAlwaysLive(m) && !m.IsMuted()) m.SetFlag(0, kFlagLiveMark, false);
  });
  Walk([](KSModul& m) { m.Settle(); });
  NoteConflictReasons();
  NoteUnreachedOutputs();

  std::vector<KSModul*> entries;
  Walk([&](KSModul& m) {
    if (m.runtime) entries.push_back(&m);
  });
  owner.GetAudioInOut().OrderEntries(entries);
  owner.SetConnectingPorts(true);
  ResolveInPorts();
  Walk([](KSModul& m) {
    for (int i = 0; !PassesOn(m) && i < m.GetInPortCount(); ++i) {
      if (m.GetInPort(i)->IsMuted()) m.GetInPort(i)->ReleaseHeld();
    }
  });
  owner.SetConnectingPorts(false);
}

// Calls visit(port) for every in-port through which `m` takes its signal (for an In terminal:
// the macro port it stands for) until visit returns true; true when one did.
namespace {

template <class Visit>
bool AnySignalPort(KSModul& m, Visit&& visit) {
  if (m.IsInTerminal()) {
    KInPort* port = m.GetParent() ? m.GetParent()->GetInPort(m.GetTerminalNumber()) : nullptr;
    return port && visit(*port);
  }
  for (int i = 0; i < m.GetInPortCount(); ++i) {
    if (visit(*m.GetInPort(i))) return true;
  }
  return false;
}

// The module a wire from `out` carries the signal of: for a macro's (or instrument's)
// out-port the Out terminal inside that stands for it.
KSModul* SignalSource(KOutPort& out) {
  KSModul& source = out.GetOwner();
  return source.IsMacroOrInstrument() ? out.FindTerminal() : &source;
}

}  // namespace

// Clears this module's mark and, backwards, the marks of everything that feeds it.
void KSModul::ClearLiveMark() {
  if (IsMuted() || !IsLiveMarked()) return;
  SetFlag(0, kFlagLiveMark, false);
  AnySignalPort(*this, [](KInPort& port) {
    ClearThrough(port);
    return false;
  });
}

void KSModul::ClearThrough(KInPort& port) {
  if (port.IsInactive()) return;
  for (int w = 0; w < port.GetWireCount(); ++w) {
    KOutPort& out = *port.GetWireSource(w);
    if (!Passes(out)) continue;
    KSModul& source = out.GetOwner();
    // A macro the signal comes out of counts as live itself.
    if (source.IsMacroOrInstrument() && !source.IsMuted()) {
      source.SetFlag(0, kFlagLiveMark, false);
    }
    if (KSModul* next = SignalSource(out)) next->ClearLiveMark();
  }
}

// True when the backward walk from here meets a live module.
bool KSModul::Probe(bool start) {
  if (IsMuted()) return false;
  if (!IsLiveMarked() || IsAlwaysLive(*this)) return true;
  if (probed) return false;
  probed = true;
  if (!start && feedsSink) return false;
  return AnySignalPort(*this, [](KInPort& port) { return ProbeThrough(port); });
}

bool KSModul::ProbeThrough(KInPort& port) {
  if (port.IsInactive()) return false;
  for (int w = 0; w < port.GetWireCount(); ++w) {
    KOutPort& out = *port.GetWireSource(w);
    if (!Passes(out)) continue;
    KSModul* next = SignalSource(out);
    if (next && next->Probe(false)) return true;
  }
  return false;
}

// Sets `mark`, backwards from here and whatever the mutes and switches, on every module with
// a path to this one.
void KSModul::MarkFeeders(bool KSModul::*mark) {
  if (this->*mark) return;
  this->*mark = true;
  AnySignalPort(*this, [mark](KInPort& port) {
    for (int w = 0; w < port.GetWireCount(); ++w) {
      if (KSModul* next = SignalSource(*port.GetWireSource(w))) next->MarkFeeders(mark);
    }
    return false;
  });
}

// A module the analysis left marked becomes inactive and leaves the engine; an unmarked one
// becomes active and, unless muted, enters it (also when it is live but had no entry: the list
// was full before, or its instrument's voices changed).
void KSModul::Settle() {
  if (IsLiveMarked()) {
    if (IsLiveInactive()) return;
    SetFlag(0, kFlagInactive, true);
    if (!IsMuted()) LeaveEngine();
    RedrawBox();
    return;
  }
  if (IsLiveInactive()) {
    SetFlag(0, kFlagInactive, false);
    RedrawBox();
  }
  if (!IsMuted() && IsEngineGroup() && !runtime) EnterEngine();
}

// Reasons are noted afresh at every analysis, starting at the live modules' in-ports.
void KSModul::NoteConflictReasons() {
  Walk([](KSModul& m) { m.inactiveReason = TInactiveReason(); });
  Walk([](KSModul& m) {
    if (m.IsLiveMarked() || m.IsMuted()) return;
    for (int i = 0; i < m.inPortCount; ++i) {
      KInPort& port = *m.inPorts[i];
      if (OnlyPolyConflict(port)) NoteReasonBehind(port, ConflictAt(port));
    }
  });
}

void KSModul::NoteUnreachedOutputs() {
  Walk([](KSModul& m) { m.feedsOutput = false; });
  Walk([](KSModul& m) {
    if (IsSink(m) || IsDisplay(m)) m.MarkFeeders(&KSModul::feedsOutput);
  });
  Walk([](KSModul& m) { m.inactiveReason.noOutput = m.IsLiveMarked() && !m.feedsOutput; });
}

// An inactive module takes the reason and hands it on backwards; a poly conflict nearer to
// what feeds it is the reason of what lies behind that port.
void KSModul::NoteInactiveReason(const TInactiveReason& reason) {
  if (!IsLiveMarked() || IsMuted() || inactiveReason.IsKnown()) return;
  inactiveReason = reason;
  AnySignalPort(*this, [&reason](KInPort& port) {
    if (OnlyPolyConflict(port)) {
      NoteReasonBehind(port, ConflictAt(port));
    } else if (!port.IsInactive()) {
      NoteReasonBehind(port, reason);
    }
    return false;
  });
}

void KSModul::NoteReasonBehind(KInPort& port, const TInactiveReason& reason) {
  for (int w = 0; w < port.GetWireCount(); ++w) {
    KOutPort& out = *port.GetWireSource(w);
    if (!Passes(out)) continue;
    if (KSModul* next = SignalSource(out)) next->NoteInactiveReason(reason);
  }
}
