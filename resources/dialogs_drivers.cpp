// Dialog templates of the standalone audio drivers: "Soundcard Properties", "AudioWerk 8
// Properties" and "ZanBoard Properties".
#include "resources/control_ids.h"
#include "resources/resources.h"

namespace {

using K = TDialogItemKind;

// The three resolution choices form one radio set on a single row. Only "5 ms" carries
// kItemGroupStart; the other two carry kItemSameRow, so they follow it on that row.
constexpr TDialogItem kResolution[] = {
    {.kind = K::RadioButton, .id = kIdcSoundcard5Ms, .text = "5 ms", .flags = kItemGroupStart},
    {.kind = K::RadioButton, .id = kIdcSoundcard10Ms, .text = "10 ms", .flags = kItemSameRow},
    {.kind = K::RadioButton, .id = kIdcSoundcard20Ms, .text = "20 ms", .flags = kItemSameRow},
};
// The input's rows, then the output's, in one group so that their fields line up.
constexpr TDialogItem kPorts[] = {
    {.kind = K::DropDownList, .id = kIdcSoundcardInPort, .text = "In Port", .width = 32},
    {.kind = K::Slider, .id = kIdcSoundcardRecordAhead, .text = "Record Ahead:"},
    {.kind = K::Static,
     .id = kIdcSoundcardRecordAheadTime,
     .text = "400 ms",
     .flags = kItemSameRow,
     .width = 8},
    {.kind = K::DropDownList, .id = kIdcSoundcardOutPort, .text = "Out Port", .width = 32},
    {.kind = K::Slider, .id = kIdcSoundcardPlayAhead, .text = "Play Ahead:"},
    {.kind = K::Static,
     .id = kIdcSoundcardPlayAheadTime,
     .text = "400 ms",
     .flags = kItemSameRow,
     .width = 8},
    {.kind = K::Static,
     .id = kIdcSoundcardUnderruns,
     .text = "Dropouts since the device opened: 0 (0 underruns)",
     .width = 48},
    {.kind = K::Static,
     .id = kIdcSoundcardRealTime,
     .text = "Real-time priority: not asked yet (audio is not running)",
     .width = 48},
};
// These are the last rows of the Soundcard dialog: two plain hint lines with no id, then OK and
// Cancel under the standard IDOK and IDCANCEL ids.
constexpr TDialogItem kHints[] = {
    {.kind = K::Static, .text = "Reduce values for shorter delay."},
    {.kind = K::Static, .text = "Increase values when clicks are heard."},
    {.kind = K::PushButton, .id = IDOK, .text = "OK"},
    {.kind = K::PushButton, .id = IDCANCEL, .text = "Cancel"},
};
// Only the first group has a title. The ports group and the hints group are untitled, so they run
// on below "Resolution" without a heading.
constexpr TDialogGroup kSoundcard[] = {
    {.title = "Resolution", .items = kResolution},
    {.items = kPorts},
    {.items = kHints},
};

// "Analog" and "Digital" form one radio set on one row. "Analog" starts the set.
constexpr TDialogItem kAw8Inputs[] = {
    {.kind = K::RadioButton, .id = kIdcAw8Analog, .text = "Analog", .flags = kItemGroupStart},
    {.kind = K::RadioButton, .id = kIdcAw8Digital, .text = "Digital", .flags = kItemSameRow},
};
// The buffer slider has no text of its own, because the group title "Buffersize" labels it. The
// time readout sits beside it on the same row.
constexpr TDialogItem kAw8Buffer[] = {
    {.kind = K::Slider, .id = kIdcAw8Buffer, .width = 18},
    {.kind = K::Static,
     .id = kIdcAw8BufferTime,
     .text = "5.8 ms",
     .flags = kItemSameRow,
     .width = 8},
};
// The AW8 dialog's only push button is OK, placed inside this group. It has no Cancel button.
constexpr TDialogItem kAw8Mode[] = {
    {.kind = K::RadioButton, .id = kIdcAw8Fast, .text = "Fast", .flags = kItemGroupStart},
    {.kind = K::RadioButton, .id = kIdcAw8Safe, .text = "Safe", .flags = kItemSameRow},
    {.kind = K::PushButton, .id = IDOK, .text = "OK"},
};
constexpr TDialogGroup kAw8[] = {
    {.title = "Inputs", .items = kAw8Inputs},
    {.title = "Buffersize", .items = kAw8Buffer},
    {.title = "Driver Mode", .items = kAw8Mode},
};

// "Single" and "Double" form one radio set. The group also holds the dialog's OK and Cancel
// buttons, with Cancel captioned "Abbruch".
constexpr TDialogItem kBoardOutput[] = {
    {.kind = K::RadioButton, .id = kIdcZanBoardSingle, .text = "Single", .flags = kItemGroupStart},
    {.kind = K::RadioButton, .id = kIdcZanBoardDouble, .text = "Double", .flags = kItemSameRow},
    {.kind = K::PushButton, .id = IDOK, .text = "OK"},
    {.kind = K::PushButton, .id = IDCANCEL, .text = "Abbruch"},
};
// The ZanBoard dialog has a single titled group.
constexpr TDialogGroup kBoard[] = {
    {.title = "Output", .items = kBoardOutput},
};

// Each template is found by its kDlg id. Its caption is the window title, and its groups are laid
// out in array order.
constexpr TDialogTemplate kDriverDialogs[] = {
    {.id = kDlgSoundcard, .caption = "Soundcard Properties", .groups = kSoundcard},
    {.id = kDlgAw8, .caption = "AudioWerk 8 Properties", .groups = kAw8},
    {.id = kDlgZanBoard, .caption = "ZanBoard Properties", .groups = kBoard},
};

}  // namespace

// The span refers to a constexpr array with static storage, so it stays valid for the whole
// program run.
std::span<const TDialogTemplate> DriverDialogTemplates() {
  return kDriverDialogs;
}
