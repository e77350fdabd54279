// IModDlg and TModDlg: the property dialog of a module, and RunModuleDialog, which opens it.
//
// Every module kind but the Instrument and the driver's Audio In and Audio Out has a property
// dialog, titled "<name> - Properties", on the template of its kind's dialog class
// (dialogs/mod_dlg_classes.h). The constructor reads the module: each builder of the class
// makes one control wrapper, in the class's order, and keeps it in its slot. After the user
// closed the dialog with OK, Apply writes every changed value back (dialogs/mod_dlg_apply.cpp):
// as one "Change Properties" undo step recorded first, and one edit bracket around the module's
// changes. Nothing is applied when nothing changed, and nothing in the destructor: a model
// operation may throw, and a throw must not leave a destructor.
//
// User-interface thread only.
#pragma once

#include <array>

#include "dialogs/dlg.h"
#include "dialogs/dlg_ctrl.h"
#include "dialogs/mod_dlg_classes.h"

class KSModul;
struct ModuleDescriptor;

class IModDlg : public virtual IWnd, public virtual IDlg {
 public:
  // Writes the changed values into the module, the engine and the undo history; nothing
  // unless the dialog was closed with OK. May throw the program's error (ThrowError).
  virtual void Apply() = 0;
};

class TModDlg : public TDlg, public virtual IModDlg {
 public:
  // The dialog of `dlgClass` for `module` (which outlives it), with every builder run.
  TModDlg(KSModul& module, TWindow* parent, const TModDlgClass& dlgClass);

  // The dialog set-up, then the caption and the clock menus.
  void SetupWindow() override;
  void Apply() override;

  const TModDlgClass& GetClass() const { return dlgClass; }
  // The wrapper a builder keeps in its slot; none when the class does not run the builder, and
  // for the four display-only builders, which keep none.
  IDlgCtrl* GetSlot(TModBuilder slot) const { return slots[static_cast<int>(slot)]; }

 private:
  // What the apply leaves for after the edit bracket.
  struct TMarks;

  void Build(TModBuilder builder);
  void BuildText(TModBuilder builder);
  void BuildNumber(TModBuilder builder);
  void Keep(TModBuilder slot, IDlgCtrl* control);
  bool IsBufferEditable() const;
  template <class T>
  T* Slot(TModBuilder slot) const {
    return dynamic_cast<T*>(GetSlot(slot));
  }
  bool AnyChanged() const;
  void FillClockMenu(TModBuilder slot, int setting);

  // The apply's steps (dialogs/mod_dlg_apply.cpp).
  void ApplyFields(TMarks& marks);
  void ApplyTexts(TMarks& marks);
  void ApplyNumbers();
  void ApplyOptions(TMarks& marks);
  void ApplySwitches(TMarks& marks);
  void ApplyClock();
  void ApplyBufferLength();
  void ApplyRange(TMarks& marks);
  void ApplyStyle(const TMarks& marks);
  void AfterEdit(const TMarks& marks);
  bool Changed(TModBuilder slot) const;

  KSModul& module;
  const TModDlgClass& dlgClass;
  int fixedPorts = 0;
  const ModuleDescriptor* descriptor = nullptr;
  std::array<IDlgCtrl*, kModBuilderCount> slots{};
};

// The dialog of the module's kind, on the heap (Destroy), or none for kinds without one.
IModDlg* CreateModDlg(KSModul& module, TWindow* parent);
// Opens the module's property dialog, modal, and applies what the user changed; an error of
// the apply is shown in an error box. Nothing for kinds without a dialog. Callers send
// Instrument modules and the audio driver's Audio In and Audio Out elsewhere first.
void RunModuleDialog(KSModul& module, TWindow* parent);
