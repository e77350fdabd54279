// Dialog templates of the panels: the snapshot dialog.
#include "resources/resources.h"

namespace {

using K = TDialogItemKind;

constexpr TDialogItem kLabel[] = {
    {.kind = K::Edit, .id = 1805, .text = "", .limit = 31, .width = 20},
    {.kind = K::PushButton, .id = 1806, .text = "Store", .flags = kItemSameRow},
    {.kind = K::Edit, .id = 1804, .text = "No", .limit = 3, .width = 4},
};
constexpr TDialogItem kSelect[] = {
    {.kind = K::DropDownList, .id = 1801, .text = ""},
    {.kind = K::PushButton, .id = 1802, .text = "Overwrite"},
    {.kind = K::PushButton, .id = 1803, .text = "Delete", .flags = kItemSameRow},
    {.kind = K::PushButton, .id = 2, .text = "Cancel"},
};
constexpr TDialogGroup kSnapshots[] = {
    {.title = "Label", .items = kLabel},
    {.title = "Select", .items = kSelect},
};

constexpr TDialogTemplate kPanelDialogs[] = {
    {.id = 1800, .caption = "Snapshots", .groups = kSnapshots},
};

}  // namespace

std::span<const TDialogTemplate> PanelDialogTemplates() {
  return kPanelDialogs;
}
