// The delay, tape and grain-delay routines and the "Test Module", run by the tick on lines
// and tapes the test lays into the slots itself: vectors of exactly the line's length, so that
// AddressSanitizer reports any read or write outside the line; then the delay-time and tape
// transport setters on lines and tapes in the input slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/buffer_events.h"
#include "engine/buffers_voices.h"
#include "engine/delays.h"
#include "engine/envelopes.h"
#include "engine/grains.h"
#include "routine_harness.h"
#include "setter_bench.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class Delays : public RoutineHarness {
 protected:
  // One sample per millisecond: delay times in ms are then exact sample counts.
  Delays() { Core().rates.samplesPerMs = 1.0f; }

  float** Slots(const KSModul& m, int voice = 0) {
    return BufferSlots(Core(), m.GetRuntime()->entry, voice);
  }
  // Lays `line` as the ring of voice 0, read and write positions at its start.
  void LayLine(const KSModul& m, std::vector<float>& line) {
    float** slots = Slots(m);
    slots[kDelayStart] = line.data();
    slots[kDelayEnd] = line.data() + line.size();
    slots[kDelayWrite] = line.data();
    if (!m.IsIndex(120)) slots[kDelayRead] = line.data();
  }
  // Lays `tape` (16-bit samples) as the tape memory, nothing recorded.
  void LayTape(const KSModul& m, std::vector<int16_t>& tape) {
    float** slots = Slots(m);
    slots[kTapeStart] = reinterpret_cast<float*>(tape.data());
    slots[kTapeEnd] = reinterpret_cast<float*>(tape.data() + tape.size());
    slots[kTapeRecordedEnd] = slots[kTapePlay] = slots[kTapeRecord] = nullptr;
  }
  void CallSetter(const KSModul& m, int index, float value, int voice = 0) {
    Core().GetSetter(index)(m.GetRuntime(), voice, value);
  }
  // Runs one frame per input value and returns the output word after each.
  std::vector<float> Feed(const KSModul& m, float& input, const std::vector<float>& values,
                          int word = 0) {
    std::vector<float> out;
    for (float v : values) {
      input = v;
      Run(1);
      out.push_back(Word(m, word));
    }
    return out;
  }
};

// A delay of d samples brings an impulse out d frames after it went in; a delay longer than
// the line is the whole line.
TEST_F(Delays, StaticDelayBringsTheImpulseOutAfterTheDelay) {
  KSModul& delay = Add(kIndexStaticDelay);
  std::vector<float> line(8);
  LayLine(delay, line);
  float in = 0.0f;
  Connect(delay, kDelayIn, in);
  struct TCase {
    float samples;
    int expected;  // frame index of the impulse at the output
  } cases[] = {{1, 1}, {3, 3}, {7.9f, 7}, {8, 8}, {100, 8}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.samples);
    std::fill(line.begin(), line.end(), 0.0f);
    CallSetter(delay, 23, c.samples);
    std::vector<float> input(12, 0.0f);
    input[0] = 1.0f;
    const std::vector<float> out = Feed(delay, in, input);
    for (int f = 0; f < 12; ++f) EXPECT_EQ(out[f], f == c.expected ? 1.0f : 0.0f) << f;
  }
}

// "Mod. Delay" against a line written with the values 1, 2, 3, ...: c samples back reads the
// value written c frames before the current one.
TEST_F(Delays, ModDelayReadsFractionalDelaysWithinTheLine) {
  KSModul& delay = Add(kIndexModDelay);
  std::vector<float> line(8);
  float dly = 0.0f;
  float in = 0.0f;
  Connect(delay, 0, dly);
  Connect(delay, kDelayIn, in);
  struct TCase {
    float c;        // delay in samples
    float linear;   // expected output after 20 frames of 1, 2, 3, ...: value 20 is next
    float stepped;  // without interpolation
  } cases[] = {
      {1.5f, 18.5f, 19.0f},  // mean of delays 1 (19) and 2 (18)
      {0.5f, 19.0f, 19.0f},  // under one sample: the newest, never blended with the oldest
      {0.0f, 19.0f, 19.0f},  // the newest
      {-3.0f, 19.0f, 19.0f},
      {kNaN, 19.0f, 19.0f},
      {2.0f, 18.0f, 18.0f},
      {7.25f, 12.75f, 13.0f},
      {8.0f, 12.0f, 12.0f},  // the whole line: the oldest, at the write
                             // position
      {9.0f, 12.0f, 12.0f},  // longer than the line: the oldest
  };
  for (AudioRoutine routine : {&ModDelayRoutine, &ModDelayStepRoutine}) {
    List().routine[delay.GetRuntime()->entry] = routine;
    for (const TCase& c : cases) {
      SCOPED_TRACE(c.c);
      // Every starting place of the write position, so that the reads wrap in every way.
      for (int start = 0; start < 8; ++start) {
        LayLine(delay, line);
        dly = 0.0f;
        for (int f = 1; f <= 19 + start; ++f) {
          in = static_cast<float>(f - start);
          Run(1);
        }
        dly = c.c;
        in = 20.0f;
        Run(1);
        const float expected = routine == &ModDelayRoutine ? c.linear : c.stepped;
        EXPECT_NEAR(Word(delay, delay_words::kOut), expected, 1e-3f) << "start " << start;
      }
    }
  }
}

TEST_F(Delays, ModDelayRoutineFollowsTheInterpolationSetting) {
  EXPECT_EQ(ModDelayRoutineOf(0), &ModDelayStepRoutine);
  EXPECT_EQ(ModDelayRoutineOf(1), &ModDelayRoutine);
  EXPECT_EQ(ModDelayRoutineOf(2), nullptr);
}

TEST_F(Delays, DiffuserFeedsBackThroughTheLine) {
  KSModul& diffuser = Add(kIndexDiffuserDelay);
  std::vector<float> line(2);
  LayLine(diffuser, line);
  float in = 0.0f;
  Connect(diffuser, kDelayIn, in);
  CallSetter(diffuser, 23, 2.0f);  // read where the write was two frames ago
  CallSetter(diffuser, 121, 0.5f);
  // d: the line's value two frames back; b = in - 0.5 d goes into the line; out = d + 0.5 b.
  const std::vector<float> out = Feed(diffuser, in, {1.0f, 0.0f, 0.0f, 0.0f, 0.0f});
  const std::vector<float> expected = {0.5f, 0.0f, 0.75f, 0.0f, -0.375f};
  for (size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
}

// What the diffuser writes into its line comes back into what it writes next: one frame of a
// NaN or infinite input must not circle in the line for good. A huge input is finite and
// simply decays.
TEST_F(Delays, DiffuserLineStaysFiniteAfterANonFiniteInput) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  KSModul& diffuser = Add(kIndexDiffuserDelay);
  std::vector<float> line(3);
  LayLine(diffuser, line);
  float in = 0.0f;
  Connect(diffuser, kDelayIn, in);
  CallSetter(diffuser, 23, 3.0f);
  CallSetter(diffuser, 121, 0.5f);
  for (float bad : {kNaN, kInf, -kInf, 3e38f}) {
    SCOPED_TRACE(bad);
    Feed(diffuser, in, {0.25f, bad});
    const std::vector<float> out = Feed(diffuser, in, std::vector<float>(12, 0.0f));
    for (float x : line) EXPECT_TRUE(std::isfinite(x)) << x;
    EXPECT_TRUE(std::isfinite(out.back())) << out.back();
  }
}

// A tape records exactly until its memory is full, then stops by itself and can be played,
// once or looped; 1.0 records as 32767.
TEST_F(Delays, TapeRecordsUntilFullThenPlaysBack) {
  KSModul& tape = Add(kIndexTapedeck1);
  std::vector<int16_t> memory(6);
  LayTape(tape, memory);
  float in = 0.0f;
  Connect(tape, 5, in);
  CallSetter(tape, 24, 1.0f);  // Rec
  const std::vector<float> out =
      Feed(tape, in, {1.0f, -1.0f, 0.5f, -0.25f, 2.0f, kNaN, 0.75f, 0.75f}, 1);
  EXPECT_EQ(memory, (std::vector<int16_t>{32767, -32768, 16384, -8192, 32767, 0}));
  float** slots = Slots(tape);
  EXPECT_EQ(slots[kTapeRecord], nullptr);
  EXPECT_EQ(slots[kTapeRecordedEnd], slots[kTapeEnd]);
  EXPECT_FLOAT_EQ(out[0], 1.0f * 0.999969482f);  // not playing: the (limited) input is heard
  EXPECT_EQ(out[7], 0.75f);

  CallSetter(tape, 25, 1.0f);  // Play, once
  const std::vector<float> played = Feed(tape, in, std::vector<float>(8, 0.1f), 1);
  const std::vector<float> expected = {32767 / 32768.0f, -1.0f, 0.5f, -0.25f,
                                       32767 / 32768.0f, 0.0f,  0.1f, 0.1f};
  for (size_t i = 0; i < played.size(); ++i) EXPECT_FLOAT_EQ(played[i], expected[i]) << i;
  EXPECT_EQ(slots[kTapePlay], nullptr);

  CallSetter(tape, 26, 1.0f);  // Loop
  CallSetter(tape, 25, 1.0f);
  const std::vector<float> looped = Feed(tape, in, std::vector<float>(7, 0.1f), 1);
  EXPECT_FLOAT_EQ(looped[6], looped[0]);
}

TEST_F(Delays, StereoTapeRecordsLeftThenRight) {
  KSModul& tape = Add(kIndexTapedeck2);
  std::vector<int16_t> memory(4);
  LayTape(tape, memory);
  float left = 0.25f, right = -0.5f;
  Connect(tape, 5, left);
  Connect(tape, 6, right);
  CallSetter(tape, 24, 1.0f);
  Run(3);
  EXPECT_EQ(memory, (std::vector<int16_t>{8192, -16384, 8192, -16384}));
  EXPECT_EQ(Slots(tape)[kTapeRecord], nullptr);
  CallSetter(tape, 25, 1.0f);
  Run(1);
  EXPECT_FLOAT_EQ(Word(tape, delay_words::kTapeOut), 0.25f);
  EXPECT_FLOAT_EQ(Word(tape, delay_words::kTapeOutRight), -0.5f);
}

class GrainDelay : public Delays {
 protected:
  void SetUp() override {
    grain = &Add(kIndexGrainDelay);
    grains.ring = ring.data();
    grains.mask = ring.size() - 1;
    LayVoiceRecord(Slots(*grain), VoiceSlotOfKind(kIndexGrainDelay), &grains);
    for (int i = 0; i < 7; ++i) Connect(*grain, i, inputs[i]);
    Word(*grain, 10) = 440.0f;  // pitch 69: replays at the speed it was written
  }
  KSModul* grain = nullptr;
  std::vector<float> ring = std::vector<float>(1024);
  TGrainDelayVoice grains;
  // A 1, Dly 2 ms, F 0, GrP 10 ms, XFd 0, Pan 0, In 0.5.
  float inputs[7] = {1.0f, 2.0f, 0.0f, 10.0f, 0.0f, 0.0f, 0.5f};
};

// A steady input comes out at the pan gains (centre: 0.75 each) once the first grain runs.
TEST_F(GrainDelay, ReplaysTheInputAtThePanGains) {
  Run(200);
  EXPECT_NEAR(Word(*grain, 2), 0.75f * 0.5f, 1e-5f);
  EXPECT_NEAR(Word(*grain, 3), 0.75f * 0.5f, 1e-5f);
  EXPECT_EQ(Word(*grain, 0), 2.0f);  // the delay of the latest grain, sent as an event
  inputs[5] = 1.0f;                  // hard right: left gain 0
  Run(1000);
  EXPECT_NEAR(Word(*grain, 2), 0.0f, 1e-6f);
  EXPECT_NEAR(Word(*grain, 3), 0.5f, 1e-5f);
}

// Delays and grain lengths of any size, NaN included, keep the heads inside the ring.
TEST_F(GrainDelay, HugeAndNaNSettingsStayInsideTheRing) {
  for (float value : {kNaN, 1.0e30f, -1.0e30f, std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(value);
    inputs[1] = value;
    inputs[2] = value;
    Run(300);
    inputs[3] = value;
    inputs[4] = value;
    Run(300);
    inputs[3] = 1.0f;
    inputs[4] = 0.5f;
    Run(300);
    EXPECT_GE(grains.headA.position, 0);
    EXPECT_LE(grains.headA.position, grains.written);
  }
}

// A head faster than the writing (F adds to its pitch, which the grain start does not allow
// for) catches the writer: it stops on the newest sample, the input just written, and turns.
// Beyond it the ring holds its oldest sample (here one not written yet: 0).
TEST_F(GrainDelay, HeadThatCatchesTheWriterReadsTheNewestSample) {
  inputs[1] = 10.0f;                  // the grain starts 11 frames back
  inputs[3] = 1000.0f;                // one long grain
  for (float f : {440.0f, 880.0f}) {  // one or two frames a sample faster than the writing
    SCOPED_TRACE(f);
    grains = TGrainDelayVoice{};
    grains.ring = ring.data();
    grains.mask = ring.size() - 1;
    std::fill(ring.begin(), ring.end(), 0.0f);
    constexpr int kWritten = 50;  // inputs 1 .. 50 written before
    for (int i = 0; i < kWritten; ++i) ring[i] = static_cast<float>(i + 1);
    grains.written = kWritten;
    inputs[2] = f;
    bool caught = false;
    for (int n = kWritten + 1; n <= kWritten + 30; ++n) {
      inputs[6] = static_cast<float>(n);
      Run(1);
      if (n == kWritten + 1) continue;             // the new grain fades in from 0
      const float read = Word(*grain, 2) / 0.75f;  // centre pan
      ASSERT_GE(read, 1.0f) << n;
      ASSERT_LE(read, static_cast<float>(n)) << n;
      caught = caught || read == static_cast<float>(n);
    }
    EXPECT_TRUE(caught);
  }
}

// A backward grain (play direction Backward) runs away from the writing: once it falls
// behind the oldest sample the ring still holds it stops there, replaying that sample, where
// the masked read would jump to the input of a moment ago. Forward and backward, the head
// never leaves the frames the ring holds.
TEST_F(GrainDelay, BackwardHeadStopsAtTheOldestSampleTheRingHolds) {
  inputs[1] = 900.0f;     // the grain starts 901 frames back in a ring of 1024
  inputs[3] = 100000.0f;  // one long grain
  inputs[4] = 0.001f;     // crossfade over its first thousandth
  for (float direction : {1.0f, -1.0f}) {
    SCOPED_TRACE(direction);
    grains = TGrainDelayVoice{};
    grains.ring = ring.data();
    grains.mask = ring.size() - 1;
    grains.directionSetting = direction;
    std::fill(ring.begin(), ring.end(), 0.0f);
    const int64_t mask = static_cast<int64_t>(grains.mask);
    for (int n = 1; n <= 3000; ++n) {
      inputs[6] = static_cast<float>(n);  // frame n writes n
      Run(1);
      ASSERT_GE(grains.headA.position, std::max<int64_t>(grains.written - 1 - mask, 0)) << n;
      ASSERT_LT(grains.headA.position, grains.written) << n;
    }
    if (direction < 0.0f) {
      // Held at the oldest frame: the input written 1023 frames before the newest one.
      EXPECT_NEAR(Word(*grain, 2) / 0.75f, 3000.0f - 1023.0f, 1e-3f);
    }
  }
}

// The counter that positions grains is 64-bit: far beyond 2^24 frames a grain still starts
// exactly the delay behind the writing.
TEST_F(GrainDelay, CountsFramesBeyondFloatPrecision) {
  grains.written = (int64_t{1} << 40) + 3;
  inputs[3] = 0.05f;  // very short grains: one starts at once
  Run(5);
  const int64_t behind = grains.written - grains.headA.position;
  EXPECT_GT(behind, 0);
  EXPECT_LE(behind, 4);  // 2 ms at one sample per ms, one more, and this frame's step
}

// "Test Module": attack to the peak, decay to the sustain level, release.
TEST_F(Delays, TestModuleRunsItsPhases) {
  KSModul& test = Add(kIndexTestModule);
  Word(test, envelope_words::kPeak) = 1.0f;
  Word(test, envelope_words::kAttackStep) = 0.6f;
  Word(test, envelope_words::kSustain) = 0.5f;
  Word(test, envelope_words::kDecaying) = 0.5f;
  Word(test, envelope_words::kDecay) = 0.5f;
  Word(test, envelope_words::kRelease) = 0.5f;
  Word(test, envelope_words::kPhase) = 1.0f;  // attack
  Run(1);
  EXPECT_FLOAT_EQ(Word(test, envelope_words::kOut), 0.6f);
  Run(1);
  EXPECT_EQ(Word(test, envelope_words::kOut), 1.0f);
  EXPECT_EQ(Word(test, envelope_words::kPhase), 0.0f);  // the decay starts
  Run(1);
  EXPECT_NEAR(Word(test, envelope_words::kOut), 0.75f, 1e-6f);
  Word(test, envelope_words::kPhase) = -1.0f;  // release
  Run(1);
  EXPECT_NEAR(Word(test, envelope_words::kOut), 0.375f, 1e-6f);
}

// --- Setters: delay lines
// -----------------------------------------------------------------------------

class DelaySetter : public ::testing::Test {
 protected:
  DelaySetter() : delay(bench.Make(1, 1, 5, 0)) {}

  // A ring of `length` floats with the write position at `write`.
  void LayOut(int length, int write) {
    bench.SetSlot(delay, 0, kDelayStart, ring.data());
    bench.SetSlot(delay, 0, kDelayEnd, ring.data() + length);
    bench.SetSlot(delay, 0, kDelayWrite, ring.data() + write);
  }
  // The read position after a delay of `ms` (44.1 samples per ms), as an offset in the ring.
  long ReadAfter(float ms) {
    DelayTime(&delay, 0, ms);
    return bench.Slot(delay, 0, kDelayRead) - ring.data();
  }

  TSetterBench bench;
  CtrlSourceRec& delay;
  std::array<float, 100> ring{};
};

TEST_F(DelaySetter, ReadPositionTrailsTheWritePositionInTheRing) {
  LayOut(100, 10);
  EXPECT_EQ(ReadAfter(0.1f), 6);   // 4.41 samples: 4
  EXPECT_EQ(ReadAfter(1.0f), 66);  // 44 samples back, wrapped
  EXPECT_EQ(ReadAfter(0.0f), 9);   // at least one sample
  EXPECT_EQ(ReadAfter(-5.0f), 9);
  EXPECT_EQ(ReadAfter(kNaN), 9);
  EXPECT_EQ(ReadAfter(10.0f), 10);  // longer than the ring: the whole ring
  EXPECT_EQ(ReadAfter(kInf), 10);
  EXPECT_EQ(ReadAfter(1e30f), 10);
}

// A line of length 0, one not laid out (every slot at the shared zero) and one whose write
// position lies outside it are left alone: no division by zero, no position outside.
TEST_F(DelaySetter, LinesWithoutLengthAreLeftAlone) {
  float* before = bench.Slot(delay, 0, kDelayRead);
  DelayTime(&delay, 0, 1.0f);
  LayOut(0, 0);
  DelayTime(&delay, 0, 1.0f);
  LayOut(100, 100);
  DelayTime(&delay, 0, 1.0f);
  EXPECT_EQ(bench.Slot(delay, 0, kDelayRead), before);
}

// --- Setters: tapes
// -----------------------------------------------------------------------------------

class TapeSetters : public ::testing::Test {
 protected:
  TapeSetters() : tape(bench.Make(1, 2, 6, 0)) {
    bench.SetSlot(tape, 0, kTapeStart, memory.data());
    bench.SetSlot(tape, 0, kTapeEnd, memory.data() + memory.size());
    for (int slot : {kTapeRecordedEnd, kTapePlay, kTapeRecord})
      bench.SetSlot(tape, 0, slot, nullptr);
  }
  float* Slot(int k) { return bench.Slot(tape, 0, k); }

  TSetterBench bench;
  CtrlSourceRec& tape;
  std::array<float, 64> memory{};
};

TEST_F(TapeSetters, RecordAndPlayMoveTheTransport) {
  TapePlay(&tape, 0, 1.0f);  // nothing recorded: no playback
  EXPECT_EQ(Slot(kTapePlay), nullptr);

  TapeRecord(&tape, 0, 1.0f);
  EXPECT_EQ(Slot(kTapeRecord), memory.data());
  bench.SetSlot(tape, 0, kTapeRecord, memory.data() + 20);  // the routine recorded 20 frames
  TapeRecord(&tape, 0, 1.0f);                               // already recording: goes on
  EXPECT_EQ(Slot(kTapeRecord), memory.data() + 20);
  TapeRecord(&tape, 0, 0.0f);
  EXPECT_EQ(Slot(kTapeRecord), nullptr);
  EXPECT_EQ(Slot(kTapeRecordedEnd), memory.data() + 20);

  TapePlay(&tape, 0, 1.0f);
  EXPECT_EQ(Slot(kTapePlay), memory.data());
  // A new recording clears the old one and stops playback.
  TapeRecord(&tape, 0, 1.0f);
  EXPECT_EQ(Slot(kTapePlay), nullptr);
  EXPECT_EQ(Slot(kTapeRecordedEnd), nullptr);
  TapeRecord(&tape, 0, -0.0f);
  TapePlay(&tape, 0, 1.0f);
  TapePlay(&tape, 0, 0.0f);
  EXPECT_EQ(Slot(kTapePlay), nullptr);
}

TEST_F(TapeSetters, ReplaysAndMissingMemoryLeaveTheTransport) {
  bench.core.BeginReplay();
  TapeRecord(&tape, 0, 1.0f);
  bench.core.EndReplay();
  EXPECT_EQ(Slot(kTapeRecord), nullptr);

  bench.SetSlot(tape, 0, kTapeEnd, memory.data());  // no memory yet
  TapeRecord(&tape, 0, 1.0f);
  EXPECT_EQ(Slot(kTapeRecord), nullptr);
}

}  // namespace
