// The control box: hidden start, hints, the status tick, the overload notice, the voices and
// rate selectors, and the note keys that reach it.
// The MIDI thread's header names a member "slots", which the toolkit's headers define away.
#include "engine/midi_thread.h"
// (keep)
#include <QKeyEvent>

#include "model/instr.h"
#include "model/ports.h"
#include "model/settings.h"
#include "model/views.h"
#include "panels/ctrl_box.h"
#include "panels/ctrl_box_texts.h"
#include "platform/ui/controls.h"
#include "platform/ui/window_qt.h"
#include "resources/command_ids.h"
#include "shell/hint.h"
#include "shell/wnd.h"
#include "tests/app/app_fixture.h"
#include "tests/ui_test_main.h"

namespace {

constexpr int kLeftPort = 2;  // the Audio Out's first output channel

// The drop-down list with `id` among the window's descendants, or null.
TComboBox* FindComboIn(TWindow& window, int id) {
  for (TWindow* child : window.GetChildren()) {
    auto* combo = dynamic_cast<TComboBox*>(child);
    if (combo && combo->GetId() == id) return combo;
    if (TComboBox* found = FindComboIn(*child, id)) return found;
  }
  return nullptr;
}

TComboBox& FindCombo(TWindow& window, int id) {
  TComboBox* combo = FindComboIn(window, id);
  EXPECT_NE(combo, nullptr) << id;
  return *combo;
}

class CtrlBox : public AppFixture {
 protected:
  ICtrlBox& Box() { return *window->GetCtrlBox(); }
  TWindow& BoxWindow() { return dynamic_cast<TWindow&>(Box()); }
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) BoxWindow().SendMessage(WM_WND_TIMER);
  }
};

// A box stored more than 500 pixels left of the screen starts hidden; shown again it comes
// back 5000 pixels to the right, and its place is kept across runs.
TEST_F(CtrlBox, AStoredHiddenBoxStartsHidden) {
  WriteRegInt("ControlX", -4900);
  WriteRegInt("ControlY", 300);
  Start();
  EXPECT_FALSE(Box().IsShown());
  EXPECT_FALSE(BoxWindow().IsVisible());
  EXPECT_EQ(MenuText(kCmShowControlBox), "Show &Control Box\tCtrl+B");
  window->RouteCommand(kCmShowControlBox);
  EXPECT_TRUE(Box().IsShown());
  EXPECT_TRUE(BoxWindow().IsVisible());
  EXPECT_EQ(BoxWindow().Attr.X, 100);
  EXPECT_EQ(MenuText(kCmShowControlBox), "Hide &Control Box\tCtrl+B");
  window->RouteCommand(kCmShowControlBox);
  ASSERT_TRUE(Close());
  EXPECT_EQ(ReadRegInt("ControlX", 0), -4900);
  EXPECT_EQ(ReadRegInt("ControlY", 0), 300);
}

// The box's own close button only hides it.
TEST_F(CtrlBox, CloseHides) {
  Start();
  BoxWindow().EvClose();
  EXPECT_FALSE(Box().IsShown());
  EXPECT_NE(BoxWindow().GetHandle(), 0u);
}

struct HintsCase {
  int stored;  // -1: none stored
  bool on;
};

// The stored choice is applied at start and written back unchanged; a toggle flips it.
TEST_F(CtrlBox, HintsFollowTheStoredChoice) {
  constexpr HintsCase kCases[] = {{-1, true}, {0, false}, {1, true}, {7, true}};
  for (const HintsCase& c : kCases) {
    DeleteRegValue("ShowHints");
    if (c.stored >= 0) WriteRegInt("ShowHints", c.stored);
    Start();
    EXPECT_EQ(Box().AreHintsOn(), c.on) << c.stored;
    EXPECT_EQ(THint::GetShowHints(), c.on) << c.stored;
    EXPECT_EQ(MenuText(kCmShowHints), c.on ? "Hide &Hints\tCtrl+H" : "Show &Hints\tCtrl+H");
    ASSERT_TRUE(Close());
    EXPECT_EQ(ReadRegInt("ShowHints", -1), c.on ? 1 : 0);
  }
  Start();
  window->RouteCommand(kCmShowHints);
  EXPECT_FALSE(Box().AreHintsOn());
  EXPECT_FALSE(THint::GetShowHints());
  EXPECT_EQ(MenuText(kCmShowHints), "Show &Hints\tCtrl+H");
  ASSERT_TRUE(Close());
  EXPECT_EQ(ReadRegInt("ShowHints", -1), 0);
}

// The lamps and the usage text, tick by tick.
TEST_F(CtrlBox, StatusTick) {
  Start();
  TFakePortSettings& port = FakePortSettings();
  port.usage = 12.25f;
  port.inputClip = true;
  Tick();
  EXPECT_EQ(Box().GetLampState(kCtrlBoxLampAudioIn), kLampClipping);
  EXPECT_EQ(Box().GetLampState(kCtrlBoxLampAudioOut), kLampActive);
  Tick(9);
  EXPECT_EQ(Box().GetUsageText(), " 12.2");

  port.overloaded = true;
  Tick();
  EXPECT_EQ(Box().GetLampState(kCtrlBoxLampAudioIn), kLampOverload);
  EXPECT_EQ(Box().GetLampState(kCtrlBoxLampAudioOut), kLampOverload);
  EXPECT_EQ(Box().GetUsageText(), "Over");

  port.overloaded = false;
  window->RouteCommand(kCmStopAudio);
  EXPECT_FALSE(Box().IsAudioRunning());
  EXPECT_TRUE(Ensemble().GetAudioInOut().IsSuspended());
  EXPECT_EQ(MenuText(kCmStopAudio), "Run &Audio\tNum 0");
  Tick();
  EXPECT_EQ(Box().GetLampState(kCtrlBoxLampAudioIn), kLampOff);
  EXPECT_EQ(Box().GetLampState(kCtrlBoxLampAudioOut), kLampOff);
  EXPECT_EQ(Box().GetUsageText(), "");

  window->RouteCommand(kCmStopAudio);
  EXPECT_TRUE(Box().IsAudioRunning());
  EXPECT_FALSE(Ensemble().GetAudioInOut().IsSuspended());
  EXPECT_EQ(MenuText(kCmStopAudio), "Stop &Audio\tNum 0");

  Ensemble().GetMidiActivity().midi = true;
  Tick();
  EXPECT_EQ(Box().GetLampState(kCtrlBoxLampMidi), kLampActive);
  Tick();
  EXPECT_EQ(Box().GetLampState(kCtrlBoxLampMidi), kLampOff);
}

// The status display: the device polled at every tick; a stopped output or input shows while
// audio runs, an underrun for three seconds after the count rose.
TEST_F(CtrlBox, DeviceStatusDisplay) {
  Start();
  TFakePortSettings& port = FakePortSettings();
  const int polls = port.devicePolls;
  Tick();
  EXPECT_EQ(port.devicePolls, polls + 1);
  EXPECT_EQ(Box().GetStatusText(), "");
  port.device.underruns = 2;
  Tick();
  EXPECT_EQ(Box().GetStatusText(), "Underrun");
  Tick(29);
  EXPECT_EQ(Box().GetStatusText(), "Underrun");
  Tick();
  EXPECT_EQ(Box().GetStatusText(), "");
  port.device.underruns = 0;  // the devices were opened again
  Tick();
  EXPECT_EQ(Box().GetStatusText(), "");
  port.device.underruns = 1;
  port.device.outputStopped = true;
  Tick();
  EXPECT_EQ(Box().GetStatusText(), "Output stopped");
  EXPECT_TRUE(SaveScreenshot(BoxWindow().GetWidget()->grab().toImage(), "control-box-stopped"));
  port.device.inputStopped = true;
  Tick();
  EXPECT_EQ(Box().GetStatusText(), "Audio stopped");
  port.device.outputStopped = false;
  Tick();
  EXPECT_EQ(Box().GetStatusText(), "Input stopped");
  window->RouteCommand(kCmStopAudio);  // audio stopped by the user
  Tick();
  EXPECT_EQ(Box().GetStatusText(), "");
}

// A stop that the port tells in a message box shows in the status while that box is open:
// the box's own loop delivers what was posted before it opened.
TEST_F(CtrlBox, AStopShowsWhileTheBoxThatTellsItIsOpen) {
  Start();
  TFakePortSettings& port = FakePortSettings();
  TStr shownMeanwhile = "(not polled)";
  port.onPoll = [&] {
    port.device.outputStopped = true;
    QApplication::processEvents();  // the message box runs
    shownMeanwhile = Box().GetStatusText();
  };
  Tick();
  port.onPoll = nullptr;
  EXPECT_EQ(shownMeanwhile, "Output stopped");
  EXPECT_EQ(Box().GetStatusText(), "Output stopped");
}

// A port without outputs shows "Off".
TEST_F(CtrlBox, APortWithoutOutputsIsOff) {
  FakePortSettings().outputs = 0;
  FakePortSettings().inputs = 0;
  Start();
  Tick();
  EXPECT_EQ(Box().GetUsageText(), "Off");
  EXPECT_EQ(Box().GetLampState(kCtrlBoxLampAudioOut), kLampOff);
}

// Audio stopped and run again: the modules are back in the engine and sound (the edit
// bracket's end connects them).
TEST_F(CtrlBox, RunningAgainPutsTheEnsembleBack) {
  Start();
  KSModul& saw = AddModule();
  Root().BeginEdit();
  ASSERT_TRUE(Ensemble().GetAudioOut()->GetInPort(kLeftPort)->AddWire(*saw.GetOutPort(0)));
  Root().EndEdit();
  ASSERT_TRUE(saw.GetRuntime() != nullptr);
  window->RouteCommand(kCmStopAudio);
  window->RouteCommand(kCmStopAudio);
  EXPECT_TRUE(saw.GetRuntime() != nullptr);
  EXPECT_TRUE(Ensemble().GetAudioOut()->GetRuntime() != nullptr);
}

// An overload the ensemble absorbs by losing a voice shows nothing; one it cannot absorb
// shows the message once and stops audio.
TEST_F(CtrlBox, OverloadNotice) {
  Start();
  KSModul& instrument = AddModule(kGroupInstrument, 0);
  instrument.SetAutoVoiceReduction(true);
  instrument.GetInstr().SetVoices(4, 1, 1);
  FakePortSettings().overloadNotice = true;
  Tick();
  Pump();
  EXPECT_EQ(instrument.GetInstr().GetVoices(), 3);
  EXPECT_EQ(prompter.texts.size(), 0u);
  EXPECT_TRUE(Box().IsAudioRunning());

  instrument.SetAutoVoiceReduction(false);
  FakePortSettings().overloadNotice = true;
  Tick();
  Tick();  // a second tick before the notice is handled posts nothing more
  Pump();
  ASSERT_EQ(prompter.texts.size(), 1u);
  EXPECT_EQ(prompter.texts[0].substr(0, 20), "Processor Overload! ");
  EXPECT_FALSE(Box().IsAudioRunning());
  EXPECT_TRUE(Ensemble().GetAudioInOut().IsSuspended());
}

// The voices selector follows the current instrument and changes its voices (an undo step).
TEST_F(CtrlBox, VoicesSelector) {
  Start();
  EXPECT_EQ(Box().GetVoicesSelection(), 0);  // the root's one voice
  KSModul& instrument = AddModule(kGroupInstrument, 0);
  Ensemble().SetCurrentInstr(&instrument.GetInstr());
  EXPECT_EQ(Box().GetVoicesSelection(), instrument.GetInstr().GetVoices() - 1);
  Ensemble().SetCurrentInstr(nullptr);
  EXPECT_EQ(Box().GetVoicesSelection(), -1);
}

// The selectors as the user works them: a voice count for the current instrument (an undo
// step), a rate for the port.
TEST_F(CtrlBox, SelectorsRouteTheirChoice) {
  Start();
  KSModul& instrument = AddModule(kGroupInstrument, 0);
  Ensemble().SetCurrentInstr(&instrument.GetInstr());
  auto& voices = FindCombo(BoxWindow(), kCmCtrlBoxVoices);
  voices.SetSelIndex(7);
  BoxWindow().RouteCommand(kCmCtrlBoxVoices);
  EXPECT_EQ(instrument.GetInstr().GetVoices(), 8);
  EXPECT_EQ(instrument.GetVoices(), 8);
  EXPECT_TRUE(Ensemble().CanUndo());

  auto& rates = FindCombo(BoxWindow(), kCmCtrlBoxSampleRate);
  EXPECT_EQ(rates.GetCount(), 6);
  EXPECT_EQ(rates.GetString(5), "132300 Hz");
  rates.SetSelIndex(1);
  BoxWindow().RouteCommand(kCmCtrlBoxSampleRate);
  EXPECT_EQ(Ensemble().GetRateCommand(), kCmRate9);
  EXPECT_EQ(Ensemble().GetAudioInOut().GetRate(), 6);
  EXPECT_EQ(Checked(kCmRate9), 1);
}

// All Panels to Front raises every open panel of the tree.
TEST_F(CtrlBox, AllPanelsToFront) {
  struct RaisedPanel final : IPanelDecFrame {
    ICtrlWnd* CreateControl(KSModul&) override { return nullptr; }
    void Refresh() override {}
    void BringToTop() override { ++raised; }
    void SetCaption(const TStr&) override {}
    void Destroy() override {}
    int raised = 0;
  };
  Start();
  KSModul& outer = AddModule(kGroupInstrument, 0);
  RaisedPanel outerPanel, rootPanel;
  outer.SetPanelFrame(&outerPanel);
  Root().SetPanelFrame(&rootPanel);
  window->RouteCommand(kCmAllPanelsToFront);
  EXPECT_EQ(outerPanel.raised, 1);
  EXPECT_EQ(rootPanel.raised, 1);
  window->RouteCommand(kCmCloseAllPanels);  // Close All Panels
  EXPECT_EQ(outer.GetPanelFrame(), nullptr);
  EXPECT_EQ(Root().GetPanelFrame(), nullptr);
}

// The rate lists map items to rate commands and port codes as the menus do.
TEST(CtrlBoxTexts, RateItems) {
  EXPECT_EQ(RateCommandOfItem(false, 1), kCmRate9);
  EXPECT_EQ(RateCommandOfItem(false, 5), kCmRate2);
  EXPECT_EQ(RateCommandOfItem(true, 0), kCmRate15);
  EXPECT_EQ(RateCommandOfItem(true, 12), kCmRate3);
  EXPECT_EQ(RateCommandOfItem(true, 13), 0);
  EXPECT_EQ(RateItemOfCode(false, 6), 1);
  EXPECT_EQ(RateItemOfCode(false, 13), 5);
  EXPECT_EQ(RateItemOfCode(false, 14), -1);
  EXPECT_EQ(RateItemOfCode(true, 12), 12);
  EXPECT_EQ(RateItemOfCode(true, 13), -1);
}

// Keys typed into the box play the current instrument by their place on the keyboard: Z is
// note 48, Shift+Z 72; Ctrl+Z is Undo, and auto-repeated presses play nothing.
TEST_F(CtrlBox, NoteKeysPlayFromTheBox) {
  Start();
  KMidiThread& thread = MidiThreadOf(Ensemble());
  thread.Stop();  // the messages stay in its queue
  QWidget* widget = BoxWindow().GetWidget()->Area();
  constexpr quint32 kNativeZ = 0x2C + 8;  // the scan code of Z as X11 reports it
  auto send = [&](QEvent::Type type, Qt::KeyboardModifiers modifiers, bool repeat = false) {
    QKeyEvent event(type, Qt::Key_Z, modifiers, kNativeZ, 'z', 0, "z", repeat);
    QApplication::sendEvent(widget, &event);
  };
  auto shift = [&](QEvent::Type type) {
    QKeyEvent event(type, Qt::Key_Shift,
                    type == QEvent::KeyPress ? Qt::ShiftModifier : Qt::NoModifier, 50, 0, 0);
    QApplication::sendEvent(widget, &event);
  };
  send(QEvent::KeyPress, Qt::NoModifier);
  send(QEvent::KeyPress, Qt::NoModifier, true);
  send(QEvent::KeyRelease, Qt::NoModifier);
  shift(QEvent::KeyPress);
  send(QEvent::KeyPress, Qt::ShiftModifier);
  send(QEvent::KeyRelease, Qt::ShiftModifier);
  shift(QEvent::KeyRelease);
  AddModule();  // something to undo
  const int children = Root().GetChildCount();
  send(QEvent::KeyPress, Qt::ControlModifier);
  EXPECT_EQ(Root().GetChildCount(), children - 1);  // undone

  std::vector<std::pair<int, int>> notes;
  TThreadMsg msg;
  while (thread.GetQueue().Peek(msg, true)) {
    notes.emplace_back((msg.lParam >> 8) & 0xFF, (msg.lParam >> 16) & 0xFF);
  }
  using Note = std::pair<int, int>;
  EXPECT_EQ(notes, (std::vector<Note>{{48, 80}, {48, 0}, {72, 80}, {72, 0}}));
}

// The box as it shows.
TEST_F(CtrlBox, Screenshot) {
  Start();
  EXPECT_TRUE(SaveScreenshot(BoxWindow().GetWidget()->grab().toImage(), "control-box"));
}

}  // namespace
