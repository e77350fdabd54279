// The event-processor family: setters over the state words named in event_processors.h.
#include "engine/event_processors.h"

#include <cmath>

#include "engine/display_values.h"
#include "engine/event_dispatch.h"
#include "engine/setter_access.h"

using namespace event_words;

namespace {

// a is the better choice than b: above it for the maximum, below it for the minimum.
template <bool Max>
bool Beats(float a, float b) {
  return Max ? a > b : a < b;
}

// The best value among the gated voices other than `except`; false when none is gated.
template <bool Max>
bool BestGated(const CtrlSourceRec& r, int except, float& best) {
  bool found = false;
  for (int v = 0; v < r.voices; ++v) {
    const TVoiceState s = StateOf(r, v);
    if (v == except || !s || s[kSelectGate] == 0.0f) continue;
    if (!found || Beats<Max>(s[kSelectValue], best)) best = s[kSelectValue];
    found = true;
  }
  return found;
}

void SelectOutput(CtrlSourceRec& r, float value) {
  StateOf(r, 0)[kSelectOut] = value;
  FanOutToAllVoices(r, 0, value);
}

// A new value of a voice. A gated voice other than this one that holds a value at least as
// good keeps the output; when the output stood on this voice's old value, it moves to that
// voice's value.
template <bool Max>
void SelectIn(CtrlSourceRec& r, int voice, float value) {
  const TVoiceState s = StateOf(r, voice);
  if (!s) return;
  s[kSelectValue] = value;
  float best = 0.0f;
  if (BestGated<Max>(r, voice, best) && !Beats<Max>(value, best)) {
    if (StateOf(r, 0)[kSelectOut] != best) SelectOutput(r, best);
    return;
  }
  SelectOutput(r, value);
}

// A voice's gate. On: its value becomes the output unless another gated voice holds a better
// one. Off: the best of the gated voices becomes the output; with none gated the output stays.
template <bool Max>
void SelectGate(CtrlSourceRec& r, int voice, float gate) {
  const TVoiceState s = StateOf(r, voice);
  if (!s || IsReplaying(r)) return;
  float best = 0.0f;
  const bool othersGated = BestGated<Max>(r, voice, best);
  if (IsPositive(gate)) {
    s[kSelectGate] = 1.0f;
    if (!othersGated || !Beats<Max>(best, s[kSelectValue])) SelectOutput(r, s[kSelectValue]);
  } else {
    s[kSelectGate] = 0.0f;
    if (othersGated) SelectOutput(r, best);
  }
}

// "Freq. Divider" (event): audio input 0 the divisor N, input 1 the width W (share of the N
// triggers during which the output stays on).
constexpr float kDividerFireNext = 1.0e30f;

// Lowers a non-zero output to 0.
void DividerOff(CtrlSourceRec& r, int voice, const TVoiceState& s) {
  if (s[kDividerOut] != 0.0f) Emit(r, kDividerOut, voice, 0.0f);
}

}  // namespace

void SelectMaxIn(CtrlSourceRec* r, int voice, float value) noexcept {
  SelectIn<true>(*r, voice, value);
}
void SelectMinIn(CtrlSourceRec* r, int voice, float value) noexcept {
  SelectIn<false>(*r, voice, value);
}
void SelectMaxGate(CtrlSourceRec* r, int voice, float gate) noexcept {
  SelectGate<true>(*r, voice, gate);
}
void SelectMinGate(CtrlSourceRec* r, int voice, float gate) noexcept {
  SelectGate<false>(*r, voice, gate);
}

// Every N-th positive trigger passes its value on; the output drops to 0 after N x W of them.
void DividerIn(CtrlSourceRec* r, int voice, float value) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s || IsReplaying(*r) || !IsPositive(value)) return;
  const float divisor = InputOf(*r, voice, 0);
  const float width = InputOf(*r, voice, 1);
  s[kDividerCount] += 1.0f;
  if (s[kDividerCount] > divisor - 1.0f) {
    s[kDividerCount] = 0.0f;
    Emit(*r, kDividerOut, voice, value);
  } else if (s[kDividerCount] > divisor * width - 1.0f) {
    DividerOff(*r, voice, s);
  }
}

// A positive reset ends the output; the next trigger then passes at once.
void DividerReset(CtrlSourceRec* r, int voice, float value) noexcept {
  const TVoiceState s = StateOf(*r, voice);
  if (!s || IsReplaying(*r) || !IsPositive(value)) return;
  DividerOff(*r, voice, s);
  s[kDividerCount] = kDividerFireNext;
}

// "Quantizer" (event): out-port 0 the value on the grid of offset b (input 0) and step d
// (input 1), rounded half away from zero; out-port 1 the error. A step of 0 passes the value.
void QuantizerIn(CtrlSourceRec* r, int voice, float x) noexcept {
  if (!StateOf(*r, voice)) return;
  const float base = InputOf(*r, voice, 0);
  const float step = InputOf(*r, voice, 1);
  float quantized = x;
  if (step != 0.0f) {
    const float e = (x - base) / step;
    quantized = base + step * std::trunc(e > 0.0f ? e + 0.5f : e - 0.5f);
  }
  Emit(*r, 0, voice, quantized);
  Emit(*r, 1, voice, quantized - x);
}

// Relays pass the value while the control (audio input 0) is above 0 ("In", "In 1") or not
// above 0 ("In 2").
void RelayIn(CtrlSourceRec* r, int voice, float value) noexcept {
  if (StateOf(*r, voice) && IsPositive(InputOf(*r, voice, 0))) Emit(*r, 0, voice, value);
}

void RelayIn2(CtrlSourceRec* r, int voice, float value) noexcept {
  if (StateOf(*r, voice) && !IsPositive(InputOf(*r, voice, 0))) Emit(*r, 0, voice, value);
}

// "Separator": values above the threshold (input 0) leave by out-port 1 ("Hi"), the others
// by out-port 0 ("Lo").
void SeparatorIn(CtrlSourceRec* r, int voice, float value) noexcept {
  if (!StateOf(*r, voice)) return;
  Emit(*r, value > InputOf(*r, voice, 0) ? 1 : 0, voice, value);
}

// Event lamp: lit (1.0) while low < x <= high. Event meter: shows the value.
void EventLampIn(CtrlSourceRec* r, int, float x) noexcept {
  const TVoiceState s = StateOf(*r, 0);
  if (!s) return;
  WriteDisplayValue(&s[kDisplay], r->lowValue < x && x <= r->highValue ? 1.0f : 0.0f);
  CoreOf(*r).events.displayChanges.fetch_add(1, std::memory_order_relaxed);
}

void EventMeterIn(CtrlSourceRec* r, int, float value) noexcept {
  const TVoiceState s = StateOf(*r, 0);
  if (!s) return;
  WriteDisplayValue(&s[kDisplay], value);
  CoreOf(*r).events.displayChanges.fetch_add(1, std::memory_order_relaxed);
}
