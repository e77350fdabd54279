// Dialog templates of the settings dialogs: the instrument properties, the four pages of the
// preferences sheet and the MIDI port dialog.
#include "resources/control_ids.h"
#include "resources/resources.h"

namespace {

using K = TDialogItemKind;

// --- Instrument properties -----------------------------------------------------------------------
// Text limits are the characters the dialog reads back; the dialog widens the label's and the
// info's limit to a longer stored text, so that it is shown whole.

constexpr TDialogItem kInstrGeneral[] = {
    {.kind = K::Edit, .id = kIdcInstrLabel, .text = "Label", .limit = 19, .width = 24},
    {.kind = K::CheckBox, .id = kIdcInstrMute, .text = "Mute", .flags = kItemSameRow},
    {.kind = K::MultiLineEdit, .id = kIdcInstrInfo, .text = "Info", .limit = 3999, .lines = 3},
    {.kind = K::Edit, .id = kIdcInstrFile, .text = "File", .flags = kItemReadOnly, .limit = 259},
};
// The numeric fields all take up to 9 characters in a width of 8. Automatic Voice Reduction is
// what the Processor Usage page's note refers to.
constexpr TDialogItem kInstrVoices[] = {
    {.kind = K::Edit, .id = kIdcInstrVoices, .text = "Number of Voices", .limit = 9, .width = 8},
    {.kind = K::CheckBox, .id = kIdcInstrAutoVoiceReduction, .text = "Automatic Voice Reduction"},
    {.kind = K::Edit,
     .id = kIdcInstrMaxUnison,
     .text = "Max Unison Voices",
     .limit = 9,
     .width = 8},
    {.kind = K::Edit,
     .id = kIdcInstrMinUnison,
     .text = "Min Unison Voices",
     .limit = 9,
     .width = 8},
    {.kind = K::Edit, .id = kIdcInstrTune, .text = "Tune", .limit = 9, .width = 8},
    {.kind = K::Edit, .id = kIdcInstrUnisonSpread, .text = "Unison Spread", .limit = 9, .width = 8},
};
// The five numeric MIDI fields come first, followed by the five checkboxes, each on its own row.
constexpr TDialogItem kInstrMidi[] = {
    {.kind = K::Edit,
     .id = kIdcInstrLowerNoteLimit,
     .text = "Lower Note Limit",
     .limit = 9,
     .width = 8},
    {.kind = K::Edit,
     .id = kIdcInstrUpperNoteLimit,
     .text = "Upper Note Limit",
     .limit = 9,
     .width = 8},
    {.kind = K::Edit, .id = kIdcInstrNoteShift, .text = "Note Shift", .limit = 9, .width = 8},
    {.kind = K::Edit,
     .id = kIdcInstrSustainControl,
     .text = "Sustain Control",
     .limit = 9,
     .width = 8},
    {.kind = K::Edit, .id = kIdcInstrHoldControl, .text = "Hold Control", .limit = 9, .width = 8},
    {.kind = K::CheckBox, .id = kIdcInstrProgChange, .text = "Prog. Change Enable"},
    {.kind = K::CheckBox, .id = kIdcInstrIncremental, .text = "Incremental"},
    {.kind = K::CheckBox, .id = kIdcInstrSoftTakeover, .text = "Soft Takeover"},
    {.kind = K::CheckBox, .id = kIdcInstrPanelToMidiOut, .text = "Panel to MIDI Out"},
    {.kind = K::CheckBox, .id = kIdcInstrRemoteToMidiOut, .text = "Remote to MIDI Out"},
};
// Channels 1 to 16 in four rows of four.
constexpr TDialogItem kInstrChannels[] = {
    {.kind = K::CheckBox, .id = kIdcInstrChannel1, .text = "1"},
    {.kind = K::CheckBox, .id = kIdcInstrChannel2, .text = "2", .flags = kItemSameRow},
    {.kind = K::CheckBox, .id = kIdcInstrChannel3, .text = "3", .flags = kItemSameRow},
    {.kind = K::CheckBox, .id = kIdcInstrChannel4, .text = "4", .flags = kItemSameRow},
    {.kind = K::CheckBox, .id = kIdcInstrChannel5, .text = "5"},
    {.kind = K::CheckBox, .id = kIdcInstrChannel6, .text = "6", .flags = kItemSameRow},
    {.kind = K::CheckBox, .id = kIdcInstrChannel7, .text = "7", .flags = kItemSameRow},
    {.kind = K::CheckBox, .id = kIdcInstrChannel8, .text = "8", .flags = kItemSameRow},
    {.kind = K::CheckBox, .id = kIdcInstrChannel9, .text = "9"},
    {.kind = K::CheckBox, .id = kIdcInstrChannel10, .text = "10", .flags = kItemSameRow},
    {.kind = K::CheckBox, .id = kIdcInstrChannel11, .text = "11", .flags = kItemSameRow},
    {.kind = K::CheckBox, .id = kIdcInstrChannel12, .text = "12", .flags = kItemSameRow},
    {.kind = K::CheckBox, .id = kIdcInstrChannel13, .text = "13"},
    {.kind = K::CheckBox, .id = kIdcInstrChannel14, .text = "14", .flags = kItemSameRow},
    {.kind = K::CheckBox, .id = kIdcInstrChannel15, .text = "15", .flags = kItemSameRow},
    {.kind = K::CheckBox, .id = kIdcInstrChannel16, .text = "16", .flags = kItemSameRow},
};
// OK and Cancel are shared by the instrument dialog and the MIDI port dialog.
constexpr TDialogItem kOkCancel[] = {
    {.kind = K::PushButton, .id = IDOK, .text = "OK"},
    {.kind = K::PushButton, .id = IDCANCEL, .text = "Cancel"},
};
// MIDI carries kGroupNewColumn. General and Voices therefore form the first column, while MIDI and
// Receive Channels form the second.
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
    {.kind = K::Edit, .id = kIdcPrefInstruments, .text = "Instruments", .limit = 998, .width = 48},
    {.kind = K::Edit, .id = kIdcPrefMacros, .text = "Macros", .limit = 998, .width = 48},
};
// The static label, Change and Reset all stand on one row.
constexpr TDialogItem kAppearance[] = {
    {.kind = K::Static, .text = "Background Color for Structures:"},
    {.kind = K::PushButton, .id = kIdcPrefColorChange, .text = "Change", .flags = kItemSameRow},
    {.kind = K::PushButton, .id = kIdcPrefColorReset, .text = "Reset", .flags = kItemSameRow},
};
// The three undo levels form one radio set that starts at "No Undo". With no same-row flag, each
// level sits on its own row.
constexpr TDialogItem kFiles[] = {
    {.kind = K::CheckBox, .id = kIdcPrefBackups, .text = "Create backup files (.bak)"},
    {.kind = K::CheckBox, .id = kIdcPrefReload, .text = "Reload last ensemble at startup"},
    {.kind = K::CheckBox, .id = kIdcPrefOpenPanels, .text = "Open panels when opening ensemble"},
    {.kind = K::RadioButton, .id = kIdcPrefNoUndo, .text = "No Undo", .flags = kItemGroupStart},
    {.kind = K::RadioButton, .id = kIdcPrefImportantUndo, .text = "Undo for important commands"},
    {.kind = K::RadioButton, .id = kIdcPrefAllUndo, .text = "Undo for all commands"},
    {.kind = K::Edit, .id = kIdcPrefUndoNumber, .text = "Number of Undos", .limit = 99, .width = 8},
};
// The explanatory text is a wide static with an embedded newline, and the usage field accepts up
// to 99 characters.
constexpr TDialogItem kUsage[] = {
    {.kind = K::Edit,
     .id = kIdcPrefMaxUsage,
     .text = "Maximum processor usage in %",
     .limit = 99,
     .width = 8},
    {.kind = K::Static,
     .text = "Zandorine will automatically reduce the instruments' number of voices until the "
             "processor usage is below the maximum set here.\nOnly instruments for which "
             "automatic voice reduction is enabled are affected.",
     .width = 60},
};
// Each preferences page is one untitled group with no OK or Cancel.
constexpr TDialogGroup kDirectoriesPage[] = {{.items = kDirectories}};
// Like the other pages, this is a single untitled group.
constexpr TDialogGroup kAppearancePage[] = {{.items = kAppearance}};
// This page's group holds the file checkboxes and the undo rows.
constexpr TDialogGroup kFilesPage[] = {{.items = kFiles}};
// This page holds the usage field and its explanation.
constexpr TDialogGroup kUsagePage[] = {{.items = kUsage}};

// --- MIDI ports ----------------------------------------------------------------------------------
// Per direction one row: the available devices, Insert and Delete, the installed ones. One
// group, so that the rows' lists line up.

constexpr TDialogItem kMidiLists[] = {
    {.kind = K::MultiSelectListBox,
     .id = kIdcMidiAvailableIn,
     .text = "Available Inports",
     .width = 28,
     .lines = 8},
    {.kind = K::PushButton, .id = kIdcMidiInsertIn, .text = "Insert", .flags = kItemSameRow},
    {.kind = K::PushButton, .id = kIdcMidiDeleteIn, .text = "Delete", .flags = kItemSameRow},
    {.kind = K::MultiSelectListBox,
     .id = kIdcMidiInstalledIn,
     .text = "Installed Inports",
     .flags = kItemSameRow,
     .width = 28,
     .lines = 8},
    {.kind = K::MultiSelectListBox,
     .id = kIdcMidiAvailableOut,
     .text = "Available Outports",
     .width = 28,
     .lines = 8},
    {.kind = K::PushButton, .id = kIdcMidiInsertOut, .text = "Insert", .flags = kItemSameRow},
    {.kind = K::PushButton, .id = kIdcMidiDeleteOut, .text = "Delete", .flags = kItemSameRow},
    {.kind = K::MultiSelectListBox,
     .id = kIdcMidiInstalledOut,
     .text = "Installed Outports",
     .flags = kItemSameRow,
     .width = 28,
     .lines = 8},
};
// The list group is followed by the shared OK and Cancel group.
constexpr TDialogGroup kMidiPort[] = {
    {.items = kMidiLists},
    {.items = kOkCancel},
};

// The four preference pages come first, then the MIDI port dialog, then the instrument dialog.
// Each template is looked up by its kDlg id.
constexpr TDialogTemplate kSettingsDialogs[] = {
    {.id = kDlgPrefDirectories, .caption = "Directories", .groups = kDirectoriesPage},
    {.id = kDlgPrefAppearance, .caption = "Appearance", .groups = kAppearancePage},
    {.id = kDlgPrefFiles, .caption = "Files", .groups = kFilesPage},
    {.id = kDlgPrefUsage, .caption = "Processor Usage", .groups = kUsagePage},
    {.id = kDlgMidiPort, .caption = "MIDI Port", .groups = kMidiPort},
    {.id = kDlgInstrument, .caption = "Instrument Properties", .groups = kInstrument},
};

}  // namespace

// This returns a span over the static table, valid for the whole program run.
std::span<const TDialogTemplate> SettingsDialogTemplates() {
  return kSettingsDialogs;
}
