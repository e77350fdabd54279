// The module catalogue: the static, read-only description of every kind of module.
//
// A module's kind is a pair (group, index). Everything else about the kind -- its default
// name, box drawing, ports with their ranges and help texts, panel-control class and the
// counts the engine needs for its runtime entry -- is looked up here whenever it is needed.
// The tables are constant data built at compile time; nothing here allocates or changes.
// The Audio In and Audio Out kinds belong to the active audio driver, which hands out one of
// the driver descriptors below according to its number of outputs.
#pragma once

#include <optional>
#include <span>

enum PortKind : int {
  kMonoAudio = 0,
  kPolyAudio = 1,
  kMonoEvent = 2,
  kPolyEvent = 3,
};

constexpr bool IsAudioKind(int kind) {
  return kind == kMonoAudio || kind == kPolyAudio;
}
constexpr bool IsEventKind(int kind) {
  return kind == kMonoEvent || kind == kPolyEvent;
}

// Value codes classing a port's value.
enum ValueCode : int {
  kValueLevelDb = 1,  // levels in dB and the crossfade control
  kValuePlain = 2,    // most ports
  kValueClock = 3,    // clock and reset inputs
  kValueGate = 4,     // gate inputs
  kValueSwitch = 5,   // relay controls and record inputs
};

// Panel-control classes of a kind (word "class code").
enum ModuleClass : int {
  kClassOrdinary = 0,
  kClassFader = 1,
  kClassButton = 2,
  kClassSwitch = 3,
  kClassLamp = 4,
  kClassMeter = 5,
  kClassSample = 6,  // sample or tape based: samplers, tape decks, BeatLoop
  kClassMacro = 7,
  kClassInstrument = 8,
};

// One port record of a kind. In-ports use every field; out-ports use name, nameEditable,
// kind, index, infoEditable and help only (the others stay 0 / empty).
struct PortDescriptor {
  const char* name;      // short name drawn at the box (may be empty); out-port name
  bool nameEditable;     // the port keeps a user-given name across loads
  int kind;              // PortKind
  int index;             // audio: input or output slot; event in-port: setter number; -1: none
  const char* longName;  // in-ports: name shown in dialogs and panels
  float minimum;         // in-ports: value range, step (0 = continuous) and default
  float maximum;
  float step;
  float defaultValue;
  int valueCode;      // in-ports: ValueCode
  bool infoEditable;  // the port keeps a user-given info text across loads
  const char* help;   // help text, also the default info text
};

// The event out-ports of a list that send from a record of their own (index 0 or more; the
// terminals' and switches' ports pass events on): the event records of a runtime entry.
constexpr int EventPortCount(std::span<const PortDescriptor> ports) {
  int count = 0;
  for (const PortDescriptor& p : ports) count += IsEventKind(p.kind) && p.index >= 0 ? 1 : 0;
  return count;
}

// One input slot per audio in-port index, 0 to the highest: a kind's audio inputs by default.
constexpr int AudioSlotCount(std::span<const PortDescriptor> ports) {
  int count = 0;
  for (const PortDescriptor& p : ports) {
    if (IsAudioKind(p.kind) && p.index >= count) count = p.index + 1;
  }
  return count;
}

// Memory a kind owns beside its state words, kept by the engine's buffers.
enum BufferKind : int {
  kNoBuffer = 0,
  kDelayBuffer,   // a delay line; its length in ms
  kTapeBuffer,    // a tape deck: the 16-bit samples it records; its length in s
  kLoopBuffer,    // "BeatLoop": the stereo floats it records and loops; its length in s
  kPlayerBuffer,  // a sample player: a sample with its root note; its length in ms
};

// The tapes, the loop and the players: a sample buffer, with the record tail of one.
constexpr bool IsSampleBuffer(int buffer) {
  return buffer == kTapeBuffer || buffer == kLoopBuffer || buffer == kPlayerBuffer;
}

// The tapes and the loop: they record audio.
constexpr bool RecordsAudio(int buffer) {
  return buffer == kTapeBuffer || buffer == kLoopBuffer;
}

// What a group-0 kind's module record keeps after the fields every module has. The buffer
// kinds keep their buffer's tail (a delay its length; tapes, loop and players their panel
// place and sample); sources, switches and instruments keep their group's.
enum RecordTail : int {
  kTailNone = 0,
  kTailRange,          // low and high value
  kTailRangeAndPlace,  // low and high value, panel place
  kTailMidiOut,        // low and high value, since record version 150
  kTailMidiOutNumber,  // low and high value and a controller number, since version 150
};

// How a kind's runtime entry starts, beyond state words at 0.
enum EntryStart : int {
  kStartZero = 0,
  kStartVoiceNumbers,  // word 1 of every voice holds the voice's number
  kStartNoGateVoice,   // word 1 of voice 0 is -1: no voice holds the gate
  kStartUnitFactors,   // words 1 to 4 of every voice are 1
  kStartRandomSeed,    // the entry's seed word starts at the random seed
  kStartTimerFrame,    // the seed word is the timer's frame count, at its start
  kStartNoStep,        // the seed word is the sequencer's current step: none yet
};

// How a source maps panel positions (or velocities, notes) to values.
enum ValueTableUse : int {
  kNoValueTable = 0,
  kComputedValueTable,  // by a table computed from its range, never stored
  kStoredValueTable,    // by a table its module record keeps
};

// What the model and the engine do specially for a kind beyond its ports and counts, read
// wherever it matters (new modules, module records, the engine's entry and buffers) through
// FindKindTraits. Everything is off by default.
struct KindTraits {
  BufferKind buffer = kNoBuffer;
  RecordTail tail = kTailNone;
  EntryStart start = kStartZero;
  // A new module's range ends where they differ from 0 and 1; a buffer's high value is its
  // length.
  std::optional<float> low = {};
  std::optional<float> high = {};
  // MIDI sync settings of a new module, kept in its record; both 0: none.
  int syncA = 0;
  int syncB = 0;
  bool positionTable = false;  // one panel position per snapshot
  ValueTableUse valueTable = kNoValueTable;
  bool stepSize = false;  // a step size in the module record

  bool operator==(const KindTraits&) const = default;
};

// The sub-menus of the structure editor's "Modules" menu, in the order they show.
enum class InsertMenu : unsigned char {
  Panel,
  Midi,
  MidiOut,  // inside "MIDI", after its items
  Top,      // items of "Modules" itself, after "MIDI"
  Arith,
  Mixer,
  Oscillator,
  Multistep,  // inside "Oscillator", after its items
  Sequencer,
  Envelope,
  Filter,
  Delay,
  Modifier,
  Shaper,
  Auxiliary,
  Terminal,
};

// The "Modules" menu item that inserts a kind: its command id (0: the kind is not offered), its
// text, its sub-menu and its place there (the items of a sub-menu show by place).
struct InsertCommand {
  int id = 0;
  const char* text = nullptr;  // none when the kind is not offered
  InsertMenu menu = InsertMenu::Top;
  int place = 0;

  bool operator==(const InsertCommand&) const = default;
};

// The classes of the module property dialogs, numbered as their table in the dialogs lists them.
enum DialogClass : int {
  kNoDialog = -1,  // the instrument (its own dialog) and the groups without kinds
  kConstantDialog,
  kButtonDialog,
  kFaderDialog,
  kMidiPolyDialog,
  kSelNoteGateDialog,
  kMidiCaStgDialog,
  kMidiPitchbendDialog,
  kCtrlSelAtDialog,
  kMidiStartDialog,
  kMidiSyncDialog,
  kMidiClockDialog,
  kProcessingDialog,
  kMonoModDialog,
  kTapedeckDialog,
  kDelayDialog,
  kStaticDelayDialog,
  kSamplerDialog,
  kSwitchDialog,
  kCommentDialog,
  kLampDialog,
  kMeterDialog,
  kSmootherADialog,
  kSmootherEDialog,
  kEtmCtrlDialog,
  kEtmPolyAtDialog,
  kEtmNoteDialog,
  kMacroDialog,
};
inline constexpr int kDialogClassCount = 27;

// What the windows offer for a kind: the command that inserts it and the class of its property
// dialog, read by the structure editor's insert table and the dialog factory through
// FindKindUiTraits. By default a kind is not offered and has the processing dialog.
struct KindUiTraits {
  InsertCommand insert = {};
  DialogClass dialog = kProcessingDialog;

  bool operator==(const KindUiTraits&) const = default;
};

// No port of the lists is poly (also when there are none): a kind that is mono by nature.
constexpr bool OnlyMonoPorts(std::span<const PortDescriptor> in,
                             std::span<const PortDescriptor> out) {
  for (std::span<const PortDescriptor> ports : {in, out}) {
    for (const PortDescriptor& p : ports) {
      if (p.kind == kPolyAudio || p.kind == kPolyEvent) return false;
    }
  }
  return true;
}

// A kind's description. Every field has the value most kinds have, so a descriptor names only
// what is special about its kind; the engine counts and the mono settings follow from the
// ports unless given.
struct ModuleDescriptor {
  const char* name;          // default module name, also the insert-menu label
  bool nameEditable = true;  // a module keeps a user-given name
  int iconId = 0;            // icon resource id, 0: the box shows the name as text
  std::span<const PortDescriptor> inPorts = {};
  std::span<const PortDescriptor> outPorts = {};
  int classCode = kClassOrdinary;  // ModuleClass
  // Engine counts for the runtime entry: event records (one per event out-port that sends),
  // audio-input slots (one per audio in-port index unless the kind keeps more, e.g. buffer
  // pointers) and state words.
  int eventRecords = EventPortCount(outPorts);
  int audioInputs = AudioSlotCount(inPorts);
  int stateValues = 0;
  // A new module is mono, and the user may switch between mono and poly, as its ports say.
  bool monoDefault = OnlyMonoPorts(inPorts, outPorts);
  bool monoSwitchable = !monoDefault;
  bool fixedPorts = true;  // ports are made from the lists (false only for Instrument)
  // A module keeps a user-given info text: those shown on panels, and containers, do.
  bool infoEditable = classCode != kClassOrdinary;
  const char* help = "";  // help text of the kind, default info text (may be empty)
  KindTraits traits = {};
  KindUiTraits ui = {};  // what the windows offer for it
};

// The audio driver's half that the catalogue needs: the descriptors of the Audio In and
// Audio Out kinds. Implemented by every audio driver; the engine's driver base answers from
// AudioInDriverDescriptor() / AudioOutDriverDescriptor().
class IAudioDescriptors {
 public:
  virtual const ModuleDescriptor* GetAudioInDescriptor() const = 0;
  // The Audio Out descriptor for the driver's output count; none unless it is 1, 2 or 8.
  virtual const ModuleDescriptor* GetAudioOutDescriptor() const = 0;

 protected:
  ~IAudioDescriptors() = default;
};

// The descriptor of kind (group, index), or nullptr. `driver` answers the audio kinds
// (group 0, indices 82, 83, 85, 113, 114); without a driver they give none.
const ModuleDescriptor* FindModuleDescriptor(const IAudioDescriptors* driver, int group, int index);

// The traits of kind (group, index): its own descriptor's. An index that borrows another
// group's descriptor borrows none of its traits (the driver's kinds have none either); every
// switch keeps a panel position per snapshot.
const KindTraits& FindKindTraits(int group, int index);

// The insert command and dialog class of kind (group, index): its own descriptor's. An index
// that borrows another kind's descriptor borrows its dialog class but no insert command, except
// in group 0, where it has the processing dialog; every switch index has the switch dialog, the
// groups without kinds and the instrument have none.
KindUiTraits FindKindUiTraits(int group, int index);

// Port i of a kind's in-port or out-port list, or nullptr when i lies outside the list.
const PortDescriptor* InPortDescriptor(const ModuleDescriptor* d, int i);
const PortDescriptor* OutPortDescriptor(const ModuleDescriptor* d, int i);

// The driver descriptors, for the drivers' implementations of IAudioDescriptors.
const ModuleDescriptor* AudioInDriverDescriptor();
const ModuleDescriptor* AudioOutDriverDescriptor(int outputs);  // none unless 1, 2 or 8
