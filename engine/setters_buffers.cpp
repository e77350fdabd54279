// Event routines of the kinds with sample memory: delay time and diffusion of the delays,
// tape transport and loop, sampler triggers and loop points, and the BeatLoop freeze.
//
// Delay lines and tapes are reached through the entry's input slots (engine/buffer_events.h);
// sample players and the BeatLoop through the engine's buffer seam. Transport, triggers and
// the freeze start or stop something, so they do nothing while stored values replay.
#include <cstddef>

#include "engine/buffer_events.h"
#include "engine/buffers_voices.h"
#include "engine/setter_access.h"
#include "engine/setters.h"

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

// "Static Delay", "Diffuser Delay": the read position trails the write position by the delay
// (at least one sample), wrapped into the ring. A delay longer than the ring is the whole
// ring: the read position stands at the write position. A ring that is not laid out yet
// (no length) is left alone.
void DelayTime(CtrlSourceRec* r, int voice, float ms) noexcept {
  float** slots = InputSlots(*r, voice);
  if (!slots) return;
  float* const start = slots[kDelayStart];
  float* const end = slots[kDelayEnd];
  float* const write = slots[kDelayWrite];
  if (!start || !end || !write || end <= start || write < start || write >= end) return;
  const std::ptrdiff_t length = end - start;
  // Whole samples, limited in float before the conversion (NaN gives the shortest delay).
  const float samples = Limit(ms * RatesOf(*r).samplesPerMs, 1.0f, static_cast<float>(length));
  std::ptrdiff_t delay = static_cast<std::ptrdiff_t>(samples);
  if (delay > length) delay = length;  // a length above 2^24 may round up as a float
  const std::ptrdiff_t back = (write - start) - delay;
  slots[kDelayRead] = back >= 0 ? start + back : start + back + length;
}

void DelayDiffusion(CtrlSourceRec* r, int voice, float a) noexcept {
  if (const TVoiceState s = StateOf(*r, voice)) s[1] = Limit(a, -1.0f, 1.0f);
}

// "Rec": above 0 starts recording from the tape start (the old recording and any playback
// end) and counts the start in the entry's seed word; 0 or less ends a recording, which then
// reaches up to where it stopped.
void TapeRecord(CtrlSourceRec* r, int, float value) noexcept {
  float** slots = InputSlots(*r, 0);
  if (!slots || IsReplaying(*r)) return;
  float* const start = slots[kTapeStart];
  if (!start || slots[kTapeEnd] <= start) return;  // no tape memory yet
  const bool recording = slots[kTapeRecord] != nullptr;
  if (IsPositive(value)) {
    if (recording) return;
    slots[kTapeRecordedEnd] = nullptr;
    slots[kTapePlay] = nullptr;
    slots[kTapeRecord] = start;
    ++CoreOf(*r).list.noiseSeed[r->entry];
  } else if (recording) {
    slots[kTapeRecordedEnd] = slots[kTapeRecord];
    slots[kTapeRecord] = nullptr;
  }
}

// "Play": above 0 plays from the tape start when something is recorded; 0 or less stops.
void TapePlay(CtrlSourceRec* r, int, float value) noexcept {
  float** slots = InputSlots(*r, 0);
  if (!slots || IsReplaying(*r)) return;
  float* const start = slots[kTapeStart];
  if (!start || slots[kTapeEnd] <= start) return;
  if (!IsPositive(value)) {
    slots[kTapePlay] = nullptr;
  } else if (const float* recorded = slots[kTapeRecordedEnd]; recorded && recorded > start) {
    slots[kTapePlay] = start;
  }
}

// "Loop": the loop flag in state[0].
void TapeLoop(CtrlSourceRec* r, int, float value) noexcept {
  if (const TVoiceState s = StateOf(*r, 0)) s[0] = IsPositive(value) ? 1.0f : 0.0f;
}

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
  if (const TVoiceState s = StateOf(*r, voice)) s[kSamplePitchWord] = PitchToHz(*r, pitch);
}
