// AW8PropertiesDlg: "AudioWerk 8 Properties" (dialog kDlgAw8), the Audiowerk8 port's settings.
//
// Every change goes to the running port at once: the inputs ("Analog", "Digital"), the buffer
// size (a trackbar of six positions, 128 x 2^p frames, shown in ms: the text follows a drag,
// the port gets the length when the drag ends) and the driver mode ("Safe", or "Fast" after
// the user confirms a warning). Only OK closes it; nothing is restored. A buffer length the
// card chose between two positions shows the position below it, and its own time.
//
// The dialog reaches the port only through IAw8Port, so tests give it a fake port.
// User-interface thread only.
#pragma once

#include "drivers/card_ports.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

class AW8PropertiesDlg final : public TDialog {
 public:
  static constexpr int kPositions = 6;  // 128 .. 4096 frames

  AW8PropertiesDlg(TWindow* parent, IAw8Port& port);

  void SetupWindow() override;
  bool Find(TEventInfo& info) override;

  // The trackbar position of a buffer length: the largest p with 128 x 2^p <= frames.
  static int PositionOf(int frames);
  static int FramesOf(int position) { return 128 << position; }

 private:
  void EvNotify(TMsg& msg);
  void ShowTime(int frames);
  void ChooseFast();

  IAw8Port& port;
  TRadioButton* analog;
  TRadioButton* digital;
  TSlider* slider;
  TStatic* time;
  TRadioButton* fast;
  TRadioButton* safe;
  bool settingUp = false;

  static const TResponseTable<AW8PropertiesDlg>::TEntry Table[];
};

// Runs the dialog modally over `parent` (none: no owner): the port's ShowSettings.
void RunAw8PropertiesDlg(TWindow* parent, IAw8Port& port);
