// The edit bracket and the walks that bring the engine up to date with the tree, and mute
// and mono, which change what the engine computes.
//
// The outermost BeginEdit takes the engine lock and the outermost EndEdit releases it, so the
// audio thread never runs the processing list while the tree changes. Unlike a count kept for
// the whole process, every BeginEdit takes the (recursive) lock: a second thread that opens a
// bracket waits until the first thread's outermost EndEdit, and the nesting count is only ever
// changed by the thread that holds the lock.
//
// At the outermost end the engine takes in every unmuted module of the engine groups. The
// live analysis, which leaves out modules whose signal reaches no output, and the wiring of
// in-ports to their sources replace this with the wiring.
#include <cassert>

#include "model/audio_in_out.h"
#include "model/ensemble.h"
#include "model/ports.h"
#include "model/smodul.h"
#include "model/views.h"

void KSModul::BeginEdit() {
  owner.GetEngineCore().LockAudio();
  if (owner.EditNesting()++ == 0) owner.GetRoot().DisconnectInPorts();
}

void KSModul::EndEdit() {
  int& nesting = owner.EditNesting();
  assert(nesting > 0 && "EndEdit without BeginEdit");
  if (nesting > 0 && --nesting == 0) {
    KSModul& root = owner.GetRoot();
    root.Walk([](KSModul& m) {
      if (m.IsMuted()) return;
      m.SetFlag(0, kFlagInactive, false);
      if (m.IsEngineGroup() && !m.runtime) m.EnterEngine();
    });
    root.ResolveInPorts();
    root.RefreshRuntime();
  }
  owner.GetEngineCore().UnlockAudio();
}

// In-ports connect to their sources' outputs once wires exist; until then every audio input
// reads the engine's silence and nothing is connected or disconnected.
void KSModul::ResolveInPorts() {}
void KSModul::DisconnectInPorts() {}

void KSModul::RemoveFromEngine() {
  Walk([](KSModul& m) { m.LeaveEngine(); });
}

void KSModul::AddToEngine() {
  Walk([](KSModul& m) {
    if (m.IsEngineGroup() && !m.IsInactive() && !m.runtime) m.EnterEngine();
  });
}

// Sources push their current values and sample buffers refresh themselves; neither exists yet.
void KSModul::RefreshRuntime() {}

// A full processing list or an exhausted engine heap leaves the module outside the engine:
// it then has no runtime record, which every caller checks.
bool KSModul::EnterEngine() {
  return owner.GetAudioInOut().AddModule(*this);
}

void KSModul::LeaveEngine() {
  if (runtime) owner.GetAudioInOut().RemoveModule(*this);
}

// --- Mute --------------------------------------------------------------------------------

void KSModul::Mute() {
  BeginEdit();
  Walk([](KSModul& m) { m.MuteOne(); });
  EndEdit();
}

void KSModul::Unmute() {
  BeginEdit();
  Walk([](KSModul& m) { m.UnmuteOne(); });
  EndEdit();
}

void KSModul::MuteOne() {
  if (IsMuted()) return;
  SetFlag(0, kFlagMute, true);
  if (IsType(kGroupProcessing, kIndexAudioOut)) owner.GetAudioInOut().ResetBuffers();
  LeaveEngine();
  if (IsInTerminal()) {
    if (KInPort* port = parent ? parent->GetInPort(terminalNumber) : nullptr) port->Mute();
    if (outPortCount > 0) outPorts[0]->Mute();
  } else if (IsOutTerminal()) {
    if (KOutPort* port = parent ? parent->GetOutPort(terminalNumber) : nullptr) port->Mute();
    if (inPortCount > 0) inPorts[0]->Mute();
  }
  RedrawBox();
}

void KSModul::UnmuteOne() {
  if (!IsMuted()) return;
  SetFlag(0, kFlagMute, false);
  if (IsEngineGroup() && !IsInactive() && !runtime) EnterEngine();
  if (IsInTerminal()) {
    if (KInPort* port = parent ? parent->GetInPort(terminalNumber) : nullptr) port->Unmute();
    if (outPortCount > 0) outPorts[0]->Unmute();
  } else if (IsOutTerminal()) {
    if (KOutPort* port = parent ? parent->GetOutPort(terminalNumber) : nullptr) port->Unmute();
    if (inPortCount > 0) inPorts[0]->Unmute();
  }
  RedrawBox();
}

// --- Mono and poly -----------------------------------------------------------------------

void KSModul::SetMono() {
  BeginEdit();
  Walk([](KSModul& m) { m.SetMonoOne(true); });
  EndEdit();
}

void KSModul::SetPoly() {
  BeginEdit();
  Walk([](KSModul& m) { m.SetMonoOne(false); });
  EndEdit();
}

void KSModul::SetMonoOne(bool toMono) {
  const ModuleDescriptor* d = GetDescriptor();
  if (!d || !d->monoSwitchable || mono == toMono) return;
  mono = toMono;
  if (runtime) {
    // The entry is made again with the new voice count.
    LeaveEngine();
    EnterEngine();
  }
  for (int i = 0; i < inPortCount; ++i) toMono ? inPorts[i]->SetMono() : inPorts[i]->SetPoly();
  for (int i = 0; i < outPortCount; ++i) toMono ? outPorts[i]->SetMono() : outPorts[i]->SetPoly();
  if (IsInTerminal()) {
    if (KInPort* port = parent ? parent->GetInPort(terminalNumber) : nullptr) {
      toMono ? port->SetMono() : port->SetPoly();
    }
  } else if (IsOutTerminal()) {
    if (KOutPort* port = parent ? parent->GetOutPort(terminalNumber) : nullptr) {
      toMono ? port->SetMono() : port->SetPoly();
    }
  }
  RedrawBox();
}
