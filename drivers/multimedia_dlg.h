// TMultiMediaPropDlg: "Soundcard Properties" (dialog kDlgSoundcard), the sound-card port's
// settings.
//
// Every change goes to the running port at once, so the user hears it while the dialog is
// open: the devices ("In Port", "Out Port"), the resolution (5, 10 or 20 ms) and the delays
// (trackbars in blocks of the resolution, 2 .. 400 ms / resolution, shown in ms). While the
// dialog is open the chosen input runs even without an Audio In. Unless it closes with OK, it
// puts back the devices, the resolution and the delays it found, in that order.
//
// The dialog reaches the port only through IMultiMediaPort, so tests give it a fake port.
// User-interface thread only.
#pragma once

#include "dialogs/dlg.h"
#include "drivers/multimedia_port.h"

class IMultiMediaPropDlg : public virtual IDlg {};

// The dialog for `port` with `parent` as owner (none: no owner); the focus starts on
// "Out Port" when `focusOutput` is set, else on "In Port". The caller runs it (Execute) and
// destroys it (Destroy).
IMultiMediaPropDlg* CreateMultiMediaPropDlg(TWindow* parent, IMultiMediaPort& port,
                                            bool focusOutput);

// Runs the dialog modally and destroys it: the sound-card port's ShowSettings (install it as
// MultiMediaEnv().settingsDialog, with the main window as `parent`).
void RunMultiMediaPropDlg(TWindow* parent, IMultiMediaPort& port, bool focusOutput);
