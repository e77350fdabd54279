// The prompter that shows real boxes and dialogs: message boxes, file dialogs, colour dialog.
//
// The model asks the user everything through the installed prompter (base/prompter.h); the
// user interface installs this one when it starts, tests install their own. Message boxes
// keep the classic style bits: the button set, the icon, the default button, topmost and
// task-modal. The file dialogs show the program's filters ("Ensembles (*.ens)" with "*.ens";
// patterns separated by ";"), where "*.*" matches every file, with or without a dot.
//
// User-interface thread only. Every box and dialog is modal and returns when it closes.
#pragma once

#include <span>

#include "base/prompter.h"
#include "base/str.h"

class TQtPrompter : public IPrompter {
 public:
  int MessageBox(const TStr& text, const TStr& caption, unsigned style) override;

  // The Open dialog accepts an existing file; the Save As dialog proposes the name part of the
  // request's file name, gives a name typed without extension the default extension and asks
  // before an existing file is replaced. On OK `path` is the chosen file; on Cancel it is left
  // as it was.
  bool OpenFileDialog(const TFileDialogRequest& request, TStr& path) override;
  bool SaveFileDialog(const TFileDialogRequest& request, TStr& path) override;
  // The colour dialog preset with `rgb` (red in bits 0-7, green 8-15, blue 16-23) and the
  // custom colours (at most 16 are shown). On OK sets `rgb` and returns true.
  bool ChooseColor(unsigned& rgb, std::span<const unsigned> customColors) override;
};

// The process's one TQtPrompter.
TQtPrompter& QtPrompter();
// Installs QtPrompter as the prompter; the application calls it on its user-interface thread.
void InstallQtPrompter();
