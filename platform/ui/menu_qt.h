// Menus on screen, private to platform/ui: a frame's menu bar and a window's context menus.
//
// The toolkit's menus are built from the menu data (platform/ui/menu.h) each time a pop-up is
// about to open, right after the owner's `prepare` hook has run the command enablers over that
// pop-up's items; so data edited at any time shows at the next opening. Items carry their
// command ids; choosing one calls the owner's `command` hook (menu bars) or is returned to the
// caller (context menus). Default items are drawn bold; text after a tab shows right-aligned
// as the item's key; no toolkit shortcut is made (accelerators are the frame's own).
#pragma once

#include <QMenu>
#include <QMenuBar>
#include <QPoint>
#include <functional>
#include <vector>

#include "platform/ui/menu.h"

struct TMenuHooks {
  // Runs before a pop-up opens, with that pop-up's data (set item states through it).
  std::function<void(TMenu& popup)> prepare;
  // Runs when an item is chosen, with its command id.
  std::function<void(int id)> command;
};

// A toolkit pop-up showing `menu`, rebuilt from it each time it is about to show. `parent`
// owns the pop-up (null: the caller deletes it).
QMenu* MakeQMenu(const TMenuPtr& menu, const TMenuHooks& hooks, QWidget* parent = nullptr);

// Replaces the actions of `target` by the items of `menu` (one level; sub-menus fill when they
// open). Used by MakeQMenu; exposed for tests and custom pop-ups.
void FillQMenu(QMenu& target, const TMenuPtr& menu, const TMenuHooks& hooks);

// Shows `popup` as a context menu at the screen point and waits until it closes. Returns the
// command id of the chosen item, 0 when none was chosen. The `command` hook is not called:
// the caller dispatches the returned id.
int ExecPopupMenu(const TMenuPtr& popup, const QPoint& screenPoint, const TMenuHooks& hooks,
                  QWidget* parent = nullptr);

// Keeps a toolkit menu bar showing a menu's top level: one title per pop-up (and a plain
// entry per top-level command item).
class TMenuBarBinding {
 public:
  // `bar` must outlive the binding.
  TMenuBarBinding(QMenuBar& bar, TMenuHooks hooks);
  ~TMenuBarBinding();
  TMenuBarBinding(const TMenuBarBinding&) = delete;
  TMenuBarBinding& operator=(const TMenuBarBinding&) = delete;

  // Shows `menu` (null: an empty bar).
  void SetMenu(TMenuPtr menu);
  const TMenuPtr& GetMenu() const { return menu; }
  // Rebuilds the bar's titles from the data (after top-level edits: the frame's redraw of its
  // menu bar).
  void Refresh();

 private:
  QMenuBar& bar;
  TMenuHooks hooks;
  TMenuPtr menu;
  std::vector<QMenu*> popups;  // the bar's current pop-ups, deleted on rebuild
};
