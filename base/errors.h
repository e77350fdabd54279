// Error reporting: the pending error text, the error exception and the message-box functions.
//
// A failure deep in loading or construction stores its message as the one pending error text
// and throws an int (ThrowError). Clean-up handlers on the way out free their partial state and
// pass the error on with RethrowError, which keeps the text. The outermost command shows its own
// leading text, a blank line and the pending text with ErrorBox, which clears the pending text
// so the next failure starts clean. Messages that are no failure of an operation (warnings,
// refusals) use MsgBox, which leaves a pending text alone. Every box is captioned "Zandorine"
// unless the *Caption variant names another, and goes through the installed IPrompter.
//
// User-interface thread only: the pending text is one unlocked, process-wide string.
#pragma once

#include "base/str.h"

// The pending error text; empty when no error is pending.
const TStr& PendingErrorText();

// Makes `text` the pending error text and throws an int of value 0.
[[noreturn]] void ThrowError(const TStr& text);
// Throws again with the pending error text kept (for clean-up handlers that pass an error on).
[[noreturn]] void RethrowError();

// Shows `text`, a blank line and the pending error text, then clears the pending text.
// A non-zero `taskModal` blocks every window of the program. Returns the pressed button (IDOK).
int ErrorBox(const TStr& text, int taskModal = 0);
int ErrorBoxCaption(const TStr& text, const TStr& caption, int taskModal = 0);

// Shows `text` with an exclamation icon, on top of other windows (style 0x40030, or 0x42030 when
// `taskModal` is non-zero); the pending error text is neither shown nor cleared. Returns the
// pressed button (IDOK).
int MsgBox(const TStr& text, int taskModal = 0);
int MsgBoxCaption(const TStr& text, const TStr& caption, int taskModal = 0);
