// The tables of the panels: the panel's context menu 600, the controls' menus 700-703 and
// accelerator table 600 of the panel frames.
#include "resources/panel_menus.h"

#include <iterator>
#include <vector>

#include "resources/app_menus.h"

namespace {

// clang-format off
#define ZAN_NEW_CONTROLS(base)                                                  \
      MenuItem("&Fader", base), MenuItem("&Knob", base + 1),                    \
      MenuItem("&Button", base + 2), MenuSeparator(),                           \
      MenuItem("Audio Switch 1", base + 3), MenuItem("Audio Switch 2", base + 4), \
      MenuItem("Audio Switch 3", base + 5), MenuItem("Audio Switch 4", base + 6), \
      MenuItem("Audio Switch 5", base + 7), MenuItem("Audio Switch 6", base + 8), \
      MenuItem("Audio Switch 8", base + 9), MenuSeparator(),                    \
      MenuItem("Event Switch 1", base + 10), MenuItem("Event Switch 2", base + 11), \
      MenuItem("Event Switch 3", base + 12), MenuItem("Event Switch 4", base + 13), \
      MenuItem("Event Switch 5", base + 14), MenuItem("Event Switch 6", base + 15), \
      MenuItem("Event Switch 8", base + 16), MenuSeparator(),                   \
      MenuItem("Audio Lamp", base + 18), MenuItem("Event Lamp", base + 19),     \
      MenuItem("Level Meter", base + 20), MenuItem("Meter", base + 21)

constexpr TMenuRecord kMenu600[] = {
    MenuPopup("Panel"),
      MenuPopup("New"),
        ZAN_NEW_CONTROLS(601),
      MenuEnd(),
      MenuItem("Paste", 629),
      MenuItem("Select &All", 631),
      MenuSeparator(),
      MenuItem("Sav&e As...", 625),
      MenuItem("&Lock", 623),
      MenuSeparator(),
      MenuItem("&Structure", 626),
      MenuItem("Pa&rent", 627),
      MenuItem("Pr&operties", 628),
    MenuEnd(),
};

constexpr TMenuRecord kMenu700[] = {
    MenuPopup("Ctrl"),
      MenuItem("Cu&t", 776),
      MenuItem("&Copy", 775),
      MenuItem("&Delete", 773),
      MenuSeparator(),
      MenuItem("Pr&operties", 774),
    MenuEnd(),
};

constexpr TMenuRecord kMenu701[] = {
    MenuPopup("Ctrl Tapedeck"),
      MenuItem("Cu&t", 776),
      MenuItem("&Copy", 775),
      MenuItem("&Delete", 773),
      MenuSeparator(),
      MenuItem("&WAV Import...", 777),
      MenuItem("WAV &Reload", 779),
      MenuItem("WAV &Export...", 778),
      MenuItem("WAV &Overwrite", 780),
      MenuSeparator(),
      MenuItem("Pr&operties", 774),
    MenuEnd(),
};

constexpr TMenuRecord kMenu702[] = {
    MenuPopup("Ctrl Tapedeck"),
      MenuItem("Cu&t", 776),
      MenuItem("&Copy", 775),
      MenuItem("&Delete", 773),
      MenuSeparator(),
      MenuItem("&WAV Import...", 777),
      MenuItem("WAV &Reload", 779),
      MenuSeparator(),
      MenuItem("Pr&operties", 774),
    MenuEnd(),
};

constexpr TMenuRecord kMenu703[] = {
    MenuPopup("Ctrl Macro"),
      MenuPopup("New"),
        ZAN_NEW_CONTROLS(751),
      MenuEnd(),
      MenuItem("Paste", 782),
      MenuItem("&Delete", 773),
      MenuSeparator(),
      MenuItem("Sav&e As...", 783),
      MenuItem("&Structure", 784),
      MenuItem("Pr&operties", 774),
    MenuEnd(),
};
#undef ZAN_NEW_CONTROLS

constexpr unsigned short kReturn = 0x0D;
constexpr unsigned short kDelete = 0x2E;
constexpr unsigned short kBack = 0x08;

constexpr TAccelRecord kAccel600[] = {
    {FVIRTKEY | FCONTROL, 'L', 623},
    {FVIRTKEY | FCONTROL, 'E', 625},
    {FVIRTKEY | FCONTROL, 'R', 627},
    {FVIRTKEY | FCONTROL, 'S', 626},
    {FVIRTKEY, kReturn, 626},
    {FVIRTKEY | FCONTROL, 'A', 631},
    {FVIRTKEY | FCONTROL, 'T', 624},
    {FVIRTKEY | FCONTROL, 'I', 635},
    {FVIRTKEY | FCONTROL, 'X', 633},
    {FVIRTKEY | FCONTROL, 'C', 632},
    {FVIRTKEY | FCONTROL, 'V', 629},
    {FVIRTKEY | FALT, kReturn, 628},
    {FVIRTKEY, kDelete, 630},
    {FVIRTKEY, kBack, 630},
};
// clang-format on

constexpr TMenuResource kMenus[] = {
    {600, kMenu600}, {700, kMenu700}, {701, kMenu701}, {702, kMenu702}, {703, kMenu703},
};
}  // namespace

std::span<const TMenuResource> PanelMenus() {
  return kMenus;
}

// The panel's own keys, then the main window's (undo, redo, audio, CPU usage, control box,
// hints, panels and structures), which the panel passes on.
std::span<const TAccelResource> PanelAccelerators() {
  static const std::vector<TAccelRecord> entries = [] {
    std::vector<TAccelRecord> all(std::begin(kAccel600), std::end(kAccel600));
    for (const TAccelRecord& entry : CtrlBoxAccelerators()) all.push_back(entry);
    return all;
  }();
  static const TAccelResource tables[] = {{600, entries}};
  return tables;
}
