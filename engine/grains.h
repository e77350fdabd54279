// The grain family: "GrainDelay" (its state-word layout, routine and the row it adds to the
// routine table; its "Pitch" setter is the samplers'), and what it shares with "Shuttle" and
// "Shuttle8": the segment clock, the length and crossfade of a new grain, the pan gains, the
// motion of a read head and the crossfade of two heads.
//
// "GrainDelay" keeps its ring and read heads in a TGrainDelayVoice (engine/buffers_voices.h),
// laid by its buffer; a voice without one outputs silence.
//
// A grain of e samples runs the clock's phase from 0 to its period; while the phase is at most
// 1.0 (the first 1/period of the grain) the new head A fades in over the old head B.
//
// Audio thread only; real-time safe.
#pragma once

#include <cmath>
#include <span>

#include "engine/buffers_voices.h"
#include "engine/routine_helpers.h"
#include "engine/samplers.h"

// The state words of "GrainDelay".
namespace grain_words {
enum : int {
  kLeft = sampler_words::kLeft,  // outputs "L" and "R", as the sample players'
  kRight = sampler_words::kRight,
  kPitch = sampler_words::kPitch,  // the pitch in Hz, from the samplers' "Pitch" setter
};
}  // namespace grain_words

// The footprint of "GrainDelay" (checked with a laid-out buffer).
std::span<const RoutineSlotUse> GrainSlotUse();

void GrainDelayRoutine(TEngineCore& engine);  // "GrainDelay"

// The routine of each kind of this family, for the routine table.
inline constexpr KindRoutineRow kGrainRoutines[] = {
    {kIndexGrainDelay, &GrainDelayRoutine},
};

// The longest grain and the largest step of a head, in frames (keeps every float finite and
// every truncation defined).
inline constexpr float kMaxGrainFrames = 1.0e9f;
inline constexpr float kMaxHeadStep = 1.0e9f;

// One frame of the clock; true when the phase passed the period and a new grain starts.
inline bool StepGrainClock(TGrainClock& clock) {
  const float phase = clock.phase + clock.rate;
  const bool wrapped = phase >= clock.period;
  clock.phase = wrapped ? phase - clock.period : phase;
  return wrapped;
}

// Starts the clock on a grain of `lengthMs` (at least one sample) with the crossfade share
// `crossfade`: the period is 1000 below 0.001, 1 from 1.0 on, else 1 / crossfade; the rate
// runs the phase through the period in one grain. Returns the grain's length in samples.
inline float StartGrainClock(TGrainClock& clock, float lengthMs, float crossfade,
                             float samplesPerMs) {
  const float samples = ClampFinite(lengthMs * samplesPerMs, 1.0f, kMaxGrainFrames);
  const float share = ClampFinite(crossfade, 0.0f, 1.0f);
  clock.period = share < 0.001f ? 1000.0f : (share >= 1.0f ? 1.0f : 1.0f / share);
  clock.rate = clock.period / samples;
  return samples;
}

// Pan gains of a head at `amplitude`: h = (1 + pan) / 2 within 0 .. 1, left = a (1 - h²),
// right = a (1 - (1 - h)²).
inline void SetPanGains(TGrainHead& head, float amplitude, float pan) {
  const float h = ClampFinite((1.0f + pan) * 0.5f, 0.0f, 1.0f);
  head.gainLeft = amplitude * (1.0f - h * h);
  head.gainRight = amplitude * (1.0f - (1.0f - h) * (1.0f - h));
}

// Places a head at frame `at` (finite, at least 0), split into whole frames and fraction.
inline void PlaceHead(TGrainHead& head, double at) {
  const double whole = std::floor(at);
  head.position = static_cast<int64_t>(whole);
  head.fraction = static_cast<float>(at - whole);
}

// Moves a head by `step` frames: the whole frames of fraction + step go to the position, the
// rest stays as the fraction. The sum is limited first (NaN gives 0).
inline void MoveHead(TGrainHead& head, float step) {
  const float e = ClampFinite(head.fraction + step, -kMaxHeadStep, kMaxHeadStep);
  const float whole = std::trunc(e);
  head.position += static_cast<int64_t>(whole);
  head.fraction = e - whole;
}

// The two outputs of the grain mix: head A alone while the phase is above 1.0, else head A
// faded in by the phase over head B faded out.
struct TGrainMix {
  float left;
  float right;
};

inline TGrainMix MixGrains(const TGrainHead& a, float sampleA, const TGrainHead& b, float sampleB,
                           float phase) {
  const float q = phase * sampleA;
  const float r = (1.0f - phase) * sampleB;
  return {q * a.gainLeft + b.gainLeft * r, r * b.gainRight + q * a.gainRight};
}
