// The edit bracket, the walks that bring the engine up to date with the tree, and mute and
// mono, which change what the engine computes.
//
// Every BeginEdit enters the (recursive) engine lock and raises the replay counter; the
// outermost one also disconnects every in-port from the engine. From then on nothing in the
// engine points at a port or at another module's values, so the tree may change freely: no
// tick runs (the lock is held) and no input pointer or fan-out entry can be left pointing at
// what an edit removes. The outermost EndEdit, still counting as inside the bracket, resolves
// every in-port's sources, runs the live analysis (which also puts the engine entries in tree
// order and connects the in-ports again) and refreshes the runtime values; then the bracket
// closes, the lock is released and the messages the edit raised are shown.
//
// Every BeginEdit takes the lock, not only the outermost: a second thread that opens a bracket
// waits until the first thread's outermost EndEdit, and the nesting count is only ever changed
// by the thread that holds the lock.
#include <cassert>
#include <vector>

#include "base/errors.h"
#include "model/audio_in_out.h"
#include "model/ensemble.h"
#include "model/instr.h"
#include "model/midi_link.h"
#include "model/port_routes.h"
#include "model/ports.h"
#include "model/sample_store.h"
#include "model/smodul.h"
#include "model/views.h"

// Modules read into a scratch module outside the tree have nothing in the engine: their
// brackets do nothing, so a file read does not hold the engine.
bool KSModul::IsScratch() const {
  return owner.IsReadingScratch() && !IsInTree();
}

void KSModul::BeginEdit() {
  if (IsScratch()) return;
  IEngineCore& core = owner.GetEngineCore();
  const int locks = core.LockAudio();
  core.BeginReplay();
  if (owner.EditNesting()++ == 0) {
    owner.SetBracketLockDepth(locks);
    owner.GetRoot().DisconnectInPorts();
  }
}

void KSModul::EndEdit() {
  if (IsScratch()) return;
  int& nesting = owner.EditNesting();
  assert(nesting > 0 && "EndEdit without BeginEdit");
  if (nesting <= 0) return;
  std::vector<TStr> messages;
  // The lock is free once this bracket ends only when the bracket took it first.
  const bool outermost = nesting == 1;
  const bool lockFreed = outermost && owner.GetBracketLockDepth() == 1;
  if (outermost) {
    CloseEdit();
    if (lockFreed) messages = owner.TakeEditMessages();
  }
  --nesting;
  IEngineCore& core = owner.GetEngineCore();
  core.EndReplay();
  core.UnlockAudio();
  for (const TStr& text : messages) ErrorBox(text);
  if (lockFreed) owner.GetSampleStore().LoadPendingFiles();
}

// The closing step of the outermost bracket. The nesting count is still 1: brackets opened
// from here nest without closing again, and setters called from here see an open bracket.
void KSModul::CloseEdit() {
  KSModul& root = owner.GetRoot();
  root.Walk([](KSModul& m) {
    for (int i = 0; i < m.inPortCount; ++i) m.inPorts[i]->ResolveSources();
  });
  root.LiveAnalysis();
  root.RefreshRuntime();
}

// --- Engine walks ------------------------------------------------------------------------

void KSModul::ResolveInPorts() {
  Walk([](KSModul& m) {
    if (PassesOn(m)) return;
    for (int i = 0; i < m.inPortCount; ++i) {
      if (!m.inPorts[i]->IsMuted()) m.inPorts[i]->ConnectToEngine();
    }
  });
}

// Ports of macros, Out terminals and switches hold nothing in the engine; the ports they pass
// on to are ports of ordinary modules, which the walk reaches by themselves.
void KSModul::DisconnectInPorts() {
  Walk([](KSModul& m) {
    if (PassesOn(m)) return;
    for (int i = 0; i < m.inPortCount; ++i) m.inPorts[i]->DisconnectFromEngine();
  });
}

void KSModul::RemoveFromEngine() {
  Walk([](KSModul& m) { m.LeaveEngine(); });
}

void KSModul::AddToEngine() {
  Walk([](KSModul& m) {
    if (m.IsEngineGroup() && !m.IsInactive() && !m.runtime) m.EnterEngine();
  });
}

// Every source pushes its current value again, and every sample module its sample length,
// with the replay counter raised so that nothing triggers: the bracket's disconnects left the
// setters of their destinations at 0.
void KSModul::RefreshRuntime() {
  const TSourceHandlers* handlers = owner.GetSourceHandlers();
  const bool sources = handlers && handlers->sendCtrlValue;
  ISampleStore& buffers = owner.GetSampleStore();
  IEngineCore& core = owner.GetEngineCore();
  core.BeginReplay();
  Walk([handlers, sources, &buffers](KSModul& m) {
    if (!m.runtime) return;
    if (sources && m.IsGroup(kGroupSources)) handlers->sendCtrlValue(m);
    buffers.RefreshBuffers(m);
  });
  core.EndReplay();
}

// A full processing list or an exhausted engine heap leaves the module outside the engine:
// it then has no runtime record, which every caller checks. A source or switch joins its
// instrument's lists, after a key that went up while it was outside has moved it.
bool KSModul::EnterEngine() {
  if (!owner.GetAudioInOut().AddModule(*this)) return false;
  JoinInstrument();
  RunEventSetters();
  return true;
}

void KSModul::JoinInstrument() {
  if (!runtime || !(IsGroup(kGroupSources) || IsGroup(kGroupSwitch))) return;
  TAudioLockGuard lock(owner.GetEngineCore());
  GetInstr().ApplyMissedKeyUp(*this);
  GetInstr().AddSource(*this);
}

void KSModul::LeaveInstrument() {
  if (!runtime || !(IsGroup(kGroupSources) || IsGroup(kGroupSwitch))) return;
  TAudioLockGuard lock(owner.GetEngineCore());
  GetInstr().RememberKeyHeld(*this);
  GetInstr().RemoveSource(*runtime);
}

// Every event in-port's setter once for every voice of the new entry, with 0, so that the
// values the routines read from the state words follow from the inputs.
void KSModul::RunEventSetters() {
  IEngineCore& core = owner.GetEngineCore();
  for (int i = 0; i < inPortCount; ++i) {
    const KInPort& port = *inPorts[i];
    if (!port.IsEvent() || port.GetIndex() < 0) continue;
    const SetterRoutine setter = core.GetSetter(port.GetIndex());
    for (int v = 0; runtime && v < runtime->voices; ++v) setter(runtime, v, 0.0f);
  }
}

void KSModul::LeaveEngine() {
  if (!runtime) return;
  for (int i = 0; i < inPortCount; ++i) {
    if (inPorts[i]->IsConnected()) inPorts[i]->DisconnectFromEngine();
  }
  LeaveInstrument();
  owner.GetAudioInOut().RemoveModule(*this);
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
