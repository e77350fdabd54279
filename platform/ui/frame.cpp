// The frame window: client window, menu bar, accelerators and icon.
#include "platform/ui/frame.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QMenuBar>
#include <QPixmap>
#include <algorithm>
#include <functional>

#include "platform/ui/decorated_frame.h"

#include "platform/ui/frame_qt.h"
#include "platform/ui/gdi_qt.h"
#include "platform/ui/menu_qt.h"
#include "platform/ui/window_qt.h"

TFrameWindow::TFrameWindow() {
  Attr.Style = WS_OVERLAPPEDWINDOW;
}

TFrameWindow::TFrameWindow(TWindow* parentWindow, const char* caption, TWindow* clientWindow)
    : TFrameWindow() {
  Init(parentWindow, caption, clientWindow);
}

TFrameWindow::~TFrameWindow() {
  DestroyHandle();
}

void TFrameWindow::Init(TWindow* parentWindow, const char* caption, TWindow* clientWindow) {
  TWindow::Init(parentWindow, caption);
  if (clientWindow) SetClientWindow(clientWindow);
}

TWindowWidget* TFrameWindow::CreateWidget(QWidget* parentWidget) {
  return new TFrameWidget(this, parentWidget, WindowFlagsFor(Attr));
}

// ---- TFrameWidget

void TFrameWidget::ShowMenu(const TMenuPtr& menu, const std::function<TMenuHooks()>& makeHooks) {
  if (!menu && !menuBar) return;
  if (!menuBar) {
    menuBar = new QMenuBar(this);
    menuBar->setNativeMenuBar(false);
    menuBar->show();
  }
  if (!binding) binding = std::make_unique<TMenuBarBinding>(*menuBar, makeHooks());
  binding->SetMenu(menu);
  FitBars();
  LayoutArea();
}

void TFrameWidget::RefreshMenu() {
  if (binding) binding->Refresh();
  LayoutArea();
}

void TFrameWidget::AddBar(QWidget* bar, bool top) {
  bars.push_back({bar, top});
  FitBars();
  LayoutArea();
}

namespace {

// The least height of the client area of a frame the user can resize.
constexpr int kLeastClientHeight = 48;
// What a window manager's title bar holds beside the caption (icon, buttons, margins), in
// lines of the title font.
constexpr int kTitleBarExtraLines = 6;

// A frame with a caption but no sizing border cannot be resized by the user.
bool IsFixedFrame(const TWindowAttr& attr) {
  return (attr.Style & WS_CAPTION) == WS_CAPTION && !(attr.Style & WS_THICKFRAME);
}

// The width a title bar needs to show `title` whole.
int CaptionWidth(const QString& title) {
  QFont font = QApplication::font();
  font.setBold(true);
  const QFontMetrics metrics(font);
  return metrics.horizontalAdvance(title) + kTitleBarExtraLines * metrics.height();
}

}  // namespace

// A window is at least as wide as its menu and its widest bar and as high as its menu and
// bars, so that no gadget is cut off (a window sized only by its bars gives no size of its
// own). One the user can resize keeps some client area as its least size, so that it never
// shrinks to a strip; one the user cannot resize is as wide as its caption needs, and exactly
// as high as its menu and bars when its attributes give it no size.
void TFrameWidget::FitBars() {
  if (!isWindow()) return;
  const QMargins reserved = ReservedMargins();
  QSize least(menuBar ? menuBar->sizeHint().width() : 0, reserved.top() + reserved.bottom());
  for (const TBarPlace& place : bars) {
    if (place.bar) least.setWidth(std::max(least.width(), place.bar->sizeHint().width()));
  }
  const TWindow* window = Owner();
  if (!window || !IsFixedFrame(window->Attr)) {
    setMinimumSize(least + QSize(0, kLeastClientHeight));
    resize(size().expandedTo(minimumSize()));
    return;
  }
  least.setWidth(std::max(least.width(), CaptionWidth(windowTitle())));
  const bool sizedByBars = window->Attr.W <= 0 || window->Attr.H <= 0;
  setFixedSize(sizedByBars ? least : size().expandedTo(least));
}

QWidget* TFrameWidget::ParentWidgetFor(const TWindow& child) {
  return dynamic_cast<const TControlBar*>(&child) ? this : TWindowWidget::ParentWidgetFor(child);
}

int TFrameWidget::BarHeight(bool top) const {
  int height = 0;
  for (const TBarPlace& place : bars) {
    if (place.bar && place.top == top) height += place.bar->sizeHint().height();
  }
  return height;
}

QMargins TFrameWidget::ReservedMargins() const {
  int menuHeight = menuBar ? menuBar->sizeHint().height() : 0;
  return QMargins(0, menuHeight + BarHeight(true), 0, BarHeight(false));
}

void TFrameWidget::LayoutReserved(const QRect& inside) {
  int top = inside.top();
  if (menuBar) {
    menuBar->setGeometry(inside.left(), top, inside.width(), menuBar->sizeHint().height());
    top += menuBar->sizeHint().height();
  }
  int bottom = inside.bottom() + 1 - BarHeight(false);
  for (const TBarPlace& place : bars) {
    if (!place.bar) continue;
    int height = place.bar->sizeHint().height();
    int& y = place.top ? top : bottom;
    place.bar->setGeometry(inside.left(), y, inside.width(), height);
    y += height;
  }
}

void TFrameWindow::SetupWindow() {
  TWindow::SetupWindow();
  ShowMenu();
  if (iconId) SetIconResource(iconId);
  FitClient();
}

TWindow* TFrameWindow::SetClientWindow(TWindow* newClient) {
  TWindow* old = client;
  client = newClient;
  if (client) {
    client->Attr.Style = (client->Attr.Style | WS_CHILD | WS_VISIBLE) & ~WS_POPUP;
    client->SetParent(this);
    if (GetHandle() && !client->GetHandle()) client->Create();
    FitClient();
  }
  return old;
}

void TFrameWindow::FitClient() {
  if (client && GetHandle()) client->MoveWindow(GetClientRect());
}

void TFrameWindow::EvSetFocus() {
  TWindow::EvSetFocus();
  if (client && client->GetHandle()) client->SetFocus();
}

void TFrameWindow::EvSize(unsigned sizeType, const TSize& size) {
  TWindow::EvSize(sizeType, size);
  FitClient();
}

bool TFrameWindow::AssignMenu(int resourceId) {
  TMenuPtr loaded = TMenu::Load(resourceId);
  if (!loaded) return false;
  SetMenu(loaded);
  return true;
}

void TFrameWindow::SetMenu(TMenuPtr newMenu) {
  menu = std::move(newMenu);
  ShowMenu();
}

void TFrameWindow::ShowMenu() {
  auto* frameWidget = static_cast<TFrameWidget*>(GetWidget());
  if (!frameWidget) return;
  frameWidget->ShowMenu(menu, [this] {
    TMenuHooks hooks;
    hooks.prepare = [this](TMenu& popup) { EnableMenuItems(popup); };
    hooks.command = [this](int id) { RouteCommand(id); };
    return hooks;
  });
}

void TFrameWindow::DrawMenuBar() {
  if (auto* frameWidget = static_cast<TFrameWidget*>(GetWidget())) frameWidget->RefreshMenu();
}

bool TFrameWindow::LoadAccelerators(int resourceId) {
  accelerators = TAccelTable::Load(resourceId);
  SetAccelTable(accelerators.get());
  return accelerators != nullptr;
}

bool TFrameWindow::SetIconResource(int resourceId) {
  iconId = resourceId;
  if (!GetWidget()) return true;
  TIcon icon;
  if (!icon.LoadResource(StrPrintf("%d", resourceId))) return false;
  GetWidget()->setWindowIcon(QIcon(QPixmap::fromImage(icon.Impl().image)));
  return true;
}
