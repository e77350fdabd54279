// The tables of the main window's menus and of the control box's accelerator table.
#include "resources/app_menus.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// The accelerator table binds this key to Stop Audio, matching the "Num 0" that the menu item
// shows.
constexpr unsigned short kNumPad0 = 0x60;  // the numeric pad's 0 key

// The main menu in three parts: the two forms differ only in the items of "Audio &Port".
// clang-format off
constexpr TMenuRecord kMainHead[] = {
    MenuPopup("&File"),
      MenuItem("&New", kCmNew),
      MenuItem("&Open...", kCmOpen),
      MenuItem("&Save", kCmSave),
      MenuItem("Sav&e As...", kCmSaveAs),
      MenuSeparator(),
      MenuItem("E&xit", kCmExit),
    MenuEnd(),
    MenuPopup("&Edit"),
      MenuItem("&Undo\tCtrl+Z", kCmUndo),
      MenuItem("&Redo\tCtrl+Y", kCmRedo),
      MenuSeparator(),
      MenuItem("Cu&t\tCtrl+X", kCmEditCut),
      MenuItem("&Copy\tCtrl+C", kCmEditCopy),
      MenuItem("&Paste\tCtrl+V", kCmEditPaste),
      MenuItem("&Delete\tDel", kCmEditDelete),
      MenuItem("Select &All\tCtrl+A", kCmEditSelectAll),
    MenuEnd(),
    MenuPopup("&View"),
      MenuItem("Hide &Control Box\tCtrl+B", kCmShowControlBox),
      MenuItem("Show &Hints\tCtrl+H", kCmShowHints),
      MenuSeparator(),
      MenuItem("All Panels to &Front\tCtrl+F", kCmAllPanelsToFront),
      MenuItem("Close All &Panels\tCtrl+W", kCmCloseAllPanels),
      MenuItem("Close All &Structures\tCtrl+Q", kCmCloseAllStructures),
    MenuEnd(),
    MenuPopup("&System"),
      MenuItem("Stop &Audio\tNum 0", kCmStopAudio),
      MenuItem("Measure CPU &Usage\tCtrl+U", kCmMeasureCpuUsage),
      MenuSeparator(),
      MenuPopup("Audio &Port"),
};

// These items fill the "Audio &Port" pop-up that kMainHead leaves open.
constexpr TMenuRecord kStandalonePorts[] = {
        MenuItem("&Zandorine Board", kCmAudioPortBoard),
        MenuItem("&Audiowerk8", kCmAudioPortAudiowerk),
        MenuItem("&Soundcard", kCmAudioPortSoundcard),
};

// The plug-in form offers only the host's port.
constexpr TMenuRecord kPlugInPorts[] = {
        MenuItem("A&ctive Movie", kCmAudioPortActiveMovie),
};

// The first MenuEnd closes "Audio &Port"; the second closes "&System". So kMainHead, a port list
// and this tail make one balanced menu only in that order.
constexpr TMenuRecord kMainTail[] = {
      MenuEnd(),
      MenuItem("Au&dio Settings...", kCmAudioSettings),
      MenuItem("&MIDI Settings...", kCmMidiSettings),
      MenuSeparator(),
      MenuItem("Pre&ferences", kCmPreferences),
    MenuEnd(),
    MenuPopup("&Help"),
      MenuItem("&Help", kCmHelp),
      MenuSeparator(),
      MenuItem("&About", kCmAbout),
    MenuEnd(),
};

// Thirteen rates in rising order; their commands fall from kCmRate15 to kCmRate3.
constexpr TMenuRecord kBoardRates[] = {
    MenuItem("20000 Hz", kCmRate15),
    MenuItem("21333 Hz", kCmRate14),
    MenuItem("22857 Hz", kCmRate13),
    MenuItem("24615 Hz", kCmRate12),
    MenuItem("26667 Hz", kCmRate11),
    MenuItem("29091 Hz", kCmRate10),
    MenuItem("32000 Hz", kCmRate9),
    MenuItem("35556 Hz", kCmRate8),
    MenuItem("40000 Hz", kCmRate7),
    MenuItem("45714 Hz", kCmRate6),
    MenuItem("53333 Hz", kCmRate5),
    MenuItem("64000 Hz", kCmRate4),
    MenuItem("80000 Hz", kCmRate3),
};

// The texts are padded to the width of "132300 Hz". Five of these commands also appear in the
// board list, so a command id alone does not say which list it came from.
constexpr TMenuRecord kWaveRates[] = {
    MenuItem(" 22050 Hz", kCmRate13),
    MenuItem(" 33075 Hz", kCmRate9),
    MenuItem(" 44100 Hz", kCmRate6),
    MenuItem(" 66150 Hz", kCmRate4),
    MenuItem(" 88200 Hz", kCmRate3),
    MenuItem("132300 Hz", kCmRate2),
};

// Stop Audio has two rows, Ctrl+0 and the numeric pad's 0. Every other row is Ctrl plus a letter.
constexpr TAccelRecord kCtrlBoxKeys[] = {
    {FVIRTKEY | FCONTROL, 'U', kCmMeasureCpuUsage},
    {FVIRTKEY | FCONTROL, '0', kCmStopAudio},
    {FVIRTKEY, kNumPad0, kCmStopAudio},
    {FVIRTKEY | FCONTROL, 'Z', kCmUndo},
    {FVIRTKEY | FCONTROL, 'Y', kCmRedo},
    {FVIRTKEY | FCONTROL, 'B', kCmShowControlBox},
    {FVIRTKEY | FCONTROL, 'H', kCmShowHints},
    {FVIRTKEY | FCONTROL, 'F', kCmAllPanelsToFront},
    {FVIRTKEY | FCONTROL, 'W', kCmCloseAllPanels},
    {FVIRTKEY | FCONTROL, 'Q', kCmCloseAllStructures},
};
// clang-format on

template <std::size_t Ports>
constexpr std::array<TMenuRecord, std::size(kMainHead) + Ports + std::size(kMainTail)> MainMenu(
    const TMenuRecord (&ports)[Ports]) {
  // The array is as long as the three parts together, so the copies below fill it exactly. It is
  // value-initialised first because a constexpr function may not leave it uninitialised.
  std::array<TMenuRecord, std::size(kMainHead) + Ports + std::size(kMainTail)> menu{};
  // std::copy returns the end of what it wrote, so each part starts where the one before ended.
  // For the standalone form, the three port items sit right after kMainHead's last record.
  auto out = std::copy(std::begin(kMainHead), std::end(kMainHead), menu.begin());
  out = std::copy(std::begin(ports), std::end(ports), out);
  std::copy(std::begin(kMainTail), std::end(kMainTail), out);
  return menu;
}

// Both forms are built at compile time and differ only in their port items: three here, one below.
constexpr auto kStandaloneMenu = MainMenu(kStandalonePorts);
constexpr auto kPlugInMenu = MainMenu(kPlugInPorts);

}  // namespace

// The span views a static array, so it stays valid for the whole run of the program.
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
  return kCtrlBoxKeys;
}
