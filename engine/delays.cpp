// The delay family: routines, setters and footprints, over the state words named in delays.h
// and the input slots of engine/buffer_events.h.
#include "engine/delays.h"

#include <algorithm>
#include <cstddef>

#include "engine/buffer_events.h"
#include "engine/buffers_voices.h"
#include "engine/setter_access.h"
#include "model/pcm16.h"

using namespace delay_words;

namespace {

// "Mod. Delay" reads its delay time ("Dly") in slot 0, where the other delays keep their read
// position.
constexpr int kModDelayTimeSlot = kDelayRead;

constexpr RoutineSlotUse kDelaySlotUse[] = {
    {kIndexStaticDelay, kOut, kDelayWrite},          // "Static Delay"
    {kIndexModDelay, kOut, kDelayWrite},             // "Mod. Delay"
    {kIndexDiffuserDelay, kDiffusion, kDelayWrite},  // "Diffuser Delay"
    {kIndexTapedeck1, kTapeOut, kTapeIn},            // "Tapedeck 1"
    {kIndexTapedeck2, kTapeOutRight, kTapeIn + 1},   // "Tapedeck 2"
};

// The largest sample a tape records: just below 1.0, so that 1.0 records as 32767.
constexpr float kTapeCeiling = 0.999969482f;

// The ring of one voice of a delay kind, as its slots hold it.
struct TLine {
  float* start;
  float* end;
  bool IsEmpty() const { return !(start < end); }
  int64_t Length() const { return end - start; }
  // The place `p` after stepping one on, wrapped at the end.
  float* Next(float* p) const { return p + 1 == end ? start : p + 1; }
  // The place `back` (1 .. Length()) before `p`.
  float* Back(float* p, int64_t back) const {
    float* q = p - back;
    return q < start ? q + Length() : q;
  }
};

TLine LineOf(float* const* slots) {
  return {slots[kDelayStart], slots[kDelayEnd]};
}

// Runs voiceStep(slots, line, state) for every voice of the current entry whose line holds
// memory; a voice without one outputs 0.
template <typename VoiceStep>
void ForEachLine(TEngineCore& engine, VoiceStep voiceStep) {
  const TEntry entry = TEntry::Current(engine);
  const int voices = entry.Voices();
  for (int v = 0; v < voices; ++v) {
    float** slots = BufferSlots(entry, v);
    const TVoiceState s = entry.State(v);
    const TLine line = LineOf(slots);
    if (line.IsEmpty()) {
      s[kOut] = 0.0f;
    } else {
      voiceStep(slots, line, s);
    }
  }
}

// Writes `in` at the write position and steps it on.
void WriteLine(float** slots, const TLine& line, float in) {
  float* write = slots[kDelayWrite];
  *write = in;
  slots[kDelayWrite] = line.Next(write);
}

// "Mod. Delay": c = "Dly" in samples; the line holds n samples, the newest just before the
// write position and the oldest at it.
template <bool interpolate>
void ModDelay(TEngineCore& engine) {
  const float samplesPerMs = engine.rates.samplesPerMs;
  ForEachLine(engine, [samplesPerMs](float** slots, const TLine& line, const TVoiceState& s) {
    const float c = *slots[kModDelayTimeSlot] * samplesPerMs;
    const float in = *slots[kDelayIn];
    const int64_t n = line.Length();
    float* write = slots[kDelayWrite];
    float out;
    if (c > static_cast<float>(n)) {
      out = *write;  // the oldest sample
    } else if (!(c >= 1.0f)) {
      // Less than one sample back (NaN too): the newest sample. Blending in the sample at
      // the write position would mix in the oldest one.
      out = *line.Back(write, 1);
    } else {
      const int64_t whole = std::min(static_cast<int64_t>(c), n);
      const float* p = line.Back(write, whole);
      if constexpr (interpolate) {
        const float* q = p == line.start ? line.end - 1 : p - 1;
        out = *p + (*q - *p) * (c - static_cast<float>(whole));
      } else {
        out = *p;
      }
    }
    s[kOut] = out;
    WriteLine(slots, line, in);
  });
}

// A tape sample: the input limited to -1 .. just below 1.0 (NaN gives 0).
float TapeInput(float x) {
  return ClampFinite(x, -1.0f, kTapeCeiling);
}

// One frame of a tape of `channels` 16-bit samples per frame; `x` holds the limited inputs,
// `out` receives the outputs.
template <int channels>
void RunTape(float** slots, bool loop, const float (&x)[channels], float (&out)[channels]) {
  const char* end = reinterpret_cast<const char*>(slots[kTapeEnd]);
  if (auto* record = reinterpret_cast<int16_t*>(slots[kTapeRecord])) {
    for (int c = 0; c < channels; ++c) record[c] = FloatToPcm16(x[c]);
    record += channels;
    if (reinterpret_cast<const char*>(record) >= end) {
      slots[kTapeRecordedEnd] = reinterpret_cast<float*>(record);  // full: recording stops
      record = nullptr;
    }
    slots[kTapeRecord] = reinterpret_cast<float*>(record);
  }
  auto* play = reinterpret_cast<const int16_t*>(slots[kTapePlay]);
  const char* recorded = reinterpret_cast<const char*>(slots[kTapeRecordedEnd]);
  if (!play || !recorded) {
    slots[kTapePlay] = nullptr;
    for (int c = 0; c < channels; ++c) out[c] = x[c];  // the input is heard
    return;
  }
  for (int c = 0; c < channels; ++c) out[c] = Pcm16ToFloat(play[c]);
  play += channels;
  if (reinterpret_cast<const char*>(play) >= recorded) {
    play = loop ? reinterpret_cast<const int16_t*>(slots[kTapeStart]) : nullptr;
  }
  slots[kTapePlay] = reinterpret_cast<float*>(const_cast<int16_t*>(play));
}

}  // namespace

std::span<const RoutineSlotUse> DelaySlotUse() {
  return kDelaySlotUse;
}

AudioRoutine ModDelayRoutineOf(int mode) {
  switch (mode) {
    case 0:
      return &ModDelayStepRoutine;
    case 1:
      return &ModDelayRoutine;
    default:
      return nullptr;
  }
}

void StaticDelayRoutine(TEngineCore& engine) {
  ForEachLine(engine, [](float** slots, const TLine& line, const TVoiceState& s) {
    const float in = *slots[kDelayIn];
    float* read = slots[kDelayRead];
    s[kOut] = *read;
    slots[kDelayRead] = line.Next(read);
    WriteLine(slots, line, in);
  });
}

void DiffuserDelayRoutine(TEngineCore& engine) {
  ForEachLine(engine, [](float** slots, const TLine& line, const TVoiceState& s) {
    const float in = *slots[kDelayIn];
    const float a = s[kDiffusion];
    float* read = slots[kDelayRead];
    const float d = *read;
    const float b = in - d * a;
    s[kOut] = d + a * b;
    slots[kDelayRead] = line.Next(read);
    // What the line holds comes back into b: a NaN or infinite value written there would
    // circle in the line for good.
    WriteLine(slots, line, Finite(b));
  });
}

void ModDelayRoutine(TEngineCore& engine) {
  ModDelay<true>(engine);
}

void ModDelayStepRoutine(TEngineCore& engine) {
  ModDelay<false>(engine);
}

void Tapedeck1Routine(TEngineCore& engine) {
  const TEntry entry = TEntry::Current(engine);
  float** slots = BufferSlots(entry, 0);
  const TVoiceState s = entry.State(0);
  const float x[1] = {TapeInput(*slots[kTapeIn])};
  float out[1];
  RunTape<1>(slots, s[kTapeLoop] != 0.0f, x, out);
  s[kTapeOut] = out[0];
}

void Tapedeck2Routine(TEngineCore& engine) {
  const TEntry entry = TEntry::Current(engine);
  float** slots = BufferSlots(entry, 0);
  const TVoiceState s = entry.State(0);
  const float x[2] = {TapeInput(*slots[kTapeIn]), TapeInput(*slots[kTapeIn + 1])};
  float out[2];
  RunTape<2>(slots, s[kTapeLoop] != 0.0f, x, out);
  s[kTapeOut] = out[0];
  s[kTapeOutRight] = out[1];
}

// --- Setters ---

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
  if (const TVoiceState s = StateOf(*r, voice)) s[kDiffusion] = Limit(a, -1.0f, 1.0f);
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

// "Loop": the loop flag.
void TapeLoop(CtrlSourceRec* r, int, float value) noexcept {
  if (const TVoiceState s = StateOf(*r, 0)) s[kTapeLoop] = IsPositive(value) ? 1.0f : 0.0f;
}
