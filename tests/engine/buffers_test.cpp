// The delay and sample buffers in the engine: lines per voice, lengths, the set-up of the
// routine forms, what the budget allows (answered without touching memory), tapes that keep
// their recording outside the engine, and the BeatLoop's frozen loop.
#include "engine/buffers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "engine/buffer_events.h"
#include "engine/buffers_voices.h"
#include "engine/routines_delays.h"
#include "engine/routines_samplers.h"
#include "routine_harness.h"

namespace {

class Buffers : public RoutineHarness {
 protected:
  IDelayBuffer& Delay(KSModul& m) { return *Core().moduleBuffers.DelayBufferOf(m); }
  ISampleBuffer& Sample(KSModul& m) { return *Core().moduleBuffers.SampleBufferOf(m); }
  float** Slots(const KSModul& m, int voice = 0) {
    return BufferSlots(Core(), m.GetRuntime()->entry, voice);
  }
  void SetLength(IDelayBuffer& b, int64_t frames) {
    TAudioLockGuard lock(Core());
    b.SetLength(frames);
  }
  void SetLength(ISampleBuffer& b, int64_t frames) {
    TAudioLockGuard lock(Core());
    b.SetLength(frames);
  }
  // The module leaves the engine and comes back, as a change of its voices makes it.
  void Readd(KSModul& m) {
    Driver().RemoveModule(m);
    ASSERT_TRUE(Driver().AddModule(m));
  }
};

// 4 voices become 6: six distinct silent lines of the previous length, laid into the entry.
TEST_F(Buffers, NewVoiceCountGivesSilentLinesOfTheSameLength) {
  KSModul& delay = Add(79, 4);
  IDelayBuffer& buffer = Delay(delay);
  SetLength(buffer, 500);
  float one = 1.0f;
  Connect(delay, kDelayIn, one);
  Run(600);  // every line full of 1.0
  EXPECT_EQ(*Slots(delay, 3)[kDelayStart], 1.0f);

  delay.GetInstr().SetVoices(6, 1, 1);
  Readd(delay);
  ASSERT_EQ(delay.GetRuntime()->voices, 6);
  EXPECT_EQ(buffer.LengthFrames(), 500);
  std::set<float*> starts;
  for (int v = 0; v < 6; ++v) {
    float** slots = Slots(delay, v);
    ASSERT_EQ(slots[kDelayEnd] - slots[kDelayStart], 500) << v;
    EXPECT_EQ(slots[kDelayWrite], slots[kDelayStart]);
    EXPECT_EQ(slots[kDelayRead], slots[kDelayStart]);
    EXPECT_EQ(std::vector<float>(slots[kDelayStart], slots[kDelayEnd]), std::vector<float>(500))
        << v;
    starts.insert(slots[kDelayStart]);
  }
  EXPECT_EQ(starts.size(), 6u);
  // The same count again clears the lines.
  Run(600);
  Readd(delay);
  EXPECT_EQ(*Slots(delay, 5)[kDelayStart], 0.0f);
}

// The set-up installs the routine form of the module's interpolation setting; a setting
// without a form leaves the routine in place.
TEST_F(Buffers, SetupInstallsTheInterpolationForm) {
  KSModul& sampler = Add(130);
  KSModul& scrub = Add(136);
  KSModul& delay = Add(120);
  // Mode, and the "Mod. Delay" routine then in place (modes 2 and 3 keep the one before).
  const std::pair<int, AudioRoutine> steps[] = {{0, &ModDelayStepRoutine},
                                                {2, &ModDelayStepRoutine},
                                                {1, &ModDelayRoutine},
                                                {3, &ModDelayRoutine}};
  for (auto [mode, modDelay] : steps) {
    SCOPED_TRACE(mode);
    for (KSModul* m : {&sampler, &scrub}) {
      m->SetInterpolation(mode);
      Sample(*m).LockedSetup();
      const AudioRoutine expected = SampleRoutineOf(m->GetIndex(), mode == 3 ? 1 : mode);
      EXPECT_EQ(List().routine[m->GetRuntime()->entry], expected);
    }
    delay.SetInterpolation(mode);
    Delay(delay).LockedSetupVoices();
    EXPECT_EQ(List().routine[delay.GetRuntime()->entry], modDelay);
  }
}

// Lengths in frames × 1000 / rate are counted in 64 bits: a sampler past 48 s at 44.1 kHz
// (where frames × 1000 passes 2^31) has its true length, and its triggers reach the end.
TEST_F(Buffers, SamplesLongerThan48Seconds) {
  KSModul& sampler = Add(131);
  ISampleBuffer& buffer = Sample(sampler);
  constexpr int64_t kFrames = 3'000'000;  // 68 s
  SetLength(buffer, kFrames);
  ASSERT_EQ(buffer.LengthFrames(), kFrames);
  EXPECT_EQ(buffer.PlayableFrames(), kFrames - 4);
  EXPECT_NEAR(buffer.LengthMs(), kFrames * 1000.0 / 44100.0, 1e-6);
  TAudioLockGuard lock(Core());
  buffer.SendLength();
  EXPECT_NEAR(Word(sampler, 0), (kFrames - 4) * 1000.0 / 44100.0, 0.01);
  auto* play = VoiceRecord<TSampleVoice>(Core(), Slots(sampler), VoiceSlotOfKind(131));
  ASSERT_NE(play, nullptr);
  play->loaded = true;
  TriggerSampleAt(*play, 60000.0f);
  EXPECT_NEAR(static_cast<double>(play->position), 60000 * 44.1, 1.0);
}

// A tape counts its length at the engine's rate; a player at its sample's rate.
TEST_F(Buffers, TapeLengthsCountInTheEngineRate) {
  KSModul& tape = Add(80);
  ISampleBuffer& buffer = Sample(tape);
  SetLength(buffer, 22050);
  EXPECT_DOUBLE_EQ(buffer.LengthMs(), 500.0);
  EXPECT_EQ(buffer.PlayableFrames(), 22050);  // no tail on a tape
  EXPECT_EQ(buffer.GetBits(), 16);
  KSModul& sampler = Add(130);
  EXPECT_EQ(Sample(sampler).GetBits(), 32);
  EXPECT_EQ(Sample(sampler).GetRate(), 44100);
}

// What the budget allows is answered from what remains of it, without touching memory; a
// length that does not fit gives the longest that does.
TEST_F(Buffers, AllocationAnswersFollowTheBudget) {
  const int64_t mb = int64_t{1} << 20;
  TVirtualMemory memory(8 * static_cast<uint64_t>(mb));
  Core().moduleBuffers.SetMemory(&memory);
  KSModul& delay = Add(79, 2);
  IDelayBuffer& buffer = Delay(delay);
  const uint64_t committed = memory.Committed();
  const int64_t most = buffer.MaxLength();
  // 2 lines of floats in 8 MB less what else is held and a megabyte to spare.
  EXPECT_GT(most, (5 * mb) / 8);
  EXPECT_LT(most, (8 * mb) / 8);
  struct TCase {
    int64_t frames;
    bool fits;
  } cases[] = {{1000, true},
               {most, true},
               {most + mb / 4, false},
               {kMaxBufferFrames, false},
               {kMaxBufferFrames + 1, false},
               {-1, false}};
  for (const TCase& c : cases) EXPECT_EQ(buffer.CanAllocate(c.frames), c.fits) << c.frames;
  EXPECT_EQ(memory.Committed(), committed);  // nothing was tried

  SetLength(buffer, 100 * mb);
  EXPECT_EQ(buffer.LengthFrames(), most);
  EXPECT_LE(memory.Committed(), memory.Budget());
  // Nothing left: the probe still answers its floor, and the line keeps working.
  memory.SetBudget(memory.Committed());
  EXPECT_EQ(buffer.MaxLength(), most);  // what the lines hold now is theirs to reuse
  SetLength(buffer, 1000);
  EXPECT_EQ(buffer.LengthFrames(), 1000);
  EXPECT_EQ(buffer.MaxLength() >= 1000, true);
  Run(10);

  Driver().RemoveModule(delay);
  Core().moduleBuffers.ForgetBuffers(delay, false);  // the budget goes before the fixture
  EXPECT_EQ(memory.Committed(), 0u);
}

// A failed commit leaves the line without memory but the routine safe: it then runs on a
// one-frame line of its own.
TEST_F(Buffers, LinesWithoutMemoryStaySafe) {
  TVirtualMemory memory(uint64_t{1} << 30);
  Core().moduleBuffers.SetMemory(&memory);
  KSModul& delay = Add(79, 2);
  IDelayBuffer& buffer = Delay(delay);
  memory.InjectCommitFailure(0);
  SetLength(buffer, 4000);
  EXPECT_EQ(buffer.LengthFrames(), 0);
  float** slots = Slots(delay, 1);
  EXPECT_EQ(slots[kDelayEnd] - slots[kDelayStart], 1);
  float in = 0.5f;
  Connect(delay, kDelayIn, in);
  Run(3);
  EXPECT_EQ(Word(delay, 0, 1), 0.5f);
  SetLength(buffer, 4000);  // memory again
  EXPECT_EQ(buffer.LengthFrames(), 4000);
  Driver().RemoveModule(delay);
  Core().moduleBuffers.ForgetBuffers(delay, false);
}

// A tape keeps its recording while it is outside the engine and finds it again inside.
TEST_F(Buffers, TapeKeepsItsRecordingOutsideTheEngine) {
  KSModul& tape = Add(80);
  ISampleBuffer& buffer = Sample(tape);
  SetLength(buffer, 100);
  float in = 0.25f;
  Connect(tape, 5, in);
  EXPECT_FALSE(buffer.HasData());
  Core().GetSetter(24)(tape.GetRuntime(), 0, 1.0f);  // Rec, still running when it leaves
  Run(30);
  EXPECT_TRUE(buffer.HasData());
  Driver().RemoveModule(tape);
  EXPECT_TRUE(buffer.HasData());
  ASSERT_TRUE(Driver().AddModule(tape));
  float** slots = Slots(tape);
  EXPECT_EQ(
      reinterpret_cast<char*>(slots[kTapeRecordedEnd]) - reinterpret_cast<char*>(slots[kTapeStart]),
      60);
  Connect(tape, 5, in);
  in = 0.0f;
  Core().GetSetter(25)(tape.GetRuntime(), 0, 1.0f);  // Play
  Run(1);
  EXPECT_EQ(Word(tape, 1), 0.25f);
}

// A BeatLoop of 6000 frames freezes 5000 frames (10000 halved once), which replay exactly the
// last 5000 frames recorded, whatever the ring's wrap; the length goes to "Lng" in ms.
TEST_F(Buffers, BeatLoopReplaysTheLastFramesRecorded) {
  KSModul& loop = Add(170);
  ISampleBuffer& buffer = Sample(loop);
  SetLength(buffer, 6000);
  float left = 0.0f, right = 0.0f;
  Connect(loop, 0, left);
  Connect(loop, 1, right);
  for (int f = 0; f < 7000; ++f) {
    left = static_cast<float>(f);
    right = -left;
    Run(1);
    ASSERT_EQ(Word(loop, 2), left);  // passes through while recording
  }
  Core().events.buffers->SetFreeze(*loop.GetRuntime(), true);
  EXPECT_FLOAT_EQ(Word(loop, 0), 5000 * 1000.0f / 44100.0f);
  for (int f = 0; f < 12000; ++f) {
    left = 99999.0f;
    Run(1);
    const float expected = static_cast<float>(2000 + f % 5000);
    ASSERT_EQ(Word(loop, 2), expected) << f;
    ASSERT_EQ(Word(loop, 3), -expected) << f;
  }
  Core().events.buffers->SetFreeze(*loop.GetRuntime(), false);
  Run(1);
  EXPECT_EQ(Word(loop, 2), 99999.0f);
}

// Small loops halve further; a buffer shorter than any loop freezes what it has.
TEST(BeatLoopFreeze, LoopLengthIsHalvedUntilItFits) {
  struct TCase {
    int64_t frames;
    int64_t loop;
  } cases[] = {{20000, 10000}, {10000, 10000}, {9999, 5000}, {6000, 5000}, {100, 78}, {1, 1}};
  for (const TCase& c : cases) {
    std::vector<float> ring(2 * c.frames);
    TBeatLoopVoice voice;
    voice.ring = ring.data();
    voice.frames = c.frames;
    EXPECT_EQ(FreezeBeatLoop(voice), c.loop) << c.frames;
    EXPECT_GE(voice.loopFirst, 0);
    EXPECT_LT(voice.loopFirst, c.frames);
  }
  TBeatLoopVoice none;
  EXPECT_EQ(FreezeBeatLoop(none), 0);
  EXPECT_FALSE(none.frozen);
}

}  // namespace
