// Dialog templates of the standalone audio drivers: "Soundcard Properties" (9000), "AudioWerk 8
// Properties" (650) and "ZanBoard Properties" (660).
#include "resources/resources.h"

namespace {

using K = TDialogItemKind;

constexpr TDialogItem kResolution[] = {
    {.kind = K::RadioButton, .id = 9003, .text = "5 ms", .flags = kItemGroupStart},
    {.kind = K::RadioButton, .id = 9004, .text = "10 ms", .flags = kItemSameRow},
    {.kind = K::RadioButton, .id = 9005, .text = "20 ms", .flags = kItemSameRow},
};
// The input's rows, then the output's, in one group so that their fields line up.
constexpr TDialogItem kPorts[] = {
    {.kind = K::DropDownList, .id = 9002, .text = "In Port", .width = 32},
    {.kind = K::Slider, .id = 9006, .text = "Record Ahead:"},
    {.kind = K::Static, .id = 9007, .text = "400 ms", .flags = kItemSameRow, .width = 8},
    {.kind = K::DropDownList, .id = 9001, .text = "Out Port", .width = 32},
    {.kind = K::Slider, .id = 9008, .text = "Play Ahead:"},
    {.kind = K::Static, .id = 9009, .text = "400 ms", .flags = kItemSameRow, .width = 8},
    {.kind = K::Static, .id = 9010, .text = "Underruns since the device opened: 0", .width = 40},
};
constexpr TDialogItem kHints[] = {
    {.kind = K::Static, .text = "Reduce values for shorter delay."},
    {.kind = K::Static, .text = "Increase values when clicks are heard."},
    {.kind = K::PushButton, .id = 1, .text = "OK"},
    {.kind = K::PushButton, .id = 2, .text = "Cancel"},
};
constexpr TDialogGroup kSoundcard[] = {
    {.title = "Resolution", .items = kResolution},
    {.items = kPorts},
    {.items = kHints},
};

constexpr TDialogItem kAw8Inputs[] = {
    {.kind = K::RadioButton, .id = 651, .text = "Analog", .flags = kItemGroupStart},
    {.kind = K::RadioButton, .id = 652, .text = "Digital", .flags = kItemSameRow},
};
constexpr TDialogItem kAw8Buffer[] = {
    {.kind = K::Slider, .id = 653, .width = 18},
    {.kind = K::Static, .id = 654, .text = "5.8 ms", .flags = kItemSameRow, .width = 8},
};
constexpr TDialogItem kAw8Mode[] = {
    {.kind = K::RadioButton, .id = 655, .text = "Fast", .flags = kItemGroupStart},
    {.kind = K::RadioButton, .id = 656, .text = "Safe", .flags = kItemSameRow},
    {.kind = K::PushButton, .id = 1, .text = "OK"},
};
constexpr TDialogGroup kAw8[] = {
    {.title = "Inputs", .items = kAw8Inputs},
    {.title = "Buffersize", .items = kAw8Buffer},
    {.title = "Driver Mode", .items = kAw8Mode},
};

constexpr TDialogItem kBoardOutput[] = {
    {.kind = K::RadioButton, .id = 661, .text = "Single", .flags = kItemGroupStart},
    {.kind = K::RadioButton, .id = 662, .text = "Double", .flags = kItemSameRow},
    {.kind = K::PushButton, .id = 1, .text = "OK"},
    {.kind = K::PushButton, .id = 2, .text = "Abbruch"},
};
constexpr TDialogGroup kBoard[] = {
    {.title = "Output", .items = kBoardOutput},
};

constexpr TDialogTemplate kDriverDialogs[] = {
    {.id = 9000, .caption = "Soundcard Properties", .groups = kSoundcard},
    {.id = 650, .caption = "AudioWerk 8 Properties", .groups = kAw8},
    {.id = 660, .caption = "ZanBoard Properties", .groups = kBoard},
};

}  // namespace

std::span<const TDialogTemplate> DriverDialogTemplates() {
  return kDriverDialogs;
}
