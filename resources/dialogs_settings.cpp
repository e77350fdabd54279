// Dialog templates of the settings dialogs: the instrument properties (8500), the four pages of
// the preferences sheet (1900 to 1930) and the MIDI port dialog (8000).
#include "resources/resources.h"

namespace {

using K = TDialogItemKind;

// --- Instrument properties -----------------------------------------------------------------------
// Text limits are the characters the dialog reads back; the dialog widens the label's and the
// info's limit to a longer stored text, so that it is shown whole.

constexpr TDialogItem kInstrGeneral[] = {
    {.kind = K::Edit, .id = 8501, .text = "Label", .limit = 19, .width = 24},
    {.kind = K::CheckBox, .id = 8504, .text = "Mute", .flags = kItemSameRow},
    {.kind = K::MultiLineEdit, .id = 8503, .text = "Info", .limit = 3999, .lines = 3},
    {.kind = K::Edit, .id = 8502, .text = "File", .flags = kItemReadOnly, .limit = 259},
};
constexpr TDialogItem kInstrVoices[] = {
    {.kind = K::Edit, .id = 8505, .text = "Number of Voices", .limit = 9, .width = 8},
    {.kind = K::CheckBox, .id = 8537, .text = "Automatic Voice Reduction"},
    {.kind = K::Edit, .id = 8532, .text = "Max Unison Voices", .limit = 9, .width = 8},
    {.kind = K::Edit, .id = 8533, .text = "Min Unison Voices", .limit = 9, .width = 8},
    {.kind = K::Edit, .id = 8534, .text = "Tune", .limit = 9, .width = 8},
    {.kind = K::Edit, .id = 8535, .text = "Unison Spread", .limit = 9, .width = 8},
};
constexpr TDialogItem kInstrMidi[] = {
    {.kind = K::Edit, .id = 8507, .text = "Lower Note Limit", .limit = 9, .width = 8},
    {.kind = K::Edit, .id = 8506, .text = "Upper Note Limit", .limit = 9, .width = 8},
    {.kind = K::Edit, .id = 8510, .text = "Note Shift", .limit = 9, .width = 8},
    {.kind = K::Edit, .id = 8508, .text = "Sustain Control", .limit = 9, .width = 8},
    {.kind = K::Edit, .id = 8509, .text = "Hold Control", .limit = 9, .width = 8},
    {.kind = K::CheckBox, .id = 8528, .text = "Prog. Change Enable"},
    {.kind = K::CheckBox, .id = 8529, .text = "Incremental"},
    {.kind = K::CheckBox, .id = 8536, .text = "Soft Takeover"},
    {.kind = K::CheckBox, .id = 8530, .text = "Panel to MIDI Out"},
    {.kind = K::CheckBox, .id = 8531, .text = "Remote to MIDI Out"},
};
// Channels 1 to 16 in four rows of four.
constexpr TDialogItem kInstrChannels[] = {
    {.kind = K::CheckBox, .id = 8511, .text = "1"},
    {.kind = K::CheckBox, .id = 8512, .text = "2", .flags = kItemSameRow},
    {.kind = K::CheckBox, .id = 8513, .text = "3", .flags = kItemSameRow},
    {.kind = K::CheckBox, .id = 8514, .text = "4", .flags = kItemSameRow},
    {.kind = K::CheckBox, .id = 8515, .text = "5"},
    {.kind = K::CheckBox, .id = 8516, .text = "6", .flags = kItemSameRow},
    {.kind = K::CheckBox, .id = 8517, .text = "7", .flags = kItemSameRow},
    {.kind = K::CheckBox, .id = 8518, .text = "8", .flags = kItemSameRow},
    {.kind = K::CheckBox, .id = 8519, .text = "9"},
    {.kind = K::CheckBox, .id = 8520, .text = "10", .flags = kItemSameRow},
    {.kind = K::CheckBox, .id = 8521, .text = "11", .flags = kItemSameRow},
    {.kind = K::CheckBox, .id = 8522, .text = "12", .flags = kItemSameRow},
    {.kind = K::CheckBox, .id = 8523, .text = "13"},
    {.kind = K::CheckBox, .id = 8524, .text = "14", .flags = kItemSameRow},
    {.kind = K::CheckBox, .id = 8525, .text = "15", .flags = kItemSameRow},
    {.kind = K::CheckBox, .id = 8526, .text = "16", .flags = kItemSameRow},
};
constexpr TDialogItem kOkCancel[] = {
    {.kind = K::PushButton, .id = 1, .text = "OK"},
    {.kind = K::PushButton, .id = 2, .text = "Cancel"},
};
constexpr TDialogGroup kInstrument[] = {
    {.title = "General", .items = kInstrGeneral},
    {.title = "Voices", .items = kInstrVoices},
    {.title = "MIDI", .flags = kGroupNewColumn, .items = kInstrMidi},
    {.title = "Receive Channels", .items = kInstrChannels},
    {.items = kOkCancel},
};

// --- Preferences pages ---------------------------------------------------------------------------
// Folders and numbers are limited to what the pages read back.

constexpr TDialogItem kDirectories[] = {
    {.kind = K::Edit, .id = 1901, .text = "Instruments", .limit = 998, .width = 48},
    {.kind = K::Edit, .id = 1902, .text = "Macros", .limit = 998, .width = 48},
};
constexpr TDialogItem kAppearance[] = {
    {.kind = K::Static, .text = "Background Color for Structures:"},
    {.kind = K::PushButton, .id = 1911, .text = "Change", .flags = kItemSameRow},
    {.kind = K::PushButton, .id = 1912, .text = "Reset", .flags = kItemSameRow},
};
constexpr TDialogItem kFiles[] = {
    {.kind = K::CheckBox, .id = 1921, .text = "Create backup files (.bak)"},
    {.kind = K::CheckBox, .id = 1922, .text = "Reload last ensemble at startup"},
    {.kind = K::CheckBox, .id = 1923, .text = "Open panels when opening ensemble"},
    {.kind = K::RadioButton, .id = 1924, .text = "No Undo", .flags = kItemGroupStart},
    {.kind = K::RadioButton, .id = 1926, .text = "Undo for important commands"},
    {.kind = K::RadioButton, .id = 1925, .text = "Undo for all commands"},
    {.kind = K::Edit, .id = 1927, .text = "Number of Undos", .limit = 99, .width = 8},
};
constexpr TDialogItem kUsage[] = {
    {.kind = K::Edit, .id = 1931, .text = "Maximum processor usage in %", .limit = 99, .width = 8},
    {.kind = K::Static,
     .text = "Zandorine will automatically reduce the instruments' number of voices until the "
             "processor usage is below the maximum set here.\nOnly instruments for which "
             "automatic voice reduction is enabled are affected.",
     .width = 60},
};
constexpr TDialogGroup kDirectoriesPage[] = {{.items = kDirectories}};
constexpr TDialogGroup kAppearancePage[] = {{.items = kAppearance}};
constexpr TDialogGroup kFilesPage[] = {{.items = kFiles}};
constexpr TDialogGroup kUsagePage[] = {{.items = kUsage}};

// --- MIDI ports ----------------------------------------------------------------------------------
// Per direction one row: the available devices, Insert and Delete, the installed ones. One
// group, so that the rows' lists line up.

constexpr TDialogItem kMidiLists[] = {
    {.kind = K::MultiSelectListBox,
     .id = 8001,
     .text = "Available Inports",
     .width = 28,
     .lines = 8},
    {.kind = K::PushButton, .id = 8003, .text = "Insert", .flags = kItemSameRow},
    {.kind = K::PushButton, .id = 8004, .text = "Delete", .flags = kItemSameRow},
    {.kind = K::MultiSelectListBox,
     .id = 8002,
     .text = "Installed Inports",
     .flags = kItemSameRow,
     .width = 28,
     .lines = 8},
    {.kind = K::MultiSelectListBox,
     .id = 8005,
     .text = "Available Outports",
     .width = 28,
     .lines = 8},
    {.kind = K::PushButton, .id = 8007, .text = "Insert", .flags = kItemSameRow},
    {.kind = K::PushButton, .id = 8008, .text = "Delete", .flags = kItemSameRow},
    {.kind = K::MultiSelectListBox,
     .id = 8006,
     .text = "Installed Outports",
     .flags = kItemSameRow,
     .width = 28,
     .lines = 8},
};
constexpr TDialogGroup kMidiPort[] = {
    {.items = kMidiLists},
    {.items = kOkCancel},
};

constexpr TDialogTemplate kSettingsDialogs[] = {
    {.id = 1900, .caption = "Directories", .groups = kDirectoriesPage},
    {.id = 1910, .caption = "Appearance", .groups = kAppearancePage},
    {.id = 1920, .caption = "Files", .groups = kFilesPage},
    {.id = 1930, .caption = "Processor Usage", .groups = kUsagePage},
    {.id = 8000, .caption = "MIDI Port", .groups = kMidiPort},
    {.id = 8500, .caption = "Instrument Properties", .groups = kInstrument},
};

}  // namespace

std::span<const TDialogTemplate> SettingsDialogTemplates() {
  return kSettingsDialogs;
}
