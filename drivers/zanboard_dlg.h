// TZanBoardPropDlg: "ZanBoard Properties" (dialog kDlgZanBoard), the board port's settings.
//
// "Single" and "Double" switch the running port at once (one output or two); OK and
// "Abbruch" only close the dialog, nothing is restored. It reaches the port only through
// IZanBoardPort, so tests give it a fake port. User-interface thread only.
#pragma once

#include "dialogs/dlg.h"
#include "drivers/card_ports.h"

class IZanBoardPropDlg : public virtual IDlg {};

// The dialog for `port` with `parent` as owner (none: no owner). The caller runs it (Execute)
// and destroys it (Destroy).
IZanBoardPropDlg* CreateZanBoardPropDlg(TWindow* parent, IZanBoardPort& port);

// Runs the dialog modally and destroys it: the board port's ShowSettings.
void RunZanBoardPropDlg(TWindow* parent, IZanBoardPort& port);
