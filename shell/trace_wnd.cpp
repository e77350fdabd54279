// The trace window.
#include "shell/trace_wnd.h"

#include "model/settings.h"

namespace {

// The one trace window, owned here from CreateTraceWnd until DestroyTraceWnd; null otherwise.
TTraceWnd* traceWnd = nullptr;

}  // namespace

TTraceWnd::TTraceWnd()
    : TFrameWindow(nullptr, "Trace-Window"), edit(new TEdit(nullptr, 0, 0, 0, 0, 0, true)) {
  SetClientWindow(edit);
  Attr.Style = WS_POPUP | WS_VISIBLE | WS_OVERLAPPEDWINDOW;
  Attr.ExStyle |= WS_EX_CLIENTEDGE;
  Attr.X = ReadRegInt("TraceX", 0);
  Attr.Y = ReadRegInt("TraceY", 0);
  Attr.W = ReadRegInt("TraceW", 800);
  // Without stored settings the window sits at 0, 0 and is 800 by 200.
  Attr.H = ReadRegInt("TraceH", 200);
  // Made hidden: it shows only when asked to.
  Attr.Style &= ~WS_VISIBLE;
}

TTraceWnd::~TTraceWnd() {
  WriteRegInt("TraceX", Attr.X);
  WriteRegInt("TraceY", Attr.Y);
  WriteRegInt("TraceW", Attr.W);
  WriteRegInt("TraceH", Attr.H);
}

void TTraceWnd::Trace(const TStr& text) {
  // Moving to the end first makes the replacement an append even if text in the edit is selected.
  edit->MoveCursorToEnd();
  edit->ReplaceSelection(text);
}

void CreateTraceWnd() {
  if (traceWnd) return;
  traceWnd = new TTraceWnd;
  traceWnd->Create();
}

void DestroyTraceWnd() {
  TTraceWnd* gone = traceWnd;
  // The global is cleared before destruction, so Trace calls made during teardown find no window
  // and do nothing.
  traceWnd = nullptr;
  if (!gone) return;
  gone->DestroyHandle();
  delete gone;
}

TTraceWnd* TraceWnd() {
  return traceWnd;
}

void Trace(const TStr& text) {
  if (traceWnd) traceWnd->Trace(text);
}

void TraceNoOp() {}
