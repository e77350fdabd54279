// Menus and accelerator tables: built from the data tables in resources/, edited at run time.
//
// A TMenu is a list of items: command items (text, id, state), separators and pop-ups. Items
// are found by command id (searching pop-ups depth first, the first match wins) or by
// position (MF_BYCOMMAND, MF_BYPOSITION) and can be inserted, deleted, renamed, checked,
// greyed and made the menu's default item (drawn bold). Pop-ups are shared objects: one
// pop-up may be moved from one menu to another (RemoveMenu, then InsertPopup) or shown in
// several menus at once, and lives while any menu or owner holds it.
//
// The menu itself is plain data; a frame shows it as its menu bar and a window as a context
// menu (platform/ui/menu_qt.h). Each time a pop-up opens, the contents shown are built anew
// from the data after the owner's enablers have set the items' states (TMenuItemEnabler), so
// edits show the next time a pop-up opens; a frame redraws its bar (the top-level titles) when
// told to.
//
// A TAccelTable maps a virtual key with Shift, Ctrl and Alt to a command id; a frame consults
// it for every key that reaches one of its windows.
//
// User-interface thread only.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "base/str.h"
#include "platform/ui/menu_types.h"
#include "platform/ui/response.h"

// How an item is named: by command id or by position.
inline constexpr unsigned MF_BYCOMMAND = 0x0000;
inline constexpr unsigned MF_BYPOSITION = 0x0400;
// Item states, as GetMenuState reports them and the Check/Enable calls take them.
inline constexpr unsigned MF_ENABLED = 0x0000;
inline constexpr unsigned MF_UNCHECKED = 0x0000;
inline constexpr unsigned MF_GRAYED = kMenuGrayed;
inline constexpr unsigned MF_DISABLED = 0x0002;
inline constexpr unsigned MF_CHECKED = kMenuChecked;
inline constexpr unsigned MF_POPUP = 0x0010;
inline constexpr unsigned MF_SEPARATOR = 0x0800;
inline constexpr unsigned MFS_DEFAULT = kMenuDefault;
// What GetMenuState returns for an item that does not exist.
inline constexpr unsigned kNoMenuItem = 0xFFFFFFFF;

class TMenu;
using TMenuPtr = std::shared_ptr<TMenu>;

struct TMenuItem {
  TStr text;
  int id = 0;          // the command id; 0 for separators and pop-ups
  unsigned state = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MFS_DEFAULT
  bool separator = false;
  TMenuPtr popup;  // the pop-up this item opens, or null
};

class TMenu {
 public:
  TMenu() = default;
  TMenu(const TMenu&) = delete;
  TMenu& operator=(const TMenu&) = delete;

  static TMenuPtr Create();
  // A menu built from table lines; lines after an unbalanced end are ignored, pop-ups left
  // open at the end of the table are closed there.
  static TMenuPtr FromRecords(std::span<const TMenuRecord> lines);
  // The menu of a registered menu resource; null when there is none with that number.
  static TMenuPtr Load(int resourceId);

  int GetMenuItemCount() const { return int(items.size()); }
  // The command id at a position: -1 for a pop-up or a position out of range, 0 for a
  // separator.
  int GetMenuItemID(int position) const;
  // The pop-up at a position, or null.
  TMenuPtr GetSubMenu(int position) const;
  // The item's state bits (MF_CHECKED, MF_GRAYED, MF_DISABLED, MFS_DEFAULT, MF_POPUP,
  // MF_SEPARATOR), or kNoMenuItem.
  unsigned GetMenuState(int item, unsigned how) const;
  // The item's text; empty when there is no such item.
  TStr GetMenuString(int item, unsigned how) const;
  // The item itself, or null.
  const TMenuItem* GetItem(int item, unsigned how) const;

  // Insert before the named item (in the menu that holds it); by position, a position of -1
  // or past the end appends. False when the item is not found, and for a pop-up that holds
  // (at any depth) the menu it would go into.
  bool InsertMenu(int item, unsigned how, const TStr& text, int id, unsigned state = 0);
  bool InsertSeparator(int item, unsigned how);
  bool InsertPopup(int item, unsigned how, const TStr& text, TMenuPtr popup);
  void AppendMenu(const TStr& text, int id, unsigned state = 0);
  void AppendSeparator();
  void AppendPopup(const TStr& text, TMenuPtr popup);

  // Takes the item out of its menu and returns its pop-up (null for other items); the pop-up
  // stays alive as long as the caller or another menu holds it. Null also when not found.
  TMenuPtr RemoveMenu(int item, unsigned how);
  // Takes the item out of its menu, dropping this menu's hold on its pop-up. False when not
  // found.
  bool DeleteMenu(int item, unsigned how);

  // Change the item's text, or replace the whole item keeping its place.
  bool SetMenuItemText(int item, unsigned how, const TStr& text);
  bool ModifyMenu(int item, unsigned how, const TStr& text, int id, unsigned state = 0);
  // `flags` is the MF_BY* value with MF_CHECKED or MF_UNCHECKED; returns the previous check
  // state (MF_CHECKED or MF_UNCHECKED), or -1 when there is no such item.
  int CheckMenuItem(int item, unsigned flags);
  // `flags` is the MF_BY* value with MF_ENABLED, MF_GRAYED or MF_DISABLED; returns the
  // previous of those states, or -1 when there is no such item.
  int EnableMenuItem(int item, unsigned flags);
  // Makes the item its menu's one default item (drawn bold) and clears the mark from the
  // others of that menu. False when not found.
  bool SetDefaultItem(int item, unsigned how);
  // Replaces the item's state bits (MF_GRAYED, MF_DISABLED, MF_CHECKED, MFS_DEFAULT).
  bool SetMenuState(int item, unsigned how, unsigned state);

  // Read and change the items in place by position (the enablers, the toolkit side).
  std::vector<TMenuItem>& Items() { return items; }
  const std::vector<TMenuItem>& Items() const { return items; }

 private:
  // The menu holding the named item and the item's position there, or {null, -1}.
  std::pair<TMenu*, int> Locate(int item, unsigned how);
  std::pair<const TMenu*, int> Locate(int item, unsigned how) const;
  bool Insert(int item, unsigned how, TMenuItem entry);
  // Whether `menu` is this menu or a pop-up of it at any depth.
  bool Holds(const TMenu* menu) const;

  std::vector<TMenuItem> items;
};

// Tells a menu item whether its command is available, checked, and what it reads: the
// receiver a frame hands to command routing for each item before a pop-up opens.
class TMenuItemEnabler : public TCommandEnabler {
 public:
  TMenuItemEnabler(TMenu& menu, int position);

  void Enable(bool enable = true) override;
  void SetText(const char* text) override;
  void SetCheck(int state) override;

 private:
  // The item, looked up at each call (null when the menu changed under the enabler).
  TMenuItem* Item();
  TMenu& menu;
  int position;
};

// An accelerator table: virtual key and modifiers to command id.
class TAccelTable {
 public:
  explicit TAccelTable(std::span<const TAccelRecord> entries);
  // The table of a registered accelerator resource; null when there is none.
  static std::unique_ptr<TAccelTable> Load(int resourceId);

  // The command of the entry for `virtualKey` with exactly the modifier set `modifiers`
  // (FSHIFT, FCONTROL, FALT); 0 when there is none.
  int Translate(unsigned virtualKey, unsigned modifiers) const;

 private:
  std::vector<TAccelRecord> entries;
};

// Makes the tables findable by resource number. The tables are not copied and must stay
// valid for the life of the process (constant data does). Later registrations of a number
// replace earlier ones.
void RegisterMenuResources(std::span<const TMenuResource> menus);
void RegisterAccelResources(std::span<const TAccelResource> tables);
