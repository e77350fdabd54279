// The pending error text and the message boxes that report it.
#include "base/errors.h"

#include "base/prompter.h"

namespace {

constexpr const char* kCaption = "Zandorine";

TStr& Pending() {
  static TStr pending;
  return pending;
}

}  // namespace

const TStr& PendingErrorText() {
  return Pending();
}

void ThrowError(const TStr& text) {
  Pending() = text;
  throw 0;
}

void RethrowError() {
  TStr text = Pending();  // a copy: ThrowError assigns to the pending text
  ThrowError(text);
}

int ErrorBox(const TStr& text, int taskModal) {
  return ErrorBoxCaption(text, kCaption, taskModal);
}

int ErrorBoxCaption(const TStr& text, const TStr& caption, int taskModal) {
  // The pending text is taken before the box opens, so an error raised while it is open
  // (its message loop runs other commands) starts clean and is not lost to this clear.
  TStr shown = text + "\n\n" + Pending();
  Pending() = "";
  return MsgBoxCaption(shown, caption, taskModal);
}

int MsgBox(const TStr& text, int taskModal) {
  return MsgBoxCaption(text, kCaption, taskModal);
}

int MsgBoxCaption(const TStr& text, const TStr& caption, int taskModal) {
  unsigned style = MB_ICONEXCLAMATION | MB_TOPMOST | (taskModal ? MB_TASKMODAL : 0);
  return GetPrompter()->MessageBox(text, caption, style);
}
