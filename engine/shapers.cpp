// The shaper family: routines, setters and footprints, over the state words named in
// shapers.h. Unless a routine says otherwise, in k is audio input k and the output is state
// word 0.
#include "engine/shapers.h"

#include <cmath>

#include "engine/event_dispatch.h"
#include "engine/setter_access.h"

using namespace shaper_words;

namespace {

constexpr RoutineSlotUse kShaperSlotUse[] = {
    {kIndexQuantizer, kQuantError, 1},   // "Quantizer"
    {kIndexSlewLimiter, kOut, 2},        // "Slew Limiter"
    {kIndexFreqDivider, kDownEdges, 3},  // "Freq. Divider"
    {kIndexClipper, kOut, 2},            // "Clipper"
    {kIndexModClipper, kOut, 1},         // "Mod. Clipper"
    {kIndexMirror1, kOut, 1},            // "Mirror 1"
    {kIndexMirror2, kOut, 2},            // "Mirror 2"
    {kIndexSaturator, kOut, 0},          // "Saturator"
    {kIndexShaper1Bp, kOut, 2},          // "Shaper 1 BP"
    {kIndexShaper2Bp, kOut, 4},          // "Shaper 2 BP"
    {kIndexShaper3Bp, kOut, 6},          // "Shaper 3 BP"
    {kIndexParabolShaper, kOut, 2},      // "Parabol Shp"
    {kIndexCubicShaper, kOut, 3},        // "Cubic Shp"
    {kIndexSampleAndHold, kHeld, 1},     // "Sample & H."
    {kIndexTimer, -1, -1},               // "Timer": the noise-seed word only
};

// From this magnitude on every float is a whole number.
constexpr float kWholeFloats = 8388608.0f;  // 2^23

// Breakpoint shaping: above the upper breakpoint the signal rises with the upper slope, and
// what then lies below the lower breakpoint falls with the lower slope.
inline float TwoBreakpoints(float x, float upper, float upperSlope, float lower, float lowerSlope) {
  float b = x;
  if (x > upper) b = upper + (x - upper) * upperSlope;
  if (b < lower) b = lower + (b - lower) * lowerSlope;
  return b;
}

}  // namespace

std::span<const RoutineSlotUse> ShaperSlotUse() {
  return kShaperSlotUse;
}

// Soft clipping: a parabola up to +-4, then flat at +-2.
void SaturatorRoutine(TEngineCore& engine) {
  ForEachVoice(engine, [](const TVoiceInputs& in, const TVoiceState& s) {
    const float x = in[0];
    if (IsPositive(x)) {
      s[kOut] = x < 4.0f ? x * (1.0f - 0.125f * x) : 2.0f;
    } else {
      s[kOut] = x <= -4.0f ? -2.0f : x * (1.0f + 0.125f * x);
    }
  });
}

// in1 upper limit, in2 lower limit.
void ClipperRoutine(TEngineCore& engine) {
  ForEachVoice(engine, [](const TVoiceInputs& in, const TVoiceState& s) {
    const float x = in[0];
    const float upper = in[1];
    const float lower = in[2];
    s[kOut] = x > upper ? upper : (x < lower ? lower : x);
  });
}

// Clips in0 to -in1 .. in1 for a positive level in1; a negative level folds the signal over.
void ModClipperRoutine(TEngineCore& engine) {
  ForEachVoice(engine, [](const TVoiceInputs& in, const TVoiceState& s) {
    const float v = in[0];
    const float limit = in[1];
    float out;
    if (IsPositive(v)) {
      if (v < limit) {
        out = v;
      } else {
        out = limit < -v ? -v : limit;
      }
    } else if (-v < -limit) {
      out = -v;
    } else {
      out = v > -limit ? v : -limit;
    }
    s[kOut] = out;
  });
}

// Reflection at the upper level in1.
void Mirror1Routine(TEngineCore& engine) {
  ForEachVoice(engine, [](const TVoiceInputs& in, const TVoiceState& s) {
    const float x = in[0];
    const float upper = in[1];
    s[kOut] = upper >= x ? x : 2.0f * upper - x;
  });
}

// Reflection at the upper level in1 and the lower level in2.
void Mirror2Routine(TEngineCore& engine) {
  ForEachVoice(engine, [](const TVoiceInputs& in, const TVoiceState& s) {
    const float x = in[0];
    const float upper = in[1];
    const float lower = in[2];
    if (x > upper) {
      s[kOut] = 2.0f * upper - x;
    } else if (x < lower) {
      s[kOut] = 2.0f * lower - x;
    } else {
      s[kOut] = x;
    }
  });
}

// in1 breakpoint, in2 slope above it.
void Shaper1BpRoutine(TEngineCore& engine) {
  ForEachVoice(engine, [](const TVoiceInputs& in, const TVoiceState& s) {
    const float x = in[0];
    const float breakpoint = in[1];
    const float slope = in[2];
    s[kOut] = breakpoint >= x ? x : breakpoint + (x - breakpoint) * slope;
  });
}

// in1 upper breakpoint, in2 its slope, in3 lower breakpoint, in4 its slope.
void Shaper2BpRoutine(TEngineCore& engine) {
  ForEachVoice(engine, [](const TVoiceInputs& in, const TVoiceState& s) {
    const float x = in[0];
    const float upper = in[1];
    const float upperSlope = in[2];
    const float lower = in[3];
    const float lowerSlope = in[4];
    s[kOut] = TwoBreakpoints(x, upper, upperSlope, lower, lowerSlope);
  });
}

// As "Shaper 2 BP", then the result is scaled by in5 when above zero, by in6 otherwise.
void Shaper3BpRoutine(TEngineCore& engine) {
  ForEachVoice(engine, [](const TVoiceInputs& in, const TVoiceState& s) {
    const float x = in[0];
    const float upper = in[1];
    const float upperSlope = in[2];
    const float lower = in[3];
    const float lowerSlope = in[4];
    const float positiveGain = in[5];
    const float negativeGain = in[6];
    const float d = TwoBreakpoints(x, upper, upperSlope, lower, lowerSlope);
    s[kOut] = IsPositive(d) ? d * positiveGain : d * negativeGain;
  });
}

// in1 linear, in2 square coefficient.
void ParabolShaperRoutine(TEngineCore& engine) {
  ForEachVoice(engine, [](const TVoiceInputs& in, const TVoiceState& s) {
    const float x = in[0];
    s[kOut] = x * (x * in[2] + in[1]);
  });
}

// in1 linear, in2 square, in3 cubic coefficient.
void CubicShaperRoutine(TEngineCore& engine) {
  ForEachVoice(engine, [](const TVoiceInputs& in, const TVoiceState& s) {
    const float x = in[0];
    s[kOut] = x * (in[1] + x * (x * in[3] + in[2]));
  });
}

// in0 target, in1 rise rate and in2 fall rate (per second): the output follows the target by
// at most rate x T per frame. A rate of 0 holds the output on that side. An output that is not
// finite (after an infinite target or rate) could never move again: it restarts from 0.
void SlewLimiterRoutine(TEngineCore& engine) {
  const float period = engine.rates.T;
  ForEachVoice(engine, [period](const TVoiceInputs& in, const TVoiceState& s) {
    const float target = in[0];
    const float rise = in[1];
    const float fall = in[2];
    const float out = Finite(s[kOut]);
    const float up = period * rise;
    const float diff = target - out;
    float next = out;
    if (up < diff) {
      if (IsPositive(up)) next = out + up;
    } else {
      const float down = -period * fall;
      if (diff >= down) {
        next = target;
      } else if (down < 0.0f) {
        next = out + down;
      }
    }
    s[kOut] = next;
  });
}

// in0 the signal, in1 the step. s0 the signal rounded to a whole number of steps (halves away
// from zero), s1 the rounding error. A step of 0 passes the signal with error 0; so does a
// signal so far beyond its step that it already lies on the grid at float precision (and a
// quotient that is not a number), where no rounding is left to do.
void QuantizerRoutine(TEngineCore& engine) {
  ForEachVoice(engine, [](const TVoiceInputs& in, const TVoiceState& s) {
    const float x = in[0];
    const float step = in[1];
    float q = x;
    float error = 0.0f;
    const float e = step != 0.0f ? x / step : kWholeFloats;
    if (std::fabs(e) < kWholeFloats) {
      q = step * std::trunc(IsPositive(e) ? e + 0.5f : e - 0.5f);
      error = q - x;
    }
    s[kOut] = q;
    s[kQuantError] = error;
  });
}

// in0 the trigger, in1 the signal. s0 the previous trigger, s1 the held sample, taken on the
// frame the trigger rises above zero.
void SampleHoldRoutine(TEngineCore& engine) {
  ForEachVoice(engine, [](const TVoiceInputs& in, const TVoiceState& s) {
    const float trigger = in[0];
    const float signal = in[1];
    if (Rises(trigger, s[kLastTrigger])) s[kHeld] = signal;
    s[kLastTrigger] = trigger;
  });
}

// in0 the trigger, in1 and in2 the edges per half-wave up and down, in3 the amplitude.
// s0 the trigger's last sign (+1 / -1), s1 the output (+-amplitude), s2 the direction (+1 / -1;
// 0 until the first half-wave ends), s3 and s4 the edge counters of the two half-waves. Every
// rising or falling edge of the trigger counts.
void FreqDividerRoutine(TEngineCore& engine) {
  ForEachVoice(engine, [](const TVoiceInputs& in, const TVoiceState& s) {
    const float trigger = in[0];
    const float upEdges = in[1];
    const float downEdges = in[2];
    const float amplitude = in[3];
    const bool wasAbove = IsPositive(s[kLastSign]);
    const bool above = IsPositive(trigger);
    float direction = s[kDirection];
    if (wasAbove != above) {
      s[kLastSign] = above ? 1.0f : -1.0f;
      if (IsPositive(direction)) {
        if (upEdges >= s[kUpEdges]) {
          s[kUpEdges] = s[kUpEdges] + 1.0f;
        } else {
          s[kUpEdges] = 2.0f;
          direction = -1.0f;
        }
      } else if (downEdges >= s[kDownEdges]) {
        s[kDownEdges] = s[kDownEdges] + 1.0f;
      } else {
        s[kDownEdges] = 2.0f;
        direction = 1.0f;
      }
      s[kDirection] = direction;
    }
    s[kDividedOut] = amplitude * direction;
  });
}

void TimerRoutine(TEngineCore& engine) {
  ++TEntry::Current(engine).NoiseSeed();
}

// --- Setters ---

// "Timer": the audio routine counts frames in the entry's noise seed; each event reads the
// count as the frames since the previous event and starts it again at 0, so the count stays
// small and exact as a float however long the timer runs. Out-port 0 ("T") the time between
// events in ms, out-port 1 ("F") events per second.
void TimerIn(CtrlSourceRec* r, int voice, float value) noexcept {
  if (!StateOf(*r, voice) || IsReplaying(*r) || !IsPositive(value)) return;
  uint32_t& frames = CoreOf(*r).list.noiseSeed[r->entry];
  const float ms = static_cast<float>(frames) * RatesOf(*r).T1000;
  frames = 0;
  Emit(*r, 0, voice, ms);
  if (ms > 0.0f) Emit(*r, 1, voice, 1000.0f / ms);
}
