// Dialog templates of the module property dialogs (7060 to 7600), one per dialog class.
//
// Every template is captioned "ModulProperties" (the dialog replaces the caption with the
// module's name) and ends with OK and Cancel. The rows that several templates share (the
// "General" group and its variants, the value ranges, the note limits, the interpolation
// choice) are written once and joined into the variants at compile time.
#include <array>
#include <cstddef>

#include "resources/resources.h"

namespace {

using K = TDialogItemKind;
using TRow = TDialogItem;

constexpr unsigned kRo = kItemReadOnly;
constexpr unsigned kSame = kItemSameRow;
constexpr unsigned kRun = kItemGroupStart;
constexpr int kText = 28;  // width of name fields, in average characters
constexpr int kNumber = 10;

// The rows of `a` followed by those of `b`.
template <size_t A, size_t B>
constexpr std::array<TRow, A + B> Join(const std::array<TRow, A>& a, const std::array<TRow, B>& b) {
  std::array<TRow, A + B> rows{};
  for (size_t i = 0; i < A; ++i) rows[i] = a[i];
  for (size_t i = 0; i < B; ++i) rows[A + i] = b[i];
  return rows;
}

constexpr TRow kLabel = {.kind = K::Edit, .id = 7001, .text = "Label", .width = kText};
constexpr TRow kInfo = {
    .kind = K::MultiLineEdit, .id = 7002, .text = "Info", .width = kText, .lines = 4};
constexpr TRow kInstrument = {
    .kind = K::Edit, .id = 7003, .text = "Instrument", .flags = kRo, .width = kText};

// "General" and its variants.
constexpr std::array kGeneral = {kLabel, kInstrument, kInfo};
constexpr std::array kVoicesMono = {
    TRow{.kind = K::Edit, .id = 7005, .text = "Voices", .flags = kRo, .width = 4},
    TRow{.kind = K::CheckBox, .id = 7006, .text = "Mono"},
};
constexpr std::array kMute = {TRow{.kind = K::CheckBox, .id = 7007, .text = "Mute"}};
constexpr std::array kFile = {
    TRow{.kind = K::Edit, .id = 7004, .text = "File", .flags = kRo, .width = kText}};
constexpr auto kGeneralVoices = Join(kGeneral, kVoicesMono);
constexpr auto kGeneralProcessing = Join(kGeneralVoices, kMute);
constexpr auto kGeneralMute = Join(kGeneral, kMute);
constexpr auto kGeneralMacro = Join(kGeneralProcessing, kFile);
constexpr std::array kGeneralComment = {kLabel, kInfo, kInstrument};

// Ranges.
constexpr std::array kMaxMin = {
    TRow{.kind = K::Edit, .id = 7008, .text = "Max", .width = kNumber},
    TRow{.kind = K::Edit, .id = 7009, .text = "Min", .width = kNumber},
};
constexpr auto kMaxMinStep = Join(
    kMaxMin, std::array{TRow{.kind = K::Edit, .id = 7010, .text = "Stepsize", .width = kNumber}});
constexpr std::array kOutputValue = {
    TRow{.kind = K::Edit, .id = 7009, .text = "Output Value", .width = kNumber}};
constexpr std::array kNoteLimits = {
    TRow{.kind = K::Edit, .id = 7011, .text = "Upper Limit", .width = 4},
    TRow{.kind = K::Edit, .id = 7012, .text = "Lower Limit", .width = 4},
};
constexpr TRow kNoteNo = {.kind = K::Edit, .id = 7013, .text = "Note No.", .width = 4};
constexpr TRow kCtrlNoteNo = {
    .kind = K::Edit, .id = 7013, .text = "Controller/Note No.", .width = 4};

// MIDI options.
constexpr TRow kRemote = {.kind = K::CheckBox, .id = 7017, .text = "Remote"};
constexpr TRow kPanelToOut = {.kind = K::CheckBox, .id = 7027, .text = "Panel to MIDI Out"};
constexpr TRow kRemoteToOut = {.kind = K::CheckBox, .id = 7028, .text = "Remote to MIDI Out"};
constexpr TRow kSnapIsolate = {.kind = K::CheckBox, .id = 7022, .text = "Snap Isolate"};
constexpr TRow kSoftTakeover = {.kind = K::CheckBox, .id = 7021, .text = "Soft Takeover"};
constexpr TRow kController = {
    .kind = K::RadioButton, .id = 7018, .text = "Controller", .flags = kRun};
constexpr TRow kPolyAt = {
    .kind = K::RadioButton, .id = 7019, .text = "Poly Aftertouch", .flags = kSame};

// Panel appearance.
constexpr TRow kShowLabel = {.kind = K::CheckBox, .id = 7026, .text = "Show Label"};
constexpr TRow kShowValue = {.kind = K::CheckBox, .id = 7025, .text = "Show Value"};
constexpr TRow kSmallDesign = {.kind = K::CheckBox, .id = 7041, .text = "Small Design"};
constexpr std::array kShowControl = {TRow{.kind = K::CheckBox, .id = 7040, .text = "Show Control"}};

// Buffers.
constexpr TRow kAudioFile = {
    .kind = K::Edit, .id = 7004, .text = "Audio File", .flags = kRo, .width = kText};
constexpr std::array kInterpolation = {
    TRow{.kind = K::Static, .text = "Interpolation:"},
    TRow{.kind = K::RadioButton, .id = 7030, .text = "None", .flags = kSame | kRun},
    TRow{.kind = K::RadioButton, .id = 7031, .text = "Linear", .flags = kSame},
};
constexpr TRow kMaxDelay = {
    .kind = K::Edit, .id = 7008, .text = "Max Delay [ms]", .width = kNumber};

constexpr std::array kButtons = {
    TRow{.kind = K::PushButton, .id = 1, .text = "OK"},
    TRow{.kind = K::PushButton, .id = 2, .text = "Cancel"},
};

// --- Groups, template by template ---------------------------------------------------------------

constexpr TDialogGroup G(const char* title, std::span<const TRow> rows, unsigned flags = 0) {
  return {.title = title, .flags = flags, .items = rows};
}
constexpr unsigned kCol = kGroupNewColumn;

constexpr std::array kConstantRows = {
    TRow{.kind = K::Edit, .id = 7009, .text = "Constant Value", .width = kNumber},
    kInfo,
};
constexpr TDialogGroup k7060[] = {G(nullptr, kConstantRows), G(nullptr, kButtons)};

constexpr std::array kButtonRange = {
    TRow{.kind = K::Edit, .id = 7008, .text = "On Value", .width = kNumber},
    TRow{.kind = K::Edit, .id = 7009, .text = "Off Value", .width = kNumber},
    TRow{.kind = K::RadioButton, .id = 7014, .text = "Trigger", .flags = kRun},
    TRow{.kind = K::RadioButton, .id = 7015, .text = "Gate", .flags = kSame},
    TRow{.kind = K::RadioButton, .id = 7016, .text = "Toggle", .flags = kSame},
};
constexpr std::array kButtonMidi = {
    kRemote,
    kPanelToOut,
    kRemoteToOut,
    kSnapIsolate,
    kController,
    kPolyAt,
    TRow{.kind = K::RadioButton, .id = 7020, .text = "Note On/Off", .flags = kSame},
    kCtrlNoteNo,
};
constexpr std::array kLabelValueSmall = {kShowLabel, kShowValue, kSmallDesign};
constexpr TDialogGroup k7080[] = {
    G("General", kGeneral),       G("Range / Mode", kButtonRange),
    G("MIDI", kButtonMidi, kCol), G("Panel Appearance", kLabelValueSmall),
    G(nullptr, kButtons),
};

constexpr std::array kFaderMidi = {
    kRemote,
    kController,
    kPolyAt,
    kCtrlNoteNo,
    TRow{.kind = K::CheckBox, .id = 7029, .text = "Incremental"},
    kSoftTakeover,
    kSnapIsolate,
    kPanelToOut,
    kRemoteToOut,
};
constexpr std::array kFaderPanel = {
    TRow{.kind = K::RadioButton, .id = 7023, .text = "Fader", .flags = kRun},
    TRow{.kind = K::RadioButton, .id = 7024, .text = "Knob", .flags = kSame},
    kShowLabel,
    kShowValue,
    kSmallDesign,
};
constexpr TDialogGroup k7100[] = {
    G("General", kGeneral),      G("Range", kMaxMinStep),
    G("MIDI", kFaderMidi, kCol), G("Panel Appearance", kFaderPanel),
    G(nullptr, kButtons),
};

constexpr TDialogGroup k7180[] = {
    G("General", kGeneralVoices),
    G("Range", kMaxMin, kCol),
    G("MIDI", kNoteLimits),
    G(nullptr, kButtons),
};

constexpr auto kSelGateMidi = Join(std::array{kNoteNo}, kNoteLimits);
constexpr TDialogGroup k7160[] = {
    G("General", kGeneral),
    G("Range", kMaxMin, kCol),
    G("MIDI", kSelGateMidi),
    G(nullptr, kButtons),
};

constexpr TDialogGroup k7200[] = {
    G("General", kGeneral),
    G("Range", kMaxMin, kCol),
    G("MIDI", kNoteLimits),
    G(nullptr, kButtons),
};

constexpr TDialogGroup k7220[] = {G("General", kGeneral), G("Range", kMaxMin),
                                  G(nullptr, kButtons)};

constexpr auto kCtrlMidi = Join(std::array{kSnapIsolate, kCtrlNoteNo, kSoftTakeover}, kNoteLimits);
constexpr TDialogGroup k7140[] = {
    G("General", kGeneral),
    G("Range", kMaxMinStep),
    G("MIDI", kCtrlMidi, kCol),
    G(nullptr, kButtons),
};

constexpr auto kStartRange =
    Join(kOutputValue, std::array{TRow{.kind = K::CheckBox, .id = 7021, .text = "Use Continue "}});
constexpr TDialogGroup k7380[] = {G("General", kGeneral), G("Range", kStartRange),
                                  G(nullptr, kButtons)};

constexpr auto kSyncRange = Join(
    kOutputValue, std::array{
                      TRow{.kind = K::DropDownList, .id = 7042, .text = "Rate", .width = 8},
                      TRow{.kind = K::DropDownList, .id = 7043, .text = "Duration", .width = 8},
                  });
constexpr TDialogGroup k7400[] = {G("General", kGeneral), G("Range", kSyncRange),
                                  G(nullptr, kButtons)};

constexpr TDialogGroup k7420[] = {G("General", kGeneral), G("Range", kOutputValue),
                                  G(nullptr, kButtons)};

constexpr TDialogGroup k7240[] = {G("General", kGeneralProcessing), G(nullptr, kButtons)};

constexpr TDialogGroup k7260[] = {G("General", kGeneralMute), G(nullptr, kButtons)};

constexpr std::array kTapeBuffer = {
    kAudioFile, TRow{.kind = K::Edit, .id = 7008, .text = "Size (sec)", .width = kNumber}};
constexpr TDialogGroup k7280[] = {
    G("General", kGeneralMute),
    G("Buffer", kTapeBuffer),
    G("Panel Appearance", kShowControl),
    G(nullptr, kButtons),
};

constexpr auto kDelayBuffer = Join(kInterpolation, std::array{kMaxDelay});
constexpr TDialogGroup k7300[] = {G("General", kGeneralProcessing), G("Buffer", kDelayBuffer),
                                  G(nullptr, kButtons)};

constexpr std::array kStaticDelayBuffer = {kMaxDelay};
constexpr TDialogGroup k7320[] = {G("General", kGeneralProcessing), G("Buffer", kStaticDelayBuffer),
                                  G(nullptr, kButtons)};

constexpr auto kSamplerBuffer = Join(
    std::array{
        kAudioFile,
        TRow{.kind = K::CheckBox, .id = 7038, .text = "Save Sample with Module File"},
        TRow{.kind = K::CheckBox, .id = 7033, .text = "Loop"},
        TRow{.kind = K::RadioButton, .id = 7035, .text = "Forward", .flags = kRun},
        TRow{.kind = K::RadioButton, .id = 7036, .text = "Backward", .flags = kSame},
        TRow{.kind = K::RadioButton, .id = 7037, .text = "Alternating", .flags = kSame},
        TRow{.kind = K::Edit, .id = 7008, .text = "Length [ms]", .width = kNumber},
    },
    kInterpolation);
constexpr std::array kSamplerPitch = {
    TRow{.kind = K::Edit, .id = 7039, .text = "Original Pitch", .width = 4},
    TRow{.kind = K::CheckBox, .id = 7034, .text = "Looped Waveform"},
};
constexpr TDialogGroup k7340[] = {
    G("General", kGeneralProcessing),
    G("Buffer", kSamplerBuffer, kCol),
    G("Pitch", kSamplerPitch),
    G("Panel Appearance", kShowControl),
    G(nullptr, kButtons),
};

constexpr std::array kSwitchMidi = {
    kRemote, kController, kPolyAt, kCtrlNoteNo, kSnapIsolate, kPanelToOut, kRemoteToOut,
};
constexpr std::array kLabelSmall = {kShowLabel, kSmallDesign};
constexpr TDialogGroup k7120[] = {
    G("General", kGeneral),
    G("MIDI", kSwitchMidi, kCol),
    G("Panel Appearance", kLabelSmall),
    G(nullptr, kButtons),
};

constexpr TDialogGroup k7440[] = {G("General", kGeneralComment), G(nullptr, kButtons)};

constexpr std::array kLampPanel = {
    TRow{.kind = K::RadioButton, .id = 7044, .text = "Red", .flags = kRun},
    TRow{.kind = K::RadioButton, .id = 7045, .text = "Green", .flags = kSame},
    TRow{.kind = K::RadioButton, .id = 7046, .text = "Blue", .flags = kSame},
    TRow{.kind = K::RadioButton, .id = 7047, .text = "Yellow", .flags = kSame},
    kShowLabel,
};
constexpr TDialogGroup k7460[] = {
    G("General", kGeneral),
    G("Range", kMaxMin),
    G("Panel Appearance", kLampPanel),
    G(nullptr, kButtons),
};

constexpr std::array kShowLabelOnly = {kShowLabel};
constexpr TDialogGroup k7500[] = {
    G("General", kGeneral),
    G("Range", kMaxMin),
    G("Panel Appearance", kShowLabelOnly),
    G(nullptr, kButtons),
};

constexpr std::array kTransition = {
    TRow{.kind = K::Edit, .id = 7008, .text = "Transition Time (ms)", .width = kNumber}};
constexpr TDialogGroup k7520[] = {G("General", kGeneralMute), G("Smoothing", kTransition),
                                  G(nullptr, kButtons)};

constexpr auto kTransitionRate = Join(
    kTransition,
    std::array{TRow{.kind = K::Edit, .id = 7009, .text = "Event Rate (Hz)", .width = kNumber}});
constexpr TDialogGroup k7540[] = {G("General", kGeneralMute), G("Smoothing", kTransitionRate),
                                  G(nullptr, kButtons)};

constexpr std::array kCtrlNo = {
    TRow{.kind = K::Edit, .id = 7013, .text = "Controller No.", .width = 4}};
constexpr TDialogGroup k7560[] = {G("General", kGeneral), G("Range", kMaxMin), G("MIDI", kCtrlNo),
                                  G(nullptr, kButtons)};

constexpr std::array kNoteNoOnly = {kNoteNo};
constexpr TDialogGroup k7580[] = {G("General", kGeneral), G("Range", kMaxMin),
                                  G("MIDI", kNoteNoOnly), G(nullptr, kButtons)};

constexpr TDialogGroup k7600[] = {G("General", kGeneralVoices), G("Range", kMaxMin),
                                  G(nullptr, kButtons)};

constexpr std::array kShowFrame = {TRow{.kind = K::CheckBox, .id = 7040, .text = "Show Frame"}};
constexpr TDialogGroup k7360[] = {G("General", kGeneralMacro), G("Panel Appearance", kShowFrame),
                                  G(nullptr, kButtons)};

constexpr const char* kCaption = "ModulProperties";

constexpr TDialogTemplate kModuleDialogs[] = {
    {.id = 7060, .caption = kCaption, .groups = k7060},
    {.id = 7080, .caption = kCaption, .groups = k7080},
    {.id = 7100, .caption = kCaption, .groups = k7100},
    {.id = 7120, .caption = kCaption, .groups = k7120},
    {.id = 7140, .caption = kCaption, .groups = k7140},
    {.id = 7160, .caption = kCaption, .groups = k7160},
    {.id = 7180, .caption = kCaption, .groups = k7180},
    {.id = 7200, .caption = kCaption, .groups = k7200},
    {.id = 7220, .caption = kCaption, .groups = k7220},
    {.id = 7240, .caption = kCaption, .groups = k7240},
    {.id = 7260, .caption = kCaption, .groups = k7260},
    {.id = 7280, .caption = kCaption, .groups = k7280},
    {.id = 7300, .caption = kCaption, .groups = k7300},
    {.id = 7320, .caption = kCaption, .groups = k7320},
    {.id = 7340, .caption = kCaption, .groups = k7340},
    {.id = 7360, .caption = kCaption, .groups = k7360},
    {.id = 7380, .caption = kCaption, .groups = k7380},
    {.id = 7400, .caption = kCaption, .groups = k7400},
    {.id = 7420, .caption = kCaption, .groups = k7420},
    {.id = 7440, .caption = kCaption, .groups = k7440},
    {.id = 7460, .caption = kCaption, .groups = k7460},
    {.id = 7500, .caption = kCaption, .groups = k7500},
    {.id = 7520, .caption = kCaption, .groups = k7520},
    {.id = 7540, .caption = kCaption, .groups = k7540},
    {.id = 7560, .caption = kCaption, .groups = k7560},
    {.id = 7580, .caption = kCaption, .groups = k7580},
    {.id = 7600, .caption = kCaption, .groups = k7600},
};

}  // namespace

std::span<const TDialogTemplate> ModuleDialogTemplates() {
  return kModuleDialogs;
}
