// The tables of the structure editor's menus: the insert binding read from the kinds' insert
// commands, the menu built from it and the context menus of boxes and ports.
#include "resources/structure_menus.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "model/catalogue.h"
#include "model/kind_ids.h"
#include "platform/ui/key_codes.h"

namespace {

using M = InsertMenu;

// The Knob: a Fader under another name and control style, the one insert command that is no
// kind's own. It stands second in "Panel", after the Fader.
constexpr TInsertBinding kKnob{kCmInsertKnob, "Knob", kGroupSources, kSourceFader, M::Panel};
// This is the Knob's sort key inside M::Panel. It goes after Panel items with a smaller place and
// before those with a larger one. std::ranges::sort is not stable, so a kind with the same place
// leaves the order of the two unspecified.
constexpr int kKnobPlace = 1;

// The insert commands of every kind that has one, with the Knob, by sub-menu and place.
std::vector<TInsertBinding> CollectBindings() {
  // This pairs a binding with its place. The place serves only as the sort key and is dropped once
  // the list is ordered.
  struct TPlaced {
    TInsertBinding binding;
    int place;
  };
  // The list starts with the Knob. It then adds every kind, in catalogue order, whose UI traits
  // give an insert command; an id of 0 means the kind has none and is skipped.
  std::vector<TPlaced> placed = {{kKnob, kKnobPlace}};
  for (const KindGroup& group : kKindGroups) {
    for (int index = 0; index < group.count; ++index) {
      const InsertCommand c = FindKindUiTraits(group.group, index).insert;
      // The group and index recorded here are the kind's position in kKindGroups.
      // FindInsertBindingOfKind uses them to map a kind back to its command.
      if (c.id != 0) placed.push_back({{c.id, c.text, group.group, index, c.menu}, c.place});
    }
  }
  // This orders the bindings by (sub-menu, place). For example, Filter items at places 2 and 0
  // come out as 0 then 2, and all of them follow the items of every sub-menu with a lower
  // InsertMenu value. InsertBindingsOf relies on this grouping.
  std::ranges::sort(placed, {},
                    [](const TPlaced& p) { return std::pair(p.binding.menu, p.place); });
  std::vector<TInsertBinding> bindings;
  for (const TPlaced& p : placed) bindings.push_back(p.binding);
  return bindings;
}

// The list is built on the first call and never rebuilt. The spans and pointers returned by the
// functions below point into this vector.
const std::vector<TInsertBinding>& Bindings() {
  static const std::vector<TInsertBinding> bindings = CollectBindings();
  return bindings;
}

// The sub-menus of "Modules" in order: text, the menu whose items they hold, and the nested
// sub-menu that closes them (or themselves when none).
struct TSubMenu {
  // The text is null for the row whose items sit directly in Modules, without a sub-menu of their
  // own.
  const char* text;
  InsertMenu menu;
  // This equals menu when the row has no nested sub-menu. Otherwise that menu's items form a
  // sub-menu placed last inside this one.
  InsertMenu nested;
};

// The rows appear in Modules in this order. The nullptr row puts the M::Top items between the MIDI
// and "+, -, X, /" sub-menus. Only the MIDI and Oscillator rows have a nested sub-menu.
constexpr TSubMenu kSubMenus[] = {
    {"Panel", M::Panel, M::Panel},
    {"MIDI", M::Midi, M::MidiOut},
    {nullptr, M::Top, M::Top},
    {"+, -, X, /", M::Arith, M::Arith},
    {"Mixer", M::Mixer, M::Mixer},
    {"Oscillator", M::Oscillator, M::Multistep},
    {"Sequencer", M::Sequencer, M::Sequencer},
    {"Envelope", M::Envelope, M::Envelope},
    {"Filter", M::Filter, M::Filter},
    {"Delay, Sampler", M::Delay, M::Delay},
    {"Modifier", M::Modifier, M::Modifier},
    {"Shaper", M::Shaper, M::Shaper},
    {"Auxiliary", M::Auxiliary, M::Auxiliary},
    {"Terminal", M::Terminal, M::Terminal},
};

// Only M::MidiOut and M::Multistep occur as nested menus in kSubMenus, so every value other than
// MidiOut yields "Multistep". Adding a nested row needs a new case here.
constexpr const char* NestedText(InsertMenu menu) {
  return menu == M::MidiOut ? "MIDI Out" : "Multistep";
}

// Appends the items of `menu` to `lines`.
void AppendItems(std::vector<TMenuRecord>& lines, InsertMenu menu) {
  // The items come from the sorted bindings, so their order in the menu follows the kinds' places.
  for (const TInsertBinding& b : InsertBindingsOf(menu)) lines.push_back(MenuItem(b.text, b.id));
}

// The first MenuEnd closes Modules, and the last one closes Structure. The text after each tab
// only displays the shortcut; kStructureKeys defines the actual keys.
constexpr TMenuRecord kStructureTail[] = {
    MenuEnd(),
    MenuSeparator(),
    MenuItem("Paste\tCtrl+V", kCmStructurePaste),
    MenuItem("Select &All\tCtrl+A", kCmStructureSelectAll),
    MenuSeparator(),
    MenuItem("Sav&e As...\tCtrl+E", kCmStructureSaveAs),
    MenuSeparator(),
    MenuItem("&Panel\tCtrl+P", kCmStructurePanel),
    MenuItem("Pa&rent\tCtrl+R", kCmStructureParent),
    MenuSeparator(),
    MenuItem("Pr&operties\tAlt+Enter", kCmStructureProperties),
    MenuEnd(),
};

std::vector<TMenuRecord> BuildStructureMenu() {
  // This opens Structure and Modules. Each sub-menu below adds its popup, its items and a matching
  // MenuEnd, and kStructureTail closes the two outer popups.
  std::vector<TMenuRecord> lines = {MenuPopup("Structure"), MenuPopup("Modules")};
  for (const TSubMenu& sub : kSubMenus) {
    // The Top row's items go straight into Modules, with no popup or MenuEnd of their own.
    if (!sub.text) {
      AppendItems(lines, sub.menu);
      continue;
    }
    lines.push_back(MenuPopup(sub.text));
    AppendItems(lines, sub.menu);
    // For example, Oscillator produces: popup Oscillator, its items, popup Multistep, the
    // Multistep items, MenuEnd, MenuEnd.
    if (sub.nested != sub.menu) {
      lines.push_back(MenuPopup(NestedText(sub.nested)));
      AppendItems(lines, sub.nested);
      lines.push_back(MenuEnd());
    }
    lines.push_back(MenuEnd());
  }
  lines.insert(lines.end(), std::begin(kStructureTail), std::end(kStructureTail));
  return lines;
}

// clang-format off
constexpr TMenuRecord kMacroMenu[] = {
    MenuPopup("Macros"),
      MenuItem("&Mute", kCmBoxMute), MenuItem("Mo&no", kCmBoxMono), MenuItem("Cu&t", kCmBoxCut),
      MenuItem("&Copy", kCmBoxCopy), MenuItem("&Delete", kCmBoxDelete),
      MenuItem("Sav&e As...", kCmBoxSaveAs), MenuItem("&Structure", kCmBoxStructure, kMenuDefault),
      MenuItem("Pr&operties", kCmBoxProperties),
    MenuEnd(),
};
// kMenuDefault marks the default item. For an instrument it is Panel and for a macro it is
// Structure; the module and control menus below use Properties.
constexpr TMenuRecord kInstrumentMenu[] = {
    MenuPopup("Instrument"),
      MenuItem("&Mute", kCmBoxMute), MenuItem("Cu&t", kCmBoxCut), MenuItem("&Copy", kCmBoxCopy),
      MenuItem("&Delete", kCmBoxDelete), MenuItem("Sav&e As...", kCmBoxSaveAs),
      MenuItem("&Panel", kCmBoxPanel, kMenuDefault), MenuItem("&Structure", kCmBoxStructure),
      MenuItem("Pr&operties", kCmBoxProperties),
    MenuEnd(),
};
// The tapedeck module's menu has the full set of four WAV commands.
constexpr TMenuRecord kTapedeckMenu[] = {
    MenuPopup("Tapedeck Module"),
      MenuItem("&Mute", kCmBoxMute), MenuItem("Mo&no", kCmBoxMono), MenuItem("Cu&t", kCmBoxCut),
      MenuItem("&Copy", kCmBoxCopy), MenuItem("&Delete", kCmBoxDelete),
      MenuItem("&WAV Import...", kCmBoxWavImport), MenuItem("WAV &Reload", kCmBoxWavReload),
      MenuItem("WAV &Export...", kCmBoxWavExport), MenuItem("WAV &Overwrite", kCmBoxWavOverwrite),
      MenuItem("Pr&operties", kCmBoxProperties, kMenuDefault),
    MenuEnd(),
};
// The sampler module's menu offers only WAV Import and Reload.
constexpr TMenuRecord kSamplerMenu[] = {
    MenuPopup("Sampler Module"),
      MenuItem("&Mute", kCmBoxMute), MenuItem("Mo&no", kCmBoxMono), MenuItem("Cu&t", kCmBoxCut),
      MenuItem("&Copy", kCmBoxCopy), MenuItem("&Delete", kCmBoxDelete),
      MenuItem("&WAV Import...", kCmBoxWavImport), MenuItem("WAV &Reload", kCmBoxWavReload),
      MenuItem("Pr&operties", kCmBoxProperties, kMenuDefault),
    MenuEnd(),
};
// A control box has no Mute or Mono items.
constexpr TMenuRecord kControlMenu[] = {
    MenuPopup("Control"),
      MenuItem("Cu&t", kCmBoxCut), MenuItem("&Copy", kCmBoxCopy), MenuItem("&Delete", kCmBoxDelete),
      MenuItem("Pr&operties", kCmBoxProperties, kMenuDefault),
    MenuEnd(),
};
// A mono module has Mute but no Mono item.
constexpr TMenuRecord kMonoMenu[] = {
    MenuPopup("Mono Module"),
      MenuItem("&Mute", kCmBoxMute), MenuItem("Cu&t", kCmBoxCut), MenuItem("&Copy", kCmBoxCopy),
      MenuItem("&Delete", kCmBoxDelete), MenuItem("Pr&operties", kCmBoxProperties, kMenuDefault),
    MenuEnd(),
};
constexpr TMenuRecord kProcessingMenu[] = {
    MenuPopup("Processing Module"),
      MenuItem("&Mute", kCmBoxMute), MenuItem("Mo&no", kCmBoxMono), MenuItem("Cu&t", kCmBoxCut),
      MenuItem("&Copy", kCmBoxCopy), MenuItem("&Delete", kCmBoxDelete),
      MenuItem("Pr&operties", kCmBoxProperties, kMenuDefault),
    MenuEnd(),
};
// The in-port menu has Create Control, which the out-port menu lacks.
constexpr TMenuRecord kInPortMenu[] = {
    MenuPopup("InPort"),
      MenuItem("&Create Control", kCmPortCreateControl), MenuItem("&Wire/Unwire", kCmPortWire),
      MenuItem("&Mute", kCmPortMute), MenuItem("Pr&operties", kCmPortProperties, kMenuDefault),
    MenuEnd(),
};
constexpr TMenuRecord kOutPortMenu[] = {
    MenuPopup("OutPort"),
      MenuItem("&Wire/Unwire", kCmPortWire), MenuItem("&Mute", kCmPortMute),
      MenuItem("Pr&operties", kCmPortProperties, kMenuDefault),
    MenuEnd(),
};

// These are the modifier flags for Ctrl+key entries. Letters and digits are written as uppercase
// characters because those are also their virtual-key codes.
constexpr unsigned char kCtrl = FVIRTKEY | FCONTROL;
// This is the virtual-key code of the numeric keypad's 0, which stops audio just as Ctrl+0 does.
constexpr unsigned short kNumPad0 = 0x60;

// Besides the structure's own commands, this table also carries main-window commands: stop audio,
// CPU usage, control box, hints, panels, structures, undo and redo. Enter and Ctrl+P both open the
// panel.
constexpr TAccelRecord kStructureKeys[] = {
    {kCtrl, 'V', kCmStructurePaste}, {kCtrl, 'X', kCmStructureCut}, {kCtrl, 'C', kCmStructureCopy},
    {FVIRTKEY, VK_DELETE, kCmStructureDelete}, {FVIRTKEY, VK_BACK, kCmStructureDelete},
    {kCtrl, 'A', kCmStructureSelectAll}, {kCtrl, 'E', kCmStructureSaveAs},
    {kCtrl, 'R', kCmStructureParent}, {kCtrl, 'P', kCmStructurePanel},
    {FVIRTKEY, VK_RETURN, kCmStructurePanel}, {kCtrl, 'N', kCmStructureMono},
    {FVIRTKEY | FALT, VK_RETURN, kCmStructureProperties}, {kCtrl, 'M', kCmStructureMute},
    {kCtrl, '0', kCmStopAudio}, {FVIRTKEY, kNumPad0, kCmStopAudio},
    {kCtrl, 'U', kCmMeasureCpuUsage}, {kCtrl, 'B', kCmShowControlBox}, {kCtrl, 'H', kCmShowHints},
    {kCtrl, 'F', kCmAllPanelsToFront}, {kCtrl, 'W', kCmCloseAllPanels},
    {kCtrl, 'Q', kCmCloseAllStructures}, {kCtrl, 'Z', kCmUndo}, {kCtrl, 'Y', kCmRedo},
};
// clang-format on

constexpr TAccelResource kAccels[] = {{kStructureAccelId, kStructureKeys}};

}  // namespace

// The span points into the static bindings vector and stays valid for the whole run.
std::span<const TInsertBinding> InsertBindings() {
  return Bindings();
}

// This is a linear search that returns the first binding with that id, or null if none has it.
const TInsertBinding* FindInsertBinding(int id) {
  const auto it = std::ranges::find(Bindings(), id, &TInsertBinding::id);
  return it == Bindings().end() ? nullptr : &*it;
}

// If no binding has that menu, first is end, find_if returns end as well, and the span is empty.
std::span<const TInsertBinding> InsertBindingsOf(InsertMenu menu) {
  const std::vector<TInsertBinding>& bindings = Bindings();
  // Sorted by sub-menu, so the items of one stand together.
  const auto first = std::ranges::find(bindings, menu, &TInsertBinding::menu);
  const auto last = std::find_if(first, bindings.end(),
                                 [menu](const TInsertBinding& b) { return b.menu != menu; });
  return {first, last};
}

// The search returns the first match in sorted order. If the Fader kind also has an insert command
// of its own, it shares (group, index) with the Knob, and whichever sorts first is returned.
const TInsertBinding* FindInsertBindingOfKind(int group, int index) {
  const auto it = std::ranges::find_if(
      Bindings(), [=](const TInsertBinding& b) { return b.group == group && b.index == index; });
  return it == Bindings().end() ? nullptr : &*it;
}

// This scans the rows in order. A matching menu returns that row's text, which is null for the Top
// row. A matching nested menu returns NestedText. A menu that appears in no row also yields null.
const char* InsertMenuText(InsertMenu menu) {
  for (const TSubMenu& sub : kSubMenus) {
    if (sub.menu == menu) return sub.text;
    if (sub.nested == menu) return NestedText(menu);
  }
  return nullptr;
}

// Both the built menu and the table are static, because the table holds spans into the vector and
// into the constexpr arrays.
std::span<const TMenuResource> StructureMenus() {
  static const std::vector<TMenuRecord> structureMenu = BuildStructureMenu();
  static const TMenuResource menus[] = {
      {kStructureMenuId, structureMenu},
      {kBoxMacroMenuId, kMacroMenu},
      {kBoxInstrumentMenuId, kInstrumentMenu},
      {kBoxProcessingMenuId, kProcessingMenu},
      {kBoxTapedeckMenuId, kTapedeckMenu},
      {kBoxSamplerMenuId, kSamplerMenu},
      {kBoxControlMenuId, kControlMenu},
      {kBoxMonoMenuId, kMonoMenu},
      {kInPortMenuId, kInPortMenu},
      {kOutPortMenuId, kOutPortMenu},
  };
  return menus;
}

// The span refers to a static array and stays valid for the whole run.
std::span<const TAccelResource> StructureAccelerators() {
  return kAccels;
}

std::span<const TAccelRecord> StructureKeys() {
  return kStructureKeys;
}
