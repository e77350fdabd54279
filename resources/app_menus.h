// The menus and the accelerator table of the main window and the control box.
//
// Menu 1000 is the main window's menu bar, in two forms: the standalone program's, whose
// "Audio &Port" pop-up lists the three hardware ports, and the plug-in's, which lists only the
// host port. The program registers the one it uses under 1000 (RegisterAppMenus). Menus 1100
// and 1101 are the two sample-rate lists the main window inserts into "&System" (board rates
// and wave rates); accelerator table 570 serves the control box and the main window. The
// application registers them by these numbers.
#pragma once

#include <span>

#include "resources/menu_types.h"

inline constexpr int kMainMenuId = 1000;
inline constexpr int kBoardRateMenuId = 1100;
inline constexpr int kWaveRateMenuId = 1101;
inline constexpr int kCtrlBoxAccelId = 570;

std::span<const TMenuRecord> StandaloneMainMenu();
std::span<const TMenuRecord> PlugInMainMenu();
std::span<const TMenuRecord> BoardRateMenu();
std::span<const TMenuRecord> WaveRateMenu();
std::span<const TAccelRecord> CtrlBoxAccelerators();
