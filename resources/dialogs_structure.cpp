// Dialog templates of the structure editor: the port properties dialog.
#include "resources/control_ids.h"
#include "resources/resources.h"

namespace {

using K = TDialogItemKind;

// The dialog holds all port fields in one group. Label and Info carry input limits of 31 and 255,
// and Info is twice as wide. Type and Mono are disabled: they are shown but cannot be changed.
constexpr TDialogItem kPortRows[] = {
    {.kind = K::Edit, .id = kIdcPortLabel, .text = "Label", .limit = 31, .width = 20},
    {.kind = K::Edit, .id = kIdcPortType, .text = "Type", .flags = kItemDisabled, .width = 20},
    {.kind = K::Edit, .id = kIdcPortInfo, .text = "Info", .limit = 255, .width = 40},
    {.kind = K::CheckBox, .id = kIdcPortMute, .text = "Mute"},
    {.kind = K::CheckBox, .id = kIdcPortMono, .text = "Mono", .flags = kItemDisabled},
    {.kind = K::PushButton, .id = IDOK, .text = "OK"},
    {.kind = K::PushButton, .id = IDCANCEL, .text = "Cancel"},
};
// The dialog has a single group, which holds every row of kPortRows.
constexpr TDialogGroup kPortGroups[] = {{.items = kPortRows}};

constexpr TDialogTemplate kStructureDialogs[] = {
    {.id = kDlgPortProperties, .caption = "PortProperties", .groups = kPortGroups},
};

}  // namespace

// The span refers to a static array, so callers may keep it for the whole run.
std::span<const TDialogTemplate> StructureDialogTemplates() {
  return kStructureDialogs;
}
