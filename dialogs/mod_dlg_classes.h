// The module dialog classes: for each module kind, the template of its property dialog, the
// builders that fill it, and the clock list of the "Sync" source's rate and duration menus.
//
// The classes differ only in data, so they are rows of one constant table read by
// CreateModDlg (dialogs/mod_dlg.h), not subclasses of TModDlg. A builder makes one control
// wrapper of the dialog (dialogs/mod_dlg.cpp); its order in the row is the order in which the
// wrappers are transferred and checked.
#pragma once

#include <span>

// The builders of TModDlg. Each fills the slot of the same name, except the four display-only
// ones (Instrument, ModuleFile, SampleFile, Voices), which keep no slot.
enum class TModBuilder : unsigned char {
  Label,
  Info,
  Instrument,
  ModuleFile,
  SampleFile,
  Voices,
  UpperLimit,
  LowerLimit,
  ControllerNumber,
  RootNote,
  Mono,
  Mute,
  Remote,
  PanelToMidiOut,
  RemoteToMidiOut,
  SoftTakeover,
  Incremental,
  SnapIsolate,
  ShowLabel,
  ShowValue,
  Loop,
  LoopedWaveform,
  SaveSample,
  ShowControl,
  SmallDesign,
  BufferLength,
  HighValue,
  LowValue,
  StepSize,
  ButtonMode,
  RemoteTypeTwo,
  RemoteTypeThree,
  FaderStyle,
  InterpolationTwo,
  InterpolationThree,
  PlayDirection,
  LampColour,
  Rate,
  Duration,
};
inline constexpr int kModBuilderCount = 39;

// One dialog class.
struct TModDlgClass {
  const char* name;  // "TFaderDlg"
  int templateId;
  std::span<const TModBuilder> builders;
  // Whether the buffer-length field may be edited (for kinds that own a buffer).
  bool bufferEditable = false;
};

// The 27 classes.
std::span<const TModDlgClass> ModDlgClasses();
// The class of kind (group, index), as its catalogue traits name it (FindKindUiTraits); none for
// the instrument and the groups without kinds.
const TModDlgClass* ModDlgClassOf(int group, int index);

// One entry of the clock list: its text and the MIDI clock ticks it stands for (96 to a whole
// note).
struct TClockEntry {
  const char* text;
  int ticks;
};
inline constexpr int kClockEntryCount = 14;
std::span<const TClockEntry> ClockEntries();
// The index of the entry of `ticks`, -1 when none has them.
int ClockIndexOfTicks(int ticks);
// The ticks of entry `index`; 0 outside the list.
int ClockTicksOfIndex(int index);
