// The "AudioWerk 8 Properties" dialog.
#include "drivers/aw8_dlg.h"

#include <cstdio>

#include "model/prompter.h"

namespace {

constexpr int kAnalog = 651, kDigital = 652, kSlider = 653, kTime = 654, kFast = 655, kSafe = 656;
constexpr double kCardRate = 44100.0;
constexpr char kFastCaption[] = "AudioWerk 8";
constexpr char kFastWarning[] =
    "Caution! The Fast mode uses the interrupt of the Audiowerk8.\nIf the same interrupt is used "
    "by another PCI card, the system can hangup.\nPlease save all open files before trying Fast "
    "mode!";

}  // namespace

const TResponseTable<AW8PropertiesDlg>::TEntry AW8PropertiesDlg::Table[] = {
    TResponseTable<AW8PropertiesDlg>::Message<&AW8PropertiesDlg::EvNotify>(WM_CONTROL_NOTIFY),
};

AW8PropertiesDlg::AW8PropertiesDlg(TWindow* parent, IAw8Port& port)
    : TDialog(parent, kTemplate),
      port(port),
      analog(new TRadioButton(this, kAnalog)),
      digital(new TRadioButton(this, kDigital)),
      slider(new TSlider(this, kSlider)),
      time(new TStatic(this, kTime)),
      fast(new TRadioButton(this, kFast)),
      safe(new TRadioButton(this, kSafe)) {}

int AW8PropertiesDlg::PositionOf(int frames) {
  int position = 0;
  while (position + 1 < kPositions && FramesOf(position + 1) <= frames) ++position;
  return position;
}

void AW8PropertiesDlg::SetupWindow() {
  TDialog::SetupWindow();
  settingUp = true;
  analog->SetCheck(port.GetAnalogInput() != 0);
  digital->SetCheck(port.GetAnalogInput() == 0);
  safe->SetCheck(port.GetMode() == 1);
  fast->SetCheck(port.GetMode() != 1);
  slider->SetRange(0, kPositions - 1);
  slider->SetTicFreq(1);
  slider->SetPosition(PositionOf(port.GetBufferLen()));
  ShowTime(port.GetBufferLen());
  settingUp = false;
}

bool AW8PropertiesDlg::Find(TEventInfo& info) {
  return SearchTable(this, Table, info) || TDialog::Find(info);
}

void AW8PropertiesDlg::ShowTime(int frames) {
  char text[24];
  std::snprintf(text, sizeof text, "%.1f ms", frames * 1000.0 / kCardRate);
  time->SetText(text);
}

void AW8PropertiesDlg::EvNotify(TMsg& msg) {
  if (settingUp) return;
  const int id = static_cast<int>(msg.WParam);
  const auto code = static_cast<TControlNotify>(msg.LParam);
  if (id == kSlider) {
    const int frames = FramesOf(slider->GetPosition());
    if (code == TControlNotify::Scrolled) ShowTime(frames);
    if (code == TControlNotify::ScrollEnded) {
      ShowTime(frames);
      port.SetBufferLen(frames);
    }
    return;
  }
  if (code != TControlNotify::Clicked) return;
  if (id == kAnalog && analog->GetCheck() && port.GetAnalogInput() != 1) port.SetAnalogInput(1);
  if (id == kDigital && digital->GetCheck() && port.GetAnalogInput() != 0) port.SetAnalogInput(0);
  if (id == kSafe && safe->GetCheck() && port.GetMode() != 1) port.SetMode(1);
  if (id == kFast && fast->GetCheck() && port.GetMode() != 0) ChooseFast();
}

void AW8PropertiesDlg::ChooseFast() {
  const unsigned style = MB_OKCANCEL | MB_ICONEXCLAMATION | MB_TASKMODAL | MB_TOPMOST;
  if (GetPrompter()->MessageBox(kFastWarning, kFastCaption, style) == IDOK) {
    port.SetMode(0);
    return;
  }
  fast->SetCheck(false);
  safe->SetCheck(true);
}

void RunAw8PropertiesDlg(TWindow* parent, IAw8Port& port) {
  AW8PropertiesDlg dialog(parent, port);
  dialog.Execute();
}
