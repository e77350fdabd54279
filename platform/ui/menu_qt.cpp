// Toolkit menus built from menu data: pop-ups, context menus and menu bars.
#include "platform/ui/menu_qt.h"

#include <QAction>
#include <QFont>
#include <QKeyEvent>
#include <QString>

namespace {

QString ToQString(const TStr& text) {
  return QString::fromUtf8(text.CStr());
}

void ApplyState(QAction& action, unsigned state) {
  action.setEnabled((state & (MF_GRAYED | MF_DISABLED)) == 0);
  bool checked = (state & MF_CHECKED) != 0;
  action.setCheckable(checked);
  action.setChecked(checked);
  if (state & MFS_DEFAULT) {
    QFont font = action.font();
    font.setBold(true);
    action.setFont(font);
  }
}

// Deletes the sub-menus an earlier fill made; deferred, as one may still be closing.
void DropSubMenus(QMenu& target) {
  for (QMenu* sub : target.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
    sub->deleteLater();
  }
}

// Escape in a pop-up of a menu bar. The toolkit closes the pop-up and leaves the bar holding
// the keyboard with its title marked, as when the bar was entered with Alt: the window's keys
// (its accelerators, the note keys) would go to the bar until a click. A pop-up opened with the
// mouse while the keys were with the window gives them back to it instead; one opened from the
// bar's keyboard mode returns to the bar as usual.
class TEscapeToWindow : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) {
      return false;
    }
    auto* popup = static_cast<QMenu*>(watched);
    QWidget* bar = popup->parentWidget();
    if (!bar || bar->window()->focusWidget() == bar) return false;
    popup->close();
    return true;
  }
};

void ReturnEscapeToWindow(QMenu& barPopup) {
  static auto* filter = new TEscapeToWindow;  // lives as long as the toolkit
  barPopup.installEventFilter(filter);
}

}  // namespace

void FillQMenu(QMenu& target, const TMenuPtr& menu, const TMenuHooks& hooks) {
  target.clear();
  DropSubMenus(target);
  for (const TMenuItem& item : menu->Items()) {
    if (item.separator) {
      target.addSeparator();
    } else if (item.popup) {
      QMenu* sub = MakeQMenu(item.popup, hooks, &target);
      sub->setTitle(ToQString(item.text));
      ApplyState(*sub->menuAction(), item.state);
      target.addMenu(sub);
    } else {
      QAction* action = target.addAction(ToQString(item.text));
      action->setData(item.id);
      ApplyState(*action, item.state);
      if (hooks.command) {
        QObject::connect(action, &QAction::triggered,
                         [command = hooks.command, id = item.id] { command(id); });
      }
    }
  }
}

QMenu* MakeQMenu(const TMenuPtr& menu, const TMenuHooks& hooks, QWidget* parent) {
  auto* qmenu = new QMenu(parent);
  QObject::connect(qmenu, &QMenu::aboutToShow, qmenu, [qmenu, menu, hooks] {
    if (hooks.prepare) hooks.prepare(*menu);
    FillQMenu(*qmenu, menu, hooks);
  });
  return qmenu;
}

int ExecPopupMenu(const TMenuPtr& popup, const QPoint& screenPoint, const TMenuHooks& hooks,
                  QWidget* parent) {
  if (!popup) return 0;
  TMenuHooks noCommand{hooks.prepare, nullptr};
  QMenu* qmenu = MakeQMenu(popup, noCommand, parent);
  QAction* chosen = qmenu->exec(screenPoint);
  int id = chosen ? chosen->data().toInt() : 0;
  delete qmenu;
  return id;
}

// ---- menu bar

TMenuBarBinding::TMenuBarBinding(QMenuBar& bar, TMenuHooks hooks)
    : bar(bar), hooks(std::move(hooks)) {}

TMenuBarBinding::~TMenuBarBinding() {
  for (QMenu* popup : popups) popup->deleteLater();
}

void TMenuBarBinding::SetMenu(TMenuPtr replacement) {
  menu = std::move(replacement);
  Refresh();
}

void TMenuBarBinding::Refresh() {
  // Deferred: a command chosen from the bar may be what asks for this refresh.
  for (QAction* action : bar.actions()) {
    bar.removeAction(action);
    if (action->parent() == &bar) action->deleteLater();
  }
  for (QMenu* popup : popups) popup->deleteLater();
  popups.clear();
  if (!menu) return;
  for (const TMenuItem& item : menu->Items()) {
    if (item.separator) continue;
    if (item.popup) {
      QMenu* popup = MakeQMenu(item.popup, hooks, &bar);
      ReturnEscapeToWindow(*popup);
      popup->setTitle(ToQString(item.text));
      ApplyState(*popup->menuAction(), item.state);
      bar.addMenu(popup);
      popups.push_back(popup);
    } else {
      QAction* action = bar.addAction(ToQString(item.text));
      action->setData(item.id);
      ApplyState(*action, item.state);
      if (hooks.command) {
        QObject::connect(action, &QAction::triggered,
                         [command = hooks.command, id = item.id] { command(id); });
      }
    }
  }
}
