// The menus and accelerators of the panels (panel_menus.cpp).
#pragma once

#include <span>

#include "platform/ui/menu_types.h"
#include "resources/command_ids.h"

std::span<const TMenuResource> PanelMenus();
std::span<const TAccelResource> PanelAccelerators();
