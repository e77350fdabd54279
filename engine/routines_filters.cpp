// The filter and equaliser routines.
//
// Common state words: s0 cutoff (Hz) from the "P" setter; s4 damping from "Res" (2 - 2 x
// resonance) or the coefficient scale of the shelves; s5 the upper limit of the coefficient.
// Outputs and inner states are listed at each routine.
#include "engine/routines_filters.h"

#include "engine/routine_helpers.h"

namespace {

constexpr RoutineSlotUse kFilterSlotUse[] = {
    {kIndexOnePoleFilter, 2, 1},     // "1-Pole Filter"
    {kIndexTwoPoleFilter, 5, 1},     // "2-Pole Filter"
    {kIndexFourPoleFilter, 8, 1},    // "4-Pole Filter"
    {kIndexPeakEq, 6, 1},            // "Peak EQ"
    {kIndexHiShelfEq, 5, 1},         // "Hi Shelf EQ"
    {kIndexLoShelfEq, 5, 1},         // "Lo Shelf EQ"
    {kIndexTwoPoleNotch, 6, 1},      // "2-Pole Notch"
    {kIndexFourPoleHighPass, 8, 1},  // "4-Pole HP"
    {kIndexAllpassFilter, 5, 1},     // "Allpass Filter"
};

enum FilterWord : int {
  kCutoff = 0,
  kDamping = 4,
  kLimit = 5,
};

// The resonant state-variable structures gain energy whenever their coefficient changes: a
// steady coefficient keeps the undamped pair on one ellipse, a changed one moves it onto
// another. Under audio-rate cutoff modulation at low damping (resonance 0.99, 1 kHz ± 1 kHz
// at 2 kHz) that gain beats the damping and the states grow exponentially until they overflow.
// No state word is free to hold last frame's coefficient, which a rescale would need, so a
// stage whose band-pass state is found beyond ±kRunawayLimit (about 180 dB above full scale,
// far beyond what resonance gives an ordinary signal) has run away and starts the frame from
// rest, as does one whose band-pass is infinite or NaN (a NaN anywhere in a stage reaches its
// band-pass within the frame). The test is taken on the states as they are loaded, where its
// masks join the loads; a runaway or NaN frame thus still shows in that frame's outputs. The
// stable kinds restart only from infinity or NaN (kFloatMax): a single NaN input would
// otherwise stay in their state for good.
constexpr float kRunawayLimit = 1e9f;

// `state` where `check` is within `limit`, else 0.
template <typename T, typename U>
inline T KeptWithin(T state, U check, float limit) {
  return Select(IsWithin(check, limit), state, 0.0f);
}

// The per-sample coefficient of a cutoff, held between 0 and `limit` (NaN gives 0).
template <typename T, typename L>
inline T Coefficient(T cutoff, T modulation, L limit, float t6283) {
  const T d = (cutoff + modulation) * t6283;
  const T below = Select(d > limit, limit, d);
  return Select(below > 0.0f, below, 0.0f);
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

// The stage whose outputs are s[first] .. s[first + 2], from rest where it has run away.
template <typename State>
inline auto LoadStage(const State& s, int first) {
  using T = decltype(s[0] * 1.0f);  // float or TLane
  const T band = s[first + 1];
  const T low = s[first + 2];
  return SvfStage<T>{s[first], KeptWithin(band, band, kRunawayLimit),
                     KeptWithin(low, band, kRunawayLimit)};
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
// input straight through, a negative one holds the low-pass at 0. A low-pass that is not
// finite restarts from 0.
ZAN_LANE_ROUTINE void OnePoleFilterRoutine(TEngineCore& engine) {
  const float t6283 = engine.rates.T6283;
  ForEachVoiceInLanes(engine, [t6283](auto in, auto s) {
    const auto signal = in[0];
    const auto modulation = in[1];
    const auto d = (s[kCutoff] + modulation) * t6283;
    const auto lowPass = Finite(s[2]);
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
// stops the filter instead of making it grow without bound; a runaway restarts from rest as in
// LoadStage.
ZAN_LANE_ROUTINE void TwoPoleNotchRoutine(TEngineCore& engine) {
  const float t6283 = engine.rates.T6283;
  ForEachVoiceInLanes(engine, [t6283](auto in, auto s) {
    const auto signal = in[0];
    const auto modulation = in[1];
    const auto d = Coefficient(s[kCutoff], modulation, s[kLimit], t6283);
    const auto stage = LoadStage(s, 1);  // band-pass s2, low-pass s3
    const auto band = stage.bp;
    const auto low = stage.lp;
    const auto notch = signal - band;
    const auto highPass = notch * s[kDamping] - low;
    const auto bandPass = band + d * highPass;
    s[1] = highPass;
    s[2] = bandPass;
    s[3] = low + d * bandPass + kDecayBias;
    s[6] = notch;
  });
}

// s1 and s2 the inner states (a resonant stage, restarted from rest as LoadStage does), s4
// damping, s6 boost (gain - 1); output s3 = the input plus the boosted band.
ZAN_LANE_ROUTINE void PeakEqRoutine(TEngineCore& engine) {
  const float t6283 = engine.rates.T6283;
  ForEachVoiceInLanes(engine, [t6283](auto in, auto s) {
    const auto signal = in[0];
    const auto modulation = in[1];
    const auto d = Coefficient(s[kCutoff], modulation, s[kLimit], t6283);
    const auto stage = LoadStage(s, 0);  // band-pass s1, low-pass s2
    const auto held = stage.bp;
    const auto low = stage.lp;
    const auto band = held + d * ((signal - held) * s[kDamping] - low);
    s[1] = band;
    s[2] = low + d * band + kDecayBias;
    s[3] = band * s[6] + signal;
  });
}

// s1 the boost (gain - 1), s2 the low-pass state, s4 the coefficient scale, s5 its limit;
// output s3 = the input plus the boosted part above the low-pass. A negative coefficient
// holds the state; a state that is not finite restarts from 0.
ZAN_LANE_ROUTINE void HiShelfEqRoutine(TEngineCore& engine) {
  ForEachVoiceInLanes(engine, [](auto in, auto s) {
    const auto signal = in[0];
    const auto modulation = in[1];
    const auto c = (modulation + s[kCutoff]) * s[4];
    const auto lowPass = Finite(s[2]);
    const auto above = signal - lowPass;
    s[2] = Select(c >= 0.0f, lowPass + above * Min(c, s[kLimit]) + kDecayBias, lowPass);
    s[3] = above * s[1] + signal;
  });
}

// s1 the low-pass state, s3 the boost (gain - 1), s4 the coefficient scale, s5 its limit;
// output s2 = the input plus the boosted low-pass. A negative coefficient holds the state; a
// state that is not finite restarts from 0.
ZAN_LANE_ROUTINE void LoShelfEqRoutine(TEngineCore& engine) {
  ForEachVoiceInLanes(engine, [](auto in, auto s) {
    const auto signal = in[0];
    const auto modulation = in[1];
    const auto c = (s[kCutoff] + modulation) * s[4];
    const auto held = Finite(s[1]);
    const auto lowPass =
        Select(c >= 0.0f, held + Min(c, s[kLimit]) * (signal - held) + kDecayBias, held);
    s[1] = lowPass;
    s[2] = s[3] * lowPass + signal;
  });
}

// s1 and s2 the two inner states, s4 damping, s5 the limit of the coefficient; output s3.
// The coefficients a = 1 - d × damping and b = d² / 2 - 1 of a cutoff whose d is at most 0, or
// so small that b rounds to -1, put a pole on the unit circle: the states would integrate the
// input (a DC input 1 for ten seconds left s2 above 1e9) and release it as a burst when the
// cutoff rises. There the filter passes its input and rests at 0; it starts from rest when d
// rises (an all-pass of so low a corner passes audio almost unchanged anyway). A state that
// is not finite restarts at 0.
ZAN_LANE_ROUTINE void AllpassFilterRoutine(TEngineCore& engine) {
  const float t6283 = engine.rates.T6283;
  ForEachVoiceInLanes(engine, [t6283](auto in, auto s) {
    const auto signal = in[0];
    const auto modulation = in[1];
    const auto raw = (s[kCutoff] + modulation) * t6283;
    const auto d = Select(raw > s[kLimit], s[kLimit], raw);
    const auto a = 1.0f - d * s[kDamping];
    const auto b = 0.5f * d * d - 1.0f;
    const auto running = raw > 0.0f && b > -1.0f;
    const auto h = signal - a * s[1];
    const auto h2 = h - b * s[2] + kDecayBias;
    const auto keep = running && IsWithin(h2, kFloatMax);
    s[3] = Select(running, s[1] + a * h, signal);
    s[1] = Select(keep, s[2] + b * h2, 0.0f);
    s[2] = Select(keep, h2, 0.0f);
  });
}
