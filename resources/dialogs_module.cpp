// Dialog templates of the module property dialogs, one per dialog class.
//
// Every template is captioned "ModulProperties" (the dialog replaces the caption with the
// module's name) and ends with OK and Cancel. The rows that several templates share (the
// "General" group and its variants, the value ranges, the note limits, the interpolation
// choice) are written once and joined into the variants at compile time.
#include <array>
#include <cstddef>

#include "resources/control_ids.h"
#include "resources/resources.h"

namespace {

using K = TDialogItemKind;
using TRow = TDialogItem;

// These are short aliases for the item flags. They keep the row tables readable.
constexpr unsigned kRo = kItemReadOnly;
constexpr unsigned kSame = kItemSameRow;
constexpr unsigned kRun = kItemGroupStart;
constexpr int kText = 28;  // width of name fields, in average characters
// This is the width of numeric edit fields, in the same units as kText.
constexpr int kNumber = 10;

// The rows of `a` followed by those of `b`.
template <size_t A, size_t B>
constexpr std::array<TRow, A + B> Join(const std::array<TRow, A>& a, const std::array<TRow, B>& b) {
  // The array is value-initialized so that every element has a defined value during constant
  // evaluation, before the two loops overwrite it.
  std::array<TRow, A + B> rows{};
  for (size_t i = 0; i < A; ++i) rows[i] = a[i];
  for (size_t i = 0; i < B; ++i) rows[A + i] = b[i];
  return rows;
}

// Label, Info and Instrument are shared by every "General" variant. Each template that lists them
// reads the same control ids.
constexpr TRow kLabel = {.kind = K::Edit, .id = kIdcModLabel, .text = "Label", .width = kText};
constexpr TRow kInfo = {
    .kind = K::MultiLineEdit, .id = kIdcModInfo, .text = "Info", .width = kText, .lines = 4};
// The instrument field is read-only, so this dialog only shows it and never lets the user edit it.
constexpr TRow kInstrument = {
    .kind = K::Edit, .id = kIdcModInstrument, .text = "Instrument", .flags = kRo, .width = kText};

// "General" and its variants.
constexpr std::array kGeneral = {kLabel, kInstrument, kInfo};
// The voice count is shown read-only next to the editable Mono checkbox.
constexpr std::array kVoicesMono = {
    TRow{.kind = K::Edit, .id = kIdcModVoices, .text = "Voices", .flags = kRo, .width = 4},
    TRow{.kind = K::CheckBox, .id = kIdcModMono, .text = "Mono"},
};
constexpr std::array kMute = {TRow{.kind = K::CheckBox, .id = kIdcModMute, .text = "Mute"}};
constexpr std::array kFile = {
    TRow{.kind = K::Edit, .id = kIdcModFile, .text = "File", .flags = kRo, .width = kText}};
// Each Join adds up the row counts. kGeneral (3) plus kVoicesMono (2) gives 5 rows; adding kMute
// gives 6 for kGeneralProcessing; adding kFile gives 7 for kGeneralMacro.
constexpr auto kGeneralVoices = Join(kGeneral, kVoicesMono);
constexpr auto kGeneralProcessing = Join(kGeneralVoices, kMute);
constexpr auto kGeneralMute = Join(kGeneral, kMute);
constexpr auto kGeneralMacro = Join(kGeneralProcessing, kFile);
// kGeneralComment holds the same three rows as kGeneral, but with Info placed before Instrument.
constexpr std::array kGeneralComment = {kLabel, kInfo, kInstrument};

// Ranges.
constexpr std::array kMaxMin = {
    TRow{.kind = K::Edit, .id = kIdcModHighValue, .text = "Max", .width = kNumber},
    TRow{.kind = K::Edit, .id = kIdcModLowValue, .text = "Min", .width = kNumber},
};
// This is Max and Min plus a third numeric row for the step size.
constexpr auto kMaxMinStep = Join(
    kMaxMin,
    std::array{TRow{.kind = K::Edit, .id = kIdcModStepSize, .text = "Stepsize", .width = kNumber}});
// Output Value reuses kIdcModLowValue, the id that Min uses elsewhere. Across the templates, one
// control id holds differently labelled values.
constexpr std::array kOutputValue = {
    TRow{.kind = K::Edit, .id = kIdcModLowValue, .text = "Output Value", .width = kNumber}};
// The note limits use a narrow width of 4.
constexpr std::array kNoteLimits = {
    TRow{.kind = K::Edit, .id = kIdcModUpperLimit, .text = "Upper Limit", .width = 4},
    TRow{.kind = K::Edit, .id = kIdcModLowerLimit, .text = "Lower Limit", .width = 4},
};
// "Note No." and "Controller/Note No." share kIdcModControllerNo and differ only in their label. A
// template uses one or the other, never both.
constexpr TRow kNoteNo = {
    .kind = K::Edit, .id = kIdcModControllerNo, .text = "Note No.", .width = 4};
constexpr TRow kCtrlNoteNo = {
    .kind = K::Edit, .id = kIdcModControllerNo, .text = "Controller/Note No.", .width = 4};

// MIDI options.
constexpr TRow kRemote = {.kind = K::CheckBox, .id = kIdcModRemote, .text = "Remote"};
constexpr TRow kPanelToOut = {
    .kind = K::CheckBox, .id = kIdcModPanelToMidiOut, .text = "Panel to MIDI Out"};
constexpr TRow kRemoteToOut = {
    .kind = K::CheckBox, .id = kIdcModRemoteToMidiOut, .text = "Remote to MIDI Out"};
constexpr TRow kSnapIsolate = {
    .kind = K::CheckBox, .id = kIdcModSnapIsolate, .text = "Snap Isolate"};
constexpr TRow kSoftTakeover = {
    .kind = K::CheckBox, .id = kIdcModSoftTakeover, .text = "Soft Takeover"};
// Controller starts a remote-source radio set and Poly Aftertouch joins it on the same row. The
// Button MIDI rows add "Note On/Off" as a third choice.
constexpr TRow kController = {
    .kind = K::RadioButton, .id = kIdcModRemoteController, .text = "Controller", .flags = kRun};
constexpr TRow kPolyAt = {
    .kind = K::RadioButton, .id = kIdcModRemotePolyAt, .text = "Poly Aftertouch", .flags = kSame};

// Panel appearance.
constexpr TRow kShowLabel = {.kind = K::CheckBox, .id = kIdcModShowLabel, .text = "Show Label"};
// These appearance checkboxes are combined in different subsets per template, such as
// kLabelValueSmall, kLabelSmall and kShowLabelOnly.
constexpr TRow kShowValue = {.kind = K::CheckBox, .id = kIdcModShowValue, .text = "Show Value"};
constexpr TRow kSmallDesign = {
    .kind = K::CheckBox, .id = kIdcModSmallDesign, .text = "Small Design"};
// This is wrapped in a one-row array so it can be passed directly as a group's rows.
constexpr std::array kShowControl = {
    TRow{.kind = K::CheckBox, .id = kIdcModShowControl, .text = "Show Control"}};

// Buffers.
constexpr TRow kAudioFile = {
    .kind = K::Edit, .id = kIdcModFile, .text = "Audio File", .flags = kRo, .width = kText};
// The static label is followed on its own row by None and Linear. None carries both kSame and
// kRun, so it stays on the label's row and also begins the radio set.
constexpr std::array kInterpolation = {
    TRow{.kind = K::Static, .text = "Interpolation:"},
    TRow{.kind = K::RadioButton,
         .id = kIdcModInterpolationNone,
         .text = "None",
         .flags = kSame | kRun},
    TRow{
        .kind = K::RadioButton, .id = kIdcModInterpolationLinear, .text = "Linear", .flags = kSame},
};
// Max Delay reuses kIdcModHighValue, the same id as Max, Size, Length, On Value and Transition
// Time in other templates.
constexpr TRow kMaxDelay = {
    .kind = K::Edit, .id = kIdcModHighValue, .text = "Max Delay [ms]", .width = kNumber};

// Every module template ends with an untitled group holding these two buttons.
constexpr std::array kButtons = {
    TRow{.kind = K::PushButton, .id = IDOK, .text = "OK"},
    TRow{.kind = K::PushButton, .id = IDCANCEL, .text = "Cancel"},
};

// --- Groups, template by template ---------------------------------------------------------------

constexpr TDialogGroup G(const char* title, std::span<const TRow> rows, unsigned flags = 0) {
  // A null title gives an untitled group. The span refers to the row array passed in, which must
  // outlive the group; every caller here passes a constexpr array at namespace scope.
  return {.title = title, .flags = flags, .items = rows};
}
// A group with this flag starts a new column. The groups before it stay in the previous column.
constexpr unsigned kCol = kGroupNewColumn;

// The Constant dialog has only untitled groups: the value and Info, then the buttons. It has no
// Label or Instrument row.
constexpr std::array kConstantRows = {
    TRow{.kind = K::Edit, .id = kIdcModLowValue, .text = "Constant Value", .width = kNumber},
    kInfo,
};
constexpr TDialogGroup kConstant[] = {G(nullptr, kConstantRows), G(nullptr, kButtons)};

// On and Off reuse the HighValue and LowValue ids. Trigger, Gate and Toggle form one radio set on
// one row.
constexpr std::array kButtonRange = {
    TRow{.kind = K::Edit, .id = kIdcModHighValue, .text = "On Value", .width = kNumber},
    TRow{.kind = K::Edit, .id = kIdcModLowValue, .text = "Off Value", .width = kNumber},
    TRow{.kind = K::RadioButton, .id = kIdcModTrigger, .text = "Trigger", .flags = kRun},
    TRow{.kind = K::RadioButton, .id = kIdcModGate, .text = "Gate", .flags = kSame},
    TRow{.kind = K::RadioButton, .id = kIdcModToggle, .text = "Toggle", .flags = kSame},
};
// This MIDI group has three remote sources: Controller, Poly Aftertouch and Note On/Off, all on
// one row, followed by the number field they refer to.
constexpr std::array kButtonMidi = {
    kRemote,
    kPanelToOut,
    kRemoteToOut,
    kSnapIsolate,
    kController,
    kPolyAt,
    TRow{.kind = K::RadioButton, .id = kIdcModRemoteNote, .text = "Note On/Off", .flags = kSame},
    kCtrlNoteNo,
};
// This panel group has three checkboxes and no style choice, unlike kFaderPanel.
constexpr std::array kLabelValueSmall = {kShowLabel, kShowValue, kSmallDesign};
// The MIDI group carries kCol. General and Range / Mode therefore form the first column, and MIDI
// opens the next.
constexpr TDialogGroup kButton[] = {
    G("General", kGeneral),       G("Range / Mode", kButtonRange),
    G("MIDI", kButtonMidi, kCol), G("Panel Appearance", kLabelValueSmall),
    G(nullptr, kButtons),
};

// The Fader adds "Incremental" and "Soft Takeover" to the Switch's MIDI options. It also orders
// the rows differently, with the source choice first and the out-routing last.
constexpr std::array kFaderMidi = {
    kRemote,
    kController,
    kPolyAt,
    kCtrlNoteNo,
    TRow{.kind = K::CheckBox, .id = kIdcModIncremental, .text = "Incremental"},
    kSoftTakeover,
    kSnapIsolate,
    kPanelToOut,
    kRemoteToOut,
};
// Fader and Knob form one radio set on one row, followed by the shared appearance checkboxes.
constexpr std::array kFaderPanel = {
    TRow{.kind = K::RadioButton, .id = kIdcModFader, .text = "Fader", .flags = kRun},
    TRow{.kind = K::RadioButton, .id = kIdcModKnob, .text = "Knob", .flags = kSame},
    kShowLabel,
    kShowValue,
    kSmallDesign,
};
// The layout follows the Button's: MIDI starts the second column. The range here includes a step
// size.
constexpr TDialogGroup kFader[] = {
    G("General", kGeneral),      G("Range", kMaxMinStep),
    G("MIDI", kFaderMidi, kCol), G("Panel Appearance", kFaderPanel),
    G(nullptr, kButtons),
};

// Range starts the second column, so General and the read-only voice rows stand alone in the
// first.
constexpr TDialogGroup kMidiPoly[] = {
    G("General", kGeneralVoices),
    G("Range", kMaxMin, kCol),
    G("MIDI", kNoteLimits),
    G(nullptr, kButtons),
};

// This prepends a single note-number row to the two note limits, giving 3 rows.
constexpr auto kSelGateMidi = Join(std::array{kNoteNo}, kNoteLimits);
// The layout matches kMidiPoly, except that General lacks the voice rows and MIDI holds a note
// number.
constexpr TDialogGroup kSelNoteGate[] = {
    G("General", kGeneral),
    G("Range", kMaxMin, kCol),
    G("MIDI", kSelGateMidi),
    G(nullptr, kButtons),
};

// The group list is identical to kMidiPoly's except for the General variant, which here has no
// voice rows.
constexpr TDialogGroup kMidiCaStg[] = {
    G("General", kGeneral),
    G("Range", kMaxMin, kCol),
    G("MIDI", kNoteLimits),
    G(nullptr, kButtons),
};

// This dialog uses a single column with no MIDI group.
constexpr TDialogGroup kMidiPitchbend[] = {G("General", kGeneral), G("Range", kMaxMin),
                                           G(nullptr, kButtons)};

// The result holds 3 rows from the first array followed by the 2 note limits, giving 5 rows.
constexpr auto kCtrlMidi = Join(std::array{kSnapIsolate, kCtrlNoteNo, kSoftTakeover}, kNoteLimits);
// Range includes the step size, and MIDI begins the second column.
constexpr TDialogGroup kCtrlSelAt[] = {
    G("General", kGeneral),
    G("Range", kMaxMinStep),
    G("MIDI", kCtrlMidi, kCol),
    G(nullptr, kButtons),
};

// The checkbox labelled "Use Continue " reuses the kIdcModSoftTakeover control id.
constexpr auto kStartRange =
    Join(kOutputValue,
         std::array{TRow{.kind = K::CheckBox, .id = kIdcModSoftTakeover, .text = "Use Continue "}});
// This dialog has no MIDI group. Range holds the output value and that checkbox.
constexpr TDialogGroup kMidiStart[] = {G("General", kGeneral), G("Range", kStartRange),
                                       G(nullptr, kButtons)};

// The output value is followed by two drop-down lists of width 8.
constexpr auto kSyncRange =
    Join(kOutputValue,
         std::array{
             TRow{.kind = K::DropDownList, .id = kIdcModRate, .text = "Rate", .width = 8},
             TRow{.kind = K::DropDownList, .id = kIdcModDuration, .text = "Duration", .width = 8},
         });
// The layout matches kMidiStart, but with the rate and duration lists.
constexpr TDialogGroup kMidiSync[] = {G("General", kGeneral), G("Range", kSyncRange),
                                      G(nullptr, kButtons)};

// Range holds only the output value.
constexpr TDialogGroup kMidiClock[] = {G("General", kGeneral), G("Range", kOutputValue),
                                       G(nullptr, kButtons)};

// The voice, mono and mute rows all sit in General. The dialog has no other settings group.
constexpr TDialogGroup kProcessing[] = {G("General", kGeneralProcessing), G(nullptr, kButtons)};

// This uses kGeneralMute, which has mute but no voice rows.
constexpr TDialogGroup kMonoMod[] = {G("General", kGeneralMute), G(nullptr, kButtons)};

// The audio file is read-only and the buffer size reuses kIdcModHighValue.
constexpr std::array kTapeBuffer = {
    kAudioFile,
    TRow{.kind = K::Edit, .id = kIdcModHighValue, .text = "Size (sec)", .width = kNumber}};
// Show Control is the only appearance option here.
constexpr TDialogGroup kTapedeck[] = {
    G("General", kGeneralMute),
    G("Buffer", kTapeBuffer),
    G("Panel Appearance", kShowControl),
    G(nullptr, kButtons),
};

// The three interpolation rows are followed by Max Delay, giving 4 rows.
constexpr auto kDelayBuffer = Join(kInterpolation, std::array{kMaxDelay});
// The Delay dialog adds an interpolation choice that kStaticDelay lacks.
constexpr TDialogGroup kDelay[] = {G("General", kGeneralProcessing), G("Buffer", kDelayBuffer),
                                   G(nullptr, kButtons)};

// Max Delay alone is wrapped so that it can be used as a group's rows.
constexpr std::array kStaticDelayBuffer = {kMaxDelay};
// The Buffer group has only Max Delay, with no interpolation choice.
constexpr TDialogGroup kStaticDelay[] = {G("General", kGeneralProcessing),
                                         G("Buffer", kStaticDelayBuffer), G(nullptr, kButtons)};

// The seven sample rows are joined to the three interpolation rows, giving 10. The direction
// choice of Forward, Backward and Alternating forms its own radio set, with the interpolation set
// after it.
constexpr auto kSamplerBuffer = Join(
    std::array{
        kAudioFile,
        TRow{.kind = K::CheckBox, .id = kIdcModSaveSample, .text = "Save Sample with Module File"},
        TRow{.kind = K::CheckBox, .id = kIdcModLoop, .text = "Loop"},
        TRow{.kind = K::RadioButton, .id = kIdcModForward, .text = "Forward", .flags = kRun},
        TRow{.kind = K::RadioButton, .id = kIdcModBackward, .text = "Backward", .flags = kSame},
        TRow{.kind = K::RadioButton,
             .id = kIdcModAlternating,
             .text = "Alternating",
             .flags = kSame},
        TRow{.kind = K::Edit, .id = kIdcModHighValue, .text = "Length [ms]", .width = kNumber},
    },
    kInterpolation);
// Original Pitch reads kIdcModRootNote and is narrow, like the note fields.
constexpr std::array kSamplerPitch = {
    TRow{.kind = K::Edit, .id = kIdcModRootNote, .text = "Original Pitch", .width = 4},
    TRow{.kind = K::CheckBox, .id = kIdcModLoopedWaveform, .text = "Looped Waveform"},
};
// Buffer carries kCol, so General stands alone in the first column.
constexpr TDialogGroup kSampler[] = {
    G("General", kGeneralProcessing),
    G("Buffer", kSamplerBuffer, kCol),
    G("Pitch", kSamplerPitch),
    G("Panel Appearance", kShowControl),
    G(nullptr, kButtons),
};

// This set of rows has no Incremental or Soft Takeover option.
constexpr std::array kSwitchMidi = {
    kRemote, kController, kPolyAt, kCtrlNoteNo, kSnapIsolate, kPanelToOut, kRemoteToOut,
};
// This panel set has no Show Value row.
constexpr std::array kLabelSmall = {kShowLabel, kSmallDesign};
// MIDI starts the second column, and the Switch has no range group.
constexpr TDialogGroup kSwitch[] = {
    G("General", kGeneral),
    G("MIDI", kSwitchMidi, kCol),
    G("Panel Appearance", kLabelSmall),
    G(nullptr, kButtons),
};

// This uses kGeneralComment, the only variant with Info above Instrument.
constexpr TDialogGroup kComment[] = {G("General", kGeneralComment), G(nullptr, kButtons)};

// The four colours form one radio set on one row, followed by Show Label on its own row.
constexpr std::array kLampPanel = {
    TRow{.kind = K::RadioButton, .id = kIdcModLampRed, .text = "Red", .flags = kRun},
    TRow{.kind = K::RadioButton, .id = kIdcModLampGreen, .text = "Green", .flags = kSame},
    TRow{.kind = K::RadioButton, .id = kIdcModLampBlue, .text = "Blue", .flags = kSame},
    TRow{.kind = K::RadioButton, .id = kIdcModLampYellow, .text = "Yellow", .flags = kSame},
    kShowLabel,
};
// Lamp and Meter differ only in their panel group.
constexpr TDialogGroup kLamp[] = {
    G("General", kGeneral),
    G("Range", kMaxMin),
    G("Panel Appearance", kLampPanel),
    G(nullptr, kButtons),
};

// Show Label alone is wrapped to serve as a group's rows.
constexpr std::array kShowLabelOnly = {kShowLabel};
// The Meter's panel group offers only Show Label.
constexpr TDialogGroup kMeter[] = {
    G("General", kGeneral),
    G("Range", kMaxMin),
    G("Panel Appearance", kShowLabelOnly),
    G(nullptr, kButtons),
};

// The transition time reuses kIdcModHighValue.
constexpr std::array kTransition = {TRow{
    .kind = K::Edit, .id = kIdcModHighValue, .text = "Transition Time (ms)", .width = kNumber}};
// SmootherA asks only for the transition time.
constexpr TDialogGroup kSmootherA[] = {G("General", kGeneralMute), G("Smoothing", kTransition),
                                       G(nullptr, kButtons)};

// An event rate on kIdcModLowValue is added to the transition time, giving 2 rows.
constexpr auto kTransitionRate =
    Join(kTransition,
         std::array{TRow{
             .kind = K::Edit, .id = kIdcModLowValue, .text = "Event Rate (Hz)", .width = kNumber}});
// SmootherE uses the same layout as SmootherA, plus the event rate.
constexpr TDialogGroup kSmootherE[] = {G("General", kGeneralMute), G("Smoothing", kTransitionRate),
                                       G(nullptr, kButtons)};

// The label here is "Controller No.", but it reads the same kIdcModControllerNo id as the
// note-number rows.
constexpr std::array kCtrlNo = {
    TRow{.kind = K::Edit, .id = kIdcModControllerNo, .text = "Controller No.", .width = 4}};
// The three Etm dialogs share General and Range and differ in their MIDI group.
constexpr TDialogGroup kEtmCtrl[] = {G("General", kGeneral), G("Range", kMaxMin),
                                     G("MIDI", kCtrlNo), G(nullptr, kButtons)};

// The note number alone is wrapped to serve as a group's rows.
constexpr std::array kNoteNoOnly = {kNoteNo};
// The MIDI group holds a single note number.
constexpr TDialogGroup kEtmPolyAt[] = {G("General", kGeneral), G("Range", kMaxMin),
                                       G("MIDI", kNoteNoOnly), G(nullptr, kButtons)};

// This uses the voices variant of General and has no MIDI group.
constexpr TDialogGroup kEtmNote[] = {G("General", kGeneralVoices), G("Range", kMaxMin),
                                     G(nullptr, kButtons)};

// "Show Frame" reuses kIdcModShowControl, the id that "Show Control" uses elsewhere.
constexpr std::array kShowFrame = {
    TRow{.kind = K::CheckBox, .id = kIdcModShowControl, .text = "Show Frame"}};
// kGeneralMacro is the largest General variant, with 7 rows including the read-only File.
constexpr TDialogGroup kMacro[] = {G("General", kGeneralMacro), G("Panel Appearance", kShowFrame),
                                   G(nullptr, kButtons)};

// This is the one caption shared by every module template.
constexpr const char* kCaption = "ModulProperties";

// There is one entry per dialog id, and each entry points at its constexpr group array. The order
// of the entries does not have to match the order of the ids.
constexpr TDialogTemplate kModuleDialogs[] = {
    {.id = kDlgModConstant, .caption = kCaption, .groups = kConstant},
    {.id = kDlgModButton, .caption = kCaption, .groups = kButton},
    {.id = kDlgModFader, .caption = kCaption, .groups = kFader},
    {.id = kDlgModSwitch, .caption = kCaption, .groups = kSwitch},
    {.id = kDlgModCtrlSelAt, .caption = kCaption, .groups = kCtrlSelAt},
    {.id = kDlgModSelNoteGate, .caption = kCaption, .groups = kSelNoteGate},
    {.id = kDlgModMidiPoly, .caption = kCaption, .groups = kMidiPoly},
    {.id = kDlgModMidiCaStg, .caption = kCaption, .groups = kMidiCaStg},
    {.id = kDlgModMidiPitchbend, .caption = kCaption, .groups = kMidiPitchbend},
    {.id = kDlgModProcessing, .caption = kCaption, .groups = kProcessing},
    {.id = kDlgModMonoMod, .caption = kCaption, .groups = kMonoMod},
    {.id = kDlgModTapedeck, .caption = kCaption, .groups = kTapedeck},
    {.id = kDlgModDelay, .caption = kCaption, .groups = kDelay},
    {.id = kDlgModStaticDelay, .caption = kCaption, .groups = kStaticDelay},
    {.id = kDlgModSampler, .caption = kCaption, .groups = kSampler},
    {.id = kDlgModMacro, .caption = kCaption, .groups = kMacro},
    {.id = kDlgModMidiStart, .caption = kCaption, .groups = kMidiStart},
    {.id = kDlgModMidiSync, .caption = kCaption, .groups = kMidiSync},
    {.id = kDlgModMidiClock, .caption = kCaption, .groups = kMidiClock},
    {.id = kDlgModComment, .caption = kCaption, .groups = kComment},
    {.id = kDlgModLamp, .caption = kCaption, .groups = kLamp},
    {.id = kDlgModMeter, .caption = kCaption, .groups = kMeter},
    {.id = kDlgModSmootherA, .caption = kCaption, .groups = kSmootherA},
    {.id = kDlgModSmootherE, .caption = kCaption, .groups = kSmootherE},
    {.id = kDlgModEtmCtrl, .caption = kCaption, .groups = kEtmCtrl},
    {.id = kDlgModEtmPolyAt, .caption = kCaption, .groups = kEtmPolyAt},
    {.id = kDlgModEtmNote, .caption = kCaption, .groups = kEtmNote},
};

}  // namespace

// This returns a span over the static table, valid for the whole program run.
std::span<const TDialogTemplate> ModuleDialogTemplates() {
  return kModuleDialogs;
}
