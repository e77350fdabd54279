// Dialog templates of the application shell: the about box and the start dialog.
#include "resources/control_ids.h"
#include "resources/resources.h"

namespace {

using K = TDialogItemKind;

// Both the about box and the start dialog list this picture group first.
constexpr TDialogItem kAboutPicture[] = {
    {.kind = K::Picture, .id = kIdcAboutPicture, .text = "22003"},
};
constexpr TDialogItem kAboutText[] = {
    {.kind = K::Static, .id = kIdcAboutVersion, .text = "Version"},
    {.kind = K::PushButton, .id = IDOK, .text = "OK"},
};
// The about box is the picture group, then the version text (zandoriAboutDlg::SetupWindow fills it
// in) and OK.
constexpr TDialogGroup kAbout[] = {
    {.items = kAboutPicture},
    {.items = kAboutText},
};

// The start dialog has only the shared picture group, with no caption and no buttons.
constexpr TDialogGroup kStart[] = {
    {.items = kAboutPicture},
};

constexpr TDialogTemplate kShellDialogs[] = {
    {.id = kDlgAbout, .caption = "About Zandorine", .groups = kAbout},
    {.id = kDlgStart, .caption = nullptr, .groups = kStart},
};

}  // namespace

// The span refers to a static array, so it stays valid for the whole run.
std::span<const TDialogTemplate> ShellDialogTemplates() {
  return kShellDialogs;
}
