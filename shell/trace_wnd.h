// TTraceWnd: the hidden trace window, a frame with a multi-line edit for diagnostic text.
//
// One instance lives for the whole program (the ensemble window makes and destroys it). It is
// made hidden and shows only when asked to; its place and size come from the settings
// "TraceX", "TraceY", "TraceW", "TraceH" and go back there when it is destroyed.
//
// User-interface thread only.
#pragma once

#include "base/str.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"

class TTraceWnd : public TFrameWindow {
 public:
  TTraceWnd();
  // Writes the place and size into the settings.
  ~TTraceWnd() override;
  // Appends `text` at the end of the edit.
  void Trace(const TStr& text);
  TStr GetText() const { return edit->GetText(); }

 private:
  TEdit* edit;
};

// Makes the one trace window (hidden) unless it exists.
void CreateTraceWnd();
// Destroys the one trace window, which stores its place and size.
void DestroyTraceWnd();
// The one trace window, or null.
TTraceWnd* TraceWnd();
// Appends `text` to the trace window; nothing without one.
void Trace(const TStr& text);
// Does nothing: a place to stop in a debugger on the way of an error.
void TraceNoOp();
