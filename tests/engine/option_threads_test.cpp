// Module options across threads, for ThreadSanitizer: the panel and buffer options share their
// flag bytes with the remote and MIDI-out bits that the MIDI thread reads under the engine
// lock, so the user-interface thread changes them while another thread reads those bits, and
// while the real MIDI thread dispatches a flood to a remote Fader. Real-time priority is off.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/sources.h"
#include "midi_fixture.h"

namespace {

// Every option but the remote settings, changed as the user would change them in `round`.
void ToggleOptions(KSModul& m, int round) {
  const bool on = round & 1;
  m.SetPanelLocked(on);
  m.SetPanelOpen(!on);
  m.SetPanelOnTop(on);
  m.SetLabelShown(!on);
  m.SetValueShown(on);
  m.SetSmallDesign(on);
  m.SetControlShown(!on);
  m.SetInterpolation(round % 4);
  m.SetLoop(on);
  m.SetPlayDirection(round % 3);
  m.SetSaveSample(on);
  m.SetLoopedWaveform(!on);
  m.SetAutoVoiceReduction(on);
}

class OptionThreads : public MidiEnsemble {
 protected:
  OptionThreads() { AllowTimeCriticalPriority(false); }
  ~OptionThreads() override { AllowTimeCriticalPriority(true); }

  // A remote Fader on controller 7 of an instrument receiving channel 0, sending what it
  // receives and what the panel moves to the MIDI output, and counting in steps.
  KSModul& RemoteFader() {
    KSModul& instrument = InsertInstrument(0);
    KSModul& fader = Insert(kGroupSources, kSourceFader, &instrument);
    fader.SetRemote(true);
    SetSourceNumber(fader, 7);
    fader.SetIncremental(true);
    fader.SetPanelToMidiOut(true);
    fader.SetRemoteToMidiOut(true);
    return fader;
  }
};

TEST_F(OptionThreads, OptionsChangeWhileTheRemoteBitsAreReadUnderTheLock) {
  KSModul& fader = RemoteFader();
  KSModul& sampler = Insert(kGroupProcessing, kIndexSampler);
  IEngineCore& core = ensemble.GetEngineCore();

  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  std::atomic<int> reads{0};
  std::thread midi([&] {
    while (!stop) {
      TAudioLockGuard lock(core);
      const bool remote = fader.IsRemote() && fader.GetRemoteType() == 0 && fader.IsIncremental() &&
                          fader.IsPanelToMidiOut() && fader.IsRemoteToMidiOut();
      if (!remote) ++wrong;
      // What the buffers read when they lay their voices.
      volatile int laid =
          sampler.GetInterpolation() + sampler.GetPlayDirection() + sampler.IsLoop();
      (void)laid;
      ++reads;
    }
  });
  while (reads == 0) std::this_thread::yield();
  for (int round = 0; round < 20000; ++round) {
    ToggleOptions(fader, round);
    ToggleOptions(sampler, round);
  }
  stop = true;
  midi.join();
  EXPECT_EQ(wrong, 0);
}

TEST_F(OptionThreads, OptionsChangeWhileTheMidiThreadDispatches) {
  KSModul& fader = RemoteFader();
  MidiOutOf(ensemble).SetPortList({{"Synth:1", 0, false}});
  MidiOutOf(ensemble).OpenPorts();
  Thread().SetRememberedInputs({"Keys:1"});
  Thread().Start();
  Thread().OpenInputs(0);

  std::atomic<bool> stop{false};
  std::thread device([&] {
    for (int round = 0; !stop; ++round) {
      fake.Inject("Keys:1", {0xB0, 7, static_cast<uint8_t>(round & 1 ? 1 : 127)});
    }
  });
  // Until the MIDI thread has been seen dispatching many times (two seconds at most).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  int dispatched = 0;
  for (int round = 0; dispatched < 100 && std::chrono::steady_clock::now() < deadline; ++round) {
    ToggleOptions(fader, round);
    dispatched += ensemble.GetMidiActivity().TakeMidi();
    mailbox.Take();
  }
  stop = true;
  device.join();
  Thread().Stop();

  EXPECT_EQ(dispatched, 100);
  EXPECT_TRUE(fader.IsRemote() && fader.IsIncremental() && fader.IsRemoteToMidiOut());
}

}  // namespace
