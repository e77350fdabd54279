// IPrompter: the replaceable receiver of the program's message boxes.
//
// The model never shows a window itself. Everything that would ask or tell the user through a
// modal box goes to the one installed prompter: the user interface installs one that shows
// real boxes, tests install one that records and answers, and the default (used headless and
// before the interface starts) writes the box to stderr and presses its default button.
// Style bits and button ids keep the values of the classic message-box interface, so the
// styles that the program passes read the same everywhere.
//
// The prompter is called from the user-interface thread only.
#pragma once

#include <span>

#include "base/str.h"

// Buttons (one of these, mask MB_TYPEMASK).
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
inline constexpr unsigned MB_TYPEMASK = 0xF;
// Icon (one of these, mask MB_ICONMASK).
inline constexpr unsigned MB_ICONSTOP = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_ICONMASK = 0xF0;
// Default button: the first unless one of these says otherwise (mask MB_DEFMASK).
inline constexpr unsigned MB_DEFBUTTON1 = 0x0;
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x200;
inline constexpr unsigned MB_DEFMASK = 0xF00;
// Modality and placement.
inline constexpr unsigned MB_TASKMODAL = 0x2000;  // blocks every window of the program
inline constexpr unsigned MB_SETFOREGROUND = 0x10000;
inline constexpr unsigned MB_TOPMOST = 0x40000;  // stays above other windows

// Ids of the pressed button.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// One (description, pattern) pair of a file dialog's filter; a pattern may hold several
// patterns separated by ';' ("*.ens;*.ism;*.mdl").
struct TFileFilter {
  const char* description;
  const char* pattern;
};

// What a file dialog shows: its title, the folder it opens in, the name it proposes (save
// dialogs), the filters with the first one selected and the extension a typed name gets
// without one (save dialogs; may be empty). An open dialog accepts only existing files; a save
// dialog asks before it replaces one.
struct TFileDialogRequest {
  TStr title;
  TStr directory;
  TStr fileName;
  std::span<const TFileFilter> filters;
  TStr defaultExtension;
};

class IPrompter {
 public:
  virtual ~IPrompter() = default;

  // Shows a modal message box without owner window and returns the id of the pressed button.
  // `style` combines the MB_ bits above.
  virtual int MessageBox(const TStr& text, const TStr& caption, unsigned style) = 0;

  // Modal Open and Save As dialogs: true with the chosen path in `path`, false when the user
  // cancels. Without a user interface every dialog is cancelled.
  virtual bool OpenFileDialog(const TFileDialogRequest& request, TStr& path);
  virtual bool SaveFileDialog(const TFileDialogRequest& request, TStr& path);

  // The modal colour dialog, opened on `rgb` (0x00BBGGRR) with the user's custom colours:
  // true with the chosen colour in `rgb`, false when the user cancels.
  virtual bool ChooseColor(unsigned& rgb, std::span<const unsigned> customColors);
};

// The ids of the buttons a box of `style` shows, left to right.
std::span<const int> MessageBoxButtons(unsigned style);

// The id of the button that `style` makes the default (the first button when the default
// bits name a button that the box does not have).
int DefaultButtonId(unsigned style);

// Installs `prompter` (null: the stderr default) and returns the one it replaces. The caller
// keeps ownership; the prompter must stay alive while it is installed.
IPrompter* SetPrompter(IPrompter* prompter);
// The installed prompter; never null.
IPrompter* GetPrompter();
