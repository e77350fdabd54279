// The filter and equaliser routines.
//
// Common state words: s0 cutoff (Hz) from the "P" setter; s4 damping from "Res" (2 - 2 x
// resonance) or the coefficient scale of the shelves; s5 the upper limit of the coefficient.
// Outputs and inner states are listed at each routine.
#include "engine/routines_filters.h"

#include "engine/routine_helpers.h"

namespace {

constexpr RoutineSlotUse kFilterSlotUse[] = {
    {40, 2, 1},   // "1-Pole Filter"
    {42, 5, 1},   // "2-Pole Filter"
    {43, 8, 1},   // "4-Pole Filter"
    {44, 6, 1},   // "Peak EQ"
    {45, 5, 1},   // "Hi Shelf EQ"
    {46, 5, 1},   // "Lo Shelf EQ"
    {47, 6, 1},   // "2-Pole Notch"
    {111, 8, 1},  // "4-Pole HP"
    {140, 5, 1},  // "Allpass Filter"
};

enum FilterWord : int {
  kCutoff = 0,
  kDamping = 4,
  kLimit = 5,
};

// The per-sample coefficient of a cutoff, held between 0 and `limit`.
template <typename T, typename L>
inline T Coefficient(T cutoff, T modulation, L limit, float t6283) {
  T d = (cutoff + modulation) * t6283;
  d = Select(d > limit, limit, d);
  return Select(d < 0.0f, 0.0f, d);
}

// One two-pole state-variable stage: high-pass, band-pass and low-pass states, advanced by one
// sample of `in`.
template <typename T>
struct SvfStage {
  T hp;
  T bp;
  T lp;

  void Run(T in, T d, T damping) {
    hp = in - lp - damping * bp;
    bp = bp + d * hp;
    lp = lp + d * bp + kDecayBias;
  }
};

template <typename State>
inline auto LoadStage(const State& s, int first) {
  using T = decltype(s[0] * 1.0f);  // float or TLane
  return SvfStage<T>{s[first], s[first + 1], s[first + 2]};
}

template <typename State, typename T>
inline void StoreStage(const State& s, int first, const SvfStage<T>& stage) {
  s[first] = stage.hp;
  s[first + 1] = stage.bp;
  s[first + 2] = stage.lp;
}

}  // namespace

std::span<const RoutineSlotUse> FilterSlotUse() {
  return kFilterSlotUse;
}

// Outputs: s1 high-pass, s2 low-pass. No damping or limit: a coefficient above 1 passes the
// input straight through, a negative one holds the low-pass at 0.
ZAN_LANE_ROUTINE void OnePoleFilterRoutine(TEngineCore& engine) {
  const float t6283 = engine.rates.T6283;
  ForEachVoiceInLanes(engine, [t6283](auto in, auto s) {
    const auto signal = in[0];
    const auto modulation = in[1];
    const auto d = (s[kCutoff] + modulation) * t6283;
    const auto lowPass = s[2];
    const auto highPass = signal - lowPass;
    s[1] = highPass;
    s[2] = Select(d > 1.0f, signal, Select(d < 0.0f, 0.0f, lowPass + d * highPass + kDecayBias));
  });
}

// Outputs: s1 high-pass, s2 band-pass, s3 low-pass.
ZAN_LANE_ROUTINE void TwoPoleFilterRoutine(TEngineCore& engine) {
  const float t6283 = engine.rates.T6283;
  ForEachVoiceInLanes(engine, [t6283](auto in, auto s) {
    const auto signal = in[0];
    const auto modulation = in[1];
    const auto d = Coefficient(s[kCutoff], modulation, s[kLimit], t6283);
    auto stage = LoadStage(s, 1);
    stage.Run(signal, d, s[kDamping]);
    StoreStage(s, 1, stage);
  });
}

namespace {

// Two stages in series with the same coefficient and damping: the first stage's outputs in
// s1..s3, the second's in s6..s8. The second stage filters the first stage's low-pass
// (`fromHighPass` false) or high-pass (true).
template <bool fromHighPass>
void RunFourPole(TEngineCore& engine) {
  const float t6283 = engine.rates.T6283;
  ForEachVoiceInLanes(engine, [t6283](auto in, auto s) {
    const auto signal = in[0];
    const auto modulation = in[1];
    const auto d = Coefficient(s[kCutoff], modulation, s[kLimit], t6283);
    const auto damping = s[kDamping];
    auto first = LoadStage(s, 1);
    auto second = LoadStage(s, 6);
    first.Run(signal, d, damping);
    second.Run(fromHighPass ? first.hp : first.lp, d, damping);
    StoreStage(s, 1, first);
    StoreStage(s, 6, second);
  });
}

}  // namespace

// Outputs HP2, BP2, LP2 (s1..s3) and BP4, BL4, LP4 (s6..s8): the second stage filters LP2.
ZAN_LANE_ROUTINE void FourPoleFilterRoutine(TEngineCore& engine) {
  RunFourPole<false>(engine);
}

// Outputs HP2, BP2, LP2 (s1..s3) and HP4, BH4, BP4 (s6..s8): the second stage filters HP2.
ZAN_LANE_ROUTINE void FourPoleHpRoutine(TEngineCore& engine) {
  RunFourPole<true>(engine);
}

// Outputs: s1 high-pass, s2 band-pass, s3 low-pass, s6 notch (the input less the band-pass).
// The coefficient is held at 0 from below like the other filters', so a negative cutoff
// stops the filter instead of making it grow without bound.
ZAN_LANE_ROUTINE void TwoPoleNotchRoutine(TEngineCore& engine) {
  const float t6283 = engine.rates.T6283;
  ForEachVoiceInLanes(engine, [t6283](auto in, auto s) {
    const auto signal = in[0];
    const auto modulation = in[1];
    const auto d = Coefficient(s[kCutoff], modulation, s[kLimit], t6283);
    const auto notch = signal - s[2];
    const auto highPass = notch * s[kDamping] - s[3];
    const auto bandPass = s[2] + d * highPass;
    const auto lowPass = s[3] + d * bandPass + kDecayBias;
    s[1] = highPass;
    s[2] = bandPass;
    s[3] = lowPass;
    s[6] = notch;
  });
}

// s1 and s2 the inner states, s4 damping, s6 boost (gain - 1); output s3 = the input plus the
// boosted band.
ZAN_LANE_ROUTINE void PeakEqRoutine(TEngineCore& engine) {
  const float t6283 = engine.rates.T6283;
  ForEachVoiceInLanes(engine, [t6283](auto in, auto s) {
    const auto signal = in[0];
    const auto modulation = in[1];
    const auto d = Coefficient(s[kCutoff], modulation, s[kLimit], t6283);
    const auto band = s[1] + d * ((signal - s[1]) * s[kDamping] - s[2]);
    s[1] = band;
    s[2] = s[2] + d * band + kDecayBias;
    s[3] = band * s[6] + signal;
  });
}

// s1 the boost (gain - 1), s2 the low-pass state, s4 the coefficient scale, s5 its limit;
// output s3 = the input plus the boosted part above the low-pass. A negative coefficient
// holds the state.
ZAN_LANE_ROUTINE void HiShelfEqRoutine(TEngineCore& engine) {
  ForEachVoiceInLanes(engine, [](auto in, auto s) {
    const auto signal = in[0];
    const auto modulation = in[1];
    const auto c = (modulation + s[kCutoff]) * s[4];
    const auto lowPass = s[2];
    const auto above = signal - lowPass;
    s[2] = Select(c >= 0.0f, lowPass + above * Min(c, s[kLimit]) + kDecayBias, lowPass);
    s[3] = above * s[1] + signal;
  });
}

// s1 the low-pass state, s3 the boost (gain - 1), s4 the coefficient scale, s5 its limit;
// output s2 = the input plus the boosted low-pass. A negative coefficient holds the state.
ZAN_LANE_ROUTINE void LoShelfEqRoutine(TEngineCore& engine) {
  ForEachVoiceInLanes(engine, [](auto in, auto s) {
    const auto signal = in[0];
    const auto modulation = in[1];
    const auto c = (s[kCutoff] + modulation) * s[4];
    const auto held = s[1];
    const auto lowPass =
        Select(c >= 0.0f, held + Min(c, s[kLimit]) * (signal - held) + kDecayBias, held);
    s[1] = lowPass;
    s[2] = s[3] * lowPass + signal;
  });
}

// s1 and s2 the two inner states, s4 damping, s5 the limit of the coefficient; output s3. A
// negative cutoff gives the fixed coefficients a = 0.9999, b = -1.
ZAN_LANE_ROUTINE void AllpassFilterRoutine(TEngineCore& engine) {
  const float t6283 = engine.rates.T6283;
  ForEachVoiceInLanes(engine, [t6283](auto in, auto s) {
    const auto signal = in[0];
    const auto modulation = in[1];
    const auto raw = (s[kCutoff] + modulation) * t6283;
    const auto running = !(raw < 0.0f);
    const auto d = Select(raw > s[kLimit], s[kLimit], raw);
    const auto a = Select(running, 1.0f - d * s[kDamping], 0.9999f);
    const auto b = Select(running, 0.5f * d * d - 1.0f, -1.0f);
    const auto h = signal - a * s[1];
    const auto h2 = h - b * s[2] + kDecayBias;
    s[3] = s[1] + a * h;
    s[1] = s[2] + b * h2;
    s[2] = h2;
  });
}
