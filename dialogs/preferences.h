// The preferences sheet: TPrpSheet with the pages Directories, Appearance, Files and Processor
// Usage, and RunPreferencesSheet, which the ensemble window's Preferences command runs.
//
// Each page shows the current settings when it is first shown and, when the sheet closes with
// OK, writes back what it holds; a page the user never opened writes nothing, and Cancel
// changes nothing.
//   Directories: the instrument and macro library folders. When either differs, both
//     are replaced, written to "InstrPath" and "MacroPath", and the library menus rebuilt once.
//   Appearance: the structure windows' background. "Change" opens the colour dialog on
//     the colour being edited (custom colours: it, then 15 whites), "Reset" takes the default;
//     on OK a colour other than the current one is set and every structure window repaints.
//   Files: backups, reloading the last ensemble, opening its panels, the undo mode and
//     the undo depth (0..1000; the ensemble drops its history only when either changes). OK is
//     refused while "Number of Undos" is not a whole number: the focus goes there and a
//     message names it.
//   Processor Usage: the usage limit in percent (a negative number gives 0). OK is refused
//     while "Maximum processor usage in %" is not a whole number, as for the undo depth: a
//     limit of 0 would cut every instrument with voice reduction to its fewest voices.
// Numbers are whole numbers with blanks around them at most, read with their sign; numbers
// beyond 32 bits saturate.
//
// User-interface thread only.
#pragma once

#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

class KEnsemble;
class IStructurePrefs;

// A sheet without an Apply button, starting on its first page.
class TPrpSheet : public TPropertySheet {
 public:
  TPrpSheet(TWindow* parent, const char* title) : TPropertySheet(parent, title, 0) {}
};

// A page of a TPrpSheet: on OK (when it was shown) it writes its settings back.
class TPrpPage : public TPropertyPage {
 public:
  TPrpPage(TPrpSheet& sheet, int templateId) : TPropertyPage(sheet, templateId) {}
  void Apply() override { TransferOut(); }

 protected:
  virtual void TransferOut() = 0;
};

class TDirPage : public TPrpPage {
 public:
  TDirPage(TPrpSheet& sheet, KEnsemble& ensemble, IStructurePrefs& prefs);
  void SetupWindow() override;

 protected:
  void TransferOut() override;

 private:
  KEnsemble& ensemble;
  IStructurePrefs& prefs;
  TEdit* instruments;
  TEdit* macros;
};

class TAppearancePage : public TPrpPage {
 public:
  TAppearancePage(TPrpSheet& sheet, KEnsemble& ensemble, IStructurePrefs& prefs);
  // The colour being edited.
  unsigned GetColor() const { return color; }
  bool Find(TEventInfo& info) override;

 protected:
  void TransferOut() override;

 private:
  void CmChange();
  void CmReset();

  KEnsemble& ensemble;
  IStructurePrefs& prefs;
  unsigned color;

  static const TResponseTable<TAppearancePage>::TEntry Table[];
};

class TFilePage : public TPrpPage {
 public:
  TFilePage(TPrpSheet& sheet, KEnsemble& ensemble);
  void SetupWindow() override;
  // Whether the undo depth is a whole number; refuses it otherwise.
  bool CanClose() override;

 protected:
  void TransferOut() override;

 private:
  KEnsemble& ensemble;
  TCheckBox* backups;
  TCheckBox* reload;
  TCheckBox* openPanels;
  TRadioButton* noUndo;
  TRadioButton* importantUndo;
  TRadioButton* allUndo;
  TEdit* undoNumber;
};

class TUsagePage : public TPrpPage {
 public:
  TUsagePage(TPrpSheet& sheet, KEnsemble& ensemble);
  void SetupWindow() override;
  // Whether the usage limit is a whole number; refuses it otherwise.
  bool CanClose() override;

 protected:
  void TransferOut() override;

 private:
  KEnsemble& ensemble;
  TEdit* maxUsage;
};

// Adds the four pages, in order, to `sheet` (which then owns them as its children).
void AddPreferencesPages(TPrpSheet& sheet, KEnsemble& ensemble, IStructurePrefs& prefs);
// The Preferences command: the sheet "Preferences" over `parent`, run modally.
void RunPreferencesSheet(TWindow* parent, KEnsemble& ensemble, IStructurePrefs& prefs);
