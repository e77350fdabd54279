// The delay and sample buffers in the engine: lines per voice, lengths, the set-up of the
// routine forms, what the budget allows (answered without touching memory), tapes that keep
// their recording outside the engine, and the BeatLoop's frozen loop.
#include "engine/buffers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "engine/buffer_events.h"
#include "engine/buffers_sample.h"
#include "engine/buffers_voices.h"
#include "engine/delays.h"
#include "engine/flex_mem.h"
#include "engine/samplers.h"
#include "model/ports.h"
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
  KSModul& delay = Add(kIndexStaticDelay, 4);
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
  KSModul& sampler = Add(kIndexSampler);
  KSModul& scrub = Add(kIndexScrub);
  KSModul& delay = Add(kIndexModDelay);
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

// "Sampler Loop" with "Looped Waveform" plays one loop per period whatever the loop's length:
// the loop to the end (length 0) of a new module, then a shorter one from the turn that takes
// it. With a sample period of 1/128, 2 Hz over 64 frames is one frame per sample.
TEST_F(Buffers, LoopedWaveformPlaysOneLoopPerPeriod) {
  KSModul& sampler = Add(kIndexSamplerLoop);
  sampler.SetLoop(true);
  sampler.SetLoopedWaveform(true);
  ISampleBuffer& buffer = Sample(sampler);
  SetLength(buffer, 64 + kSampleTail);
  Core().rates.T = 1.0f / 128.0f;
  Word(sampler, sampler_words::kPitch) = 2.0f;
  auto* play =
      VoiceRecord<TSampleVoice>(Core(), Slots(sampler), VoiceSlotOfKind(kIndexSamplerLoop));
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->factor, 64.0f);
  for (int f = 1; f <= 128; ++f) {
    Run(1);
    ASSERT_EQ(play->position, f % 64) << f;
    ASSERT_EQ(play->fraction, 0.0f) << f;
  }
  // Frames 48 .. 63, asked for half a frame further (the loop is whole frames; its end is
  // limited to the sample's).
  const float framesPerMs = play->framesPerMs;
  Core().events.buffers->SetLoopStart(*sampler.GetRuntime(), 0, 48.5f / framesPerMs);
  Core().events.buffers->SetLoopLength(*sampler.GetRuntime(), 0, 16.5f / framesPerMs);
  Run(63);
  EXPECT_EQ(play->position, 63);
  EXPECT_EQ(play->factor, 64.0f);  // the old loop still plays
  for (int f = 0; f < 128; ++f) {  // from the turn: a quarter frame per sample
    Run(1);
    EXPECT_EQ(static_cast<double>(play->position) + play->fraction, 48.0 + (f % 64) * 0.25) << f;
  }
  EXPECT_EQ(play->factor, 16.0f);
}

// Lengths in frames × 1000 / rate are counted in 64 bits: a sampler past 48 s at 44.1 kHz
// (where frames × 1000 passes 2^31) has its true length, and its triggers reach the end.
TEST_F(Buffers, SamplesLongerThan48Seconds) {
  KSModul& sampler = Add(kIndexSamplerFm);
  ISampleBuffer& buffer = Sample(sampler);
  constexpr int64_t kFrames = 3'000'000;  // 68 s
  SetLength(buffer, kFrames);
  ASSERT_EQ(buffer.LengthFrames(), kFrames);
  EXPECT_EQ(buffer.PlayableFrames(), kFrames - 4);
  EXPECT_NEAR(buffer.LengthMs(), kFrames * 1000.0 / 44100.0, 1e-6);
  TAudioLockGuard lock(Core());
  buffer.SendLength();
  EXPECT_NEAR(Word(sampler, sampler_words::kLength), (kFrames - 4) * 1000.0 / 44100.0, 0.01);
  auto* play = VoiceRecord<TSampleVoice>(Core(), Slots(sampler), VoiceSlotOfKind(kIndexSamplerFm));
  ASSERT_NE(play, nullptr);
  play->loaded = true;
  TriggerSampleAt(*play, 60000.0f);
  EXPECT_NEAR(static_cast<double>(play->position), 60000 * 44.1, 1.0);
}

// A tape counts its length at the engine's rate; a player at its sample's rate.
TEST_F(Buffers, TapeLengthsCountInTheEngineRate) {
  KSModul& tape = Add(kIndexTapedeck1);
  ISampleBuffer& buffer = Sample(tape);
  SetLength(buffer, 22050);
  EXPECT_DOUBLE_EQ(buffer.LengthMs(), 500.0);
  EXPECT_EQ(buffer.PlayableFrames(), 22050);  // no tail on a tape
  EXPECT_EQ(buffer.GetBits(), 16);
  KSModul& sampler = Add(kIndexSampler);
  EXPECT_EQ(Sample(sampler).GetBits(), 32);
  EXPECT_EQ(Sample(sampler).GetRate(), 44100);
}

// What the budget allows is answered from what remains of it, without touching memory; a
// length that does not fit gives the longest that does.
TEST_F(Buffers, AllocationAnswersFollowTheBudget) {
  const int64_t mb = int64_t{1} << 20;
  TVirtualMemory memory(8 * static_cast<uint64_t>(mb));
  Core().moduleBuffers.SetMemory(&memory);
  KSModul& delay = Add(kIndexStaticDelay, 2);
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

// A commit the system refuses after the budget check passed. Beside the old lines (the budget
// has room for both) it changes nothing: the lines keep their length and their echoes. When
// the budget has room only once the old lines are gone, they go first, and the lines get back
// their old, shorter length (silent) instead of none.
TEST_F(Buffers, RefusedCommitKeepsTheLongestLengthThatFits) {
  constexpr int64_t kMb = int64_t{1} << 20;
  constexpr int64_t kOld = 1 << 18;  // 1 MB of floats per line
  constexpr int64_t kNew = 3 * kOld / 2;
  struct TCase {
    const char* name;
    bool roomForBoth;
    bool keepsEchoes;
  } cases[] = {{"beside the old lines", true, true}, {"after the old lines", false, false}};
  TVirtualMemory memory(64 * kMb);
  Core().moduleBuffers.SetMemory(&memory);
  std::vector<KSModul*> delays;  // each case's module stays in the engine until the end
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    KSModul& delay = *delays.emplace_back(&Add(kIndexStaticDelay, 2));
    IDelayBuffer& buffer = Delay(delay);
    SetLength(buffer, kOld);
    float one = 1.0f;
    Connect(delay, kDelayIn, one);
    Run(10);
    ASSERT_EQ(Slots(delay, 1)[kDelayStart][0], 1.0f);
    // Both new lines with their pages, and a megabyte less where they fit only alone.
    const uint64_t lines = 2 * (kNew * 4 + 3 * TVirtualMemory::PageSize());
    memory.SetBudget(memory.Committed() + lines - (c.roomForBoth ? 0 : kMb));
    ASSERT_TRUE(buffer.CanAllocate(kNew));
    memory.InjectCommitFailure(0);
    SetLength(buffer, kNew);
    EXPECT_EQ(buffer.LengthFrames(), kOld);
    float** slots = Slots(delay, 1);
    ASSERT_EQ(slots[kDelayEnd] - slots[kDelayStart], kOld);
    EXPECT_EQ(slots[kDelayStart][0], c.keepsEchoes ? 1.0f : 0.0f);
    Run(kOld + 10);  // the lines work on, all the way round
    memory.SetBudget(64 * kMb);
    SetLength(buffer, kNew);  // nothing refused now
    EXPECT_EQ(buffer.LengthFrames(), kNew);
  }
  for (KSModul* delay : delays) {
    Driver().RemoveModule(*delay);
    Core().moduleBuffers.ForgetBuffers(*delay, false);  // the budget goes before the fixture
  }
  EXPECT_EQ(memory.Committed(), 0u);
}

// A refused commit keeps a tape's recording as the engine has it, and the tape plays it.
TEST_F(Buffers, RefusedCommitKeepsTheRecording) {
  TVirtualMemory memory(uint64_t{1} << 30);
  Core().moduleBuffers.SetMemory(&memory);
  KSModul& tape = Add(kIndexTapedeck1);
  ISampleBuffer& buffer = Sample(tape);
  SetLength(buffer, 100);
  float in = 0.25f;
  Connect(tape, 5, in);
  Core().GetSetter(kSetTapeRecord)(tape.GetRuntime(), 0, 1.0f);  // Rec
  Run(150);
  memory.InjectCommitFailure(0);
  SetLength(buffer, 4000);
  EXPECT_EQ(buffer.LengthFrames(), 100);
  EXPECT_TRUE(buffer.HasData());
  Core().GetSetter(kSetTapePlay)(tape.GetRuntime(), 0, 1.0f);  // Play
  in = 0.0f;
  Run(1);
  EXPECT_EQ(Word(tape, delay_words::kTapeOut), 0.25f);
  Driver().RemoveModule(tape);
  Core().moduleBuffers.ForgetBuffers(tape, false);
}

// Lines whose memory could not be had at all stay safe: the routine runs on a one-frame line
// of each voice's own.
TEST_F(Buffers, LinesWithoutMemoryStaySafe) {
  TVirtualMemory memory(uint64_t{1} << 30);
  Core().moduleBuffers.SetMemory(&memory);
  memory.InjectCommitFailure(0);  // the first line of the new module
  KSModul& delay = Add(kIndexStaticDelay, 2);
  IDelayBuffer& buffer = Delay(delay);
  EXPECT_EQ(buffer.LengthFrames(), 0);
  for (int v = 0; v < 2; ++v) {
    float** slots = Slots(delay, v);
    EXPECT_EQ(slots[kDelayEnd] - slots[kDelayStart], 1) << v;
  }
  float in = 0.5f;
  Connect(delay, kDelayIn, in);
  Run(3);
  EXPECT_EQ(Word(delay, delay_words::kOut, 1), 0.5f);
  SetLength(buffer, 4000);  // memory again
  EXPECT_EQ(buffer.LengthFrames(), 4000);
  Driver().RemoveModule(delay);
  Core().moduleBuffers.ForgetBuffers(delay, false);
}

// The guard words just before `start` and just after its `bytes` bytes still hold.
bool Guarded(const void* start, int64_t bytes) {
  uint32_t before = 0;
  uint32_t after = 0;
  std::memcpy(&before, static_cast<const char*>(start) - sizeof before, sizeof before);
  std::memcpy(&after, static_cast<const char*>(start) + bytes, sizeof after);
  return before == kFlexMemGuard && after == kFlexMemGuard;
}

// Every delay kind runs its lines (two where it may have two voices) round three times, with
// the delay times of its setters; the lines' guard words hold afterwards.
TEST_F(Buffers, DelayLinesStayInsideTheirGuards) {
  constexpr int64_t kFrames = 100;
  float one = 1.0f;
  float ms = 1.0f;
  for (int kind : {kIndexStaticDelay, kIndexModDelay, kIndexDiffuserDelay, kIndexGrainDelay}) {
    SCOPED_TRACE(kind);
    KSModul& delay = Add(kind, 2);
    IDelayBuffer& buffer = Delay(delay);
    SetLength(buffer, kFrames);
    const bool grain = kind == 169;
    Connect(delay, grain ? 6 : kDelayIn, one);
    if (kind == 120 || grain) Connect(delay, 1 - static_cast<int>(grain), ms);  // "Dly"
    const int voices = delay.GetRuntime()->voices;  // the kinds that are always mono have one
    for (int v = 0; v < voices; ++v) Core().GetSetter(kSetDelayTime)(delay.GetRuntime(), v, 1.5f);
    for (float delayMs : {0.0f, 1.0f, 1.0e6f}) {
      ms = delayMs;
      Run(3 * kFrames);
    }
    for (int v = 0; v < voices; ++v) {
      const float* start = Slots(delay, v)[kDelayStart];
      if (grain) {
        start = VoiceRecord<TGrainDelayVoice>(Core(), Slots(delay, v),
                                              VoiceSlotOfKind(kIndexGrainDelay))
                    ->ring;
      }
      EXPECT_TRUE(Guarded(start, kFrames * sizeof(float))) << v;
    }
  }
}

// Tapes record until full and play looped; the players and the BeatLoop run past the end of
// their sample (or ring) many times, in every loop mode and reading form. Reads stop at the
// sample's tail, and the guard words hold afterwards.
TEST_F(Buffers, SamplesStayInsideTheirGuards) {
  constexpr int64_t kFrames = 100;
  float input = 0.5f;
  for (int kind : {kIndexTapedeck1, kIndexTapedeck2, kIndexSampler, kIndexSamplerFm,
                   kIndexSamplerLoop, kIndexScrub, kIndexShuttle, kIndexShuttle8, kIndexBeatLoop}) {
    SCOPED_TRACE(kind);
    KSModul& module = Add(kind);
    ISampleBuffer& buffer = Sample(module);
    SetLength(buffer, kFrames);
    // Every audio in-port ("Pos" included) reads `input`; the other slots are the buffer's.
    for (int i = 0; i < module.GetInPortCount(); ++i) {
      const KInPort& port = *module.GetInPort(i);
      if (port.IsAudio() && port.GetIndex() >= 0) Connect(module, port.GetIndex(), input);
    }
    const int64_t bytes = kFrames * buffer.GetBits() / 8 * buffer.GetChannels();
    if (IsTapeKind(kind)) {
      Core().GetSetter(kSetTapeRecord)(module.GetRuntime(), 0, 1.0f);  // Rec
      Run(2 * kFrames);
      Core().GetSetter(kSetTapeLoop)(module.GetRuntime(), 0, 1.0f);  // Loop
      Core().GetSetter(kSetTapePlay)(module.GetRuntime(), 0, 1.0f);  // Play
      Run(3 * kFrames);
    } else if (kind == 170) {
      Run(3 * kFrames);
      Core().events.buffers->SetFreeze(*module.GetRuntime(), true);
      Run(3 * kFrames);
    } else {
      module.SetLoop(true);
      for (int direction = 0; direction < 3; ++direction) {
        for (int form = 0; form < 3; ++form) {
          module.SetPlayDirection(direction);
          module.SetInterpolation(form);
          Sample(module).LockedSetup();
          Word(module, sampler_words::kPitch) = 440.0f * 7.0f;  // seven frames per sample
          input = 1.0e9f;                                       // "Pos" far beyond the end
          Run(3 * kFrames);
          input = 0.5f;
          Run(3 * kFrames);
        }
      }
    }
    EXPECT_TRUE(Guarded(buffer.Data(), bytes));
  }
}

// A tape keeps its recording while it is outside the engine and finds it again inside.
TEST_F(Buffers, TapeKeepsItsRecordingOutsideTheEngine) {
  KSModul& tape = Add(kIndexTapedeck1);
  ISampleBuffer& buffer = Sample(tape);
  SetLength(buffer, 100);
  float in = 0.25f;
  Connect(tape, 5, in);
  EXPECT_FALSE(buffer.HasData());
  Core().GetSetter(kSetTapeRecord)(tape.GetRuntime(), 0,
                                   1.0f);  // Rec, still running when it leaves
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
  Core().GetSetter(kSetTapePlay)(tape.GetRuntime(), 0, 1.0f);  // Play
  Run(1);
  EXPECT_EQ(Word(tape, delay_words::kTapeOut), 0.25f);
}

// A BeatLoop of 6000 frames freezes 5000 frames (10000 halved once), which replay exactly the
// last 5000 frames recorded, whatever the ring's wrap; the length goes to "Lng" in ms.
TEST_F(Buffers, BeatLoopReplaysTheLastFramesRecorded) {
  KSModul& loop = Add(kIndexBeatLoop);
  ISampleBuffer& buffer = Sample(loop);
  SetLength(buffer, 6000);
  float left = 0.0f, right = 0.0f;
  Connect(loop, 0, left);
  Connect(loop, 1, right);
  for (int f = 0; f < 7000; ++f) {
    left = static_cast<float>(f);
    right = -left;
    Run(1);
    ASSERT_EQ(Word(loop, sampler_words::kLeft), left);  // passes through while recording
  }
  Core().events.buffers->SetFreeze(*loop.GetRuntime(), true);
  EXPECT_FLOAT_EQ(Word(loop, sampler_words::kLength), 5000 * 1000.0f / 44100.0f);
  for (int f = 0; f < 12000; ++f) {
    left = 99999.0f;
    Run(1);
    const float expected = static_cast<float>(2000 + f % 5000);
    ASSERT_EQ(Word(loop, sampler_words::kLeft), expected) << f;
    ASSERT_EQ(Word(loop, sampler_words::kRight), -expected) << f;
  }
  Core().events.buffers->SetFreeze(*loop.GetRuntime(), false);
  Run(1);
  EXPECT_EQ(Word(loop, sampler_words::kLeft), 99999.0f);
}

// A frozen loop survives the module entering the engine again (a mute, a change of voices):
// a replayed "on" keeps it, a replayed "off" (released meanwhile) lets the input through.
TEST_F(Buffers, BeatLoopFreezeSurvivesReentry) {
  KSModul& loop = Add(kIndexBeatLoop);
  SetLength(Sample(loop), 6000);
  float left = 0.0f, right = 0.0f;
  const auto connect = [&] {
    Connect(loop, 0, left);
    Connect(loop, 1, right);
  };
  connect();
  for (int f = 0; f < 7000; ++f) {
    left = static_cast<float>(f);
    Run(1);
  }
  const SetterRoutine freeze = Core().GetSetter(kSetBeatLoopFreeze);
  freeze(loop.GetRuntime(), 0, 1.0f);
  left = 99999.0f;
  Run(10);  // frames 2000 .. 2009 of the loop
  Readd(loop);
  connect();
  const auto replay = [&](float value) {
    Core().BeginReplay();
    freeze(loop.GetRuntime(), 0, value);
    Core().EndReplay();
  };
  replay(1.0f);
  Run(1);
  EXPECT_EQ(Word(loop, sampler_words::kLeft), 2010.0f);
  replay(0.0f);
  Run(1);
  EXPECT_EQ(Word(loop, sampler_words::kLeft), 99999.0f);
  // New memory starts afresh: nothing frozen.
  freeze(loop.GetRuntime(), 0, 1.0f);
  SetLength(Sample(loop), 6000);
  Run(1);
  EXPECT_EQ(Word(loop, sampler_words::kLeft), 99999.0f);
}

// An export reads a tape in short pieces under the engine lock. A recording started meanwhile
// must never reach the file: the pieces it has already overwritten are refused, those still
// ahead of it are the old recording's.
TEST_F(Buffers, ExportNeverMixesARecordingStartedMeanwhile) {
  struct TCase {
    const char* what;
    int newFrames;     // frames recorded anew before the second piece (-1: no new recording)
    bool stopAndRec;   // the new recording stops and another starts
    bool reenter;      // the module enters the engine again
    bool secondPiece;  // frames 400 .. 999 still read
  } cases[] = {
      {"untouched", -1, false, false, true},
      {"new recording behind the piece", 300, false, false, true},
      {"new recording stopped behind the piece", 400, false, false, true},
      {"new recording into the piece", 401, false, false, false},
      {"a second new recording", 10, true, false, false},
      {"entered the engine again", -1, false, true, false},
  };
  const SetterRoutine rec = Core().GetSetter(kSetTapeRecord);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    KSModul& tape = Add(kIndexTapedeck1);
    auto& buffer = dynamic_cast<TSampleBuffer&>(Sample(tape));
    SetLength(buffer, 1000);
    float in = 0.25f;
    Connect(tape, 5, in);
    rec(tape.GetRuntime(), 0, 1.0f);
    Run(1000);  // full: the recording stops by itself
    TSampleBuffer::TExportData exported;
    {
      TAudioLockGuard lock(Core());
      exported = buffer.BeginExport();
    }
    ASSERT_EQ(exported.frames, 1000u);
    std::vector<int16_t> first(400), second(600);
    ASSERT_TRUE(buffer.ReadExport(exported, 0, 400, first.data()));
    EXPECT_EQ(first, std::vector<int16_t>(400, 8192));

    in = 0.5f;
    if (c.newFrames >= 0) {
      rec(tape.GetRuntime(), 0, 0.0f);
      rec(tape.GetRuntime(), 0, 1.0f);
      Run(c.newFrames);
      if (c.stopAndRec) {
        rec(tape.GetRuntime(), 0, 0.0f);
        rec(tape.GetRuntime(), 0, 1.0f);
      } else if (c.newFrames == 400) {
        rec(tape.GetRuntime(), 0, 0.0f);
      }
    }
    if (c.reenter) Readd(tape);
    EXPECT_EQ(buffer.ReadExport(exported, 400, 600, second.data()), c.secondPiece);
    if (c.secondPiece) {
      EXPECT_EQ(second, std::vector<int16_t>(600, 8192));
    }
  }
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
