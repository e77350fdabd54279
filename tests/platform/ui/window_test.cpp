// Windows: handles and their life cycle, mouse and key input, response tables and command routing,
// pre-processing and accelerators, painting, scroll bars, the window under a point.
#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <functional>
#include <iterator>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/desktop.h"
#include "platform/ui/draw_context.h"
#include "platform/ui/frame.h"
#include "platform/ui/menu.h"
#include "platform/ui/window_qt.h"
#include "tests/ui_test_main.h"

namespace {

// A window that records the input it gets and the commands routed to it.
class TProbe : public TWindow {
 public:
  explicit TProbe(TWindow* parent, std::uint32_t style = WS_CHILD | WS_VISIBLE) : TWindow(parent) {
    Attr.Style = style;
    Attr.W = 100;
    Attr.H = 80;
  }
  ~TProbe() override {
    if (deleted) *deleted = true;
  }

  bool Find(TEventInfo& info) override;
  bool PreProcessMsg(const TInputEvent& input) override {
    preprocessed.push_back(input.Kind);
    return swallow || TWindow::PreProcessMsg(input);
  }

  void EvLButtonDown(const TPoint& point) override { Record(TInputKind::LButtonDown, point); }
  void EvLButtonUp(const TPoint& point) override { Record(TInputKind::LButtonUp, point); }
  void EvLButtonDblClk(const TPoint& point) override { Record(TInputKind::LButtonDblClk, point); }
  void EvRButtonDown(const TPoint& point) override { Record(TInputKind::RButtonDown, point); }
  void EvMouseMove(const TPoint& point) override { Record(TInputKind::MouseMove, point); }
  void EvKeyDown(unsigned key, std::uint32_t keyData) override {
    got.push_back({TInputKind::KeyDown, {}, 0, key, keyData});
  }
  void EvKeyUp(unsigned key, std::uint32_t keyData) override {
    got.push_back({TInputKind::KeyUp, {}, 0, key, keyData});
  }
  void Record(TInputKind kind, const TPoint& point) {
    got.push_back({kind, point, GetModifierKeys()});
  }
  void Command(int id) { commands.push_back(id); }
  void Enable(TCommandEnabler& ce) { ce.Enable(enableCommands); }
  void SelfDestruct(TMsg&) { ShutDownInHandler(); }
  void ShutDownInHandler() {
    bool* gone = deleted;
    bool* alive = aliveInHandler;
    ShutDownWindow();
    *alive = !*gone;  // `this` may not be touched any more if the deletion was not deferred
  }

  std::vector<TInputEvent> got;
  std::vector<TInputKind> preprocessed;
  std::vector<int> commands;
  bool enableCommands = true;
  bool swallow = false;
  bool* deleted = nullptr;
  bool* aliveInHandler = nullptr;

  static const TResponseTable<TProbe>::TEntry Table[];
};

using TProbeTable = TResponseTable<TProbe>;
const TProbeTable::TEntry TProbe::Table[] = {
    TProbeTable::Message<&TProbe::SelfDestruct>(WM_USER + 2),
    TProbeTable::CommandRange<&TProbe::Command>(100, 199),
    TProbeTable::EnablerRange<&TProbe::Enable>(150, 159),
};

bool TProbe::Find(TEventInfo& info) {
  return SearchTable(this, Table, info) || TWindow::Find(info);
}

// A window that shuts itself down in the handlers the widget calls: a left click, a key press,
// the toolkit's request to close it.
class TQuitter : public TProbe {
 public:
  using TProbe::TProbe;
  void EvLButtonDown(const TPoint&) override { ShutDownInHandler(); }
  void EvKeyDown(unsigned, std::uint32_t) override { ShutDownInHandler(); }
  void EvClose() override { ShutDownInHandler(); }
};

// A top-level window shown on the offscreen screen.
class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    top = new TProbe(nullptr, WS_POPUP | WS_VISIBLE);
    top->Attr.X = 50;
    top->Attr.Y = 40;
    top->Attr.W = 300;
    top->Attr.H = 200;
    child = new TProbe(top);
    child->Attr.X = 10;
    child->Attr.Y = 20;
    ASSERT_TRUE(top->Create());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top->GetWidget()));
  }
  void TearDown() override { delete top; }

  QWidget* Area(TWindow* w) { return w->GetWidget()->Area(); }

  TProbe* top = nullptr;
  TProbe* child = nullptr;
};

TEST_F(WindowTest, ObjectExistsBeforeAndAfterItsHandle) {
  TProbe lone(nullptr, WS_POPUP);
  EXPECT_FALSE(lone.IsWindow());
  ASSERT_TRUE(lone.Create());
  THandle first = lone.GetHandle();
  EXPECT_EQ(TWindow::FromHandle(first), &lone);
  lone.DestroyHandle();
  EXPECT_FALSE(lone.IsWindow());
  EXPECT_EQ(TWindow::FromHandle(first), nullptr);
  ASSERT_TRUE(lone.Create());
  EXPECT_NE(lone.GetHandle(), first);  // a new generation: the old handle stays dead
  EXPECT_EQ(TWindow::FromHandle(first), nullptr);
}

TEST_F(WindowTest, ChildCreatedWithParentAndLosesHandleWithParentWidget) {
  EXPECT_TRUE(child->IsWindow());  // made by the parent's set-up
  EXPECT_EQ(child->GetWindowRect().TopLeft(), top->ClientToScreen(TPoint(10, 20)));
  // The toolkit deletes the parent widget and takes the child's widget along.
  delete top->GetWidget();
  EXPECT_FALSE(top->IsWindow());
  EXPECT_FALSE(child->IsWindow());
  EXPECT_EQ(child->GetWidget(), nullptr);
}

TEST_F(WindowTest, ChildWithoutParentHandleIsRefused) {
  TProbe parentless(nullptr, WS_POPUP);
  TProbe* orphan = new TProbe(&parentless);  // owned by parentless
  EXPECT_FALSE(orphan->Create());
}

TEST_F(WindowTest, DeletingAWindowDeletesItsChildObjects) {
  bool childDeleted = false;
  child->deleted = &childDeleted;
  delete top;
  top = nullptr;
  EXPECT_TRUE(childDeleted);
}

TEST_F(WindowTest, MouseInputCarriesKeyStateAndClientPoint) {
  QTest::mousePress(Area(child), Qt::LeftButton, Qt::ControlModifier, QPoint(7, 9));
  QTest::mouseRelease(Area(child), Qt::LeftButton, Qt::ShiftModifier, QPoint(8, 9));
  QTest::mouseMove(Area(child), QPoint(11, 12));
  ASSERT_GE(child->got.size(), 3u);
  EXPECT_EQ(child->got[0].Kind, TInputKind::LButtonDown);
  EXPECT_EQ(child->got[0].Flags, MK_LBUTTON | MK_CONTROL);
  EXPECT_EQ(child->got[0].Point, TPoint(7, 9));
  EXPECT_EQ(child->got[1].Kind, TInputKind::LButtonUp);
  EXPECT_EQ(child->got[1].Flags, MK_SHIFT);
  EXPECT_EQ(child->got.back().Kind, TInputKind::MouseMove);  // tracked without a button
  EXPECT_EQ(child->got.back().Point, TPoint(11, 12));
  EXPECT_TRUE(top->got.empty());  // input does not travel to the parent
}

TEST_F(WindowTest, CaptureRoutesTheMouseToOneWindow) {
  child->SetCapture();
  EXPECT_EQ(TWindow::GetCaptureWindow(), child);
  QWindow* window = top->GetWidget()->windowHandle();
  QTest::mouseMove(window, QPoint(250, 150));  // far outside the child
  child->ReleaseCapture();
  EXPECT_EQ(TWindow::GetCaptureWindow(), nullptr);
  ASSERT_FALSE(child->got.empty());
  EXPECT_EQ(child->got.back().Kind, TInputKind::MouseMove);
  EXPECT_EQ(child->got.back().Point, TPoint(240, 130));
}

TEST_F(WindowTest, KeyInputCarriesVirtualKeyScanCodeAndRepeat) {
  auto send = [&](QEvent::Type type, int key, bool repeat) {
    QKeyEvent event(type, key, Qt::NoModifier, 52 /* X11: scan code 44 + 8 */, 0, 0, QString(),
                    repeat);
    QApplication::sendEvent(Area(child), &event);
  };
  send(QEvent::KeyPress, Qt::Key_Z, false);
  send(QEvent::KeyPress, Qt::Key_Z, true);
  send(QEvent::KeyRelease, Qt::Key_Z, true);  // an auto-repeat release: dropped
  send(QEvent::KeyRelease, Qt::Key_Z, false);
  EXPECT_EQ(child->got.size(), 2u);  // the release waits for a press that would pair it
  QTest::qWait(key_release_hold::kWaitMs * 3);
  ASSERT_EQ(child->got.size(), 3u);
  EXPECT_EQ(child->got[0].Kind, TInputKind::KeyDown);
  EXPECT_EQ(child->got[0].Key, unsigned('Z'));
  EXPECT_EQ(ScanCodeOf(child->got[0].KeyData), 44);
  EXPECT_EQ(child->got[0].KeyData & KD_REPEAT, 0u);
  EXPECT_NE(child->got[1].KeyData & KD_REPEAT, 0u);
  EXPECT_EQ(child->got[2].Kind, TInputKind::KeyUp);
  EXPECT_NE(child->got[2].KeyData & KD_RELEASE, 0u);
}

// Auto-repeat as X11 sends it, with the toolkit missing the repeat flag: a release followed at
// once by a press of the same key. Holding the key gives one press and, when it really goes
// up, one release; a release followed by another key, a click or the focus moving is
// delivered first, in order.
TEST_F(WindowTest, AReleaseAndPressPairOfOneKeyIsARepeat) {
  auto send = [&](QEvent::Type type, int key, quint32 scan) {
    QKeyEvent event(type, key, Qt::NoModifier, scan, 0, 0, QString(), false);
    QApplication::sendEvent(Area(child), &event);
  };
  constexpr quint32 kZ = 44 + 8, kX = 45 + 8;
  send(QEvent::KeyPress, Qt::Key_Z, kZ);
  for (int i = 0; i < 20; ++i) {
    send(QEvent::KeyRelease, Qt::Key_Z, kZ);
    send(QEvent::KeyPress, Qt::Key_Z, kZ);
  }
  send(QEvent::KeyRelease, Qt::Key_Z, kZ);
  QTest::qWait(key_release_hold::kWaitMs * 3);
  int downs = 0, repeats = 0, ups = 0;
  for (const TInputEvent& input : child->got) {
    if (input.Kind == TInputKind::KeyDown) ++(input.KeyData & KD_REPEAT ? repeats : downs);
    if (input.Kind == TInputKind::KeyUp) ++ups;
  }
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(repeats, 20);
  EXPECT_EQ(ups, 1);
  ASSERT_FALSE(child->got.empty());
  EXPECT_EQ(child->got.back().Kind, TInputKind::KeyUp);

  // Another key, a click: the waiting release goes first.
  child->got.clear();
  send(QEvent::KeyPress, Qt::Key_Z, kZ);
  send(QEvent::KeyRelease, Qt::Key_Z, kZ);
  send(QEvent::KeyPress, Qt::Key_X, kX);
  send(QEvent::KeyRelease, Qt::Key_X, kX);
  QTest::mouseClick(Area(child), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  using P = std::pair<TInputKind, unsigned>;
  constexpr TInputKind kDown = TInputKind::KeyDown, kUp = TInputKind::KeyUp;
  std::vector<P> order;
  for (const TInputEvent& input : child->got) {
    if (input.Kind == kDown || input.Kind == kUp) order.emplace_back(input.Kind, input.Key);
  }
  EXPECT_EQ(order, (std::vector<P>{{kDown, 'Z'}, {kUp, 'Z'}, {kDown, 'X'}, {kUp, 'X'}}));
  EXPECT_EQ(child->got.back().Kind, TInputKind::LButtonUp);
}

TEST_F(WindowTest, VirtualKeysOfTheKeypadAndPunctuation) {
  struct TCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    unsigned vk;
  };
  const TCase cases[] = {
      {Qt::Key_0, Qt::KeypadModifier, VK_NUMPAD0},
      {Qt::Key_0, Qt::NoModifier, '0'},
      {Qt::Key_Delete, Qt::NoModifier, VK_DELETE},
      {Qt::Key_Backspace, Qt::NoModifier, VK_BACK},
      {Qt::Key_Return, Qt::NoModifier, VK_RETURN},
      {Qt::Key_PageUp, Qt::NoModifier, VK_PRIOR},
      {Qt::Key_BracketRight, Qt::NoModifier, VK_OEM_6},
      {Qt::Key_Control, Qt::NoModifier, VK_CONTROL},
      {Qt::Key_NumberSign, Qt::ShiftModifier, '3'},
  };
  for (const TCase& c : cases) {
    QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
    EXPECT_EQ(VirtualKeyOf(event), c.vk) << c.key;
  }
}

TEST_F(WindowTest, ParentsPreProcessChildInputBeforeDispatch) {
  QTest::mousePress(Area(child), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  EXPECT_EQ(child->preprocessed, std::vector<TInputKind>{TInputKind::LButtonDown});
  EXPECT_EQ(top->preprocessed, std::vector<TInputKind>{TInputKind::LButtonDown});
  top->swallow = true;
  QTest::mouseRelease(Area(child), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  ASSERT_EQ(child->got.size(), 1u);  // the release was taken by the parent
  EXPECT_EQ(child->got[0].Kind, TInputKind::LButtonDown);
}

TEST_F(WindowTest, CommandsRouteFromTheFocusWindowUpToTheApplication) {
  top->GetWidget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(top->GetWidget()));
  child->SetFocus();
  ASSERT_EQ(TWindow::GetFocusWindow(), child);
  EXPECT_TRUE(top->RouteCommand(120));
  EXPECT_EQ(child->commands, std::vector<int>{120});
  EXPECT_TRUE(top->commands.empty());
  EXPECT_FALSE(top->RouteCommand(300));  // nobody handles it
}

TEST_F(WindowTest, EnablersAnswerFirstElseAHandlerEnables) {
  struct TCase {
    int id;
    bool enableCommands;
    bool expected;
  };
  const TCase cases[] = {
      {150, false, false},  // the enabler says no
      {150, true, true},    // the enabler says yes
      {120, false, true},   // no enabler, but a handler
      {300, true, false},   // neither
  };
  for (const TCase& c : cases) {
    child->enableCommands = c.enableCommands;
    TCommandEnabler enabler(c.id);
    child->RouteCommandEnable(enabler);
    EXPECT_EQ(enabler.IsEnabled(), c.expected) << c.id;
  }
}

TEST_F(WindowTest, AcceleratorsTurnKeysIntoCommandsUnlessDisabled) {
  static constexpr TAccelRecord kKeys[] = {
      {FVIRTKEY | FCONTROL, 'S', 120},
      {FVIRTKEY | FCONTROL, 'D', 151},
  };
  TAccelTable table(kKeys);
  top->SetAccelTable(&table);
  top->enableCommands = false;
  QTest::keyClick(Area(child), Qt::Key_S, Qt::ControlModifier);
  QTest::keyClick(Area(child), Qt::Key_D, Qt::ControlModifier);  // 151 is disabled
  QTest::keyClick(Area(child), Qt::Key_S);                       // no Ctrl: an ordinary key
  EXPECT_EQ(top->commands, std::vector<int>{120});               // the route starts at the frame
  std::vector<unsigned> letters;
  for (const TInputEvent& input : child->got) {
    if (input.Kind == TInputKind::KeyDown && input.Key != VK_CONTROL) letters.push_back(input.Key);
  }
  EXPECT_EQ(letters, std::vector<unsigned>{'S'});  // accelerator keys are not dispatched
}

TEST_F(WindowTest, ShutDownInsideItsOwnHandlerWaitsUntilTheHandlerReturns) {
  bool deleted = false;
  bool aliveInHandler = false;
  child->deleted = &deleted;
  child->aliveInHandler = &aliveInHandler;
  child->SendMessage(WM_USER + 2);
  EXPECT_TRUE(aliveInHandler);
  EXPECT_TRUE(deleted);
  EXPECT_TRUE(top->GetChildren().empty());
}

TEST_F(WindowTest, ShutDownInsideAHandlerTheWidgetCallsWaitsUntilTheHandlerReturns) {
  const std::function<void(QWidget*)> triggers[] = {
      [](QWidget* area) { QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3)); },
      [](QWidget* area) { QTest::keyPress(area, Qt::Key_A); },
      [](QWidget* area) { area->close(); },  // the window is its own client area
  };
  for (std::size_t i = 0; i < std::size(triggers); ++i) {
    bool deleted = false;
    bool aliveInHandler = false;
    auto* quitter = new TQuitter(top);
    quitter->deleted = &deleted;
    quitter->aliveInHandler = &aliveInHandler;
    ASSERT_TRUE(quitter->Create());
    triggers[i](Area(quitter));
    EXPECT_TRUE(aliveInHandler) << i;
    EXPECT_TRUE(deleted) << i;
  }
  EXPECT_EQ(top->GetChildren(), std::vector<TWindow*>{child});
}

TEST_F(WindowTest, WindowFromPointFindsTheDeepestWindow) {
  TPoint inChild = child->ClientToScreen(TPoint(5, 5));
  TPoint inTop = top->ClientToScreen(TPoint(250, 150));
  EXPECT_EQ(TWindow::WindowFromPoint(inChild), child);
  EXPECT_EQ(TWindow::WindowFromPoint(inTop), top);
  child->Show(SW_HIDE);
  EXPECT_EQ(TWindow::WindowFromPoint(inChild), top);
}

TEST_F(WindowTest, OverlayShapesShowAboveChildrenAndLetTheMouseThrough) {
  TOverlayShape band;
  band.Kind = TOverlayShape::TKind::Frame;
  band.From = TPoint(5, 15);
  band.To = TPoint(60, 50);
  band.Pen = TPen{Rgb(255, 0, 0), 1, TPenStyle::Solid};
  TOverlayShape line;
  line.From = TPoint(0, 90);
  line.To = TPoint(200, 90);
  line.Pen = TPen{Rgb(0, 0, 255), 1, TPenStyle::Solid};
  top->SetOverlay({band, line});
  auto* later = new TProbe(top);  // a child made afterwards stays below the overlay too
  later->Attr.X = 100;
  later->Attr.Y = 80;
  ASSERT_TRUE(later->Create());
  child->BringWindowToTop();
  top->UpdateWindow();
  QApplication::processEvents();
  QWidget* widget = top->GetWidget();
  QImage image = widget->screen()->grabWindow(widget->winId()).toImage();
  SaveScreenshot(image, "window_overlay");
  EXPECT_EQ(image.pixelColor(30, 15), QColor(255, 0, 0));   // the band's top edge
  EXPECT_EQ(image.pixelColor(59, 30), QColor(255, 0, 0));   // its right edge, over the child
  EXPECT_EQ(image.pixelColor(150, 90), QColor(0, 0, 255));  // the line, over the later child
  QTest::mouseClick(widget->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(59, 30));
  bool clicked = false;
  for (const TInputEvent& input : child->got) {
    clicked = clicked || input.Kind == TInputKind::LButtonDown;
  }
  EXPECT_TRUE(clicked);  // the child under the band got the click
  top->SetOverlay({});
  top->UpdateWindow();
  QApplication::processEvents();
  image = widget->screen()->grabWindow(widget->winId()).toImage();
  EXPECT_NE(image.pixelColor(30, 15), QColor(255, 0, 0));
}

TEST_F(WindowTest, OverlayStaysInPlaceWhenTheContentScrolls) {
  // Scrolling moves the child windows with the content; the overlay's shapes stay in client
  // coordinates, whether the overlay was shown or only made earlier.
  TOverlayShape line;
  line.From = TPoint(0, 90);
  line.To = TPoint(300, 90);
  line.Pen = TPen{Rgb(0, 0, 255), 1, TPenStyle::Solid};
  top->SetOverlay({line});
  top->ScrollWindow(-8, -6);
  top->UpdateWindow();
  QApplication::processEvents();
  QWidget* widget = top->GetWidget();
  QImage image = widget->screen()->grabWindow(widget->winId()).toImage();
  EXPECT_EQ(image.pixelColor(150, 90), QColor(0, 0, 255));
  EXPECT_EQ(image.pixelColor(295, 90), QColor(0, 0, 255)) << "the overlay covers the area";
  EXPECT_EQ(child->GetWindowRect().TopLeft(), top->ClientToScreen(TPoint(2, 14)));
  top->SetOverlay({});
  top->ScrollWindow(0, 10);
  line.From = TPoint(0, 60);
  line.To = TPoint(300, 60);
  top->SetOverlay({line});
  top->UpdateWindow();
  QApplication::processEvents();
  image = widget->screen()->grabWindow(widget->winId()).toImage();
  SaveScreenshot(image, "window_overlay_scrolled");
  EXPECT_EQ(image.pixelColor(150, 60), QColor(0, 0, 255));
}

// A window that paints its whole client area in one colour.
class TPainter : public TWindow {
 public:
  explicit TPainter(TColorRef color) : TWindow(nullptr), color(color) {
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.W = 60;
    Attr.H = 40;
  }
  void Paint(IDrawContext& dc, bool erase, TRect& rect) override {
    erases.push_back(erase);
    rects.push_back(rect);
    TTColor fill(color);
    dc.FillRect(TRect(0, 0, 60, 40), &fill);
  }
  TColorRef color;
  std::vector<bool> erases;
  std::vector<TRect> rects;
};

QImage Screen(TWindow& window) {
  QWidget* widget = window.GetWidget();
  return widget->screen()->grabWindow(widget->winId()).toImage();
}

TEST(WindowPaint, RepaintTouchesOnlyTheUpdateRectangle) {
  TPainter window(Rgb(255, 0, 0));
  ASSERT_TRUE(window.Create());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.GetWidget()));
  window.UpdateWindow();
  QApplication::processEvents();
  window.color = Rgb(0, 128, 0);
  window.rects.clear();
  window.RedrawWindow(nullptr, 0);  // nothing asked: nothing painted
  TRect part(10, 5, 30, 25);
  window.RedrawWindow(&part, RDW_INVALIDATE | RDW_UPDATENOW);
  ASSERT_EQ(window.rects.size(), 1u);
  EXPECT_EQ(window.rects[0], part);
  EXPECT_FALSE(window.erases[window.erases.size() - 1]);
  QImage image = Screen(window);
  SaveScreenshot(image, "window_update_rect");
  EXPECT_EQ(image.pixelColor(15, 10), QColor(0, 128, 0));
  EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 0, 0));    // outside: kept
  EXPECT_EQ(image.pixelColor(40, 30), QColor(255, 0, 0));  // outside: kept
}

// A window that paints nothing: what shows is its background.
class TBlank : public TWindow {
 public:
  TBlank() : TWindow(nullptr) {
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.W = 40;
    Attr.H = 30;
  }
  void Paint(IDrawContext&, bool erase, TRect&) override { lastErase = erase; }
  bool lastErase = false;
};

TEST(WindowPaint, EraseFillsWithTheBackgroundColourAndKeepIsKept) {
  TBlank window;
  window.SetBkgndColor(Rgb(0, 0, 255));
  ASSERT_TRUE(window.Create());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.GetWidget()));
  window.UpdateWindow();
  EXPECT_EQ(Screen(window).pixelColor(20, 15), QColor(0, 0, 255));
  window.SetBkgndColor(Rgb(255, 255, 0));
  window.InvalidateRect(TRect(0, 0, 10, 10), false);  // keep: the old blue stays
  window.UpdateWindow();
  EXPECT_FALSE(window.lastErase);
  window.InvalidateRect(TRect(20, 0, 30, 10), true);
  window.UpdateWindow();
  EXPECT_TRUE(window.lastErase);
  QImage image = Screen(window);
  EXPECT_EQ(image.pixelColor(5, 5), QColor(0, 0, 255));
  EXPECT_EQ(image.pixelColor(25, 5), QColor(255, 255, 0));
}

// A window with scroll bars that records what the user does with them.
class TScroller : public TWindow {
 public:
  TScroller() : TWindow(nullptr) {
    Attr.Style = WS_POPUP | WS_VISIBLE | WS_VSCROLL;
    Attr.W = 120;
    Attr.H = 100;
  }
  void EvVScroll(int code, int pos) override { scrolls.push_back({code, pos}); }
  std::vector<std::pair<int, int>> scrolls;
};

TEST(WindowScrollBars, InfoRoundTripsAndTheWindowDecidesThePosition) {
  TScroller window;
  ASSERT_TRUE(window.Create());
  EXPECT_TRUE(window.IsScrollBarShown(SB_VERT));
  EXPECT_FALSE(window.IsScrollBarShown(SB_HORZ));
  EXPECT_EQ(window.GetClientRect().Width(), 120 - GetSystemMetrics(SM_CXVSCROLL));
  window.SetScrollInfo(SB_VERT, TScrollInfo{0, 50, 10, 45});
  TScrollInfo info = window.GetScrollInfo(SB_VERT);
  EXPECT_EQ(info.Max, 50);
  EXPECT_EQ(info.Page, 10);
  EXPECT_EQ(info.Pos, 41);  // the last position is Max - Page + 1
  QScrollBar* bar = window.GetWidget()->ScrollBar(SB_VERT, false);
  bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  ASSERT_EQ(window.scrolls.size(), 2u);
  EXPECT_EQ(window.scrolls[0].first, SB_PAGEUP);
  EXPECT_EQ(window.scrolls[1].first, SB_LINEDOWN);
  EXPECT_EQ(window.GetScrollPos(SB_VERT), 41);  // the handler did not move it
  window.ShowScrollBar(SB_VERT, false);
  EXPECT_EQ(window.GetClientRect().Width(), 120);
}

// A desktop with the cursor and the screen where a test puts them.
class TFakeDesktop : public IDesktop {
 public:
  TPoint GetCursorPos() override { return cursor; }
  int GetSystemMetrics(int index) override { return index == SM_CXFULLSCREEN ? 640 : 0; }
  TPoint cursor{3, 4};
};

TEST(Desktop, TestsCanReplaceIt) {
  TFakeDesktop fake;
  IDesktop* old = SetDesktop(&fake);
  EXPECT_EQ(GetCursorPos(), TPoint(3, 4));
  EXPECT_EQ(GetSystemMetrics(SM_CXFULLSCREEN), 640);
  SetDesktop(old);
  EXPECT_GT(GetSystemMetrics(SM_CXVSCROLL), 0);
}

}  // namespace
