// Dialog templates of the application shell: the about box and the start dialog.
#include "resources/resources.h"

namespace {

using K = TDialogItemKind;

constexpr TDialogItem kAboutPicture[] = {
    {.kind = K::Picture, .id = 22003, .text = "22003"},
};
constexpr TDialogItem kAboutText[] = {
    {.kind = K::Static, .id = 22002, .text = "Version"},
    {.kind = K::PushButton, .id = 1, .text = "OK"},
};
constexpr TDialogGroup kAbout[] = {
    {.items = kAboutPicture},
    {.items = kAboutText},
};

constexpr TDialogGroup kStart[] = {
    {.items = kAboutPicture},
};

constexpr TDialogTemplate kShellDialogs[] = {
    {.id = 22000, .caption = "About Zandorine", .groups = kAbout},
    {.id = 22004, .caption = nullptr, .groups = kStart},
};

}  // namespace

std::span<const TDialogTemplate> ShellDialogTemplates() {
  return kShellDialogs;
}
