// The oscillator and noise routines: one phase step per voice and frame, with the waveform's
// edges spread over the frame they fall in.
//
// The FM kinds compute their increment every frame as l = 2T × (s0 + FM) (4T for the triangle
// and parabola kinds, whose phase crosses -1..1 twice per period). A positive l runs the wave
// forward; l <= 0 runs it backward. An increment beyond ±1.0 (a frequency above half the
// engine rate) gives output and phase 0 at each edge, and so does l = 0 at a backward edge:
// the edge formulas divide by l. A phase that a NaN FM input has made NaN restarts at 0.
#include "engine/oscillators.h"

#include <algorithm>
#include <cmath>

#include "engine/routine_helpers.h"
#include "engine/setter_access.h"

using namespace oscillator_words;

namespace {

// The footprint of each kind's routine: kind, highest state word, highest audio input.
constexpr RoutineSlotUse kOscillatorSlotUse[] = {
    {kIndexSawtooth, kOut, 0},        {kIndexSawFm, kOut, 1},
    {kIndexSawSync, kLastSync, 2},    {kIndexTriangle, kDirection, 0},
    {kIndexTriFm, kDirection, 1},     {kIndexTriSync, kBounceLastSync, 2},
    {kIndexTriPwm, kSlopeBefore, 0},  {kIndexParabol, kDirection, 0},
    {kIndexParFm, kDirection, 1},     {kIndexParSync, kBounceLastSync, 2},
    {kIndexParPwm, kOffsetBefore, 0}, {kIndexPulse, kHigh, 1},
    {kIndexPulseFm, kHigh, 2},        {kIndexPulseSync, kPulseLastSync, 3},
    {kIndexPulse1Ramp, kOut, 3},      {kIndexPulse2Ramp, kRampOut, 4},
    {kIndexSawPulse, kHoldLevel, 1},  {kIndexBiSaw, kOut, 1},
    {kIndexBiPulse, kOut, 1},         {kIndexImpulse, kOut, 0},
    {kIndexImpulseFm, kOut, 1},       {kIndexImpulseSync, kLastSync, 2},
    {kIndexSine, kSineOut, 1},        {kIndexNoise, kNoiseOut, 0},
    {kIndexRandom, kRandomOut, 0},    {kIndexClockOsc, -1, -1},  // no state, no inputs
};

// The sine's turning step is limited so that the coupled pair stays a stable circle.
constexpr float kSineStepLimit = 1.7f;
// The largest q the sine's Newton step takes: its g stays 0.05 above 0.
constexpr float kSineNewtonTop = 2.9f;
// 1 / 32768: a 16-bit random value to -1 .. 1.
constexpr float kRandomScale = 3.0518e-05f;

// A wave's output and phase after one frame (float, or TLane for eight voices).
template <typename T>
struct TWave {
  T out;
  T phase;
};
using Wave = TWave<float>;

// A triangle or parabola phase and its direction (±1.0) after one frame.
struct Turn {
  float phase;
  float direction;
};

// A pulse wave's output, phase and level (1.0 high, 0.0 low) after one frame.
struct Pulse {
  float out;
  float phase;
  float high;
};

// A direction word flips: positive becomes -1.0, anything else (also the 0.0 it starts with)
// 1.0.
template <typename T>
inline T Flip(T direction) {
  return Select(direction > 0.0f, -1.0f, 1.0f);
}

// Phase wrap of the pitch-only kinds: 2.0 less once it passes 1.0.
template <typename T>
inline T WrapAboveOne(T phase) {
  return Select(phase > 1.0f, phase - 2.0f, phase);
}

// Phase wrap of the FM kinds that run either way, kept within -1 .. 1 even for increments
// beyond 2.0.
float WrapBothWays(float phase) {
  if (phase > 1.0f) return std::min(phase - 2.0f, 1.0f);
  if (phase < -1.0f) return std::max(phase + 2.0f, -1.0f);
  return phase;
}

// A rising sawtooth at the new phase e: when the wrap falls within half an increment, the
// drop is drawn through the wrap point and the phase loses 2.0.
template <typename T>
inline TWave<T> SawUp(T increment, T e, T amplitude) {
  const auto wraps = increment * 0.5f >= 1.0f - e;
  return {Select(wraps, (1.0f - e) * amplitude * (2.0f / increment - 1.0f), e * amplitude),
          Select(wraps, e - 2.0f, e)};
}

// One frame of "Saw FM": increment l, previous phase.
Wave SawFmStep(float l, float phase, float amplitude) {
  const float m = phase + l;
  if (l > 0.0f) {
    if (l > 1.0f && l * 0.5f >= 1.0f - m) return {0.0f, 0.0f};
    return SawUp(l, m, amplitude);
  }
  if (l * -0.5f >= m + 1.0f) {
    // l = 0 here means the phase stands at or below -1: nothing to draw, and 2.0 / l would
    // turn the output into infinity or NaN.
    if (l < -1.0f || l == 0.0f) return {0.0f, 0.0f};
    return {amplitude * (m + 1.0f) * (1.0f + 2.0f / l), m + 2.0f};
  }
  return {m * amplitude, m};
}

// One frame of "Tri FM": the phase turns back at ±1.0 with the direction flipping; beyond
// that it stops at 0.
Turn TriFmStep(float phase, float direction) {
  if (phase > 1.0f) {
    phase -= 2.0f;
    if (phase > 0.0f) phase = 0.0f;
    return {phase, Flip(direction)};
  }
  if (phase < -1.0f) {
    phase += 2.0f;
    if (phase < 0.0f) phase = 0.0f;
    return {phase, Flip(direction)};
  }
  return {phase, direction};
}

// One frame of "Par FM": as the triangle's turn, with the phase kept within -1 .. 1.
Turn ParFmStep(float phase, float direction) {
  if (phase > 1.0f || phase < -1.0f) return {WrapBothWays(phase), Flip(direction)};
  return {phase, direction};
}

// The parabola arc at a phase: direction × A × (phase² - 1).
template <typename T>
inline T Arc(T direction, T amplitude, T phase) {
  return direction * amplitude * (phase * phase - 1.0f);
}

// One frame of "Pulse FM": increment l, previous phase and level, width and amplitude. Edge
// frames are drawn through the edge without limiting to the levels.
Pulse PulseFmStep(float l, float phase, float high, float width, float amplitude) {
  const float m = phase + l;
  const float lowLevel = (width - 1.0f) * amplitude;
  const float highLevel = (1.0f + width) * amplitude;
  const bool isHigh = high != 0.0f;
  if (l > 0.0f) {
    if (!isHigh) {
      const float x = (width - m) * 2.0f;
      if (x > l) return {lowLevel, m, high};
      if (l > 1.0f) return {0.0f, 0.0f, high};
      return {amplitude * (width - x / l), m, 1.0f};
    }
    const float x = (1.0f - m) * 2.0f;
    if (x > l) return {highLevel, m, high};
    if (l > 1.0f) return {0.0f, 0.0f, high};
    return {amplitude * (width + x / l), m - 2.0f, 0.0f};
  }
  if (!isHigh) {
    const float x = -2.0f * (m + 1.0f);
    if (x < l) return {lowLevel, m, high};
    if (l < -1.0f || l == 0.0f) return {0.0f, 0.0f, high};
    return {amplitude * (width - x / l), m + 2.0f, 1.0f};
  }
  const float x = 2.0f * (width - m);
  if (x < l) return {highLevel, m, high};
  if (l < -1.0f || l == 0.0f) return {0.0f, 0.0f, high};
  return {amplitude * (width + x / l), m, 0.0f};
}

// One frame of "Impulse FM": the slope of a sawtooth, a constant -|l| × k × A between the
// impulses and a positive impulse spread over the two frames around the wrap.
Wave ImpulseFmStep(float l, float phase, float amplitude, float k) {
  const float m = phase + l;
  if (l > 0.0f) {
    const float r = 1.0f - m;
    if (r > l) return {k * (-l * amplitude), m};
    if (l > 1.0f) return {0.0f, 0.0f};
    if (r > 0.0f) return {k * amplitude * (2.0f - l - r * 2.0f / l), m};
    return {k * amplitude * (2.0f - l + r * 2.0f / l), m - 2.0f};
  }
  const float r = m + 1.0f;
  if (r > -l) return {k * l * amplitude, m};
  if (l < -1.0f || l == 0.0f) return {0.0f, 0.0f};
  if (r > 0.0f) return {k * amplitude * (2.0f + l + r * 2.0f / l), m};
  return {k * amplitude * (2.0f + l - r * 2.0f / l), m + 2.0f};
}

// The noise seed's step: shifted right by one, with the XOR of the bits at kTap1 and kTap2
// and bit 0 entering at bit 31.
template <int kTap1, int kTap2>
uint32_t NextSeed(uint32_t seed) {
  const uint32_t feedback = (seed ^ (seed >> kTap1) ^ (seed >> kTap2)) & 1u;
  return (seed >> 1) | (feedback << 31);
}

// "Saw FM" and "Saw Sync": inputs FM, "A" (and sync); s0 Hz, s1 phase, s2 output.
void SawFm(TEngineCore& core, bool sync) {
  const float t2 = core.rates.T2;
  ForEachVoice(core, [t2, sync](TVoiceInputs in, TVoiceState s) {
    const float fm = in[0];
    const float amplitude = in[1];
    const float syncIn = sync ? in[2] : 0.0f;
    Wave wave = SawFmStep(t2 * (s[kPitch] + fm), s[kPhase], amplitude);
    if (sync) {
      if (Rises(syncIn, s[kLastSync])) wave = {0.0f, 0.0f};
      s[kLastSync] = syncIn;
    }
    s[kPhase] = Finite(wave.phase);
    s[kOut] = wave.out;
  });
}

// "Tri FM", "Tri Sync", "Par FM" and "Par Sync": inputs FM, "A" (and sync); s3 direction, s4
// the previous sync value. `step` turns the phase, `shape` makes the output of a turned phase,
// and a rising sync restarts at `restart`.
template <class Step, class Shape>
void BouncingFm(TEngineCore& core, bool sync, Step step, Shape shape, Turn restart) {
  const float t4 = core.rates.T4;
  ForEachVoice(core, [t4, sync, step, shape, restart](TVoiceInputs in, TVoiceState s) {
    const float fm = in[0];
    const float amplitude = in[1];
    const float syncIn = sync ? in[2] : 0.0f;
    Turn turn = step(s[kPhase] + t4 * (s[kPitch] + fm), s[kDirection]);
    float out = shape(turn, amplitude);
    if (sync) {
      if (Rises(syncIn, s[kBounceLastSync])) {
        turn = restart;
        out = 0.0f;
      }
      s[kBounceLastSync] = syncIn;
    }
    s[kPhase] = Finite(turn.phase);
    s[kOut] = out;
    s[kDirection] = turn.direction;
  });
}

void TriFm(TEngineCore& core, bool sync) {
  BouncingFm(
      core, sync, &TriFmStep,
      [](Turn turn, float amplitude) { return turn.phase * turn.direction * amplitude; },
      Turn{0.0f, 1.0f});
}

void ParFm(TEngineCore& core, bool sync) {
  BouncingFm(
      core, sync, &ParFmStep,
      [](Turn turn, float amplitude) { return Arc(turn.direction, amplitude, turn.phase); },
      Turn{-1.0f, -1.0f});
}

// "Pulse FM" and "Pulse Sync": inputs FM, "A", "W" (and sync); s3 level, s4 previous sync.
// A rising sync restarts the period at its start for the direction the wave runs in.
void PulseFm(TEngineCore& core, bool sync) {
  const float t2 = core.rates.T2;
  ForEachVoice(core, [t2, sync](TVoiceInputs in, TVoiceState s) {
    const float fm = in[0];
    const float amplitude = in[1];
    const float width = in[2];
    const float syncIn = sync ? in[3] : 0.0f;
    const float frequency = s[kPitch] + fm;
    Pulse pulse = PulseFmStep(t2 * frequency, s[kPhase], s[kHigh], width, amplitude);
    if (sync) {
      if (Rises(syncIn, s[kPulseLastSync])) {
        pulse = frequency > 0.0f ? Pulse{(width - 1.0f) * amplitude, -1.0f, 0.0f}
                                 : Pulse{(1.0f + width) * amplitude, 1.0f, 1.0f};
      }
      s[kPulseLastSync] = syncIn;
    }
    s[kPhase] = Finite(pulse.phase);
    s[kOut] = pulse.out;
    s[kHigh] = pulse.high;
  });
}

// "Impulse FM" and "Impulse Sync": inputs FM, "A" (and sync); s3 previous sync. A rising sync
// holds the phase for the frame, outputs the impulse k × A × (2 - l) and restarts the period.
void ImpulseFm(TEngineCore& core, bool sync) {
  const float t2 = core.rates.T2;
  const float k = core.rates.samplesPer100Us;
  ForEachVoice(core, [t2, k, sync](TVoiceInputs in, TVoiceState s) {
    const float fm = in[0];
    const float amplitude = in[1];
    const float syncIn = sync ? in[2] : 0.0f;
    const float l = t2 * (s[kPitch] + fm);
    Wave wave;
    if (sync && Rises(syncIn, s[kLastSync])) {
      wave = {k * amplitude * (2.0f - l), l > 0.0f ? -1.0f : 1.0f};
    } else {
      wave = ImpulseFmStep(l, s[kPhase], amplitude, k);
    }
    if (sync) s[kLastSync] = syncIn;
    s[kPhase] = Finite(wave.phase);
    s[kOut] = wave.out;
  });
}

}  // namespace

std::span<const RoutineSlotUse> OscillatorSlotUse() {
  return kOscillatorSlotUse;
}

// Input "A"; s0 increment per frame (2T × f), s1 phase, s2 output.
ZAN_LANE_ROUTINE void SawtoothRoutine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    const auto amplitude = in[0];
    const auto increment = s[kPitch];
    const auto wave = SawUp(increment, s[kPhase] + increment, amplitude);
    s[kPhase] = wave.phase;
    s[kOut] = wave.out;
  });
}

void SawFmRoutine(TEngineCore& core) {
  SawFm(core, false);
}
void SawSyncRoutine(TEngineCore& core) {
  SawFm(core, true);
}

// The Triangle and the Parabol: input "A"; s0 increment (4T × f), s1 the phase running between
// -1 and 1, s3 its direction (which starts at 0.0, so the wave is silent until the phase first
// turns); `shape` makes the output from direction, amplitude and phase.
template <class Shape>
void BouncingWave(TEngineCore& core, Shape shape) {
  ForEachVoiceInLanes(core, [shape](auto in, auto s) {
    const auto amplitude = in[0];
    const auto advanced = s[kPhase] + s[kPitch];
    const auto turns = advanced > 1.0f;
    const auto phase = Select(turns, advanced - 2.0f, advanced);
    const auto direction = Select(turns, Flip(s[kDirection]), s[kDirection]);
    s[kPhase] = phase;
    s[kOut] = shape(direction, amplitude, phase);
    s[kDirection] = direction;
  });
}

// The width-modulated Triangle and Parabol: input "A"; s0 increment, s1 phase, s3 break point;
// `above` and `below` make the output on either side of it from amplitude, phase and state.
template <class Above, class Below>
void BrokenWave(TEngineCore& core, Above above, Below below) {
  ForEachVoiceInLanes(core, [above, below](auto in, auto s) {
    const auto amplitude = in[0];
    const auto phase = WrapAboveOne(s[kPhase] + s[kPitch]);
    s[kPhase] = phase;
    s[kOut] = Select(phase > s[kBreak], above(amplitude, phase, s), below(amplitude, phase, s));
  });
}

ZAN_LANE_ROUTINE void TriangleRoutine(TEngineCore& core) {
  BouncingWave(core, [](auto direction, auto amplitude, auto phase) {
    return direction * amplitude * phase;
  });
}

void TriFmRoutine(TEngineCore& core) {
  TriFm(core, false);
}
void TriSyncRoutine(TEngineCore& core) {
  TriFm(core, true);
}

// s4 and s5 the slopes after and before the break point (width setter).
ZAN_LANE_ROUTINE void TriPwmRoutine(TEngineCore& core) {
  BrokenWave(
      core,
      [](auto amplitude, auto phase, auto s) {
        return (1.0f + s[kSlopeAfter] * (phase - s[kBreak])) * amplitude;
      },
      [](auto amplitude, auto phase, auto s) {
        return amplitude * (-1.0f + (1.0f + phase) * s[kSlopeBefore]);
      });
}

ZAN_LANE_ROUTINE void ParabolRoutine(TEngineCore& core) {
  BouncingWave(core, [](auto direction, auto amplitude, auto phase) {
    return Arc(direction, amplitude, phase);
  });
}

void ParFmRoutine(TEngineCore& core) {
  ParFm(core, false);
}
void ParSyncRoutine(TEngineCore& core) {
  ParFm(core, true);
}

// s4 and s5 factors, s6 and s7 offsets (width setter).
ZAN_LANE_ROUTINE void ParPwmRoutine(TEngineCore& core) {
  BrokenWave(
      core,
      [](auto amplitude, auto phase, auto s) {
        return amplitude * s[kFactorAfter] *
               (s[kOffsetAfter] + phase * (phase - (1.0f + s[kBreak])));
      },
      [](auto amplitude, auto phase, auto s) {
        return amplitude * s[kFactorBefore] *
               (s[kOffsetBefore] + phase * (phase + (1.0f - s[kBreak])));
      });
}

// Inputs "A", "W"; s0 increment (2T × f, at most 1.0), s3 level (1.0 high). High level
// (1 + W) × A, low level (W - 1) × A, so the wave has no constant part for any width in
// -1 .. 1. Edge frames are limited to the levels.
void PulseRoutine(TEngineCore& core) {
  ForEachVoice(core, [](TVoiceInputs in, TVoiceState s) {
    const float amplitude = in[0];
    const float width = in[1];
    const float c = s[kPitch];
    float e = s[kPhase] + c;
    float high = s[kHigh];
    float out;
    if (high != 0.0f) {
      const float x = (1.0f - e) * 2.0f;
      if (c < x) {
        out = (1.0f + width) * amplitude;
      } else {
        out = x <= -c ? (width - 1.0f) * amplitude : amplitude * (width + x / c);
        e -= 2.0f;
        high = 0.0f;
      }
    } else {
      const float x = (width - e) * 2.0f;
      if (c < x) {
        out = (width - 1.0f) * amplitude;
      } else {
        out = -c >= x ? (1.0f + width) * amplitude : amplitude * (width - x / c);
        high = 1.0f;
      }
    }
    s[kPhase] = e;
    s[kOut] = out;
    s[kHigh] = high;
  });
}

void PulseFmRoutine(TEngineCore& core) {
  PulseFm(core, false);
}
void PulseSyncRoutine(TEngineCore& core) {
  PulseFm(core, true);
}

// Inputs FM, "A", "W" offset, "Slp" steepness: the phase ramp, shifted and steepened, limited
// to ±1 (a trapezoid or pulse).
void Pulse1RampRoutine(TEngineCore& core) {
  const float t2 = core.rates.T2;
  ForEachVoice(core, [t2](TVoiceInputs in, TVoiceState s) {
    const float fm = in[0];
    const float amplitude = in[1];
    const float offset = in[2];
    const float steepness = in[3];
    const float phase = WrapBothWays(s[kPhase] + t2 * (s[kPitch] + fm));
    const float ramp = std::clamp((phase + offset) * steepness, -1.0f, 1.0f);
    s[kPhase] = Finite(phase);
    s[kOut] = ramp * amplitude;
  });
}

// Inputs FM, "A", "W", "Up", "Dn"; s3 ramp value, s4 output (s2 stays 0). The ramp rises by
// |l| × Up per frame up to W and falls by |l| × Dn after it, each only while it has not reached
// ±1.0, and is then limited to -1 .. 1 as the ramp of "Pulse 1-Ramp" is: a steep slope would
// otherwise overshoot by up to a whole step (±11 at 5 kHz), and a negative Up or Dn would run
// it away for good (a step toward ±1.0 that never arrives). With a negative frequency the
// phase runs backward and the steps keep their size. A NaN ramp restarts at 0.
void Pulse2RampRoutine(TEngineCore& core) {
  const float t2 = core.rates.T2;
  ForEachVoice(core, [t2](TVoiceInputs in, TVoiceState s) {
    const float fm = in[0];
    const float amplitude = in[1];
    const float width = in[2];
    const float up = in[3];
    const float down = in[4];
    const float l = t2 * (s[kPitch] + fm);
    const float phase = WrapBothWays(s[kPhase] + l);
    const float step = std::fabs(l);
    float ramp = s[kRamp];
    if (phase <= width) {
      if (ramp < 1.0f) ramp = ramp + step * up;
    } else if (ramp > -1.0f) {
      ramp = ramp - step * down;
    }
    ramp = ramp == ramp ? std::clamp(ramp, -1.0f, 1.0f) : 0.0f;
    s[kPhase] = Finite(phase);
    s[kRamp] = ramp;
    s[kRampOut] = ramp * amplitude;
  });
}

// Inputs "A", "Slp"; phase 0 .. 2, s3 hold flag, s4 hold level. A rise of height 2 over the
// first 1 / (1 + Slp) of the period, then a hold at s4 (half the phase at the first frame past
// the break) until the wrap.
void SawPulseRoutine(TEngineCore& core) {
  ForEachVoice(core, [](TVoiceInputs in, TVoiceState s) {
    const float amplitude = in[0];
    const float slope = in[1];
    float phase = s[kPhase] + s[kPitch];
    float hold = s[kHolding];
    float level = s[kHoldLevel];
    if (phase > 2.0f) {
      phase -= 2.0f;
      hold = 0.0f;
    }
    float out;
    if (hold != 0.0f) {
      out = level * amplitude;
    } else {
      const float h = (1.0f + slope) * phase - 2.0f;
      if (h > 0.0f) {
        level = 0.5f * phase;
        hold = 1.0f;
        out = level * amplitude;
      } else {
        out = (h + level) * amplitude;
      }
    }
    s[kPhase] = phase;
    s[kOut] = out;
    s[kHolding] = hold;
    s[kHoldLevel] = level;
  });
}

// Inputs "A", "W": the ramp steepened by 1 + W, 0 where it leaves -1 .. 1.
ZAN_LANE_ROUTINE void BiSawRoutine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    const auto amplitude = in[0];
    const auto width = in[1];
    const auto phase = WrapAboveOne(s[kPhase] + s[kPitch]);
    const auto g = (1.0f + width) * phase;
    s[kPhase] = phase;
    s[kOut] = Select(-1.0f <= g, Select(g <= 1.0f, g * amplitude, 0.0f), 0.0f);
  });
}

// Inputs "A", "W": -A over the negative half of the phase and A over the positive half, each
// shortened by W at its outer end.
ZAN_LANE_ROUTINE void BiPulseRoutine(TEngineCore& core) {
  ForEachVoiceInLanes(core, [](auto in, auto s) {
    const auto amplitude = in[0];
    const auto width = in[1];
    const auto phase = WrapAboveOne(s[kPhase] + s[kPitch]);
    s[kPhase] = phase;
    s[kOut] = Select(phase < 0.0f, Select(phase < width - 1.0f, 0.0f, -amplitude),
                     Select(phase <= 1.0f - width, amplitude, 0.0f));
  });
}

// Input "A"; s0 increment (2T × f). k = 0.0001 × the engine rate scales the impulses.
ZAN_LANE_ROUTINE void ImpulseRoutine(TEngineCore& core) {
  const float k = core.rates.samplesPer100Us;
  ForEachVoiceInLanes(core, [k](auto in, auto s) {
    const auto amplitude = in[0];
    const auto increment = s[kPitch];
    const auto c = s[kPhase] + increment;
    const auto r = 1.0f - c;
    const auto before = increment < r;  // between the impulses
    const auto wrapped = r <= 0.0f;
    s[kPhase] = Select(before, c, Select(wrapped, c - 2.0f, c));
    s[kOut] = Select(before, k * (-increment * amplitude),
                     Select(wrapped, k * amplitude * (2.0f - increment + r * 2.0f / increment),
                            k * amplitude * (2.0f - increment - r * 2.0f / increment)));
  });
}

void ImpulseFmRoutine(TEngineCore& core) {
  ImpulseFm(core, false);
}
void ImpulseSyncRoutine(TEngineCore& core) {
  ImpulseFm(core, true);
}

// Inputs "F" (Hz added to s0) and "A"; s0 Hz. A coupled ("magic circle") pair s2, s3 turns by
// d = 6.283 T × frequency per frame around (0, 1); s1 = 1 - s3, s4 output. With x = s2 and
// y = 1 - s3 a steady d keeps the pair on its ellipse x² + y² + d·x·y = q, whose x reaches
// sqrt(q / (1 - d² / 4)). A d that changes every frame (FM) moves the pair onto another
// ellipse, and at whole-number ratios of carrier and modulator these moves add up to
// exponential growth. So after each step the pair is scaled toward the ellipse q = 1 of this
// frame's d by one Newton step for 1 / sqrt(q) from 1, g = 1.5 - q / 2, which leaves q within
// 3/4 (q - 1)² of 1 for the next frame to take up (a steady d, q = 1 within rounding, changes
// nothing but rounding). q is taken at most kSineNewtonTop, so that g stays positive after a
// large jump of d, from which the pair comes back within a few frames. The frame's output is
// the step itself, so the output path is that of the plain recursion; it leaves the ellipse
// only by that frame's change of d. A pair that is not finite (after a NaN input) or stands at
// the centre restarts at (0, 1), where the sine starts.
ZAN_LANE_ROUTINE void SineRoutine(TEngineCore& core) {
  const float t6283 = core.rates.T6283;
  ForEachVoiceInLanes(core, [t6283](auto in, auto s) {
    const auto offset = in[0];
    const auto amplitude = in[1];
    const auto d = Clamp((s[kPitch] + offset) * t6283, -kSineStepLimit, kSineStepLimit);
    const auto x = s[kSineX];
    const auto y = 1.0f - s[kSineZ];
    const auto turned = x + d * y;
    const auto z = s[kSineZ] + d * turned;
    const auto q = x * turned + y * y;                        // x² + y² + d·x·y
    const auto scale = 0.5f - 0.5f * Min(q, kSineNewtonTop);  // g - 1
    const auto keep = q > 0.0f;  // an infinite q turns into NaN a frame later
    s[kSineY] = y;
    s[kSineX] = Select(keep, turned + scale * turned, 0.0f);
    s[kSineZ] = Select(keep, z - scale * (1.0f - z), 0.0f);
    s[kSineOut] = turned * amplitude;
  });
}

// Input "A": ±A / 2 from bit 1 of the seed, which steps once per voice.
void NoiseRoutine(TEngineCore& core) {
  const TEntry entry = TEntry::Current(core);
  uint32_t seed = entry.NoiseSeed();
  ForEachVoice(core, [&seed](TVoiceInputs in, TVoiceState s) {
    const float amplitude = in[0];
    const float bit = static_cast<float>((seed >> 1) & 1u);
    seed = NextSeed<5, 13>(seed);
    s[kNoiseOut] = amplitude * (bit - 0.5f);
  });
  entry.NoiseSeed() = seed;
}

// Input "A"; s0 rate in Hz, s1 phase, s2 held value, s3 output. At each wrap a new value in
// -1 .. 1 from 16 bits of the seed; the seed steps once per voice and frame.
void RandomRoutine(TEngineCore& core) {
  const TEntry entry = TEntry::Current(core);
  const float t2 = core.rates.T2;
  uint32_t seed = entry.NoiseSeed();
  ForEachVoice(core, [t2, &seed](TVoiceInputs in, TVoiceState s) {
    const float amplitude = in[0];
    float phase = s[kPhase] + t2 * s[kPitch];
    float held = s[kHeld];
    if (phase > 1.0f) {
      phase -= 2.0f;
      const uint32_t bits = (seed ^ (seed >> 6) ^ (seed >> 13)) & 0xFFFFu;
      held = static_cast<float>(bits) * kRandomScale - 1.0f;
    }
    seed = NextSeed<6, 13>(seed);
    s[kPhase] = phase;
    s[kHeld] = held;
    s[kRandomOut] = held * amplitude;
  });
  entry.NoiseSeed() = seed;
}

void ClockOscRoutine(TEngineCore&) {}

// --- Setters ---

void PitchHz(CtrlSourceRec* r, int voice, float pitch) noexcept {
  if (const TVoiceState s = StateOf(*r, voice)) s[kPitch] = PitchToHz(*r, pitch);
}

// Phase increments of the oscillators whose phase runs over 2 per period (at most 1.0, half
// a period per sample) and of those that run over 4 (at most 1.99).
void PitchIncrement2(CtrlSourceRec* r, int voice, float pitch) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  const float increment = PitchToHz(*r, pitch) * RatesOf(*r).T2;
  s[kPitch] = increment > 1.0f ? 1.0f : increment;
}

void PitchIncrement4(CtrlSourceRec* r, int voice, float pitch) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  const float increment = PitchToHz(*r, pitch) * RatesOf(*r).T4;
  s[kPitch] = increment > 1.99f ? 1.99f : increment;
}

void TriPwmWidth(CtrlSourceRec* r, int voice, float width) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  const float w = Limit(width, -0.995f, 0.995f);
  s[kBreak] = w;
  s[kSlopeAfter] = 2.0f / (w - 1.0f);
  s[kSlopeBefore] = 2.0f / (w + 1.0f);
}

void ParPwmWidth(CtrlSourceRec* r, int voice, float width) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s) return;
  const float w = Limit(width, -0.999f, 0.999f);
  s[kBreak] = w;
  s[kFactorAfter] = 3.0f / (w - 1.0f);
  s[kFactorBefore] = 3.0f / (w + 1.0f);
  s[kOffsetAfter] = w / 3.0f * (w + 2.0f);
  s[kOffsetBefore] = w / 3.0f * (w - 2.0f);
}
