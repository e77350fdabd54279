// Dialog templates of the standalone audio drivers: "Soundcard Properties" (9000).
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

constexpr TDialogTemplate kDriverDialogs[] = {
    {.id = 9000, .caption = "Soundcard Properties", .groups = kSoundcard},
};

}  // namespace

std::span<const TDialogTemplate> DriverDialogTemplates() {
  return kDriverDialogs;
}
