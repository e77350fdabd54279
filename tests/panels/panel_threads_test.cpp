// Panels under other threads: the MIDI thread floods controllers and program changes (which
// recall snapshots and redraw controls through the UI mailbox) while the user-interface thread
// opens and closes the panel, arms MIDI learn and deletes controls; lamps and meters poll their
// display words while the engine writes them.
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/display_values.h"
#include "model/instr.h"
#include "model/kind_ids.h"
#include "model/settings.h"
#include "panels/ctrl_kinds.h"
#include "panels/panel_frame.h"
#include "panels/panel_wnd.h"
#include "resources/command_ids.h"
#include "tests/app/app_fixture.h"

namespace {

constexpr const char* kDevice = "Keys:1";

class PanelThreads : public AppFixture {
 protected:
  PanelThreads() {
    WriteRegStr("Midi1", kDevice);
    midiInputs = {kDevice};
  }
};

TEST_F(PanelThreads, MidiFloodWhileThePanelOpensClosesAndLosesControls) {
  Start();
  for (int i = 0; i < 4; ++i) {
    AddModule(kGroupSources, kSourceFader);         // Fader
    AddModule(kGroupProcessing, kIndexEventLamp);   // Event Lamp
    AddModule(kGroupProcessing, kIndexEventMeter);  // Meter
  }
  KInstr& instr = Root().GetInstr();
  for (int n = 0; n < 4; ++n) instr.StoreSnapshot(n, "");
  std::atomic<bool> stop{false};
  std::thread flood([&] {
    for (int round = 0; !stop; ++round) {
      const auto value = static_cast<uint8_t>(round % 128);
      midi->Inject(kDevice, {0xB0, 7, value, 0xC0, static_cast<uint8_t>(round % 4)});
    }
  });
  for (int round = 0; round < 20; ++round) {
    Root().OpenPanel();
    auto* frame = dynamic_cast<TPanelDecFrame*>(Root().GetPanelFrame());
    ASSERT_NE(frame, nullptr);
    // Hidden: the toolkit's painting runs its own worker threads, which the sanitizer cannot
    // see into; the controls still take every update.
    frame->Show(SW_HIDE);
    Pump(2);
    frame->ToggleMidiLearn();
    if (round % 4 == 0) {
      Root().DeselectAll();
      Root().GetPanelControl(0)->Select();
      frame->GetPanel().DeleteSelected();
      AddModule(kGroupSources, kSourceFader);
    }
    Pump(2);
    Root().ClosePanels();
    Pump(1);
  }
  stop = true;
  flood.join();
  Pump(5);
  EXPECT_FALSE(Root().IsPanelOpen());
}

TEST_F(PanelThreads, LampsAndMetersPollWhileAWriterRuns) {
  Start();
  KSModul& lamp = AddModule(kGroupProcessing, kIndexAudioLamp);    // Audio Lamp
  KSModul& meter = AddModule(kGroupProcessing, kIndexAudioMeter);  // Level Meter
  Root().OpenPanel();
  dynamic_cast<TPanelDecFrame&>(*Root().GetPanelFrame()).Show(SW_HIDE);
  Pump(2);
  CtrlSourceRec* lampRecord = lamp.GetRuntime();
  CtrlSourceRec* meterRecord = meter.GetRuntime();
  std::atomic<bool> stop{false};
  // The audio routines' way of writing the words.
  std::thread writer([&] {
    for (int round = 0; !stop; ++round) {
      if (float* word = DisplayWord(lampRecord)) WriteDisplayValue(word, 1.0f);
      if (float* word = DisplayWord(meterRecord)) WriteDisplayValue(word, float(round % 10));
    }
  });
  for (int tick = 0; tick < 40; ++tick) {
    dynamic_cast<TCtrlWnd&>(lamp.GetCtrlWnd()).OnTick();
    dynamic_cast<TCtrlWnd&>(meter.GetCtrlWnd()).OnTick();
    Pump(1);
  }
  stop = true;
  writer.join();
  Root().ClosePanels();
}

}  // namespace

namespace {

// MIDI learn through the device: the fader clicked last gets the controller that arrives.
TEST_F(PanelThreads, AControllerFromTheDeviceIsLearntByTheLastClickedFader) {
  Start();
  KSModul& fader = AddModule(kGroupSources, kSourceFader);
  Root().OpenPanel();
  auto* frame = dynamic_cast<TPanelDecFrame*>(Root().GetPanelFrame());
  ASSERT_NE(frame, nullptr);
  frame->Show(SW_HIDE);
  auto& control = dynamic_cast<TCtrlWnd&>(fader.GetCtrlWnd());
  control.EvLButtonDown(control.GetAreas().control.TopLeft());
  control.EvLButtonUp(control.GetAreas().control.TopLeft());
  frame->ToggleMidiLearn();
  ASSERT_TRUE(frame->IsButtonPressed(kCmPanelFrameLearn));
  midi->Inject(kDevice, {0xB0, 21, 64});
  for (int round = 0; round < 200 && !fader.IsRemote(); ++round) {
    Pump(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(fader.IsRemote());
  EXPECT_FALSE(Root().GetInstr().IsMidiLearn());
  EXPECT_FALSE(frame->IsButtonPressed(kCmPanelFrameLearn));
  Root().ClosePanels();
}

}  // namespace
