// The prompter slot and the default prompter, which answers every box on stderr.
#include "base/prompter.h"

#include <atomic>
#include <cstdio>
#include <span>

namespace {

// Writes the box as "caption: text" and presses the default button.
class TStderrPrompter : public IPrompter {
 public:
  // The default button is returned, so callers that branch on the answer take the default path
  // when no interface is installed.
  int MessageBox(const TStr& text, const TStr& caption, unsigned style) override {
    std::fprintf(stderr, "%s: %s\n", caption.CStr(), text.CStr());
    return DefaultButtonId(style);
  }
};

TStderrPrompter stderrPrompter;
// Starts at the stderr prompter, and SetPrompter never stores null, so GetPrompter always has one
// to return.
std::atomic<IPrompter*> installed{&stderrPrompter};

}  // namespace

// The arrays are static, so the returned spans stay valid after the call. Any type bits outside
// the five listed cases give the single OK button.
std::span<const int> MessageBoxButtons(unsigned style) {
  static constexpr int kOk[] = {IDOK};
  static constexpr int kOkCancel[] = {IDOK, IDCANCEL};
  static constexpr int kAbortRetryIgnore[] = {IDABORT, IDRETRY, IDIGNORE};
  static constexpr int kYesNoCancel[] = {IDYES, IDNO, IDCANCEL};
  static constexpr int kYesNo[] = {IDYES, IDNO};
  static constexpr int kRetryCancel[] = {IDRETRY, IDCANCEL};
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return kOkCancel;
    case MB_ABORTRETRYIGNORE:
      return kAbortRetryIgnore;
    case MB_YESNOCANCEL:
      return kYesNoCancel;
    case MB_YESNO:
      return kYesNo;
    case MB_RETRYCANCEL:
      return kRetryCancel;
    default:
      return kOk;
  }
}

// Without an override every dialog counts as cancelled and leaves its output untouched.
bool IPrompter::OpenFileDialog(const TFileDialogRequest&, TStr&) { return false; }

bool IPrompter::SaveFileDialog(const TFileDialogRequest&, TStr&) { return false; }

bool IPrompter::ChooseColor(unsigned&, std::span<const unsigned>) { return false; }

int DefaultButtonId(unsigned style) {
  std::span<const int> buttons = MessageBoxButtons(style);
  // The default bits shifted down give a zero-based button index. Example: MB_YESNO |
  // MB_DEFBUTTON2 gives index 1, which is IDNO. MB_DEFBUTTON3 on a Yes/No box gives index 2, past
  // the end, so IDYES is returned.
  unsigned index = (style & MB_DEFMASK) >> 8;
  return index < buttons.size() ? buttons[index] : buttons[0];
}

IPrompter* SetPrompter(IPrompter* prompter) {
  // Null installs the stderr default. The previous prompter is returned so a caller can reinstall
  // it later.
  return installed.exchange(prompter ? prompter : &stderrPrompter);
}

IPrompter* GetPrompter() {
  return installed.load();
}
