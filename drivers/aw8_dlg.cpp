// The "AudioWerk 8 Properties" dialog.
#include "drivers/aw8_dlg.h"

#include <cstdio>

#include "base/prompter.h"
#include "resources/control_ids.h"

namespace {

// This rate is used only to turn a frame count into the milliseconds shown beside the slider.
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
    : TDialog(parent, kDlgAw8),
      port(port),
      analog(new TRadioButton(this, kIdcAw8Analog)),
      digital(new TRadioButton(this, kIdcAw8Digital)),
      slider(new TSlider(this, kIdcAw8Buffer)),
      time(new TStatic(this, kIdcAw8BufferTime)),
      fast(new TRadioButton(this, kIdcAw8Fast)),
      safe(new TRadioButton(this, kIdcAw8Safe)) {}

// The loop climbs while the next position's frame count still fits within `frames`. A length below
// position 1's count gives position 0.
int AW8PropertiesDlg::PositionOf(int frames) {
  int position = 0;
  while (position + 1 < kPositions && FramesOf(position + 1) <= frames) ++position;
  return position;
}

void AW8PropertiesDlg::SetupWindow() {
  TDialog::SetupWindow();
  // While settingUp is set, EvNotify ignores the notifications caused by the programmatic checks
  // and slider moves below.
  settingUp = true;
  analog->SetCheck(port.GetAnalogInput() != 0);
  digital->SetCheck(port.GetAnalogInput() == 0);
  // Only mode 1 shows as safe; any other stored mode shows as fast.
  safe->SetCheck(port.GetMode() == 1);
  fast->SetCheck(port.GetMode() != 1);
  slider->SetRange(0, kPositions - 1);
  slider->SetTicFreq(1);
  slider->SetPosition(PositionOf(port.GetBufferLen()));
  ShowTime(port.GetBufferLen());
  settingUp = false;
}

bool AW8PropertiesDlg::Find(TEventInfo& info) {
  return FindInTables<TDialog>(this, Table, info);
}

void AW8PropertiesDlg::ShowTime(int frames) {
  char text[24];
  // One decimal place. For example, 256 frames give 256 * 1000 / 44100 = 5.80, shown as "5.8 ms".
  std::snprintf(text, sizeof text, "%.1f ms", frames * 1000.0 / kCardRate);
  time->SetText(text);
}

void AW8PropertiesDlg::EvNotify(TMsg& msg) {
  if (settingUp) return;
  const int id = static_cast<int>(msg.WParam);
  const auto code = static_cast<TControlNotify>(msg.LParam);
  // While the slider is dragged, only the time label follows it. The port gets the new length only
  // when scrolling ends, since each change closes and reopens the card.
  if (id == kIdcAw8Buffer) {
    const int frames = FramesOf(slider->GetPosition());
    if (code == TControlNotify::Scrolled) ShowTime(frames);
    if (code == TControlNotify::ScrollEnded) {
      ShowTime(frames);
      port.SetBufferLen(frames);
    }
    return;
  }
  if (code != TControlNotify::Clicked) return;
  // Each click acts only when its button is checked and differs from the port's value, so clicking
  // the current choice again reopens nothing.
  if (id == kIdcAw8Analog && analog->GetCheck() && port.GetAnalogInput() != 1)
    port.SetAnalogInput(1);
  if (id == kIdcAw8Digital && digital->GetCheck() && port.GetAnalogInput() != 0)
    port.SetAnalogInput(0);
  if (id == kIdcAw8Safe && safe->GetCheck() && port.GetMode() != 1) port.SetMode(1);
  // Fast mode is not set directly here; it goes through the confirmation in ChooseFast.
  if (id == kIdcAw8Fast && fast->GetCheck() && port.GetMode() != 0) ChooseFast();
}

void AW8PropertiesDlg::ChooseFast() {
  const unsigned style = MB_OKCANCEL | MB_ICONEXCLAMATION | MB_TASKMODAL | MB_TOPMOST;
  // Only OK switches the port to mode 0. Cancel just puts the radio buttons back on safe, and the
  // port is left untouched.
  if (GetPrompter()->MessageBox(kFastWarning, kFastCaption, style) == IDOK) {
    port.SetMode(0);
    return;
  }
  fast->SetCheck(false);
  safe->SetCheck(true);
}

void RunAw8PropertiesDlg(TWindow* parent, IAw8Port& port) {
  // The dialog lives on the stack and runs modally until it is closed.
  AW8PropertiesDlg dialog(parent, port);
  dialog.Execute();
}
