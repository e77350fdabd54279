// The tick and the usage measure, timed with a clock the test turns by hand: routines installed
// by the test advance the clock by a known number of ticks per call, so usage figures are
// exact. The clock runs at 2 ticks per frame of 44100 Hz: a routine costing 1 tick per frame
// uses 50 %.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "capture_driver.h"
#include "model/kind_ids.h"

namespace {

// One row of a table of ways to do something.
struct NamedStep {
  const char* name;
  std::function<void()> run;
};

class ManualClock final : public IPerfClock {
 public:
  uint64_t Now() override {
    const uint64_t reading = now;
    now += step;
    return reading;
  }
  uint64_t Frequency() const override { return frequency; }

  uint64_t now = 0;
  uint64_t step = 0;  // added by every reading
  uint64_t frequency = 2 * 44100;
};

// What the test routines did, in call order.
struct RoutineLog {
  std::vector<int> calls;  // entry per call
  uint64_t costPerCall[TProcessList::kCapacity] = {};
};

RoutineLog* gLog = nullptr;

void Costly(TEngineCore& engine) {
  const int e = engine.rates.currentEntry;
  gLog->calls.push_back(e);
  static_cast<ManualClock&>(engine.GetClock()).now += gLog->costPerCall[e];
}

class Tick : public CaptureEnsemble {
 protected:
  Tick() {
    gLog = &log;
    Core().SetClock(clock);
    Driver().SetMaxUsage(50);
  }
  ~Tick() override { gLog = nullptr; }

  // A "Sine" whose routine costs `ticks` per call.
  KSModul& Worker(uint64_t ticks) {
    KSModul& m = Insert(kGroupProcessing, kIndexSine);
    Driver().SetModuleRoutine(m, &Costly);
    log.costPerCall[m.GetRuntime()->entry] = ticks;
    return m;
  }
  void Run(int blocks, uint32_t frames) {
    for (int b = 0; b < blocks; ++b) Driver().RunBlock(frames);
  }

  ManualClock clock;
  RoutineLog log;
};

TEST_F(Tick, RunsEveryRoutineEntryFrameByFrameInListOrder) {
  Worker(0);
  KSModul& second = Worker(0);
  Insert(kGroupProcessing, kIndexEventAdd3);   // event-only: never called
  Driver().SetModuleRoutine(second, nullptr);  // refused: the tick would call it
  Run(1, 3);
  EXPECT_EQ(log.calls, (std::vector<int>{0, 1, 0, 1, 0, 1}));
  EXPECT_EQ(Driver().blocksDone, 1);  // no Audio Out: the tick ends the block
}

TEST_F(Tick, UsageAtTheLimitKeepsComputing) {
  Worker(1);
  Run(101, 1000);  // the check after 100000 frames finds exactly 50 %
  EXPECT_FLOAT_EQ(Driver().GetUsage(), 50.0f);
  EXPECT_FALSE(Driver().IsOverloaded());
  EXPECT_FALSE(Driver().TakeOverloadNotice());
  log.calls.clear();
  Run(1, 10);
  EXPECT_EQ(log.calls.size(), 10u);
}

TEST_F(Tick, UsageAboveTheLimitHoldsUntilTheHoldEnds) {
  Worker(1);
  Driver().SetMaxUsage(49);
  Run(100, 1000);
  EXPECT_TRUE(Driver().IsOverloaded());  // above the limit, not yet checked
  Run(1, 1000);
  EXPECT_TRUE(Driver().TakeOverloadNotice());
  EXPECT_FALSE(Driver().TakeOverloadNotice());  // taken once
  EXPECT_FALSE(Driver().IsMeasuring());
  EXPECT_EQ(Driver().GetUsage(), 0.0f);  // the window starts again

  log.calls.clear();
  const int done = Driver().blocksDone;
  Run(3, 1000);
  EXPECT_TRUE(log.calls.empty());            // hold: no routine runs
  EXPECT_EQ(Driver().blocksDone, done + 3);  // but the device gets its blocks

  Driver().EndMeasureHold();
  EXPECT_FALSE(Driver().IsMeasuring());  // the measuring flag from before the hold
  Run(1, 10);
  EXPECT_EQ(log.calls.size(), 10u);
}

// A measuring choice made while the hold lasts is the one the end of the hold leaves, in
// whichever way the hold ends.
TEST_F(Tick, MeasuringChoiceDuringTheHoldOutlastsIt) {
  const NamedStep endings[] = {
      {"EndMeasureHold", [this] { Driver().EndMeasureHold(); }},
      {"Resume",
       [this] {
         Driver().Suspend();
         Driver().Resume();
       }},
      {"StopAudio", [this] { Driver().StopAudio(); }},
  };
  Worker(1);
  for (const NamedStep& ending : endings) {
    for (const bool before : {false, true}) {
      SCOPED_TRACE(testing::Message() << ending.name << " measuring before " << before);
      Driver().StartAudio();
      Driver().SetMeasuring(before);
      Driver().SetMaxUsage(10);
      Run(101, 1000);
      ASSERT_TRUE(Driver().TakeOverloadNotice());
      Driver().SetMeasuring(!before);
      Driver().SetMaxUsage(1000);
      ending.run();
      EXPECT_EQ(Driver().IsMeasuring(), !before);
    }
  }
}

TEST_F(Tick, ZeroLimitOverloadsAtTheFirstCheck) {
  Worker(1);
  Driver().SetMaxUsage(0);
  Run(100, 1000);
  EXPECT_FALSE(Driver().TakeOverloadNotice());
  Run(1, 1);
  EXPECT_TRUE(Driver().TakeOverloadNotice());
}

// An empty block, or one measured quicker than the clock's own reading overhead, adds nothing:
// the busy time never wraps below zero into a false overload.
TEST_F(Tick, EmptyBlocksAddNoBusyTime) {
  clock.step = 10;
  Core().SetClock(clock);  // overhead 10 ticks
  ASSERT_EQ(Core().GetTimerOverhead(), 10u);
  clock.step = 3;  // later readings are quicker
  Worker(0);
  const int done = Driver().blocksDone;
  Run(5, 0);
  EXPECT_TRUE(log.calls.empty());
  EXPECT_EQ(Driver().blocksDone, done + 5);  // the output converter is not last
  EXPECT_EQ(Core().usage.busyTicks.load(), 0u);
  EXPECT_EQ(Driver().GetUsage(), 0.0f);
  Run(101, 1000);
  EXPECT_FALSE(Driver().TakeOverloadNotice());
  EXPECT_EQ(Driver().GetUsage(), 0.0f);
}

TEST_F(Tick, AudioOutLastEndsTheBlockItself) {
  Worker(0);
  InsertAudioOut();
  ASSERT_TRUE(Driver().IsOutputLast());
  const int done = Driver().blocksDone;
  Run(2, 0);
  Run(2, 16);
  EXPECT_EQ(Driver().blocksDone, done);
}

// Busy time is counted in 64 bits: a window of more than 2^32 ticks, and a clock reading
// whose low 32 bits wrap inside a block, still give the true usage.
TEST_F(Tick, BusyTimeBeyond32BitsKeepsItsValue) {
  clock.frequency = 44100ull * 100000;  // 100000 ticks per frame
  clock.now = 0xFFFFFF00u;              // the low word wraps in the first block
  Worker(50000);                        // 50 %
  Run(90, 1000);
  ASSERT_GT(Core().usage.busyTicks.load(), uint64_t{1} << 32);
  EXPECT_FLOAT_EQ(Driver().GetUsage(), 50.0f);
}

// Every way the usage window is emptied (the control box's reset, the overload hold, the end
// of a hold, the end of a suspension) empties its ticks and the per-entry times with its
// frames: left behind, a reader that caught the window after the next block saw the old ticks
// over that block's frames, a false overload.
TEST_F(Tick, EveryClearingEmptiesTheWholeWindow) {
  const NamedStep clearings[] = {
      {"ResetUsage", [this] { Driver().ResetUsage(); }},
      {"EndMeasureHold", [this] { Driver().EndMeasureHold(); }},
      {"Resume",
       [this] {
         Driver().Suspend();
         Run(1, 1000);
         Driver().Resume();
       }},
      {"overload hold",
       [this] {
         Driver().SetMaxUsage(10);
         Run(100, 1000);
         EXPECT_TRUE(Driver().TakeOverloadNotice());
       }},
  };
  const KSModul& worker = Worker(1);
  Driver().StartAudio();
  for (const NamedStep& clearing : clearings) {
    SCOPED_TRACE(clearing.name);
    Driver().SetMaxUsage(1000);
    Driver().SetMeasuring(true);
    Run(5, 1000);
    const float usage = Driver().GetUsage();
    ASSERT_GT(usage, 0.0f);
    ASSERT_GT(List().ticks[worker.GetRuntime()->entry].load(), 0u);
    clearing.run();
    EXPECT_EQ(Core().usage.frames.load(), 0u);
    EXPECT_EQ(Core().usage.busyTicks.load(), 0u);
    EXPECT_EQ(List().ticks[worker.GetRuntime()->entry].load(), 0u);
    EXPECT_EQ(Driver().GetUsage(), 0.0f);
    Driver().EndMeasureHold();
    Run(1, 1000);
    EXPECT_FLOAT_EQ(Driver().GetUsage(), usage);
  }
}

TEST_F(Tick, MeasuringTimesEachEntryOverTheWholeBlock) {
  Worker(1);
  Worker(3);
  Driver().SetMeasuring(true);
  ASSERT_TRUE(Driver().IsMeasuring());
  Run(1, 4);
  EXPECT_EQ(log.calls, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1}));
  EXPECT_FLOAT_EQ(Driver().GetEntryUsage(0), 50.0f);
  EXPECT_FLOAT_EQ(Driver().GetEntryUsage(1), 150.0f);
  EXPECT_FLOAT_EQ(Driver().GetUsage(), 200.0f);
  EXPECT_EQ(Driver().GetEntryUsage(-1), 0.0f);
  EXPECT_EQ(Driver().GetEntryUsage(5000), 0.0f);
  Driver().SetMeasuring(false);
  EXPECT_EQ(Driver().GetEntryUsage(0), 0.0f);
}

// The usage shown for a module follows the module when entries move.
TEST_F(Tick, EntryUsageMovesWithItsEntry) {
  KSModul& first = Worker(1);
  KSModul& second = Worker(3);
  Driver().SetMeasuring(true);
  Run(1, 4);
  Driver().RemoveModule(first);  // the second entry moves into place 0
  EXPECT_EQ(second.GetRuntime()->entry, 0);
  EXPECT_FLOAT_EQ(Driver().GetEntryUsage(0), 150.0f);
  EXPECT_EQ(Driver().GetEntryUsage(1), 0.0f);
}

TEST_F(Tick, RunStateFollowsStartStopSuspendAndResume) {
  IAudioInOut& driver = Driver();
  EXPECT_EQ(driver.Suspend(), 1);  // not running: the device is not paused
  driver.Resume();
  EXPECT_EQ(Driver().pauses, 0);

  driver.StartAudio();
  EXPECT_EQ(Driver().starts, 1);
  EXPECT_EQ(driver.Suspend(), 1);
  EXPECT_EQ(driver.Suspend(), 2);
  EXPECT_TRUE(driver.IsSuspended());
  driver.Resume();
  EXPECT_EQ(Driver().resumes, 0);
  driver.Resume();
  EXPECT_EQ(Driver().pauses, 1);
  EXPECT_EQ(Driver().resumes, 1);
  driver.Resume();  // unbalanced: ignored
  EXPECT_FALSE(driver.IsSuspended());

  driver.Suspend();
  driver.StopAudio();  // a suspended device is resumed before it stops
  EXPECT_EQ(Driver().resumes, 2);
  EXPECT_EQ(Driver().stops, 1);
  driver.Resume();
}

void Count(TEngineCore& engine) {
  engine.list.state[engine.rates.currentEntry][0][0] += 1.0f;
}

// Within one frame every entry runs before the Audio Out converter reads its inputs; the
// capture driver records what reached it.
TEST_F(Tick, AudioOutCapturesWhatTheEntriesComputedInTheSameFrame) {
  KSModul& in = InsertAudioIn();
  KSModul& counter = Insert(kGroupProcessing, kIndexSine);
  KSModul& out = InsertAudioOut();
  Driver().SetModuleRoutine(counter, &Count);
  TProcessList& list = List();
  float** outInputs = list.inputs[out.GetRuntime()->entry][0];
  outInputs[0] = &list.state[counter.GetRuntime()->entry][0][0];
  outInputs[1] = &list.state[in.GetRuntime()->entry][0][1];  // the Audio In's R output
  Driver().SetInput({0.5f, -0.5f, 0.25f, -0.25f, 0.125f, -0.125f});
  Driver().RunBlock(3);
  ASSERT_EQ(Driver().CapturedFrames(), 3u);
  EXPECT_EQ(Driver().Captured()[0], 1.0f);
  EXPECT_EQ(Driver().Captured()[1], -0.5f);
  EXPECT_EQ(Driver().Captured()[2], 2.0f);
  EXPECT_EQ(Driver().Captured()[3], -0.25f);
  EXPECT_EQ(Driver().Captured()[4], 3.0f);
  EXPECT_EQ(Driver().Captured()[5], -0.125f);
}

TEST_F(Tick, TakingClipFlagsClearsThem) {
  Core().usage.outputClip = true;
  EXPECT_TRUE(Driver().TakeOutputClipFlag());
  EXPECT_FALSE(Driver().TakeOutputClipFlag());
  EXPECT_FALSE(Driver().TakeInputClipFlag());
  Driver().SetMaxUsage(-5);
  EXPECT_EQ(Driver().GetMaxUsage(), 0);
}

}  // namespace
