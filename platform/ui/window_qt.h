// The toolkit side of windows, private to platform/ui.
//
// TWindowWidget is the one widget a TWindow owns. Where a window has parts outside its client
// area (a border, scroll bars, a frame's menu bar and control bars), the widget holds an inner
// client area widget, and painting, mouse, keys, focus and child windows belong to that area;
// otherwise the widget is its own client area. Both kinds forward their events to the
// window's handlers (TWindowBridge).
#pragma once

#include <QMargins>
#include <QRegion>
#include <QWidget>

#include "platform/ui/input.h"
#include "platform/ui/window.h"

class QKeyEvent;
class QScrollBar;

// What a client area must repaint, and which of it keeps its pixels instead of being erased.
struct TPaintMarks {
  QRegion pending;  // invalidated by the window and not painted yet
  QRegion noErase;  // invalidated without erasing

  void Invalidate(const QRegion& region, bool erase);
  // The part of a paint's region to erase; forgets the marks the paint covers.
  QRegion TakeEraseRegion(const QRegion& painted);
};

// What turns toolkit events into the window's input and handler calls.
struct TWindowBridge {
  // Runs `call` (a handler of `window`) with the window's busy count raised, then deletes
  // windows whose deletion waited for it. The window may be gone afterwards.
  template <class F>
  static bool Guarded(TWindow& window, F&& call) {
    ++window.busy;
    bool result = call();
    if (--window.busy == 0) window.DeleteWhenIdle();
    return result;
  }

  // Mouse, key, focus, size, wheel and close events of a window's client area; true when the
  // event was handled.
  static bool ForwardEvent(TWindow& window, QWidget& area, QEvent* event);
  static bool IsKeyRepeatRelease(QEvent* event);
  // The wheel scrolls a window that shows a vertical scroll bar, three lines a notch.
  static bool Wheel(TWindow& window, class QWheelEvent* event);
  // Paints a client area: erases what must be erased and calls the window's Paint.
  static void PaintArea(TWindow& window, QWidget& area, const QRegion& region, TPaintMarks& marks);
  // The input of a mouse or key event seen by `receiver` (the window's client area or a
  // widget inside it); false when the event is none of those or an auto-repeat key release.
  static bool MakeInput(const TWindow& window, QWidget& receiver, QEvent* event,
                        TInputEvent& input);
  // Calls the window's handler of `input` (none for the right and middle double clicks),
  // storing the key-state flags of mouse input first. The window may be gone afterwards.
  static void DeliverInput(TWindow& window, const TInputEvent& input);
  // A user action on one of the window's scroll bars.
  static void ScrollAction(TWindow& window, int bar, int code, int pos);
  // The widget moved or was resized: the creation attributes follow.
  static void TrackGeometry(TWindow& window, const QWidget& widget);

  // The widget of `window` is going away; the window forgets it and its handle.
  static void WidgetGone(TWindow& window);
  // Applies the creation attributes to a new widget.
  static void ApplyAttributes(TWindow& window);
  static void ShowWidget(QWidget& widget, int cmdShow);
  // Raises a widget among its siblings; a top-level one is also activated, once it is on screen
  // (window_qt.cpp tells why it waits).
  static void BringToFront(QWidget& widget);
  static void PlaceWidget(TWindow& window, TZOrder after, const QRect& place, unsigned flags);
  static void SetBar(QScrollBar& bar, const TScrollInfo& info);
  static TScrollInfo GetBar(const QScrollBar& bar);

  // Posted messages (posting.cpp): the coalesced messages of `window` whose handler is
  // running, and those posted again meanwhile.
  static unsigned& Running(TWindow& window) { return window.postRunning; }
  static unsigned& Again(TWindow& window) { return window.postAgain; }
};

// The inner client area of a window with non-client parts.
class TClientArea : public QWidget {
 public:
  TClientArea(TWindow* owner, QWidget* parent);
  // The widget that must stay above every child added to this area (the overlay), or null.
  QWidget* keepOnTop = nullptr;
  void Detach() { owner = nullptr; }
  TWindow* Owner() const { return owner; }
  TPaintMarks marks;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  TWindow* owner;
};

class TWindowWidget : public QWidget {
 public:
  // `withArea`: the widget gets an inner client area (see above).
  TWindowWidget(TWindow* owner, QWidget* parent, Qt::WindowFlags flags, bool withArea);
  ~TWindowWidget() override;

  TWindow* Owner() const { return owner; }
  // The window no longer owns this widget: events are ignored from now on.
  void Detach();
  // Where painting, input and child windows go.
  QWidget* Area() const { return area; }
  bool HasInnerArea() const { return inner != nullptr; }
  TPaintMarks& Marks() { return inner ? inner->marks : marks; }
  // The widget that a child window's widget is placed in.
  virtual QWidget* ParentWidgetFor(const TWindow& child);

  // Scroll bars along the right and bottom edges of a window with an inner area; `make`
  // creates the bar when missing. Null for windows without an inner area.
  QScrollBar* ScrollBar(int bar, bool make);
  // Places the client area, the scroll bars and the parts a subclass reserves.
  void LayoutArea();
  // The border width (WS_BORDER) around everything else.
  void SetBorder(int width);

  // Shows (or drops) the overlay above the client area's children and repaints it.
  void UpdateOverlay(bool shown);
  void RaiseOverlay();
  // Moves the client area's pixels and child windows by (dx, dy); the overlay stays where it
  // is, since its shapes are in client coordinates.
  void ScrollArea(int dx, int dy);

 protected:
  // Room a subclass keeps between the border and the client area (menu bar, control bars).
  virtual QMargins ReservedMargins() const { return {}; }
  // Places the subclass's parts inside `inside` (the rectangle within the border).
  virtual void LayoutReserved(const QRect& inside) { (void)inside; }

  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  TWindow* owner;
  TClientArea* inner = nullptr;
  QWidget* area;
  QScrollBar* bars[2] = {nullptr, nullptr};
  QWidget* corner = nullptr;
  QWidget* overlay = nullptr;
  int border = 0;
  TPaintMarks marks;  // when the widget is its own client area
};

// The toolkit window flags for a window of these attributes (top-level kind, stays on top).
Qt::WindowFlags WindowFlagsFor(const TWindowAttr& attr);

// The window whose client area is `widget` or holds it (controls, gadgets), walking up to the
// top-level widget; null for non-client parts, foreign windows and null.
TWindow* WindowOfWidget(QWidget* widget);

// Key releases that may be half of an auto-repeat (keys_qt.cpp). Under X11 a held key repeats
// as a release followed at once by a press of the same key, and the toolkit does not always
// flag the pair as a repeat. So a release without that flag waits a moment before it reaches
// its window: a press of the same key meanwhile makes the pair a repeat (the release is
// dropped, the press carries KD_REPEAT), while any other key, mouse input, a change of
// focus or the wait running out first delivers the waiting release (to its window, if that
// still exists), so the order of the input stays.
namespace key_release_hold {
// Milliseconds a release waits for the press of an auto-repeat pair.
inline constexpr int kWaitMs = 30;
// Takes over the key input `input` of `window`: a release is held (true: the caller is done);
// a press first delivers a waiting release of another key, or with one of the same key drops
// it and marks the press repeated (false: the caller delivers the press).
bool Take(TWindow& window, const QKeyEvent& event, TInputEvent& input);
// Delivers the waiting release now, if any.
void Deliver();
}  // namespace key_release_hold

// Virtual key and key data of a key event (keys_qt.cpp).
unsigned VirtualKeyOf(const QKeyEvent& event);
std::uint32_t KeyDataOf(const QKeyEvent& event, bool release);
// MK_ flags of the mouse buttons held and the modifier keys.
unsigned KeyStateFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
