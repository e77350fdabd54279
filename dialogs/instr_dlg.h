// InstrumentPropertiesDlg: the properties dialog of an Instrument module, and the command that
// runs it.
//
// The dialog shows an InstrumentPropertiesXfer (model/instr_properties.h) in the controls of
// template kDlgInstrument and, when closed with OK, reads them back into it. OK is refused, as the
// dialog base refuses it (dialogs/dlg.h), while a number field's whole text is not a number:
// the focus goes into it and a message names it. Numbers out of range pass: the record's apply
// clamps them. Label and info show the whole stored text even where it is longer than the
// template's limit.
//
// EditInstrumentProperties is what the structure window's and the panel's Properties commands
// run for an Instrument module: the dialog captioned with the module's name, and on OK the
// record applied as one undo step.
//
// User-interface thread only.
#pragma once

#include <vector>

#include "model/instr_properties.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

class KSModul;

class InstrumentPropertiesDlg : public TDialog {
 public:
  // What a text field holds: free text, a whole number or a real number.
  enum class TNumber { None, Whole, Real };

  // The dialog on `templateId` showing `record`, which must outlive it; OK writes into it.
  InstrumentPropertiesDlg(TWindow* parent, int templateId, InstrumentPropertiesXfer& record);

  // Writes the record into the controls.
  void SetupWindow() override;
  // OK reads the controls into the record first, when every number field holds a number;
  // otherwise the first that does not is refused and the dialog stays open.
  void CloseWindow(int retVal = IDOK) override;

 private:
  // Whether every number field holds a number; refuses the first that does not.
  bool NumbersAreValid();

  struct TTextControl {
    TEdit* edit;
    TStr InstrumentPropertiesXfer::*field;
    TNumber number;
  };
  struct TCheckControl {
    TCheckBox* box;
    bool* value;
  };

  InstrumentPropertiesXfer& record;
  std::vector<TTextControl> texts;
  std::vector<TCheckControl> checks;
};

// Runs the dialog for the Instrument module (or the root) and applies it on OK; true when
// applied.
bool EditInstrumentProperties(KSModul& module, TWindow* parent);
