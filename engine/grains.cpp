// The grain family: the "GrainDelay" routine and its footprint, over the state words named in
// grains.h.
#include "engine/grains.h"

#include <algorithm>

#include "engine/event_dispatch.h"

using namespace grain_words;

namespace {

constexpr RoutineSlotUse kGrainSlotUse[] = {
    {kIndexGrainDelay, kPitch, VoiceSlotOfKind(kIndexGrainDelay)},  // "GrainDelay"
};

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

std::span<const RoutineSlotUse> GrainSlotUse() {
  return kGrainSlotUse;
}

void GrainDelayRoutine(TEngineCore& engine) {
  const TEntry entry = TEntry::Current(engine);
  const EngineRateBlock& rates = entry.Rates();
  const float unit = rates.rate * rates.T * kUnitPitch;
  const int slot = VoiceSlotOfKind(kIndexGrainDelay);
  const int voices = entry.Voices();
  for (int v = 0; v < voices; ++v) {
    const TVoiceInputs in = entry.Inputs(v);
    const TVoiceState s = entry.State(v);
    TGrainDelayVoice* g = VoiceRecord<TGrainDelayVoice>(engine, BufferSlots(entry, v), slot);
    if (!g || !g->ring) {
      s[kLeft] = s[kRight] = 0.0f;
      continue;
    }
    const float frequency = in[2];
    const float input = in[6];
    if (StepGrainClock(g->clock)) {
      StartDelayGrain(*g, in, s[kPitch], rates, unit);
      Emit(entry.Record(), 0, v, in[1]);  // the delay of the new grain, in ms
    }
    g->ring[static_cast<uint64_t>(g->written) & g->mask] = input;
    ++g->written;
    MoveGrainHead(g->headA, frequency, unit, *g);
    const float sampleA = ReadRing(*g, g->headA);
    const float phase = g->clock.phase;
    if (phase > 1.0f) {
      s[kLeft] = g->headA.gainLeft * sampleA;
      s[kRight] = g->headA.gainRight * sampleA;
      continue;
    }
    MoveGrainHead(g->headB, frequency, unit, *g);
    const TGrainMix mix = MixGrains(g->headA, sampleA, g->headB, ReadRing(*g, g->headB), phase);
    s[kLeft] = mix.left;
    s[kRight] = mix.right;
  }
}
