// The scrolling frame: scroll bars, key and focus flags, the hint and the focus stamp.
#include "shell/frame_window.h"

#include "platform/ui/desktop.h"
#include "shell/hint.h"

namespace {

// The stamp the next frame to get the focus takes.
int nextFocusStamp = 0;

}  // namespace

// The stamp is also taken at construction, so a new frame ranks above every frame made or focused
// before it.
IFrameWindow::IFrameWindow(TWindow* parent) : hint(nullptr), focusStamp(++nextFocusStamp) {
  TFrameWindow::Init(parent, nullptr, nullptr);
  TWnd::Init(parent);
  // The hint comes after both Init calls because THint's constructor makes the frame its parent
  // and creates its own window at once.
  hint = new THint(*this);
}

IFrameWindow::~IFrameWindow() {
  delete hint;
}

void IFrameWindow::SetupWindow() {
  TFrameWindow::SetupWindow();
  hint->Create();  // the hint's handle goes with the frame's
}

bool IFrameWindow::HintAt(const TPoint&) {
  return false;
}
bool IFrameWindow::HintStillAt(const TPoint&) {
  return false;
}
bool IFrameWindow::GetHintText(TStr&) {
  return false;
}
bool IFrameWindow::UpdateHintText(TStr&) {
  return false;
}
TRect IFrameWindow::GetDocumentRect() {
  return TRect();
}

bool IFrameWindow::PreProcessMsg(const TInputEvent& input) {
  // The button flag is set before the hint sees the input, so a later tick finds the button held
  // and stops counting; the input then goes on to the base whatever the hint did.
  if (IsButtonPress(input.Kind)) buttonDown = true;
  if (IsButtonRelease(input.Kind)) buttonDown = false;
  hint->MouseInput(input.Kind);
  return TFrameWindow::PreProcessMsg(input);
}

void IFrameWindow::UpdateScrollBars() {
  // Layout and showing are posted rather than done here, so they run after the current change is
  // complete; layout is posted first, so the bar flags are set before the show message reads them.
  PostMessage(WM_FRAME_SCROLL_LAYOUT);
  PostMessage(WM_FRAME_SCROLL_SHOW);
}

TScrollLayout IFrameWindow::ComputeLayout() {
  // The client area as it is without bars: the layout must not depend on the bars it decides.
  TRect client = GetClientRect();
  int barWidth = GetSystemMetrics(SM_CXVSCROLL);
  int barHeight = GetSystemMetrics(SM_CYHSCROLL);
  // Adding back each bar now shown recovers the bar-free area: a 300 by 200 client with a 17-pixel
  // vertical bar shown gives a 317 by 200 area.
  TSize area(client.Width() + (IsScrollBarShown(SB_VERT) ? barWidth : 0),
             client.Height() + (IsScrollBarShown(SB_HORZ) ? barHeight : 0));
  return ComputeScrollLayout(area, GetDocumentRect(), barWidth, barHeight);
}

// Records which bars are needed and sets the range only of those; showing or hiding them is
// ShowNeededBars's job.
void IFrameWindow::ApplyLayout() {
  TScrollLayout layout = ComputeLayout();
  hBar = layout.horizontal;
  vBar = layout.vertical;
  if (hBar) SetScrollInfo(SB_HORZ, layout.hInfo);
  if (vBar) SetScrollInfo(SB_VERT, layout.vInfo);
}

void IFrameWindow::ShowNeededBars() {
  ShowScrollBar(SB_HORZ, hBar);
  ShowScrollBar(SB_VERT, vBar);
}

void IFrameWindow::LayoutScrollBars(TMsg&) {
  ApplyLayout();
}

void IFrameWindow::ShowScrollBars(TMsg&) {
  ShowNeededBars();
}

void IFrameWindow::Scroll(int bar, int code, int thumb) {
  // The position, page and extent come from a fresh layout, not from the bar, so all are in the
  // layout's units.
  TScrollLayout layout = ComputeLayout();
  const TScrollInfo& info = bar == SB_HORZ ? layout.hInfo : layout.vInfo;
  int extent = bar == SB_HORZ ? layout.total.Width() : layout.total.Height();
  int target = ScrollTarget(code, info.Pos, thumb, extent, info.Page);
  // Units become pixels: a line down from position 5 gives target 6, delta 4, and the content
  // moves up 4 pixels.
  int delta = (target - info.Pos) * kScrollUnit;
  if (delta != 0) {
    if (bar == SB_HORZ) {
      ScrollWindow(-delta, 0);
    } else {
      ScrollWindow(0, -delta);
    }
  }
  // The position is stored even when nothing moved; the layout is redone afterwards because
  // scrolling shifts the document rectangle in client coordinates, which can change which bars are
  // needed.
  SetScrollPos(bar, target);
  // Repaints the strip ScrollWindow exposed before the derived window hears of the move.
  UpdateWindow();
  Scrolled();
  ApplyLayout();
  ShowNeededBars();
}

void IFrameWindow::EvHScroll(int code, int pos) {
  Scroll(SB_HORZ, code, pos);
}

void IFrameWindow::EvVScroll(int code, int pos) {
  Scroll(SB_VERT, code, pos);
}

void IFrameWindow::EvSize(unsigned sizeType, const TSize& size) {
  // The base handles the size first, so the new client size is in place when the posted layout
  // runs.
  TFrameWindow::EvSize(sizeType, size);
  UpdateScrollBars();
}

void IFrameWindow::EvKeyDown(unsigned key, std::uint32_t keyData) {
  TFrameWindow::EvKeyDown(key, keyData);
  // The flags follow only key events this frame receives; a release that goes to another window is
  // never seen here.
  if (key == VK_CONTROL) ctrlDown = true;
  if (key == VK_SHIFT) shiftDown = true;
}

void IFrameWindow::EvKeyUp(unsigned key, std::uint32_t keyData) {
  TFrameWindow::EvKeyUp(key, keyData);
  if (key == VK_CONTROL) ctrlDown = false;
  if (key == VK_SHIFT) shiftDown = false;
}

void IFrameWindow::EvSetFocus() {
  TFrameWindow::EvSetFocus();
  focused = true;
  focusStamp = ++nextFocusStamp;
}

void IFrameWindow::EvKillFocus() {
  TFrameWindow::EvKillFocus();
  focused = false;
  // All input flags are cleared because their releases may reach another window while this frame
  // lacks the focus.
  buttonDown = false;
  ctrlDown = false;
  shiftDown = false;
}

const TResponseTable<IFrameWindow>::TEntry IFrameWindow::Table[] = {
    TResponseTable<IFrameWindow>::Message<&IFrameWindow::LayoutScrollBars>(WM_FRAME_SCROLL_LAYOUT),
    TResponseTable<IFrameWindow>::Message<&IFrameWindow::ShowScrollBars>(WM_FRAME_SCROLL_SHOW),
};

bool IFrameWindow::Find(TEventInfo& info) {
  // The frame's own entries, then the window base's (TFrameWindow adds none of its own).
  return FindInTables<TWnd>(this, Table, info);
}
