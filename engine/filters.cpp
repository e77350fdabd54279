// The filter and equaliser family: routines, setters and footprints, over the state words
// named in filters.h.
#include "engine/filters.h"

#include "engine/routine_helpers.h"
#include "engine/setter_access.h"

using namespace filter_words;

namespace {

// Audio input 0 is the signal, 1 the cutoff modulation.
constexpr int kSignalInput = 0;
constexpr int kModulationInput = 1;

constexpr RoutineSlotUse kFilterSlotUse[] = {
    {kIndexOnePoleFilter, kOnePoleLowPass, kModulationInput},
    {kIndexTwoPoleFilter, kLimit, kModulationInput},
    {kIndexFourPoleFilter, kSecondStage + kStageLowPass, kModulationInput},
    {kIndexPeakEq, kPeakBoost, kModulationInput},
    {kIndexHiShelfEq, kLimit, kModulationInput},
    {kIndexLoShelfEq, kLimit, kModulationInput},
    {kIndexTwoPoleNotch, kNotch, kModulationInput},
    {kIndexFourPoleHighPass, kSecondStage + kStageLowPass, kModulationInput},
    {kIndexAllpassFilter, kLimit, kModulationInput},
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

// The stage whose outputs start at word `first`, from rest where it has run away.
template <typename State>
inline auto LoadStage(const State& s, int first) {
  using T = decltype(s[kCutoff] * 1.0f);  // float or TLane
  const T band = s[first + kStageBandPass];
  const T low = s[first + kStageLowPass];
  return SvfStage<T>{s[first + kStageHighPass], KeptWithin(band, band, kRunawayLimit),
                     KeptWithin(low, band, kRunawayLimit)};
}

template <typename State, typename T>
inline void StoreStage(const State& s, int first, const SvfStage<T>& stage) {
  s[first + kStageHighPass] = stage.hp;
  s[first + kStageBandPass] = stage.bp;
  s[first + kStageLowPass] = stage.lp;
}

// Boost in dB of the equalisers as a gain; below the table P[0].
float BoostGain(const CtrlSourceRec& r, float db) {
  return DbToGain(r, db, CoreOf(r).exp.p[0]);
}

}  // namespace

std::span<const RoutineSlotUse> FilterSlotUse() {
  return kFilterSlotUse;
}

// Outputs: high-pass and low-pass. No damping or limit: a coefficient above 1 passes the
// input straight through, a negative one holds the low-pass at 0. A low-pass that is not
// finite restarts from 0.
ZAN_LANE_ROUTINE void OnePoleFilterRoutine(TEngineCore& engine) {
  const float t6283 = engine.rates.T6283;
  ForEachVoiceInLanes(engine, [t6283](auto in, auto s) {
    const auto signal = in[kSignalInput];
    const auto modulation = in[kModulationInput];
    const auto d = (s[kCutoff] + modulation) * t6283;
    const auto lowPass = Finite(s[kOnePoleLowPass]);
    const auto highPass = signal - lowPass;
    s[kOnePoleHighPass] = highPass;
    s[kOnePoleLowPass] =
        Select(d > 1.0f, signal, Select(d < 0.0f, 0.0f, lowPass + d * highPass + kDecayBias));
  });
}

// Outputs: the first stage's high-pass, band-pass and low-pass.
ZAN_LANE_ROUTINE void TwoPoleFilterRoutine(TEngineCore& engine) {
  const float t6283 = engine.rates.T6283;
  ForEachVoiceInLanes(engine, [t6283](auto in, auto s) {
    const auto signal = in[kSignalInput];
    const auto modulation = in[kModulationInput];
    const auto d = Coefficient(s[kCutoff], modulation, s[kLimit], t6283);
    auto stage = LoadStage(s, kFirstStage);
    stage.Run(signal, d, s[kDamping]);
    StoreStage(s, kFirstStage, stage);
  });
}

namespace {

// Two stages in series with the same coefficient and damping. The second stage filters the first
// stage's low-pass
// (`fromHighPass` false) or high-pass (true).
template <bool fromHighPass>
void RunFourPole(TEngineCore& engine) {
  const float t6283 = engine.rates.T6283;
  ForEachVoiceInLanes(engine, [t6283](auto in, auto s) {
    const auto signal = in[kSignalInput];
    const auto modulation = in[kModulationInput];
    const auto d = Coefficient(s[kCutoff], modulation, s[kLimit], t6283);
    const auto damping = s[kDamping];
    auto first = LoadStage(s, kFirstStage);
    auto second = LoadStage(s, kSecondStage);
    first.Run(signal, d, damping);
    second.Run(fromHighPass ? first.hp : first.lp, d, damping);
    StoreStage(s, kFirstStage, first);
    StoreStage(s, kSecondStage, second);
  });
}

}  // namespace

// Outputs HP2, BP2, LP2 (first stage) and BP4, BL4, LP4 (second stage): the second stage
// filters LP2.
ZAN_LANE_ROUTINE void FourPoleFilterRoutine(TEngineCore& engine) {
  RunFourPole<false>(engine);
}

// Outputs HP2, BP2, LP2 (first stage) and HP4, BH4, BP4 (second stage): the second stage
// filters HP2.
ZAN_LANE_ROUTINE void FourPoleHpRoutine(TEngineCore& engine) {
  RunFourPole<true>(engine);
}

// Outputs: the first stage's high-pass, band-pass and low-pass, and the notch (the input less
// the band-pass).
// The coefficient is held at 0 from below like the other filters', so a negative cutoff
// stops the filter instead of making it grow without bound; a runaway restarts from rest as in
// LoadStage.
ZAN_LANE_ROUTINE void TwoPoleNotchRoutine(TEngineCore& engine) {
  const float t6283 = engine.rates.T6283;
  ForEachVoiceInLanes(engine, [t6283](auto in, auto s) {
    const auto signal = in[kSignalInput];
    const auto modulation = in[kModulationInput];
    const auto d = Coefficient(s[kCutoff], modulation, s[kLimit], t6283);
    const auto stage = LoadStage(s, kFirstStage);
    const auto band = stage.bp;
    const auto low = stage.lp;
    const auto notch = signal - band;
    const auto highPass = notch * s[kDamping] - low;
    const auto bandPass = band + d * highPass;
    s[kFirstStage + kStageHighPass] = highPass;
    s[kFirstStage + kStageBandPass] = bandPass;
    s[kFirstStage + kStageLowPass] = low + d * bandPass + kDecayBias;
    s[kNotch] = notch;
  });
}

// The inner states are a resonant stage's band-pass and low-pass (restarted from rest as
// LoadStage does); output = the input plus the boosted band.
ZAN_LANE_ROUTINE void PeakEqRoutine(TEngineCore& engine) {
  const float t6283 = engine.rates.T6283;
  ForEachVoiceInLanes(engine, [t6283](auto in, auto s) {
    const auto signal = in[kSignalInput];
    const auto modulation = in[kModulationInput];
    const auto d = Coefficient(s[kCutoff], modulation, s[kLimit], t6283);
    const auto stage = LoadStage(s, kPeakStage);
    const auto held = stage.bp;
    const auto low = stage.lp;
    const auto band = held + d * ((signal - held) * s[kDamping] - low);
    s[kPeakStage + kStageBandPass] = band;
    s[kPeakStage + kStageLowPass] = low + d * band + kDecayBias;
    s[kPeakOut] = band * s[kPeakBoost] + signal;
  });
}

// Output = the input plus the boosted part above the low-pass. A negative coefficient
// holds the state; a state that is not finite restarts from 0.
ZAN_LANE_ROUTINE void HiShelfEqRoutine(TEngineCore& engine) {
  ForEachVoiceInLanes(engine, [](auto in, auto s) {
    const auto signal = in[kSignalInput];
    const auto modulation = in[kModulationInput];
    const auto c = (modulation + s[kCutoff]) * s[kScale];
    const auto lowPass = Finite(s[kHiShelfLowPass]);
    const auto above = signal - lowPass;
    s[kHiShelfLowPass] =
        Select(c >= 0.0f, lowPass + above * Min(c, s[kLimit]) + kDecayBias, lowPass);
    s[kHiShelfOut] = above * s[kHiShelfBoost] + signal;
  });
}

// Output = the input plus the boosted low-pass. A negative coefficient holds the state; a
// state that is not finite restarts from 0.
ZAN_LANE_ROUTINE void LoShelfEqRoutine(TEngineCore& engine) {
  ForEachVoiceInLanes(engine, [](auto in, auto s) {
    const auto signal = in[kSignalInput];
    const auto modulation = in[kModulationInput];
    const auto c = (s[kCutoff] + modulation) * s[kScale];
    const auto held = Finite(s[kLoShelfLowPass]);
    const auto lowPass =
        Select(c >= 0.0f, held + Min(c, s[kLimit]) * (signal - held) + kDecayBias, held);
    s[kLoShelfLowPass] = lowPass;
    s[kLoShelfOut] = s[kLoShelfBoost] * lowPass + signal;
  });
}

// The coefficients a = 1 - d × damping and b = d² / 2 - 1 of a cutoff whose d is at most 0, or
// so small that b rounds to -1, put a pole on the unit circle: the states would integrate the
// input (a DC input 1 for ten seconds left the second state above 1e9) and release it as a burst
// when the cutoff rises. There the filter passes its input and rests at 0; it starts from rest when
// d rises (an all-pass of so low a corner passes audio almost unchanged anyway). A state that is
// not finite restarts at 0.
ZAN_LANE_ROUTINE void AllpassFilterRoutine(TEngineCore& engine) {
  const float t6283 = engine.rates.T6283;
  ForEachVoiceInLanes(engine, [t6283](auto in, auto s) {
    const auto signal = in[kSignalInput];
    const auto modulation = in[kModulationInput];
    const auto raw = (s[kCutoff] + modulation) * t6283;
    const auto d = Select(raw > s[kLimit], s[kLimit], raw);
    const auto a = 1.0f - d * s[kDamping];
    const auto b = 0.5f * d * d - 1.0f;
    const auto running = raw > 0.0f && b > -1.0f;
    const auto h = signal - a * s[kAllpassState1];
    const auto h2 = h - b * s[kAllpassState2] + kDecayBias;
    const auto keep = running && IsWithin(h2, kFloatMax);
    s[kAllpassOut] = Select(running, s[kAllpassState1] + a * h, signal);
    s[kAllpassState1] = Select(keep, s[kAllpassState2] + b * h2, 0.0f);
    s[kAllpassState2] = Select(keep, h2, 0.0f);
  });
}

// --- Setters ---

void FilterResonance(CtrlSourceRec* r, int voice, float resonance) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  const float res = Limit(resonance, 0.0f, 1.0f);
  const float limit = (res + 0.85f) * (0.55f * res) + 0.75f;
  s[kDamping] = 2.0f - 2.0f * res;
  s[kLimit] = limit > 1.5f ? 1.5f : limit;
}

void HiShelfBoost(CtrlSourceRec* r, int voice, float db) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  const float g = BoostGain(*r, db);
  s[kHiShelfBoost] = g - 1.0f;
  s[kScale] = (0.5f * g + 0.5f) * RatesOf(*r).T6283;
  s[kLimit] = 2.0f * g > 1.5f ? 1.5f : 2.0f * g;
}

void LoShelfBoost(CtrlSourceRec* r, int voice, float db) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  const float g = BoostGain(*r, db);
  s[kLoShelfBoost] = g - 1.0f;
  s[kScale] = RatesOf(*r).T6283 / (0.5f * g + 0.5f);
  s[kLimit] = g >= 1.0f ? 1.5f : 1.0f;
}

void PeakEqBoost(CtrlSourceRec* r, int voice, float db) noexcept {
  if (const TVoiceState s = StateOf(*r, voice)) s[kPeakBoost] = DbToGain(*r, db, 0.0f) - 1.0f;
}
