// The play state that the sample, grain and loop kinds keep per voice, and where their
// buffers lay it for the audio routines and the setters.
//
// Positions in sample memory are whole frames and run far beyond what a float holds exactly
// (a float position stalls after 2^24 frames, 6.3 minutes at 44.1 kHz), so they are kept here,
// in typed records, never in float state words. A buffer owns the records of its module's
// voices and, when it sets the module up in the engine, writes a pointer to voice v's record
// into input slot VoiceSlotOfKind(kind) of voice v: the first slot after the kind's true audio
// inputs, which no port uses. Until then the slot points at SilentValue (VoiceRecord gives
// null). Delay lines and tapes need no record: their memory pointers stand in their own slots
// (engine/buffer_events.h).
//
// The records change only under the engine lock: by the buffer's set-up, by the setters (through
// IBufferEvents) and by the routines in the tick.
#pragma once

#include <cstdint>

#include "engine/entry_access.h"
#include "model/kind_ids.h"

// Frames of silence after the sample data of a sampler buffer: the interpolating reads at the
// last playable frame look up to three frames further (the cubic form).
inline constexpr int64_t kSampleTail = 4;

// How a sample is read at a fractional position: the kind's interpolation setting 0, 1, 2.
enum class TInterp : int { kNone = 0, kLinear = 1, kCubic = 2 };

// The pair of gains and the outputs of one read head of the grain kinds.
struct TGrainHead {
  int64_t position = 0;    // whole frames
  float fraction = 0.0f;   // 0 .. 1 (negative while a reverse step is under one frame)
  float speed = 0.0f;      // the pitch in Hz when the grain started
  float direction = 1.0f;  // +1 or -1 (GrainDelay)
  float gainLeft = 0.0f;   // "Shuttle8": the gain of the first output
  float gainRight = 0.0f;  // "Shuttle8": the gain of the second output
  int output1 = -1;        // "Shuttle8": the two outputs (0 .. 7) the head feeds; -1 none yet
  int output2 = -1;
};

// The segment clock shared by the grain kinds: the phase runs from 0 to the period over one
// grain; below 1.0 the new grain fades in over the old one.
struct TGrainClock {
  float phase = 0.0f;
  float rate = 0.0f;
  float period = 0.0f;  // 0 at first: the first frame starts a grain
};

// One voice of "Sampler", "Sampler FM", "Sampler Loop", "Scrub", "Shuttle" and "Shuttle8".
struct TSampleVoice {
  const float* sample = nullptr;  // the sample's first frame (mono floats); null: silence
  int64_t end = 0;                // playable frames; the tail follows them
  bool loaded = false;            // a sample is loaded (triggers start only then)
  float lengthMs = 0.0f;          // playable length in ms
  float framesPerMs = 0.0f;       // the sample's rate / 1000
  float factor = 0.0f;            // a pitch in Hz times this is the step in frames per sample

  int64_t position = 0;  // whole frames
  float fraction = 0.0f;
  float speed = 0.0f;    // the step per Hz: > 0 forward, < 0 backward, 0 stopped
  bool reverse = false;  // the module plays backward
  int loopMode = 0;      // 0 forward loop, 1 backward loop, 2 back and forth
  bool loopOn = false;
  int64_t loopStart = 0;  // the loop in use, in frames
  int64_t loopLength = 0;

  // "Sampler Loop": the loop the setters ask for, in ms (kept across set-ups) and in frames
  // (taken at the next turn of the loop).
  float loopStartMs = 0.0f;
  float loopLengthMs = 0.0f;
  int64_t pendingLoopStart = 0;
  int64_t pendingLoopLength = 0;
  bool inLoop = false;  // the position has reached the loop

  // "Shuttle", "Shuttle8": two heads and their segment clock.
  TGrainHead headA;
  TGrainHead headB;
  TGrainClock clock;
};

// One voice of "GrainDelay": a ring of 2^k floats written by the input, read by two heads.
struct TGrainDelayVoice {
  float* ring = nullptr;          // null: the line has no memory
  uint64_t mask = 0;              // ring frames - 1
  int64_t written = 0;            // frames written so far (64-bit: never wraps)
  float directionSetting = 1.0f;  // +1 forward, -1 backward (the module's play direction)
  TGrainHead headA;
  TGrainHead headB;
  TGrainClock clock;
};

// "BeatLoop" (mono): the whole buffer is the ring of stereo frames.
struct TBeatLoopVoice {
  float* ring = nullptr;  // interleaved left, right; null: no memory
  int64_t frames = 0;     // ring frames
  int64_t next = 0;       // where the next input frame goes (0 .. frames - 1)
  bool frozen = false;
  int64_t loopFirst = 0;   // the loop's first frame in the ring
  int64_t loopLength = 0;  // frames
  int64_t played = 0;      // frames of the loop played in this round
};

// The input slot of `kind` (group 0) that holds a voice's record; -1 for kinds without one.
constexpr int VoiceSlotOfKind(int kind) {
  switch (kind) {
    case kIndexSampler:  // "Sampler": A
      return 1;
    case kIndexSamplerFm:    // "Sampler FM": A, F, Strt
    case kIndexSamplerLoop:  // "Sampler Loop"
      return 3;
    case kIndexScrub:     // "Scrub": A, Pos
    case kIndexBeatLoop:  // "BeatLoop": L, R
      return 2;
    case kIndexShuttle:   // "Shuttle": A, Pos, F, GrP, XFd, Pan
    case kIndexShuttle8:  // "Shuttle8"
      return 6;
    case kIndexGrainDelay:  // "GrainDelay": A, Dly, F, GrP, XFd, Pan, In
      return 7;
    default:
      return -1;
  }
}

// The raw input slots of a voice: slot k points at what audio input k reads, or is a memory
// pointer that a buffer laid there. Only the buffers, the buffer routines and IBufferEvents
// use this; every other routine reads its inputs through TVoiceInputs.
inline float** BufferSlots(const TEngineCore& core, int entry, int voice) {
  return core.list.inputs[entry][voice];
}
inline float** BufferSlots(const TEntry& entry, int voice) {
  return BufferSlots(entry.Core(), entry.Index(), voice);
}

// The record in `slot` of `voice`'s slots; null while the buffer has not laid one.
template <class TRecord>
inline TRecord* VoiceRecord(const TEngineCore& core, float** slots, int slot) {
  float* laid = slots[slot];
  return laid == &core.rates.silentValue ? nullptr : reinterpret_cast<TRecord*>(laid);
}

// Lays `record` into `slot` of `slots`.
template <class TRecord>
inline void LayVoiceRecord(float** slots, int slot, TRecord* record) {
  slots[slot] = reinterpret_cast<float*>(record);
}

// x limited to lo .. hi in float; NaN gives 0 (then limited). For every float that becomes an
// integer position: the conversion is then always defined.
inline float ClampFinite(float x, float lo, float hi) {
  if (x != x) x = 0.0f;
  return x < lo ? lo : (x > hi ? hi : x);
}
inline double ClampFinite(double x, double lo, double hi) {
  if (x != x) x = 0.0;
  return x < lo ? lo : (x > hi ? hi : x);
}

// The sample at fractional position (i, f) of `s`, read the way `form` says:
// none: s[i]; linear: s[i] + f (s[i+1] - s[i]); cubic, through x1 = s[i+1] at f = 0 and
// x2 = s[i+2] at f = 1 with the slopes x2 - x0 and x3 - x1 there (so it reads one frame later
// than the linear form). Reads up to s[i + 3]: the caller keeps i within the playable frames
// and the tail covers the rest.
template <TInterp form>
inline float ReadSample(const float* s, int64_t i, float f) {
  if constexpr (form == TInterp::kNone) {
    return s[i];
  } else if constexpr (form == TInterp::kLinear) {
    const float x0 = s[i];
    return x0 + f * (s[i + 1] - x0);
  } else {
    const float x0 = s[i], x1 = s[i + 1], x2 = s[i + 2], x3 = s[i + 3];
    return x1 + f * (x2 - x0) + f * f * (2.0f * x0 - 2.0f * x1 + x2 - x3) +
           f * f * f * (x3 - x2 + x1 - x0);
  }
}
