// The tables of the main window's menus and of accelerator table 570.
#include "resources/app_menus.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

constexpr unsigned short kNumPad0 = 0x60;  // the numeric pad's 0 key

// The main menu in three parts: the two forms differ only in the items of "Audio &Port".
// clang-format off
constexpr TMenuRecord kMainHead[] = {
    MenuPopup("&File"),
      MenuItem("&New", 1001),
      MenuItem("&Open...", 1002),
      MenuItem("&Save", 1003),
      MenuItem("Sav&e As...", 1004),
      MenuSeparator(),
      MenuItem("E&xit", 24310),
    MenuEnd(),
    MenuPopup("&Edit"),
      MenuItem("&Undo\tCtrl+Z", 1090),
      MenuItem("&Redo\tCtrl+Y", 1091),
      MenuSeparator(),
      MenuItem("Cu&t\tCtrl+X", 1092),
      MenuItem("&Copy\tCtrl+C", 1093),
      MenuItem("&Paste\tCtrl+V", 1094),
      MenuItem("&Delete\tDel", 1095),
      MenuItem("Select &All\tCtrl+A", 1096),
    MenuEnd(),
    MenuPopup("&View"),
      MenuItem("Hide &Control Box\tCtrl+B", 1014),
      MenuItem("Show &Hints\tCtrl+H", 1018),
      MenuSeparator(),
      MenuItem("All Panels to &Front\tCtrl+F", 1015),
      MenuItem("Close All &Panels\tCtrl+W", 1016),
      MenuItem("Close All &Structures\tCtrl+Q", 1017),
    MenuEnd(),
    MenuPopup("&System"),
      MenuItem("Stop &Audio\tNum 0", 1005),
      MenuItem("Measure CPU &Usage\tCtrl+U", 1099),
      MenuSeparator(),
      MenuPopup("Audio &Port"),
};

constexpr TMenuRecord kStandalonePorts[] = {
        MenuItem("&Zandorine Board", 1007),
        MenuItem("&Audiowerk8", 1008),
        MenuItem("&Soundcard", 1009),
};

constexpr TMenuRecord kPlugInPorts[] = {
        MenuItem("A&ctive Movie", 1010),
};

constexpr TMenuRecord kMainTail[] = {
      MenuEnd(),
      MenuItem("Au&dio Settings...", 1011),
      MenuItem("&MIDI Settings...", 1012),
      MenuSeparator(),
      MenuItem("Pre&ferences", 1013),
    MenuEnd(),
    MenuPopup("&Help"),
      MenuItem("&Help", 1020),
      MenuSeparator(),
      MenuItem("&About", 1019),
    MenuEnd(),
};

constexpr TMenuRecord kBoardRates[] = {
    MenuItem("20000 Hz", 1115),
    MenuItem("21333 Hz", 1114),
    MenuItem("22857 Hz", 1113),
    MenuItem("24615 Hz", 1112),
    MenuItem("26667 Hz", 1111),
    MenuItem("29091 Hz", 1110),
    MenuItem("32000 Hz", 1109),
    MenuItem("35556 Hz", 1108),
    MenuItem("40000 Hz", 1107),
    MenuItem("45714 Hz", 1106),
    MenuItem("53333 Hz", 1105),
    MenuItem("64000 Hz", 1104),
    MenuItem("80000 Hz", 1103),
};

constexpr TMenuRecord kWaveRates[] = {
    MenuItem(" 22050 Hz", 1113),
    MenuItem(" 33075 Hz", 1109),
    MenuItem(" 44100 Hz", 1106),
    MenuItem(" 66150 Hz", 1104),
    MenuItem(" 88200 Hz", 1103),
    MenuItem("132300 Hz", 1102),
};

constexpr TAccelRecord kAccel570[] = {
    {FVIRTKEY | FCONTROL, 'U', 1099},
    {FVIRTKEY | FCONTROL, '0', 1005},
    {FVIRTKEY, kNumPad0, 1005},
    {FVIRTKEY | FCONTROL, 'Z', 1090},
    {FVIRTKEY | FCONTROL, 'Y', 1091},
    {FVIRTKEY | FCONTROL, 'B', 1014},
    {FVIRTKEY | FCONTROL, 'H', 1018},
    {FVIRTKEY | FCONTROL, 'F', 1015},
    {FVIRTKEY | FCONTROL, 'W', 1016},
    {FVIRTKEY | FCONTROL, 'Q', 1017},
};
// clang-format on

template <std::size_t Ports>
constexpr std::array<TMenuRecord, std::size(kMainHead) + Ports + std::size(kMainTail)> MainMenu(
    const TMenuRecord (&ports)[Ports]) {
  std::array<TMenuRecord, std::size(kMainHead) + Ports + std::size(kMainTail)> menu{};
  auto out = std::copy(std::begin(kMainHead), std::end(kMainHead), menu.begin());
  out = std::copy(std::begin(ports), std::end(ports), out);
  std::copy(std::begin(kMainTail), std::end(kMainTail), out);
  return menu;
}

constexpr auto kStandaloneMenu = MainMenu(kStandalonePorts);
constexpr auto kPlugInMenu = MainMenu(kPlugInPorts);

}  // namespace

std::span<const TMenuRecord> StandaloneMainMenu() {
  return kStandaloneMenu;
}

std::span<const TMenuRecord> PlugInMainMenu() {
  return kPlugInMenu;
}

std::span<const TMenuRecord> BoardRateMenu() {
  return kBoardRates;
}

std::span<const TMenuRecord> WaveRateMenu() {
  return kWaveRates;
}

std::span<const TAccelRecord> CtrlBoxAccelerators() {
  return kAccel570;
}
