// The sampler family: routines, setters, the sample events of the setters and footprints, over
// the state words named in samplers.h. Everything beyond those words is in the voice's
// TSampleVoice.
#include "engine/samplers.h"

#include <algorithm>
#include <cmath>

#include "engine/buffer_events.h"
#include "engine/event_dispatch.h"
#include "engine/grains.h"
#include "engine/setter_access.h"

using namespace sampler_words;

namespace {

constexpr RoutineSlotUse kSamplerSlotUse[] = {
    {kIndexSampler, kPitch, VoiceSlotOfKind(kIndexSampler)},                 // "Sampler"
    {kIndexSamplerFm, kPitch, VoiceSlotOfKind(kIndexSamplerFm)},             // "Sampler FM"
    {kIndexSamplerLoop, kHit, VoiceSlotOfKind(kIndexSamplerLoop)},           // "Sampler Loop"
    {kIndexScrub, kRight, VoiceSlotOfKind(kIndexScrub)},                     // "Scrub"
    {kIndexShuttle, kPitch, VoiceSlotOfKind(kIndexShuttle)},                 // "Shuttle"
    {kIndexShuttle8, kShuttleOutputs + 7, VoiceSlotOfKind(kIndexShuttle8)},  // "Shuttle8"
    {kIndexBeatLoop, kRight, VoiceSlotOfKind(kIndexBeatLoop)},               // "BeatLoop"
};

constexpr int kPositionOutput = 1;         // event output "Pos"
constexpr int64_t kBeatLoopStart = 10000;  // frames of a new loop before halving

// A span of frames [first, end) that a player turns at; never empty.
struct TBounds {
  int64_t first;
  int64_t end;
};

// The loop of "Sampler Loop" within the sample: from the loop start (inside the playable
// frames) for the loop length, or to the end when the length is 0.
TBounds LoopBounds(const TSampleVoice& s) {
  const int64_t first = std::clamp<int64_t>(s.loopStart, 0, s.end - 1);
  const int64_t end = s.loopLength > 0 ? std::min(first + s.loopLength, s.end) : s.end;
  return {first, end};
}

// Moves the play position by `step` frames (fraction carried).
void Advance(TSampleVoice& s, float step) {
  const float e = ClampFinite(s.fraction + step, -kMaxHeadStep, kMaxHeadStep);
  const float whole = std::trunc(e);
  s.position += static_cast<int64_t>(whole);
  s.fraction = e - whole;
}

// True when the position has left the span: forward at or past its end, backward (or
// stopped) before its first frame. Both edge frames belong to the span and play.
bool PastBound(const TSampleVoice& s, TBounds b) {
  return s.speed > 0.0f ? s.position >= b.end : s.position < b.first;
}

// The turn rules at the bounds. Forward, past the end: without loop the player stops on the
// last frame; a loop of mode 1 or 2 turns there; mode 0 jumps back one loop length. Backward
// (or stopped), past the first frame: it stops on the first frame, a loop of mode 1 jumps
// forward one loop length, others turn there. So a forward or backward loop plays each of
// its frames once a round and lasts exactly its length, and back and forth plays each edge
// frame twice. Jumps stay within the bounds, so a loop that starts at frame 0 never reads
// before the sample. True when a bound was reached.
bool ApplyBounds(TSampleVoice& s, TBounds b) {
  if (!PastBound(s, b)) return false;
  const int64_t length = b.end - b.first;
  if (s.speed > 0.0f) {
    if (!s.loopOn) {
      s.position = b.end - 1;
      s.speed = 0.0f;
    } else if (s.loopMode != 0) {
      s.position = b.end - 1;
      s.speed = -s.speed;
    } else {
      s.position = std::clamp(s.position - length, b.first, b.end - 1);
    }
  } else if (!s.loopOn) {
    s.position = b.first;
    s.speed = 0.0f;
  } else if (s.loopMode == 1) {
    s.position = std::clamp(s.position + length, b.first, b.end - 1);
  } else {
    s.position = b.first;
    s.speed = -s.speed;
  }
  return true;
}

// A position a frequency input pushed outside the sample comes back to its edge; reads at the
// end fall in the silent tail.
void KeepInSample(TSampleVoice& s) {
  s.position = std::clamp<int64_t>(s.position, 0, s.end);
}

// The voice's play state, when its buffer laid one with a sample; none otherwise.
TSampleVoice* PlayingVoice(const TEntry& entry, int v, int slot) {
  TSampleVoice* s = VoiceRecord<TSampleVoice>(entry.Core(), BufferSlots(entry, v), slot);
  return s && s->sample && s->end > 0 ? s : nullptr;
}

// Runs voiceStep(inputs, state, play state, voice) for every voice of the current entry
// that has a sample; the others output silence.
template <int kind, typename VoiceStep>
void ForEachPlayer(TEngineCore& engine, VoiceStep voiceStep) {
  const TEntry entry = TEntry::Current(engine);
  const int voices = entry.Voices();
  constexpr int slot = VoiceSlotOfKind(kind);
  for (int v = 0; v < voices; ++v) {
    const TVoiceState s = entry.State(v);
    if (TSampleVoice* play = PlayingVoice(entry, v, slot)) {
      voiceStep(entry.Inputs(v), s, *play, v);
    } else {
      s[kLeft] = s[kRight] = 0.0f;
    }
  }
}

template <TInterp form>
float ReadAt(const TSampleVoice& s) {
  return ReadSample<form>(s.sample, s.position, s.fraction);
}

// "Sampler" and "Sampler FM": `frequency` is the FM input in Hz (0 for "Sampler").
template <TInterp form>
void PlayOne(TSampleVoice& play, const TVoiceState& s, float amplitude, float frequency, float T) {
  Advance(play, (s[kPitch] + frequency) * play.speed * play.factor * T);
  ApplyBounds(play, {std::clamp<int64_t>(play.loopStart, 0, play.end - 1), play.end});
  KeepInSample(play);
  s[kLeft] = s[kRight] = amplitude * ReadAt<form>(play);
}

// "Sampler Loop": as "Sampler FM", and at a turn of the loop the loop points asked for
// meanwhile take effect (a looped waveform's pitch then follows the new loop's length).
template <TInterp form, bool loopedWaveform>
void PlayLoop(TSampleVoice& play, const TVoiceState& s, float amplitude, float frequency, float T) {
  Advance(play, (s[kPitch] + frequency) * play.speed * play.factor * T);
  const bool looping = play.loopOn;
  TBounds bounds = looping ? LoopBounds(play) : TBounds{0, play.end};
  if (looping && PastBound(play, bounds)) {
    play.loopStart = play.pendingLoopStart;
    play.loopLength = play.pendingLoopLength;
    bounds = LoopBounds(play);
    if constexpr (loopedWaveform) {
      play.factor = static_cast<float>(bounds.end - bounds.first);
    }
  }
  if (ApplyBounds(play, bounds) && looping) play.inLoop = true;
  KeepInSample(play);
  if (play.position < LoopBounds(play).first) play.inLoop = false;
  s[kLeft] = s[kRight] = amplitude * ReadAt<form>(play);
  s[kHit] = play.inLoop ? 1.0f : 0.0f;
}

// --- Shuttles ----------------------------------------------------------------------------

// The segment start from "Pos" (ms): beyond the length it is 0, below 0 the length (NaN 0).
float SegmentStart(const TSampleVoice& play, float ms) {
  if (ms != ms || ms > play.lengthMs) return 0.0f;
  return ms < 0.0f ? play.lengthMs : ms;
}

// Starts a shuttle segment: head B takes head A over, head A starts at "Pos" with the pitch
// of now, and "Pos" is sent on. The pan step is the caller's.
void StartSegment(TSampleVoice& play, const TVoiceInputs& in, const TVoiceState& s,
                  CtrlSourceRec& record, int voice, float samplesPerMs) {
  play.headB = play.headA;
  StartGrainClock(play.clock, in[3], in[4], samplesPerMs);
  const float at = SegmentStart(play, in[1]);
  PlaceHead(play.headA, ClampFinite(static_cast<double>(at) * play.framesPerMs, 0.0,
                                    static_cast<double>(play.end)));
  play.headA.speed = s[kPitch];
  Emit(record, kPositionOutput, voice, at);
}

// Moves a shuttle head; it wraps within the sample.
void MoveShuttleHead(TGrainHead& head, float frequency, float unit, int64_t end) {
  MoveHead(head, (head.speed + frequency) * unit);
  if (head.position >= end) {
    head.position = 0;
  } else if (head.position < 0) {
    head.position = end - 1;
  }
}

template <TInterp form>
float ReadHead(const TSampleVoice& play, const TGrainHead& head) {
  return ReadSample<form>(play.sample, head.position, head.fraction);
}

// "Shuttle8": head A's outputs and gains from "Pan" p: outputs n and n + 1 (mod 8), n the
// whole part of p (at least 0); gains A (1 - h²) and A (1 - (1 - h)²), h = p less its whole
// part (not limited).
void SetShuttle8Outputs(TSampleVoice& play, float amplitude, float pan) {
  const float p = ClampFinite(pan, -kMaxHeadStep, kMaxHeadStep);
  const float whole = std::trunc(p);
  const int n = whole < 0.0f ? 0 : static_cast<int>(std::fmod(whole, 8.0f));
  const float h = p - whole;
  TGrainHead& a = play.headA;
  a.output1 = n % 8;
  a.output2 = (n + 1) % 8;
  a.gainLeft = amplitude * (1.0f - h * h);
  a.gainRight = amplitude * (1.0f - (1.0f - h) * (1.0f - h));
  if (play.headB.output1 < 0) {  // the first segment: head B has no outputs yet
    play.headB.output1 = a.output1;
    play.headB.output2 = a.output2;
  }
}

}  // namespace

std::span<const RoutineSlotUse> SamplerSlotUse() {
  return kSamplerSlotUse;
}

// --- Sampler, Sampler FM, Sampler Loop, Scrub -------------------------------------------------

template <TInterp form>
void SamplerRoutine(TEngineCore& engine) {
  const float T = engine.rates.T;
  ForEachPlayer<130>(engine, [T](const TVoiceInputs& in, const TVoiceState& s, TSampleVoice& play,
                                 int) { PlayOne<form>(play, s, in[0], 0.0f, T); });
}

template <TInterp form>
void SamplerFmRoutine(TEngineCore& engine) {
  const float T = engine.rates.T;
  ForEachPlayer<131>(engine, [T](const TVoiceInputs& in, const TVoiceState& s, TSampleVoice& play,
                                 int) { PlayOne<form>(play, s, in[0], in[1], T); });
}

template <TInterp form, bool loopedWaveform>
void SamplerLoopRoutine(TEngineCore& engine) {
  const float T = engine.rates.T;
  ForEachPlayer<135>(engine,
                     [T](const TVoiceInputs& in, const TVoiceState& s, TSampleVoice& play, int) {
                       PlayLoop<form, loopedWaveform>(play, s, in[0], in[1], T);
                     });
}

template <TInterp form>
void ScrubRoutine(TEngineCore& engine) {
  ForEachPlayer<136>(engine,
                     [](const TVoiceInputs& in, const TVoiceState& s, TSampleVoice& play, int) {
                       // Limited in double before it becomes a position: at least 0, at most the
                       // last frame.
                       const double at = ClampFinite(static_cast<double>(in[1]) * play.framesPerMs,
                                                     0.0, static_cast<double>(play.end - 1));
                       const double whole = std::floor(at);
                       play.position = static_cast<int64_t>(whole);
                       play.fraction = static_cast<float>(at - whole);
                       s[kLeft] = s[kRight] = in[0] * ReadAt<form>(play);
                     });
}

// --- Shuttle, Shuttle8 -------------------------------------------------------------------------

template <TInterp form>
void ShuttleRoutine(TEngineCore& engine) {
  const TEntry current = TEntry::Current(engine);
  CtrlSourceRec& record = current.Record();
  const float T = engine.rates.T;
  const float samplesPerMs = engine.rates.samplesPerMs;
  ForEachPlayer<137>(
      engine, [&](const TVoiceInputs& in, const TVoiceState& s, TSampleVoice& play, int v) {
        const float unit = play.factor * T;
        if (StepGrainClock(play.clock)) {
          StartSegment(play, in, s, record, v, samplesPerMs);
          SetPanGains(play.headA, in[0], in[5]);
        }
        MoveShuttleHead(play.headA, in[2], unit, play.end);
        const float sampleA = ReadHead<form>(play, play.headA);
        const float phase = play.clock.phase;
        if (phase > 1.0f) {
          s[kLeft] = play.headA.gainLeft * sampleA;
          s[kRight] = play.headA.gainRight * sampleA;
          return;
        }
        MoveShuttleHead(play.headB, in[2], unit, play.end);
        const TGrainMix mix =
            MixGrains(play.headA, sampleA, play.headB, ReadHead<form>(play, play.headB), phase);
        s[kLeft] = mix.left;
        s[kRight] = mix.right;
      });
}

void Shuttle8Routine(TEngineCore& engine) {
  const TEntry entry = TEntry::Current(engine);
  CtrlSourceRec& record = entry.Record();
  const float T = engine.rates.T;
  const float samplesPerMs = engine.rates.samplesPerMs;
  const int voices = entry.Voices();
  constexpr int slot = VoiceSlotOfKind(kIndexShuttle8);
  for (int v = 0; v < voices; ++v) {
    TSampleVoice* play = PlayingVoice(entry, v, slot);
    if (!play) continue;  // outputs keep their values
    const TVoiceInputs in = entry.Inputs(v);
    const TVoiceState s = entry.State(v);
    const float unit = play->factor * T;
    if (StepGrainClock(play->clock)) {
      StartSegment(*play, in, s, record, v, samplesPerMs);
      SetShuttle8Outputs(*play, in[0], in[5]);
    }
    const TGrainHead& a = play->headA;
    const TGrainHead& b = play->headB;
    MoveShuttleHead(play->headA, in[2], unit, play->end);
    const float sampleA = ReadHead<TInterp::kLinear>(*play, a);
    const float phase = play->clock.phase;
    if (phase > 1.0f) {
      s[kShuttleOutputs + a.output1] = a.gainLeft * sampleA;
      s[kShuttleOutputs + a.output2] = a.gainRight * sampleA;
      continue;
    }
    MoveShuttleHead(play->headB, in[2], unit, play->end);
    const float q = phase * sampleA;
    const float r = (1.0f - phase) * ReadHead<TInterp::kLinear>(*play, b);
    // Outputs both heads address get the sum.
    s[kShuttleOutputs + b.output1] = 0.0f;
    s[kShuttleOutputs + b.output2] = 0.0f;
    s[kShuttleOutputs + a.output1] = q * a.gainLeft;
    s[kShuttleOutputs + a.output2] = q * a.gainRight;
    s[kShuttleOutputs + b.output1] += b.gainLeft * r;
    s[kShuttleOutputs + b.output2] += b.gainRight * r;
  }
}

// --- BeatLoop ------------------------------------------------------------------------------

void BeatLoopRoutine(TEngineCore& engine) {
  const TEntry entry = TEntry::Current(engine);
  const TVoiceInputs in = entry.Inputs(0);
  const TVoiceState s = entry.State(0);
  auto* loop =
      VoiceRecord<TBeatLoopVoice>(engine, BufferSlots(entry, 0), VoiceSlotOfKind(kIndexBeatLoop));
  const float left = in[0];
  const float right = in[1];
  if (!loop || !loop->ring) {
    s[kLeft] = left;
    s[kRight] = right;
    return;
  }
  if (!loop->frozen) {
    s[kLeft] = left;
    s[kRight] = right;
    loop->ring[2 * loop->next] = left;
    loop->ring[2 * loop->next + 1] = right;
    if (++loop->next == loop->frames) loop->next = 0;
    return;
  }
  int64_t at = loop->loopFirst + loop->played;
  if (at >= loop->frames) at -= loop->frames;
  s[kLeft] = loop->ring[2 * at];
  s[kRight] = loop->ring[2 * at + 1];
  if (++loop->played == loop->loopLength) loop->played = 0;
}

// --- Events ------------------------------------------------------------------------------------

AudioRoutine SampleRoutineOf(int kind, int mode, bool loopedWaveform) {
  if (mode < 0 || mode > 2) return nullptr;
  using Forms = AudioRoutine[3];
  static constexpr Forms sampler = {&SamplerRoutine<TInterp::kNone>,
                                    &SamplerRoutine<TInterp::kLinear>,
                                    &SamplerRoutine<TInterp::kCubic>};
  static constexpr Forms samplerFm = {&SamplerFmRoutine<TInterp::kNone>,
                                      &SamplerFmRoutine<TInterp::kLinear>,
                                      &SamplerFmRoutine<TInterp::kCubic>};
  static constexpr Forms samplerLoop = {&SamplerLoopRoutine<TInterp::kNone, false>,
                                        &SamplerLoopRoutine<TInterp::kLinear, false>,
                                        &SamplerLoopRoutine<TInterp::kCubic, false>};
  static constexpr Forms samplerLoopWaveform = {&SamplerLoopRoutine<TInterp::kNone, true>,
                                                &SamplerLoopRoutine<TInterp::kLinear, true>,
                                                &SamplerLoopRoutine<TInterp::kCubic, true>};
  static constexpr Forms scrub = {&ScrubRoutine<TInterp::kNone>, &ScrubRoutine<TInterp::kLinear>,
                                  &ScrubRoutine<TInterp::kCubic>};
  static constexpr Forms shuttle = {&ShuttleRoutine<TInterp::kNone>,
                                    &ShuttleRoutine<TInterp::kLinear>,
                                    &ShuttleRoutine<TInterp::kCubic>};
  switch (kind) {
    case kIndexSampler:
      return sampler[mode];
    case kIndexSamplerFm:
      return samplerFm[mode];
    case kIndexSamplerLoop:
      return loopedWaveform ? samplerLoopWaveform[mode] : samplerLoop[mode];
    case kIndexScrub:
      return scrub[mode];
    case kIndexShuttle:
      return shuttle[mode];
    default:
      return nullptr;
  }
}

void TriggerSample(TSampleVoice& s) {
  if (!s.loaded || s.end <= 0) return;
  s.fraction = 0.0f;
  s.position = s.reverse ? s.end - 1 : 0;
  s.speed = s.reverse ? -1.0f : 1.0f;
  s.inLoop = false;
}

void TriggerSampleAt(TSampleVoice& s, float ms) {
  if (!s.loaded || s.end <= 0) return;
  const double at =
      ClampFinite(static_cast<double>(ms) * s.framesPerMs, 0.0, static_cast<double>(s.end - 1));
  s.position = static_cast<int64_t>(at);
  s.fraction = static_cast<float>(at - std::floor(at));
  s.speed = s.reverse ? -1.0f : 1.0f;
  s.inLoop = false;
}

void TriggerLoopSampleAt(TSampleVoice& s, float ms) {
  if (!s.loaded || s.end <= 0) return;
  const TBounds bounds = s.loopOn ? LoopBounds(s) : TBounds{0, s.end};
  double at =
      ClampFinite(static_cast<double>(ms) * s.framesPerMs, -1.0, static_cast<double>(s.end));
  if (s.reverse) {
    if (!s.loopOn && at < 0.0) at = static_cast<double>(s.end - 1);
  } else if (s.loopOn && at >= static_cast<double>(bounds.end)) {
    at = static_cast<double>(bounds.first);
  }
  at = std::clamp(at, 0.0, static_cast<double>(s.end - 1));
  s.position = static_cast<int64_t>(at);
  s.fraction = static_cast<float>(at - std::floor(at));
  s.speed = s.reverse ? -1.0f : 1.0f;
  s.inLoop = false;
}

int64_t LoopFrames(const TSampleVoice& s) {
  if (s.end <= 0) return 0;
  const TBounds b = LoopBounds(s);
  return b.end - b.first;
}

void SetSampleLoop(TSampleVoice& s, float startMs, float lengthMs) {
  s.loopStartMs = startMs;
  s.loopLengthMs = lengthMs;
  const double end = static_cast<double>(s.end);
  // Whole frames first: a loop limited by a start inside a frame would end a frame early.
  const double start =
      std::floor(ClampFinite(static_cast<double>(startMs) * s.framesPerMs, 0.0, end));
  const double length =
      ClampFinite(static_cast<double>(lengthMs) * s.framesPerMs, 0.0, end - start);
  s.pendingLoopStart = static_cast<int64_t>(start);
  s.pendingLoopLength = static_cast<int64_t>(length);
}

int64_t FreezeBeatLoop(TBeatLoopVoice& loop) {
  if (!loop.ring || loop.frames <= 0) return 0;
  int64_t length = kBeatLoopStart;
  while (length > loop.frames) length /= 2;
  int64_t first = loop.next - length;
  if (first < 0) first += loop.frames;
  loop.loopFirst = first;
  loop.loopLength = length;
  loop.played = 0;
  loop.frozen = true;
  return length;
}

template void SamplerRoutine<TInterp::kNone>(TEngineCore&);
template void SamplerRoutine<TInterp::kLinear>(TEngineCore&);
template void SamplerRoutine<TInterp::kCubic>(TEngineCore&);
template void SamplerFmRoutine<TInterp::kNone>(TEngineCore&);
template void SamplerFmRoutine<TInterp::kLinear>(TEngineCore&);
template void SamplerFmRoutine<TInterp::kCubic>(TEngineCore&);
template void SamplerLoopRoutine<TInterp::kNone, false>(TEngineCore&);
template void SamplerLoopRoutine<TInterp::kLinear, false>(TEngineCore&);
template void SamplerLoopRoutine<TInterp::kCubic, false>(TEngineCore&);
template void SamplerLoopRoutine<TInterp::kNone, true>(TEngineCore&);
template void SamplerLoopRoutine<TInterp::kLinear, true>(TEngineCore&);
template void SamplerLoopRoutine<TInterp::kCubic, true>(TEngineCore&);
template void ScrubRoutine<TInterp::kNone>(TEngineCore&);
template void ScrubRoutine<TInterp::kLinear>(TEngineCore&);
template void ScrubRoutine<TInterp::kCubic>(TEngineCore&);
template void ShuttleRoutine<TInterp::kNone>(TEngineCore&);
template void ShuttleRoutine<TInterp::kLinear>(TEngineCore&);
template void ShuttleRoutine<TInterp::kCubic>(TEngineCore&);

// --- Setters ---

namespace {

// Largest time in ms handed to the buffers (about eleven days): keeps every value finite.
constexpr float kMaxMs = 1.0e9f;

float FiniteMs(float ms) {
  return Limit(ms, -kMaxMs, kMaxMs);
}

IBufferEvents& BuffersOf(const CtrlSourceRec& r) {
  return *CoreOf(r).events.buffers;
}

// Audio input 2 of "Sampler FM" and "Sampler Loop": the start in ms.
constexpr int kStartInput = 2;

// A trigger acts when it is above 0 and no stored value replays.
bool Triggers(const CtrlSourceRec& r, int voice, float value) {
  return StateOf(r, voice) && !IsReplaying(r) && IsPositive(value);
}

}  // namespace

void SamplerTrigger(CtrlSourceRec* r, int voice, float value) noexcept {
  if (Triggers(*r, voice, value)) BuffersOf(*r).StartSample(*r, voice);
}

void SamplerFmTrigger(CtrlSourceRec* r, int voice, float value) noexcept {
  if (!Triggers(*r, voice, value)) return;
  BuffersOf(*r).StartSampleAt(*r, voice, FiniteMs(InputOf(*r, voice, kStartInput)));
}

void SamplerLoopTrigger(CtrlSourceRec* r, int voice, float value) noexcept {
  if (!Triggers(*r, voice, value)) return;
  BuffersOf(*r).StartLoopSampleAt(*r, voice, FiniteMs(InputOf(*r, voice, kStartInput)));
}

void SamplerLoopStart(CtrlSourceRec* r, int voice, float ms) noexcept {
  if (StateOf(*r, voice)) BuffersOf(*r).SetLoopStart(*r, voice, FiniteMs(ms));
}

void SamplerLoopLength(CtrlSourceRec* r, int voice, float ms) noexcept {
  if (StateOf(*r, voice)) BuffersOf(*r).SetLoopLength(*r, voice, FiniteMs(ms));
}

// "Freeze": a replayed "off" lets the input through again (the control was released while the
// module was outside the engine); a replayed "on" keeps the loop the buffer kept, rather than
// capturing a new one from a ring that heard nothing meanwhile.
void BeatLoopFreeze(CtrlSourceRec* r, int, float value) noexcept {
  const bool on = IsPositive(value);
  if (StateOf(*r, 0) && !(on && IsReplaying(*r))) BuffersOf(*r).SetFreeze(*r, on);
}

void SamplePitchHz(CtrlSourceRec* r, int voice, float pitch) noexcept {
  if (const TVoiceState s = StateOf(*r, voice)) s[kPitch] = PitchToHz(*r, pitch);
}
