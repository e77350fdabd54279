// KInstr: voice allocation, pedals, receive settings, source registration, snapshots, options.
//
// The voice ring: voices 0..N-1 are linked in a circle. The free voices form one run that
// starts at the head and ends at the free tail, so the head is the voice that has been free
// longest; busy voices follow the free tail, oldest first, the newest standing just before the
// head. A new note takes the head (the voice free longest) or, with none free, steals the voice
// with the greatest unison counter, scanning back from the newest to the head, so that among
// equals the oldest note loses its voice.
#include "model/instr.h"

#include <algorithm>
#include <numeric>

#include "model/audio_in_out.h"
#include "model/catalogue.h"
#include "model/ensemble.h"
#include "model/smodul.h"

namespace {

bool InRange(int n, int size) {
  return n >= 0 && n < size;
}

}  // namespace

KInstr::KInstr(KSModul& module)
    : module(module), voices(module.GetParent() ? kInstrumentVoices : kRootVoices) {
  std::iota(programMap, programMap + kPrograms, 0);
  InitRing();
}

KInstr::~KInstr() {
  RemoveReceiveChannels();
}

KEnsemble& KInstr::GetOwner() const {
  return module.GetOwner();
}

// --- Voices ------------------------------------------------------------------------------------

void KInstr::SetVoices(int newVoices, int newMaxUnison, int newMinUnison) {
  module.BeginEdit();
  EndHeldNotes();
  module.RemoveFromEngine();
  voices = std::clamp(newVoices, 1, kMaxVoices);
  if (newMaxUnison != -1) {
    maxUnison = std::clamp(newMaxUnison, 1, voices);
    minUnison = std::clamp(newMinUnison, 1, maxUnison);
  }
  InitRing();
  // The module's fields are what files, undo snapshots and the clipboard write: they keep the
  // unison values as set, not the usable ones, so a reduction below them is not stored.
  module.SetVoiceSettings(voices, maxUnison, minUnison);
  module.EndEdit();
}

void KInstr::InitRing() {
  for (int v = 0; v < kMaxVoices; ++v) {
    next[v] = (v + 1) % voices;
    prev[v] = (v + voices - 1) % voices;
    note[v] = key[v] = kNoNote;
    unison[v] = 0;
    sustainPending[v] = held[v] = released[v] = false;
  }
  head = 0;
  freeTail = voices - 1;
}

void KInstr::Unlink(int v) {
  next[prev[v]] = next[v];
  prev[next[v]] = prev[v];
}

void KInstr::MoveBefore(int v, int p) {
  if (v == p || next[v] == p) return;
  Unlink(v);
  prev[v] = prev[p];
  next[v] = p;
  next[prev[p]] = v;
  prev[p] = v;
}

// The voice with the greatest unison counter from the one before p back to the head; on equal
// counters the one nearer the head.
int KInstr::StealCandidate(int p) const {
  int best = -1;
  for (int v = prev[p];; v = prev[v]) {
    if (best < 0 || unison[v] >= unison[best]) best = v;
    if (v == head) break;
  }
  return best;
}

int KInstr::Allocate(int step, int p) {
  if (freeTail >= 0) {
    const int v = head;
    if (v == freeTail) freeTail = -1;
    head = next[v];
    MoveBefore(v, p);
    return v;
  }
  const int candidate = StealCandidate(p);
  if (step >= GetMinUnison() && unison[candidate] < step) return -1;
  if (candidate == head) head = next[head];
  MoveBefore(candidate, p);
  return candidate;
}

// Freeing appends the voice to the free run: after the free tail, or in front of the head when
// no voice was free. Either way it becomes the new free tail.
void KInstr::FreeVoice(int v) {
  if (freeTail >= 0) {
    MoveBefore(v, next[freeTail]);
  } else {
    MoveBefore(v, head);
    head = v;
  }
  freeTail = v;
}

void KInstr::CallHandlers(const TSourceList& list, int a, int b, int voice) {
  for (int i = 0; i < list.Count(); ++i) {
    const TSourceList::Entry& entry = list[i];
    if (entry.handler) entry.handler(*entry.record, a, b, voice, unison[voice]);
  }
}

// The note-off handlers that act on a note of the channel rather than on a voice: "Sel. Gate"
// and notes remote-controlling a panel element.
bool KInstr::IsChannelWide(SourceHandler handler) const {
  const TSourceHandlers* handlers = GetOwner().GetSourceHandlers();
  return handler && handlers &&
         (handler == handlers->selGateOff || handler == handlers->remoteNoteOff);
}

// The sources that stand for the whole channel hear a note end once, when voice v, the last
// voice that sounds it, lets it go: unison voices of one key, and two keys that sound the same
// note (a clamped or a changed "Note Shift"), keep it on until the last of them ends. They get
// unison 0, as for the note as a whole.
void KInstr::EndChannelNote(int v, int releaseVelocity) {
  const int ended = note[v];
  for (int w = 0; w < voices; ++w) {
    if (w != v && note[w] == ended) return;
  }
  for (int i = 0; i < noteOffSources.Count(); ++i) {
    const TSourceList::Entry& entry = noteOffSources[i];
    if (IsChannelWide(entry.handler)) entry.handler(*entry.record, ended, releaseVelocity, v, 0);
  }
}

// A stolen voice's note ends without a note-off. The voice's own sources go straight on with
// the new note (a single-trigger gate must not retrigger), but a source that stands for the
// whole channel would stay on for good, since the key's note-off finds no voice any more: it
// hears the note end, with release velocity 0.
void KInstr::EndStolenNote(int v) {
  if (note[v] > kNoNote) EndChannelNote(v, 0);  // a free voice ends nothing
}

// The ring is about to be set up again: every voice is dropped as a stolen one is, so that the
// sources standing for the whole channel hear the end of each sounding note once (the keys'
// note-offs will find no voice). The voices' own sources leave the engine with the rebuild.
void KInstr::EndHeldNotes() {
  for (int v = 0; v < voices; ++v) {
    EndStolenNote(v);
    note[v] = key[v] = kNoNote;
  }
}

void KInstr::NoteOn(int newNote, int velocity, int newKey) {
  const int steps = UsableUnison();
  int p = head;
  for (int step = 0; step < steps; ++step) {
    const int v = Allocate(step, p);
    if (v < 0) break;
    EndStolenNote(v);
    note[v] = newNote;
    key[v] = newKey;
    unison[v] = step == 0 ? 0 : steps - step;
    sustainPending[v] = held[v] = released[v] = false;
    CallHandlers(noteOnSources, newNote, velocity, v);
    p = v;
  }
}

void KInstr::ReleaseVoice(int v, int releaseVelocity) {
  for (int i = 0; i < noteOffSources.Count(); ++i) {
    const TSourceList::Entry& entry = noteOffSources[i];
    if (entry.handler && !IsChannelWide(entry.handler))
      entry.handler(*entry.record, note[v], releaseVelocity, v, unison[v]);
  }
  EndChannelNote(v, releaseVelocity);
  FreeVoice(v);
  note[v] = key[v] = kNoNote;
  sustainPending[v] = held[v] = released[v] = false;
}

void KInstr::NoteOff(int offKey, int releaseVelocity) {
  for (int v = 0; v < voices; ++v) {
    if (key[v] != offKey || note[v] <= kNoNote) continue;
    sustainPending[v] = sustainPedal;
    if (sustainPending[v] || held[v]) {
      released[v] = true;  // sounds on until the pedals let it go
    } else {
      ReleaseVoice(v, releaseVelocity);
    }
  }
}

void KInstr::PolyAftertouch(int atKey, int pressure) {
  for (int v = 0; v < voices; ++v) {
    if (key[v] == atKey && note[v] > kNoNote) CallHandlers(polyATSources, note[v], pressure, v);
  }
}

void KInstr::SustainOn() {
  sustainPedal = true;
}

void KInstr::SustainOff() {
  sustainPedal = false;
  for (int v = 0; v < voices; ++v) {
    if (!sustainPending[v]) continue;
    sustainPending[v] = false;
    if (!held[v]) ReleaseVoice(v, 0);
  }
}

void KInstr::HoldOn() {
  for (int v = 0; v < voices; ++v) {
    if (note[v] >= kNoNote + 1) held[v] = true;
  }
}

// Only voices whose key is already up end here: a key still down keeps its note sounding.
void KInstr::HoldOff() {
  for (int v = 0; v < voices; ++v) {
    if (!held[v]) continue;
    held[v] = false;
    if (released[v] && !sustainPending[v]) ReleaseVoice(v, 0);
  }
}

// --- Receive settings ---------------------------------------------------------------------------

void KInstr::AddReceiveChannel(int c) {
  TAudioLockGuard lock(GetOwner().GetEngineCore());
  if (!InRange(c, kMaxChannels) ||
      std::find(channels, channels + channelCount, c) != channels + channelCount) {
    return;
  }
  if (GetOwner().GetMidiReceivers().AddInstrument(c, this)) channels[channelCount++] = c;
}

void KInstr::RemoveReceiveChannels() {
  TAudioLockGuard lock(GetOwner().GetEngineCore());
  GetOwner().GetMidiReceivers().RemoveInstrument(this);
  channelCount = 0;
}

void KInstr::SetNoteLimits(int lower, int upper) {
  TAudioLockGuard lock(GetOwner().GetEngineCore());
  lowerLimit = lower;
  upperLimit = upper;
}

void KInstr::SetNoteShift(int shift) {
  TAudioLockGuard lock(GetOwner().GetEngineCore());
  noteShift = shift;
}

void KInstr::SetSustainControl(int controller) {
  TAudioLockGuard lock(GetOwner().GetEngineCore());
  sustainControl = controller;
}

void KInstr::SetHoldControl(int controller) {
  TAudioLockGuard lock(GetOwner().GetEngineCore());
  holdControl = controller;
}

void KInstr::SetProgChangeEnable(bool on) {
  TAudioLockGuard lock(GetOwner().GetEngineCore());
  progChange = on;
}

void KInstr::SetProgramMap(int program, int snapshot) {
  if (!InRange(program, kPrograms) || !InRange(snapshot, kSnapshots)) return;
  TAudioLockGuard lock(GetOwner().GetEngineCore());
  programMap[program] = snapshot;
}

void KInstr::SetTune(float semitones) {
  TAudioLockGuard lock(GetOwner().GetEngineCore());
  tune = semitones;
}

void KInstr::SetUnisonSpread(float semitones) {
  TAudioLockGuard lock(GetOwner().GetEngineCore());
  unisonSpread = semitones;
}

// --- Sources
// ---------------------------------------------------------------------------------------

bool KInstr::AddNoteOnSource(CtrlSourceRec* record, SourceHandler handler) {
  return noteOnSources.Add(record, handler);
}

bool KInstr::AddNoteOffSource(CtrlSourceRec* record, SourceHandler handler) {
  return noteOffSources.Add(record, handler);
}

bool KInstr::AddPolyATSource(CtrlSourceRec* record, SourceHandler handler) {
  return polyATSources.Add(record, handler);
}

bool KInstr::AddPitchBendSource(CtrlSourceRec* record, SourceHandler handler) {
  return pitchBendSources.Add(record, handler);
}

bool KInstr::AddControllerSource(CtrlSourceRec* record, SourceHandler handler) {
  return controllerSources.Add(record, handler);
}

bool KInstr::AddChannelATSource(CtrlSourceRec* record, SourceHandler handler) {
  return channelATSources.Add(record, handler);
}

bool KInstr::AddPanelSource(CtrlSourceRec* record) {
  return panelSources.Add(record);
}

void KInstr::AddSource(KSModul& source) {
  CtrlSourceRec* record = source.GetRuntime();
  const TSourceHandlers* handlers = GetOwner().GetSourceHandlers();
  if (!record || !handlers) return;
  if (IsPanelElement(source)) {
    RegisterPanelElement(source, record, *handlers);
  } else if (source.IsGroup(kGroupSources)) {
    RegisterByKind(source, record, *handlers);
  }
}

void KInstr::RegisterPanelElement(KSModul& source, CtrlSourceRec* record,
                                  const TSourceHandlers& handlers) {
  const int remoteType = source.GetRemoteType();
  if (source.IsRemote()) {
    switch (remoteType) {
      case kRemoteController:
        AddControllerSource(record, handlers.remoteController);
        break;
      case kRemotePolyAftertouch:
        AddPolyATSource(record, handlers.remotePolyAftertouch);
        break;
      case kRemoteNote:
        AddNoteOnSource(record, handlers.remoteNoteOn);
        AddNoteOffSource(record, handlers.remoteNoteOff);
        break;
      default:
        break;
    }
  }
  if (!source.IsSnapIsolate()) AddPanelSource(record);
  if (source.IsPanelToMidiOut()) SendToMidiOut(remoteType, record->number, record->position);
}

void KInstr::RegisterByKind(KSModul& source, CtrlSourceRec* record,
                            const TSourceHandlers& handlers) {
  TMidiReceivers& receivers = GetOwner().GetMidiReceivers();
  switch (source.GetIndex()) {
    case kSourceSingleTriggerGate:
      AddNoteOnSource(record, handlers.singleGateOn);
      AddNoteOffSource(record, handlers.singleGateOff);
      break;
    case kSourceGate:
      AddNoteOnSource(record, handlers.gateOn);
      AddNoteOffSource(record, handlers.gateOff);
      break;
    case kSourceSelGate:
      AddNoteOnSource(record, handlers.selGateOn);
      AddNoteOffSource(record, handlers.selGateOff);
      break;
    case kSourceOffVelocity:
      AddNoteOffSource(record, handlers.offVelocity);
      break;
    case kSourceOnVelocity:
      AddNoteOnSource(record, handlers.onVelocity);
      break;
    case kSourceNotePitch:
      AddNoteOnSource(record, handlers.notePitch);
      break;
    case kSourceSpread:
      AddNoteOnSource(record, handlers.spread);
      break;
    case kSourceRandom:
      AddNoteOnSource(record, handlers.random);
      break;
    case kSourcePolyAftertouch:
      AddPolyATSource(record, handlers.polyAftertouch);
      break;
    case kSourcePitchBend:
      AddPitchBendSource(record, handlers.pitchBend);
      break;
    case kSourceChannelAftertouch:
      AddChannelATSource(record, handlers.channelAftertouch);
      break;
    case kSourceController:
      AddControllerSource(record, handlers.controller);
      if (!source.IsSnapIsolate()) AddPanelSource(record);
      break;
    case kSourceSelPolyAftertouch:
      AddPolyATSource(record, handlers.selPolyAftertouch);
      if (!source.IsSnapIsolate()) AddPanelSource(record);
      break;
    case kSourceClock:
      receivers.ClockSources(TMidiReceivers::kClockSources).Add(record);
      break;
    case kSourceStart:
      receivers.ClockSources(TMidiReceivers::kStartSources).Add(record);
      break;
    case kSourceContinue:
      receivers.ClockSources(TMidiReceivers::kContinueSources).Add(record);
      break;
    case kSourceSync:
      receivers.ClockSources(TMidiReceivers::kSyncSources).Add(record);
      break;
    default:
      break;
  }
}

void KInstr::RemoveSource(CtrlSourceRec& record) {
  for (TSourceList* list : {&noteOnSources, &noteOffSources, &polyATSources, &pitchBendSources,
                            &controllerSources, &channelATSources, &panelSources}) {
    list->Remove(&record);
  }
  GetOwner().GetMidiReceivers().RemoveClockSource(&record);
}

namespace {

// A panel element under remote control of a note that follows the key: on while it is down,
// as its release leaves it once it is up. A toggle Button keeps what the press made of it.
bool FollowsItsKey(const KSModul& m) {
  return IsPanelElement(m) && m.IsRemote() && m.GetRemoteType() == kRemoteNote &&
         !(m.IsType(kGroupSources, kSourceButton) && m.GetCtrlStyle() == kStyleToggle);
}

// True while a voice of `instr` plays `note` as the first of its unison voices: the voice whose
// release moves the elements remote-controlled by the note.
bool NoteSounds(const KInstr& instr, int note) {
  for (int v = 0; v < instr.GetVoices(); ++v) {
    if (instr.GetVoiceNote(v) == note && instr.GetVoiceUnison(v) == 0) return true;
  }
  return false;
}

// The position a key's release gives an element: 0 (a one-input switch: 1, nothing routed).
int KeyUpPosition(const KSModul& m) {
  return m.IsSwitch() && m.GetInPortCount() <= 1 ? 1 : 0;
}

}  // namespace

void KInstr::RememberKeyHeld(const KSModul& element) {
  const CtrlSourceRec* record = element.GetRuntime();
  if (!record || !FollowsItsKey(element) || !NoteSounds(*this, record->number)) return;
  if (std::ranges::find(keyHeldOutside, element.GetId()) == keyHeldOutside.end()) {
    keyHeldOutside.push_back(element.GetId());
  }
}

// The runtime record has just taken the module's stored position and controller value; both
// change together. A switch is not rerouted here: the live analysis that brings it back has
// already judged what its position makes live, so the move goes to the user-interface thread
// as a MIDI move does, to be routed in a bracket of its own.
void KInstr::ApplyMissedKeyUp(KSModul& element) {
  const auto held = std::ranges::find(keyHeldOutside, element.GetId());
  if (held == keyHeldOutside.end()) return;
  keyHeldOutside.erase(held);
  if (!FollowsItsKey(element) || NoteSounds(*this, element.GetCtrlNumber())) return;
  const int position = KeyUpPosition(element);
  element.SetStoredPosition(position);
  // A switch's controller word marks a move the mailbox refused (tried again by the next
  // value); for the others it is the release's remote value, which a Fader's soft takeover
  // compares with the next one.
  int controllerWord = 0;
  IUiMailbox& mailbox = GetOwner().GetUiMailbox();
  if (element.IsSwitch()) controllerWord = mailbox.PostSwitchMove(element.GetId()) ? 0 : 1;
  element.SetLastControllerValue(controllerWord);
  if (CtrlSourceRec* record = element.GetRuntime()) {
    record->position = position;
    record->lastControllerValue = controllerWord;
  }
  // Sources are never audio kinds, so the catalogue answers without asking the driver.
  const ModuleDescriptor* d = FindModuleDescriptor(nullptr, element.GetGroup(), element.GetIndex());
  if (d && d->classCode != kClassOrdinary) mailbox.PostRedraw(element.GetId());
}

void KInstr::ReregisterSource(KSModul& source) {
  TAudioLockGuard lock(GetOwner().GetEngineCore());
  if (CtrlSourceRec* record = source.GetRuntime()) {
    RemoveSource(*record);
    AddSource(source);
  }
}

// --- Snapshots
// -------------------------------------------------------------------------------------

template <class Visit>
void KInstr::ForEachOwnModule(KSModul& from, Visit&& visit) {
  if (&from.GetInstr() == this) visit(from);
  for (int i = 0; i < from.GetChildCount(); ++i) ForEachOwnModule(*from.GetChild(i), visit);
}

void KInstr::StoreSnapshot(int n, const TStr& name) {
  if (!InRange(n, kSnapshots)) return;
  TAudioLockGuard lock(GetOwner().GetEngineCore());
  ForEachOwnModule(module, [n](KSModul& m) {
    int* table = m.GetPositionTable();
    if (!table) return;
    const CtrlSourceRec* record = m.GetRuntime();
    table[n] = record ? record->position : m.GetStoredPosition();
  });
  snapshotStored[n] = true;
  if (!name.IsEmpty()) snapshotNames[n] = name;
  currentSnapshot = n;
}

void KInstr::DeleteSnapshot(int n) {
  if (!InRange(n, kSnapshots)) return;
  TAudioLockGuard lock(GetOwner().GetEngineCore());
  snapshotStored[n] = false;
  snapshotNames[n] = "";
}

void KInstr::SetSnapshotEntry(int n, const TStr& name, bool stored) {
  if (!InRange(n, kSnapshots)) return;
  TAudioLockGuard lock(GetOwner().GetEngineCore());
  snapshotNames[n] = name;
  snapshotStored[n] = stored;
}

int KInstr::GetLastSnapshot() const {
  for (int n = kSnapshots - 1; n >= 0; --n) {
    if (snapshotStored[n]) return n;
  }
  return -1;
}

void KInstr::RecallSnapshot(int n) {
  if (!InRange(n, kSnapshots)) return;
  KEnsemble& owner = GetOwner();
  IEngineCore& core = owner.GetEngineCore();
  TAudioLockGuard lock(core);
  const TSourceHandlers* handlers = owner.GetSourceHandlers();
  if (snapshotStored[n] && handlers) {
    // A switch moved on this thread rebuilds the structure, which may register sources again:
    // walk a copy of the modules, and take each one's record as it is when its turn comes.
    KSModul* sources[TSourceList::kMaxSources];
    int count = 0;
    for (int i = 0; i < panelSources.Count(); ++i)
      sources[count++] = panelSources[i].record->module;
    core.BeginReplay();
    for (int i = 0; i < count; ++i) {
      CtrlSourceRec* record = sources[i]->GetRuntime();
      const int* table = sources[i]->GetPositionTable();
      if (record && table) handlers->setSourcePosition(*record, std::clamp(table[n], 0, 127));
    }
    core.EndReplay();
  }
  currentSnapshot = n;
  const int channel = GetFirstChannel();
  if (panelToMidiOut && channel >= 0) owner.GetMidiOut().SendProgramChange(0, channel, n);
}

// --- Options
// ----------------------------------------------------------------------------------------

void KInstr::SetIncremental(bool on) {
  if (on == incremental) return;
  TAudioLockGuard lock(GetOwner().GetEngineCore());
  incremental = on;
  ForEachOwnModule(module, [on](KSModul& m) { m.SetIncremental(on); });
}

void KInstr::SetSoftTakeover(bool on) {
  if (on == softTakeover) return;
  TAudioLockGuard lock(GetOwner().GetEngineCore());
  softTakeover = on;
  ForEachOwnModule(module, [on](KSModul& m) {
    if (!IsSnapshotSource(m)) return;
    if (CtrlSourceRec* record = m.GetRuntime()) {
      record->option = on;
    } else {
      m.SetSourceOption(on);
    }
  });
}

void KInstr::SetPanelToMidiOut(bool on) {
  if (on == panelToMidiOut) return;
  TAudioLockGuard lock(GetOwner().GetEngineCore());
  panelToMidiOut = on;
  ForEachOwnModule(module, [on](KSModul& m) { m.SetPanelToMidiOut(on); });
}

void KInstr::SetRemoteToMidiOut(bool on) {
  if (on == remoteToMidiOut) return;
  TAudioLockGuard lock(GetOwner().GetEngineCore());
  remoteToMidiOut = on;
  ForEachOwnModule(module, [on](KSModul& m) { m.SetRemoteToMidiOut(on); });
}

// --- MIDI out
// -----------------------------------------------------------------------------------------

void KInstr::SendToMidiOut(int remoteType, int number, int value) const {
  const int channel = GetFirstChannel();
  if (channel < 0) return;
  IMidiOut& out = GetOwner().GetMidiOut();
  switch (remoteType) {
    case kRemoteController:
      out.SendController(0, channel, number, value);
      break;
    case kRemotePolyAftertouch:
      out.SendPolyAT(0, channel, number, value);
      break;
    case kRemoteNote:
      out.SendNoteOn(0, channel, number, value);
      break;
    default:
      break;
  }
}
