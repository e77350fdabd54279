// The engine as the windows see it: the few operations the structure editor, the panels, the
// dialogs and the application call, and nothing of the engine's insides. Everything here
// names modules, ports and the ensemble; the runtime records, the processing list and the
// buffers stay behind it.
//
// The note keys of the computer keyboard and the exponential table the meters scale with come
// with it: small parts the windows hold themselves.
//
// User-interface thread unless an operation says otherwise.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/str.h"
#include "engine/exp_table.h"
#include "engine/keyboard_notes.h"
#include "engine/note_keys.h"

class KInPort;
class KSModul;
class IMidiBackend;
class ISampleBuffer;
class KEnsemble;
struct TEngineFactory;

// The engine factory of the library: cores of the default size and the drivers the engine
// offers by itself (kind 0: the silent driver). Programs with device drivers make their own
// factory with the same newEngineCore.
const TEngineFactory& EngineFactory();

// --- Panel path (user-interface thread; what changes a source takes the engine lock) ----------

// Stores the range and rebuilds the value table: positions clamped (low 0..126, high 1..127,
// high above low), the step kept only for Fader, Controller and SelPolyAT.
void SetCtrlRange(KSModul& module, float lowValue, int lowPosition, float highValue,
                  int highPosition, double step);
// The position that shows `value` (Fader: the nearest table value; two-state sources 63 for a
// value at or below low, else 64), then RestoreCtrlPosition.
void SetCtrlValue(KSModul& module, float value);
// The panel's way to move a source: outputs the position's value, reroutes a switch, sends
// MIDI out with "Panel to MIDI Out", stores the position, redraws the control. A Button acts
// as pressed from 64 on and released below (a Toggle flips on each press).
void SetCtrlPosition(KSModul& module, int position);
// Puts a source into the state of a position it held (undo) or that shows a value: as
// SetCtrlPosition, except that a Toggle Button is pressed only when its state differs, so it
// neither flips when it is there already nor ignores the way back to its low state.
void RestoreCtrlPosition(KSModul& module, int position);
// The runtime record's position, or the module's stored one. Any thread, without the lock.
int GetCtrlPosition(const KSModul& module);
// Min and Max, and the controller or note number, as the source uses them: its runtime
// record's while the module is in the engine, else the module's stored ones.
float GetLiveLowValue(const KSModul& module);
float GetLiveHighValue(const KSModul& module);
int GetLiveSourceNumber(const KSModul& module);
// The position a signed step leads to, 0..127, for the panel to set with SetCtrlPosition;
// moves nothing. Fader: the next differing table value, |step| times; Button: the opposite
// state (a Toggle: 64, the press that flips it); a one-input switch toggles 0 and 1; other
// switches add the step.
int StepCtrlPosition(const KSModul& module, int step);
// Fader (and other table sources): table[position]; others high at 64 and above, else low.
float GetCtrlValue(const KSModul& module);
// Pushes the current value into the engine again (after the engine was rebuilt).
void SendCtrlValue(KSModul& module);
// The controller or note number of a source, in the module and its runtime record.
void SetSourceNumber(KSModul& module, int number);
// "Soft Takeover" (for "Start": whether Continue starts it): the runtime record's option while
// the module is in the engine, else the module's. Setting writes both, the record's under the
// engine lock (the MIDI thread reads it).
bool IsSoftTakeover(const KSModul& module);
void SetSoftTakeover(KSModul& module, bool on);
// "Snap Isolate" of switches, Fader, Button, Controller and SelPolyAT: on takes the source out
// of its instrument's snapshot list, off puts it back.
void SetSnapIsolate(KSModul& module, bool on);

// --- Hand-over from the MIDI thread (user-interface thread) --------------------------------------

// Routes a switch's inputs to its latest position, in an edit bracket of this thread.
void ApplySwitchMove(KSModul& module);
// Ends MIDI learn of the instrument module `instrument`: in one edit bracket the armed panel
// element gets "Remote" on controller `controller`, and every other element of the instrument
// that listened to that controller loses "Remote"; the ensemble is marked changed. Without an
// armed element on the instrument's panel nothing changes.
void ApplyLearntController(KSModul& instrument, int controller);

// --- Display values of lamps and meters (any thread, without the lock) ---------------------

// The value the module's engine record last showed, 0 without one.
float DisplayValueOf(const KSModul& module);
// Puts `value` into the module's display word (meters that are polled start again from it).
void ResetDisplayValueOf(const KSModul& module, float value);
// Counts the engine's display changes: a panel redraws its lamps and meters when it moved.
std::uint32_t DisplayChangesOf(const KSModul& module);

// --- A module in the engine ------------------------------------------------------------

// Whether the module has an engine entry now (the live analysis keeps it in the sound).
bool IsInEngine(const KSModul& module);
// The voices of the module's engine entry; without one, its instrument's setting.
int EngineVoicesOf(const KSModul& module);
// What the in-port reads now, per voice of its module's entry, read under the engine lock: an
// audio port its input slot; an event port the value its (first) source last sent, which event
// output i keeps in state word i of its voice (a mono source feeds every voice). False, and
// `values` as it was, when the module is not in the engine, the event port has no source or
// its source keeps no such word for a voice. With `notes`, the notes of those voices of the
// module's instrument come under the same lock (KInstr::GetVoiceNote).
bool ReadInPortValues(const KInPort& in, std::vector<float>& values,
                      std::vector<int>* notes = nullptr);

// --- Buffer lengths of delay lines, tapes and samplers ------------------------------------

// What the module's buffer is, as its length is set: delay lines count it in ms, the sample
// memories of tapes and samplers in seconds.
enum class TBufferKind { kNone, kDelay, kSample };
// Whether the processing kind `index` owns a delay line or a sample memory (an Event Delay
// owns none).
bool IsBufferKind(int index);
TBufferKind BufferKindOf(KSModul& module);
// Frames per ms of the engine's rate (0 before the engine has one).
double EngineFramesPerMs(KSModul& module);
// What ResizeBuffer did.
struct TBufferResize {
  bool taken;           // false: refused, and nothing changed
  std::int64_t frames;  // taken: the frames the buffer holds now (a commit the system refused
                        // leaves another length than asked); refused: the most it can take now
};
// Sets the module's buffer to `frames` frames, unless that is `limit` or more (the caller's own
// bound) or more than the buffer can take now. Takes the engine lock.
TBufferResize ResizeBuffer(KSModul& module, std::int64_t frames, std::int64_t limit);

// --- Sample memory of tapes and samplers --------------------------------------------------

// A handle on the module's sample memory; false for kinds without one.
class TSampleMemory {
 public:
  explicit TSampleMemory(KSModul& module);
  explicit operator bool() const { return buffer != nullptr; }

  // Tapes: something is recorded; the others: a sample is loaded.
  bool HasData() const;
  // HasData and a file name.
  bool HasFile() const;
  const TStr& FileName() const;
  // The start of the memory's samples: a read that took swaps in a new block.
  const void* Data() const;
  // The WAV commands, each with its own file dialog and messages.
  void ImportWav();
  void ExportWav();
  void ReloadWav();
  void RewriteWav();

 private:
  ISampleBuffer* buffer;
};

// --- MIDI inputs ----------------------------------------------------------------------------

// Makes the ensemble's MIDI output (its chosen ports opened) and MIDI input thread (not yet
// started) and hands both, with the engine's source handlers, to the ensemble. Once, right
// after the ensemble is made, before any module; `backend` must outlive the ensemble.
void AttachMidi(KEnsemble& ensemble, IMidiBackend& backend);
// The rest works on the MIDI input thread of an ensemble AttachMidi equipped.
// Whether the input device `name` opens into the thread now (closed again at once).
bool MidiInputOpens(KEnsemble& ensemble, IMidiBackend& backend, const std::string& name);
// The input devices that can be opened now (with the inputs closed, so that none is refused
// for being open already).
std::vector<std::string> AvailableMidiInputs(KEnsemble& ensemble);
// The remembered inputs (names), none while no choice has been made; setting keeps the first
// place of each name, at most 10 names.
std::optional<std::vector<std::string>> RememberedMidiInputs(KEnsemble& ensemble);
void SetRememberedMidiInputs(KEnsemble& ensemble, std::vector<std::string> names);
// Closes every input.
void CloseMidiInputs(KEnsemble& ensemble);
