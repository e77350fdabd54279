// The tables of the structure editor's menus: the insert binding, the menus built from it and
// the context menus of boxes and ports.
#include "resources/structure_menus.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "platform/ui/messages.h"

namespace {

using M = TInsertMenu;

// clang-format off
constexpr TInsertBinding kInsertBindings[] = {
    {101, "Constant", 1, 0, M::Top},
    {102, "Fader", 1, 1, M::Panel},
    {103, "Knob", 1, 1, M::Panel},
    {104, "Button", 1, 17, M::Panel},
    {252, "Audio Switch 1", 7, 0, M::Panel},
    {253, "Audio Switch 2", 7, 1, M::Panel},
    {254, "Audio Switch 3", 7, 2, M::Panel},
    {255, "Audio Switch 4", 7, 3, M::Panel},
    {256, "Audio Switch 5", 7, 4, M::Panel},
    {257, "Audio Switch 6", 7, 5, M::Panel},
    {318, "Audio Switch 8", 7, 12, M::Panel},
    {258, "Event Switch 1", 7, 6, M::Panel},
    {259, "Event Switch 2", 7, 7, M::Panel},
    {260, "Event Switch 3", 7, 8, M::Panel},
    {261, "Event Switch 4", 7, 9, M::Panel},
    {262, "Event Switch 5", 7, 10, M::Panel},
    {263, "Event Switch 6", 7, 11, M::Panel},
    {319, "Event Switch 8", 7, 13, M::Panel},
    {299, "Comment", 0, 151, M::Panel},
    {300, "Audio Lamp", 0, 152, M::Panel},
    {301, "Event Lamp", 0, 153, M::Panel},
    {302, "Level Meter", 0, 154, M::Panel},
    {303, "Meter", 0, 155, M::Panel},
    {105, "Gate", 1, 6, M::Midi},
    {106, "Single Trig. Gate", 1, 3, M::Midi},
    {107, "Sel. Note Gate", 1, 8, M::Midi},
    {108, "Note Pitch", 1, 7, M::Midi},
    {112, "Pitchbend", 1, 10, M::Midi},
    {109, "On Velocity", 1, 4, M::Midi},
    {110, "Off Velocity", 1, 5, M::Midi},
    {111, "Poly Aftertouch", 1, 9, M::Midi},
    {113, "Ch. Aftertouch", 1, 11, M::Midi},
    {114, "Controller", 1, 12, M::Midi},
    {115, "Sel. Poly AT", 1, 13, M::Midi},
    {117, "Start/Stop", 1, 19, M::Midi},
    {283, "Sync", 1, 21, M::Midi},
    {116, "Clock", 1, 18, M::Midi},
    {308, "Unison Spread", 1, 24, M::Midi},
    {304, "Controller", 0, 156, M::MidiOut},
    {305, "Sel. Poly AT", 0, 157, M::MidiOut},
    {306, "Note", 0, 158, M::MidiOut},
    {307, "Pitchbend", 0, 159, M::MidiOut},
    {128, "Audio Invert", 0, 7, M::Arith},
    {119, "Audio Add 2", 0, 0, M::Arith},
    {120, "Audio Add 3", 0, 1, M::Arith},
    {121, "Audio Add 4", 0, 2, M::Arith},
    {122, "Audio Add 6", 0, 4, M::Arith},
    {123, "Audio Add 8", 0, 5, M::Arith},
    {129, "Event Invert", 0, 8, M::Arith},
    {124, "Event Add 2", 0, 6, M::Arith},
    {125, "Event Add 3", 0, 3, M::Arith},
    {126, "Event Add 4", 0, 100, M::Arith},
    {127, "Event Add 6", 0, 101, M::Arith},
    {130, "Audio Mult 2", 0, 9, M::Arith},
    {131, "Audio Mult 3", 0, 10, M::Arith},
    {132, "Audio Mult 4", 0, 11, M::Arith},
    {133, "Audio Mult 6", 0, 13, M::Arith},
    {134, "Event Mult 2", 0, 14, M::Arith},
    {135, "Event Mult 3", 0, 12, M::Arith},
    {136, "Event Mult 4", 0, 102, M::Arith},
    {137, "Audio 1/x", 0, 115, M::Arith},
    {138, "Audio x/y", 0, 116, M::Arith},
    {140, "Event 1/x", 0, 117, M::Arith},
    {141, "Event x/y", 0, 118, M::Arith},
    {142, "Amp", 0, 87, M::Mixer},
    {143, "Mixer 2", 0, 41, M::Mixer},
    {144, "Mixer 3", 0, 48, M::Mixer},
    {145, "Mixer 4", 0, 86, M::Mixer},
    {309, "Mixer 5", 0, 160, M::Mixer},
    {310, "Mixer 6", 0, 161, M::Mixer},
    {311, "Mixer 8", 0, 162, M::Mixer},
    {146, "Crossfade", 0, 78, M::Mixer},
    {147, "Stereo Pan", 0, 98, M::Mixer},
    {312, "Stereo Amp", 0, 163, M::Mixer},
    {148, "Sawtooth", 0, 88, M::Oscillator},
    {149, "Saw FM", 0, 15, M::Oscillator},
    {150, "Saw Sync", 0, 16, M::Oscillator},
    {152, "Saw Pulse", 0, 89, M::Oscillator},
    {286, "Bi-Saw", 0, 143, M::Oscillator},
    {154, "Triangle", 0, 90, M::Oscillator},
    {155, "Tri FM", 0, 17, M::Oscillator},
    {156, "Tri Sync", 0, 91, M::Oscillator},
    {153, "Tri PWM", 0, 110, M::Oscillator},
    {157, "Parabol", 0, 92, M::Oscillator},
    {158, "Par FM", 0, 18, M::Oscillator},
    {159, "Par Sync", 0, 93, M::Oscillator},
    {287, "Par PWM", 0, 141, M::Oscillator},
    {160, "Sine", 0, 49, M::Oscillator},
    {161, "Pulse", 0, 94, M::Oscillator},
    {162, "Pulse FM", 0, 19, M::Oscillator},
    {163, "Pulse Sync", 0, 20, M::Oscillator},
    {164, "Pulse 1-ramp", 0, 21, M::Oscillator},
    {165, "Pulse 2-ramp", 0, 22, M::Oscillator},
    {288, "Bi-Pulse", 0, 142, M::Oscillator},
    {166, "Impulse", 0, 126, M::Oscillator},
    {167, "Impulse FM", 0, 127, M::Oscillator},
    {168, "Impulse Sync", 0, 128, M::Oscillator},
    {177, "Noise", 0, 24, M::Oscillator},
    {178, "Random", 0, 25, M::Oscillator},
    {169, "4-Step", 0, 30, M::Multistep},
    {170, "4-Ramp", 0, 104, M::Multistep},
    {171, "5-Step", 0, 31, M::Multistep},
    {172, "5-Ramp", 0, 105, M::Multistep},
    {173, "6-Step", 0, 84, M::Multistep},
    {174, "6-Ramp", 0, 106, M::Multistep},
    {175, "8-Step", 0, 96, M::Multistep},
    {176, "8-Ramp", 0, 107, M::Multistep},
    {179, "6-Step", 0, 26, M::Sequencer},
    {180, "8-Step", 0, 27, M::Sequencer},
    {181, "12-Step", 0, 28, M::Sequencer},
    {182, "16-Step", 0, 29, M::Sequencer},
    {183, "H", 0, 32, M::Envelope},
    {184, "HR", 0, 33, M::Envelope},
    {187, "D", 0, 35, M::Envelope},
    {188, "DR", 0, 36, M::Envelope},
    {189, "DSR", 0, 37, M::Envelope},
    {190, "DBR", 0, 95, M::Envelope},
    {185, "AD", 0, 132, M::Envelope},
    {186, "AR", 0, 34, M::Envelope},
    {191, "ADSR", 0, 38, M::Envelope},
    {192, "ADBR", 0, 39, M::Envelope},
    {193, "HP/LP 1-Pole", 0, 40, M::Filter},
    {194, "Multi 2-Pole", 0, 42, M::Filter},
    {195, "Multi/Notch 2-Pole", 0, 47, M::Filter},
    {196, "Multi/LP 4-Pole", 0, 43, M::Filter},
    {197, "Multi/HP 4-Pole", 0, 111, M::Filter},
    {198, "Peak EQ", 0, 44, M::Filter},
    {199, "High Shelf EQ", 0, 45, M::Filter},
    {200, "Low Shelf EQ", 0, 46, M::Filter},
    {201, "Differentiator", 0, 124, M::Filter},
    {202, "Integrator", 0, 125, M::Filter},
    {203, "Static Delay", 0, 79, M::Delay},
    {204, "Modulation Delay", 0, 120, M::Delay},
    {205, "Event Delay", 0, 53, M::Delay},
    {315, "Diffuser Delay", 0, 166, M::Delay},
    {246, "Sampler", 0, 130, M::Delay},
    {247, "SamplerFM", 0, 131, M::Delay},
    {244, "Tapedeck 1-Ch", 0, 80, M::Delay},
    {245, "Tapedeck 2-Ch", 0, 81, M::Delay},
    {206, "Saturator", 0, 61, M::Modifier},
    {208, "Clipper", 0, 57, M::Modifier},
    {209, "Mod. Clipper", 0, 58, M::Modifier},
    {210, "Rectifier", 0, 119, M::Modifier},
    {212, "Mirror 1 Level", 0, 59, M::Modifier},
    {213, "Mirror 2 Levels", 0, 60, M::Modifier},
    {214, "Chopper", 0, 56, M::Modifier},
    {207, "Slew Limiter", 0, 54, M::Modifier},
    {211, "Peak Detector", 0, 133, M::Modifier},
    {215, "Sample + Hold", 0, 109, M::Modifier},
    {216, "Audio Quantizer", 0, 50, M::Modifier},
    {291, "Event Quantizer", 0, 138, M::Modifier},
    {227, "Event Randomizer", 0, 68, M::Modifier},
    {217, "Audio Freq. Divider", 0, 55, M::Modifier},
    {218, "Event Freq. Divider", 0, 134, M::Modifier},
    {219, "Shaper 1 BP", 0, 62, M::Shaper},
    {220, "Shaper 2 BP", 0, 63, M::Shaper},
    {221, "Shaper 3 BP", 0, 64, M::Shaper},
    {222, "Shaper Parabolic", 0, 66, M::Shaper},
    {223, "Shaper Cubic", 0, 67, M::Shaper},
    {224, "Ctrl. Shaper 1 BP", 0, 51, M::Shaper},
    {225, "Ctrl. Shaper 2 BP", 0, 52, M::Shaper},
    {226, "Ctrl. Shaper 3 BP", 0, 65, M::Shaper},
    {238, "Event Expon. (A)", 0, 74, M::Shaper},
    {239, "Event Expon. (F)", 0, 121, M::Shaper},
    {242, "Event Log (A)", 0, 122, M::Shaper},
    {243, "Event Log (F)", 0, 123, M::Shaper},
    {240, "Audio Expon. (A)", 0, 75, M::Shaper},
    {241, "Audio Expon. (F)", 0, 103, M::Shaper},
    {292, "Timer", 0, 139, M::Auxiliary},
    {228, "Audio Relay 1", 0, 76, M::Auxiliary},
    {229, "Audio Relay 2", 0, 77, M::Auxiliary},
    {296, "Event Relay 1", 0, 148, M::Auxiliary},
    {297, "Event Relay 2", 0, 149, M::Auxiliary},
    {298, "Event Separator", 0, 150, M::Auxiliary},
    {230, "Audio VC", 0, 69, M::Auxiliary},
    {231, "Event VC All", 0, 70, M::Auxiliary},
    {232, "Event VC Max", 0, 71, M::Auxiliary},
    {233, "Event VC Min", 0, 72, M::Auxiliary},
    {234, "E to A", 0, 73, M::Auxiliary},
    {235, "A to E (Trig)", 0, 99, M::Auxiliary},
    {236, "A to E (Perm)", 0, 112, M::Auxiliary},
    {237, "A to Gate", 0, 108, M::Auxiliary},
    {316, "Audio Smoother", 0, 167, M::Auxiliary},
    {317, "Event Smoother", 0, 168, M::Auxiliary},
    {248, "Audio In Port", 5, 1, M::Terminal},
    {249, "Event In Port", 5, 3, M::Terminal},
    {250, "Audio Out Port", 6, 1, M::Terminal},
    {251, "Event Out Port", 6, 3, M::Terminal},
};
// clang-format on

// The sub-menus of "Modules" in order: text, the menu whose items they hold, and the nested
// sub-menu that closes them (or themselves when none).
struct TSubMenu {
  const char* text;
  TInsertMenu menu;
  TInsertMenu nested;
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

constexpr const char* NestedText(TInsertMenu menu) {
  return menu == M::MidiOut ? "MIDI Out" : "Multistep";
}

// Appends the items of `menu` at `out`.
template <class It>
constexpr It AppendItems(It out, TInsertMenu menu) {
  for (const TInsertBinding& b : kInsertBindings) {
    if (b.menu == menu) *out++ = MenuItem(b.text, b.id);
  }
  return out;
}

constexpr std::size_t kHeadLines = 2;                                  // "Structure", "Modules"
constexpr std::size_t kSubMenuLines = 2 * (std::size(kSubMenus) + 1);  // two nested, less Top
constexpr std::size_t kTailLines = 12;
constexpr std::size_t kStructureLines =
    kHeadLines + std::size(kInsertBindings) + kSubMenuLines + kTailLines;

constexpr std::array<TMenuRecord, kStructureLines> BuildStructureMenu() {
  std::array<TMenuRecord, kStructureLines> lines{};
  auto out = lines.begin();
  *out++ = MenuPopup("Structure");
  *out++ = MenuPopup("Modules");
  for (const TSubMenu& sub : kSubMenus) {
    if (!sub.text) {
      out = AppendItems(out, sub.menu);
      continue;
    }
    *out++ = MenuPopup(sub.text);
    out = AppendItems(out, sub.menu);
    if (sub.nested != sub.menu) {
      *out++ = MenuPopup(NestedText(sub.nested));
      out = AppendItems(out, sub.nested);
      *out++ = MenuEnd();
    }
    *out++ = MenuEnd();
  }
  const TMenuRecord tail[kTailLines] = {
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
  for (const TMenuRecord& line : tail) *out++ = line;
  return lines;
}

constexpr auto kStructureMenu = BuildStructureMenu();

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

constexpr TMenuResource kMenus[] = {
    {kStructureMenuId, kStructureMenu},   {kMacroMenuId, kMacroMenu},
    {kInstrumentMenuId, kInstrumentMenu}, {kProcessingMenuId, kProcessingMenu},
    {kTapedeckMenuId, kTapedeckMenu},     {kSamplerMenuId, kSamplerMenu},
    {kControlMenuId, kControlMenu},       {kMonoMenuId, kMonoMenu},
    {kInPortMenuId, kInPortMenu},         {kOutPortMenuId, kOutPortMenu},
};

constexpr TAccelResource kAccels[] = {{kStructureAccelId, kAccel540}};

}  // namespace

std::span<const TInsertBinding> InsertBindings() {
  return kInsertBindings;
}

const TInsertBinding* FindInsertBinding(int id) {
  const auto it = std::find_if(std::begin(kInsertBindings), std::end(kInsertBindings),
                               [id](const TInsertBinding& b) { return b.id == id; });
  return it == std::end(kInsertBindings) ? nullptr : &*it;
}

const TInsertBinding* FindInsertBindingOfKind(int group, int index) {
  const auto it =
      std::find_if(std::begin(kInsertBindings), std::end(kInsertBindings),
                   [=](const TInsertBinding& b) { return b.group == group && b.index == index; });
  return it == std::end(kInsertBindings) ? nullptr : &*it;
}

const char* InsertMenuText(TInsertMenu menu) {
  for (const TSubMenu& sub : kSubMenus) {
    if (sub.menu == menu) return sub.text;
    if (sub.nested == menu) return NestedText(menu);
  }
  return nullptr;
}

std::span<const TMenuResource> StructureMenus() {
  return kMenus;
}

std::span<const TAccelResource> StructureAccelerators() {
  return kAccels;
}

std::span<const TAccelRecord> StructureKeys() {
  return kAccel540;
}
