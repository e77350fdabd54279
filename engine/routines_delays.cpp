// The delay, tape and grain-delay routines, and the "Test Module" envelope.
//
// Every line is a ring of floats from its start up to (not including) its end; the routines
// step the pointers in their slots and wrap them at the end. A voice whose slots hold no line
// (end not after start) outputs silence.
#include "engine/routines_delays.h"

#include <algorithm>

#include "engine/buffer_events.h"
#include "engine/event_dispatch.h"
#include "engine/routine_helpers.h"
#include "engine/routines_grains.h"
#include "model/pcm16.h"

namespace {

constexpr RoutineSlotUse kTestModuleSlotUse[] = {
    {kIndexTestModule, 9, -1},  // "Test Module"
};

constexpr RoutineSlotUse kDelaySlotUse[] = {
    {kIndexStaticDelay, 0, 4},    // "Static Delay"
    {kIndexModDelay, 0, 4},       // "Mod. Delay"
    {kIndexDiffuserDelay, 1, 4},  // "Diffuser Delay"
    {kIndexTapedeck1, 1, 5},      // "Tapedeck 1"
    {kIndexTapedeck2, 2, 6},      // "Tapedeck 2"
    {kIndexGrainDelay, 10, 7},    // "GrainDelay"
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

// Runs voiceStep(slots, state) for every voice of the current entry.
template <typename VoiceStep>
void ForEachLine(TEngineCore& engine, VoiceStep voiceStep) {
  const TEntry entry = TEntry::Current(engine);
  const int voices = entry.Voices();
  for (int v = 0; v < voices; ++v) voiceStep(BufferSlots(entry, v), entry.State(v));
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
  ForEachLine(engine, [samplesPerMs](float** slots, const TVoiceState& s) {
    const TLine line = LineOf(slots);
    if (line.IsEmpty()) {
      s[0] = 0.0f;
      return;
    }
    const float c = *slots[0] * samplesPerMs;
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
    s[0] = out;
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

// "GrainDelay" speeds are pitches in Hz: 440 Hz replays at the speed of the input.
constexpr float kUnitPitch = 1.0f / 440.0f;

// Moves a GrainDelay head and keeps it within what the ring holds. A head that passes the
// newest sample (the frame before the write counter) stops on it and turns back, since beyond
// it the ring holds its oldest sample. One that falls behind the oldest sample the ring still
// holds (frame 0 until the ring has filled) stops there: further back the ring already holds
// newer input, which a backward grain would otherwise play in the middle of its run. Called
// after this frame's write, so the newest sample is the input just written.
void MoveGrainHead(TGrainHead& head, float frequency, float unit, const TGrainDelayVoice& g) {
  MoveHead(head, (head.speed + frequency) * unit * head.direction);
  const int64_t newest = g.written - 1;
  const int64_t oldest = std::max<int64_t>(g.written - 1 - static_cast<int64_t>(g.mask), 0);
  if (head.position > newest || (head.position == newest && head.fraction > 0.0f)) {
    head.position = newest;
    head.fraction = 0.0f;
    head.direction = -g.directionSetting;
  } else if (head.position < oldest || (head.position == oldest && head.fraction < 0.0f)) {
    head.position = oldest;
    head.fraction = 0.0f;
  }
}

float ReadRing(const TGrainDelayVoice& g, const TGrainHead& head) {
  const uint64_t i = static_cast<uint64_t>(head.position);
  const float x0 = g.ring[i & g.mask];
  return x0 + head.fraction * (g.ring[(i + 1) & g.mask] - x0);
}

// Starts a grain on head A (after head B took over the old one). `in` are the voice's inputs.
void StartDelayGrain(TGrainDelayVoice& g, const TVoiceInputs& in, float pitch,
                     const EngineRateBlock& rates, float unit) {
  g.headB = g.headA;
  const float samples = StartGrainClock(g.clock, in[3], in[4], rates.samplesPerMs);
  double back = static_cast<double>(in[1]) * rates.samplesPerMs + 1.0;
  // A head faster than the writing would overtake it within the grain: start further back.
  const double speed = static_cast<double>(pitch) * unit * g.directionSetting;
  if (speed > 1.0) back += 2.0 * samples * (speed - 1.0);
  // Limited in double before it becomes a position (NaN gives 0, then the oldest frame the
  // ring still holds); never older than what the ring holds.
  const double written = static_cast<double>(g.written);
  const double oldest = std::max(0.0, written - static_cast<double>(g.mask));
  PlaceHead(g.headA, ClampFinite(written - back, oldest, written));
  g.headA.speed = pitch;
  g.headA.direction = g.directionSetting;
  SetPanGains(g.headA, in[0], in[5]);
}

}  // namespace

std::span<const RoutineSlotUse> TestModuleSlotUse() {
  return kTestModuleSlotUse;
}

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
  ForEachLine(engine, [](float** slots, const TVoiceState& s) {
    const TLine line = LineOf(slots);
    if (line.IsEmpty()) {
      s[0] = 0.0f;
      return;
    }
    const float in = *slots[kDelayIn];
    float* read = slots[kDelayRead];
    s[0] = *read;
    slots[kDelayRead] = line.Next(read);
    WriteLine(slots, line, in);
  });
}

void DiffuserDelayRoutine(TEngineCore& engine) {
  ForEachLine(engine, [](float** slots, const TVoiceState& s) {
    const TLine line = LineOf(slots);
    if (line.IsEmpty()) {
      s[0] = 0.0f;
      return;
    }
    const float in = *slots[kDelayIn];
    const float a = s[1];
    float* read = slots[kDelayRead];
    const float d = *read;
    const float b = in - d * a;
    s[0] = d + a * b;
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
  const float x[1] = {TapeInput(*slots[5])};
  float out[1];
  RunTape<1>(slots, s[0] != 0.0f, x, out);
  s[1] = out[0];
}

void Tapedeck2Routine(TEngineCore& engine) {
  const TEntry entry = TEntry::Current(engine);
  float** slots = BufferSlots(entry, 0);
  const TVoiceState s = entry.State(0);
  const float x[2] = {TapeInput(*slots[5]), TapeInput(*slots[6])};
  float out[2];
  RunTape<2>(slots, s[0] != 0.0f, x, out);
  s[1] = out[0];
  s[2] = out[1];
}

void GrainDelayRoutine(TEngineCore& engine) {
  const TEntry entry = TEntry::Current(engine);
  const EngineRateBlock& rates = entry.Rates();
  const float unit = rates.rate * rates.T * kUnitPitch;
  const int slot = VoiceSlotOfKind(169);
  const int voices = entry.Voices();
  for (int v = 0; v < voices; ++v) {
    const TVoiceInputs in = entry.Inputs(v);
    const TVoiceState s = entry.State(v);
    TGrainDelayVoice* g = VoiceRecord<TGrainDelayVoice>(engine, BufferSlots(entry, v), slot);
    if (!g || !g->ring) {
      s[2] = s[3] = 0.0f;
      continue;
    }
    const float frequency = in[2];
    const float input = in[6];
    if (StepGrainClock(g->clock)) {
      StartDelayGrain(*g, in, s[kSamplePitchWord], rates, unit);
      Emit(entry.Record(), 0, v, in[1]);  // the delay of the new grain, in ms
    }
    g->ring[static_cast<uint64_t>(g->written) & g->mask] = input;
    ++g->written;
    MoveGrainHead(g->headA, frequency, unit, *g);
    const float sampleA = ReadRing(*g, g->headA);
    const float phase = g->clock.phase;
    if (phase > 1.0f) {
      s[2] = g->headA.gainLeft * sampleA;
      s[3] = g->headA.gainRight * sampleA;
      continue;
    }
    MoveGrainHead(g->headB, frequency, unit, *g);
    const TGrainMix mix = MixGrains(g->headA, sampleA, g->headB, ReadRing(*g, g->headB), phase);
    s[2] = mix.left;
    s[3] = mix.right;
  }
}

// State words as the envelope setters keep them: s0 level, s1 decay and s2 release factor,
// s5 sustain level, s6 peak, s7 attack step, s8 the decaying part above the sustain level,
// s9 the phase (negative release, positive attack, 0 decay).
void TestModuleRoutine(TEngineCore& engine) {
  ForEachVoiceState(engine, [](const TVoiceState& s) {
    const float phase = s[9];
    if (phase < 0.0f) {
      s[0] = (s[0] + kDecayBias) * s[2];
    } else if (phase > 0.0f) {
      const float level = s[0] + s[7];
      if (level >= s[6]) {
        s[0] = s[6];
        s[9] = 0.0f;
      } else {
        s[0] = level;
      }
    } else {
      const float decaying = (s[8] + kDecayBias) * s[1];
      s[8] = decaying;
      s[0] = decaying + s[5];
    }
  });
}
