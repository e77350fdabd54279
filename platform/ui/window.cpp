// TWindow: life cycle, placement, repainting, focus, messages and command routing.
#include "platform/ui/window.h"

#include <QApplication>
#include <QPalette>
#include <QScrollBar>
#include <algorithm>

#include "platform/ui/application.h"
#include "platform/ui/draw_context_qt.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_qt.h"
#include "platform/ui/window_qt.h"

namespace {

// True when a handler of this window or of any window below it is running; the walk covers child
// objects whether or not they have a handle.
bool SubtreeBusy(const TWindow& window) {
  if (window.IsBusy()) return true;
  for (const TWindow* child : window.GetChildren()) {
    if (SubtreeBusy(*child)) return true;
  }
  return false;
}

// Maps the input's key-state flags to the accelerator modifier bits; Alt comes from the key data,
// Shift and Control from the flags.
unsigned AccelModifiers(const TInputEvent& input) {
  unsigned modifiers = 0;
  if (input.Flags & MK_SHIFT) modifiers |= FSHIFT;
  if (input.Flags & MK_CONTROL) modifiers |= FCONTROL;
  if (input.KeyData & KD_ALT) modifiers |= FALT;
  return modifiers;
}

}  // namespace

// --- Construction and life cycle -----------------------------------------------------------

TWindow::TWindow() = default;

// Goes through Init, the same path that classes inheriting TWindow virtually take from their own
// constructors.
TWindow::TWindow(TWindow* parentWindow, const char* caption) {
  Init(parentWindow, caption);
}

void TWindow::Init(TWindow* parentWindow, const char* caption) {
  if (caption) title = caption;
  // Only the first call with a parent joins a child list; a window that already has a parent keeps
  // it.
  if (parentWindow && !parent) SetParent(parentWindow);
}

void TWindow::SetParent(TWindow* newParent) {
  // Returning on the same parent keeps a window from being appended to the child list twice.
  if (newParent == parent) return;
  if (parent) {
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent = newParent;
  if (parent) parent->children.push_back(this);
}

TWindow::~TWindow() {
  // Set first, so a ShutDownWindow or DeleteWhenIdle reached during the destruction does not
  // delete this object a second time.
  deleting = true;
  DestroyHandle();
  while (!children.empty()) delete children.back();  // each leaves the list itself
  // Runs after the children are gone; each child's destructor removed itself from this list
  // through the same call, which is what lets the loop above end.
  SetParent(nullptr);
}

TWindow* TWindow::FromHandle(THandle handle) {
  return THandleTable::Get().Lookup(handle);
}

bool TWindow::IsDescendantOf(const TWindow* ancestor) const {
  for (const TWindow* w = this; w; w = w->parent) {
    if (w == ancestor) return true;
  }
  return false;
}

bool TWindow::Create() {
  // An existing handle is success; a top-level window gets a null parent widget, while a child
  // whose parent has no widget is refused.
  if (widget) return true;
  QWidget* parentWidget = nullptr;
  if (parent && parent->widget) {
    parentWidget = parent->widget->ParentWidgetFor(*this);
  } else if (!IsTopLevel()) {
    return false;  // a child window needs its parent's handle
  }
  TWindowWidget* made = CreateWidget(parentWidget);
  if (!made) return false;
  THandle acquired = THandleTable::Get().Acquire(this);
  // The widget is thrown away when no handle can be had, so no window is left with a widget but
  // handle 0.
  if (!acquired) {
    made->Detach();
    delete made;
    return false;
  }
  widget = made;
  handle = acquired;
  postRunning = postAgain = 0;
  TWindowBridge::ApplyAttributes(*this);
  SetupWindow();
  // The widget is checked again because SetupWindow may already have destroyed the handle; Create
  // then returns false.
  if (widget && (Attr.Style & WS_VISIBLE)) widget->show();
  return widget != nullptr;
}

TWindowWidget* TWindow::CreateWidget(QWidget* parentWidget) {
  // An inner widget is asked for when the window has scroll bars or draws its own thin border,
  // e.g. WS_BORDER alone, but not WS_CAPTION, which includes the WS_BORDER bit.
  bool inner = (Attr.Style & (WS_HSCROLL | WS_VSCROLL)) || HasThinBorder(Attr.Style);
  return new TWindowWidget(this, parentWidget, WindowFlagsFor(Attr), inner);
}

void TWindow::SetupWindow() {
  // Iterates over a copy so children joining or leaving the list meanwhile do not disturb the
  // loop; top-level children are left to their own Create.
  for (TWindow* child : std::vector<TWindow*>(children)) {
    if (!child->IsTopLevel() && !child->widget) child->Create();
  }
}

void TWindow::DestroyHandle(int) {
  if (!widget) return;
  // CleanupWindow runs while this window and its children still have their handles; the children
  // lose theirs before this window does.
  CleanupWindow();
  for (TWindow* child : std::vector<TWindow*>(children)) child->DestroyHandle();
  if (!widget) return;  // the clean-up destroyed it already
  ReleaseCapture();
  // The widget is detached and hidden, then deleted later by the event loop rather than at once;
  // the application hears when its main window goes.
  TWindowWidget* gone = widget;
  TWindowBridge::WidgetGone(*this);
  gone->Detach();
  gone->hide();
  gone->deleteLater();
  TApplication* app = TApplication::Current();
  if (app && app->GetMainWindow() == this) app->MainWindowDestroyed();
}

void TWindow::ShutDownWindow() {
  // Returns during the destructor; otherwise the handle goes first and the object is deleted now,
  // or marked so DeleteWhenIdle deletes it when the subtree is idle.
  if (deleting) return;
  DestroyHandle();
  if (SubtreeBusy(*this)) {
    pendingDelete = true;
    return;
  }
  delete this;
}

void TWindow::DeleteWhenIdle() {
  // The outermost window that waits for deletion goes once nothing below it is busy; deleting
  // it takes the waiting windows below it along.
  TWindow* victim = nullptr;
  for (TWindow* w = this; w; w = w->parent) {
    if (w->pendingDelete) victim = w;
  }
  // The deleting check keeps an object already inside its destructor from being deleted again.
  if (victim && !victim->deleting && !SubtreeBusy(*victim)) delete victim;
}

void TWindow::CloseWindow(int retVal) {
  if (CanClose()) DestroyHandle(retVal);
}

void TWindow::Paint(IDrawContext&, bool, TRect&) {}

bool TWindow::PreProcessMsg(const TInputEvent& input) {
  // Only key presses are translated, and only when this window has a table; an id of 0 means no
  // entry matched.
  if (!accelTable || input.Kind != TInputKind::KeyDown) return false;
  int id = accelTable->Translate(input.Key, AccelModifiers(input));
  if (id == 0) return false;
  TCommandEnabler enabler(id);
  RouteCommandEnable(enabler);
  if (enabler.IsEnabled()) RouteCommand(id);
  // The key is taken even when the enabler disables the command, so no handler sees a key bound to
  // a disabled command.
  return true;
}

// --- The default handlers -----------------------------------------------------------------

void TWindow::EvLButtonDown(const TPoint&) {}
void TWindow::EvLButtonUp(const TPoint&) {}
void TWindow::EvLButtonDblClk(const TPoint&) {}
void TWindow::EvRButtonDown(const TPoint&) {}
void TWindow::EvRButtonUp(const TPoint& point) {
  // The release point is converted from client to screen coordinates, the form EvContextMenu
  // expects.
  EvContextMenu(ClientToScreen(point));
}
void TWindow::EvMButtonDown(const TPoint&) {}
void TWindow::EvMButtonUp(const TPoint&) {}
void TWindow::EvMouseMove(const TPoint&) {}
void TWindow::EvKeyDown(unsigned, std::uint32_t) {}
void TWindow::EvKeyUp(unsigned, std::uint32_t) {}
void TWindow::EvSize(unsigned, const TSize&) {}
void TWindow::EvSetFocus() {}
void TWindow::EvKillFocus() {}
void TWindow::EvHScroll(int, int) {}
void TWindow::EvVScroll(int, int) {}
void TWindow::EvClose() {
  CloseWindow();
}

void TWindow::EvContextMenu(const TPoint& screenPoint) {
  if (!contextPopup) return;
  // The pop-up waits until it closes, and the window may lose its handle meanwhile; the command is
  // routed only while the stored handle still names this window.
  THandle self = handle;
  int id = TrackPopupMenu(contextPopup, screenPoint);
  if (id != 0 && FromHandle(self) == this) RouteCommand(id);
}

int TWindow::TrackPopupMenu(const TMenuPtr& popup, const TPoint& screenPoint) {
  if (!popup || !widget) return 0;
  TMenuHooks hooks;
  // The prepare hook runs this window's enablers over the pop-up's items before it opens; no
  // pop-up or no widget gives 0.
  hooks.prepare = [this](TMenu& items) { EnableMenuItems(items); };
  return ExecPopupMenu(popup, QPoint(screenPoint.x, screenPoint.y), hooks, widget);
}

void TWindow::EnableMenuItems(TMenu& popup) {
  for (int i = 0; i < popup.GetMenuItemCount(); ++i) {
    // Items with an id of zero or below get no enabler.
    if (popup.GetMenuItemID(i) <= 0) continue;
    TMenuItemEnabler enabler(popup, i);
    RouteCommandEnable(enabler);
  }
}

// --- Appearance and placement ----------------------------------------------------------------

void TWindow::SetCaption(const TStr& caption) {
  title = caption;
  if (widget) widget->setWindowTitle(QString::fromUtf8(caption.CStr()));
}

void TWindow::Show(int cmdShow) {
  // WS_VISIBLE is kept in step with the request, so a window without a handle appears or stays
  // hidden when Create makes it.
  if (cmdShow == SW_HIDE) {
    Attr.Style &= ~WS_VISIBLE;
  } else {
    Attr.Style |= WS_VISIBLE;
  }
  if (widget) TWindowBridge::ShowWidget(*widget, cmdShow);
}

bool TWindow::IsVisible() const {
  return widget ? widget->isVisible() : false;
}

void TWindow::MoveWindow(const TRect& rect, bool repaint) {
  // SWP_NOZORDER makes the TZOrder::Top argument irrelevant; the rectangle becomes position and
  // size.
  SetWindowPos(TZOrder::Top, rect.left, rect.top, rect.Width(), rect.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

void TWindow::SetWindowPos(TZOrder after, int x, int y, int w, int h, unsigned flags) {
  // Attr follows every change even without a handle; only TopMost and NoTopMost touch
  // WS_EX_TOPMOST, Top and Bottom reach only the widget.
  if (!(flags & SWP_NOMOVE)) {
    Attr.X = x;
    Attr.Y = y;
  }
  if (!(flags & SWP_NOSIZE)) {
    Attr.W = w;
    Attr.H = h;
  }
  if (!(flags & SWP_NOZORDER) && (after == TZOrder::TopMost || after == TZOrder::NoTopMost)) {
    if (after == TZOrder::TopMost) {
      Attr.ExStyle |= WS_EX_TOPMOST;
    } else {
      Attr.ExStyle &= ~WS_EX_TOPMOST;
    }
  }
  if (flags & SWP_SHOWWINDOW) Attr.Style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW) Attr.Style &= ~WS_VISIBLE;
  if (widget) TWindowBridge::PlaceWidget(*this, after, QRect(x, y, w, h), flags);
}

TRect TWindow::GetWindowRect() const {
  // Without a handle the rectangle comes from Attr; a top-level widget reports its frame position,
  // a child its origin mapped to the screen.
  if (!widget) return TRect(Attr.X, Attr.Y, Attr.X + Attr.W, Attr.Y + Attr.H);
  QPoint topLeft = widget->isWindow() ? widget->pos() : widget->mapToGlobal(QPoint(0, 0));
  return TRect(topLeft.x(), topLeft.y(), topLeft.x() + widget->width(),
               topLeft.y() + widget->height());
}

TRect TWindow::GetClientRect() const {
  // Measures the inner area the window paints in, not the whole widget; without a handle Attr.W
  // and Attr.H stand in.
  if (!widget) return TRect(0, 0, Attr.W, Attr.H);
  QWidget* area = widget->Area();
  return TRect(0, 0, area->width(), area->height());
}

TPoint TWindow::ClientToScreen(const TPoint& point) const {
  if (!widget) return point;
  QPoint global = widget->Area()->mapToGlobal(QPoint(point.x, point.y));
  return TPoint(global.x(), global.y());
}

TPoint TWindow::ScreenToClient(const TPoint& point) const {
  if (!widget) return point;
  QPoint local = widget->Area()->mapFromGlobal(QPoint(point.x, point.y));
  return TPoint(local.x(), local.y());
}

void TWindow::BringWindowToTop() {
  if (!widget) return;
  TWindowBridge::BringToFront(*widget);
  if (!widget->isWindow() && parent && parent->widget) {
    parent->widget->RaiseOverlay();  // the parent's overlay stays above its children
  }
}

void TWindow::EnableWindow(bool enable) {
  if (enable) {
    Attr.Style &= ~WS_DISABLED;
  } else {
    Attr.Style |= WS_DISABLED;
  }
  if (widget) widget->setEnabled(enable);
}

bool TWindow::IsWindowEnabled() const {
  return widget ? widget->isEnabled() : !(Attr.Style & WS_DISABLED);
}

// --- Repainting -----------------------------------------------------------------------------

void TWindow::Invalidate(bool erase) {
  if (widget) InvalidateRect(GetClientRect(), erase);
}

void TWindow::InvalidateRect(const TRect& rect, bool erase) {
  // Empty rectangles mark nothing; the marks keep the erase request for the coming paint, and
  // update only schedules it.
  if (!widget || rect.IsEmpty()) return;
  QRect area = ToQRect(rect);
  widget->Marks().Invalidate(area, erase);
  widget->Area()->update(area);
}

void TWindow::UpdateWindow() {
  if (!widget) return;
  // Repaints only the region already marked, at once; nothing happens when no area is pending.
  QRegion pending = widget->Marks().pending;
  if (!pending.isEmpty()) widget->Area()->repaint(pending);
}

void TWindow::RedrawWindow(const TRect* rect, unsigned flags) {
  if (!widget) return;
  // Without RDW_INVALIDATE nothing is marked, and RDW_UPDATENOW alone paints only what was already
  // pending.
  if (flags & RDW_INVALIDATE) {
    if (rect) {
      InvalidateRect(*rect, flags & RDW_ERASE);
    } else {
      Invalidate(flags & RDW_ERASE);
    }
  }
  if (flags & RDW_UPDATENOW) UpdateWindow();
}

void TWindow::SetOverlay(std::vector<TOverlayShape> shapes) {
  overlay = std::move(shapes);
  // The widget is told only whether any shape remains.
  if (widget) widget->UpdateOverlay(!overlay.empty());
}

void TWindow::SetBkgndColor(TColorRef color) {
  bkgndColor = color;
  hasBkgndColor = true;
}

void TWindow::SetDefaultBkgndColor() {
  hasBkgndColor = false;
}

TColorRef TWindow::GetBkgndColor() const {
  if (hasBkgndColor) return bkgndColor;
  // Without a colour of its own, the window colour comes from its area's palette, or from the
  // application's palette when there is no handle.
  QPalette palette = widget ? widget->Area()->palette() : QApplication::palette();
  return FromQColor(palette.color(QPalette::Window));
}

// --- Focus and capture ------------------------------------------------------------------------

void TWindow::SetFocus() {
  if (widget) widget->Area()->setFocus(Qt::OtherFocusReason);
}

bool TWindow::HasFocus() const {
  return widget && widget->Area()->hasFocus();
}

TWindow* TWindow::GetFocusWindow() {
  return WindowOfWidget(QApplication::focusWidget());
}

void TWindow::SetCapture() {
  // The mouse is grabbed only by a visible area.
  if (widget && widget->Area()->isVisible()) widget->Area()->grabMouse();
}

void TWindow::ReleaseCapture() {
  QWidget* grabber = QWidget::mouseGrabber();
  // Releases the grab only when this window's area holds it, so another window's capture is kept.
  if (grabber && widget && grabber == widget->Area()) grabber->releaseMouse();
}

TWindow* TWindow::GetCaptureWindow() {
  return WindowOfWidget(QWidget::mouseGrabber());
}

TWindow* TWindow::WindowFromPoint(const TPoint& screenPoint) {
  return WindowOfWidget(QApplication::widgetAt(QPoint(screenPoint.x, screenPoint.y)));
}

// --- Scroll bars ------------------------------------------------------------------------------

void TWindow::SetScrollInfo(int bar, const TScrollInfo& info) {
  if (!widget) return;
  if (QScrollBar* scrollBar = widget->ScrollBar(bar, true)) TWindowBridge::SetBar(*scrollBar, info);
}

TScrollInfo TWindow::GetScrollInfo(int bar) const {
  QScrollBar* scrollBar = widget ? widget->ScrollBar(bar, false) : nullptr;
  // Without a handle or without that scroll bar the answer is an all-default TScrollInfo.
  return scrollBar ? TWindowBridge::GetBar(*scrollBar) : TScrollInfo();
}

int TWindow::SetScrollPos(int bar, int pos) {
  // Read, change, write keeps Min, Max and Page; with Pos 10, SetScrollPos(bar, 25) moves the
  // thumb to 25 and returns 10.
  TScrollInfo info = GetScrollInfo(bar);
  int old = info.Pos;
  info.Pos = pos;
  SetScrollInfo(bar, info);
  return old;
}

int TWindow::GetScrollPos(int bar) const {
  return GetScrollInfo(bar).Pos;
}

void TWindow::ShowScrollBar(int bar, bool show) {
  if (!widget) return;
  QScrollBar* scrollBar = widget->ScrollBar(bar, show);
  // Does nothing when the bar is already in the asked state; showing or hiding it re-lays the
  // area, since the bars lie outside it.
  if (!scrollBar || scrollBar->isHidden() != show) return;
  scrollBar->setVisible(show);
  widget->LayoutArea();
}

bool TWindow::IsScrollBarShown(int bar) const {
  QScrollBar* scrollBar = widget ? widget->ScrollBar(bar, false) : nullptr;
  return scrollBar && !scrollBar->isHidden();
}

void TWindow::ScrollWindow(int dx, int dy) {
  if (widget) widget->ScrollArea(dx, dy);
}

// --- Messages and commands -------------------------------------------------------------------

std::int64_t TWindow::SendMessage(unsigned msg, std::uint64_t wParam, std::int64_t lParam) {
  TMsg message;
  message.Message = msg;
  message.WParam = wParam;
  message.LParam = lParam;
  Dispatch(message);
  return message.Result;
}

bool TWindow::PostMessage(unsigned msg, std::uint64_t wParam, std::int64_t lParam) {
  // Nothing is posted for a window with handle 0.
  return handle != 0 && PostWindowMessage(handle, msg, wParam, lParam);
}

bool TWindow::Dispatch(TMsg& msg) {
  TEventInfo info;
  // WM_COMMAND is looked up as a command by the id in WParam; every other message by its number.
  if (msg.Message == WM_COMMAND) {
    info.Kind = TEventKind::Command;
    info.Id = int(msg.WParam);
  } else {
    info.Msg = msg.Message;
  }
  info.Message = &msg;
  return TWindowBridge::Guarded(*this, [&] {
    if (!Find(info)) return false;
    info.Call();
    return true;
  });
}

bool TWindow::RouteCommand(int id) {
  TWindow* start = GetFocusWindow();
  // A focus window outside this window is ignored. With the focus in an edit of a dialog in this
  // frame the route runs edit, dialog, frame, then the application.
  if (!start || !start->IsDescendantOf(this)) start = this;
  for (TWindow* w = start; w;) {
    // The next window is taken before the dispatch, so the walk never reads w after its handler
    // has run; the walk stops at this window.
    TWindow* next = w == this ? nullptr : w->parent;
    TMsg msg;
    msg.Message = WM_COMMAND;
    msg.WParam = std::uint64_t(id);
    if (w->Dispatch(msg)) return true;
    w = next;
  }
  TApplication* app = TApplication::Current();
  TEventInfo info;
  info.Kind = TEventKind::Command;
  info.Id = id;
  // The application is searched through its own Find, with no TMsg attached.
  if (!app || !app->Find(info)) return false;
  info.Call();
  return true;
}

void TWindow::RouteCommandEnable(TCommandEnabler& enabler) {
  TWindow* start = GetFocusWindow();
  if (!start || !start->IsDescendantOf(this)) start = this;
  TApplication* app = TApplication::Current();
  bool hasHandler = false;
  // An enabler entry answers and ends the walk; otherwise the walk notes whether a command entry
  // exists, and stops looking for one once found.
  auto ask = [&](TEventHandler& handler) {
    TEventInfo info;
    info.Kind = TEventKind::Enable;
    info.Id = enabler.GetId();
    info.Enabler = &enabler;
    if (handler.Find(info)) {
      info.Call();
      return true;
    }
    TEventInfo command;
    command.Kind = TEventKind::Command;
    command.Id = enabler.GetId();
    hasHandler = hasHandler || handler.Find(command);
    return false;
  };
  for (TWindow* w = start; w;) {
    TWindow* next = w == this ? nullptr : w->parent;
    if (TWindowBridge::Guarded(*w, [&] { return ask(*w); })) return;
    w = next;
  }
  if (app && ask(*app)) return;
  // Reached without any enabler entry: a command that has a handler on the route is enabled, e.g.
  // id 1003 with only a Command entry; one with no entry at all is disabled.
  enabler.Enable(hasHandler);
}
