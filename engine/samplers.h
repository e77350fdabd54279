// The sampler family: the sample players and the loop kind ("Sampler", "Sampler FM",
// "Sampler Loop", "Scrub", "Shuttle", "Shuttle8" and "BeatLoop"); their state-word layout,
// audio routines, setters, the sample events the setters reach through IBufferEvents, and the
// rows they add to the routine and setter tables.
//
// Each reads its voice's TSampleVoice (or TBeatLoopVoice) from the slot its sample buffer laid
// (engine/buffers_voices.h); a voice whose record is not laid yet, or whose buffer has no
// memory, outputs silence. Positions are whole frames in 64 bits plus a float fraction; every
// float that becomes a position is limited first (NaN gives 0). The players read up to three
// frames past the last playable frame, which the sample's silent tail covers.
//
// "Scrub", "Sampler", "Sampler FM", "Sampler Loop" and "Shuttle" come in the three reading
// forms of TInterp; the kind table holds the linear one, and the buffer installs the form of
// the module's interpolation setting. "Shuttle8" reads linearly only.
//
// Routines: audio thread only (called by the tick for the current entry). Setters: any thread,
// engine lock held (engine/setters.h); triggers and the freeze start something, so they do
// nothing while stored values replay. Real-time safe.
#pragma once

#include <span>

#include "engine/buffers_voices.h"
#include "engine/routine_helpers.h"
#include "engine/setters.h"

// The state words of the sampler kinds; everything else is in the voice's TSampleVoice.
namespace sampler_words {
enum : int {
  kLength = 0,    // the sample length in ms ("Lng"), written by the buffer
  kPosition = 1,  // "Shuttle": the start of the latest segment ("Pos"), as sent
  kLeft = 2,      // the outputs: "Out" (both words), or "L" and "R"
  kRight = 3,
  kPitch = 10,           // the pitch in Hz, from "Pitch" (also "GrainDelay"'s)
  kHit = 18,             // "Sampler Loop": 1.0 while the loop plays ("Hit")
  kShuttleOutputs = 24,  // "Shuttle8": the outputs "Ot0" .. "Ot7"
};
}  // namespace sampler_words

// The footprints of the kinds in this file (checked with laid-out buffers).
std::span<const RoutineSlotUse> SamplerSlotUse();

// The routine of `kind` (130, 131, 135, 136, 137) for interpolation setting `mode` 0, 1, 2;
// null for another kind or setting (the routine in place stays). `loopedWaveform` picks the
// "Sampler Loop" form whose pitch follows the loop in use (one loop per period).
AudioRoutine SampleRoutineOf(int kind, int mode, bool loopedWaveform = false);

template <TInterp form>
void SamplerRoutine(TEngineCore& engine);  // "Sampler"
template <TInterp form>
void SamplerFmRoutine(TEngineCore& engine);  // "Sampler FM"
// "Sampler Loop"; with `loopedWaveform` the factor becomes the new loop's length whenever the
// loop in use changes at a turn.
template <TInterp form, bool loopedWaveform = false>
void SamplerLoopRoutine(TEngineCore& engine);
template <TInterp form>
void ScrubRoutine(TEngineCore& engine);  // "Scrub"
template <TInterp form>
void ShuttleRoutine(TEngineCore& engine);   // "Shuttle"
void Shuttle8Routine(TEngineCore& engine);  // "Shuttle8"
void BeatLoopRoutine(TEngineCore& engine);  // "BeatLoop"

// The sample events of the setters (IBufferEvents), on one voice's play state; `ms` values
// are finite. Engine lock held.
// "Sampler" trigger: from the start (from the last frame when the module plays backward).
void TriggerSample(TSampleVoice& voice);
// "Sampler FM" trigger: from `ms` into the sample.
void TriggerSampleAt(TSampleVoice& voice, float ms);
// "Sampler Loop" trigger: from `ms`, kept within the loop while it loops.
void TriggerLoopSampleAt(TSampleVoice& voice, float ms);
// The frames of the loop in use of "Sampler Loop": from its start (within the sample) for its
// length, to the sample's end when the length is 0 or reaches past it; 0 without a sample.
// A "Looped Waveform" plays one such loop per period: this is then its factor.
int64_t LoopFrames(const TSampleVoice& voice);
// "Sampler Loop" loop points in ms: limited to the sample; taken at the next turn.
void SetSampleLoop(TSampleVoice& voice, float startMs, float lengthMs);
// "BeatLoop" freeze: captures the loop (at most 10000 frames, halved until it fits) ending at
// the newest frame and returns its length in frames; 0 when it cannot (no memory).
int64_t FreezeBeatLoop(TBeatLoopVoice& voice);

// Setters.
void SamplePitchHz(CtrlSourceRec* r, int voice, float pitch) noexcept;
void SamplerTrigger(CtrlSourceRec* r, int voice, float value) noexcept;
void SamplerFmTrigger(CtrlSourceRec* r, int voice, float value) noexcept;
void SamplerLoopTrigger(CtrlSourceRec* r, int voice, float value) noexcept;
void SamplerLoopStart(CtrlSourceRec* r, int voice, float ms) noexcept;
void SamplerLoopLength(CtrlSourceRec* r, int voice, float ms) noexcept;
void BeatLoopFreeze(CtrlSourceRec* r, int voice, float value) noexcept;

// The routine of each kind of this family, for the routine table.
inline constexpr KindRoutineRow kSamplerRoutines[] = {
    {kIndexSampler, &SamplerRoutine<TInterp::kLinear>},
    {kIndexSamplerFm, &SamplerFmRoutine<TInterp::kLinear>},
    {kIndexSamplerLoop, &SamplerLoopRoutine<TInterp::kLinear>},
    {kIndexScrub, &ScrubRoutine<TInterp::kLinear>},
    {kIndexShuttle, &ShuttleRoutine<TInterp::kLinear>},
    {kIndexShuttle8, &Shuttle8Routine},
    {kIndexBeatLoop, &BeatLoopRoutine},
};

// The setter of each setter number of this family, for the setter table.
inline constexpr SetterRow kSamplerSetters[] = {
    {kSetSamplePitchHz, &SamplePitchHz},         {kSetSamplerTrigger, &SamplerTrigger},
    {kSetSamplerFmTrigger, &SamplerFmTrigger},   {kSetSamplerLoopStart, &SamplerLoopStart},
    {kSetSamplerLoopLength, &SamplerLoopLength}, {kSetSamplerLoopTrigger, &SamplerLoopTrigger},
    {kSetBeatLoopFreeze, &BeatLoopFreeze},
};
