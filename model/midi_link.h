// The MIDI path as the model sees it.
//
// Instruments (KInstr) decide which voice plays a note and which source modules hear which
// MIDI message; the engine (engine/) computes what the sources then output, runs the MIDI
// input thread and sends MIDI out. The model may not depend on the engine, so everything the
// two share is declared here: the handler routines the engine supplies for each source kind,
// the receive lists the MIDI input thread walks, the activity flags, the MIDI output and the
// MIDI thread as interfaces, and the mailbox through which the MIDI thread hands work to the
// user-interface thread. engine/midi_thread.h attaches the engine's implementations to an
// ensemble (AttachMidi); an ensemble without them drops MIDI output and has no input.
//
// Threads: the lists change only under the engine lock (user-interface thread, inside edit
// brackets or the instrument's locked setters); the MIDI thread reads them under the same lock,
// one dispatched message at a time. The activity flags are atomics. Mailbox posts never block.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/str.h"
#include "model/kind_ids.h"

struct CtrlSourceRec;
class KInstr;
class KSModul;

// --- Source kinds -------------------------------------------------------------------------------

// What a remote-controlled panel element listens to, and what it sends out: 0 controller,
// 1 poly aftertouch, 2 note (3 nothing).
enum RemoteType : int { kRemoteController = 0, kRemotePolyAftertouch = 1, kRemoteNote = 2 };

// Fader, Button and the switches: the sources a panel moves and MIDI may remote-control.
bool IsPanelElement(const KSModul& module);
// The panel elements, Controller and SelPolyAT: the sources that keep snapshot positions (their
// kind's trait) and take "Soft Takeover".
bool IsSnapshotSource(const KSModul& module);

// --- Source handlers ------------------------------------------------------------------------

// What a source does when MIDI reaches it: called with its runtime record, two MIDI values and
// the voice they concern. The values by list: note on (note, velocity, voice, unison counter);
// note off (note, negated release velocity, voice, counter); poly aftertouch (note, pressure,
// voice, counter); controller (number, value, 0, 0); channel aftertouch (pressure, 0, 0, 0);
// pitch bend (lsb, msb, 0, 0). Called under the engine lock; short, never waits.
using SourceHandler = void (*)(CtrlSourceRec& record, int a, int b, int voice, int unison);

// The handlers of every source kind, supplied by the engine (engine/sources.h). An instrument
// registers each source record with the handlers of its kind (KInstr::AddSource).
struct TSourceHandlers {
  SourceHandler onVelocity;   // "On. Vel": note on
  SourceHandler offVelocity;  // "Off Vel.": note off
  SourceHandler gateOn;       // "Gate"
  SourceHandler gateOff;
  SourceHandler singleGateOn;  // "ST Gate"
  SourceHandler singleGateOff;
  SourceHandler selGateOn;  // "Sel. Gate"
  SourceHandler selGateOff;
  SourceHandler notePitch;          // "NotePitch": note on
  SourceHandler spread;             // "Spread": note on
  SourceHandler random;             // "Random": note on
  SourceHandler polyAftertouch;     // "Poly AT"
  SourceHandler selPolyAftertouch;  // "SelPolyAT", in the poly-aftertouch list
  SourceHandler pitchBend;          // "PitchBend"
  SourceHandler channelAftertouch;  // "Chan. AT"
  SourceHandler controller;         // "Controller"
  // Fader, Button and switches under remote control, by remote type.
  SourceHandler remoteNoteOn;
  SourceHandler remoteNoteOff;
  SourceHandler remotePolyAftertouch;
  SourceHandler remoteController;
  // Moves a source to `position` the way MIDI and snapshot recall do: outputs its value,
  // sends MIDI out when asked, redraws through the mailbox. Under the engine lock.
  void (*setSourcePosition)(CtrlSourceRec& record, int position);
  // Puts a source module back into the state of a position it held (undo uses it: a Toggle
  // Button is pressed only when its state differs), and the push of a source's current value
  // after the engine was rebuilt (the runtime refresh). User-interface thread.
  void (*setCtrlPosition)(KSModul& module, int position);
  void (*sendCtrlValue)(KSModul& module);
};

// --- Source lists -----------------------------------------------------------------------------

// One list of registered sources with their handlers: at most 400 entries, the array made on
// first use, entries kept in registration order. Changed under the engine lock.
class TSourceList {
 public:
  static constexpr int kMaxSources = 400;

  struct Entry {
    CtrlSourceRec* record;
    SourceHandler handler;
  };

  // Appends; false (nothing added) when the list already holds 400 entries.
  bool Add(CtrlSourceRec* record, SourceHandler handler = nullptr);
  // Removes every entry of `record`, keeping the order of the others.
  void Remove(const CtrlSourceRec* record);
  bool Contains(const CtrlSourceRec* record) const;
  int Count() const { return count; }
  const Entry& operator[](int i) const { return entries[i]; }
  void Clear() { count = 0; }

 private:
  std::unique_ptr<Entry[]> entries;
  int count = 0;
};

// The lists the MIDI input thread walks: per MIDI channel the instruments that receive it, and
// the sources driven by MIDI clock, start, continue and stop. Owned by the ensemble, filled by
// the instruments. Changed and read under the engine lock.
class TMidiReceivers {
 public:
  static constexpr int kChannels = 16;
  static constexpr int kMaxPerChannel = 15;
  enum ClockList : int { kSyncSources, kClockSources, kStartSources, kContinueSources };
  static constexpr int kClockLists = 4;

  // Appends `instrument` to channel `channel`'s list; false when the channel is out of range,
  // already holds 15 instruments or holds this one.
  bool AddInstrument(int channel, KInstr* instrument);
  // Takes `instrument` out of every channel's list.
  void RemoveInstrument(const KInstr* instrument);
  int InstrumentCount(int channel) const;
  KInstr* Instrument(int channel, int i) const { return channels[channel][i]; }

  TSourceList& ClockSources(int list) { return clockLists[list]; }
  const TSourceList& ClockSources(int list) const { return clockLists[list]; }
  // Takes `record` out of all four clock lists.
  void RemoveClockSource(const CtrlSourceRec* record);

 private:
  KInstr* channels[kChannels][kMaxPerChannel] = {};
  int counts[kChannels] = {};
  TSourceList clockLists[kClockLists];
};

// The flags the control box's timer reads and clears: MIDI activity (any channel message, any
// MIDI-out send) and activity of the current instrument. Any thread.
struct TMidiActivity {
  std::atomic<bool> midi{false};
  std::atomic<bool> currentInstrument{false};

  bool TakeMidi() { return midi.exchange(false, std::memory_order_relaxed); }
  bool TakeCurrentInstrument() {
    return currentInstrument.exchange(false, std::memory_order_relaxed);
  }
};

// --- MIDI output ------------------------------------------------------------------------------

// One MIDI output port as the port dialog lists it.
struct MidiOutDevStruct {
  TStr name;          // the device name, "<client>:<port>"
  int deviceId = 0;   // its position in the enumeration that listed it; -1 when absent
  bool open = false;  // it could be opened
};
// A chosen list holds at most 10 ports (kMaxMidiPorts); an enumeration lists every device.
using TMidiPortList = std::vector<MidiOutDevStruct>;
inline constexpr int kMaxMidiPorts = 10;

// The MIDI output of an ensemble (engine/midi_out.h). Ports are numbered from 1 in the chosen
// list; port 0 sends to every chosen port. Sends may come from any thread (audio, MIDI, user
// interface) and never block: they return 1 when the message was queued, 0 when it was
// dropped or the port is out of range. The port operations are for the user-interface thread,
// never with the engine lock held.
class IMidiOut {
 public:
  virtual void OpenPorts() = 0;
  virtual void ClosePorts() = 0;
  // Every output device now, each opened and closed once to fill its open flag.
  virtual TMidiPortList EnumPorts() = 0;
  virtual TMidiPortList GetPortList() const = 0;
  // Replaces the chosen ports (at most 10 are kept); open them with OpenPorts.
  virtual void SetPortList(const TMidiPortList& ports) = 0;

  // Channels are masked to 4 bits, data bytes to 7.
  virtual int SendController(int port, int channel, int controller, int value) = 0;
  virtual int SendProgramChange(int port, int channel, int program) = 0;
  virtual int SendPitchBend(int port, int channel, int low, int high) = 0;
  virtual int SendNoteOn(int port, int channel, int note, int velocity) = 0;
  virtual int SendNoteOff(int port, int channel, int note, int velocity) = 0;
  virtual int SendPolyAT(int port, int channel, int note, int pressure) = 0;

  virtual ~IMidiOut() = default;
  virtual void Destroy() = 0;
};

// A MIDI output without ports: sends return 0. Shared, stateless.
IMidiOut& NullMidiOut();

// --- MIDI input thread --------------------------------------------------------------------------

// The MIDI input thread of an ensemble (engine/midi_thread.h), as the ensemble drives it.
// User-interface thread; never with the engine lock held.
class IMidiThread {
 public:
  // Starts the thread.
  virtual void Start() = 0;
  // Closes and reopens the remembered inputs: 0 at start, 1 after the MIDI settings; a higher
  // mode only closes.
  virtual void OpenInputs(int mode) = 0;
  // Closes the inputs and ends the thread cooperatively; waits for it.
  virtual void Stop() = 0;

  virtual ~IMidiThread() = default;
  virtual void Destroy() = 0;
};

// --- Hand-over to the user-interface thread ---------------------------------------------------

// The requests the MIDI thread (and anything else off the user-interface thread) hands to the
// user-interface thread, naming modules by id. The user interface implements it over its
// window mailbox and, when it drains a request, finds the module again (KSModul::FindById);
// a module that is gone is skipped. Posts never block and never allocate; a full mailbox
// drops the request and returns false. Any thread, also under the engine lock.
class IUiMailbox {
 public:
  // Redraw the control window of the source module `moduleId` (message 1078).
  virtual bool PostRedraw(uint32_t moduleId) = 0;
  // The current snapshot of the instrument module `instrumentId` changed (message 1079).
  virtual bool PostSnapshotChanged(uint32_t instrumentId) = 0;
  // The switch `moduleId` has a new pending position in its runtime record; route its inputs
  // to the latest one (ApplySwitchMove in engine/sources.h).
  virtual bool PostSwitchMove(uint32_t moduleId) = 0;
  // MIDI learn of the instrument module `instrumentId` caught `controller`
  // (ApplyLearntController in engine/sources.h).
  virtual bool PostLearntController(uint32_t instrumentId, int controller) = 0;

 protected:
  ~IUiMailbox() = default;
};

// A mailbox that drops every request: headless use and tests. Shared, stateless.
IUiMailbox& NullUiMailbox();
