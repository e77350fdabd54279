// KInstr: the runtime object of one instrument (and of the ensemble root).
//
// The structure tree makes one for every Instrument module and one for the root; every other
// module uses its parent's. An instrument decides which voice plays a new note (a ring of up to
// 64 voices with stealing and unison), keeps voices sounding under the sustain and hold pedals,
// holds its MIDI receive settings (channels, note limits and shift, pedal controllers, program
// map, tuning), keeps the lists of source modules that hear its MIDI, and stores up to 128
// panel snapshots. The MIDI input thread calls its note, pedal and aftertouch operations for
// every channel message of the channels it receives; those call the sources' handlers, which
// the engine supplies (model/midi_link.h).
//
// Threads: the user-interface thread changes settings, channels, sources and snapshots, always
// under the engine lock (the setters below take it; voices change inside an edit bracket). The
// MIDI thread calls the note, pedal and aftertouch operations and RecallSnapshot under the same
// lock, one dispatched message at a time, so the ring and the lists are never read while they
// change. The MIDI-learn flag is atomic.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#include "base/str.h"
#include "model/midi_link.h"

class KEnsemble;
class KSModul;
struct CtrlSourceRec;

class KInstr {
 public:
  static constexpr int kMaxVoices = 64;
  static constexpr int kInstrumentVoices = 6;  // default of an Instrument module
  static constexpr int kRootVoices = 1;        // default of the ensemble root
  static constexpr int kNoNote = -300;         // a voice's note when it plays none
  static constexpr int kSnapshots = 128;
  static constexpr int kPrograms = 128;
  static constexpr int kMaxChannels = 16;

  // `module` is the Instrument module (or the root) the object belongs to.
  explicit KInstr(KSModul& module);
  // Leaves every receive channel.
  ~KInstr();
  KInstr(const KInstr&) = delete;
  KInstr& operator=(const KInstr&) = delete;

  KSModul& GetModule() const { return module; }
  KEnsemble& GetOwner() const;

  // --- Voices ------------------------------------------------------------------------------
  // "Number of Voices", "Max Unison Voices", "Min Unison Voices". SetVoices clamps the voices
  // to 1..64 (0 gives 1), max unison to 1..voices and min unison to 1..max unison; -1 for
  // maxUnison keeps both unison values as they are, even above the new voice count (a voice
  // reduction keeps them, and they apply again once the voices rise). The change is made
  // inside an edit bracket of the instrument module: every sounding note ends for the sources
  // that stand for the whole channel (as when its voice is stolen), the subtree leaves the
  // engine, the ring is rebuilt, and the subtree re-enters with the new count. The module's
  // voice fields follow, so the count is saved with the instrument.
  void SetVoices(int voices, int maxUnison, int minUnison);
  int GetVoices() const { return voices; }
  // The unison settings in effect: never above the voices.
  int GetMaxUnison() const { return UsableUnison(); }
  int GetMinUnison() const { return std::min(minUnison, UsableUnison()); }

  // --- Receive settings (setters take the engine lock) -------------------------------------
  // Adds MIDI channel c (0..15): nothing when c is out of range, already received, or the
  // channel already has 15 instruments.
  void AddReceiveChannel(int c);
  void RemoveReceiveChannels();
  int GetReceiveChannelCount() const { return channelCount; }
  int GetReceiveChannel(int i) const { return channels[i]; }
  // The first receive channel: MIDI out of the instrument's modules and the computer keyboard
  // use it. -1 when the instrument receives none.
  int GetFirstChannel() const { return channelCount > 0 ? channels[0] : -1; }

  void SetNoteLimits(int lower, int upper);  // "Lower Note Limit", "Upper Note Limit"
  int GetLowerNoteLimit() const { return lowerLimit; }
  int GetUpperNoteLimit() const { return upperLimit; }
  void SetNoteShift(int shift);  // "Note Shift", semitones
  int GetNoteShift() const { return noteShift; }
  void SetSustainControl(int controller);  // "Sustain Control"
  int GetSustainControl() const { return sustainControl; }
  void SetHoldControl(int controller);  // "Hold Control"
  int GetHoldControl() const { return holdControl; }
  void SetProgChangeEnable(bool on);  // "Prog. Change Enable"
  bool IsProgChangeEnabled() const { return progChange; }
  // Program `program` recalls snapshot `snapshot`; either outside 0..127 is ignored.
  void SetProgramMap(int program, int snapshot);
  int GetProgramMap(int program) const { return programMap[program & 127]; }
  void SetTune(float semitones);  // "Tune"
  float GetTune() const { return tune; }
  void SetUnisonSpread(float semitones);  // "Unison Spread"
  float GetUnisonSpread() const { return unisonSpread; }

  // --- Notes and pedals (MIDI thread, engine lock held) -------------------------------------
  // Allocates up to min(max unison, voices) voices for `note` and calls the note-on handlers
  // for each. `key` is the note number as received (before "Note Shift"): the key's note-off
  // and aftertouch find the voices by it, so a shift changed while the key is down cannot
  // leave the note hanging. A stolen voice's old note ends first for the sources that stand
  // for the whole channel (see EndStolenNote).
  void NoteOn(int note, int velocity, int key);
  void NoteOn(int note, int velocity) { NoteOn(note, velocity, note); }
  // Ends the voices started by `key`; the handlers get each voice's note. `releaseVelocity` is
  // the negated release velocity (0 for a note-on with velocity 0). The sources that stand for
  // the whole channel hear a note end once no voice sounds it any more (see EndChannelNote).
  void NoteOff(int key, int releaseVelocity);
  // Calls the poly-aftertouch handlers for every voice started by `key`, with its note.
  void PolyAftertouch(int key, int pressure);
  void SustainOn();
  void SustainOff();
  void HoldOn();
  void HoldOff();
  bool IsSustainOn() const { return sustainPedal; }

  // Voice enumeration for displays and tests (engine lock held): the ring head, the voice
  // after v in the ring, the note of v (below -299: none) and its unison counter.
  int GetFirstVoice() const { return head; }
  int GetNextVoice(int v) const { return next[v & 63]; }
  int GetVoiceNote(int v) const { return note[v & 63]; }
  int GetVoiceUnison(int v) const { return unison[v & 63]; }

  // --- Sources (engine lock held) ----------------------------------------------------------
  // Registers the runtime record of a source module or switch in the lists its kind and
  // remote settings call for (nothing for other kinds, or without the engine's handlers).
  void AddSource(KSModul& source);
  // Takes the record out of every list of this instrument and of the MIDI thread.
  void RemoveSource(CtrlSourceRec& record);
  // Registers the module again after its remote settings or "Snap Isolate" changed.
  void ReregisterSource(KSModul& source);
  // Keys held while a panel element is out of the engine, where it hears no note-off: before
  // it leaves, an element under remote control of a note that follows the key is noted while
  // a voice sounds the note; when it is back in the engine (its runtime record made), one whose
  // key went up meanwhile moves as the key's release would have moved it.
  void RememberKeyHeld(const KSModul& element);
  void ApplyMissedKeyUp(KSModul& element);

  // Typed registrations: each appends to one list; a 401st entry is refused (false).
  bool AddNoteOnSource(CtrlSourceRec* record, SourceHandler handler);
  bool AddNoteOffSource(CtrlSourceRec* record, SourceHandler handler);
  bool AddPolyATSource(CtrlSourceRec* record, SourceHandler handler);
  bool AddPitchBendSource(CtrlSourceRec* record, SourceHandler handler);
  bool AddControllerSource(CtrlSourceRec* record, SourceHandler handler);
  bool AddChannelATSource(CtrlSourceRec* record, SourceHandler handler);
  bool AddPanelSource(CtrlSourceRec* record);
  // Takes the record out of the snapshot list only ("Snap Isolate").
  void RemovePanelSource(CtrlSourceRec* record) { panelSources.Remove(record); }

  const TSourceList& GetNoteOnSources() const { return noteOnSources; }
  const TSourceList& GetPolyATSources() const { return polyATSources; }
  const TSourceList& GetPitchBendSources() const { return pitchBendSources; }
  const TSourceList& GetControllerSources() const { return controllerSources; }
  const TSourceList& GetChannelATSources() const { return channelATSources; }
  const TSourceList& GetPanelSources() const { return panelSources; }

  // --- Snapshots (take the engine lock) -----------------------------------------------------
  // Numbers outside 0..127 are ignored. Store: every panel source of the instrument keeps its
  // position in slot n; the name is replaced unless `name` is empty; n becomes current.
  void StoreSnapshot(int n, const TStr& name);
  void DeleteSnapshot(int n);
  // Moves every panel source to its position of slot n (when stored, with the replay counter
  // raised); n becomes current; with "Panel to MIDI Out" a program change n is sent. Either
  // thread: a switch moved on the MIDI thread is handed to the user-interface thread.
  void RecallSnapshot(int n);
  int GetSnapshot() const { return currentSnapshot; }
  // The highest stored slot, -1 when none is stored.
  int GetLastSnapshot() const;
  bool IsSnapshotStored(int n) const { return n >= 0 && n < kSnapshots && snapshotStored[n]; }
  const TStr& GetSnapshotName(int n) const { return snapshotNames[n & 127]; }
  // Sets one slot's name and mark as read from a file; the positions come with the modules.
  void SetSnapshotEntry(int n, const TStr& name, bool stored);

  // --- Options (take the engine lock) --------------------------------------------------------
  // Each does nothing when the value is unchanged, else stores it and passes it to every source
  // module of the instrument that takes it.
  void SetIncremental(bool on);
  void SetSoftTakeover(bool on);
  void SetPanelToMidiOut(bool on);
  void SetRemoteToMidiOut(bool on);
  bool IsIncremental() const { return incremental; }
  bool IsSoftTakeover() const { return softTakeover; }
  bool IsPanelToMidiOut() const { return panelToMidiOut; }
  bool IsRemoteToMidiOut() const { return remoteToMidiOut; }

  // --- MIDI learn ------------------------------------------------------------------------------
  // The learn flag (any thread). The MIDI thread ends learning with TakeMidiLearn, which clears
  // the flag and is true only for the one caller that found it set.
  bool IsMidiLearn() const { return midiLearn.load(std::memory_order_acquire); }
  void SetMidiLearn(bool on) { midiLearn.store(on, std::memory_order_release); }
  bool TakeMidiLearn() { return midiLearn.exchange(false, std::memory_order_acq_rel); }
  // Flips the flag in one atomic step and returns the new value.
  bool FlipMidiLearn() {
    bool was = midiLearn.load(std::memory_order_acquire);
    while (!midiLearn.compare_exchange_weak(was, !was, std::memory_order_acq_rel)) {
    }
    return !was;
  }
  // The module id of the panel element armed for learning (user-interface thread); 0: none.
  void SetLearnTarget(uint32_t moduleId) { learnTarget = moduleId; }
  uint32_t GetLearnTarget() const { return learnTarget; }

  // --- MIDI out ---------------------------------------------------------------------------------
  // Sends `value` as a source with `remoteType` does (0 controller, 1 poly aftertouch, 2 note
  // on, 3 nothing) on every port, on the first receive channel, with number `number`; nothing
  // when the instrument receives no channel. Any thread.
  void SendToMidiOut(int remoteType, int number, int value) const;

 private:
  void InitRing();
  int UsableUnison() const { return std::clamp(maxUnison, 1, voices); }
  // One unison step of the allocation relative to voice p; -1 when nothing is allocated.
  int Allocate(int step, int p);
  int StealCandidate(int p) const;
  void Unlink(int v);
  void MoveBefore(int v, int p);
  void FreeVoice(int v);
  void ReleaseVoice(int v, int releaseVelocity);
  void EndChannelNote(int v, int releaseVelocity);
  void EndStolenNote(int v);
  void EndHeldNotes();
  bool IsChannelWide(SourceHandler handler) const;
  void CallHandlers(const TSourceList& list, int a, int b, int voice);
  void RegisterPanelElement(KSModul& source, CtrlSourceRec* record,
                            const TSourceHandlers& handlers);
  void RegisterByKind(KSModul& source, CtrlSourceRec* record, const TSourceHandlers& handlers);
  // Calls visit(module) for every module of the subtree that uses this instrument.
  template <class Visit>
  void ForEachOwnModule(KSModul& from, Visit&& visit);

  KSModul& module;
  int voices;
  int maxUnison = 1;
  int minUnison = 1;
  int lowerLimit = 0;
  int upperLimit = 127;
  int noteShift = 0;
  int sustainControl = 64;
  int holdControl = 66;
  bool progChange = false;
  int programMap[kPrograms];
  float tune = 0.0f;
  float unisonSpread = 0.05f;
  int channels[kMaxChannels] = {};
  int channelCount = 0;
  TStr snapshotNames[kSnapshots];
  bool snapshotStored[kSnapshots] = {};
  int currentSnapshot = 0;
  TSourceList noteOnSources;
  TSourceList noteOffSources;
  TSourceList polyATSources;
  TSourceList pitchBendSources;
  TSourceList controllerSources;
  TSourceList channelATSources;
  TSourceList panelSources;
  std::vector<uint32_t> keyHeldOutside;  // module ids, see RememberKeyHeld
  bool incremental = false;
  bool softTakeover = false;
  bool panelToMidiOut = false;
  bool remoteToMidiOut = false;
  std::atomic<bool> midiLearn{false};
  uint32_t learnTarget = 0;

  // The voice ring. A voice whose key went up but that still sounds (sustain or hold) is
  // `released`; held voices are released by the hold pedal only once their key is up.
  int next[kMaxVoices];
  int prev[kMaxVoices];
  int note[kMaxVoices];
  int key[kMaxVoices];  // the received note that started the voice; kNoNote when none
  int unison[kMaxVoices];
  bool sustainPending[kMaxVoices];
  bool held[kMaxVoices];
  bool released[kMaxVoices];
  int freeTail = 0;  // the last free voice, -1 when none is free
  int head = 0;
  bool sustainPedal = false;
};
