// The sample players, shuttles and their events, run by the tick on play states the test lays
// into the slots itself over samples of exactly their playable length plus the tail, so that
// AddressSanitizer reports any read outside them. The engine's sample period is set to 1, so
// that the pitch word is the step in frames per sample (factor 1).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "engine/buffers_voices.h"
#include "engine/samplers.h"
#include "routine_harness.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// `frames` playable frames holding 1, 2, 3, ..., then the silent tail.
std::vector<float> Ramp(int frames) {
  std::vector<float> sample(static_cast<size_t>(frames + kSampleTail), 0.0f);
  std::iota(sample.begin(), sample.begin() + frames, 1.0f);
  return sample;
}

class Samplers : public RoutineHarness {
 protected:
  Samplers() {
    Core().rates.T = 1.0f;
    Core().rates.samplesPerMs = 1.0f;
  }
  // Lays `play` over `sample` as voice 0's play state of `m`: one frame per ms, factor 1.
  void Lay(const KSModul& m, TSampleVoice& play, std::vector<float>& sample) {
    play.sample = sample.data();
    play.end = static_cast<int64_t>(sample.size()) - kSampleTail;
    play.loaded = true;
    play.framesPerMs = 1.0f;
    play.lengthMs = static_cast<float>(play.end);
    play.factor = 1.0f;
    play.loopLength = play.end;
    LayVoiceRecord(BufferSlots(Core(), m.GetRuntime()->entry, 0), VoiceSlotOfKind(m.GetIndex()),
                   &play);
  }
  // The output word 2 after each of `frames` frames.
  std::vector<float> Outputs(const KSModul& m, int frames, int word = 2) {
    std::vector<float> out;
    for (int f = 0; f < frames; ++f) {
      Run(1);
      out.push_back(Word(m, word));
    }
    return out;
  }
  float one = 1.0f;
};

constexpr TInterp kForms[] = {TInterp::kNone, TInterp::kLinear, TInterp::kCubic};

// What `form` reads at whole frame `position`: the frame itself, or (cubic) the one after it.
float ReadingAt(const std::vector<float>& sample, TInterp form, int64_t position) {
  return sample[static_cast<size_t>(position + (form == TInterp::kCubic ? 1 : 0))];
}

// The loop modes, one frame per sample over a 6-frame ramp, in every reading form of
// "Sampler" and "Sampler Loop": forward without loop stops on the last frame; mode 0 jumps
// back a loop length; mode 2 turns at both ends, playing each end frame twice; a reverse
// player with mode 1 jumps forward a loop length. Either loop plays each of its frames once a
// round and lasts exactly its length: a backward loop that skipped its first frame would
// click at every turn and play a looped waveform sharp. The cubic form reads one frame
// later, in the silent tail at the last frame.
TEST_F(Samplers, LoopModesTurnAndJumpWithinTheSample) {
  struct TCase {
    const char* name;
    bool loop;
    int mode;
    bool reverse;
    int64_t loopStart;
    std::vector<int64_t> positions;  // after each frame
  } cases[] = {
      {"no loop", false, 0, false, 0, {1, 2, 3, 4, 5, 5, 5, 5}},
      {"forward loop", true, 0, false, 0, {1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0}},
      {"forward loop from 2", true, 0, false, 2, {1, 2, 3, 4, 5, 2, 3, 4, 5, 2}},
      {"back and forth", true, 2, false, 0, {1, 2, 3, 4, 5, 5, 4, 3, 2, 1, 0, 0, 1, 2}},
      {"backward loop", true, 1, true, 0, {4, 3, 2, 1, 0, 5, 4, 3, 2, 1, 0, 5}},
      {"backward loop from 2", true, 1, true, 2, {4, 3, 2, 5, 4, 3, 2, 5}},
      {"reverse, no loop", false, 0, true, 0, {4, 3, 2, 1, 0, 0, 0}},
  };
  // Each player keeps its own state and sample until the test ends (both keep running).
  const int kinds[] = {130, 135};
  TSampleVoice plays[2];
  std::vector<float> samples[2];
  for (int k = 0; k < 2; ++k) {
    const int kind = kinds[k];
    KSModul& sampler = Add(kind);
    Connect(sampler, 0, one);
    const int e = sampler.GetRuntime()->entry;
    for (TInterp form : kForms) {
      List().routine[e] = SampleRoutineOf(kind, static_cast<int>(form));
      for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << kind << " form " << static_cast<int>(form) << " " << c.name);
        std::vector<float>& sample = samples[k] = Ramp(6);
        TSampleVoice& play = plays[k] = TSampleVoice{};
        Lay(sampler, play, sample);
        play.loopOn = c.loop;
        play.loopMode = c.mode;
        play.reverse = c.reverse;
        play.loopStart = play.pendingLoopStart = c.loopStart;
        play.loopLength = play.pendingLoopLength = play.end - c.loopStart;
        Word(sampler, sampler_words::kPitch) = 1.0f;
        TriggerSample(play);
        std::vector<float> expected;
        for (int64_t p : c.positions) expected.push_back(ReadingAt(sample, form, p));
        EXPECT_EQ(Outputs(sampler, static_cast<int>(expected.size())), expected);
      }
    }
  }
}

// Steps longer than the whole sample, either way, in every loop mode and reading form, still
// land inside the sample (a frequency input that drives a reverse player forward leaves it at
// the end, where every form reads the silent tail); AddressSanitizer watches the reads.
TEST_F(Samplers, HugeStepsStayInsideTheSample) {
  KSModul& sampler = Add(kIndexSamplerFm);
  Connect(sampler, 0, one);
  float fm = 0.0f;
  Connect(sampler, 1, fm);
  const int e = sampler.GetRuntime()->entry;
  for (TInterp form : kForms) {
    List().routine[e] = SampleRoutineOf(131, static_cast<int>(form));
    for (float pitch : {20.0f, -20.0f, 1.0e30f, -1.0e30f, kNaN}) {
      for (int mode = -1; mode < 3; ++mode) {  // -1: no loop
        for (bool reverse : {false, true}) {
          SCOPED_TRACE(testing::Message() << "form " << static_cast<int>(form) << " pitch " << pitch
                                          << " mode " << mode << " reverse " << reverse);
          std::vector<float> sample = Ramp(6);
          TSampleVoice play;
          Lay(sampler, play, sample);
          play.loopOn = mode >= 0;
          play.loopMode = mode;
          play.reverse = reverse;
          Word(sampler, sampler_words::kPitch) = 1.0f;
          fm = pitch;  // the FM input drives the step either way
          TriggerSampleAt(play, 0.0f);
          for (float out : Outputs(sampler, 40)) ASSERT_TRUE(std::isfinite(out));
          EXPECT_GE(play.position, 0);
          EXPECT_LE(play.position, play.end);
          if (reverse && !play.loopOn && pitch == -1.0e30f) {  // forward: F × -1
            EXPECT_EQ(play.position, play.end);
            EXPECT_EQ(Word(sampler, sampler_words::kLeft), 0.0f);
          }
        }
      }
    }
  }
}

// A stopped player keeps reading at its last position: last + fraction × (next - last), the
// next frame being the silent tail.
TEST_F(Samplers, StoppedSamplerKeepsItsLastReading) {
  KSModul& sampler = Add(kIndexSampler);
  Connect(sampler, 0, one);
  std::vector<float> sample = Ramp(6);
  TSampleVoice play;
  Lay(sampler, play, sample);
  Word(sampler, sampler_words::kPitch) = 1.25f;
  TriggerSample(play);
  const std::vector<float> out = Outputs(sampler, 7);
  EXPECT_EQ(out, (std::vector<float>{2.25f, 3.5f, 4.75f, 6.0f, 4.5f, 4.5f, 4.5f}));
  EXPECT_EQ(play.speed, 0.0f);
}

// Positions are whole frames in 64 bits: far past 2^24 frames (6.3 minutes at 44.1 kHz) a
// player still moves one frame per frame, where a float position would stall.
TEST_F(Samplers, PlaysOnBeyondFloatPrecision) {
  KSModul& sampler = Add(kIndexSamplerFm);
  Connect(sampler, 0, one);
  constexpr int kFrames = (1 << 24) + 64;
  std::vector<float> sample(kFrames + kSampleTail);
  for (int i = 0; i < kFrames; ++i) sample[i] = static_cast<float>(i % 1000);
  TSampleVoice play;
  Lay(sampler, play, sample);
  Word(sampler, sampler_words::kPitch) = 1.0f;
  TriggerSampleAt(play, static_cast<float>(1 << 24));  // exactly representable
  const std::vector<float> out = Outputs(sampler, 8);
  for (int f = 0; f < 8; ++f) EXPECT_EQ(out[f], static_cast<float>(((1 << 24) + f + 1) % 1000));
}

TEST_F(Samplers, TriggerStartsAreLimitedToTheSample) {
  std::vector<float> sample = Ramp(100);
  TSampleVoice play;
  play.sample = sample.data();
  play.end = 100;
  play.loaded = true;
  play.framesPerMs = 2.0f;
  struct TCase {
    float ms;
    int64_t position;
    float fraction;
  } cases[] = {{10.25f, 20, 0.5f}, {-5.0f, 0, 0.0f}, {1.0e30f, 99, 0.0f}, {kNaN, 0, 0.0f}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.ms);
    TriggerSampleAt(play, c.ms);
    EXPECT_EQ(play.position, c.position);
    EXPECT_EQ(play.fraction, c.fraction);
    EXPECT_EQ(play.speed, 1.0f);
  }
  play.loaded = false;  // nothing loaded: a trigger does nothing
  play.speed = 0.0f;
  TriggerSample(play);
  EXPECT_EQ(play.speed, 0.0f);
}

// "Sampler Loop": new loop points wait for the turn; "Hit" turns 1 at the first turn of the
// loop and 0 while the position lies before the loop.
TEST_F(Samplers, LoopPointsTakeEffectAtTheTurn) {
  KSModul& sampler = Add(kIndexSamplerLoop);
  Connect(sampler, 0, one);
  std::vector<float> sample = Ramp(20);
  TSampleVoice play;
  Lay(sampler, play, sample);
  play.loopOn = true;
  SetSampleLoop(play, 5.0f, 5.0f);  // frames 5 .. 9
  play.loopStart = play.pendingLoopStart;
  play.loopLength = play.pendingLoopLength;
  Word(sampler, sampler_words::kPitch) = 1.0f;
  TriggerLoopSampleAt(play, 0.0f);
  std::vector<float> hits;
  std::vector<float> out;
  for (int f = 0; f < 12; ++f) {
    Run(1);
    out.push_back(Word(sampler, sampler_words::kLeft));
    hits.push_back(Word(sampler, sampler_words::kHit));
  }
  EXPECT_EQ(out, (std::vector<float>{2, 3, 4, 5, 6, 7, 8, 9, 10, 6, 7, 8}));
  EXPECT_EQ(hits, (std::vector<float>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}));
  SetSampleLoop(play, 12.0f, 4.0f);  // frames 12 .. 15, from the next turn on
  out = Outputs(sampler, 12);
  EXPECT_EQ(out, (std::vector<float>{9, 10, 11, 12, 13, 14, 15, 16, 13, 14, 15, 16}));
  // Start beyond the loop while looping: from the loop start.
  TriggerLoopSampleAt(play, 18.0f);
  EXPECT_EQ(play.position, 12);
}

// The three forms read the same position differently: none and linear at frame i, cubic one
// frame later (x1 = sample[i + 1] at fraction 0).
TEST_F(Samplers, ReadingFormsOfScrub) {
  const std::vector<float> s = {0.0f, 1.0f, 4.0f, 9.0f, 16.0f, 25.0f};
  EXPECT_EQ(ReadSample<TInterp::kNone>(s.data(), 1, 0.5f), 1.0f);
  EXPECT_EQ(ReadSample<TInterp::kLinear>(s.data(), 1, 0.5f), 2.5f);
  EXPECT_EQ(ReadSample<TInterp::kCubic>(s.data(), 1, 0.0f), 4.0f);
  EXPECT_EQ(ReadSample<TInterp::kCubic>(s.data(), 1, 1.0f), 9.0f);
  // Slopes x2 - x0 and x3 - x1 at the ends: 8 and 12 here; the midpoint follows from them.
  EXPECT_FLOAT_EQ(ReadSample<TInterp::kCubic>(s.data(), 1, 0.5f),
                  4.0f + 0.5f * 8.0f + 0.25f * (2.0f - 8.0f + 9.0f - 16.0f) +
                      0.125f * (16.0f - 9.0f + 4.0f - 1.0f));

  KSModul& scrub = Add(kIndexScrub);
  std::vector<float> sample = Ramp(8);
  TSampleVoice play;
  Lay(scrub, play, sample);
  float position = 2.0f;
  Connect(scrub, 0, one);
  Connect(scrub, 1, position);
  const int e = scrub.GetRuntime()->entry;
  const float expected[] = {3.0f, 3.0f, 4.0f};  // none, linear, cubic at frame 2
  for (int mode = 0; mode < 3; ++mode) {
    List().routine[e] = SampleRoutineOf(136, mode);
    Run(1);
    EXPECT_EQ(Word(scrub, sampler_words::kLeft), expected[mode]) << mode;
    EXPECT_EQ(Word(scrub, sampler_words::kRight), expected[mode]) << mode;
  }
  // Positions outside the sample (and NaN) read its first or last frame.
  List().routine[e] = SampleRoutineOf(136, 1);
  const std::pair<float, float> edges[] = {{-4.0f, 1.0f}, {1.0e30f, 8.0f}, {kNaN, 1.0f}};
  for (auto [at, value] : edges) {
    position = at;
    Run(1);
    EXPECT_EQ(Word(scrub, sampler_words::kLeft), value) << at;
  }
  EXPECT_EQ(SampleRoutineOf(136, 3), nullptr);
  EXPECT_EQ(SampleRoutineOf(144, 1), nullptr);  // "Shuttle8" keeps its one form
}

class Shuttles : public Samplers {
 protected:
  // Inputs of both shuttles: A, Pos, F, GrP, XFd, Pan.
  void Wire(const KSModul& m) {
    for (int i = 0; i < 6; ++i) Connect(m, i, inputs[i]);
    Word(m, sampler_words::kPitch) = 1.0f;  // one frame per sample
  }
  float inputs[6] = {1.0f, 0.0f, 0.0f, 10.0f, 0.0f, 0.0f};
  std::vector<float> flat = std::vector<float>(100 + kSampleTail, 1.0f);
};

// "Shuttle8" sends each segment to outputs n and n + 1 of "Pan" n + h: 7.5 shares it equally
// between Ot7 and Ot0 (0.75 each), 3.0 sends it to Ot3 alone.
TEST_F(Shuttles, Shuttle8PansBetweenNeighbouringOutputs) {
  KSModul& shuttle = Add(kIndexShuttle8);
  Wire(shuttle);
  TSampleVoice play;
  Lay(shuttle, play, flat);
  inputs[5] = 7.5f;
  Run(5);
  for (int out = 0; out < 8; ++out) {
    const float expected = out == 7 || out == 0 ? 0.75f : 0.0f;
    EXPECT_FLOAT_EQ(Word(shuttle, sampler_words::kShuttleOutputs + out), expected) << out;
  }
  inputs[5] = 3.0f;
  Run(20);
  EXPECT_FLOAT_EQ(Word(shuttle, sampler_words::kShuttleOutputs + 3), 1.0f);
  EXPECT_FLOAT_EQ(Word(shuttle, sampler_words::kShuttleOutputs + 4), 0.0f);
  EXPECT_EQ(Word(shuttle, sampler_words::kShuttleOutputs + 5), 0.0f);  // never addressed
}

// A "Pos" beyond the sample starts the segment at the sample's start and reports 0.
TEST_F(Shuttles, PositionBeyondTheSampleStartsAtTheStart) {
  // Both players stay laid (and run) until the test ends.
  std::vector<float> samples[2] = {Ramp(100), Ramp(100)};
  TSampleVoice plays[2];
  for (int k = 0; k < 2; ++k) {
    const int kind = k == 0 ? 137 : 144;
    SCOPED_TRACE(kind);
    KSModul& shuttle = Add(kind);
    Wire(shuttle);
    TSampleVoice& play = plays[k];
    Lay(shuttle, play, samples[k]);
    inputs[1] = 500.0f;
    Run(1);
    EXPECT_EQ(Word(shuttle, sampler_words::kPosition), 0.0f);
    EXPECT_LE(play.headA.position, 1);
    inputs[1] = 40.0f;
    Run(20);  // two segments of 10 frames
    EXPECT_EQ(Word(shuttle, sampler_words::kPosition), 40.0f);
    inputs[1] = kNaN;
    Run(10);
    EXPECT_EQ(Word(shuttle, sampler_words::kPosition), 0.0f);
  }
}

TEST_F(Shuttles, ShuttleCrossfadesSegmentsAtThePanGains) {
  KSModul& shuttle = Add(kIndexShuttle);
  Wire(shuttle);
  TSampleVoice play;
  Lay(shuttle, play, flat);
  inputs[4] = 1.0f;   // crossfade all the time: both heads read 1.0, faded against each other
  inputs[5] = -1.0f;  // hard left
  Run(35);
  EXPECT_NEAR(Word(shuttle, sampler_words::kLeft), 1.0f, 1e-5f);
  EXPECT_NEAR(Word(shuttle, sampler_words::kRight), 0.0f, 1e-6f);
}

}  // namespace
