// The tables of the panels: the panel's context menu, the controls' menus and the accelerator
// table of the panel frames.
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

// This is the panel's context menu. Its New sub-menu expands ZAN_NEW_CONTROLS from
// kCmPanelFirstInsert, so each control's command is that base plus its offset. For example, Knob
// is kCmPanelFirstInsert + 1 and Level Meter is kCmPanelFirstInsert + 20. Moving an item inside
// the macro changes its command in both this menu and the macro control's menu.
constexpr TMenuRecord kPanelMenu[] = {
    MenuPopup("Panel"),
      MenuPopup("New"),
        ZAN_NEW_CONTROLS(kCmPanelFirstInsert),
      MenuEnd(),
      MenuItem("Paste", kCmPanelPaste),
      MenuItem("Select &All", kCmPanelSelectAll),
      MenuSeparator(),
      MenuItem("Sav&e As...", kCmPanelSaveAs),
      MenuItem("&Lock", kCmPanelLock),
      MenuSeparator(),
      MenuItem("&Structure", kCmPanelStructure),
      MenuItem("Pa&rent", kCmPanelParent),
      MenuItem("Pr&operties", kCmPanelProperties),
    MenuEnd(),
};

// This is the context menu of a plain control: clipboard actions, Delete and Properties. It has no
// Paste and no New.
constexpr TMenuRecord kCtrlMenu[] = {
    MenuPopup("Ctrl"),
      MenuItem("Cu&t", kCmCtrlCut),
      MenuItem("&Copy", kCmCtrlCopy),
      MenuItem("&Delete", kCmCtrlDelete),
      MenuSeparator(),
      MenuItem("Pr&operties", kCmCtrlProperties),
    MenuEnd(),
};

// This menu is the plain control menu with four WAV commands placed between Delete and Properties.
constexpr TMenuRecord kCtrlTapedeckMenu[] = {
    MenuPopup("Ctrl Tapedeck"),
      MenuItem("Cu&t", kCmCtrlCut),
      MenuItem("&Copy", kCmCtrlCopy),
      MenuItem("&Delete", kCmCtrlDelete),
      MenuSeparator(),
      MenuItem("&WAV Import...", kCmCtrlWavImport),
      MenuItem("WAV &Reload", kCmCtrlWavReload),
      MenuItem("WAV &Export...", kCmCtrlWavExport),
      MenuItem("WAV &Overwrite", kCmCtrlWavOverwrite),
      MenuSeparator(),
      MenuItem("Pr&operties", kCmCtrlProperties),
    MenuEnd(),
};

// This menu is the same as the tapedeck's but offers only WAV Import and Reload, not Export or
// Overwrite.
constexpr TMenuRecord kCtrlSamplerMenu[] = {
    MenuPopup("Ctrl Tapedeck"),
      MenuItem("Cu&t", kCmCtrlCut),
      MenuItem("&Copy", kCmCtrlCopy),
      MenuItem("&Delete", kCmCtrlDelete),
      MenuSeparator(),
      MenuItem("&WAV Import...", kCmCtrlWavImport),
      MenuItem("WAV &Reload", kCmCtrlWavReload),
      MenuSeparator(),
      MenuItem("Pr&operties", kCmCtrlProperties),
    MenuEnd(),
};

// The macro control gets its own New sub-menu, numbered from kCmCtrlFirstInsert rather than the
// panel's base, along with Paste and Save As. It has no Cut or Copy.
constexpr TMenuRecord kCtrlMacroMenu[] = {
    MenuPopup("Ctrl Macro"),
      MenuPopup("New"),
        ZAN_NEW_CONTROLS(kCmCtrlFirstInsert),
      MenuEnd(),
      MenuItem("Paste", kCmCtrlPaste),
      MenuItem("&Delete", kCmCtrlDelete),
      MenuSeparator(),
      MenuItem("Sav&e As...", kCmCtrlSaveAs),
      MenuItem("&Structure", kCmCtrlStructure),
      MenuItem("Pr&operties", kCmCtrlProperties),
    MenuEnd(),
};
#undef ZAN_NEW_CONTROLS

// These are the virtual-key codes of Enter, Delete and Backspace, in the form the accelerator's
// key field takes with FVIRTKEY.
constexpr unsigned short kReturn = 0x0D;
constexpr unsigned short kDelete = 0x2E;
constexpr unsigned short kBack = 0x08;

// Two keys may share one command. Enter and Ctrl+S both open the structure, and Delete and
// Backspace both delete. Alt+Enter differs from plain Enter only by FALT, so it reaches Properties
// instead.
constexpr TAccelRecord kPanelKeys[] = {
    {FVIRTKEY | FCONTROL, 'L', kCmPanelLock},
    {FVIRTKEY | FCONTROL, 'E', kCmPanelSaveAs},
    {FVIRTKEY | FCONTROL, 'R', kCmPanelParent},
    {FVIRTKEY | FCONTROL, 'S', kCmPanelStructure},
    {FVIRTKEY, kReturn, kCmPanelStructure},
    {FVIRTKEY | FCONTROL, 'A', kCmPanelSelectAll},
    {FVIRTKEY | FCONTROL, 'T', kCmPanelSnapshots},
    {FVIRTKEY | FCONTROL, 'I', kCmPanelMidiLearn},
    {FVIRTKEY | FCONTROL, 'X', kCmPanelCut},
    {FVIRTKEY | FCONTROL, 'C', kCmPanelCopy},
    {FVIRTKEY | FCONTROL, 'V', kCmPanelPaste},
    {FVIRTKEY | FALT, kReturn, kCmPanelProperties},
    {FVIRTKEY, kDelete, kCmPanelDelete},
    {FVIRTKEY, kBack, kCmPanelDelete},
};
// clang-format on

constexpr TMenuResource kMenus[] = {
    {kPanelMenuId, kPanelMenu},
    {kCtrlMenuId, kCtrlMenu},
    {kCtrlTapedeckMenuId, kCtrlTapedeckMenu},
    {kCtrlSamplerMenuId, kCtrlSamplerMenu},
    {kCtrlMacroMenuId, kCtrlMacroMenu},
};
}  // namespace

// The returned span points into a static array, so it stays valid for the whole run.
std::span<const TMenuResource> PanelMenus() {
  return kMenus;
}

// The panel's own keys, then the main window's (undo, redo, audio, CPU usage, control box,
// hints, panels and structures), which the panel passes on.
std::span<const TAccelResource> PanelAccelerators() {
  // This is built once, on the first call. It copies the panel's own keys first and then appends
  // every entry of CtrlBoxAccelerators(). It must be static because the returned table holds a
  // span into it.
  static const std::vector<TAccelRecord> entries = [] {
    std::vector<TAccelRecord> all(std::begin(kPanelKeys), std::end(kPanelKeys));
    for (const TAccelRecord& entry : CtrlBoxAccelerators()) all.push_back(entry);
    return all;
  }();
  // The table holds a span over entries and is handed out as a span itself. For that reason both
  // live in static storage; local copies would dangle once the function returns.
  static const TAccelResource tables[] = {{kPanelAccelId, entries}};
  return tables;
}
