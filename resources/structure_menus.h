// The menus and the accelerator table of the structure editor.
//
// The insert binding ties each item of the "Modules" menu to the kind it inserts: command
// id, menu text, (group, index) and the sub-menu it stands in. It is read from the insert
// commands the catalogue gives the kinds (FindKindUiTraits), with the Knob, once, at first
// use; it serves the menu builder, the structure window's insert commands and the tests. Menu
// kStructureMenuId is the structure window's menu ("Structure", with "Modules" first); the
// kBox...MenuId menus are the module boxes' context menus, kInPortMenuId and kOutPortMenuId the
// ports'; accelerator table kStructureAccelId serves the structure windows.
#pragma once

#include <span>

#include "model/catalogue.h"
#include "platform/ui/menu_types.h"
#include "resources/command_ids.h"

struct TInsertBinding {
  int id;
  const char* text;
  int group;
  int index;
  InsertMenu menu;
};

std::span<const TInsertBinding> InsertBindings();
// The binding of command `id`, or null when `id` inserts nothing.
const TInsertBinding* FindInsertBinding(int id);
// The bindings of the items of sub-menu `menu`, in their order there.
std::span<const TInsertBinding> InsertBindingsOf(InsertMenu menu);
// The first binding that inserts the kind (group, index), or null.
const TInsertBinding* FindInsertBindingOfKind(int group, int index);
// The text of the sub-menu of "Modules" that holds the items of `menu`; null for the items of
// "Modules" itself.
const char* InsertMenuText(InsertMenu menu);

std::span<const TMenuResource> StructureMenus();
std::span<const TAccelResource> StructureAccelerators();
// The entries of accelerator table kStructureAccelId.
std::span<const TAccelRecord> StructureKeys();
