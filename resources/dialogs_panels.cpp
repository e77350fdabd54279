// Dialog templates of the panels: the snapshot dialog.
#include "resources/control_ids.h"
#include "resources/resources.h"

namespace {

using K = TDialogItemKind;

// The name edit has empty text and therefore no caption, with Store beside it on the same row.
// "No" starts a new row and takes at most 3 characters.
constexpr TDialogItem kLabel[] = {
    {.kind = K::Edit, .id = kIdcSnapName, .text = "", .limit = 31, .width = 20},
    {.kind = K::PushButton, .id = kIdcSnapStore, .text = "Store", .flags = kItemSameRow},
    {.kind = K::Edit, .id = kIdcSnapNumber, .text = "No", .limit = 3, .width = 4},
};
// The drop-down list has no caption. Overwrite and Delete share the next row, and the dialog's
// only closing button is Cancel.
constexpr TDialogItem kSelect[] = {
    {.kind = K::DropDownList, .id = kIdcSnapList, .text = ""},
    {.kind = K::PushButton, .id = kIdcSnapOverwrite, .text = "Overwrite"},
    {.kind = K::PushButton, .id = kIdcSnapDelete, .text = "Delete", .flags = kItemSameRow},
    {.kind = K::PushButton, .id = IDCANCEL, .text = "Cancel"},
};
// The two titled groups appear in the order Label, then Select.
constexpr TDialogGroup kSnapshots[] = {
    {.title = "Label", .items = kLabel},
    {.title = "Select", .items = kSelect},
};

// This table holds a single template.
constexpr TDialogTemplate kPanelDialogs[] = {
    {.id = kDlgSnapshots, .caption = "Snapshots", .groups = kSnapshots},
};

}  // namespace

// This returns a span over the static one-entry table.
std::span<const TDialogTemplate> PanelDialogTemplates() {
  return kPanelDialogs;
}
