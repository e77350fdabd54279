// The tables of the structure editor's menus: the insert binding read from the kinds' insert
// commands, the menu built from it and the context menus of boxes and ports.
#include "resources/structure_menus.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "model/catalogue.h"
#include "model/kind_ids.h"
#include "platform/ui/input.h"

namespace {

using M = InsertMenu;

// The Knob: a Fader under another name and control style, the one insert command that is no
// kind's own. It stands second in "Panel", after the Fader.
constexpr TInsertBinding kKnob{kKnobInsertId, "Knob", kGroupSources, kSourceFader, M::Panel};
constexpr int kKnobPlace = 1;

// The insert commands of every kind that has one, with the Knob, by sub-menu and place.
std::vector<TInsertBinding> CollectBindings() {
  struct TPlaced {
    TInsertBinding binding;
    int place;
  };
  std::vector<TPlaced> placed = {{kKnob, kKnobPlace}};
  for (const KindGroup& group : kKindGroups) {
    for (int index = 0; index < group.count; ++index) {
      const InsertCommand c = FindKindUiTraits(group.group, index).insert;
      if (c.id != 0) placed.push_back({{c.id, c.text, group.group, index, c.menu}, c.place});
    }
  }
  std::ranges::sort(placed, {},
                    [](const TPlaced& p) { return std::pair(p.binding.menu, p.place); });
  std::vector<TInsertBinding> bindings;
  for (const TPlaced& p : placed) bindings.push_back(p.binding);
  return bindings;
}

const std::vector<TInsertBinding>& Bindings() {
  static const std::vector<TInsertBinding> bindings = CollectBindings();
  return bindings;
}

// The sub-menus of "Modules" in order: text, the menu whose items they hold, and the nested
// sub-menu that closes them (or themselves when none).
struct TSubMenu {
  const char* text;
  InsertMenu menu;
  InsertMenu nested;
};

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

constexpr const char* NestedText(InsertMenu menu) {
  return menu == M::MidiOut ? "MIDI Out" : "Multistep";
}

// Appends the items of `menu` to `lines`.
void AppendItems(std::vector<TMenuRecord>& lines, InsertMenu menu) {
  for (const TInsertBinding& b : Bindings()) {
    if (b.menu == menu) lines.push_back(MenuItem(b.text, b.id));
  }
}

constexpr TMenuRecord kStructureTail[] = {
    MenuEnd(),
    MenuSeparator(),
    MenuItem("Paste\tCtrl+V", 268),
    MenuItem("Select &All\tCtrl+A", 272),
    MenuSeparator(),
    MenuItem("Sav&e As...\tCtrl+E", 273),
    MenuSeparator(),
    MenuItem("&Panel\tCtrl+P", 275),
    MenuItem("Pa&rent\tCtrl+R", 274),
    MenuSeparator(),
    MenuItem("Pr&operties\tAlt+Enter", 277),
    MenuEnd(),
};

std::vector<TMenuRecord> BuildStructureMenu() {
  std::vector<TMenuRecord> lines = {MenuPopup("Structure"), MenuPopup("Modules")};
  for (const TSubMenu& sub : kSubMenus) {
    if (!sub.text) {
      AppendItems(lines, sub.menu);
      continue;
    }
    lines.push_back(MenuPopup(sub.text));
    AppendItems(lines, sub.menu);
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
      MenuItem("&Mute", 401), MenuItem("Mo&no", 402), MenuItem("Cu&t", 405),
      MenuItem("&Copy", 404), MenuItem("&Delete", 403), MenuItem("Sav&e As...", 406),
      MenuItem("&Structure", 407, kMenuDefault), MenuItem("Pr&operties", 409),
    MenuEnd(),
};
constexpr TMenuRecord kInstrumentMenu[] = {
    MenuPopup("Instrument"),
      MenuItem("&Mute", 401), MenuItem("Cu&t", 405), MenuItem("&Copy", 404),
      MenuItem("&Delete", 403), MenuItem("Sav&e As...", 406), MenuItem("&Panel", 408, kMenuDefault),
      MenuItem("&Structure", 407), MenuItem("Pr&operties", 409),
    MenuEnd(),
};
constexpr TMenuRecord kTapedeckMenu[] = {
    MenuPopup("Tapedeck Module"),
      MenuItem("&Mute", 401), MenuItem("Mo&no", 402), MenuItem("Cu&t", 405),
      MenuItem("&Copy", 404), MenuItem("&Delete", 403), MenuItem("&WAV Import...", 410),
      MenuItem("WAV &Reload", 412), MenuItem("WAV &Export...", 411),
      MenuItem("WAV &Overwrite", 413), MenuItem("Pr&operties", 409, kMenuDefault),
    MenuEnd(),
};
constexpr TMenuRecord kSamplerMenu[] = {
    MenuPopup("Sampler Module"),
      MenuItem("&Mute", 401), MenuItem("Mo&no", 402), MenuItem("Cu&t", 405),
      MenuItem("&Copy", 404), MenuItem("&Delete", 403), MenuItem("&WAV Import...", 410),
      MenuItem("WAV &Reload", 412), MenuItem("Pr&operties", 409, kMenuDefault),
    MenuEnd(),
};
constexpr TMenuRecord kControlMenu[] = {
    MenuPopup("Control"),
      MenuItem("Cu&t", 405), MenuItem("&Copy", 404), MenuItem("&Delete", 403),
      MenuItem("Pr&operties", 409, kMenuDefault),
    MenuEnd(),
};
constexpr TMenuRecord kMonoMenu[] = {
    MenuPopup("Mono Module"),
      MenuItem("&Mute", 401), MenuItem("Cu&t", 405), MenuItem("&Copy", 404),
      MenuItem("&Delete", 403), MenuItem("Pr&operties", 409, kMenuDefault),
    MenuEnd(),
};
constexpr TMenuRecord kProcessingMenu[] = {
    MenuPopup("Processing Module"),
      MenuItem("&Mute", 401), MenuItem("Mo&no", 402), MenuItem("Cu&t", 405),
      MenuItem("&Copy", 404), MenuItem("&Delete", 403), MenuItem("Pr&operties", 409, kMenuDefault),
    MenuEnd(),
};
constexpr TMenuRecord kInPortMenu[] = {
    MenuPopup("InPort"),
      MenuItem("&Create Control", 502), MenuItem("&Wire/Unwire", 503), MenuItem("&Mute", 504),
      MenuItem("Pr&operties", 505, kMenuDefault),
    MenuEnd(),
};
constexpr TMenuRecord kOutPortMenu[] = {
    MenuPopup("OutPort"),
      MenuItem("&Wire/Unwire", 503), MenuItem("&Mute", 504),
      MenuItem("Pr&operties", 505, kMenuDefault),
    MenuEnd(),
};

constexpr unsigned char kCtrl = FVIRTKEY | FCONTROL;
constexpr unsigned short kNumPad0 = 0x60;

constexpr TAccelRecord kAccel540[] = {
    {kCtrl, 'V', 268}, {kCtrl, 'X', 269}, {kCtrl, 'C', 270},
    {FVIRTKEY, VK_DELETE, 271}, {FVIRTKEY, VK_BACK, 271},
    {kCtrl, 'A', 272}, {kCtrl, 'E', 273}, {kCtrl, 'R', 274},
    {kCtrl, 'P', 275}, {FVIRTKEY, VK_RETURN, 275}, {kCtrl, 'N', 276},
    {FVIRTKEY | FALT, VK_RETURN, 277}, {kCtrl, 'M', 278},
    {kCtrl, '0', 1005}, {FVIRTKEY, kNumPad0, 1005}, {kCtrl, 'U', 1099},
    {kCtrl, 'B', 1014}, {kCtrl, 'H', 1018}, {kCtrl, 'F', 1015},
    {kCtrl, 'W', 1016}, {kCtrl, 'Q', 1017},
    {kCtrl, 'Z', 1090}, {kCtrl, 'Y', 1091},
};
// clang-format on

constexpr TAccelResource kAccels[] = {{kStructureAccelId, kAccel540}};

}  // namespace

std::span<const TInsertBinding> InsertBindings() {
  return Bindings();
}

const TInsertBinding* FindInsertBinding(int id) {
  const auto it = std::ranges::find(Bindings(), id, &TInsertBinding::id);
  return it == Bindings().end() ? nullptr : &*it;
}

const TInsertBinding* FindInsertBindingOfKind(int group, int index) {
  const auto it = std::ranges::find_if(
      Bindings(), [=](const TInsertBinding& b) { return b.group == group && b.index == index; });
  return it == Bindings().end() ? nullptr : &*it;
}

const char* InsertMenuText(InsertMenu menu) {
  for (const TSubMenu& sub : kSubMenus) {
    if (sub.menu == menu) return sub.text;
    if (sub.nested == menu) return NestedText(menu);
  }
  return nullptr;
}

std::span<const TMenuResource> StructureMenus() {
  static const std::vector<TMenuRecord> structureMenu = BuildStructureMenu();
  static const TMenuResource menus[] = {
      {kStructureMenuId, structureMenu},    {kMacroMenuId, kMacroMenu},
      {kInstrumentMenuId, kInstrumentMenu}, {kProcessingMenuId, kProcessingMenu},
      {kTapedeckMenuId, kTapedeckMenu},     {kSamplerMenuId, kSamplerMenu},
      {kControlMenuId, kControlMenu},       {kMonoMenuId, kMonoMenu},
      {kInPortMenuId, kInPortMenu},         {kOutPortMenuId, kOutPortMenu},
  };
  return menus;
}

std::span<const TAccelResource> StructureAccelerators() {
  return kAccels;
}

std::span<const TAccelRecord> StructureKeys() {
  return kAccel540;
}
