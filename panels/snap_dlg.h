// TSnapPropDlg: the snapshot dialog of a panel frame (template kDlgSnapshots): stores the panel's
// positions under a number 1..128 and a name, overwrites or deletes the chosen snapshot. Each
// change is one "Change Snapshot" undo step; a number outside 1..128 is refused with its message
// and the dialog stays open. It proposes the number above every stored one ("Snap <n>"), or the
// current one when slot 128 is taken.
//
// User-interface thread only.
#pragma once

#include "panels/panel_frame.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

class KInstr;

class TSnapPropDlg : public TDialog {
 public:
  explicit TSnapPropDlg(TPanelDecFrame& frame);

  void SetupWindow() override;
  bool Find(TEventInfo& info) override;

  // The buttons: Store under the number and name, Overwrite and Delete the chosen snapshot;
  // Chosen shows the list's choice in the number and name fields.
  void Store();
  void Overwrite();
  void Delete();
  void Chosen();

 private:
  void EnableItem(int id, bool on);
  void ShowSlot(int shown, const TStr& text);
  void Record();

  TPanelDecFrame& frame;
  KInstr& instr;
  TComboBox list;
  TEdit number;
  TEdit name;
  int selection = -1;

  static const TResponseTable<TSnapPropDlg>::TEntry Table[];
};
