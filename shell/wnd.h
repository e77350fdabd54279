// IWnd and TWnd: the window base every own window of the program derives from.
//
// Callers hold windows through IWnd and windows draw through IDrawContext (shell/draw.h), so
// a window's drawing, mouse handling, context menu and periodic refresh look the same
// everywhere. TWnd implements IWnd on the framework's TWindow, whose mouse handlers it shares
// (the framework stores the key-state flags of the mouse event before it calls them, see
// GetModifierKeys), hands each paint's draw context to Draw, keeps a
// context menu loaded from a menu resource, and ticks OnTimer through the process's timer
// service: the timer callback only posts message 1036 to the window, so OnTimer runs in the
// window's own message handling.
//
// A TWnd exists before its handle: Create makes the handle, DestroyWindow removes it, Destroy
// deletes the object (after the running handlers of the window have returned).
//
// User-interface thread only.
#pragma once

#include "base/geometry.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"
#include "shell/draw.h"

// The periodic tick of a window that started its timer.
inline constexpr unsigned WM_WND_TIMER = WM_USER + 12;  // 1036

class IWnd {
 public:
  // Makes the window handle; false when it cannot be made.
  virtual bool Create() = 0;
  // Removes the window handle; the object stays.
  virtual void DestroyWindow() = 0;
  // The top-left corner of GetWindowRect.
  virtual TPoint GetPosition() const = 0;
  // The window rectangle in screen coordinates.
  virtual TRect GetWindowRect() const = 0;
  // The window's drawing into `dc` of the area `rect` (client coordinates).
  virtual void Draw(IDrawContext& dc, const TRect& rect) = 0;
  // The background colour (its nearest device colour); "none" restores the default.
  virtual void SetBkgndColor(IColor* color) = 0;
  // Places the window (rectangle in its parent's client coordinates for child windows)
  // without changing its z-order or activating it.
  virtual void SetWindowRect(const TRect& rect) = 0;
  // Moves the window to the point, keeping the width and height of its attributes.
  virtual void MoveTo(const TPoint& point) = 0;
  virtual void SetFocus() = 0;
  virtual void BringToTop() = 0;
  // Repaints at once, erasing the background: the whole window for NullRect, else `rect`.
  virtual void Redraw(const TRect& rect = NullRect) = 0;
  // Mouse handlers; the points are in client coordinates.
  virtual void EvLButtonDown(const TPoint& point) = 0;
  virtual void EvLButtonUp(const TPoint& point) = 0;
  virtual void EvLButtonDblClk(const TPoint& point) = 0;
  virtual void EvRButtonDown(const TPoint& point) = 0;
  // No input leads here; derived windows call it to pass a mouse event on.
  virtual void EvMouseHook(const TPoint& point) = 0;
  virtual void EvMouseMove(const TPoint& point) = 0;
  // Loads the menu resource and keeps it; its first pop-up becomes the context menu.
  virtual void SetContextMenu(int menuResourceId) = 0;
  // Checks (flag non-zero) or unchecks the context menu's item of the command.
  virtual void CheckContextMenuItem(int commandId, int flag) = 0;
  // The loaded context menu (null before SetContextMenu).
  virtual TMenuPtr GetContextMenu() = 0;
  // Registers with the timer service: OnTimer runs every period (milliseconds).
  virtual void StartTimer(int period) = 0;
  // Unregisters; nothing when the timer is not running.
  virtual void StopTimer() = 0;
  // The periodic work; empty by default.
  virtual void OnTimer() = 0;
  virtual ~IWnd() = default;
  // Deletes the object, from any interface pointer.
  virtual void Destroy() = 0;
};

class TWnd : public virtual TWindow, public virtual IWnd {
 public:
  explicit TWnd(TWindow* parent);
  // Stops a timer that is still running, so its callback never outlives the window.
  ~TWnd() override;

  bool Create() override { return TWindow::Create(); }
  void DestroyWindow() override { DestroyHandle(0); }
  TPoint GetPosition() const override { return GetWindowRect().TopLeft(); }
  TRect GetWindowRect() const override { return TWindow::GetWindowRect(); }
  // Passes the context to the framework's paint, which draws nothing.
  void Draw(IDrawContext& dc, const TRect& rect) override;
  using TWindow::SetBkgndColor;
  void SetBkgndColor(IColor* color) override;
  void SetWindowRect(const TRect& rect) override;
  void MoveTo(const TPoint& point) override;
  void SetFocus() override { TWindow::SetFocus(); }
  void BringToTop() override { BringWindowToTop(); }
  void Redraw(const TRect& rect = NullRect) override;
  void EvLButtonDown(const TPoint& point) override;
  void EvLButtonUp(const TPoint& point) override;
  void EvLButtonDblClk(const TPoint& point) override;
  void EvRButtonDown(const TPoint& point) override;
  void EvMouseHook(const TPoint& point) override;
  void EvMouseMove(const TPoint& point) override;
  void SetContextMenu(int menuResourceId) override;
  void CheckContextMenuItem(int commandId, int flag) override;
  TMenuPtr GetContextMenu() override { return contextMenu; }
  void StartTimer(int period) override;
  void StopTimer() override;
  void OnTimer() override {}
  void Destroy() override { ShutDownWindow(); }

  // Keeps the erase flag and calls Draw with the paint's draw context.
  void Paint(IDrawContext& dc, bool erase, TRect& rect) override;
  bool Find(TEventInfo& info) override;

  // Whether the paint in progress erased the background.
  bool GetEraseFlag() const { return eraseFlag; }
  bool IsTimerRunning() const { return timerFlag; }

 protected:
  // For classes that inherit TWnd virtually: they call Init from their constructors.
  TWnd() = default;
  void Init(TWindow* parent);

 private:
  void TimerMessage(TMsg& msg);
  static void TimerCallback(void* window);

  bool eraseFlag = false;
  bool timerFlag = false;
  TMenuPtr contextMenu;

  static const TResponseTable<TWnd>::TEntry Table[];
};

// Makes `id` the default (bold) item of its menu in `menu`: the context menus of structure,
// module, port and panel windows show their double-click action that way.
void SetDefaultMenuItem(TMenu& menu, int id);

// A plain window with `parent`; the caller owns it (Destroy).
IWnd* CreateWnd(TWindow* parent);
