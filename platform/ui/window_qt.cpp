// Window widgets: turning toolkit events into window messages, painting, scroll bars.
#include "platform/ui/window_qt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>
#include <cstdlib>
#include <optional>

#include "platform/ui/desktop.h"
#include "platform/ui/draw_context_qt.h"
#include "platform/ui/toolkit_qt.h"

namespace {

// Mouse input by event kind and button: press, release, double click. None for other
// buttons.
std::optional<TInputKind> MouseKind(QEvent::Type type, Qt::MouseButton button) {
  static constexpr TInputKind kKinds[3][3] = {
      {TInputKind::LButtonDown, TInputKind::LButtonUp, TInputKind::LButtonDblClk},
      {TInputKind::RButtonDown, TInputKind::RButtonUp, TInputKind::RButtonDblClk},
      {TInputKind::MButtonDown, TInputKind::MButtonUp, TInputKind::MButtonDblClk},
  };
  int row = button == Qt::LeftButton     ? 0
            : button == Qt::RightButton  ? 1
            : button == Qt::MiddleButton ? 2
                                         : -1;
  if (type == QEvent::MouseMove) return TInputKind::MouseMove;
  if (row < 0) return std::nullopt;
  int column = type == QEvent::MouseButtonPress ? 0 : type == QEvent::MouseButtonRelease ? 1 : 2;
  return kKinds[row][column];
}

// The window's handler of each kind of mouse input that has one.
struct TMouseHandler {
  TInputKind kind;
  void (TWindow::*handler)(const TPoint& point);
};

constexpr TMouseHandler kMouseHandlers[] = {
    {TInputKind::MouseMove, &TWindow::EvMouseMove},
    {TInputKind::LButtonDown, &TWindow::EvLButtonDown},
    {TInputKind::LButtonUp, &TWindow::EvLButtonUp},
    {TInputKind::LButtonDblClk, &TWindow::EvLButtonDblClk},
    {TInputKind::RButtonDown, &TWindow::EvRButtonDown},
    {TInputKind::RButtonUp, &TWindow::EvRButtonUp},
    {TInputKind::MButtonDown, &TWindow::EvMButtonDown},
    {TInputKind::MButtonUp, &TWindow::EvMButtonUp},
};

const TMouseHandler* MouseHandlerOf(TInputKind kind) {
  for (const TMouseHandler& entry : kMouseHandlers) {
    if (entry.kind == kind) return &entry;
  }
  return nullptr;
}

// Runs `handler` (a call of a handler of `window`) guarded by the window's busy count.
template <class F>
void CallHandler(TWindow& window, F&& handler) {
  TWindowBridge::Guarded(window, [&] {
    handler();
    return true;
  });
}

bool IsInputEvent(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return true;
    default:
      return false;
  }
}

// Scroll-bar actions as scroll codes; -1 for actions the window does not hear about.
int ScrollCodeOf(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
      return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub:
      return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd:
      return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub:
      return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum:
      return SB_TOP;
    case QAbstractSlider::SliderToMaximum:
      return SB_BOTTOM;
    case QAbstractSlider::SliderMove:
      return SB_THUMBTRACK;
    default:
      return -1;
  }
}

constexpr int kWheelLines = 3;  // lines scrolled per wheel notch

// The overlay of a window: its shapes above the children of the client area.
class TOverlayWidget : public QWidget {
 public:
  TOverlayWidget(TWindowWidget& host, QWidget* area) : QWidget(area), host(host) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(area->rect());
    area->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) setGeometry(static_cast<QWidget*>(watched)->rect());
    return false;
  }
  void paintEvent(QPaintEvent*) override {
    TWindow* window = host.Owner();
    if (!window) return;
    QPainter painter(this);
    TDrawContext dc(painter);
    for (const TOverlayShape& shape : window->GetOverlay()) {
      dc.MoveTo(shape.From.x, shape.From.y);
      if (shape.Kind == TOverlayShape::TKind::Line) {
        dc.LineTo(shape.To.x, shape.To.y, shape.Pen);
      } else {
        dc.LineTo(shape.To.x - 1, shape.From.y, shape.Pen);
        dc.LineTo(shape.To.x - 1, shape.To.y - 1, shape.Pen);
        dc.LineTo(shape.From.x, shape.To.y - 1, shape.Pen);
        dc.LineTo(shape.From.x, shape.From.y, shape.Pen);
      }
    }
  }

 private:
  TWindowWidget& host;
};

}  // namespace

// --- Paint marks -------------------------------------------------------------------------------

void TPaintMarks::Invalidate(const QRegion& region, bool erase) {
  if (erase) {
    noErase -= region;
  } else {
    // What is already waiting to be erased stays so.
    noErase += region - (pending - noErase);
  }
  pending += region;
}

QRegion TPaintMarks::TakeEraseRegion(const QRegion& painted) {
  QRegion erase = painted - noErase;
  pending -= painted;
  noErase -= painted;
  return erase;
}

// --- The bridge -------------------------------------------------------------------------------

bool TWindowBridge::MakeInput(const TWindow& window, QWidget& receiver, QEvent* event,
                              TInputEvent& input) {
  QWidget* area = window.widget ? window.widget->Area() : &receiver;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      std::optional<TInputKind> kind = MouseKind(event->type(), mouse->button());
      if (!kind) return false;
      input.Kind = *kind;
      QPoint point = area->mapFromGlobal(mouse->globalPosition().toPoint());
      input.Point = TPoint(point.x(), point.y());
      input.Flags = KeyStateFlags(mouse->buttons(), mouse->modifiers());
      return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      bool release = event->type() == QEvent::KeyRelease;
      if (release && key->isAutoRepeat()) return false;
      unsigned vk = VirtualKeyOf(*key);
      if (vk == 0) return false;
      input.Kind = release ? TInputKind::KeyUp : TInputKind::KeyDown;
      input.Key = vk;
      input.KeyData = KeyDataOf(*key, release);
      input.Flags = KeyStateFlags(QApplication::mouseButtons(), key->modifiers());
      return true;
    }
    default:
      return false;
  }
}

void TWindowBridge::DeliverInput(TWindow& window, const TInputEvent& input) {
  CallHandler(window, [&] {
    if (input.Kind == TInputKind::KeyDown) {
      window.EvKeyDown(input.Key, input.KeyData);
    } else if (input.Kind == TInputKind::KeyUp) {
      window.EvKeyUp(input.Key, input.KeyData);
    } else if (const TMouseHandler* entry = MouseHandlerOf(input.Kind)) {
      window.modifierKeys = input.Flags;
      (window.*entry->handler)(input.Point);
    }
  });
}

bool TWindowBridge::ForwardEvent(TWindow& window, QWidget& area, QEvent* event) {
  TInputEvent input;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      if (!MakeInput(window, area, event, input)) return false;
      event->accept();
      key_release_hold::Deliver();
      DeliverInput(window, input);
      return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      if (!MakeInput(window, area, event, input)) return IsKeyRepeatRelease(event);
      event->accept();
      if (!key_release_hold::Take(window, *static_cast<QKeyEvent*>(event), input)) {
        DeliverInput(window, input);
      }
      return true;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      // Menus opening and closing do not move the focus of the windows.
      if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) return false;
      key_release_hold::Deliver();
      if (event->type() == QEvent::FocusIn) {
        CallHandler(window, [&] { window.EvSetFocus(); });
      } else {
        CallHandler(window, [&] { window.EvKillFocus(); });
      }
      return false;
    case QEvent::Resize:
      CallHandler(window,
                  [&] { window.EvSize(SIZE_RESTORED, TSize(area.width(), area.height())); });
      return false;
    case QEvent::Wheel:
      return Wheel(window, static_cast<QWheelEvent*>(event));
    default:
      return false;
  }
}

bool TWindowBridge::IsKeyRepeatRelease(QEvent* event) {
  return event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->isAutoRepeat();
}

bool TWindowBridge::Wheel(TWindow& window, QWheelEvent* event) {
  int notches = event->angleDelta().y() / 120;
  if (notches == 0 || !window.IsScrollBarShown(SB_VERT)) return false;
  int code = notches > 0 ? SB_LINEUP : SB_LINEDOWN;
  THandle handle = window.GetHandle();
  for (int i = 0; i < std::abs(notches) * kWheelLines && TWindow::FromHandle(handle); ++i) {
    ScrollAction(window, SB_VERT, code, 0);
  }
  event->accept();
  return true;
}

void TWindowBridge::PaintArea(TWindow& window, QWidget& area, const QRegion& region,
                              TPaintMarks& marks) {
  QRegion erase = marks.TakeEraseRegion(region);
  QPainter painter(&area);
  if (!erase.isEmpty()) {
    QColor background = ToQColor(window.GetBkgndColor());
    for (const QRect& rect : erase) painter.fillRect(rect, background);
  }
  TDrawContext dc(painter);
  TRect rect = FromQRect(region.boundingRect());
  Guarded(window, [&] {
    window.Paint(dc, !erase.isEmpty(), rect);
    return true;
  });
}

void TWindowBridge::ScrollAction(TWindow& window, int bar, int code, int pos) {
  if (bar == SB_HORZ) {
    CallHandler(window, [&] { window.EvHScroll(code, pos); });
  } else {
    CallHandler(window, [&] { window.EvVScroll(code, pos); });
  }
}

void TWindowBridge::TrackGeometry(TWindow& window, const QWidget& widget) {
  QPoint pos = widget.pos();
  window.Attr.X = pos.x();
  window.Attr.Y = pos.y();
  window.Attr.W = widget.width();
  window.Attr.H = widget.height();
}

void TWindowBridge::WidgetGone(TWindow& window) {
  THandleTable::Get().Release(window.handle);
  window.handle = 0;
  window.widget = nullptr;
}

void TWindowBridge::ApplyAttributes(TWindow& window) {
  TWindowWidget& widget = *window.widget;
  const TWindowAttr attr = window.Attr;
  widget.setWindowTitle(QString::fromUtf8(window.title.CStr()));
  if (!window.IsTopLevel()) {
    widget.setGeometry(attr.X, attr.Y, attr.W, attr.H);
  } else {
    if (attr.X != CW_USEDEFAULT && attr.Y != CW_USEDEFAULT) widget.move(attr.X, attr.Y);
    if (attr.W > 0 && attr.H > 0) widget.resize(attr.W, attr.H);
    bool fixed = (attr.Style & WS_CAPTION) == WS_CAPTION && !(attr.Style & WS_THICKFRAME);
    if (fixed && attr.W > 0 && attr.H > 0) widget.setFixedSize(attr.W, attr.H);
  }
  if (attr.Style & WS_DISABLED) widget.setEnabled(false);
  if (HasThinBorder(attr.Style)) widget.SetBorder(1);
  if (attr.Style & WS_HSCROLL) window.ShowScrollBar(SB_HORZ, true);
  if (attr.Style & WS_VSCROLL) window.ShowScrollBar(SB_VERT, true);
}

// --- Activation requests ----------------------------------------------------------------------

namespace {

// Activating top-level windows. Under X11 a window manager puts a window it maps on top of the
// others, and the toolkit sends an activation asked for before the window is mapped only once
// it is, behind every request made meanwhile: a window brought to the front while it was not
// yet on screen would cover the windows brought to the front or shown after it. So such a
// request waits until its window is exposed, and lapses when another top-level window is
// brought to the front or shown first. One request waits at a time (the last one); it watches
// the exposure of its window's toolkit window.
class TFrontRequest : public QObject {
 public:
  // Activates `window` (a top-level widget) now when it is on screen, else once it is.
  void Ask(QWidget& window) {
    QWindow* handle = window.windowHandle();
    if (!handle) {
      window.createWinId();
      handle = window.windowHandle();
    }
    if (!handle || handle->isExposed()) {
      waiting = nullptr;
      window.activateWindow();
      return;
    }
    waiting = &window;
    handle->installEventFilter(this);
  }

  // `window` came to the front by other means (shown): a request for another window lapses.
  void Lapse(const QWidget& window) {
    if (waiting != &window) waiting = nullptr;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* handle = static_cast<QWindow*>(watched);  // only toolkit windows are watched
    if (event->type() != QEvent::Expose || !handle->isExposed()) return false;
    handle->removeEventFilter(this);
    if (QWidget* window = waiting; window && window->windowHandle() == handle) {
      waiting = nullptr;
      window->activateWindow();
    }
    return false;
  }

 private:
  QPointer<QWidget> waiting;
};

TFrontRequest& FrontRequest() {
  static auto* request = new TFrontRequest;  // lives as long as the toolkit
  return *request;
}

}  // namespace

void TWindowBridge::ShowWidget(QWidget& widget, int cmdShow) {
  switch (cmdShow) {
    case SW_HIDE:
      widget.hide();
      return;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
      widget.setAttribute(Qt::WA_ShowWithoutActivating, true);
      widget.show();
      widget.setAttribute(Qt::WA_ShowWithoutActivating, false);
      return;
    case SW_SHOWMINIMIZED:
      widget.showMinimized();
      return;
    case SW_SHOWMAXIMIZED:
      widget.showMaximized();
      break;
    case SW_RESTORE:
      widget.showNormal();
      break;
    default:
      widget.show();
      break;
  }
  if (widget.isWindow()) FrontRequest().Lapse(widget);
}

void TWindowBridge::BringToFront(QWidget& widget) {
  widget.raise();
  if (widget.isWindow()) FrontRequest().Ask(widget);
}

void TWindowBridge::PlaceWidget(TWindow& window, TZOrder after, const QRect& place,
                                unsigned flags) {
  TWindowWidget& widget = *window.widget;
  if (!(flags & SWP_NOZORDER)) {
    if (after == TZOrder::TopMost || after == TZOrder::NoTopMost) {
      if (widget.isWindow()) {
        bool shown = widget.isVisible();
        widget.setWindowFlag(Qt::WindowStaysOnTopHint, after == TZOrder::TopMost);
        if (shown) ShowWidget(widget, SW_SHOWNA);  // changing the flag hides the window
      }
    } else if (after == TZOrder::Top) {
      widget.raise();
    } else {
      widget.lower();
    }
  }
  // The attributes follow the widget while it moves, so the place comes as a copy.
  if (!(flags & SWP_NOMOVE)) widget.move(place.topLeft());
  if (!(flags & SWP_NOSIZE)) {
    if (widget.minimumSize() == widget.maximumSize() && widget.isWindow()) {
      widget.setFixedSize(place.size());
    } else {
      widget.resize(place.size());
    }
  }
  if (flags & SWP_SHOWWINDOW) ShowWidget(widget, flags & SWP_NOACTIVATE ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) widget.hide();
}

void TWindowBridge::SetBar(QScrollBar& bar, const TScrollInfo& info) {
  int page = info.Page > 0 ? info.Page : 0;
  int last = std::max(info.Min, page > 0 ? info.Max - page + 1 : info.Max);
  QSignalBlocker block(&bar);
  bar.setProperty("zanMax", info.Max);
  bar.setRange(info.Min, last);
  bar.setPageStep(page);
  bar.setSingleStep(1);
  bar.setValue(std::clamp(info.Pos, info.Min, last));
}

TScrollInfo TWindowBridge::GetBar(const QScrollBar& bar) {
  TScrollInfo info;
  info.Min = bar.minimum();
  info.Max = bar.property("zanMax").toInt();
  info.Page = bar.pageStep();
  info.Pos = bar.value();
  return info;
}

// --- The client area --------------------------------------------------------------------------

TClientArea::TClientArea(TWindow* owner, QWidget* parent) : QWidget(parent), owner(owner) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
}

bool TClientArea::event(QEvent* event) {
  if (event->type() == QEvent::ChildAdded && keepOnTop) keepOnTop->raise();
  if (owner && TWindowBridge::ForwardEvent(*owner, *this, event)) return true;
  return QWidget::event(event);
}

void TClientArea::paintEvent(QPaintEvent* event) {
  if (owner) TWindowBridge::PaintArea(*owner, *this, event->region(), marks);
}

// --- The window widget ------------------------------------------------------------------------

TWindowWidget::TWindowWidget(TWindow* owner, QWidget* parent, Qt::WindowFlags flags, bool withArea)
    : QWidget(parent, flags), owner(owner), area(this) {
  if (withArea) {
    inner = new TClientArea(owner, this);
    area = inner;
    setFocusProxy(inner);
  } else {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
  }
  // Top-level windows take the focus when activated; child windows only when asked to.
  area->setFocusPolicy(flags & Qt::Window ? Qt::StrongFocus : Qt::NoFocus);
}

TWindowWidget::~TWindowWidget() {
  if (!owner) return;
  TWindow* window = owner;
  Detach();
  TWindowBridge::WidgetGone(*window);
}

void TWindowWidget::Detach() {
  owner = nullptr;
  if (inner) inner->Detach();
}

QWidget* TWindowWidget::ParentWidgetFor(const TWindow& child) {
  return child.IsTopLevel() ? static_cast<QWidget*>(this) : area;
}

QScrollBar* TWindowWidget::ScrollBar(int bar, bool make) {
  if (!inner || bar < SB_HORZ || bar > SB_VERT) return nullptr;
  if (!bars[bar] && make) {
    auto* made = new QScrollBar(bar == SB_HORZ ? Qt::Horizontal : Qt::Vertical, this);
    made->hide();
    made->setFocusPolicy(Qt::NoFocus);
    made->setContextMenuPolicy(Qt::NoContextMenu);  // its actions would bypass the window
    QObject::connect(made, &QAbstractSlider::actionTriggered, made, [this, made, bar](int action) {
      int code = ScrollCodeOf(action);
      if (!owner || code < 0) return;
      int pos = made->sliderPosition();
      // The window decides where the bar goes: it sets the position in its handler.
      if (code != SB_THUMBTRACK) made->setSliderPosition(made->value());
      TWindowBridge::ScrollAction(*owner, bar, code, pos);
    });
    QObject::connect(made, &QAbstractSlider::sliderReleased, made, [this, made, bar] {
      if (owner) TWindowBridge::ScrollAction(*owner, bar, SB_THUMBPOSITION, made->sliderPosition());
    });
    bars[bar] = made;
  }
  return bars[bar];
}

void TWindowWidget::UpdateOverlay(bool shown) {
  if (!shown) {
    if (overlay) overlay->hide();
    return;
  }
  if (!overlay) {
    overlay = new TOverlayWidget(*this, area);
    if (inner) inner->keepOnTop = overlay;
  }
  overlay->raise();
  overlay->show();
  overlay->update();
}

void TWindowWidget::RaiseOverlay() {
  if (overlay) overlay->raise();
}

void TWindowWidget::ScrollArea(int dx, int dy) {
  area->scroll(dx, dy);
  // Scrolling takes every child of the area along, the overlay too: put it back.
  if (overlay) {
    overlay->setGeometry(area->rect());
    overlay->update();
  }
}

void TWindowWidget::SetBorder(int width) {
  border = width;
  LayoutArea();
  update();
}

void TWindowWidget::LayoutArea() {
  if (!inner) return;
  QRect inside = rect().adjusted(border, border, -border, -border);
  LayoutReserved(inside);
  QRect client = inside.marginsRemoved(ReservedMargins());
  bool horizontal = bars[SB_HORZ] && !bars[SB_HORZ]->isHidden();
  bool vertical = bars[SB_VERT] && !bars[SB_VERT]->isHidden();
  int barWidth = vertical ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  int barHeight = horizontal ? GetSystemMetrics(SM_CYHSCROLL) : 0;
  QRect areaRect(client.left(), client.top(), std::max(0, client.width() - barWidth),
                 std::max(0, client.height() - barHeight));
  if (vertical) {
    bars[SB_VERT]->setGeometry(areaRect.left() + areaRect.width(), client.top(), barWidth,
                               areaRect.height());
  }
  if (horizontal) {
    bars[SB_HORZ]->setGeometry(client.left(), areaRect.top() + areaRect.height(), areaRect.width(),
                               barHeight);
  }
  if (horizontal && vertical) {
    if (!corner) {
      corner = new QWidget(this);
      corner->setAutoFillBackground(true);
    }
    corner->setGeometry(areaRect.left() + areaRect.width(), areaRect.top() + areaRect.height(),
                        barWidth, barHeight);
    corner->show();
  } else if (corner) {
    corner->hide();
  }
  inner->setGeometry(areaRect);
}

bool TWindowWidget::event(QEvent* event) {
  if (!owner) {
    // A widget on its way out takes no input any more.
    if (IsInputEvent(event->type())) return true;
    return QWidget::event(event);
  }
  if (event->type() == QEvent::Close) {
    // Closing is the window's decision (CanClose); the toolkit never closes it by itself.
    event->ignore();
    TWindow& window = *owner;
    CallHandler(window, [&] { window.EvClose(); });
    return true;
  }
  if (area == this && event->type() == QEvent::ChildAdded && overlay) overlay->raise();
  if (area == this && TWindowBridge::ForwardEvent(*owner, *this, event)) return true;
  return QWidget::event(event);
}

void TWindowWidget::paintEvent(QPaintEvent* event) {
  if (area == this) {
    if (owner) TWindowBridge::PaintArea(*owner, *this, event->region(), marks);
    return;
  }
  if (border > 0) {
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 0));
    for (int i = 0; i < border; ++i) painter.drawRect(rect().adjusted(i, i, -1 - i, -1 - i));
  }
}

void TWindowWidget::resizeEvent(QResizeEvent* event) {
  LayoutArea();
  if (owner) TWindowBridge::TrackGeometry(*owner, *this);
  QWidget::resizeEvent(event);
}

void TWindowWidget::moveEvent(QMoveEvent* event) {
  if (owner) TWindowBridge::TrackGeometry(*owner, *this);
  QWidget::moveEvent(event);
}

// --- Lookups ---------------------------------------------------------------------------------

Qt::WindowFlags WindowFlagsFor(const TWindowAttr& attr) {
  if (attr.Style & WS_CHILD) return Qt::Widget;
  bool caption = (attr.Style & WS_CAPTION) == WS_CAPTION;
  Qt::WindowFlags flags;
  if ((attr.Style & WS_POPUP) && !caption) {
    // A bare pop-up: tool tips and the like never take the focus or show in a task bar.
    flags = attr.ExStyle & WS_EX_TOOLWINDOW ? Qt::ToolTip : Qt::Window | Qt::FramelessWindowHint;
  } else {
    flags = attr.ExStyle & WS_EX_TOOLWINDOW ? Qt::Tool : Qt::Window;
  }
  if (attr.ExStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
  if (attr.Style & WS_DISABLED) flags |= Qt::WindowTransparentForInput;
  return flags;
}

namespace {

// The window `widget` is or lies in (null for foreign windows and null); `nonClient` tells
// whether it lies in the window's non-client part (a frame's menu bar) rather than its client
// area.
TWindow* OwnerOfWidget(QWidget* widget, bool& nonClient) {
  nonClient = false;
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* area = dynamic_cast<TClientArea*>(w)) return area->Owner();
    if (auto* own = dynamic_cast<TWindowWidget*>(w)) {
      nonClient = own->Area() != own;
      return own->Owner();
    }
    if (w->isWindow()) return nullptr;
  }
  return nullptr;
}

}  // namespace

TWindow* WindowOfWidget(QWidget* widget) {
  bool nonClient = false;
  TWindow* window = OwnerOfWidget(widget, nonClient);
  return nonClient ? nullptr : window;
}

// Keys also reach the accelerators while a frame's menu bar holds the keyboard (after Alt or
// F10), as they do in the frame's windows.
bool PreProcessToolkitEvent(QObject* receiver, QEvent* event) {
  if (!IsInputEvent(event->type()) || !receiver->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(receiver);
  if (!widget->isEnabled()) return false;
  bool nonClient = false;
  TWindow* window = OwnerOfWidget(widget, nonClient);
  const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
  if (nonClient && !key) return false;
  if (!window || !window->GetWidget()) return false;
  TInputEvent input;
  if (!TWindowBridge::MakeInput(*window, *widget, event, input)) return false;
  for (TWindow* w = window; w;) {
    TWindow* next = w->IsTopLevel() ? nullptr : w->GetParent();
    if (TWindowBridge::Guarded(*w, [&] { return w->PreProcessMsg(input); })) return true;
    w = next;
  }
  return false;
}
