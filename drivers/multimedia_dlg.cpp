// The "Soundcard Properties" dialog. Beside the devices, resolution and delays it shows, kept
// up to date while it is open, the dropouts since the device opened (underruns, and blocks that
// came when the device had all but run dry) and whether the audio threads run at real-time
// priority, and if not why: both tell the user more about clicks than the delays do.
#include "drivers/multimedia_dlg.h"

#include <cstdio>

#include "platform/ui/controls.h"
#include "resources/control_ids.h"

namespace {

constexpr int kUnderrunTickMs = 250;
constexpr int kResolutions[] = {5, 10, 20};
constexpr int kMostDelayMs = 400;
constexpr int kFewestBlocks = 2;
constexpr int kTickEvery = 10;

TStr Milliseconds(int ms) {
  char text[24];
  std::snprintf(text, sizeof text, "%d ms", ms);
  return text;
}

// One device row: its combo box, trackbar and text.
struct TPortRow {
  TComboBox* combo;
  TSlider* slider;
  TStatic* text;
};

class TMultiMediaPropDlg final : public TDlg, public virtual IMultiMediaPropDlg {
 public:
  TMultiMediaPropDlg(TWindow* parent, IMultiMediaPort& port, bool focusOutput)
      : TDlg(parent, kDlgSoundcard),
        port(port),
        focusOutput(focusOutput),
        in{new TComboBox(this, kIdcSoundcardInPort), new TSlider(this, kIdcSoundcardRecordAhead),
           new TStatic(this, kIdcSoundcardRecordAheadTime)},
        out{new TComboBox(this, kIdcSoundcardOutPort), new TSlider(this, kIdcSoundcardPlayAhead),
            new TStatic(this, kIdcSoundcardPlayAheadTime)},
        underruns(new TStatic(this, kIdcSoundcardUnderruns)),
        realTime(new TStatic(this, kIdcSoundcardRealTime)) {
    for (int i = 0; i < 3; ++i) resolution[i] = new TRadioButton(this, kIdcSoundcard5Ms + i);
    port.SetInputForced(1);
    startIn = port.GetInputIndex();
    startOut = port.GetOutputIndex();
    startResolution = port.GetResolution();
    startInDelay = port.GetInDelay();
    startOutDelay = port.GetOutDelay();
    port.GetAvgOutLatency();  // starts a new mean
  }

  ~TMultiMediaPropDlg() override { Finish(false); }

  void SetupWindow() override {
    TDlg::SetupWindow();
    FillPort(in, port.GetNumInputDevices(), port.GetInputIndex(), true);
    FillPort(out, port.GetNumOutputDevices(), port.GetOutputIndex(), false);
    for (int i = 0; i < 3; ++i) resolution[i]->SetCheck(kResolutions[i] == port.GetResolution());
    SetTrackbars(port.GetInDelay(), port.GetOutDelay());
    (focusOutput ? out : in).combo->SetFocus();
    OnTimer();
    StartTimer(kUnderrunTickMs);
  }

  // The dropout count and the priority follow the device while the dialog is open.
  void OnTimer() override {
    char text[96];
    std::snprintf(text, sizeof text, "Dropouts since the device opened: %d (%d underruns)",
                  port.GetDropouts(), port.GetUnderruns());
    underruns->SetText(text);
    realTime->SetText(port.GetRealTimeText());
  }

  void CloseWindow(int retVal) override {
    StopTimer();
    TDlg::CloseWindow(retVal);
    if (GetResult() != 0) Finish(GetResult() == IDOK);
  }

  bool Find(TEventInfo& info) override;

 private:
  void FillPort(TPortRow& row, int count, int index, bool input) {
    row.combo->ClearList();
    for (int i = 0; i < count; ++i) {
      row.combo->AddString(input ? port.GetInputName(i) : port.GetOutputName(i));
    }
    row.combo->SetSelIndex(index);
    row.slider->EnableWindow(index > 0);
  }

  // Both trackbars in blocks of the current resolution, at the given delays. Their own
  // notifications meanwhile are not the user's: they are ignored.
  void SetTrackbars(int inDelay, int outDelay) {
    settingTrackbars = true;
    blockMs = port.GetResolution();
    for (auto [row, delay] : {std::pair{&in, inDelay}, std::pair{&out, outDelay}}) {
      row->slider->SetRange(kFewestBlocks, kMostDelayMs / blockMs);
      row->slider->SetTicFreq(kTickEvery);
      row->slider->SetPosition(delay / blockMs);
      row->text->SetText(Milliseconds(row->slider->GetPosition() * blockMs));
    }
    settingTrackbars = false;
  }

  void EvNotify(TMsg& msg) {
    const int id = static_cast<int>(msg.WParam);
    const auto code = static_cast<TControlNotify>(msg.LParam);
    if (id == kIdcSoundcardRecordAhead || id == kIdcSoundcardPlayAhead) {
      if (!settingTrackbars &&
          (code == TControlNotify::Scrolled || code == TControlNotify::ScrollEnded)) {
        MoveTrackbar(id == kIdcSoundcardRecordAhead);
      }
    } else if ((id == kIdcSoundcardInPort || id == kIdcSoundcardOutPort) &&
               code == TControlNotify::SelectionChanged) {
      ChooseDevice(id == kIdcSoundcardInPort);
    } else if (IsResolution(id) && code == TControlNotify::Clicked &&
               resolution[id - kIdcSoundcard5Ms]->GetCheck()) {
      ChooseResolution(kResolutions[id - kIdcSoundcard5Ms]);
    }
  }

  static bool IsResolution(int id) { return id >= kIdcSoundcard5Ms && id < kIdcSoundcard5Ms + 3; }

  void MoveTrackbar(bool input) {
    TPortRow& row = input ? in : out;
    const int ms = row.slider->GetPosition() * blockMs;
    input ? port.SetInDelay(ms) : port.SetOutDelay(ms);
    row.text->SetText(Milliseconds(ms));
  }

  void ChooseDevice(bool input) {
    TPortRow& row = input ? in : out;
    const int chosen = row.combo->GetSelIndex();
    if (chosen < 0) return;
    const int kept = input ? port.SetInputIndex(chosen) : port.SetOutputIndex(chosen);
    const int index = input ? port.GetInputIndex() : port.GetOutputIndex();
    if (!kept) row.combo->SetSelIndex(index);
    row.slider->EnableWindow(index > 0);
  }

  void ChooseResolution(int ms) {
    const int inDelay = port.GetInDelay();
    const int outDelay = port.GetOutDelay();
    port.SetResolution(ms);
    SetTrackbars(inDelay, outDelay);
  }

  // Once: puts back what the dialog found unless it closed with OK, and ends the forced input.
  void Finish(bool ok) {
    if (finished) return;
    finished = true;
    if (!ok) {
      port.SetInputIndex(startIn);
      port.SetOutputIndex(startOut);
      port.SetResolution(startResolution);
      port.SetInDelay(startInDelay);
      port.SetOutDelay(startOutDelay);
    }
    port.SetInputForced(0);
  }

  IMultiMediaPort& port;
  const bool focusOutput;
  TPortRow in, out;
  TStatic* underruns;
  TStatic* realTime;
  TRadioButton* resolution[3];
  int blockMs = 5;
  bool settingTrackbars = false;
  int startIn, startOut, startResolution, startInDelay, startOutDelay;
  bool finished = false;

  static const TResponseTable<TMultiMediaPropDlg>::TEntry Table[];
};

const TResponseTable<TMultiMediaPropDlg>::TEntry TMultiMediaPropDlg::Table[] = {
    TResponseTable<TMultiMediaPropDlg>::Message<&TMultiMediaPropDlg::EvNotify>(WM_CONTROL_NOTIFY),
};

bool TMultiMediaPropDlg::Find(TEventInfo& info) {
  return FindInTables<TDlg>(this, Table, info);
}

}  // namespace

IMultiMediaPropDlg* CreateMultiMediaPropDlg(TWindow* parent, IMultiMediaPort& port,
                                            bool focusOutput) {
  return new TMultiMediaPropDlg(parent, port, focusOutput);
}

void RunMultiMediaPropDlg(TWindow* parent, IMultiMediaPort& port, bool focusOutput) {
  IMultiMediaPropDlg* dialog = CreateMultiMediaPropDlg(parent, port, focusOutput);
  dialog->Execute();
  dialog->Destroy();
}
