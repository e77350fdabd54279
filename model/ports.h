// KInPort and KOutPort: the ports of a module, and the wires between them.
//
// A port takes its kind (mono/poly, audio/event), its index and its default name and info text
// from its PortDescriptor in the module catalogue; a port made by a terminal inside a macro or
// instrument takes them from the terminal instead (index -1: it has no slot of its own). The
// index of an audio in-port is its audio input slot, of an event in-port its setter number,
// of an out-port the state word that holds its value (for an event out-port also its fan-out
// slot in the module's runtime record).
//
// A wire joins an out-port to an in-port of a sibling module. An audio in-port (and the
// in-port of an Out terminal) holds one wire, an event in-port up to 20; an out-port feeds up
// to 20 in-ports. Macro and instrument ports, terminals and switches only pass signals on: an
// in-port of an ordinary module resolves the out-ports of ordinary modules that really feed
// it (its "resolved sources", up to 20) and hands them to the engine: audio in-ports point
// their inputs at the sources' state words, event in-ports enter the sources' fan-out lists.
//
// The files: ports.cpp (the port objects, terminals, mute, mono, names), wiring.cpp (wires),
// resolution.cpp (following signals across macros, terminals and switches), port_engine.cpp
// (what the ports hand to the engine), port_records.cpp (the persistent records).
//
// Ports belong to their module and change only inside an edit bracket (user-interface
// thread). The engine is reached only in the closing step of the outermost bracket, under the
// engine lock; while a bracket is open no in-port is connected to the engine.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"
#include "model/catalogue.h"

class IInStream;
class IOutStream;
class KInPort;
class KOutPort;
class KSModul;
class KWire;
struct EventFanOut;

// Why a poly signal cannot enter an in-port (a poly conflict): the port takes one voice, its
// module computes one voice, or the signal comes from another instrument, whose voices are not
// this module's.
enum class TPolyCause { kNone, kMonoInput, kMonoModule, kOtherInstrument };

// What both port classes share: owner, kind, index, name, info, the flag word, and the link
// to the terminal that a macro's port mirrors.
class KPort {
 public:
  KSModul& GetOwner() const { return owner; }
  int GetKind() const { return kind; }  // PortKind
  int GetIndex() const { return index; }
  const TStr& GetName() const { return name; }
  const TStr& GetInfo() const { return info; }
  uint32_t GetFlags() const { return flags; }

  bool IsAudio() const { return IsAudioKind(kind); }
  bool IsEvent() const { return IsEventKind(kind); }
  bool IsPoly() const { return kind == kPolyAudio || kind == kPolyEvent; }
  bool IsMuted() const { return flags & kMuted; }
  // An in-port (KInPort), else an out-port (KOutPort).
  bool IsIn() const { return in; }

  // The port's number in its module.
  int GetNumber() const;
  // The catalogue record of this port (entry GetNumber() of the owner's list); none for
  // modules whose ports are not fixed (Instrument).
  const PortDescriptor* GetPortDescriptor() const;
  void InitFromDescriptor(const PortDescriptor& d);
  // After loading: kind and index from the port's descriptor, and name and info where they
  // are defaulted or the catalogue does not let the user change them. A port without a
  // descriptor (a macro's port, an Audio Out channel beyond the driver's descriptor) keeps
  // what it read.
  void UpdateFromDescriptor();
  // A macro's port made by `terminal`: the terminal's index as kind, -1 as index, its name and
  // info.
  void InitFromTerminal(const KSModul& terminal);

  // The terminal inside the owning macro or instrument that stands for this port (an In
  // terminal for an in-port, an Out terminal for an out-port); none for other modules.
  KSModul* FindTerminal() const;

  // Mute sets the flag and redraws; the terminal module (when the owner is the terminal) or
  // the terminal standing for a macro's port is muted too. Unmute likewise.
  void Mute();
  void Unmute();
  // Mono (1 -> 0, 3 -> 2) and poly (back) act only on the ports of macros and of the
  // terminals inside macros; the terminal module follows.
  void SetMono();
  void SetPoly();
  // Stores the text, redraws, tells the control window; a macro's port renames its terminal.
  void SetName(const TStr& text);
  void SetInfo(const TStr& text);

 protected:
  static constexpr uint32_t kMuted = 1u << 0;
  static constexpr uint32_t kDefaultName = 1u << 1;
  static constexpr uint32_t kDefaultInfo = 1u << 2;

  KPort(KSModul& owner, bool in) : owner(owner), in(in) {}
  ~KPort() = default;
  KPort(const KPort&) = delete;
  KPort& operator=(const KPort&) = delete;

  void SetFlag(uint32_t bit, bool on) { flags = on ? flags | bit : flags & ~bit; }
  // The flag word as stored: bits 1 and 2 say whether name and info equal the descriptor's
  // short name and help, computed afresh (always clear without a descriptor).
  uint32_t FlagsToStore() const;
  // Parts of the records (port_records.cpp): kind and index; the flags (masked to `bits`)
  // with the texts they do not mark as defaulted; the texts as the flags say.
  void ReadKind(IInStream& in);
  void ReadFlagsAndTexts(IInStream& in, uint32_t bits);
  void WriteTexts(IOutStream& out, uint32_t storedFlags) const;
  // What older files stored differently in out-port records of a few kinds.
  void RepairReadOutPort();

 private:
  friend class KSModul;  // sets the kind of a terminal's port inside an instrument

  // The owner is the terminal kind whose own port mirrors it (an Out terminal's in-port, an
  // In terminal's out-port).
  bool OwnerIsTerminal() const;
  // The module that follows this port's mute and mono, or none.
  KSModul* Follower() const;
  void SetMuted(bool on);
  void SetMonoKind(bool toMono);

  KSModul& owner;
  const bool in;  // an in-port
  int kind = kMonoAudio;
  int index = -1;
  TStr name;
  TStr info;
  uint32_t flags = 0;
};

class KInPort : public KPort {
 public:
  static constexpr int kMaxWires = 20;
  static constexpr int kMaxSources = 20;

  explicit KInPort(KSModul& owner) : KPort(owner, true) {}
  // Leaves the engine and unlinks every wire: no out-port keeps a pointer to this port.
  ~KInPort();

  // An Audio Out channel the driver lacks.
  void Disable() { SetFlag(kDisabled, true); }
  void Enable() { SetFlag(kDisabled, false); }
  bool IsDisabled() const { return GetFlags() & kDisabled; }
  // A switch input that the switch does not route.
  void SwitchOff() { SetFlag(kSwitchedOff, true); }
  void SwitchOn() { SetFlag(kSwitchedOff, false); }
  bool IsSwitchedOff() const { return GetFlags() & kSwitchedOff; }
  bool IsPolyConflict() const { return GetFlags() & kPolyConflict; }
  // Why the port has its poly conflict, from its first conflicting resolved source (a mono port
  // before a mono module before another instrument); kNone without a conflict.
  TPolyCause GetPolyCause() const;
  // The first resolved source that conflicts; null without a conflict.
  const KOutPort* GetConflictSource() const;
  // Muted, poly conflict, disabled or switched off: the port passes nothing.
  bool IsInactive() const {
    return GetFlags() & (kMuted | kPolyConflict | kDisabled | kSwitchedOff);
  }
  // Audio in-ports and the in-port of an Out terminal hold one wire, the others up to 20.
  bool IsSingleWire() const;

  // --- Wires (wiring.cpp) ----------------------------------------------------------------
  int GetWireCount() const { return wireCount; }
  KWire* GetWire(int i) const { return InRange(i) ? wires[i] : nullptr; }
  KOutPort* GetWireSource(int i) const { return InRange(i) ? sources[i] : nullptr; }
  // Wire i as it is stored: the source module's number among this module's siblings and the
  // source port's number in it; -1 for slots without a wire.
  int GetSourceChildNumber(int i) const { return i >= 0 && i < kMaxWires ? childNumbers[i] : -1; }
  int GetSourceOutNumber(int i) const { return i >= 0 && i < kMaxWires ? outNumbers[i] : -1; }
  bool IsFedBy(const KOutPort& out) const;

  // The connect rule: refused when an audio out-port would feed this event in-port, when
  // both ports belong to the same module, and when the two modules are not siblings (a wire
  // is stored as sibling numbers). Event out-ports may feed audio in-ports.
  bool CanConnect(const KOutPort& out) const;
  // Wires `out` to this port inside an edit bracket of its own: 0 when connected, 1 when
  // refused. A refusal by a limit tells the user after the bracket ("Too many wires on the
  // inport" for an out-port that feeds 20 ports or a fan-out that would pass 20 destinations,
  // "Too many wires on the inport." for an in-port that holds 20 wires) and changes nothing.
  int Connect(KOutPort& out);
  // Removes the wire from `out` inside an edit bracket of its own.
  void Disconnect(KOutPort& out);
  // Inside an edit bracket: wires `out` to this port. On a one-wire port the new wire
  // replaces the old one, but only once it is accepted: a refused wire leaves the wiring
  // exactly as it was. Two ports are joined by one wire at most: when `out` feeds this port
  // already, nothing changes. True when the wire was made or was there.
  bool AddWire(KOutPort& out);
  // Inside an edit bracket: removes the (first) wire from `out`; later wires move up.
  void RemoveWire(KOutPort& out);
  // Inside an edit bracket: removes every wire of the port.
  void RemoveAllWires();

  // --- Sources (resolution.cpp) ----------------------------------------------------------
  // The out-ports of ordinary modules that feed this port, as last resolved (ports of
  // ordinary modules only; empty while the port is disconnected from the engine).
  int GetResolvedCount() const { return resolvedCount; }
  KOutPort* GetResolvedSource(int i) const;
  // Resolves the sources again: a port of a macro or instrument, or the in-port of an Out
  // terminal, passes this on to the ports it feeds; a switch port does nothing; any other
  // port collects its sources and sets its poly-conflict flag.
  void ResolveSources();

  // --- Engine (port_engine.cpp) ----------------------------------------------------------
  // Hands the resolved sources to the engine: audio inputs point at the sources' outputs,
  // event sources rebuild their fan-out lists. Acts only in the closing step of the outermost
  // edit bracket (the bracket connects every port there); at any other time it does nothing.
  // A port without sources leaves its entry as it is. Ports of macros, instruments and Out
  // terminals pass on to the ports they feed.
  void ConnectToEngine();
  // Takes a connected port out of the engine: an event port leaves its sources' fan-out lists
  // and its setter is called with 0 for every voice; audio inputs read SilentValue again.
  // Ports of macros, instruments and Out terminals pass on. Under the engine lock.
  void DisconnectFromEngine();
  bool IsConnected() const { return connected; }
  // In the step that connects the ports, for a port left without a live source (unwired,
  // muted, fed only by silent sources): a module that holds something while this input is on
  // lets it go (the MIDI "Note" ends its sounding notes: its setter hears the gate fall).
  // ConnectToEngine calls it, also when a source that fed such an input at the last connect
  // feeds it no longer (its fall would not reach the module any more); the live analysis calls
  // it for muted ports, which do not connect.
  void ReleaseHeld();

  // --- Records (port_records.cpp) --------------------------------------------------------
  // InPortRecord inside a "KInPort" object of class version 1. The wire pairs are written
  // only with `withWires` (a module saved on its own leaves out its wires to the outside).
  // Read fills kind, index, flags, name and info and keeps the wire pairs for
  // KSModul::RebuildChildWires; false when the stream failed.
  struct Streamer {
    static constexpr const char* kClassName = "KInPort";
    static constexpr uint32_t kClassVersion = 1;
    static void Write(const KInPort& port, IOutStream& out, bool withWires);
    static bool Read(KInPort& port, IInStream& in);
  };
  // Wire pairs read from a record and not yet made into wires.
  int GetPendingWireCount() const { return pendingCount; }

 private:
  friend class KOutPort;
  friend class KSModul;

  static constexpr uint32_t kPolyConflict = 1u << 3;
  static constexpr uint32_t kDisabled = 1u << 4;
  static constexpr uint32_t kSwitchedOff = 1u << 5;

  bool InRange(int i) const { return i >= 0 && i < wireCount; }
  bool HasRoomFor(const KOutPort& out) const;
  void LinkWire(KOutPort& out, KWire* wire, int targetPosition);
  // Takes wire i out of this port's arrays (not out of its source's targets) and returns it.
  KWire* UnlinkWire(int i);
  int FindWire(const KOutPort& out) const;
  int IndexOfWire(const KWire& wire) const;
  // Sets the stored sibling and port numbers from the wires' sources.
  void RenumberWires();
  // Makes the wires of the pairs read from a record; pairs that name no fitting port, or whose
  // wire would overflow an event source's fan-out, are dropped, a pair repeated is the wire
  // already made. Returns how many were dropped.
  int MakePendingWires();
  void CollectSources();
  void SetPolyConflict(bool on);
  bool ConflictsWith(const KOutPort& source) const;
  bool HasResolvedSource(const KOutPort& source) const;
  void PointInputs(const KOutPort* source);
  void CallSetterWithZero();

  // A live source of an input that holds while on, by module id and out-port number: ids
  // stay valid while the port is disconnected and the source may be deleted.
  struct TLiveSource {
    uint32_t module;
    int port;
    bool operator==(const TLiveSource&) const = default;
  };
  // Takes `live` as the input's live sources; lets go what the module holds when one of the
  // previous ones is missing from it.
  void KeepLiveSources(std::vector<TLiveSource> live);

  KWire* wires[kMaxWires] = {};
  KOutPort* sources[kMaxWires] = {};
  int childNumbers[kMaxWires] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                 -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int outNumbers[kMaxWires] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                               -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int wireCount = 0;
  int pendingCount = 0;  // pairs in childNumbers/outNumbers still to be made into wires
  KOutPort* resolved[kMaxSources] = {};
  int resolvedCount = 0;
  bool connected = false;  // the engine holds what ConnectToEngine gave it (sources)
  // Only for an input that holds while on: its live sources at the last connect.
  std::vector<TLiveSource> liveSources;
};

class KOutPort : public KPort {
 public:
  static constexpr int kMaxTargets = 20;

  explicit KOutPort(KSModul& owner) : KPort(owner, false) {}
  // Every in-port it feeds drops its wire: no in-port keeps a pointer to this port.
  ~KOutPort();

  // An Audio In channel the driver lacks.
  void Disable() { SetFlag(kDisabled, true); }
  void Enable() { SetFlag(kDisabled, false); }
  bool IsDisabled() const { return GetFlags() & kDisabled; }

  // --- Wires (wiring.cpp) ----------------------------------------------------------------
  // The in-ports this port feeds, in wiring order, and their wires.
  int GetTargetCount() const { return targetCount; }
  KInPort* GetTarget(int i) const;
  KWire* GetTargetWire(int i) const;
  bool CanConnect(const KInPort& in) const { return in.CanConnect(*this); }
  int Connect(KInPort& in) { return in.Connect(*this); }
  void Disconnect(KInPort& in) { in.Disconnect(*this); }

  // --- Engine (port_engine.cpp) ----------------------------------------------------------
  // Rebuilds the fan-out list of this output in its module's runtime record from its targets
  // in order: every event in-port of an ordinary module reached through macro ports,
  // terminals and switches that is not inactive and resolves this port among its sources
  // contributes the pair (its setter, its module's record); from a poly port (kind 3) only
  // when the in-port's module's entry has at least as many voices as this one's (a mono port
  // feeds every voice of any destination). Nothing for a muted port. A 21st pair is dropped
  // and the user is told after the bracket. Under the engine lock.
  void RegisterEvents();
  // Removes every pair of `in` (its setter and its module's record) from the fan-out list.
  void UnregisterEvents(const KInPort& in);

  // --- Records (port_records.cpp) --------------------------------------------------------
  // OutPortRecord inside a "KOutPort" object of class version 1.
  struct Streamer {
    static constexpr const char* kClassName = "KOutPort";
    static constexpr uint32_t kClassVersion = 1;
    static void Write(const KOutPort& port, IOutStream& out);
    static bool Read(KOutPort& port, IInStream& in);
  };

 private:
  friend class KInPort;
  friend class KSModul;

  static constexpr uint32_t kDisabled = 1u << 3;

  // Inserts the target at `position` (clamped to the end).
  void InsertTarget(KInPort& in, KWire& wire, int position);
  // Drops the target entry of `wire`; returns its position, -1 when it was none.
  int RemoveTarget(const KWire& wire);
  // The fan-out list of this output in the module's runtime record, or none.
  EventFanOut* FanOut() const;

  KWire* targetWires[kMaxTargets] = {};
  KInPort* targets[kMaxTargets] = {};
  int targetCount = 0;
};
