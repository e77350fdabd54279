// The placeholder client: a plain list of the root's modules and the note keys.
#include "shell/app/placeholder_client.h"

#include "model/ensemble.h"
#include "model/smodul.h"
#include "platform/ui/frame.h"

namespace {

// Lines step down by kLineHeight. The first text sits at y = 26 (8 + 18), and module names are
// indented by twice the margin.
constexpr int kMargin = 8;
constexpr int kLineHeight = 18;

}  // namespace

// The constructor makes itself the frame's client. Destroy detaches it only if it is still the
// client, so a client installed later is left alone.
TPlaceholderClient::TPlaceholderClient(TFrameWindow& frame, KEnsemble& ensemble)
    : TWnd(&frame), frame(frame), ensemble(ensemble) {
  Attr.Style = WS_CHILD | WS_VISIBLE;
  SetBkgndColor(TColorRef(0xFFFFFF));
  frame.SetClientWindow(this);
}

void TPlaceholderClient::Destroy() {
  if (frame.GetClientWindow() == this) frame.SetClientWindow(nullptr);
  TWnd::Destroy();
}

// Each call redraws every line. For example, with 3 modules the heading is at 26, the names at 44,
// 62 and 80, and the hint at 116, after a gap of two lines.
void TPlaceholderClient::Draw(IDrawContext& dc, const TRect& rect) {
  const TStdColors& colors = StdColors();
  KSModul& root = ensemble.GetRoot();
  int y = kMargin + kLineHeight;
  dc.TextLeft(TPoint(kMargin, y), rect, "Modules of the ensemble:", colors.darkBlue, colors.none);
  for (int i = 0; i < root.GetChildCount(); ++i) {
    y += kLineHeight;
    dc.TextLeft(TPoint(2 * kMargin, y), rect, root.GetChild(i)->GetName(), colors.darkBlue,
                colors.none);
  }
  y += 2 * kLineHeight;
  dc.TextLeft(TPoint(kMargin, y), rect,
              "The rows from Z and from Q play the current instrument (Shift, Ctrl: octaves).",
              colors.grey, colors.none);
}

// Key presses go to the ensemble's window as note keys. When no window exists, the key is dropped.
void TPlaceholderClient::EvKeyDown(unsigned key, std::uint32_t keyData) {
  if (IEnsembleWindow* window = ensemble.GetWindow()) window->NoteKey(key, keyData, true);
}

void TPlaceholderClient::EvKeyUp(unsigned key, std::uint32_t keyData) {
  if (IEnsembleWindow* window = ensemble.GetWindow()) window->NoteKey(key, keyData, false);
}

// The window is told the keys are lost, because key-ups that happen after focus leaves no longer
// reach this window.
void TPlaceholderClient::EvKillFocus() {
  if (IEnsembleWindow* window = ensemble.GetWindow()) window->NoteKeysLost();
}

// A click takes the focus so that the key handlers above start receiving keys.
void TPlaceholderClient::EvLButtonDown(const TPoint&) {
  SetFocus();
}

// A double-click anywhere opens the panel of the ensemble's root.
void TPlaceholderClient::EvLButtonDblClk(const TPoint&) {
  ensemble.GetRoot().OpenPanel();
}
