// TPortPropDlg: the properties of one port (label, type, info text, mute, mono).
//
// Label is editable when the port's descriptor (for a macro or instrument port: its
// terminal's) lets the name be edited and the label is not empty; Info when it lets the info
// be edited. A field that cannot be edited is shown disabled (greyed), like Type and Mono. The
// changes are applied by Apply after the dialog ended with OK, only what the user changed, and the
// ensemble is marked changed. With undo for all commands, RunPortPropDlg records them as one step
// ("Change Port Properties") first.
//
// User-interface thread only.
#pragma once

#include "dialogs/dlg.h"

class KPort;
class IDlgStr;
class IDlgBoolean;

class TPortPropDlg : public TDlg {
 public:
  TPortPropDlg(TWindow* parent, KPort& port, bool in);
  // Fills the fields, then greys Label and Info where they cannot be edited.
  void SetupWindow() override;

  // True when the user changed a field that Apply writes.
  bool HasChanges() const;
  // Writes the changed fields into the port; false when nothing changed.
  bool Apply();

  // The texts the dialog shows for `port`.
  static TStr CaptionOf(const KPort& port, bool in);
  static TStr TypeOf(const KPort& port, bool in);

 private:
  bool LabelChanged() const;
  bool InfoChanged() const;

  KPort& port;
  bool in;
  IDlgStr* label = nullptr;
  IDlgStr* info = nullptr;
  IDlgBoolean* mute = nullptr;
};

// Runs the dialog modally for the port and applies it on OK.
void RunPortPropDlg(KPort& port, bool in, TWindow* parent);
