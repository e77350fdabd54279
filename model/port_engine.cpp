// What the in-ports hand to the engine: input pointers of audio in-ports and the fan-out lists
// through which event sources reach their destinations' setters.
//
// The engine lock is held throughout (every caller is inside an edit bracket). Ports connect
// only in the closing step of the outermost bracket; everything else in a bracket happens
// while every in-port is disconnected, so that modules can leave the engine and ports can be
// deleted without any input pointer or fan-out entry pointing at them.
#include <algorithm>
#include <utility>
#include <vector>

#include "model/audio_in_out.h"
#include "model/ensemble.h"
#include "model/port_routes.h"
#include "model/ports.h"
#include "model/setter_ids.h"
#include "model/smodul.h"

namespace {

const char* const kTooManyDestinations = "Too many wires on the inport";

bool IsAudioOut(const KSModul& m) {
  return m.IsType(kGroupProcessing, kIndexAudioOut);
}

// The gate of the MIDI "Note" module, whose note sounds on the receiving device until the gate
// falls, and the gates of the envelopes, which sustain until it falls. The zeros of the
// bracket's disconnects do not reach them (the MIDI-out setters are silent while a bracket is
// open, and the envelopes pass over replayed values), so a gate left without a live source, or
// without one of the sources that fed it, says so once more in the step that connects the
// ports, where these setters act.
bool HoldsWhileOn(const KInPort& port) {
  // The envelope gate setters: AR/ADSR/ADBR, DR/DSR/DBR, the test envelope.
  constexpr int kEnvelopeGates[] = {kSetEnvelopeGate, kSetDecayEnvelopeGate, kSetTestModuleGate};
  if (!port.IsEvent()) return false;
  return port.GetOwner().IsType(kGroupProcessing, kIndexMidiOutNote) ||
         std::ranges::find(kEnvelopeGates, port.GetIndex()) != std::end(kEnvelopeGates);
}

}  // namespace

// --- In-ports ----------------------------------------------------------------------------

void KInPort::ConnectToEngine() {
  KSModul& owner = GetOwner();
  if (!owner.GetOwner().IsConnectingPorts() || owner.IsSwitch()) return;
  if (PassesOn(owner)) {
    ForEachConsumerOf(*this, TRoutes::kAll, [](KInPort& consumer) {
      if (!consumer.IsMuted()) consumer.ConnectToEngine();
    });
    return;
  }
  if (connected) DisconnectFromEngine();
  ResolveSources();
  if (IsPolyConflict()) {
    for (int i = 0; i < resolvedCount; ++i) {
      if (resolved[i]->GetKind() == kPolyEvent) resolved[i]->UnregisterEvents(*this);
    }
  }
  // A port that nothing feeds leaves its entry alone: its inputs read SilentValue and its
  // setter has run with 0 since the module entered the engine (or since the bracket's
  // disconnect). Only what a module holds while the input is on is let go.
  if (!owner.GetRuntime()) {
    liveSources.clear();  // what it held ended when it left the engine
    return;
  }
  if (resolvedCount == 0) {
    ReleaseHeld();
    return;
  }
  connected = true;
  const KOutPort* feed = nullptr;
  const bool holds = HoldsWhileOn(*this);
  std::vector<TLiveSource> live;
  bool fed = false;
  for (int i = 0; i < resolvedCount; ++i) {
    KOutPort& source = *resolved[i];
    const KSModul& from = source.GetOwner();
    const bool silent = IsInactive() || source.IsMuted() || source.IsDisabled() ||
                        from.IsInactive() || !from.GetRuntime();
    if (silent) continue;
    fed = true;
    if (holds) live.push_back({from.GetId(), source.GetNumber()});
    if (IsEvent()) {
      source.RegisterEvents();
    } else {
      feed = &source;
    }
  }
  if (!fed) {
    ReleaseHeld();
  } else if (holds) {
    KeepLiveSources(std::move(live));
  }
  if (IsAudio()) {
    PointInputs(feed);
    if (IsAudioOut(owner) && !IsDisabled())
      owner.GetOwner().GetAudioInOut().EnableOutput(GetIndex() + 1);
  }
}

void KInPort::DisconnectFromEngine() {
  KSModul& owner = GetOwner();
  if (owner.IsSwitch()) return;
  if (PassesOn(owner)) {
    ForEachConsumerOf(*this, TRoutes::kAll,
                      [](KInPort& consumer) { consumer.DisconnectFromEngine(); });
    return;
  }
  if (connected && owner.GetRuntime()) {
    if (IsEvent()) {
      for (int i = 0; i < resolvedCount; ++i) resolved[i]->UnregisterEvents(*this);
      CallSetterWithZero();
    } else {
      PointInputs(nullptr);
      if (IsAudioOut(owner) && !IsDisabled()) {
        owner.GetOwner().GetAudioInOut().DisableOutput(GetIndex() + 1);
      }
    }
  }
  connected = false;
  // While disconnected the port keeps no pointer to another port.
  for (int i = 0; i < resolvedCount; ++i) resolved[i] = nullptr;
  resolvedCount = 0;
}

// Every voice's input slot at `source`'s output (voice by voice from a poly port of a module
// that computes several voices, else its voice 0), or at SilentValue without a source. Slots
// and words outside the entries' blocks are left alone.
void KInPort::PointInputs(const KOutPort* source) {
  CtrlSourceRec* record = GetOwner().GetRuntime();
  const int slot = GetIndex();
  if (!record || !record->inputs || slot < 0 || slot >= record->audioInputs) return;
  const CtrlSourceRec* from = source ? source->GetOwner().GetRuntime() : nullptr;
  const int word = source ? source->GetIndex() : -1;
  const bool usable = from && from->state && word >= 0 && word < from->stateValues;
  // Only a poly port keeps a value per voice; the mono outputs of poly modules (the voice
  // combiners, Select Max/Min, sample lengths) keep theirs in voice 0.
  const bool perVoice = usable && from->voices > 1 && source->IsPoly();
  for (int v = 0; v < record->voices; ++v) {
    float* value = record->silentValue;
    if (usable) value = &from->state[perVoice && v < from->voices ? v : 0][word];
    record->inputs[v][slot] = value;
  }
  record->engine->InputsChanged();
}

void KInPort::ReleaseHeld() {
  liveSources.clear();
  if (HoldsWhileOn(*this) && GetOwner().GetOwner().IsConnectingPorts()) CallSetterWithZero();
}

// A source added beside the old ones leaves the held note to whichever falls first; a source
// gone would leave it to the others, or to none that ever falls.
void KInPort::KeepLiveSources(std::vector<TLiveSource> live) {
  const bool lost = std::ranges::any_of(liveSources, [&](const TLiveSource& old) {
    return std::ranges::find(live, old) == live.end();
  });
  if (lost) ReleaseHeld();
  liveSources = std::move(live);
}

void KInPort::CallSetterWithZero() {
  CtrlSourceRec* record = GetOwner().GetRuntime();
  if (!record || GetIndex() < 0) return;
  const SetterRoutine setter = GetOwner().GetOwner().GetEngineCore().GetSetter(GetIndex());
  for (int v = 0; v < record->voices; ++v) setter(record, v, 0.0f);
}

// --- Out-ports ---------------------------------------------------------------------------

EventFanOut* KOutPort::FanOut() const {
  CtrlSourceRec* record = GetOwner().GetRuntime();
  const int slot = GetIndex();
  if (!record || !IsEvent() || slot < 0 || slot >= record->eventOutputs) return nullptr;
  return &record->fanOut[slot];
}

void KOutPort::RegisterEvents() {
  EventFanOut* fan = FanOut();
  if (!fan || IsMuted()) return;
  KSModul& owner = GetOwner();
  // A poly output sends each voice to the same voice of its destinations, so they need as
  // many; a mono output sends one value to every voice of any destination.
  const int voices = IsPoly() ? owner.GetRuntime()->voices : 1;
  IEngineCore& core = owner.GetOwner().GetEngineCore();
  *fan = EventFanOut{};
  bool dropped = false;
  ForEachConsumer(*this, TRoutes::kLive, [&](KInPort& consumer) {
    CtrlSourceRec* destination = consumer.GetOwner().GetRuntime();
    if (!consumer.IsEvent() || consumer.IsInactive() || consumer.GetIndex() < 0 || !destination ||
        destination->voices < voices || !consumer.HasResolvedSource(*this)) {
      return;
    }
    if (fan->count == kMaxFanOut) {
      dropped = true;
      return;
    }
    fan->routines[fan->count] = core.GetSetter(consumer.GetIndex());
    fan->destinations[fan->count++] = destination;
  });
  if (dropped) owner.GetOwner().ShowAfterEdit(kTooManyDestinations);
}

void KOutPort::UnregisterEvents(const KInPort& in) {
  EventFanOut* fan = FanOut();
  const CtrlSourceRec* destination = in.GetOwner().GetRuntime();
  if (!fan || !destination || in.GetIndex() < 0) return;
  fan->Remove(destination, GetOwner().GetOwner().GetEngineCore().GetSetter(in.GetIndex()));
}
