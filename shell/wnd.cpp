// The window base: drawing through a draw context, context menu, timer.
#include "shell/wnd.h"

#include "base/timer_service.h"

// Calls Init, the same step that virtually deriving classes take after the protected default
// constructor.
TWnd::TWnd(TWindow* parent) {
  Init(parent);
}

void TWnd::Init(TWindow* parent) {
  TWindow::Init(parent, nullptr);
}

TWnd::~TWnd() {
  StopTimer();
}

void TWnd::Draw(IDrawContext& dc, const TRect& rect) {
  // The copy is needed because the framework's paint takes a non-const rectangle; the qualified
  // call reaches TWindow::Paint, not this override, with the erase flag that Paint stored.
  TRect area = rect;
  TWindow::Paint(dc, eraseFlag, area);
}

void TWnd::Paint(IDrawContext& dc, bool erase, TRect& rect) {
  // Storing the flag before Draw lets a Draw override read it through GetEraseFlag during the same
  // paint.
  eraseFlag = erase;
  Draw(dc, rect);
}

void TWnd::SetBkgndColor(IColor* color) {
  TColorRef nearest;
  if (GetNearestColor(color, nearest)) {
    TWindow::SetBkgndColor(nearest);
  } else {
    // When no nearest device colour is found, the default background is restored instead.
    SetDefaultBkgndColor();
  }
}

void TWnd::SetWindowRect(const TRect& rect) {
  SetWindowPos(TZOrder::Top, rect.left, rect.top, rect.Width(), rect.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void TWnd::MoveTo(const TPoint& point) {
  // The size comes from the attributes: at point (10, 20) with Attr.W 200 and Attr.H 100, the
  // rectangle is (10, 20, 210, 120).
  SetWindowRect(TRect(point.x, point.y, point.x + Attr.W, point.y + Attr.H));
}

void TWnd::Redraw(const TRect& rect) {
  // NullRect becomes a null rectangle pointer, which redraws the whole window.
  RedrawWindow(rect == NullRect ? nullptr : &rect, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void TWnd::EvLButtonDown(const TPoint& point) {
  TWindow::EvLButtonDown(point);
}
void TWnd::EvLButtonUp(const TPoint& point) {
  TWindow::EvLButtonUp(point);
}
void TWnd::EvLButtonDblClk(const TPoint& point) {
  TWindow::EvLButtonDblClk(point);
}
void TWnd::EvRButtonDown(const TPoint& point) {
  TWindow::EvRButtonDown(point);
}
void TWnd::EvMouseHook(const TPoint&) {}
void TWnd::EvMouseMove(const TPoint& point) {
  TWindow::EvMouseMove(point);
}

void TWnd::SetContextMenu(int menuResourceId) {
  contextMenu = TMenu::Load(menuResourceId);
  // A failed load leaves contextMenu empty and clears the context pop-up.
  SetContextPopup(contextMenu ? contextMenu->GetSubMenu(0) : nullptr);
}

void TWnd::CheckContextMenuItem(int commandId, int flag) {
  if (contextMenu) {
    contextMenu->CheckMenuItem(commandId, MF_BYCOMMAND | (flag ? MF_CHECKED : MF_UNCHECKED));
  }
}

void TWnd::StartTimer(int period) {
  // A second start replaces the first: a window holds one registration at most, which its
  // StopTimer (or destructor) removes.
  StopTimer();
  AddTimer(period, &TWnd::TimerCallback, this);
  timerFlag = true;
}

void TWnd::StopTimer() {
  if (!timerFlag) return;
  RemoveTimer(&TWnd::TimerCallback, this);
  timerFlag = false;
}

void TWnd::TimerCallback(void* window) {
  // Posting instead of calling OnTimer defers the work to the window's message handling, where
  // TimerMessage picks it up.
  static_cast<TWnd*>(window)->PostMessage(WM_WND_TIMER);
}

void TWnd::TimerMessage(TMsg&) {
  OnTimer();
}

const TResponseTable<TWnd>::TEntry TWnd::Table[] = {
    TResponseTable<TWnd>::Message<&TWnd::TimerMessage>(WM_WND_TIMER),
};

bool TWnd::Find(TEventInfo& info) {
  return FindInTables<TWindow>(this, Table, info);
}

void SetDefaultMenuItem(TMenu& menu, int id) {
  menu.SetDefaultItem(id, MF_BYCOMMAND);
}

IWnd* CreateWnd(TWindow* parent) {
  return new TWnd(parent);
}
