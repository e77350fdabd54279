// The menus and accelerators of the panels (panel_menus.cpp).
#pragma once

#include <span>

#include "resources/command_ids.h"
#include "resources/menu_types.h"

std::span<const TMenuResource> PanelMenus();
std::span<const TAccelResource> PanelAccelerators();
