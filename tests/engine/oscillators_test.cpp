// The oscillator and noise routines, run through the tick with their pitch words set as the
// pitch setters would. Numbers that catch real faults: the frequency of every oscillator by
// counting its periods over 10 s at three engine rates, the sine against the closed form of
// its coupled recursion, the mean of the pulse, PWM, saw and impulse waves over whole periods,
// sync restarts on rising edges only, and finite output under through-zero FM and widths
// outside -1 .. 1.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "routine_harness.h"

namespace {

constexpr float kTiny = std::numeric_limits<float>::denorm_min();

// What the pitch setter of a kind writes into s0 for a frequency f.
enum class PitchWord {
  kStep2T,  // f × 2T, at most 1.0 ("Sawtooth", "Pulse", the PWM kinds, "Impulse" ...)
  kStep4T,  // f × 4T, at most 1.99 ("Triangle", "Parabol")
  kHertz,   // f itself (the kinds with an audio frequency input, "Sine", "Random")
};

// One oscillator set up for a test: its pitch word, output word, constant inputs and the words
// its width setter would write.
struct Osc {
  std::string name;
  int kind;
  PitchWord pitch;
  int out;
  std::vector<std::pair<int, float>> inputs;
  std::vector<std::pair<int, float>> words;
};

// The words of the "Tri PWM" and "Par PWM" width setters for a width w.
std::vector<std::pair<int, float>> TriPwmWords(float w) {
  return {{3, w}, {4, 2.0f / (w - 1.0f)}, {5, 2.0f / (w + 1.0f)}};
}
std::vector<std::pair<int, float>> ParPwmWords(float w) {
  return {{3, w},
          {4, 3.0f / (w - 1.0f)},
          {5, 3.0f / (w + 1.0f)},
          {6, w / 3.0f * (w + 2.0f)},
          {7, w / 3.0f * (w - 2.0f)}};
}

// Every periodic oscillator at amplitude 1, each wave crossing 0 upward once per period.
const std::vector<Osc>& PeriodicOscillators() {
  static const std::vector<Osc> oscillators = {
      {"Sawtooth", kIndexSawtooth, PitchWord::kStep2T, 2, {{0, 1}}, {}},
      {"SawFm", kIndexSawFm, PitchWord::kHertz, 2, {{1, 1}}, {}},
      {"SawSync", kIndexSawSync, PitchWord::kHertz, 2, {{1, 1}}, {}},
      {"Triangle", kIndexTriangle, PitchWord::kStep4T, 2, {{0, 1}}, {}},
      {"TriFm", kIndexTriFm, PitchWord::kHertz, 2, {{1, 1}}, {}},
      {"TriSync", kIndexTriSync, PitchWord::kHertz, 2, {{1, 1}}, {}},
      {"TriPwm", kIndexTriPwm, PitchWord::kStep2T, 2, {{0, 1}}, TriPwmWords(0.3f)},
      {"Parabol", kIndexParabol, PitchWord::kStep4T, 2, {{0, 1}}, {}},
      {"ParFm", kIndexParFm, PitchWord::kHertz, 2, {{1, 1}}, {}},
      {"ParSync", kIndexParSync, PitchWord::kHertz, 2, {{1, 1}}, {}},
      {"ParPwm", kIndexParPwm, PitchWord::kStep2T, 2, {{0, 1}}, ParPwmWords(0.3f)},
      {"Pulse", kIndexPulse, PitchWord::kStep2T, 2, {{0, 1}, {1, 0.3f}}, {}},
      {"PulseFm", kIndexPulseFm, PitchWord::kHertz, 2, {{1, 1}, {2, 0.3f}}, {}},
      {"PulseSync", kIndexPulseSync, PitchWord::kHertz, 2, {{1, 1}, {2, 0.3f}}, {}},
      {"Pulse1Ramp", kIndexPulse1Ramp, PitchWord::kHertz, 2, {{1, 1}, {2, 0}, {3, 4}}, {}},
      {"Pulse2Ramp",
       kIndexPulse2Ramp,
       PitchWord::kHertz,
       4,
       {{1, 1}, {2, 0}, {3, 20}, {4, 20}},
       {}},
      {"SawPulse", kIndexSawPulse, PitchWord::kStep2T, 2, {{0, 1}, {1, 1}}, {}},
      {"BiSaw", kIndexBiSaw, PitchWord::kStep2T, 2, {{0, 1}, {1, 0.5f}}, {}},
      {"BiPulse", kIndexBiPulse, PitchWord::kStep2T, 2, {{0, 1}, {1, 0.2f}}, {}},
      {"Impulse", kIndexImpulse, PitchWord::kStep2T, 2, {{0, 1}}, {}},
      {"ImpulseFm", kIndexImpulseFm, PitchWord::kHertz, 2, {{1, 1}}, {}},
      {"ImpulseSync", kIndexImpulseSync, PitchWord::kHertz, 2, {{1, 1}}, {}},
      {"Sine", kIndexSine, PitchWord::kHertz, 4, {{1, 1}}, {}},
  };
  return oscillators;
}

class Oscillators : public RoutineHarness {
 protected:
  // s0 as the pitch setter writes it for `hertz` at the current rate.
  float PitchValue(PitchWord pitch, float hertz) {
    switch (pitch) {
      case PitchWord::kStep2T:
        return std::min(hertz * Rates().T2, 1.0f);
      case PitchWord::kStep4T:
        return std::min(hertz * Rates().T4, 1.99f);
      case PitchWord::kHertz:
        break;
    }
    return hertz;
  }

  // Connects the oscillator's constant inputs and sets its words for `hertz`.
  void Configure(const Osc& osc, KSModul& m, float hertz) {
    for (auto [slot, value] : osc.inputs) Connect(m, slot, Hold(value));
    for (auto [word, value] : osc.words) Word(m, word) = value;
    Word(m, 0) = PitchValue(osc.pitch, hertz);
  }
};

// Frames at which a wave crosses 0 upward, counted as it runs.
struct CrossingCounter {
  const float* out;
  float previous = 0.0f;
  int count = 0;
  void Step() {
    if (previous <= 0.0f && *out > 0.0f) ++count;
    previous = *out;
  }
};

// Periods of a coupled sine of step d per frame: it turns by 2 asin(d / 2).
double SinePeriodsPerSecond(float d, double rate) {
  return 2.0 * std::asin(d / 2.0) * rate / (2.0 * std::numbers::pi);
}

class OscillatorRate : public Oscillators, public ::testing::WithParamInterface<int> {};

// 440 Hz for 10 s: 4400 periods for every kind (the coupled sine a little more) at every rate.
// A wrong multiple of the sample period, or a wrap in the wrong place, moves this count by
// hundreds.
TEST_P(OscillatorRate, EveryOscillatorRunsAtItsPitch) {
  SetRate(GetParam());
  constexpr float kHertz = 440.0f;
  const std::vector<Osc>& oscillators = PeriodicOscillators();
  std::vector<KSModul*> modules;
  for (const Osc& osc : oscillators) modules.push_back(&Add(osc.kind));
  std::vector<CrossingCounter> counters;
  for (size_t i = 0; i < oscillators.size(); ++i) {
    Configure(oscillators[i], *modules[i], kHertz);
    counters.push_back({&Word(*modules[i], oscillators[i].out)});
  }
  const double rate = Rates().rate;
  Run(static_cast<int>(10 * rate), [&counters] {
    for (CrossingCounter& c : counters) c.Step();
  });
  for (size_t i = 0; i < oscillators.size(); ++i) {
    double expected = 10.0 * kHertz;
    if (oscillators[i].kind == kIndexSine) {
      expected = 10.0 * SinePeriodsPerSecond(kHertz * Rates().T6283, rate);
    }
    EXPECT_NEAR(counters[i].count, expected, 2.0) << oscillators[i].name << " at " << rate;
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, OscillatorRate,
                         ::testing::Values(RoutineHarness::kRate22050, RoutineHarness::kRate44100,
                                           RoutineHarness::kRate132300));

// The sine's coupled pair started at (0, 0) gives x(n) = sin(n θ) / cos(θ / 2) with
// 2 sin(θ / 2) = d, d = 6.283 T × (s0 + F) limited to ±1.7.
TEST_F(Oscillators, SineFollowsItsCoupledRecursion) {
  struct Case {
    float hertz, offset, amplitude;
  };
  const Case cases[] = {
      {440.0f, 0.0f, 0.8f},    {300.0f, 140.0f, 1.0f},
      {-200.0f, 0.0f, 1.0f},   {20000.0f, 0.0f, 0.5f},  // d beyond 1.7 runs at 1.7
      {0.0f, -30000.0f, 1.0f},                          // and below -1.7 at -1.7
  };
  for (const Case& c : cases) {
    KSModul& m = Add(kIndexSine);
    Connect(m, 0, Hold(c.offset));
    Connect(m, 1, Hold(c.amplitude));
    Word(m, 0) = c.hertz;
    const float d = std::clamp((c.hertz + c.offset) * Rates().T6283, -1.7f, 1.7f);
    const double theta = 2.0 * std::asin(d / 2.0);
    const double scale = c.amplitude / std::cos(theta / 2.0);
    int n = 0;
    double worst = 0.0;
    Run(10000, [&] {
      ++n;
      worst = std::max(worst, std::fabs(Word(m, 4) - scale * std::sin(n * theta)));
    });
    EXPECT_LT(worst, 1e-3 * c.amplitude) << c.hertz << " + " << c.offset << " Hz";
  }
}

// FM of the sine by a sine at a whole-number ratio, or by noise, for 60 s: the output stays
// within the amplitude of the coupled pair at the highest step d it sees, A / sqrt(1 - d² / 4)
// (a frame's output may leave it by that frame's change of d, much more under noise), and
// keeps its full swing. (Without its return to the ellipse of each frame's d, 1:1 FM of depth
// 100 Hz grew past 1e6 after 14.5 s, 1000 Hz in 0.44 s.)
TEST_F(Oscillators, SineStaysBoundedUnderFm) {
  struct Case {
    const char* name;
    float carrier;
    int modulatorKind;  // "Sine" or "Noise"
    float modulator;    // Hz
    float depth;        // Hz
    float tolerance;    // of the bound
  };
  const Case cases[] = {
      {"1:1, 100 Hz", 440.0f, kIndexSine, 440.0f, 100.0f, 1.001f},
      {"1:1, 1000 Hz", 440.0f, kIndexSine, 440.0f, 1000.0f, 1.003f},
      {"2:1, 1000 Hz", 440.0f, kIndexSine, 880.0f, 1000.0f, 1.005f},
      {"1:2, 300 Hz", 880.0f, kIndexSine, 440.0f, 300.0f, 1.001f},
      {"noise, 2000 Hz", 440.0f, kIndexNoise, 0.0f, 2000.0f, 1.25f},
  };
  std::vector<std::pair<KSModul*, KSModul*>> pairs;  // modulator, carrier
  for (const Case& c : cases) pairs.emplace_back(&Add(c.modulatorKind), &Add(kIndexSine));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    auto [modulator, carrier] = pairs[i];
    if (c.modulatorKind == kIndexSine) {
      Connect(*modulator, 1, Hold(c.depth));
      Word(*modulator, 0) = c.modulator;
      Connect(*carrier, 0, Word(*modulator, 4));
    } else {
      Connect(*modulator, 0, Hold(2.0f * c.depth));  // ±A / 2
      Connect(*carrier, 0, Word(*modulator, 0));
    }
    Connect(*carrier, 1, Hold(1.0f));
    Word(*carrier, 0) = c.carrier;
  }
  const int second = static_cast<int>(Rates().rate);
  Run(59 * second);
  std::vector<float> peaks(std::size(cases), 0.0f);
  Run(second, [&] {
    for (size_t i = 0; i < pairs.size(); ++i) {
      peaks[i] = std::max(peaks[i], std::fabs(Word(*pairs[i].second, 4)));
    }
  });
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // The sine modulator's own swing is a little above its amplitude.
    const float d = (c.carrier + 1.01f * c.depth) * Rates().T6283;
    EXPECT_LE(peaks[i], c.tolerance / std::sqrt(1.0f - d * d / 4.0f)) << c.name;
    EXPECT_GE(peaks[i], 0.99f) << c.name;
  }
}

// Waves with no constant part: the mean over whole periods is 0, also where the edges fall
// between frames (width 0.3 with 128 frames per period) and where they spread.
TEST_F(Oscillators, WavesHaveNoConstantPart) {
  struct Case {
    Osc osc;
    double tolerance;
  };
  // 344.53125 Hz: 128 frames per period at 44100 Hz.
  constexpr float kHertz = 44100.0f / 128.0f;
  std::vector<Case> cases;
  for (float w : {-0.7f, -0.3f, 0.0f, 0.3f, 0.55f}) {
    const std::string name = std::to_string(w);
    cases.push_back(
        {{"Pulse " + name, kIndexPulse, PitchWord::kStep2T, 2, {{0, 1}, {1, w}}, {}}, 1e-5});
    cases.push_back(
        {{"Pulse FM " + name, kIndexPulseFm, PitchWord::kHertz, 2, {{1, 1}, {2, w}}, {}}, 1e-5});
  }
  for (float w : {-0.7f, 0.0f, 0.3f}) {
    const std::string name = std::to_string(w);
    cases.push_back(
        {{"Tri PWM " + name, kIndexTriPwm, PitchWord::kStep2T, 2, {{0, 1}}, TriPwmWords(w)}, 1e-3});
    cases.push_back(
        {{"Par PWM " + name, kIndexParPwm, PitchWord::kStep2T, 2, {{0, 1}}, ParPwmWords(w)}, 1e-3});
  }
  cases.push_back({{"Sawtooth", kIndexSawtooth, PitchWord::kStep2T, 2, {{0, 1}}, {}}, 1e-5});
  cases.push_back({{"Saw FM", kIndexSawFm, PitchWord::kHertz, 2, {{1, 1}}, {}}, 1e-5});
  cases.push_back({{"Impulse", kIndexImpulse, PitchWord::kStep2T, 2, {{0, 1}}, {}}, 1e-5});
  cases.push_back({{"Impulse FM", kIndexImpulseFm, PitchWord::kHertz, 2, {{1, 1}}, {}}, 1e-5});

  std::vector<KSModul*> modules;
  for (const Case& c : cases) modules.push_back(&Add(c.osc.kind));
  std::vector<double> sums(cases.size(), 0.0);
  for (size_t i = 0; i < cases.size(); ++i) {
    Configure(cases[i].osc, *modules[i], kHertz);
    // The kinds stepping by 2T get exactly 1/64 per frame: every period is the same.
    if (cases[i].osc.pitch == PitchWord::kStep2T) Word(*modules[i], 0) = 1.0f / 64.0f;
  }
  Run(128);  // the first period starts from rest
  constexpr int kPeriods = 1000;
  Run(128 * kPeriods, [&] {
    for (size_t i = 0; i < cases.size(); ++i) sums[i] += Word(*modules[i], cases[i].osc.out);
  });
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_NEAR(sums[i] / (128.0 * kPeriods), 0.0, cases[i].tolerance) << cases[i].osc.name;
  }
}

// A sync kind, how its period restarts, and the frequency it runs at.
struct SyncCase {
  std::string name;
  int kind;
  int syncSlot;
  float stepFactor;  // the increment is stepFactor × T × frequency
  float hertz;
  float restartPhase;
  // The output of the restart frame, for the increment l and impulse scale k.
  float (*restartOut)(float l, float k);
};

constexpr float kSyncWidth = 0.3f;

const std::vector<SyncCase>& SyncCases() {
  static const std::vector<SyncCase> cases = {
      {"SawSync", kIndexSawSync, 2, 2.0f, 100.0f, 0.0f, [](float, float) { return 0.0f; }},
      {"TriSync", kIndexTriSync, 2, 4.0f, 100.0f, 0.0f, [](float, float) { return 0.0f; }},
      {"ParSync", kIndexParSync, 2, 4.0f, 100.0f, -1.0f, [](float, float) { return 0.0f; }},
      {"PulseSync", kIndexPulseSync, 3, 2.0f, 100.0f, -1.0f,
       [](float, float) { return kSyncWidth - 1.0f; }},
      {"PulseSyncBackward", kIndexPulseSync, 3, 2.0f, -100.0f, 1.0f,
       [](float, float) { return 1.0f + kSyncWidth; }},
      {"ImpulseSync", kIndexImpulseSync, 2, 2.0f, 100.0f, -1.0f,
       [](float l, float k) { return k * (2.0f - l); }},
      {"ImpulseSyncBackward", kIndexImpulseSync, 2, 2.0f, -100.0f, 1.0f,
       [](float l, float k) { return k * (2.0f - l); }},
  };
  return cases;
}

void PrintTo(const SyncCase& c, std::ostream* os) {
  *os << c.name;
}

class OscillatorSync : public Oscillators, public ::testing::WithParamInterface<SyncCase> {};

// Only a rise from "not greater than 0" to "greater than 0" restarts, by bit pattern: the
// smallest subnormal rises, +0.0 after -1 does not, and a held high value restarts only once.
TEST_P(OscillatorSync, RestartsOnRisingEdgesOnly) {
  const SyncCase& c = GetParam();
  KSModul& m = Add(c.kind);
  float sync = 0.0f;
  Connect(m, 1, Hold(1.0f));  // "A"
  if (c.kind == kIndexPulseSync) Connect(m, 2, Hold(kSyncWidth));
  Connect(m, c.syncSlot, sync);
  Word(m, 0) = c.hertz;
  const float increment = (c.stepFactor == 2.0f ? Rates().T2 : Rates().T4) * c.hertz;
  const float k = Rates().samplesPer100Us;
  const struct {
    float sync;
    bool restarts;
  } frames[] = {{0.0f, false}, {1.0f, true},   {1.0f, false}, {0.0f, false}, {-0.0f, false},
                {kTiny, true}, {-1.0f, false}, {0.0f, false}, {0.5f, true},  {0.7f, false}};
  for (const auto& frame : frames) {
    const float before = Word(m, 1);
    sync = frame.sync;
    Run(1);
    if (frame.restarts) {
      EXPECT_EQ(Word(m, 1), c.restartPhase) << "sync " << frame.sync;
      EXPECT_FLOAT_EQ(Word(m, 2), c.restartOut(increment, k)) << "sync " << frame.sync;
    } else {
      EXPECT_EQ(Word(m, 1), before + increment) << "sync " << frame.sync;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, OscillatorSync, ::testing::ValuesIn(SyncCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(Oscillators, SyncRestartSetsTheDirection) {
  KSModul& tri = Add(kIndexTriSync);
  KSModul& par = Add(kIndexParSync);
  float sync = 0.0f;
  for (KSModul* m : {&tri, &par}) {
    Connect(*m, 1, Hold(1.0f));
    Connect(*m, 2, sync);
    Word(*m, 0) = 100.0f;
    Word(*m, 3) = -1.0f;
  }
  Word(par, 3) = 1.0f;
  sync = 1.0f;
  Run(1);
  EXPECT_EQ(Word(tri, 3), 1.0f);
  EXPECT_EQ(Word(par, 3), -1.0f);
}

// The FM kinds with a frequency sum that sweeps through 0 (often exactly 0), far beyond half
// the engine rate both ways, and crawls near 0: every output stays finite and every phase
// within -1 .. 1 (Saw FM and Impulse FM: their edge frame may leave it by half a step).
TEST_F(Oscillators, ThroughZeroFmStaysFinite) {
  const int kinds[] = {kIndexSawFm,      kIndexSawSync,    kIndexTriFm,     kIndexTriSync,
                       kIndexParFm,      kIndexParSync,    kIndexPulseFm,   kIndexPulseSync,
                       kIndexPulse1Ramp, kIndexPulse2Ramp, kIndexImpulseFm, kIndexImpulseSync,
                       kIndexSine};
  float fm = 0.0f;
  float sync = 0.0f;
  std::vector<KSModul*> modules;
  for (int kind : kinds) modules.push_back(&Add(kind));
  for (KSModul* m : modules) {
    Connect(*m, 0, fm);
    Connect(*m, 1, Hold(1.0f));
    Word(*m, 0) = 500.0f;
  }
  for (KSModul* m : modules) {
    switch (m->GetIndex()) {
      case kIndexPulseFm:
      case kIndexPulseSync:
        Connect(*m, 2, Hold(0.3f));
        if (m->GetIndex() == kIndexPulseSync) Connect(*m, 3, sync);
        break;
      case kIndexPulse1Ramp:
        Connect(*m, 2, Hold(0.0f));
        Connect(*m, 3, Hold(4.0f));
        break;
      case kIndexPulse2Ramp:
        Connect(*m, 2, Hold(0.0f));
        Connect(*m, 3, Hold(5.0f));
        Connect(*m, 4, Hold(5.0f));
        break;
      case kIndexSawSync:
      case kIndexTriSync:
      case kIndexParSync:
      case kIndexImpulseSync:
        Connect(*m, 2, sync);
        break;
      default:
        break;
    }
  }
  // Steps of 250 Hz from -60000 to 60000 and back, three frames each, then steps of 25 Hz
  // from -2000 to 1000 and back, seven frames each; the sum with 500 Hz passes 0 exactly.
  std::vector<float> sweep;
  for (int pass = 0; pass < 4; ++pass) {
    for (int f = -60000; f <= 60000; f += 250) sweep.insert(sweep.end(), 3, float(f));
    for (int f = 60000; f >= -60000; f -= 250) sweep.insert(sweep.end(), 3, float(f));
    for (int f = -2000; f <= 1000; f += 25) sweep.insert(sweep.end(), 7, float(f));
    for (int f = 1000; f >= -2000; f -= 25) sweep.insert(sweep.end(), 7, float(f));
  }
  size_t at = 0;
  int bad = 0;
  Run(static_cast<int>(sweep.size()), [&] {
    for (KSModul* m : modules) {
      const int out = m->GetIndex() == kIndexSine || m->GetIndex() == kIndexPulse2Ramp ? 4 : 2;
      const float phase = Word(*m, 1);
      const bool phaseKind = m->GetIndex() != kIndexSine;
      if (!std::isfinite(Word(*m, out)) || (phaseKind && !(std::fabs(phase) <= 2.0f))) {
        if (++bad < 5) ADD_FAILURE() << "kind " << m->GetIndex() << " at frame " << at;
      }
    }
    sync = (at / 5) % 2 ? 1.0f : 0.0f;
    fm = sweep[at++ % sweep.size()];
  });
  EXPECT_EQ(bad, 0);
}

// At a backward edge with an increment of exactly 0 the edge formulas would divide by 0 (the
// saw's gave NaN or infinity): output and phase become 0 instead, as for increments below -1.
TEST_F(Oscillators, ZeroIncrementAtABackwardEdgeGivesZero) {
  for (int kind : {kIndexSawFm, kIndexSawSync, kIndexPulseFm, kIndexPulseSync, kIndexImpulseFm,
                   kIndexImpulseSync}) {
    for (float phase : {-1.0f, -1.2f}) {
      KSModul& m = Add(kind);
      Connect(m, 1, Hold(1.0f));
      Word(m, 0) = 0.0f;
      Word(m, 1) = phase;
      Run(1);
      EXPECT_EQ(Word(m, 2), 0.0f) << "kind " << kind << " phase " << phase;
      EXPECT_EQ(Word(m, 1), 0.0f) << "kind " << kind << " phase " << phase;
    }
  }
}

// Widths beyond -1 .. 1: the phase stays within [min(-1, W - 2), max(1, W)] (give or take
// one step) and the output finite.
TEST_F(Oscillators, PulseWidthOutsideTheRangeStaysBounded) {
  for (float width : {-3.0f, -1.5f, 1.5f, 3.0f}) {
    for (float hertz : {1000.0f, -1000.0f}) {
      KSModul& pulse = Add(kIndexPulse);
      KSModul& pulseFm = Add(kIndexPulseFm);
      Connect(pulse, 0, Hold(1.0f));
      Connect(pulse, 1, Hold(width));
      Connect(pulseFm, 1, Hold(1.0f));
      Connect(pulseFm, 2, Hold(width));
      Word(pulse, 0) = std::max(hertz, 0.0f) * Rates().T2;  // the pitch setter's range
      Word(pulseFm, 0) = hertz;
      const float step = std::fabs(hertz) * Rates().T2;
      const float low = std::min(-1.0f, width - 2.0f) - step;
      const float high = std::max(1.0f, width) + step;
      int bad = 0;
      Run(20000, [&] {
        for (KSModul* m : {&pulse, &pulseFm}) {
          const float phase = Word(*m, 1);
          if (!(phase >= low && phase <= high) || !std::isfinite(Word(*m, 2))) ++bad;
        }
      });
      EXPECT_EQ(bad, 0) << "width " << width << " at " << hertz << " Hz";
    }
  }
}

TEST_F(Oscillators, SawtoothWithoutIncrementHoldsItsPhase) {
  KSModul& m = Add(kIndexSawtooth);
  Connect(m, 0, Hold(0.5f));
  Word(m, 1) = 0.3f;
  Run(10);
  EXPECT_EQ(Word(m, 1), 0.3f);
  EXPECT_EQ(Word(m, 2), 0.15f);
}

// Above half the engine rate (an increment above 1.0) the FM saw is silent.
TEST_F(Oscillators, SawFmAboveHalfTheRateIsSilent) {
  KSModul& m = Add(kIndexSawFm);
  Connect(m, 1, Hold(1.0f));
  Word(m, 0) = 0.6f * Rates().rate;  // l = 1.2
  Run(20, [&] { EXPECT_EQ(Word(m, 2), 0.0f); });
}

// Width 0: as many frames at A as at -A, with the two edges landing on frames at 0.
TEST_F(Oscillators, SquarePulseHasEqualHalves) {
  KSModul& m = Add(kIndexPulse);
  Connect(m, 0, Hold(0.5f));
  Connect(m, 1, Hold(0.0f));
  Word(m, 0) = 1.0f / 64.0f;
  Run(128);
  int high = 0, low = 0, edge = 0;
  Run(128, [&] {
    const float out = Word(m, 2);
    high += out == 0.5f;
    low += out == -0.5f;
    edge += out == 0.0f;
  });
  EXPECT_EQ(high, 63);
  EXPECT_EQ(low, 63);
  EXPECT_EQ(edge, 2);
}

// "Slp" 1: a rise over half of each period, then a hold just above 0.5 × A.
TEST_F(Oscillators, SawPulseRisesThenHolds) {
  KSModul& m = Add(kIndexSawPulse);
  Connect(m, 0, Hold(0.5f));
  Connect(m, 1, Hold(1.0f));
  Word(m, 0) = 1.0f / 64.0f;  // phase 0 .. 2: 128 frames per period
  Run(128);
  int holding = 0;
  Run(128, [&] { holding += Word(m, 3) != 0.0f; });
  EXPECT_EQ(holding, 64);
  EXPECT_GT(Word(m, 4), 0.5f);
  EXPECT_LE(Word(m, 4), 0.5f + 1.0f / 128.0f);
}

// Backward with an increment from -1 up to 0: the wave with smoothed edges between the levels;
// below -1: nothing but zeros.
TEST_F(Oscillators, PulseFmRunsBackward) {
  KSModul& slow = Add(kIndexPulseFm);
  KSModul& fast = Add(kIndexPulseFm);
  for (KSModul* m : {&slow, &fast}) {
    Connect(*m, 1, Hold(1.0f));
    Connect(*m, 2, Hold(0.3f));
  }
  Word(slow, 0) = -441.0f;
  Word(fast, 0) = -0.6f * Rates().rate;  // l = -1.2
  double sum = 0.0;
  int outside = 0, nonzero = 0;
  constexpr int kFrames = 200000;
  Run(kFrames, [&] {
    const float out = Word(slow, 2);
    sum += out;
    outside += out < -0.7f - 1e-6f || out > 1.3f + 1e-6f;
    nonzero += Word(fast, 2) != 0.0f;
  });
  EXPECT_EQ(outside, 0);
  EXPECT_NEAR(sum / kFrames, 0.0, 1e-3);
  EXPECT_EQ(nonzero, 0);
}

// The ramp starts from 0 with its first step; with a negative frequency it stays bounded.
TEST_F(Oscillators, Pulse2RampStartsAtZeroAndStaysBounded) {
  KSModul& forward = Add(kIndexPulse2Ramp);
  KSModul& backward = Add(kIndexPulse2Ramp);
  for (KSModul* m : {&forward, &backward}) {
    Connect(*m, 1, Hold(0.5f));
    Connect(*m, 2, Hold(0.2f));
    Connect(*m, 3, Hold(3.0f));
    Connect(*m, 4, Hold(2.0f));
  }
  Word(forward, 0) = 440.0f;
  Word(backward, 0) = -440.0f;
  Run(1);
  const float l = Rates().T2 * 440.0f;
  EXPECT_FLOAT_EQ(Word(forward, 3), l * 3.0f);
  EXPECT_FLOAT_EQ(Word(forward, 4), l * 3.0f * 0.5f);
  float worst = 0.0f;
  Run(44100, [&] {
    for (KSModul* m : {&forward, &backward}) worst = std::max(worst, std::fabs(Word(*m, 3)));
  });
  EXPECT_LE(worst, 1.0f + 3.0f * l);
  EXPECT_EQ(Word(forward, 2), 0.0f);
}

// "Pulse 2-Ramp" keeps its ramp within -1 .. 1 as "Pulse 1-Ramp" does: slopes that overshoot
// by most of a step (at 5 kHz with Up and Dn 200 the ramp reached ±11), and negative slopes,
// which without the limit ran away for good (-4406 after 10 s), forward and backward.
TEST_F(Oscillators, Pulse2RampStaysWithinItsLevels) {
  struct Case {
    float hertz, up, down;
  };
  const Case cases[] = {{5000.0f, 200.0f, 200.0f}, {440.0f, -3.0f, 2.0f},
                        {440.0f, 3.0f, -2.0f},     {-440.0f, -3.0f, -2.0f},
                        {-5000.0f, 200.0f, 50.0f}, {440.0f, 1e30f, 1e30f}};
  std::vector<KSModul*> modules;
  for (size_t i = 0; i < std::size(cases); ++i) modules.push_back(&Add(kIndexPulse2Ramp));
  for (size_t i = 0; i < std::size(cases); ++i) {
    Connect(*modules[i], 1, Hold(0.5f));
    Connect(*modules[i], 2, Hold(0.2f));
    Connect(*modules[i], 3, Hold(cases[i].up));
    Connect(*modules[i], 4, Hold(cases[i].down));
    Word(*modules[i], 0) = cases[i].hertz;
  }
  std::vector<int> outside(std::size(cases), 0);
  std::vector<float> worst(std::size(cases), 0.0f);
  Run(10 * static_cast<int>(Rates().rate), [&] {
    for (size_t i = 0; i < std::size(cases); ++i) {
      const float ramp = Word(*modules[i], 3);
      if (!(std::fabs(ramp) <= 1.0f) || Word(*modules[i], 4) != 0.5f * ramp) {
        ++outside[i];
        worst[i] = ramp;
      }
    }
  });
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(outside[i], 0) << cases[i].hertz << " Hz, Up " << cases[i].up << ", Dn "
                             << cases[i].down << ": ramp " << worst[i];
  }
}

// A NaN reaching an FM kind's frequency (or a ramp's slope) for one frame leaves its state
// finite once the input is back: the phase, the ramp or the sine's pair restarts.
TEST_F(Oscillators, NanInputsLeaveNoNanBehind) {
  const int kinds[] = {kIndexSawFm,      kIndexSawSync,    kIndexTriFm,     kIndexTriSync,
                       kIndexParFm,      kIndexParSync,    kIndexPulseFm,   kIndexPulseSync,
                       kIndexPulse1Ramp, kIndexPulse2Ramp, kIndexImpulseFm, kIndexImpulseSync,
                       kIndexSine};
  float input = 0.0f;
  std::vector<KSModul*> modules;
  for (int kind : kinds) modules.push_back(&Add(kind));
  for (KSModul* m : modules) {
    Connect(*m, 0, input);  // FM or "F"
    Connect(*m, 1, Hold(1.0f));
    Word(*m, 0) = 300.0f;
    if (m->GetIndex() == kIndexPulse2Ramp) {
      Connect(*m, 2, Hold(0.2f));
      Connect(*m, 3, input);  // "Up"
      Connect(*m, 4, Hold(3.0f));
    }
  }
  Run(100);
  input = std::numeric_limits<float>::quiet_NaN();
  Run(1);
  input = 50.0f;
  Run(100);
  for (KSModul* m : modules) {
    for (int word = 0; word < m->GetStateValues(); ++word) {
      EXPECT_TRUE(std::isfinite(Word(*m, word))) << "kind " << m->GetIndex() << " word " << word;
    }
  }
}

// The noise bits of the fresh seed 0xAFAA5505 as the shift register gives them (bit 1 of each
// state; the feedback of bits 0, 5 and 13 enters at bit 31): voices take turns.
TEST_F(Oscillators, NoiseFollowsItsShiftRegister) {
  constexpr char kBits[] = "0100000101010100101010111110101111111110101111001010100101000011";
  KSModul& a = Add(kIndexNoise, 2);
  KSModul& b = Add(kIndexNoise, 2);
  for (KSModul* m : {&a, &b}) Connect(*m, 0, Hold(0.5f));
  for (int frame = 0; frame < 32; ++frame) {
    Run(1);
    for (int v = 0; v < 2; ++v) {
      const float expected = kBits[2 * frame + v] == '1' ? 0.25f : -0.25f;
      EXPECT_EQ(Word(a, 0, v), expected) << "frame " << frame << " voice " << v;
      EXPECT_EQ(Word(b, 0, v), expected) << "frame " << frame << " voice " << v;
    }
  }
}

// A new held value at every wrap of the phase (rate in Hz), on the 16-bit grid in -1 .. 1.
TEST_F(Oscillators, RandomStepsAtItsRate) {
  KSModul& m = Add(kIndexRandom);
  Connect(m, 0, Hold(2.0f));
  Word(m, 0) = 50.0f;
  float held = Word(m, 2);
  int changes = 0;
  Run(44100, [&] {
    const float value = Word(m, 2);
    if (value != held) {
      ++changes;
      const float steps = (value + 1.0f) / 3.0518e-05f;
      EXPECT_NEAR(steps, std::round(steps), 0.02f);
      EXPECT_GE(value, -1.0f);
      EXPECT_LT(value, 1.0f);
    }
    held = value;
    EXPECT_EQ(Word(m, 3), 2.0f * value);
  });
  EXPECT_NEAR(changes, 50, 1);
}

}  // namespace
