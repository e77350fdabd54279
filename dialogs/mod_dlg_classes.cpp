// The table of module dialog classes, the choice of class by kind, and the clock list.
#include "dialogs/mod_dlg_classes.h"

#include <algorithm>
#include <iterator>

namespace {

using B = TModBuilder;

// Builder lists, in the order each class runs them.
constexpr B kConstant[] = {B::Info, B::LowValue};
constexpr B kButton[] = {B::Label,           B::Info,
                         B::Instrument,      B::ControllerNumber,
                         B::Remote,          B::PanelToMidiOut,
                         B::RemoteToMidiOut, B::SnapIsolate,
                         B::ShowLabel,       B::ShowValue,
                         B::HighValue,       B::LowValue,
                         B::ButtonMode,      B::RemoteTypeThree,
                         B::SmallDesign};
constexpr B kFader[] = {B::Label,       B::Info,           B::Instrument,      B::ControllerNumber,
                        B::Remote,      B::PanelToMidiOut, B::RemoteToMidiOut, B::SoftTakeover,
                        B::Incremental, B::SnapIsolate,    B::ShowLabel,       B::ShowValue,
                        B::HighValue,   B::LowValue,       B::StepSize,        B::RemoteTypeTwo,
                        B::FaderStyle,  B::SmallDesign};
constexpr B kMidiPoly[] = {B::Label,      B::Info, B::Instrument, B::Voices,  B::UpperLimit,
                           B::LowerLimit, B::Mono, B::HighValue,  B::LowValue};
constexpr B kSelNoteGate[] = {B::Label,      B::Info,       B::Instrument,
                              B::UpperLimit, B::LowerLimit, B::ControllerNumber,
                              B::HighValue,  B::LowValue};
constexpr B kMidiCaStg[] = {B::Label,      B::Info,      B::Instrument, B::UpperLimit,
                            B::LowerLimit, B::HighValue, B::LowValue};
constexpr B kMidiPitchbend[] = {B::Label, B::Info, B::Instrument, B::HighValue, B::LowValue};
constexpr B kCtrlSelAT[] = {B::Label,        B::Info,        B::Instrument,
                            B::UpperLimit,   B::LowerLimit,  B::ControllerNumber,
                            B::SoftTakeover, B::SnapIsolate, B::HighValue,
                            B::LowValue,     B::StepSize};
constexpr B kMidiStart[] = {B::Label, B::Info, B::Instrument, B::SoftTakeover, B::LowValue};
constexpr B kMidiSync[] = {B::Label, B::Info, B::Instrument, B::LowValue, B::Rate, B::Duration};
constexpr B kMidiClock[] = {B::Label, B::Info, B::Instrument, B::LowValue};
constexpr B kProcessing[] = {B::Label, B::Info, B::Instrument, B::Voices, B::Mono, B::Mute};
constexpr B kMonoMod[] = {B::Label, B::Info, B::Instrument, B::Mute};
constexpr B kTapedeck[] = {B::Label, B::Info,         B::Instrument, B::SampleFile,
                           B::Mute,  B::BufferLength, B::ShowControl};
constexpr B kDelay[] = {B::Label, B::Info, B::Instrument,   B::Voices,
                        B::Mono,  B::Mute, B::BufferLength, B::InterpolationTwo};
constexpr B kStaticDelay[] = {B::Label, B::Info, B::Instrument,  B::Voices,
                              B::Mono,  B::Mute, B::BufferLength};
constexpr B kSampler[] = {B::Label,
                          B::Info,
                          B::Instrument,
                          B::SampleFile,
                          B::Voices,
                          B::RootNote,
                          B::Mono,
                          B::Mute,
                          B::BufferLength,
                          B::Loop,
                          B::LoopedWaveform,
                          B::SaveSample,
                          B::InterpolationTwo,
                          B::PlayDirection,
                          B::ShowControl};
constexpr B kSwitch[] = {B::Label,     B::Info,           B::Instrument,      B::ControllerNumber,
                         B::Remote,    B::PanelToMidiOut, B::RemoteToMidiOut, B::SnapIsolate,
                         B::ShowLabel, B::RemoteTypeTwo,  B::SmallDesign};
constexpr B kComment[] = {B::Label, B::Info, B::Instrument};
constexpr B kLamp[] = {B::Label,     B::Info,       B::Instrument, B::LowValue,
                       B::HighValue, B::LampColour, B::ShowLabel};
constexpr B kMeter[] = {B::Label, B::Info, B::Instrument, B::LowValue, B::HighValue, B::ShowLabel};
constexpr B kSmootherA[] = {B::Label, B::Info, B::Instrument, B::Mute, B::HighValue};
constexpr B kSmootherE[] = {B::Label, B::Info, B::Instrument, B::Mute, B::LowValue, B::HighValue};
constexpr B kEtmCtrl[] = {B::Label,     B::Info,    B::Instrument, B::ControllerNumber,
                          B::HighValue, B::LowValue};
constexpr B kEtmNote[] = {B::Label, B::Info,      B::Instrument, B::Voices,
                          B::Mono,  B::HighValue, B::LowValue};
constexpr B kMacro[] = {B::Label,  B::Info, B::Instrument, B::ModuleFile,
                        B::Voices, B::Mono, B::Mute,       B::ShowControl};

enum TClassIndex : int {
  kConstantDlg,
  kButtonDlg,
  kFaderDlg,
  kMidiPolyDlg,
  kSelNoteGateDlg,
  kMidiCaStgDlg,
  kMidiPitchbendDlg,
  kCtrlSelATDlg,
  kMidiStartDlg,
  kMidiSyncDlg,
  kMidiClockDlg,
  kProcessingDlg,
  kMonoModDlg,
  kTapedeckDlg,
  kDelayDlg,
  kStaticDelayDlg,
  kSamplerDlg,
  kSwitchDlg,
  kCommentDlg,
  kLampDlg,
  kMeterDlg,
  kSmootherADlg,
  kSmootherEDlg,
  kETMCtrlDlg,
  kETMPolyATDlg,
  kETMNoteDlg,
  kMacroDlg,
  kNoClass = -1,
};

constexpr TModDlgClass kClasses[] = {
    {"TConstantDlg", 7060, kConstant},
    {"TButtonDlg", 7080, kButton},
    {"TFaderDlg", 7100, kFader},
    {"TMidiPolyDlg", 7180, kMidiPoly},
    {"TSelNoteGateDlg", 7160, kSelNoteGate},
    {"TMidiCaStgDlg", 7200, kMidiCaStg},
    {"TMidiPitchbendDlg", 7220, kMidiPitchbend},
    {"TCtrlSelATDlg", 7140, kCtrlSelAT},
    {"TMidiStartDlg", 7380, kMidiStart},
    {"TMidiSyncDlg", 7400, kMidiSync},
    {"TMidiClockDlg", 7420, kMidiClock},
    {"TProcessingDlg", 7240, kProcessing},
    {"TMonoModDlg", 7260, kMonoMod},
    {"TTapedeckDlg", 7280, kTapedeck, true},
    {"TDelayDlg", 7300, kDelay, true},
    {"TStaticDelayDlg", 7320, kStaticDelay, true},
    {"TSamplerDlg", 7340, kSampler, false},
    {"TSwitchDlg", 7120, kSwitch},
    {"TCommentDlg", 7440, kComment},
    {"TLampDlg", 7460, kLamp},
    {"TMeterDlg", 7500, kMeter},
    {"TSmootherADlg", 7520, kSmootherA},
    {"TSmootherEDlg", 7540, kSmootherE},
    {"TETMCtrlDlg", 7560, kEtmCtrl},
    {"TETMPolyATDlg", 7580, kEtmCtrl},
    {"TETMNoteDlg", 7600, kEtmNote},
    {"TMacroDlg", 7360, kMacro},
};
static_assert(std::size(kClasses) == 27);

// Group-1 kinds with a class of their own; -1: read as the group-0 kind.
int SourceClass(int index) {
  switch (index) {
    case 0:
      return kConstantDlg;
    case 1:
      return kFaderDlg;
    case 3:
    case 11:
      return kMidiCaStgDlg;
    case 4:
    case 5:
    case 6:
    case 7:
    case 9:
      return kMidiPolyDlg;
    case 8:
      return kSelNoteGateDlg;
    case 10:
      return kMidiPitchbendDlg;
    case 12:
    case 13:
    case 22:
    case 23:
      return kCtrlSelATDlg;
    case 17:
      return kButtonDlg;
    case 18:
    case 20:
      return kMidiClockDlg;
    case 19:
      return kMidiStartDlg;
    case 21:
      return kMidiSyncDlg;
    case 24:
      return kMonoModDlg;
    default:
      return kNoClass;
  }
}

int ProcessingClass(int index) {
  switch (index) {
    case 26:
    case 27:
    case 28:
    case 29:
    case 69:
    case 70:
    case 71:
    case 72:
      return kMonoModDlg;
    case 53:
    case 120:
    case 169:
      return kDelayDlg;
    case 79:
    case 166:
      return kStaticDelayDlg;
    case 80:
    case 81:
    case 170:
      return kTapedeckDlg;
    case 130:
    case 131:
    case 135:
    case 136:
    case 137:
    case 144:
      return kSamplerDlg;
    case 151:
      return kCommentDlg;
    case 152:
    case 153:
      return kLampDlg;
    case 154:
    case 155:
      return kMeterDlg;
    case 156:
      return kETMCtrlDlg;
    case 157:
      return kETMPolyATDlg;
    case 158:
      return kETMNoteDlg;
    case 159:
      return kMidiPitchbendDlg;
    case 167:
      return kSmootherADlg;
    case 168:
      return kSmootherEDlg;
    default:
      return kProcessingDlg;
  }
}

int ClassOf(int group, int index) {
  switch (group) {
    case 0:
      return ProcessingClass(index);
    case 1: {
      const int found = SourceClass(index);
      return found != kNoClass ? found : ProcessingClass(index);
    }
    case 4:
      return kMacroDlg;
    case 5:
    case 6:
      return kMonoModDlg;
    case 7:
      return kSwitchDlg;
    default:
      return kNoClass;
  }
}

constexpr TClockEntry kClock[] = {
    {"4/1", 384}, {"2/1", 192}, {"1/1", 96},  {"1/2", 48},  {"1/4", 24}, {"1/8", 12},  {"1/16", 6},
    {"1/32", 3},  {"1/1T", 64}, {"1/2T", 32}, {"1/4T", 16}, {"1/8T", 8}, {"1/16T", 4}, {"1/32T", 2},
};
static_assert(std::size(kClock) == kClockEntryCount);

}  // namespace

std::span<const TModDlgClass> ModDlgClasses() {
  return kClasses;
}

const TModDlgClass* ModDlgClassOf(int group, int index) {
  const int found = ClassOf(group, index);
  return found == kNoClass ? nullptr : &kClasses[found];
}

std::span<const TClockEntry> ClockEntries() {
  return kClock;
}

int ClockIndexOfTicks(int ticks) {
  const auto* found = std::find_if(std::begin(kClock), std::end(kClock),
                                   [ticks](const TClockEntry& e) { return e.ticks == ticks; });
  return found == std::end(kClock) ? -1 : static_cast<int>(found - std::begin(kClock));
}

int ClockTicksOfIndex(int index) {
  return index >= 0 && index < kClockEntryCount ? kClock[index].ticks : 0;
}
