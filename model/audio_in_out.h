// The engine as the model sees it: the driver interface, the ensemble's engine core with the
// one lock, the runtime record of a module, and the factory an ensemble makes them with.
//
// The model decides which modules take part in the sound; the engine (engine/) computes them.
// To keep the two libraries from depending on each other in a circle, everything the model
// calls on the engine is declared here as pure interfaces and plain data, and engine/
// implements it. The program hands each KEnsemble a TEngineFactory; tests of the model may hand
// it fakes.
//
// Threads: the driver operations are called by the user-interface thread unless they say
// otherwise; those that change the processing list take the engine lock themselves.
#pragma once

#include <span>

#include "model/catalogue.h"
#include "model/state_block.h"

class KEnsemble;
class KSModul;
class ICtrlWnd;
class IEngineCore;
class ISampleStore;
struct CtrlSourceRec;

// An event routine ("setter"): called with the destination module's record, a voice and the
// new value when an event reaches one of its in-ports. Short, allocation-free, never waits.
using SetterRoutine = void (*)(CtrlSourceRec* destination, int voice, float value);

// Most destinations one event output feeds.
inline constexpr int kMaxFanOut = 20;
// Most event outputs a module kind hands to the engine (catalogue word "event records").
inline constexpr int kMaxEventRecords = 2;

// The destinations of one event output: the engine calls routines[i](destinations[i], ...)
// for i = 0 .. count-1 whenever the output changes. Filled by the in-ports when they connect.
struct EventFanOut {
  int count = 0;
  SetterRoutine routines[kMaxFanOut] = {};
  CtrlSourceRec* destinations[kMaxFanOut] = {};

  // Takes out every pair that calls `setter` on `destination` (every pair of `destination` when
  // `setter` is null), keeping the others in their order; the places freed become null.
  // Engine lock held.
  void Remove(const CtrlSourceRec* destination, SetterRoutine setter) {
    int kept = 0;
    for (int i = 0; i < count; ++i) {
      if (destinations[i] == destination && (!setter || routines[i] == setter)) continue;
      routines[kept] = routines[i];
      destinations[kept++] = destinations[i];
    }
    for (int i = kept; i < count; ++i) {
      routines[i] = nullptr;
      destinations[i] = nullptr;
    }
    count = kept;
  }
};

// The record the engine makes for a module when the module enters the processing list, and
// frees when it leaves. The module points to it while it is in the engine; the first argument
// of every setter. Owned by the engine; changed only under the engine lock.
struct CtrlSourceRec {
  int entry = 0;         // the module's current entry number; kept up to date by the engine
  int voices = 0;        // 1 for a mono module, else its instrument's polyphony
  int eventOutputs = 0;  // how many of fanOut are used (0 .. kMaxEventRecords)
  EventFanOut fanOut[kMaxEventRecords];
  float lowValue = 0.0f;   // the module's Min value or lamp threshold
  float highValue = 0.0f;  // the module's Max value or lamp threshold
  int number = 0;          // controller or note number
  // Source fields (panel and MIDI sources and switches):
  int option = 0;                // "Soft Takeover"; for "Start", whether Continue also starts it
  int position = 0;              // current position 0..127 (switch: 0 .. positions-1)
  int* positionTable = nullptr;  // the module's snapshot positions, int[128], or none
  float* valueTable = nullptr;   // the module's value per position, float[128], or none
  ICtrlWnd* ownerControl = nullptr;  // the control window showing the source, or none
  int lastControllerValue = 0;       // for "Soft Takeover"
  IEngineCore* engine = nullptr;     // the engine that owns the record
  KSModul* module = nullptr;         // the module the record belongs to
  // The entry's blocks, which keep their addresses while the entry moves in the list:
  // inputs[voice][slot] is the value audio input `slot` reads (silentValue when unconnected),
  // state[voice][word] the module's outputs and working values (laid out as
  // model/state_block.h says). The in-ports point the inputs at their sources' state words
  // when they connect (under the engine lock). Null when the kind has no audio inputs or no
  // state words.
  float*** inputs = nullptr;
  TStateBlock state;
  int audioInputs = 0;           // slots per voice in inputs
  int stateValues = 0;           // words per voice in state
  float* silentValue = nullptr;  // SilentValue, the shared 0.0 of unconnected inputs
};

// Driver kinds (GetKind, "AudioPort").
enum AudioDriverKind : int {
  kDriverNone = 0,        // the silent driver
  kDriverBoard = 1,       // "ZanBoard"
  kDriverAudioWerk = 2,   // "AudioWerk"
  kDriverMultiMedia = 3,  // "MultiMedia"
  kDriverHost = 4,        // "ActiveMovie"
};

// What a driver's device reported, for the control box's status display.
struct TDeviceStatus {
  bool outputStopped = false;  // the output no longer plays (gone, full disk, dead reader)
  bool inputStopped = false;   // the input no longer records
  int underruns = 0;           // since the devices were opened
  // Blocks handed over while the output had all but run dry, underruns aside: through a sound
  // server most dropouts show only so.
  int dropouts = 0;
};

// The engine of one ensemble, and at the same time its audio driver. Made by the ensemble's
// factory, reached through KEnsemble::GetAudioInOut, released with SaveKindAndDelete (or
// Destroy, which does not store the kind).
class IAudioInOut : public virtual IAudioDescriptors {
 public:
  virtual int GetKind() const = 0;  // AudioDriverKind

  // Run state. StartAudio sets the stored rate again. Suspend returns the new count; the
  // first Suspend pauses the device and the last Resume resumes it. None of them waits for
  // the audio thread.
  virtual void StartAudio() = 0;
  virtual void StopAudio() = 0;
  virtual int Suspend() = 0;
  virtual void Resume() = 0;
  virtual bool IsSuspended() const = 0;

  // Device channels.
  virtual int GetNumOutputs() const = 0;
  virtual int GetNumInputs() const = 0;
  virtual void EnableInput(int channel) = 0;   // 1..2
  virtual void EnableOutput(int channel) = 0;  // 1..8
  virtual void DisableInput(int channel) = 0;
  virtual void DisableOutput(int channel) = 0;
  virtual void ResetBuffers() = 0;

  // Rates: a code from the driver's rate list (see engine/rates.h).
  virtual bool HasBoardRates() const = 0;
  virtual void SetRate(int code) = 0;
  virtual int GetRate() const = 0;

  // The converters' places in the processing list.
  virtual bool IsInputFirst() const = 0;
  virtual bool IsOutputLast() const = 0;

  // Usage measure. Any thread may read these without the lock; a reading may mix two blocks.
  virtual bool TakeInputClipFlag() = 0;
  virtual bool TakeOutputClipFlag() = 0;
  virtual void ResetUsage() = 0;
  virtual bool IsOverloaded() const = 0;
  virtual float GetUsage() const = 0;                // percent of one processor
  virtual float GetEntryUsage(int entry) const = 0;  // percent, per-entry measuring only
  virtual bool IsMeasuring() const = 0;
  virtual void SetMeasuring(bool on) = 0;  // takes the engine lock
  virtual void EndMeasureHold() = 0;
  // True once after the tick stopped computing because the usage went above the limit; the
  // control box polls it (the audio thread never posts to windows).
  virtual bool TakeOverloadNotice() = 0;
  virtual void SetMaxUsage(int percent) = 0;  // negative gives 0
  virtual int GetMaxUsage() const = 0;

  // The processing list. AddModule gives the module an entry and its runtime record; it
  // returns false, and the module stays outside the engine, when the list is full or the
  // engine heap cannot hold its arrays. RemoveModule takes out a module that has an entry.
  // Both take the engine lock. The instrument's bookkeeping of sources and switches is the
  // model's (KSModul::JoinInstrument, LeaveInstrument).
  virtual bool AddModule(KSModul& module) = 0;
  virtual void RemoveModule(KSModul& module) = 0;
  // Puts the entries in the order they would have if `treeOrder` (the modules that have an
  // entry, in tree order: a module, then its children) had been added one by one into an empty
  // list: the order a reloaded ensemble runs in. Entries move with all their words. Entries
  // of modules missing from `treeOrder` keep their order behind the others of their kind.
  // Takes the engine lock.
  virtual void OrderEntries(std::span<KSModul* const> treeOrder) = 0;

  // The device's state as its threads noted it: plain flags and counters. UI thread.
  virtual TDeviceStatus GetDeviceStatus() const { return {}; }
  // Tells the user, once each, what the device's threads noted since the last call: a message
  // box when output or input stopped (shown once the engine lock is free), a trace line when
  // real-time priority was refused. The control box calls it at every tick. UI thread.
  virtual void PollDevice() {}

  virtual bool HasSettings() const = 0;
  // Shows the driver's settings dialog; `flag` 1 when the user asked for it from the menu.
  virtual void ShowSettings(int flag) = 0;

  virtual ~IAudioInOut() = default;
  virtual void Destroy() = 0;
  // Stores the driver kind under "AudioPort" (nothing for the silent driver), then destroys.
  virtual void SaveKindAndDelete() = 0;
};

// What lives as long as the ensemble and is handed from one driver to the next: the engine
// lock, the engine heap, the processing list and the engine constants. Owned by KEnsemble.
class IEngineCore {
 public:
  // The counted engine lock of structure edits, dialog applies and buffer changes. LockAudio
  // returns the calling thread's new nesting count; the count belongs to the thread that
  // holds the lock, so a second thread always waits. UnlockAudio undoes one LockAudio of the
  // same thread.
  virtual int LockAudio() = 0;
  virtual void UnlockAudio() = 0;

  // The event routine ("setter") number `index` of an event in-port's descriptor; numbers
  // without a routine (41..45, out of range) give one that does nothing. Never null.
  virtual SetterRoutine GetSetter(int index) const = 0;

  // ReplayCounter: raised while stored values are replayed (the edit bracket, the runtime
  // refresh, snapshot recall); setters that trigger actions (gates, tape transport, sample
  // triggers, clocks) do not trigger meanwhile. Any thread; one atomic counter.
  virtual void BeginReplay() = 0;
  virtual void EndReplay() = 0;
  virtual bool IsReplaying() const = 0;

  // The buffers of the delay and sample modules.
  virtual ISampleStore& GetSampleStore() = 0;

  // An entry's input pointers changed (an in-port pointed them elsewhere): what the engine
  // derived from them is rebuilt before the next block. Engine lock held.
  virtual void InputsChanged() {}

  virtual ~IEngineCore() = default;
  virtual void Destroy() = 0;
};

// How an ensemble makes its engine. engine/ supplies the standard one (EngineFactory()); the
// programs add their drivers through newAudioInOut.
struct TEngineFactory {
  IEngineCore* (*newEngineCore)();
  // A driver of `kind` for the ensemble (kind 0: chosen by the "AudioPort" setting), or null
  // when that kind cannot be made here. Kind 0 always gives a driver.
  IAudioInOut* (*newAudioInOut)(int kind, KEnsemble& ensemble);
};

// Holds the counted engine lock for a scope.
class TAudioLockGuard {
 public:
  explicit TAudioLockGuard(IEngineCore& core) : core(core) { core.LockAudio(); }
  ~TAudioLockGuard() { core.UnlockAudio(); }
  TAudioLockGuard(const TAudioLockGuard&) = delete;
  TAudioLockGuard& operator=(const TAudioLockGuard&) = delete;

 private:
  IEngineCore& core;
};
