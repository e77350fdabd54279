// The table of module dialog classes, the class of a kind (its catalogue traits name it), and the
// clock list.
#include "dialogs/mod_dlg_classes.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "model/catalogue.h"
#include "model/numbered_table.h"
#include "resources/control_ids.h"

namespace {

using B = TModBuilder;

// Builder lists, in the order each class runs them.
constexpr B kConstant[] = {B::Info, B::LowValue};
// The button's three-way ButtonMode run (Trigger, Gate, Toggle) and RemoteTypeThree follow its
// values. It has no StepSize, so only a HighValue or LowValue change marks its range for
// recomputing.
constexpr B kButton[] = {B::Label,           B::Info,
                         B::Instrument,      B::ControllerNumber,
                         B::Remote,          B::PanelToMidiOut,
                         B::RemoteToMidiOut, B::SnapIsolate,
                         B::ShowLabel,       B::ShowValue,
                         B::HighValue,       B::LowValue,
                         B::ButtonMode,      B::RemoteTypeThree,
                         B::SmallDesign};
// The fader has the longest list, with 18 builders. A FaderStyle change marks the box for a redraw
// as well as the style, and the fader offers two remote types where the button offers three.
constexpr B kFader[] = {B::Label,       B::Info,           B::Instrument,      B::ControllerNumber,
                        B::Remote,      B::PanelToMidiOut, B::RemoteToMidiOut, B::SoftTakeover,
                        B::Incremental, B::SnapIsolate,    B::ShowLabel,       B::ShowValue,
                        B::HighValue,   B::LowValue,       B::StepSize,        B::RemoteTypeTwo,
                        B::FaderStyle,  B::SmallDesign};
// Upper and lower limits sit beside the high and low values. A change to any of the four marks the
// range, and ApplyRange passes each unchanged one at its current value.
constexpr B kMidiPoly[] = {B::Label,      B::Info, B::Instrument, B::Voices,  B::UpperLimit,
                           B::LowerLimit, B::Mono, B::HighValue,  B::LowValue};
constexpr B kSelNoteGate[] = {B::Label,      B::Info,       B::Instrument,
                              B::UpperLimit, B::LowerLimit, B::ControllerNumber,
                              B::HighValue,  B::LowValue};
constexpr B kMidiCaStg[] = {B::Label,      B::Info,      B::Instrument, B::UpperLimit,
                            B::LowerLimit, B::HighValue, B::LowValue};
constexpr B kMidiPitchbend[] = {B::Label, B::Info, B::Instrument, B::HighValue, B::LowValue};
// This is the only class that runs limits and StepSize together, so any of five fields can mark
// its range.
constexpr B kCtrlSelAT[] = {B::Label,        B::Info,        B::Instrument,
                            B::UpperLimit,   B::LowerLimit,  B::ControllerNumber,
                            B::SoftTakeover, B::SnapIsolate, B::HighValue,
                            B::LowValue,     B::StepSize};
// LowValue runs without HighValue, so a change here recomputes the range with the module's current
// high value.
constexpr B kMidiStart[] = {B::Label, B::Info, B::Instrument, B::SoftTakeover, B::LowValue};
// Only this class runs Rate and Duration. Their menu indexes become sync settings 0 and 1 through
// ClockTicksOfIndex.
constexpr B kMidiSync[] = {B::Label, B::Info, B::Instrument, B::LowValue, B::Rate, B::Duration};
constexpr B kMidiClock[] = {B::Label, B::Info, B::Instrument, B::LowValue};
constexpr B kProcessing[] = {B::Label, B::Info, B::Instrument, B::Voices, B::Mono, B::Mute};
constexpr B kMonoMod[] = {B::Label, B::Info, B::Instrument, B::Mute};
// The tapedeck, delay and static delay rows below set bufferEditable.
constexpr B kTapedeck[] = {B::Label, B::Info,         B::Instrument, B::SampleFile,
                           B::Mute,  B::BufferLength, B::ShowControl};
// InterpolationTwo offers None and Linear. No list in this table runs InterpolationThree.
constexpr B kDelay[] = {B::Label, B::Info, B::Instrument,   B::Voices,
                        B::Mono,  B::Mute, B::BufferLength, B::InterpolationTwo};
constexpr B kStaticDelay[] = {B::Label, B::Info, B::Instrument,  B::Voices,
                              B::Mono,  B::Mute, B::BufferLength};
// The sampler runs BufferLength too, but its row leaves bufferEditable at false, unlike the three
// buffer classes above.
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
// Instrument is display-only, so label and info are the only fields a comment's dialog can change.
constexpr B kComment[] = {B::Label, B::Info, B::Instrument};
// LowValue comes before HighValue here. List order sets only how the wrappers are transferred and
// checked, while the apply writes in its own fixed order.
constexpr B kLamp[] = {B::Label,     B::Info,       B::Instrument, B::LowValue,
                       B::HighValue, B::LampColour, B::ShowLabel};
constexpr B kMeter[] = {B::Label, B::Info, B::Instrument, B::LowValue, B::HighValue, B::ShowLabel};
constexpr B kSmootherA[] = {B::Label, B::Info, B::Instrument, B::Mute, B::HighValue};
// The E smoother adds LowValue to the A smoother's lone HighValue.
constexpr B kSmootherE[] = {B::Label, B::Info, B::Instrument, B::Mute, B::LowValue, B::HighValue};
// This list is shared by the ETM controller and poly-aftertouch classes, whose rows differ only in
// name and template.
constexpr B kEtmCtrl[] = {B::Label,     B::Info,    B::Instrument, B::ControllerNumber,
                          B::HighValue, B::LowValue};
constexpr B kEtmNote[] = {B::Label, B::Info,      B::Instrument, B::Voices,
                          B::Mono,  B::HighValue, B::LowValue};
// ModuleFile and Voices are display-only, so the macro's changeable fields are label, info, Mono,
// Mute and ShowControl.
constexpr B kMacro[] = {B::Label,  B::Info, B::Instrument, B::ModuleFile,
                        B::Voices, B::Mono, B::Mute,       B::ShowControl};

// The classes by number; each kind names its class in its catalogue traits.
constexpr NumberedRow<TModDlgClass> kClassRows[] = {
    {kConstantDialog, {"TConstantDlg", kDlgModConstant, kConstant}},
    {kButtonDialog, {"TButtonDlg", kDlgModButton, kButton}},
    {kFaderDialog, {"TFaderDlg", kDlgModFader, kFader}},
    {kMidiPolyDialog, {"TMidiPolyDlg", kDlgModMidiPoly, kMidiPoly}},
    {kSelNoteGateDialog, {"TSelNoteGateDlg", kDlgModSelNoteGate, kSelNoteGate}},
    {kMidiCaStgDialog, {"TMidiCaStgDlg", kDlgModMidiCaStg, kMidiCaStg}},
    {kMidiPitchbendDialog, {"TMidiPitchbendDlg", kDlgModMidiPitchbend, kMidiPitchbend}},
    {kCtrlSelAtDialog, {"TCtrlSelATDlg", kDlgModCtrlSelAt, kCtrlSelAT}},
    {kMidiStartDialog, {"TMidiStartDlg", kDlgModMidiStart, kMidiStart}},
    {kMidiSyncDialog, {"TMidiSyncDlg", kDlgModMidiSync, kMidiSync}},
    {kMidiClockDialog, {"TMidiClockDlg", kDlgModMidiClock, kMidiClock}},
    {kProcessingDialog, {"TProcessingDlg", kDlgModProcessing, kProcessing}},
    {kMonoModDialog, {"TMonoModDlg", kDlgModMonoMod, kMonoMod}},
    {kTapedeckDialog, {"TTapedeckDlg", kDlgModTapedeck, kTapedeck, true}},
    {kDelayDialog, {"TDelayDlg", kDlgModDelay, kDelay, true}},
    {kStaticDelayDialog, {"TStaticDelayDlg", kDlgModStaticDelay, kStaticDelay, true}},
    {kSamplerDialog, {"TSamplerDlg", kDlgModSampler, kSampler}},
    {kSwitchDialog, {"TSwitchDlg", kDlgModSwitch, kSwitch}},
    {kCommentDialog, {"TCommentDlg", kDlgModComment, kComment}},
    {kLampDialog, {"TLampDlg", kDlgModLamp, kLamp}},
    {kMeterDialog, {"TMeterDlg", kDlgModMeter, kMeter}},
    {kSmootherADialog, {"TSmootherADlg", kDlgModSmootherA, kSmootherA}},
    {kSmootherEDialog, {"TSmootherEDlg", kDlgModSmootherE, kSmootherE}},
    {kEtmCtrlDialog, {"TETMCtrlDlg", kDlgModEtmCtrl, kEtmCtrl}},
    {kEtmPolyAtDialog, {"TETMPolyATDlg", kDlgModEtmPolyAt, kEtmCtrl}},
    {kEtmNoteDialog, {"TETMNoteDlg", kDlgModEtmNote, kEtmNote}},
    {kMacroDialog, {"TMacroDlg", kDlgModMacro, kMacro}},
};
// The completed array is indexed by dialog-class number, which lets ModDlgClassOf use the
// catalogue's number as an index directly.
constexpr std::array<TModDlgClass, kDialogClassCount> kClasses =
    CompleteNumberedTable<TModDlgClass, kDialogClassCount>({kClassRows}, {});

// Ticks count 96 to a whole note. Straight values halve from 384 (4/1) down to 3 (1/32), and
// triplets take two thirds, so 1/4T is 24 × 2/3 = 16. All fourteen tick counts differ, so a count
// maps back to exactly one entry.
constexpr TClockEntry kClock[] = {
    {"4/1", 384}, {"2/1", 192}, {"1/1", 96},  {"1/2", 48},  {"1/4", 24}, {"1/8", 12},  {"1/16", 6},
    {"1/32", 3},  {"1/1T", 64}, {"1/2T", 32}, {"1/4T", 16}, {"1/8T", 8}, {"1/16T", 4}, {"1/32T", 2},
};
// ClockTicksOfIndex bounds its index by kClockEntryCount, so the list and the count must change
// together.
static_assert(std::size(kClock) == kClockEntryCount);

}  // namespace

std::span<const TModDlgClass> ModDlgClasses() {
  return kClasses;
}

// The traits' kNoDialog gives no class. Any other number is the class's position in kClasses.
const TModDlgClass* ModDlgClassOf(int group, int index) {
  const DialogClass found = FindKindUiTraits(group, index).dialog;
  return found == kNoDialog ? nullptr : &kClasses[found];
}

std::span<const TClockEntry> ClockEntries() {
  return kClock;
}

// This returns the first entry whose ticks match. For example, 16 gives 10 (1/4T), while 5, which
// no entry has, gives -1.
int ClockIndexOfTicks(int ticks) {
  const auto* found = std::find_if(std::begin(kClock), std::end(kClock),
                                   [ticks](const TClockEntry& e) { return e.ticks == ticks; });
  return found == std::end(kClock) ? -1 : static_cast<int>(found - std::begin(kClock));
}

// Index 2 gives 96 (1/1). An index of -1 or 14 gives 0, which no entry has, so ClockIndexOfTicks
// maps that 0 back to -1.
int ClockTicksOfIndex(int index) {
  return index >= 0 && index < kClockEntryCount ? kClock[index].ticks : 0;
}
