// TWindow: the base of every window of the program.
//
// A TWindow is a C++ object that owns at most one toolkit widget, its handle. The object
// exists before its handle: Create makes the widget (through the CreateWidget factory, which
// frames and dialogs replace), sets it up from the creation attributes and calls SetupWindow.
// DestroyHandle removes the widget and leaves the object; when a parent widget takes a child
// widget with it, the child's TWindow simply has no handle any more. Child window objects
// belong to their parent object: deleting a window deletes the child windows it still has.
//
// What happens to the widget calls the window's virtual Ev* handlers directly: mouse input
// (platform/ui/input.h) with the point in client coordinates (the mouse is tracked without a
// button held; SetCapture routes it to one window) and its key-state flags stored before the
// handler runs (GetModifierKeys), key input with the virtual key and the key data (scan code,
// repeat bit; the toolkit's auto-repeat releases are dropped), size, focus, scrolling and
// closing. Commands and the program's own messages (platform/ui/messages.h) go through the
// response tables. Painting calls Paint with a draw context (platform/ui/draw_context.h)
// that reaches only the area being repainted: pixels outside it keep what they showed.
//
// Before a mouse or key handler is called, the window the input is meant for and then its
// parents up to the top-level window see it in PreProcessMsg, and the first window with an
// accelerator table that matches a key turns it into a command. Commands travel from the
// window with the focus up to its frame, then to the application (RouteCommand); before a
// menu opens or an accelerator fires, the same route asks enablers whether the command is
// available (RouteCommandEnable).
//
// Rubber bands and lines dragged across child windows are kept as overlay shapes: drawn above
// the child windows until replaced, and transparent to the mouse.
//
// A window may have a context pop-up: releasing the right mouse button over it shows the
// pop-up (EvContextMenu), with enablers asked along the window's command route, and routes the
// chosen command from the window.
//
// Classes that combine several window bases search their own table, then the tables of their
// bases.
//
// Windows are never deleted inside their own handlers: ShutDownWindow destroys the handle at
// once and deletes the object when the last handler of it (or of a child) has returned.
//
// User-interface thread only, except PostWindowMessage.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "base/geometry.h"
#include "base/str.h"
#include "platform/ui/gdi.h"
#include "platform/ui/handles.h"
#include "platform/ui/input.h"
#include "platform/ui/menu.h"
#include "platform/ui/messages.h"
#include "platform/ui/response.h"

class IDrawContext;
class TWindowWidget;
class QWidget;

// Window styles.
inline constexpr std::uint32_t WS_OVERLAPPED = 0x00000000;
inline constexpr std::uint32_t WS_POPUP = 0x80000000;
inline constexpr std::uint32_t WS_CHILD = 0x40000000;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
inline constexpr std::uint32_t WS_DISABLED = 0x08000000;
inline constexpr std::uint32_t WS_CLIPSIBLINGS = 0x04000000;
inline constexpr std::uint32_t WS_CLIPCHILDREN = 0x02000000;
inline constexpr std::uint32_t WS_CAPTION = 0x00C00000;
inline constexpr std::uint32_t WS_BORDER = 0x00800000;
inline constexpr std::uint32_t WS_VSCROLL = 0x00200000;
inline constexpr std::uint32_t WS_HSCROLL = 0x00100000;
inline constexpr std::uint32_t WS_SYSMENU = 0x00080000;
inline constexpr std::uint32_t WS_THICKFRAME = 0x00040000;
inline constexpr std::uint32_t WS_MINIMIZEBOX = 0x00020000;
inline constexpr std::uint32_t WS_MAXIMIZEBOX = 0x00010000;
inline constexpr std::uint32_t WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// Extended styles.
inline constexpr std::uint32_t WS_EX_TOPMOST = 0x00000008;
inline constexpr std::uint32_t WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr std::uint32_t WS_EX_CLIENTEDGE = 0x00000200;

// Whether the style asks for a thin border of the window's own (a caption brings the window
// manager's frame instead).
constexpr bool HasThinBorder(std::uint32_t style) {
  return (style & WS_CAPTION) == WS_BORDER;
}

// Let the toolkit place a top-level window (X or Y of the creation attributes).
inline constexpr int CW_USEDEFAULT = INT32_MIN;

// Show commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;

// SetWindowPos flags.
inline constexpr unsigned SWP_NOSIZE = 0x0001;
inline constexpr unsigned SWP_NOMOVE = 0x0002;
inline constexpr unsigned SWP_NOZORDER = 0x0004;
inline constexpr unsigned SWP_NOREDRAW = 0x0008;
inline constexpr unsigned SWP_NOACTIVATE = 0x0010;
inline constexpr unsigned SWP_SHOWWINDOW = 0x0040;
inline constexpr unsigned SWP_HIDEWINDOW = 0x0080;
inline constexpr unsigned SWP_NOOWNERZORDER = 0x0200;

// Where SetWindowPos puts the window in the z-order (unless SWP_NOZORDER).
enum class TZOrder { Top, Bottom, TopMost, NoTopMost };

// Scroll bars, and the codes of EvHScroll and EvVScroll.
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_LINEUP = 0;
inline constexpr int SB_LINEDOWN = 1;
inline constexpr int SB_PAGEUP = 2;
inline constexpr int SB_PAGEDOWN = 3;
inline constexpr int SB_THUMBPOSITION = 4;
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_TOP = 6;
inline constexpr int SB_BOTTOM = 7;
inline constexpr int SB_ENDSCROLL = 8;

// EvSize kinds.
inline constexpr unsigned SIZE_RESTORED = 0;
inline constexpr unsigned SIZE_MINIMIZED = 1;
inline constexpr unsigned SIZE_MAXIMIZED = 2;

// RedrawWindow flags.
inline constexpr unsigned RDW_INVALIDATE = 0x0001;
inline constexpr unsigned RDW_ERASE = 0x0004;
inline constexpr unsigned RDW_UPDATENOW = 0x0100;

// The creation attributes. X, Y, W, H are the window's place and size: for a child window in
// its parent's client coordinates, for a top-level window its outer top-left corner on the
// screen and its inner (client) size. They follow the window when it moves or is resized.
struct TWindowAttr {
  std::uint32_t Style = WS_CHILD | WS_VISIBLE;
  std::uint32_t ExStyle = 0;
  int X = 0;
  int Y = 0;
  int W = 0;
  int H = 0;
  int Id = 0;
};

// A scroll bar's range and position in the classic form: positions Min .. Max - Page + 1
// (the thumb covers Page of the Max - Min + 1 units).
// A shape of a window's overlay, in client coordinates: a line from From up to (not
// including) To, or the border of the rectangle with corners From and To (To excluded).
struct TOverlayShape {
  enum class TKind { Line, Frame };
  TKind Kind = TKind::Line;
  TPoint From;
  TPoint To;
  TPen Pen;
};

struct TScrollInfo {
  int Min = 0;
  int Max = 0;
  int Page = 0;
  int Pos = 0;
};

class TWindow : public virtual TEventHandler {
 public:
  // A window with `parent` (null: top-level without owner) and a title.
  explicit TWindow(TWindow* parent, const char* title = nullptr);
  // Destroys the handle, deletes the child window objects and leaves the parent's list.
  ~TWindow() override;
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  TWindowAttr Attr;

  // Life cycle.
  // Makes the handle (nothing when it exists); false when the toolkit or a child window's
  // parent without a handle refuses it.
  bool Create();
  // Removes the handle (and the handles of the child windows); the object stays.
  void DestroyHandle(int retVal = 0);
  // Destroys the handle now and deletes the object now or, when a handler of this window or of
  // one of its child windows is running, as soon as the last of them has returned.
  void ShutDownWindow();
  THandle GetHandle() const { return handle; }
  bool IsWindow() const { return handle != 0; }
  // The window of a live handle, else null.
  static TWindow* FromHandle(THandle handle);

  TWindow* GetParent() const { return parent; }
  // Moves the window object into `newParent`'s child list (null: none). Meant for windows
  // without a handle; a window with one keeps its widget where it is.
  void SetParent(TWindow* newParent);
  const std::vector<TWindow*>& GetChildren() const { return children; }
  // Whether `ancestor` is this window or one of its parents.
  bool IsDescendantOf(const TWindow* ancestor) const;
  // Top-level windows have no WS_CHILD style.
  bool IsTopLevel() const { return !(Attr.Style & WS_CHILD); }
  // Whether a handler of this window is running.
  bool IsBusy() const { return busy > 0; }

  // Hooks of the life cycle.
  // After the handle was made: creates the child windows that have no handle yet.
  virtual void SetupWindow();
  // Before the handle is destroyed.
  virtual void CleanupWindow() {}
  // Asked before closing; the default allows it.
  virtual bool CanClose() { return true; }
  // CanClose, then DestroyHandle; the main window's destruction ends the application's loop.
  virtual void CloseWindow(int retVal = 0);
  // Draws the window; `rect` is the area being repainted (client coordinates), `erase`
  // whether its background was just filled. The default draws nothing.
  virtual void Paint(IDrawContext& dc, bool erase, TRect& rect);
  // Sees the mouse and key input of this window and its child windows before their handlers
  // are called; true takes the input (no handler sees it). The default turns matching keys
  // into commands through this window's accelerator table.
  virtual bool PreProcessMsg(const TInputEvent& input);

  // The mouse and key handlers; points are in client coordinates. The defaults do nothing,
  // except EvRButtonUp, which shows the context pop-up.
  virtual void EvLButtonDown(const TPoint& point);
  virtual void EvLButtonUp(const TPoint& point);
  virtual void EvLButtonDblClk(const TPoint& point);
  virtual void EvRButtonDown(const TPoint& point);
  virtual void EvRButtonUp(const TPoint& point);
  virtual void EvMButtonDown(const TPoint& point);
  virtual void EvMButtonUp(const TPoint& point);
  virtual void EvMouseMove(const TPoint& point);
  // `keyData`: the KD_ flags, scan code and repeat count.
  virtual void EvKeyDown(unsigned key, std::uint32_t keyData);
  virtual void EvKeyUp(unsigned key, std::uint32_t keyData);
  // The key-state flags (MK_) of the last mouse event, stored before its handler runs.
  unsigned GetModifierKeys() const { return modifierKeys; }

  // The client area's new size; `sizeType` is a SIZE_ kind.
  virtual void EvSize(unsigned sizeType, const TSize& size);
  virtual void EvSetFocus();
  virtual void EvKillFocus();
  // What the user does with a scroll bar: an SB_ code, and the thumb's position for the
  // thumb codes.
  virtual void EvHScroll(int code, int pos);
  virtual void EvVScroll(int code, int pos);
  // The user asks to close the window; the default calls CloseWindow. The other handlers do
  // nothing by default.
  virtual void EvClose();
  // Shows the context pop-up at a screen point (the default of a right-button release).
  virtual void EvContextMenu(const TPoint& screenPoint);

  // Appearance and placement.
  void SetCaption(const TStr& title);
  const TStr& GetCaption() const { return title; }
  void Show(int cmdShow);
  bool IsVisible() const;
  void MoveWindow(const TRect& rect, bool repaint = true);
  void SetWindowPos(TZOrder after, int x, int y, int w, int h, unsigned flags);
  // The window's rectangle in screen coordinates (see TWindowAttr for top-level windows).
  TRect GetWindowRect() const;
  // The client area: (0, 0, width, height).
  TRect GetClientRect() const;
  TPoint ClientToScreen(const TPoint& point) const;
  TPoint ScreenToClient(const TPoint& point) const;
  void BringWindowToTop();
  void EnableWindow(bool enable);
  bool IsWindowEnabled() const;

  // Repainting. Invalidation marks an area for the next paint; UpdateWindow paints what is
  // marked at once. Without `erase` the area keeps its pixels until Paint draws over them.
  void Invalidate(bool erase = true);
  void InvalidateRect(const TRect& rect, bool erase = true);
  void UpdateWindow();
  // RDW_ flags; a null rectangle is the whole window.
  void RedrawWindow(const TRect* rect, unsigned flags);
  // Replaces the overlay's shapes (an empty list removes them).
  void SetOverlay(std::vector<TOverlayShape> shapes);
  const std::vector<TOverlayShape>& GetOverlay() const { return overlay; }

  // The colour the background is erased with; the default is the toolkit's window colour.
  void SetBkgndColor(TColorRef color);
  void SetDefaultBkgndColor();
  TColorRef GetBkgndColor() const;

  // Keyboard focus and mouse capture.
  void SetFocus();
  bool HasFocus() const;
  static TWindow* GetFocusWindow();
  void SetCapture();
  void ReleaseCapture();
  static TWindow* GetCaptureWindow();

  // The window's own scroll bars (SB_HORZ, SB_VERT) along its right and bottom edges, outside
  // the client area; EvHScroll and EvVScroll report what the user does with them.
  void SetScrollInfo(int bar, const TScrollInfo& info);
  TScrollInfo GetScrollInfo(int bar) const;
  int SetScrollPos(int bar, int pos);  // returns the previous position
  int GetScrollPos(int bar) const;
  void ShowScrollBar(int bar, bool show);
  bool IsScrollBarShown(int bar) const;
  // Moves the client area's pixels and child windows by (dx, dy); the uncovered strip is
  // invalidated. The overlay stays: its shapes are in client coordinates.
  void ScrollWindow(int dx, int dy);

  // Messages.
  // Delivers the message at once and returns its result.
  std::int64_t SendMessage(unsigned msg, std::uint64_t wParam = 0, std::int64_t lParam = 0);
  // Queues the message behind the ones already posted; false when the window has no handle.
  bool PostMessage(unsigned msg, std::uint64_t wParam = 0, std::int64_t lParam = 0);
  // Dispatches a message through the response tables now; false when none handled it.
  bool Dispatch(TMsg& msg);

  // Commands. The route starts at the focus window when it lies inside this window, else at
  // this window, goes up the parents to this window and ends at the running application.
  bool RouteCommand(int id);
  // Asks the route about the command: the first enabler entry answers; without one the
  // command is enabled exactly when the route has a handler for it.
  void RouteCommandEnable(TCommandEnabler& enabler);
  // Runs the route's enablers over the command items of `popup` (before it opens).
  void EnableMenuItems(TMenu& popup);

  // The context pop-up (null: none).
  void SetContextPopup(TMenuPtr popup) { contextPopup = std::move(popup); }
  const TMenuPtr& GetContextPopup() const { return contextPopup; }
  // Shows `popup` at a screen point with this window's enablers and waits until it closes;
  // returns the chosen command id (0: none). The command is not sent.
  int TrackPopupMenu(const TMenuPtr& popup, const TPoint& screenPoint);

  // The accelerator table of this window (not owned; null: none).
  void SetAccelTable(const TAccelTable* table) { accelTable = table; }
  const TAccelTable* GetAccelTable() const { return accelTable; }

  // The window under a screen point (the deepest one that has a handle), else null.
  static TWindow* WindowFromPoint(const TPoint& screenPoint);

  // The widget (null without a handle); for the toolkit side of platform/ui only.
  TWindowWidget* GetWidget() const { return widget; }

 protected:
  // For classes that inherit TWindow virtually: they call Init from their constructors.
  TWindow();
  // Sets parent and title; the first call with a parent joins the parent's child list, a
  // null title keeps the title.
  void Init(TWindow* parent, const char* title);
  // Makes the widget of this window as a child of `parentWidget` (null for top-level
  // windows without owner). Frames, dialogs and controls make their own kinds.
  virtual TWindowWidget* CreateWidget(QWidget* parentWidget);

 private:
  friend struct TWindowBridge;
  void DeleteWhenIdle();

  TWindow* parent = nullptr;
  std::vector<TWindow*> children;
  TStr title;
  THandle handle = 0;
  TWindowWidget* widget = nullptr;
  const TAccelTable* accelTable = nullptr;
  TMenuPtr contextPopup;
  std::vector<TOverlayShape> overlay;
  TColorRef bkgndColor = 0;
  bool hasBkgndColor = false;
  unsigned modifierKeys = 0;
  bool pendingDelete = false;
  bool deleting = false;
  int busy = 0;              // handlers of this window now running
  unsigned postRunning = 0;  // coalesced posted messages whose handler is running
  unsigned postAgain = 0;    // ... and that were posted again meanwhile
};

// Posts a message to the window named by `handle`, from any thread, without blocking and
// without allocating on other threads. A message to a window that is gone is dropped.
// Returns false when it was dropped at once (gone, or the cross-thread mailbox full).
bool PostWindowMessage(THandle handle, unsigned msg, std::uint64_t wParam = 0,
                       std::int64_t lParam = 0);
// How many cross-thread posts were dropped because the mailbox was full.
std::uint64_t DroppedWindowMessages();
