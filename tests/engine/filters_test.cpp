// The filter and equaliser routines, with their parameter words set as the "P", "Res" and "B"
// setters set them: gains at DC, where the resonance peaks, behaviour at the extremes of
// cutoff and resonance under noise, and what silence leaves in the state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/filters.h"
#include "model/instr.h"
#include "routine_harness.h"

using namespace filter_words;

namespace {

constexpr float kPi = 3.14159265f;

// Uniform noise in -1..1 from a fixed seed.
class Noise {
 public:
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(static_cast<int32_t>(state)) * (1.0f / 2147483648.0f);
  }

 private:
  uint32_t state = 12345;
};

struct FilterKind {
  int kind;
  const char* name;
  std::vector<int> outputs;       // output words
  std::vector<int> settledWords;  // recursive states that settle at a small non-zero constant
};

const std::vector<FilterKind>& FilterKinds() {
  static const std::vector<FilterKind> kinds = {
      {kIndexOnePoleFilter, "1-Pole Filter", {1, 2}, {2}},
      {kIndexTwoPoleFilter, "2-Pole Filter", {1, 2, 3}, {2, 3}},
      {kIndexFourPoleFilter, "4-Pole Filter", {1, 2, 3, 6, 7, 8}, {2, 3, 7, 8}},
      {kIndexPeakEq, "Peak EQ", {3}, {1, 2}},
      {kIndexHiShelfEq, "Hi Shelf EQ", {3}, {2}},
      {kIndexLoShelfEq, "Lo Shelf EQ", {2}, {1}},
      {kIndexTwoPoleNotch, "2-Pole Notch", {1, 2, 3, 6}, {2, 3}},
      {kIndexFourPoleHighPass, "4-Pole HP", {1, 2, 3, 6, 7, 8}, {2, 3, 7, 8}},
      {kIndexAllpassFilter, "Allpass Filter", {3}, {2}},
  };
  return kinds;
}

class Filters : public RoutineHarness {
 protected:
  // The parameter words as the setters leave them: the cutoff (Hz) from "P"; damping and
  // limit from "Res" (resonance 0..1); for the equalisers the words of "B" (gain factor).
  void SetUp(const KSModul& m, float cutoffHz, float resonance, float gain = 2.0f) {
    const float sixT = Rates().T6283;
    Word(m, kCutoff) = cutoffHz;
    switch (m.GetIndex()) {
      case kIndexHiShelfEq:
        Word(m, kHiShelfBoost) = gain - 1.0f;
        Word(m, kScale) = (0.5f * gain + 0.5f) * sixT;
        Word(m, kLimit) = std::min(2.0f * gain, 1.5f);
        break;
      case kIndexLoShelfEq:
        Word(m, kLoShelfBoost) = gain - 1.0f;
        Word(m, kScale) = sixT / (0.5f * gain + 0.5f);
        Word(m, kLimit) = gain >= 1.0f ? 1.5f : 1.0f;
        break;
      case kIndexOnePoleFilter:  // the cutoff only
        break;
      default:
        Word(m, kDamping) = 2.0f - 2.0f * resonance;
        Word(m, kLimit) = std::min((resonance + 0.85f) * (0.55f * resonance) + 0.75f, 1.5f);
        if (m.GetIndex() == kIndexPeakEq) Word(m, kPeakBoost) = gain - 1.0f;
    }
  }
  // Peak absolute value of output `word` over the last `measure` of `frames` frames of a sine.
  float SineResponse(const KSModul& m, int word, float hz, int frames, int measure) {
    sine = 0.0f;
    Connect(m, 0, sine);
    float peak = 0.0f;
    int f = 0;
    Run(frames, [&] {
      ++f;
      if (f > frames - measure) peak = std::max(peak, std::fabs(Word(m, word)));
      sine = std::sin(2.0f * kPi * hz * static_cast<float>(f) * Rates().T);
    });
    return peak;
  }

  float sine = 0.0f;  // the input of SineResponse
};

// After a second of the input 1.0 every output stands at its gain at DC: low-passes 1,
// high-passes and band-passes 0, the notch and the all-pass 1, the low shelf its gain.
TEST_F(Filters, DcGains) {
  struct Row {
    int kind;
    std::vector<std::pair<int, float>> gains;  // output word, gain
  };
  const std::vector<Row> rows = {
      {40, {{1, 0}, {2, 1}}},
      {42, {{1, 0}, {2, 0}, {3, 1}}},
      {43, {{1, 0}, {2, 0}, {3, 1}, {6, 0}, {7, 0}, {8, 1}}},
      {44, {{3, 1}}},
      {45, {{3, 1}}},
      {46, {{2, 2}}},  // boost 2
      {47, {{1, 0}, {2, 0}, {6, 1}}},
      {111, {{1, 0}, {2, 0}, {3, 1}, {6, 0}, {7, 0}, {8, 0}}},
      {140, {{3, 1}}},
  };
  std::vector<KSModul*> modules;
  for (const Row& row : rows) modules.push_back(&Add(row.kind));
  const float one = 1.0f;
  for (size_t i = 0; i < rows.size(); ++i) {
    SetUp(*modules[i], 1000.0f, 0.5f);
    Connect(*modules[i], 0, one);
  }
  Run(static_cast<int>(Rates().rate));
  for (size_t i = 0; i < rows.size(); ++i) {
    for (auto [word, gain] : rows[i].gains) {
      EXPECT_NEAR(Word(*modules[i], word), gain, 1e-3f) << rows[i].kind << " word " << word;
    }
  }
}

// "2-Pole Filter" at resonance 0.9 (damping 0.2): the band-pass peaks at the cutoff with a
// gain of 1 / damping; the notch of "2-Pole Notch" lies at the cutoff.
TEST_F(Filters, ResonancePeaksAtTheCutoff) {
  const int settle = static_cast<int>(0.2f * Rates().rate);
  const int measure = static_cast<int>(0.05f * Rates().rate);
  struct Point {
    float hz, bandPass, notch;
  };
  std::vector<Point> points;
  for (float hz = 800.0f; hz <= 1200.0f; hz += 10.0f) {
    KSModul& filter = Add(kIndexTwoPoleFilter);
    KSModul& notch = Add(kIndexTwoPoleNotch);
    SetUp(filter, 1000.0f, 0.9f);
    SetUp(notch, 1000.0f, 0.9f);
    const float bp = SineResponse(filter, 2, hz, settle + measure, measure);
    points.push_back({hz, bp, SineResponse(notch, 6, hz, settle + measure, measure)});
  }
  const auto top = std::max_element(points.begin(), points.end(),
                                    [](auto& a, auto& b) { return a.bandPass < b.bandPass; });
  EXPECT_NEAR(top->hz, 1000.0f, 10.0f);
  EXPECT_NEAR(top->bandPass, 5.0f, 0.25f);
  EXPECT_LT(points.front().bandPass, 0.5f * top->bandPass);
  EXPECT_LT(points.back().bandPass, 0.5f * top->bandPass);
  const auto deepest = std::min_element(points.begin(), points.end(),
                                        [](auto& a, auto& b) { return a.notch < b.notch; });
  EXPECT_NEAR(deepest->hz, 1000.0f, 10.0f);
  EXPECT_LT(deepest->notch, 0.1f);
}

// "1-Pole Filter" with a cutoff above the engine rate / 6.283 passes its input to "LP".
TEST_F(Filters, OnePoleAboveItsRangePassesTheInput) {
  KSModul& filter = Add(kIndexOnePoleFilter);
  SetUp(filter, 0.2f * Rates().rate, 0.0f);
  float in = 0.0f;
  Connect(filter, 0, in);
  Noise noise;
  for (int f = 0; f < 100; ++f) {
    in = noise.Next();
    Run(1);
    EXPECT_EQ(Word(filter, 2), in);
  }
}

// The audio input "F" adds to the cutoff: a cutoff given as s0 or as F filters identically.
TEST_F(Filters, FrequencyInputAddsToTheCutoff) {
  std::vector<KSModul*> byWord, byInput;
  for (const FilterKind& k : FilterKinds()) {
    byWord.push_back(&Add(k.kind));
    byInput.push_back(&Add(k.kind));
  }
  float in = 0.0f;
  const float hz = 2000.0f;
  for (size_t i = 0; i < byWord.size(); ++i) {
    SetUp(*byWord[i], hz, 0.7f);
    SetUp(*byInput[i], 0.0f, 0.7f);
    Connect(*byInput[i], 1, hz);
    Connect(*byWord[i], 0, in);
    Connect(*byInput[i], 0, in);
  }
  Noise noise;
  Run(1000, [&] { in = noise.Next(); });
  for (size_t i = 0; i < byWord.size(); ++i) {
    for (int word : FilterKinds()[i].outputs) {
      EXPECT_EQ(Word(*byWord[i], word), Word(*byInput[i], word)) << FilterKinds()[i].name;
    }
  }
}

// Ten seconds of noise at the highest cutoff (the coefficient at its limit): below full
// resonance every output stays small, at full resonance it stays finite. A negative cutoff
// stops the filters (the notch too) instead of letting them run away. Then ten seconds of
// silence leave every state word normal or zero, the recursive ones at small non-zero
// constants above the denormal range.
TEST_F(Filters, NoiseAtTheExtremesStaysBoundedAndSilenceSettles) {
  struct Setting {
    float cutoffHz;
    float resonance;
    float bound;  // largest output allowed
  };
  const std::vector<Setting> settings = {
      {30000.0f, 0.0f, 100.0f}, {30000.0f, 0.5f, 100.0f},  {30000.0f, 0.95f, 1000.0f},
      {30000.0f, 1.0f, 1e30f},  {-20000.0f, 0.5f, 100.0f}, {-20000.0f, 1.0f, 100.0f},
      {1000.0f, 0.5f, 100.0f},
  };
  struct Unit {
    KSModul* module;
    const FilterKind* kind;
    const Setting* setting;
    float peak = 0.0f;
  };
  std::vector<Unit> units;
  for (const Setting& setting : settings) {
    for (const FilterKind& kind : FilterKinds())
      units.push_back({&Add(kind.kind), &kind, &setting});
  }
  float in = 0.0f;
  for (Unit& u : units) {
    SetUp(*u.module, u.setting->cutoffHz, u.setting->resonance);
    Connect(*u.module, 0, in);
  }
  Noise noise;
  const int tenSeconds = static_cast<int>(10 * Rates().rate);
  Run(tenSeconds, [&] {
    in = noise.Next();
    for (Unit& u : units) {
      for (int word : u.kind->outputs) {
        u.peak = std::max(u.peak, std::fabs(Word(*u.module, word)));
      }
    }
  });
  for (const Unit& u : units) {
    SCOPED_TRACE(testing::Message() << u.kind->name << " at " << u.setting->cutoffHz << " Hz, "
                                    << "resonance " << u.setting->resonance);
    EXPECT_TRUE(std::isfinite(u.peak));
    EXPECT_LT(u.peak, u.setting->bound);
  }

  in = 0.0f;
  Run(tenSeconds);
  for (const Unit& u : units) {
    if (u.setting->resonance == 1.0f && u.setting->cutoffHz > 0) continue;  // rings on
    SCOPED_TRACE(testing::Message() << u.kind->name << " at " << u.setting->cutoffHz << " Hz, "
                                    << "resonance " << u.setting->resonance);
    for (int word = 1; word < u.module->GetStateValues(); ++word) {
      const float x = Word(*u.module, word);
      EXPECT_TRUE(std::isnormal(x) || x == 0.0f) << "word " << word << ": " << x;
    }
    if (u.setting->cutoffHz == 1000.0f) {
      for (int word : u.kind->settledWords) {
        EXPECT_TRUE(std::isnormal(Word(*u.module, word))) << "word " << word;
      }
    }
  }
}

// The all-pass with a cutoff at or below 0, or so low that its second coefficient rounds to
// -1 (a pole on the unit circle), passes its input and stores nothing: ten seconds of an
// input with a DC part used to leave its state above 1e9, to come out as a burst when the
// cutoff rose. After the cutoff rises to 1 kHz the output stays near the input's size.
TEST_F(Filters, AllpassBelowItsRangePassesTheInputAndStartsWithoutABurst) {
  const float cutoffs[] = {-1000.0f, 0.0f, 1.0f};
  std::vector<KSModul*> modules;
  for (size_t i = 0; i < std::size(cutoffs); ++i) modules.push_back(&Add(kIndexAllpassFilter));
  float in = 0.0f;
  for (size_t i = 0; i < std::size(cutoffs); ++i) {
    SetUp(*modules[i], cutoffs[i], 0.5f);
    Connect(*modules[i], 0, in);
  }
  Noise noise;
  std::vector<int> changed(std::size(cutoffs), 0);
  Run(static_cast<int>(10 * Rates().rate), [&] {
    for (size_t i = 0; i < std::size(cutoffs); ++i) changed[i] += Word(*modules[i], 3) != in;
    in = 1.0f + 0.5f * noise.Next();
  });
  for (KSModul* m : modules) Word(*m, 0) = 1000.0f;
  std::vector<float> peaks(std::size(cutoffs), 0.0f);
  Run(static_cast<int>(Rates().rate), [&] {
    in = 1.0f + 0.5f * noise.Next();
    for (size_t i = 0; i < std::size(cutoffs); ++i) {
      peaks[i] = std::max(peaks[i], std::fabs(Word(*modules[i], 3)));
    }
  });
  for (size_t i = 0; i < std::size(cutoffs); ++i) {
    EXPECT_EQ(changed[i], 0) << cutoffs[i] << " Hz";
    EXPECT_LT(peaks[i], 4.0f) << cutoffs[i] << " Hz";
  }
}

// Resonance 0.99 with the cutoff swept at audio rate across its whole range: every change of
// the coefficient moves the state-variable pair onto another ellipse, and these sweeps pump it
// up faster than the damping drains it (the 4-pole filter overflowed to infinity and NaN
// within seconds, for good). The outputs stay finite throughout, and once the sweep and the
// input stop, every filter dies away to rest.
TEST_F(Filters, AudioRateCutoffSweepsStayFiniteAndDieAway) {
  struct Sweep {
    float centre, depth, rate;  // Hz
  };
  const Sweep sweeps[] = {
      {1000.0f, 1000.0f, 2000.0f}, {8000.0f, 8000.0f, 7000.0f}, {12000.0f, 12000.0f, 4000.0f}};
  const int kinds[] = {42, 43, 44, 47, 111, 140};
  struct Unit {
    const FilterKind* kind;
    KSModul* module;
    int sweep;
  };
  float level = 2.0f;  // of the noise: ±1
  float depths[std::size(sweeps)];
  KSModul& source = Add(kIndexNoise);
  std::vector<KSModul*> modulators;
  std::vector<Unit> units;
  for (size_t i = 0; i < std::size(sweeps); ++i) {
    modulators.push_back(&Add(kIndexSine));
    for (int kind : kinds) {
      const FilterKind* k = &*std::find_if(FilterKinds().begin(), FilterKinds().end(),
                                           [kind](const FilterKind& f) { return f.kind == kind; });
      units.push_back({k, &Add(kind), static_cast<int>(i)});
    }
  }
  Connect(source, 0, level);
  for (size_t i = 0; i < std::size(sweeps); ++i) {
    depths[i] = sweeps[i].depth;
    Connect(*modulators[i], 1, depths[i]);
    Word(*modulators[i], 0) = sweeps[i].rate;
  }
  for (Unit& u : units) {
    SetUp(*u.module, sweeps[u.sweep].centre, 0.99f);
    Connect(*u.module, 0, Word(source, 0));
    Connect(*u.module, 1, Word(*modulators[u.sweep], 4));
  }
  std::vector<int> infinite(units.size(), 0);
  Run(static_cast<int>(10 * Rates().rate), [&] {
    for (size_t i = 0; i < units.size(); ++i) {
      for (int word : units[i].kind->outputs) {
        infinite[i] += !std::isfinite(Word(*units[i].module, word));
      }
    }
  });
  level = 0.0f;
  for (float& depth : depths) depth = 0.0f;
  Run(static_cast<int>(2 * Rates().rate));
  for (size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    SCOPED_TRACE(testing::Message() << u.kind->name << " at " << sweeps[u.sweep].centre << " Hz ± "
                                    << sweeps[u.sweep].depth);
    EXPECT_EQ(infinite[i], 0);
    for (int word : u.kind->outputs) EXPECT_LT(std::fabs(Word(*u.module, word)), 1e-3f);
  }
}

// A NaN at the signal or at "F" for one frame leaves every filter's state finite once the
// input is back.
TEST_F(Filters, NanInputsLeaveNoNanBehind) {
  struct Unit {
    KSModul* module;
    int slot;  // where the NaN arrives
  };
  std::vector<Unit> units;
  for (int slot : {0, 1}) {
    for (const FilterKind& kind : FilterKinds()) units.push_back({&Add(kind.kind), slot});
  }
  float in[2] = {0.0f, 0.0f};
  for (const Unit& u : units) {
    SetUp(*u.module, 2000.0f, 0.9f);
    Connect(*u.module, 0, in[0]);
    Connect(*u.module, 1, in[1]);
  }
  Noise noise;
  Run(100, [&] { in[0] = noise.Next(); });
  for (float& value : in) value = std::numeric_limits<float>::quiet_NaN();
  Run(1);
  in[1] = 0.0f;
  Run(1000, [&] { in[0] = noise.Next(); });
  for (const Unit& u : units) {
    for (int word = 0; word < u.module->GetStateValues(); ++word) {
      EXPECT_TRUE(std::isfinite(Word(*u.module, word)))
          << u.module->GetName().CStr() << " word " << word;
    }
  }
}

}  // namespace
