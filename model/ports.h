// KInPort and KOutPort: the ports of a module.
//
// A port takes its kind (mono/poly, audio/event), its index and its default name and info text
// from its PortDescriptor in the module catalogue; a port made by a terminal inside a macro or
// instrument takes them from the terminal instead (index -1: it has no slot of its own). The
// index of an audio in-port is its audio input slot, of an event in-port its setter number,
// of an out-port the state word that holds its value.
//
// This file holds the port objects: their data, construction, enable and disable, mute, mono
// and poly, names, and the link between a macro's port and the terminal that stands for it.
// Wires and what the ports hand to the engine come with the wiring.
//
// Ports belong to their module and change only inside its edit bracket (user-interface
// thread, or the MIDI thread for a switch it moves).
#pragma once

#include <cstdint>

#include "model/catalogue.h"
#include "model/str.h"

class KSModul;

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

  // The port's number in its module.
  int GetNumber() const;
  // The catalogue record of this port (entry GetNumber() of the owner's list); none for
  // modules whose ports are not fixed (Instrument).
  const PortDescriptor* GetPortDescriptor() const;
  void InitFromDescriptor(const PortDescriptor& d);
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
  explicit KInPort(KSModul& owner) : KPort(owner, true) {}

  // An Audio Out channel the driver lacks.
  void Disable() { SetFlag(kDisabled, true); }
  void Enable() { SetFlag(kDisabled, false); }
  bool IsDisabled() const { return GetFlags() & kDisabled; }
  // A switch input that the switch does not route.
  void SwitchOff() { SetFlag(kSwitchedOff, true); }
  void SwitchOn() { SetFlag(kSwitchedOff, false); }
  bool IsSwitchedOff() const { return GetFlags() & kSwitchedOff; }
  bool IsPolyConflict() const { return GetFlags() & kPolyConflict; }
  // Muted, poly conflict, disabled or switched off: the port passes nothing.
  bool IsInactive() const {
    return GetFlags() & (kMuted | kPolyConflict | kDisabled | kSwitchedOff);
  }

 private:
  static constexpr uint32_t kPolyConflict = 1u << 3;
  static constexpr uint32_t kDisabled = 1u << 4;
  static constexpr uint32_t kSwitchedOff = 1u << 5;
};

class KOutPort : public KPort {
 public:
  explicit KOutPort(KSModul& owner) : KPort(owner, false) {}

  // An Audio In channel the driver lacks.
  void Disable() { SetFlag(kDisabled, true); }
  void Enable() { SetFlag(kDisabled, false); }
  bool IsDisabled() const { return GetFlags() & kDisabled; }

 private:
  static constexpr uint32_t kDisabled = 1u << 3;
};
