// The UI mailbox under a posting thread: every request kind, for modules that exist and for
// ids that are gone, reaches the user-interface thread and is carried out there or skipped.
#include <atomic>
#include <thread>

#include "model/instr.h"
#include "model/views.h"
#include "tests/app/app_fixture.h"

namespace {

// Panel-frame double that counts snapshot and MIDI-learn calls. Its control factory returns null,
// and its other overrides do nothing.
class CountingPanel final : public IPanelDecFrame {
 public:
  ICtrlWnd* CreateControl(KSModul&) override { return nullptr; }
  void Refresh() override {}
  void ShowSnapshot() override { ++snapshots; }
  void ShowMidiLearn() override { ++learns; }
  void SetCaption(const TStr&) override {}
  void Destroy() override {}
  int snapshots = 0;
  int learns = 0;
};

// Control-window double that counts UpdateControl calls, so the redraws that reach the saw module
// can be totalled.
class CountingControl final : public ICtrlWnd {
 public:
  void UpdateControl() override { ++updates; }
  void Destroy() override {}
  int updates = 0;
};

class UiMailboxThreads : public AppFixture {};

TEST_F(UiMailboxThreads, EveryRequestArrivesOrIsSkipped) {
  Start();
  KSModul& instrument = AddModule(kGroupInstrument, 0);
  KSModul& saw = AddModule();
  CountingPanel panel;
  CountingControl control;
  instrument.SetPanelFrame(&panel);
  saw.SetCtrlWnd(&control);
  const uint32_t instrumentId = instrument.GetId();
  const uint32_t sawId = saw.GetId();
  // Nothing is registered under this id. The four requests posted for it must be skipped on the
  // user-interface thread, and no counter may rise from them.
  const uint32_t goneId = 100000;

  constexpr int kRounds = 200;
  std::atomic<bool> done{false};
  IUiMailbox& mailbox = Ensemble().GetUiMailbox();
  // The poster thread only posts. All delivery happens in Pump on this thread, which is the
  // user-interface thread the requests must reach.
  std::thread poster([&] {
    for (int i = 0; i < kRounds; ++i) {
      mailbox.PostRedraw(sawId);
      mailbox.PostSnapshotChanged(instrumentId);
      mailbox.PostLearntController(instrumentId, 7);
      mailbox.PostRedraw(goneId);
      mailbox.PostSnapshotChanged(goneId);
      mailbox.PostSwitchMove(goneId);
      mailbox.PostLearntController(goneId, 7);
    }
    done = true;
  });
  while (!done) Pump(1);
  poster.join();
  Pump(5);
  // Each round posts exactly one redraw, one snapshot and one learn for live modules, so every
  // counter must equal kRounds: 200.
  EXPECT_EQ(control.updates, kRounds);
  EXPECT_EQ(panel.snapshots, kRounds);
  EXPECT_EQ(panel.learns, kRounds);
  // The doubles are locals that end with the test, so the modules are cleared of them first.
  instrument.SetPanelFrame(nullptr);
  saw.SetCtrlWnd(nullptr);
}

}  // namespace
