// THint: the tool tip of a scrolling frame.
//
// Each frame owns one hint. It asks the frame what to show at the mouse position: the mouse
// must rest for two ticks of 200 ms (a hint appears 200 to 400 ms after the mouse came to rest),
// and a hint that was hidden by moving the mouse lets the next one appear at once, so moving
// from one hinted place to the next reads like one tip that follows the mouse. A button held
// down on the frame stops the count; a click hides the hint. Texts are broken into lines of
// at most 60 characters and the tip is placed below the cursor, or to the left of and above it
// where the screen's right or bottom edge would cut it.
//
// All hints share one font and one switch (the control box's Show Hints); with the switch
// off no hint appears, and a hint that is up goes at the next mouse event.
//
// A note is a hint the frame shows at once to say why something it was asked did not happen
// (a refused wire): it appears whatever the switch says, follows no spot, stays while the
// mouse moves, and goes at the next button press or after three seconds.
//
// User-interface thread only.
#pragma once

#include "base/geometry.h"
#include "base/str.h"
#include "platform/ui/control.h"
#include "platform/ui/input.h"

class IDrawContext;
class IFrameWindow;
class TFnt;

class THint : public TControl {
 public:
  // A hidden hint for `owner`, which must outlive it; registers the hint's 200-ms tick.
  explicit THint(IFrameWindow& owner);
  ~THint() override;

  static void SetShowHints(bool on);
  static bool GetShowHints();

  // One tick of the hint's timer (message 1036).
  void Tick();
  // Input that reached the owner frame or one of its windows: the mouse's moves, presses and
  // releases count, anything else is let pass.
  void MouseInput(TInputKind kind);

  // Shows `text` as a note below the mouse.
  void ShowNote(const TStr& text);

  bool IsShown() const { return shown; }
  bool IsNote() const { return note; }
  bool IsChained() const { return chained; }
  int GetTickCount() const { return ticks; }
  const TStr& GetText() const { return text; }
  // The window rectangle of the hint as last laid out, in screen coordinates.
  const TRect& GetHintRect() const { return hintRect; }

  void Paint(IDrawContext& dc, bool erase, TRect& rect) override;
  bool Find(TEventInfo& info) override;

 private:
  void Update(bool moved);
  void Hide(bool chainNext);
  void LayoutAndShow();
  bool IsOverOwner(const TPoint& screenPoint) const;
  void TickMessage(TMsg& msg);
  static void TimerCallback(void* hint);
  static TFnt& Font();

  IFrameWindow& owner;
  bool shown = false;
  bool note = false;
  bool chained = false;
  TStr text;
  int ticks = 0;
  TPoint cursor;
  TRect hintRect;
  int lineHeight = 0;

  static const TResponseTable<THint>::TEntry Table[];
};
