// The engine lock across threads: the tick waits for an edit and an edit for the tick, brackets
// of two threads never overlap, the run state changes between blocks, never inside one, and a
// tick thread runs cleanly (ThreadSanitizer) while another thread adds and removes modules
// under LockAudio and a third reads the usage without the lock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "capture_driver.h"
#include "model/instr.h"

namespace {

using namespace std::chrono_literals;

// Reads every audio input and writes the first state word of every voice.
void Touch(TEngineCore& engine) {
  const int e = engine.rates.currentEntry;
  float*** inputs = engine.list.inputs[e];
  const TStateBlock& state = engine.list.state[e];
  for (int v = 0; v < engine.list.voices[e]; ++v) state[v][0] = *inputs[v][0] + *inputs[v][1];
}

class EngineThreads : public CaptureEnsemble {};

TEST_F(EngineThreads, LockAudioThenAddModuleOnOneThread) {
  IEngineCore& core = ensemble.GetEngineCore();
  EXPECT_EQ(core.LockAudio(), 1);
  KSModul& m = Insert(kGroupProcessing, kIndexAdd2);
  EXPECT_NE(m.GetRuntime(), nullptr);
  Driver().RemoveModule(m);
  EXPECT_TRUE(Driver().AddModule(m));
  core.UnlockAudio();
}

TEST_F(EngineThreads, TickWaitsWhileAnotherThreadHoldsTheLock) {
  IEngineCore& core = ensemble.GetEngineCore();
  core.LockAudio();
  std::atomic<bool> ticked{false};
  std::thread audio([&] {
    Driver().RunBlock(16);
    ticked = true;
  });
  std::this_thread::sleep_for(30ms);
  EXPECT_FALSE(ticked);
  core.UnlockAudio();
  audio.join();
  EXPECT_TRUE(ticked);
}

TEST_F(EngineThreads, BracketsOfTwoThreadsDoNotOverlap) {
  Root().BeginEdit();
  std::atomic<bool> inside{false};
  std::thread other([&] {
    Root().BeginEdit();
    inside = true;
    Root().EndEdit();
  });
  std::this_thread::sleep_for(30ms);
  EXPECT_FALSE(inside);
  EXPECT_EQ(ensemble.EditNesting(), 1);
  Root().EndEdit();
  other.join();
  EXPECT_TRUE(inside);
  EXPECT_EQ(ensemble.EditNesting(), 0);
}

TEST_F(EngineThreads, TickRunsWhileModulesComeAndGo) {
  KSModul& instrument = Insert(kGroupInstrument, 0);
  instrument.GetInstr().SetVoices(4, 1, 1);
  InsertAudioOut();
  Driver().StartAudio();

  std::atomic<bool> stop{false};
  std::thread audio([&] {
    while (!stop) Driver().RunBlock(32);
  });
  std::thread display([&] {
    float sink = 0;
    while (!stop) {
      sink += Driver().GetUsage() + Driver().GetEntryUsage(0);
      sink += Driver().IsMeasuring() + Driver().IsOverloaded() + Driver().TakeOverloadNotice();
    }
    EXPECT_GE(sink, 0.0f);
  });
  std::thread editor([&] {
    IEngineCore& core = ensemble.GetEngineCore();
    std::vector<KSModul*> modules;
    for (int round = 0; round < 150; ++round) {
      core.LockAudio();
      KSModul* m = instrument.InsertModule(kGroupProcessing, kIndexAdd2, kPlaceAtNewChild, false);
      if (!m) {
        core.UnlockAudio();
        ADD_FAILURE() << "insert refused in round " << round;
        break;
      }
      Driver().AddModule(*m);  // by hand: nothing makes it live
      Driver().SetModuleRoutine(*m, &Touch);
      modules.push_back(m);
      if (round % 2 == 1) {
        instrument.DeleteChild(modules.front(), true);
        modules.erase(modules.begin());
      }
      if (round % 10 == 5) m->SetMono();
      if (round % 25 == 0) Driver().SetMeasuring(round % 50 == 0);
      core.UnlockAudio();
      std::this_thread::yield();
    }
    while (!modules.empty()) {
      core.LockAudio();
      instrument.DeleteChild(modules.back(), true);
      modules.pop_back();
      core.UnlockAudio();
    }
  });
  editor.join();
  stop = true;
  audio.join();
  display.join();
  Driver().StopAudio();
  EXPECT_EQ(instrument.GetChildCount(), 0);
  EXPECT_EQ(List().count, 1);  // the Audio Out
}

// A clock that runs a hook once, at the first reading after it is armed: the tick reads it as
// its block starts, with the engine lock held. Every reading advances it by one tick (1 us) and
// the hook by ten seconds, which the block then counts as busy time: far above any limit.
class HookClock final : public IPerfClock {
 public:
  uint64_t Now() override {
    const uint64_t reading = now++;
    if (std::function<void()> run = std::exchange(hook, nullptr)) {
      run();
      now += 10000000;
    }
    return reading;
  }
  uint64_t Frequency() const override { return 1000000; }

  std::function<void()> hook;

 private:
  uint64_t now = 0;
};

// A change of the run state asked for by another thread while a block is being computed
// waits for the block's end: it must not interleave with the block's usage bookkeeping.
class RunStateThreads : public EngineThreads {
 protected:
  RunStateThreads() {
    Core().SetClock(clock);
    Insert(kGroupProcessing, kIndexSine);  // a "Sine", so that the block computes something
    Driver().StartAudio();
  }
  // Runs one block of `frames`; as it starts, `change` begins on another thread. The block
  // gives it time to finish (which it does at once when nothing makes it wait).
  void RunBlockDuring(uint32_t frames, std::function<void()> change) {
    std::atomic<bool> changed{false};
    std::thread other;
    clock.hook = [&] {
      other = std::thread([&] {
        change();
        changed = true;
      });
      for (int i = 0; i < 100 && !changed; ++i) std::this_thread::sleep_for(1ms);
    };
    Driver().RunBlock(frames);
    other.join();
    ASSERT_TRUE(changed);
  }

  HookClock clock;
};

// The last Resume empties the usage window; a block that was running meanwhile must not count
// its frames into the emptied window afterwards.
TEST_F(RunStateThreads, ResumeEmptiesTheWindowAfterTheRunningBlock) {
  Driver().RunBlock(1000);
  Driver().Suspend();
  RunBlockDuring(1000, [this] { Driver().Resume(); });
  EXPECT_FALSE(Driver().IsSuspended());
  EXPECT_EQ(Core().usage.frames.load(), 0u);
  EXPECT_EQ(Core().usage.busyTicks.load(), 0u);
  EXPECT_EQ(Driver().GetUsage(), 0.0f);
}

// A block that overloads while the audio stops: the stop ends the hold the overload set and
// leaves the measuring flag as the user left it, so that the next start neither stays silent
// nor measures every module.
TEST_F(RunStateThreads, StopAfterAnOverloadingBlockLeavesNoHold) {
  for (int b = 0; b < 99; ++b) Driver().RunBlock(1000);
  RunBlockDuring(2000, [this] { Driver().StopAudio(); });  // past 100000 frames, far too slow
  EXPECT_TRUE(Driver().TakeOverloadNotice());
  EXPECT_FALSE(Core().usage.hold.load());
  EXPECT_FALSE(Core().usage.measuring.load());
  Driver().StartAudio();
  EXPECT_FALSE(Driver().IsMeasuring());
  EXPECT_FALSE(Core().usage.hold.load());
}

}  // namespace
