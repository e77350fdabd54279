// Dialog templates of the structure editor: the port properties dialog.
#include "resources/resources.h"

namespace {

using K = TDialogItemKind;

constexpr TDialogItem kPortRows[] = {
    {.kind = K::Edit, .id = 7901, .text = "Label", .limit = 31, .width = 20},
    {.kind = K::Edit, .id = 7902, .text = "Type", .flags = kItemDisabled, .width = 20},
    {.kind = K::Edit, .id = 7903, .text = "Info", .limit = 255, .width = 40},
    {.kind = K::CheckBox, .id = 7904, .text = "Mute"},
    {.kind = K::CheckBox, .id = 7905, .text = "Mono", .flags = kItemDisabled},
    {.kind = K::PushButton, .id = 1, .text = "OK"},
    {.kind = K::PushButton, .id = 2, .text = "Cancel"},
};
constexpr TDialogGroup kPortGroups[] = {{.items = kPortRows}};

constexpr TDialogTemplate kStructureDialogs[] = {
    {.id = 7900, .caption = "PortProperties", .groups = kPortGroups},
};

}  // namespace

std::span<const TDialogTemplate> StructureDialogTemplates() {
  return kStructureDialogs;
}
