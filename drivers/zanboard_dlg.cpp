// The "ZanBoard Properties" dialog.
#include "drivers/zanboard_dlg.h"

#include "platform/ui/controls.h"
#include "resources/control_ids.h"

namespace {

// The dialog exposes itself only through IZanBoardPropDlg, which is virtually derived from IDlg,
// and creation goes through CreateZanBoardPropDlg.
class TZanBoardPropDlg final : public TDlg, public virtual IZanBoardPropDlg {
 public:
  TZanBoardPropDlg(TWindow* parent, IZanBoardPort& port)
      : TDlg(parent, kDlgZanBoard),
        port(port),
        single(new TRadioButton(this, kIdcZanBoardSingle)),
        twin(new TRadioButton(this, kIdcZanBoardDouble)) {}

  // Checks exactly one button, taken from the port's current mode, after the base setup.
  void SetupWindow() override {
    TDlg::SetupWindow();
    single->SetCheck(port.IsSingle());
    twin->SetCheck(!port.IsSingle());
  }

  bool Find(TEventInfo& info) override;

 private:
  // Only clicks count. A mode change is made only when the clicked button is checked and the port
  // is in the other mode, so clicking the already active choice never calls SetSingle.
  void EvNotify(TMsg& msg) {
    const int id = static_cast<int>(msg.WParam);
    if (static_cast<TControlNotify>(msg.LParam) != TControlNotify::Clicked) return;
    if (id == kIdcZanBoardSingle && single->GetCheck() && !port.IsSingle()) port.SetSingle(1);
    if (id == kIdcZanBoardDouble && twin->GetCheck() && port.IsSingle()) port.SetSingle(0);
  }

  IZanBoardPort& port;
  TRadioButton* single;
  TRadioButton* twin;

  static const TResponseTable<TZanBoardPropDlg>::TEntry Table[];
};

// Routes control notifications to EvNotify. Find searches this table and then TDlg's.
const TResponseTable<TZanBoardPropDlg>::TEntry TZanBoardPropDlg::Table[] = {
    TResponseTable<TZanBoardPropDlg>::Message<&TZanBoardPropDlg::EvNotify>(WM_CONTROL_NOTIFY),
};

bool TZanBoardPropDlg::Find(TEventInfo& info) {
  return FindInTables<TDlg>(this, Table, info);
}

}  // namespace

IZanBoardPropDlg* CreateZanBoardPropDlg(TWindow* parent, IZanBoardPort& port) {
  return new TZanBoardPropDlg(parent, port);
}

// Execute runs the dialog modally and blocks; Destroy follows whatever the outcome.
void RunZanBoardPropDlg(TWindow* parent, IZanBoardPort& port) {
  IZanBoardPropDlg* dialog = CreateZanBoardPropDlg(parent, port);
  dialog->Execute();
  dialog->Destroy();
}
