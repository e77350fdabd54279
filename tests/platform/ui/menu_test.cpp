// Menus built from tables and edited by command and position, pop-ups moved between menus,
// accelerator tables, and how the toolkit shows the data.
#include "platform/ui/menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <vector>

#include "platform/ui/menu_qt.h"
#include "tests/support/tstr_printer.h"
#include "tests/ui_test_main.h"

namespace {

// A small bar: "&File" with a nested "Recent" pop-up, and "&View".
// clang-format off
constexpr TMenuRecord kBar[] = {
    MenuPopup("&File"),
      MenuItem("&New", 1001),
      MenuItem("&Open...", 1002),
      MenuPopup("Recent"),
        MenuItem("one", 5000),
      MenuEnd(),
      MenuSeparator(),
      MenuItem("E&xit", 24310),
    MenuEnd(),
    MenuPopup("&View"),
      MenuItem("Show &Hints\tCtrl+H", 1018, kMenuChecked),
      MenuItem("&Grey", 1019, kMenuGrayed),
    MenuEnd(),
};
// clang-format on

constexpr TMenuRecord kRates[] = {
    MenuItem(" 22050 Hz", 1113),
    MenuItem(" 44100 Hz", 1106),
};

constexpr TMenuResource kMenus[] = {{91000, kBar}, {91001, kRates}};

constexpr TAccelRecord kAccels[] = {
    {FVIRTKEY | FCONTROL, 'Z', 1090},
    {FVIRTKEY | FCONTROL | FSHIFT, 'Z', 1091},
    {FVIRTKEY, 0x2E, 1095},  // Delete
    {FVIRTKEY, 0x60, 1005},  // numeric-pad 0
};
constexpr TAccelResource kAccelTables[] = {{91000, kAccels}};

// Each test gets a bar freshly built from kBar, so the later tests still see the five-item "&File"
// pop-up after the edit tests have changed their own copy.
class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both tables are registered again before every test, so the fixture does not depend on which
    // test runs first.
    RegisterMenuResources(kMenus);
    bar = TMenu::Load(91000);
    ASSERT_TRUE(bar);
    // The bar holds this pop-up object itself. Edits made through `bar` by command therefore show
    // up when reading `file` by position, and the other way round.
    file = bar->GetSubMenu(0);
  }
  TMenuPtr bar;
  TMenuPtr file;
};

TEST_F(MenuTest, BuiltFromTheTableWithNestingAndStates) {
  // An unregistered number builds nothing and returns null instead of an empty menu.
  EXPECT_EQ(TMenu::Load(4711), nullptr);
  ASSERT_EQ(bar->GetMenuItemCount(), 2);
  EXPECT_EQ(bar->GetMenuString(1, MF_BYPOSITION), "&View");
  EXPECT_EQ(bar->GetMenuItemID(0), -1);  // a pop-up
  // The five items are New, Open, the "Recent" pop-up, the separator and Exit; the nested "one"
  // belongs to "Recent", not to `file`.
  ASSERT_EQ(file->GetMenuItemCount(), 5);
  EXPECT_EQ(file->GetMenuItemID(1), 1002);
  EXPECT_EQ(file->GetMenuItemID(3), 0);  // separator
  // A position past the end also reads -1, the same as a pop-up, so -1 alone does not tell the two
  // apart.
  EXPECT_EQ(file->GetMenuItemID(9), -1);
  // By position, the state reports the kind of item: a separator or a pop-up rather than check or
  // grey bits.
  EXPECT_EQ(file->GetMenuState(3, MF_BYPOSITION), MF_SEPARATOR);
  EXPECT_EQ(file->GetMenuState(2, MF_BYPOSITION), MF_POPUP);
  // By command, pop-ups are searched depth first from the top.
  EXPECT_EQ(bar->GetMenuState(1018, MF_BYCOMMAND), MF_CHECKED);
  EXPECT_EQ(bar->GetMenuState(1019, MF_BYCOMMAND), MF_GRAYED);
  // Command 5000 sits two levels down (File, then Recent) and is still found starting from the
  // bar.
  EXPECT_EQ(bar->GetMenuString(5000, MF_BYCOMMAND), "one");
  EXPECT_EQ(bar->GetMenuState(4711, MF_BYCOMMAND), kNoMenuItem);
  EXPECT_EQ(bar->GetMenuString(4711, MF_BYCOMMAND), "");
}

TEST_F(MenuTest, EditsByCommandAndByPosition) {
  // Insert before a command (in the pop-up that holds it) and by position; -1 appends.
  EXPECT_TRUE(bar->InsertMenu(24310, MF_BYCOMMAND, "two", 5001));
  // By command, the search starts at the bar but inserts into "&File", which holds 24310. "two"
  // lands just before Exit, at position 4.
  EXPECT_EQ(file->GetMenuItemID(4), 5001);
  EXPECT_TRUE(file->InsertMenu(0, MF_BYPOSITION, "first", 900));
  EXPECT_TRUE(file->InsertMenu(-1, MF_BYPOSITION, "last", 901));
  // A position past the end (99 of 8) appends like -1. The pop-up now reads first, New, Open,
  // Recent, separator, two, Exit, last, separator, which gives the checks at 7 and 8.
  EXPECT_TRUE(file->InsertSeparator(99, MF_BYPOSITION));
  EXPECT_EQ(file->GetMenuItemID(0), 900);
  EXPECT_EQ(file->GetMenuItemID(7), 901);
  EXPECT_EQ(file->GetMenuState(8, MF_BYPOSITION), MF_SEPARATOR);
  // A command that is nowhere in the tree inserts nothing.
  EXPECT_FALSE(bar->InsertMenu(4711, MF_BYCOMMAND, "x", 1));

  // Deleting by command reaches into the pop-up, so "first" goes and "&New" is back at position 0
  // for the next line.
  EXPECT_TRUE(bar->DeleteMenu(900, MF_BYCOMMAND));
  EXPECT_TRUE(file->DeleteMenu(0, MF_BYPOSITION));  // "&New"
  EXPECT_EQ(file->GetMenuItemID(0), 1002);
  EXPECT_FALSE(bar->DeleteMenu(4711, MF_BYCOMMAND));
  EXPECT_FALSE(file->DeleteMenu(50, MF_BYPOSITION));

  EXPECT_TRUE(bar->SetMenuItemText(1018, MF_BYCOMMAND, "Hide &Hints\tCtrl+H"));
  EXPECT_EQ(bar->GetMenuString(1018, MF_BYCOMMAND), "Hide &Hints\tCtrl+H");
  // Modifying position 1 of the bar replaces the "&View" pop-up with a plain command 77, so its ID
  // is no longer -1.
  EXPECT_TRUE(bar->ModifyMenu(1, MF_BYPOSITION, "&Look", 77));
  EXPECT_EQ(bar->GetMenuItemID(1), 77);  // the whole item replaced, pop-up gone

  // CheckMenuItem returns the check state from before the change. The first call sees the
  // unchecked original, and the second sees the check the first one set.
  EXPECT_EQ(bar->CheckMenuItem(1002, MF_BYCOMMAND | MF_CHECKED), int(MF_UNCHECKED));
  EXPECT_EQ(bar->CheckMenuItem(1002, MF_BYCOMMAND | MF_UNCHECKED), int(MF_CHECKED));
  // -1 means the command was not found, which keeps it apart from the MF_UNCHECKED result.
  EXPECT_EQ(bar->CheckMenuItem(4711, MF_BYCOMMAND | MF_CHECKED), -1);
  // After the deletions above, position 0 of `file` is "&Open..." (1002), so greying by position
  // shows up when reading 1002 by command.
  EXPECT_EQ(file->EnableMenuItem(0, MF_BYPOSITION | MF_GRAYED), int(MF_ENABLED));
  EXPECT_EQ(bar->GetMenuState(1002, MF_BYCOMMAND), MF_GRAYED);
  EXPECT_EQ(file->EnableMenuItem(0, MF_BYPOSITION | MF_ENABLED), int(MF_GRAYED));
  // The check cleared at 197 and the grey cleared just now leave the item at state 0.
  EXPECT_EQ(bar->GetMenuState(1002, MF_BYCOMMAND), 0u);
}

TEST_F(MenuTest, OneDefaultItemPerMenu) {
  EXPECT_TRUE(bar->SetDefaultItem(1002, MF_BYCOMMAND));
  // Setting position 0 ("&New") as default takes the mark from 1002, which was set just before, so
  // 1002 reads 0 on the next line but one.
  EXPECT_TRUE(file->SetDefaultItem(0, MF_BYPOSITION));
  EXPECT_EQ(file->GetMenuState(0, MF_BYPOSITION), MFS_DEFAULT);
  EXPECT_EQ(file->GetMenuState(1, MF_BYPOSITION), 0u);
  // SetMenuState replaces the whole state, so the check and the default mark can be given
  // together.
  EXPECT_TRUE(bar->SetMenuState(1002, MF_BYCOMMAND, MF_CHECKED | MFS_DEFAULT));
  EXPECT_EQ(bar->GetMenuState(1002, MF_BYCOMMAND), MF_CHECKED | MFS_DEFAULT);
  EXPECT_FALSE(bar->SetDefaultItem(4711, MF_BYCOMMAND));
}

// A pop-up moves from one menu to another, or is shown in two at once, and lives while any
// holder keeps it.
TEST_F(MenuTest, PopupsMoveBetweenMenusAndLiveWhileHeld) {
  // kRates has no pop-up records, so it loads as one flat menu. `watch` follows its lifetime
  // without holding it.
  TMenuPtr rates = TMenu::Load(91001);
  std::weak_ptr<TMenu> watch = rates;
  TMenuPtr system = TMenu::Create();
  system->AppendMenu("Stop &Audio", 1005);
  system->AppendMenu("Pre&ferences", 1013);
  EXPECT_TRUE(system->InsertPopup(1, MF_BYPOSITION, "&Sample Rate", rates));
  // The bar now holds File, View and System. The by-command search finds 1106 three levels down.
  bar->AppendPopup("&System", system);
  EXPECT_EQ(bar->GetMenuString(1106, MF_BYCOMMAND), " 44100 Hz");
  EXPECT_EQ(bar->CheckMenuItem(1106, MF_BYCOMMAND | MF_CHECKED), int(MF_UNCHECKED));

  // Moved to the front of "&File".
  TMenuPtr moved = system->RemoveMenu(1, MF_BYPOSITION);
  // RemoveMenu hands back the pop-up object that was inserted, not a copy, so the pointers compare
  // equal.
  ASSERT_EQ(moved, rates);
  EXPECT_EQ(system->GetMenuItemCount(), 2);
  file->InsertPopup(0, MF_BYPOSITION, "&Sample Rate", moved);
  EXPECT_EQ(file->GetSubMenu(0), rates);
  // The check set at 226 through the bar is stored in the pop-up itself, so it survives the move.
  EXPECT_EQ(rates->GetMenuState(1106, MF_BYCOMMAND), MF_CHECKED);  // state travels along

  // Shared: shown in a second menu too.
  TMenuPtr context = TMenu::Create();
  // `rates` is now held by both `file` (position 0) and `context`.
  context->AppendPopup("Rates", rates);
  moved.reset();
  // With the test's own pointers dropped, only the two menus keep the pop-up alive.
  rates.reset();
  EXPECT_FALSE(watch.expired());
  // Taking it out of "&File" leaves `context` as the last holder.
  EXPECT_TRUE(file->DeleteMenu(0, MF_BYPOSITION));
  EXPECT_FALSE(watch.expired());
  // The returned pointer and the locked one are temporaries that die at the end of this statement,
  // which frees the pop-up before the next check.
  EXPECT_EQ(context->RemoveMenu(0, MF_BYPOSITION), watch.lock());
  EXPECT_TRUE(watch.expired());
  // Position 0 of the now empty `context` gives null.
  EXPECT_EQ(context->RemoveMenu(0, MF_BYPOSITION), nullptr);
  EXPECT_FALSE(bar->InsertPopup(0, MF_BYPOSITION, "none", nullptr));
  // A pop-up never goes into itself, directly or deeper down.
  EXPECT_FALSE(file->InsertPopup(0, MF_BYPOSITION, "self", file));
  // Command 5000 lies inside `file` (under Recent), so inserting `file` there would put it inside
  // itself.
  EXPECT_FALSE(bar->InsertPopup(5000, MF_BYCOMMAND, "loop", file));
  TMenuPtr recent = file->GetSubMenu(2);
  // `recent` is inside `file`, which is inside `bar`, so this insert would close a loop.
  EXPECT_FALSE(recent->InsertPopup(-1, MF_BYPOSITION, "loop", bar));
  // The refused inserts leave "Recent" with only "one".
  EXPECT_EQ(recent->GetMenuItemCount(), 1);
}

TEST_F(MenuTest, EnablerSetsTheItemItAsksFor) {
  TMenuPtr view = bar->GetSubMenu(1);
  // The enabler names its item by position; position 0 of "&View" is command 1018, which starts
  // checked.
  TMenuItemEnabler checked(*view, 0);
  EXPECT_EQ(checked.GetId(), 1018);
  checked.SetCheck(0);
  checked.SetText("Hide &Hints\tCtrl+H");
  TMenuItemEnabler grey(*view, 1);
  // Enabling the greyed 1019 counts as handled and clears its grey in the menu data.
  grey.Enable(true);
  EXPECT_TRUE(grey.WasHandled());
  EXPECT_EQ(view->GetMenuState(0, MF_BYPOSITION), 0u);
  EXPECT_EQ(view->GetMenuString(0, MF_BYPOSITION), "Hide &Hints\tCtrl+H");
  EXPECT_EQ(view->GetMenuState(1, MF_BYPOSITION), 0u);
  grey.Enable(false);
  EXPECT_EQ(view->GetMenuState(1, MF_BYPOSITION), MF_GRAYED);
  // An item that went away under the enabler is left alone.
  view->DeleteMenu(1, MF_BYPOSITION);
  // `grey` still names position 1, which no longer exists after the delete. Enable changes nothing
  // and adds no item.
  grey.Enable(true);
  EXPECT_EQ(view->GetMenuItemCount(), 1);
}

TEST(AccelTableTest, TranslatesExactModifierSets) {
  RegisterAccelResources(kAccelTables);
  EXPECT_EQ(TAccelTable::Load(4711), nullptr);
  std::unique_ptr<TAccelTable> table = TAccelTable::Load(91000);
  ASSERT_TRUE(table);
  struct TCase {
    unsigned key;
    unsigned modifiers;
    int command;
  };
  // A key matches only when the modifier set equals the entry's. Missing Ctrl, extra Alt or extra
  // Shift all give 0.
  const TCase cases[] = {
      {'Z', FCONTROL, 1090}, {'Z', FCONTROL | FSHIFT, 1091},
      {'Z', 0, 0},           {'Z', FCONTROL | FALT, 0},
      {0x2E, 0, 1095},       {0x2E, FSHIFT, 0},
      {0x60, 0, 1005},       {'Y', FCONTROL, 0},
  };
  for (const TCase& c : cases) {
    // The key and modifier values are printed so that a failure names its case.
    EXPECT_EQ(table->Translate(c.key, c.modifiers), c.command) << c.key << " " << c.modifiers;
  }
}

// ---- on screen

std::vector<QAction*> Shown(QMenu& menu) {
  // Emitting aboutToShow makes the menu rebuild its actions as it would on opening, without
  // putting anything on screen.
  emit menu.aboutToShow();
  QList<QAction*> actions = menu.actions();
  return std::vector<QAction*>(actions.begin(), actions.end());
}

TEST_F(MenuTest, PopupIsBuiltFromTheDataEachTimeItOpens) {
  std::vector<int> chosen;
  int prepared = 0;
  // The first hook gets each pop-up as it is about to open, and the second gets the command the
  // user chose.
  TMenuHooks hooks{[&](TMenu& popup) {
                     ++prepared;
                     for (int i = 0; i < popup.GetMenuItemCount(); ++i) {
                       TMenuItemEnabler ce(popup, i);
                       // The hook changes the menu data before the actions are built, so the grey
                       // shows on "&Open..." in the same opening.
                       if (ce.GetId() == 1002) ce.Enable(false);
                     }
                   },
                   [&](int id) { chosen.push_back(id); }};
  // The default item shows bold, as checked at 322.
  file->SetDefaultItem(1001, MF_BYCOMMAND);
  std::unique_ptr<QMenu> menu(MakeQMenu(file, hooks));
  std::vector<QAction*> actions = Shown(*menu);
  EXPECT_EQ(prepared, 1);
  ASSERT_EQ(actions.size(), 5u);
  EXPECT_EQ(actions[0]->text(), QStringLiteral("&New"));
  EXPECT_TRUE(actions[0]->font().bold());
  EXPECT_FALSE(actions[1]->font().bold());
  EXPECT_FALSE(actions[1]->isEnabled());  // greyed by the enabler
  ASSERT_NE(actions[2]->menu(), nullptr);
  EXPECT_EQ(actions[2]->text(), QStringLiteral("Recent"));
  EXPECT_TRUE(actions[3]->isSeparator());
  actions[4]->trigger();
  // Triggering an action passes its command number to the second hook.
  EXPECT_EQ(chosen, std::vector<int>{24310});

  // Edits show at the next opening; sub-menus build when they open.
  file->DeleteMenu(0, MF_BYPOSITION);
  // 4999 goes into "Recent" just before 5000, so that sub-menu now holds two items.
  bar->InsertMenu(5000, MF_BYCOMMAND, "zero", 4999);
  actions = Shown(*menu);
  ASSERT_EQ(actions.size(), 4u);
  EXPECT_EQ(actions[0]->text(), QStringLiteral("&Open..."));
  // Opening the "Recent" sub-menu builds its actions and runs the prepare hook for it too.
  // Together with two openings of `file`, that makes 3.
  std::vector<QAction*> recent = Shown(*actions[1]->menu());
  ASSERT_EQ(recent.size(), 2u);
  recent[0]->trigger();
  EXPECT_EQ(chosen.back(), 4999);
  EXPECT_EQ(prepared, 3);  // the sub-menu ran the hook too
  SaveScreenshot(menu->grab().toImage(), QStringLiteral("menu_popup"));

  TMenuPtr view = bar->GetSubMenu(1);
  // With empty hooks, nothing is prepared or dispatched; the shown state comes from the data
  // alone.
  std::unique_ptr<QMenu> viewMenu(MakeQMenu(view, {}));
  actions = Shown(*viewMenu);
  EXPECT_TRUE(actions[0]->isChecked());
  // 1019 starts greyed in kBar, so its action is disabled.
  EXPECT_FALSE(actions[1]->isEnabled());
}

// A context menu returns the chosen command instead of dispatching it; its default item is
// bold.
TEST_F(MenuTest, ContextMenuReturnsTheChosenCommand) {
  TMenuPtr context = TMenu::Create();
  context->AppendMenu("&Mute", 401);
  context->AppendMenu("&Structure", 407);
  context->AppendMenu("Pr&operties", 409);
  // Position 1 ("&Structure") becomes the default, which the timer below checks as the only bold
  // action.
  context->SetDefaultItem(407, MF_BYCOMMAND);
  bool boldDefault = false;
  int commands = 0;
  // A zero-delay timer fires inside the nested loop of ExecPopupMenu, while the pop-up is the
  // active popup widget.
  QTimer::singleShot(0, [&] {
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    QList<QAction*> actions = popup->actions();
    boldDefault = actions[1]->font().bold() && !actions[0]->font().bold();
    SaveScreenshot(popup->grab().toImage(), QStringLiteral("menu_context_default_bold"));
    // Making "Pr&operties" active and pressing Return chooses it, so ExecPopupMenu returns 409.
    popup->setActiveAction(actions[2]);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(popup, &enter);
  });
  // ExecPopupMenu blocks until the pop-up closes. The command hook is given but is never called,
  // because the choice is returned instead.
  int id = ExecPopupMenu(context, QPoint(100, 100), {nullptr, [&](int) { ++commands; }});
  EXPECT_EQ(id, 409);
  EXPECT_TRUE(boldDefault);
  EXPECT_EQ(commands, 0);

  // Closing the pop-up without a choice makes ExecPopupMenu return 0.
  QTimer::singleShot(0, [] {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  });
  EXPECT_EQ(ExecPopupMenu(context, QPoint(100, 100), {}), 0);
  // A null menu also gives 0.
  EXPECT_EQ(ExecPopupMenu(nullptr, QPoint(100, 100), {}), 0);
}

TEST_F(MenuTest, MenuBarShowsTheTopLevelAndRefreshes) {
  QMenuBar qbar;
  std::vector<int> chosen;
  TMenuBarBinding binding(qbar, {nullptr, [&](int id) { chosen.push_back(id); }});
  // SetMenu builds one title per top-level item, with each pop-up title carrying a sub-menu.
  binding.SetMenu(bar);
  QList<QAction*> titles = qbar.actions();
  ASSERT_EQ(titles.size(), 2);
  EXPECT_EQ(titles[0]->text(), QStringLiteral("&File"));
  ASSERT_NE(titles[0]->menu(), nullptr);

  bar->SetMenuItemText(1, MF_BYPOSITION, "&Look");
  bar->AppendMenu("&Help", 1020);
  bar->EnableMenuItem(0, MF_BYPOSITION | MF_GRAYED);
  // Edits to the menu data reach the bar only when Refresh is called.
  binding.Refresh();
  titles = qbar.actions();
  ASSERT_EQ(titles.size(), 3);
  EXPECT_EQ(titles[1]->text(), QStringLiteral("&Look"));
  EXPECT_FALSE(titles[0]->isEnabled());
  // "&Help" is a plain command on the bar itself, so triggering its title dispatches 1020
  // directly.
  titles[2]->trigger();
  EXPECT_EQ(chosen, std::vector<int>{1020});
  // "&Look" only had its text changed at 393; it is still the View pop-up, whose first item is
  // 1018.
  std::vector<QAction*> items = Shown(*titles[1]->menu());
  items[0]->trigger();
  EXPECT_EQ(chosen.back(), 1018);

  // A null menu empties the bar.
  binding.SetMenu(nullptr);
  EXPECT_TRUE(qbar.actions().isEmpty());
}

}  // namespace
