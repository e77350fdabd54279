// Menus as data: building from tables, finding, editing; accelerator tables; the registries.
#include "platform/ui/menu.h"

#include <map>
#include <tuple>

namespace {

// Only the span is kept, so a registered table must outlive every Load of its id.
std::map<int, std::span<const TMenuRecord>>& MenuRegistry() {
  static std::map<int, std::span<const TMenuRecord>> registry;
  return registry;
}

std::map<int, std::span<const TAccelRecord>>& AccelRegistry() {
  static std::map<int, std::span<const TAccelRecord>> registry;
  return registry;
}

// Fills `menu` from lines[next...] up to the end line of this level; returns the index after
// it (or the size when the table ends first).
std::size_t Fill(TMenu& menu, std::span<const TMenuRecord> lines, std::size_t next) {
  while (next < lines.size()) {
    const TMenuRecord& line = lines[next++];
    switch (line.line) {
      case TMenuLine::Item:
        menu.AppendMenu(line.text, line.id, line.state);
        break;
      case TMenuLine::Separator:
        menu.AppendSeparator();
        break;
      case TMenuLine::Popup: {
        TMenuPtr popup = TMenu::Create();
        // The nested level consumes its lines up to and including its End line, and returns the
        // index after that, so this level resumes after the pop-up.
        next = Fill(*popup, lines, next);
        menu.AppendPopup(line.text, popup);
        // AppendPopup always gives the pop-up state 0, so the record's state is set on the item
        // just appended.
        menu.Items().back().state = line.state;
        break;
      }
      case TMenuLine::End:
        return next;
    }
  }
  return next;
}

// Only these flags are stored. GetMenuState derives MF_POPUP and MF_SEPARATOR from the item's
// shape.
constexpr unsigned kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MFS_DEFAULT;

}  // namespace

// ---- building

TMenuPtr TMenu::Create() {
  return std::make_shared<TMenu>();
}

TMenuPtr TMenu::FromRecords(std::span<const TMenuRecord> lines) {
  TMenuPtr menu = Create();
  // The index Fill returns is dropped: an End line at the top level simply ends the menu.
  Fill(*menu, lines, 0);
  return menu;
}

TMenuPtr TMenu::Load(int resourceId) {
  auto it = MenuRegistry().find(resourceId);
  // Each Load builds a new menu tree from the records; the result is null when the id is not
  // registered.
  return it == MenuRegistry().end() ? nullptr : FromRecords(it->second);
}

// ---- finding

std::pair<TMenu*, int> TMenu::Locate(int item, unsigned how) {
  // By position, only this level is looked at. By command, the search goes depth first into the
  // pop-ups, and the first match wins. It returns the menu that holds the item, which may be a
  // sub-menu. A pop-up's own id is never compared.
  if (how & MF_BYPOSITION) {
    if (item < 0 || item >= GetMenuItemCount()) return {nullptr, -1};
    return {this, item};
  }
  for (int i = 0; i < GetMenuItemCount(); ++i) {
    TMenuItem& entry = items[i];
    if (entry.popup) {
      auto found = entry.popup->Locate(item, how);
      if (found.first) return found;
    } else if (!entry.separator && entry.id == item) {
      return {this, i};
    }
  }
  return {nullptr, -1};
}

std::pair<const TMenu*, int> TMenu::Locate(int item, unsigned how) const {
  return const_cast<TMenu*>(this)->Locate(item, how);
}

const TMenuItem* TMenu::GetItem(int item, unsigned how) const {
  auto [menu, position] = Locate(item, how);
  return menu ? &menu->items[position] : nullptr;
}

int TMenu::GetMenuItemID(int position) const {
  if (position < 0 || position >= GetMenuItemCount()) return -1;
  const TMenuItem& entry = items[position];
  // Pop-ups and out-of-range positions give -1; a separator gives its id 0.
  return entry.popup ? -1 : entry.id;
}

TMenuPtr TMenu::GetSubMenu(int position) const {
  if (position < 0 || position >= GetMenuItemCount()) return nullptr;
  return items[position].popup;
}

unsigned TMenu::GetMenuState(int item, unsigned how) const {
  const TMenuItem* entry = GetItem(item, how);
  if (!entry) return kNoMenuItem;
  return (entry->state & kStateBits) | (entry->popup ? MF_POPUP : 0) |
         (entry->separator ? MF_SEPARATOR : 0);
}

TStr TMenu::GetMenuString(int item, unsigned how) const {
  const TMenuItem* entry = GetItem(item, how);
  return entry ? entry->text : TStr();
}

// ---- inserting and removing

bool TMenu::Holds(const TMenu* menu) const {
  if (menu == this) return true;
  for (const TMenuItem& entry : items) {
    if (entry.popup && entry.popup->Holds(menu)) return true;
  }
  return false;
}

bool TMenu::Insert(int item, unsigned how, TMenuItem entry) {
  TMenu* menu = this;
  int position = GetMenuItemCount();
  // By position with an out-of-range item, as Append's -1, the entry goes at the end of this menu.
  // Otherwise it goes before the found item, in whichever menu holds it.
  if (!(how & MF_BYPOSITION) || (item >= 0 && item < GetMenuItemCount())) {
    std::tie(menu, position) = Locate(item, how);
    if (!menu) return false;
  }
  // A menu inside itself would have no end.
  if (entry.popup && entry.popup->Holds(menu)) return false;
  menu->items.insert(menu->items.begin() + position, std::move(entry));
  return true;
}

bool TMenu::InsertMenu(int item, unsigned how, const TStr& text, int id, unsigned state) {
  return Insert(item, how, TMenuItem{text, id, state & kStateBits, false, nullptr});
}

bool TMenu::InsertSeparator(int item, unsigned how) {
  return Insert(item, how, TMenuItem{TStr(), 0, 0, true, nullptr});
}

bool TMenu::InsertPopup(int item, unsigned how, const TStr& text, TMenuPtr popup) {
  if (!popup) return false;
  return Insert(item, how, TMenuItem{text, 0, 0, false, std::move(popup)});
}

void TMenu::AppendMenu(const TStr& text, int id, unsigned state) {
  InsertMenu(-1, MF_BYPOSITION, text, id, state);
}

void TMenu::AppendSeparator() {
  InsertSeparator(-1, MF_BYPOSITION);
}

void TMenu::AppendPopup(const TStr& text, TMenuPtr popup) {
  InsertPopup(-1, MF_BYPOSITION, text, std::move(popup));
}

TMenuPtr TMenu::RemoveMenu(int item, unsigned how) {
  auto [menu, position] = Locate(item, how);
  if (!menu) return nullptr;
  // The pop-up is returned to the caller and stays alive; a plain item gives null.
  TMenuPtr popup = std::move(menu->items[position].popup);
  menu->items.erase(menu->items.begin() + position);
  return popup;
}

bool TMenu::DeleteMenu(int item, unsigned how) {
  auto [menu, position] = Locate(item, how);
  if (!menu) return false;
  // Moved out first: dropping the pop-up may destroy menus, never this item's own vector.
  TMenuPtr popup = std::move(menu->items[position].popup);
  menu->items.erase(menu->items.begin() + position);
  return true;
}

// ---- changing items

bool TMenu::SetMenuItemText(int item, unsigned how, const TStr& text) {
  auto [menu, position] = Locate(item, how);
  if (!menu) return false;
  menu->items[position].text = text;
  return true;
}

bool TMenu::ModifyMenu(int item, unsigned how, const TStr& text, int id, unsigned state) {
  auto [menu, position] = Locate(item, how);
  if (!menu) return false;
  // The pop-up is moved out so it is released only when the function returns, after the item has
  // been overwritten as a plain command.
  TMenuPtr old = std::move(menu->items[position].popup);
  menu->items[position] = TMenuItem{text, id, state & kStateBits, false, nullptr};
  return true;
}

int TMenu::CheckMenuItem(int item, unsigned flags) {
  // `flags` carries both MF_BYPOSITION and the new MF_CHECKED. The result is the previous check
  // bit, or -1 when the item is not found.
  auto [menu, position] = Locate(item, flags);
  if (!menu) return -1;
  unsigned& state = menu->items[position].state;
  int previous = int(state & MF_CHECKED);
  state = (state & ~MF_CHECKED) | (flags & MF_CHECKED);
  return previous;
}

int TMenu::EnableMenuItem(int item, unsigned flags) {
  auto [menu, position] = Locate(item, flags);
  if (!menu) return -1;
  unsigned& state = menu->items[position].state;
  int previous = int(state & (MF_GRAYED | MF_DISABLED));
  // The result is the previous MF_GRAYED and MF_DISABLED bits; the new ones are taken from
  // `flags`.
  state = (state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return previous;
}

bool TMenu::SetDefaultItem(int item, unsigned how) {
  auto [menu, position] = Locate(item, how);
  if (!menu) return false;
  // The default flag is cleared only on the items of the same menu level, so each level keeps at
  // most one default.
  for (TMenuItem& entry : menu->items) entry.state &= ~MFS_DEFAULT;
  menu->items[position].state |= MFS_DEFAULT;
  return true;
}

bool TMenu::SetMenuState(int item, unsigned how, unsigned state) {
  auto [menu, position] = Locate(item, how);
  if (!menu) return false;
  // This replaces every stored state flag, not just the ones set in `state`.
  menu->items[position].state = state & kStateBits;
  return true;
}

// ---- enabler

TMenuItemEnabler::TMenuItemEnabler(TMenu& menu, int position)
    : TCommandEnabler(menu.GetMenuItemID(position)), menu(menu), position(position) {}

TMenuItem* TMenuItemEnabler::Item() {
  // The enabler keeps only a position, so it rechecks that the item there still has the command id
  // read at construction and is not a pop-up before changing it.
  if (position >= menu.GetMenuItemCount()) return nullptr;
  TMenuItem& item = menu.Items()[position];
  return item.id == GetId() && !item.popup ? &item : nullptr;
}

void TMenuItemEnabler::Enable(bool enable) {
  TCommandEnabler::Enable(enable);
  if (TMenuItem* item = Item()) {
    // Disabling sets MF_GRAYED only; enabling clears both MF_GRAYED and MF_DISABLED.
    item->state = (item->state & ~(MF_GRAYED | MF_DISABLED)) | (enable ? 0 : MF_GRAYED);
  }
}

void TMenuItemEnabler::SetText(const char* text) {
  TCommandEnabler::SetText(text);
  if (TMenuItem* item = Item()) item->text = text;
}

void TMenuItemEnabler::SetCheck(int state) {
  TCommandEnabler::SetCheck(state);
  if (TMenuItem* item = Item()) {
    item->state = (item->state & ~MF_CHECKED) | (state != 0 ? MF_CHECKED : 0);
  }
}

// ---- accelerators

TAccelTable::TAccelTable(std::span<const TAccelRecord> entries)
    : entries(entries.begin(), entries.end()) {}

std::unique_ptr<TAccelTable> TAccelTable::Load(int resourceId) {
  auto it = AccelRegistry().find(resourceId);
  if (it == AccelRegistry().end()) return nullptr;
  // The table copies the registered entries.
  return std::make_unique<TAccelTable>(it->second);
}

int TAccelTable::Translate(unsigned virtualKey, unsigned modifiers) const {
  constexpr unsigned kModifiers = FSHIFT | FCONTROL | FALT;
  for (const TAccelRecord& entry : entries) {
    // Shift, Ctrl and Alt must match exactly, and other flag bits are ignored. An entry for Ctrl+S
    // does not match Ctrl+Shift+S. The first matching entry wins, and 0 means none matched.
    if (entry.key == virtualKey && (entry.flags & kModifiers) == (modifiers & kModifiers)) {
      return entry.command;
    }
  }
  return 0;
}

// ---- registries

void RegisterMenuResources(std::span<const TMenuResource> menus) {
  // A later registration of the same id replaces the earlier one.
  for (const TMenuResource& menu : menus) MenuRegistry()[menu.id] = menu.lines;
}

void RegisterAccelResources(std::span<const TAccelResource> tables) {
  for (const TAccelResource& table : tables) AccelRegistry()[table.id] = table.entries;
}
