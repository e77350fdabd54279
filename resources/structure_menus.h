// The menus and the accelerator table of the structure editor.
//
// The insert binding ties each item of the "Modules" menu to the kind it inserts: command
// id, menu text, (group, index) and the sub-menu it stands in. It is read from the insert
// commands the catalogue gives the kinds (FindKindUiTraits), with the Knob, once, at first
// use; it serves the menu builder, the structure window's insert commands and the tests. Menu 540
// is the structure window's menu ("Structure", with "Modules" first); 400 to 482 are the module
// boxes' context menus, 500 and 501 the in-port's and out-port's; accelerator table 540 serves the
// structure windows.
#pragma once

#include <span>

#include "model/catalogue.h"
#include "resources/menu_types.h"

inline constexpr int kStructureMenuId = 540;
inline constexpr int kStructureAccelId = 540;
inline constexpr int kInPortMenuId = 500;
inline constexpr int kOutPortMenuId = 501;

// The box context menus by number.
enum TBoxMenuId : int {
  kMacroMenuId = 400,
  kInstrumentMenuId = 420,
  kProcessingMenuId = 440,
  kTapedeckMenuId = 460,
  kSamplerMenuId = 480,
  kControlMenuId = 481,
  kMonoMenuId = 482,
};

struct TInsertBinding {
  int id;
  const char* text;
  int group;
  int index;
  InsertMenu menu;
};

inline constexpr int kFirstInsertId = 101;
inline constexpr int kLastInsertId = 319;
inline constexpr int kKnobInsertId = 103;

std::span<const TInsertBinding> InsertBindings();
// The binding of command `id`, or null when `id` inserts nothing.
const TInsertBinding* FindInsertBinding(int id);
// The first binding that inserts the kind (group, index), or null.
const TInsertBinding* FindInsertBindingOfKind(int group, int index);
// The text of the sub-menu of "Modules" that holds the items of `menu`; null for the items of
// "Modules" itself.
const char* InsertMenuText(InsertMenu menu);

std::span<const TMenuResource> StructureMenus();
std::span<const TAccelResource> StructureAccelerators();
// The entries of accelerator table 540.
std::span<const TAccelRecord> StructureKeys();
