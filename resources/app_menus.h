// The menus and the accelerator table of the main window and the control box.
//
// The main window's menu bar (kMainMenuId) comes in two forms: the standalone program's, whose
// "Audio &Port" pop-up lists the three hardware ports, and the plug-in's, which lists only the
// host port. The program registers the one it uses (RegisterAppMenus). The two sample-rate
// lists (kBoardRateMenuId, kWaveRateMenuId) are what the main window inserts into "&System";
// accelerator table kCtrlBoxAccelId serves the control box and the main window. The
// application registers them by these numbers.
#pragma once

#include <span>

#include "platform/ui/menu_types.h"
#include "resources/command_ids.h"

std::span<const TMenuRecord> StandaloneMainMenu();
std::span<const TMenuRecord> PlugInMainMenu();
std::span<const TMenuRecord> BoardRateMenu();
std::span<const TMenuRecord> WaveRateMenu();
std::span<const TAccelRecord> CtrlBoxAccelerators();
