// The frame's tool tip: timing, chaining, layout, placement and painting.
#include "shell/hint.h"

#include <algorithm>
#include <vector>

#include "base/timer_service.h"
#include "platform/ui/desktop.h"
#include "shell/draw.h"
#include "shell/frame_window.h"

namespace {

constexpr int kTickMs = 200;
constexpr int kNoteTicks = 15;  // three seconds
constexpr int kMaxLineLength = 60;
constexpr int kTextLeft = 3;
constexpr int kTextTop = 1;  // the two spare pixels of the height split above and below
constexpr unsigned WM_HINT_TICK = WM_USER + 12;  // 1036

// One switch for every hint in the process, off until SetShowHints turns it on.
bool showHints = false;

// The pale yellow of the tip, shared by every hint and kept for the life of the process.
IColor* Background() {
  static IColor* const color = CreateColor(255, 255, 225);
  return color;
}

// CutLine takes one line at a time, limited to kMaxLineLength, until nothing remains; an empty
// text yields no lines.
std::vector<TStr> LinesOf(const TStr& text) {
  std::vector<TStr> lines;
  TStr rest = text;
  while (!rest.IsEmpty()) lines.push_back(rest.CutLine(kMaxLineLength));
  return lines;
}

}  // namespace

THint::THint(IFrameWindow& owner) : owner(owner) {
  TControl::Init(&owner, 0, nullptr, 0, 0, 0, 0);
  // WS_DISABLED keeps clicks off the tip, and WS_EX_TOOLWINDOW keeps it off the taskbar.
  Attr.Style = WS_POPUP | WS_DISABLED | WS_BORDER;
  Attr.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
  // The callback gets this hint as its argument and only posts message 1036, which the response
  // table routes to Tick.
  AddTimer(kTickMs, &THint::TimerCallback, this);
  Create();
}

THint::~THint() {
  // Removed with the same function and argument, so no tick reaches a destroyed hint.
  RemoveTimer(&THint::TimerCallback, this);
}

void THint::SetShowHints(bool on) {
  showHints = on;
}

bool THint::GetShowHints() {
  return showHints;
}

TFnt& THint::Font() {
  // Shared by every hint and kept for the life of the process.
  static TFnt* const font = new TFnt(TFontSpec{"MS Sans Serif", 8, 6, 400});
  return *font;
}

void THint::TimerCallback(void* hint) {
  static_cast<THint*>(hint)->PostMessage(WM_HINT_TICK);
}

void THint::TickMessage(TMsg&) {
  Tick();
}

void THint::Tick() {
  // A note counts only toward its timeout and skips the switch and button checks below.
  if (note) {
    if (++ticks >= kNoteTicks) Hide(false);
    return;
  }
  // With a button held the count stays where it is, so no tip appears during a drag.
  if (!showHints || owner.IsButtonDown()) return;
  ++ticks;
  Update(false);
}

void THint::MouseInput(TInputKind kind) {
  if (note) {
    if (IsButtonPress(kind)) Hide(false);
    return;
  }
  if (kind == TInputKind::MouseMove) {
    Update(false);
  } else if (IsButtonPress(kind) || IsButtonRelease(kind)) {
    Update(true);
  } else {
    return;
  }
  // Moves, presses and releases reset the count after updating, so ticks build up only while the
  // mouse rests; other input returns early and leaves the count alone.
  ticks = 0;
}

bool THint::IsOverOwner(const TPoint& screenPoint) const {
  TWindow* under = TWindow::WindowFromPoint(screenPoint);
  // The window under the point must be a descendant of the owner, so another window lying over the
  // frame gets no tip.
  return under && under->IsDescendantOf(&owner);
}

void THint::Update(bool moved) {
  if (shown) {
    // With hints switched off a tip that is up goes at the next mouse event.
    if (moved || !showHints) {
      Hide(false);
      return;
    }
    cursor = GetCursorPos();
    // A tip that is up is laid out again only when the frame changes its text; once the frame no
    // longer answers for the spot, it hides with chaining.
    if (IsOverOwner(cursor) && owner.HintStillAt(cursor)) {
      if (owner.UpdateHintText(text)) LayoutAndShow();
    } else {
      Hide(true);
    }
    return;
  }
  if (moved || !showHints) return;
  // While the mouse rests, the first tick makes ticks 1 and returns unless chained, and the second
  // makes 2 and asks the frame; after a chained hide the first tick already asks.
  if (ticks < 2 && !(chained && ticks <= 1)) return;
  cursor = GetCursorPos();
  // The text is cleared first, so a frame that answers HintAt but fills nothing shows no tip.
  text = TStr();
  if (IsOverOwner(cursor) && owner.HintAt(cursor)) {
    owner.GetHintText(text);
    if (!text.IsEmpty()) LayoutAndShow();
  }
  // Chaining serves one attempt: whether or not a tip appeared, the count restarts from zero.
  chained = false;
  ticks = 0;
}

void THint::ShowNote(const TStr& noteText) {
  text = noteText;
  cursor = GetCursorPos();
  // Note is set before layout, so Tick and MouseInput treat the tip as a note from then on.
  note = true;
  ticks = 0;
  chained = false;
  LayoutAndShow();
}

void THint::Hide(bool chainNext) {
  Show(SW_HIDE);
  shown = false;
  note = false;
  ticks = 0;
  chained = chainNext;
  // The owner hears of every hide, including a note's timeout and a hide by the switch.
  owner.HintHidden();
}

void THint::LayoutAndShow() {
  const TFont& font = Font().Font();
  std::vector<TStr> lines = LinesOf(text);
  int widest = 0;
  for (const TStr& line : lines) widest = std::max(widest, font.TextWidth(line));
  lineHeight = font.Height();
  int width = widest + 8;
  int height = int(lines.size()) * lineHeight + 4;
  int screenWidth = GetSystemMetrics(SM_CXFULLSCREEN);
  int screenHeight = GetSystemMetrics(SM_CYFULLSCREEN);
  int cursorHeight = GetSystemMetrics(SM_CYCURSOR);
  int left = cursor.x;
  if (left + width > screenWidth) left = screenWidth - width;
  int top = cursor.y + cursorHeight;
  // With the cursor at y 700, a 32-pixel cursor, a 30-pixel tip and a full-screen height of 768:
  // 732 + 30 > 736, so the top becomes 700 - 8 - 30 = 662, above the cursor.
  if (top + height > screenHeight - cursorHeight) top = cursor.y - 8 - height;
  // A tip larger than the screen keeps its top-left corner on it.
  left = std::max(0, left);
  top = std::max(0, top);
  hintRect = TRect(left, top, left + width, top + height);
  MoveWindow(hintRect);
  Show(SW_SHOWNA);
  Invalidate();
  // Painted at once, so the new text is visible as soon as the tip is.
  UpdateWindow();
  shown = true;
}

void THint::Paint(IDrawContext& dc, bool, TRect&) {
  const TRect client = GetClientRect();
  dc.FillRect(client, Background());
  dc.SetFont(&Font());
  int y = kTextTop;
  // The lines are split again from the same text, and lineHeight comes from the last layout, so
  // painting relies on LayoutAndShow having run.
  for (const TStr& line : LinesOf(text)) {
    // A "none" background leaves the pale fill under the letters.
    dc.TextLeft(TPoint(kTextLeft, y), client, line, StdColors().black, StdColors().none);
    y += lineHeight;
  }
}

const TResponseTable<THint>::TEntry THint::Table[] = {
    TResponseTable<THint>::Message<&THint::TickMessage>(WM_HINT_TICK),
};

bool THint::Find(TEventInfo& info) {
  return FindInTables<TControl>(this, Table, info);
}
