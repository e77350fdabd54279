// IFrameWindow: the scrolling frame that structure and panel windows derive from.
//
// The frame keeps its scroll bars in step with the extent of the document that the derived
// window reports (GetDocumentRect), scrolls the content in units of 4 pixels, tracks the mouse
// buttons, Ctrl, Shift and the focus for the derived windows, and owns one tool tip (THint)
// that asks the derived window what to show at the mouse position. Each frame also takes a
// focus stamp from a process-wide counter whenever it gets the focus, so the most recently
// used frame has the highest stamp.
//
// Derived windows call UpdateScrollBars whenever their content or size changes: it posts 1034
// (lay the bars out) and 1035 (show or hide them) to the frame.
//
// User-interface thread only.
#pragma once

#include "base/geometry.h"
#include "base/str.h"
#include "platform/ui/frame.h"
#include "shell/scroll_layout.h"
#include "shell/wnd.h"

class THint;

inline constexpr unsigned WM_FRAME_SCROLL_LAYOUT = WM_USER + 10;  // 1034
inline constexpr unsigned WM_FRAME_SCROLL_SHOW = WM_USER + 11;    // 1035

// TWindow and IWnd are virtual bases through TFrameWindow and TWnd. (Naming them again in the
// base list makes the compiler lose the overriders' dominance, e.g. of TWnd::Create.)
class IFrameWindow : public virtual TFrameWindow, public virtual TWnd {
 public:
  explicit IFrameWindow(TWindow* parent);
  ~IFrameWindow() override;

  // Whether the derived window has a hint for the screen point; the defaults answer false.
  virtual bool HintAt(const TPoint& screenPoint);
  virtual bool HintStillAt(const TPoint& screenPoint);
  // Fills the hint text for the point last asked about; false (the default) when none.
  virtual bool GetHintText(TStr& text);
  // Refreshes the text while the hint stays up; true when it changed.
  virtual bool UpdateHintText(TStr& text);
  // The hint went away.
  virtual void HintHidden() {}
  // Mouse presses and releases set the button flag; then the input goes to the hint, then to
  // the accelerators.
  bool PreProcessMsg(const TInputEvent& input) override;
  // The document's extent in client coordinates; the default is empty.
  virtual TRect GetDocumentRect();
  // The view moved.
  virtual void Scrolled() {}
  bool Find(TEventInfo& info) override;

  void UpdateScrollBars();

  bool IsCtrlDown() const { return ctrlDown; }
  bool IsShiftDown() const { return shiftDown; }
  bool IsButtonDown() const { return buttonDown; }
  bool IsFocused() const { return focused; }
  int GetFocusStamp() const { return focusStamp; }
  bool IsHorizontalBarNeeded() const { return hBar; }
  bool IsVerticalBarNeeded() const { return vBar; }
  THint& GetHint() { return *hint; }

  // The scroll layout of the frame as it is now.
  TScrollLayout ComputeLayout();

  void EvKeyDown(unsigned key, std::uint32_t keyData) override;
  void EvKeyUp(unsigned key, std::uint32_t keyData) override;
  void EvSetFocus() override;
  void EvKillFocus() override;
  void EvSize(unsigned sizeType, const TSize& size) override;
  void EvHScroll(int code, int pos) override;
  void EvVScroll(int code, int pos) override;
  void SetupWindow() override;

 private:
  void Scroll(int bar, int code, int thumb);
  void LayoutScrollBars(TMsg& msg);
  void ShowScrollBars(TMsg& msg);
  void ApplyLayout();
  void ShowNeededBars();

  bool hBar = false;
  bool vBar = false;
  bool buttonDown = false;
  bool focused = false;
  bool ctrlDown = false;
  bool shiftDown = false;
  THint* hint;  // owned; a child of the frame
  int focusStamp;

  static const TResponseTable<IFrameWindow>::TEntry Table[];
};
