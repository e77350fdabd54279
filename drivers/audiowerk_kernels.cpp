// The Audiowerk8 port's converters: the 8-channel output kernels at the six factors and the
// smoothing input member at factor 0.75; the other inputs are the family's flat 16-bit stereo
// members, reading the port's input buffer.
//
// Audio thread only (the card's context, inside the tick).
#include "drivers/audiowerk_kernels.h"
#include "drivers/audiowerk.h"

#include <cstring>
#include <utility>

namespace {

using namespace sample_converters;

TAudioWerk& PortOf(TEngineCore& engine) {
  return static_cast<TAudioWerk&>(*engine.driver);
}

// Where channel n of a group of four stands in the card's frame: 1, 3, 2, 4.
constexpr int kFrameSlot[4] = {0, 2, 1, 3};
constexpr std::ptrdiff_t kFrameBytes = 4 * sizeof(int16_t);

// Frame `f` of channels first+1 .. first+4 at `pos`: only enabled channels are written, the
// others keep what the frame holds. Dropped past `end`.
void WriteGroup(const TAudioWerk& port, int first, const TOutputValues* values, int f,
                uint8_t*& pos, const uint8_t* end) {
  if (!pos || end - pos < kFrameBytes) return;
  int16_t frame[4];
  std::memcpy(frame, pos, kFrameBytes);
  for (int n = 0; n < 4; ++n) {
    if (port.IsOutputEnabled(first + n)) {
      frame[kFrameSlot[n]] = ToDevice<int16_t>(values[first + n].y[f]);
    }
  }
  std::memcpy(pos, frame, kFrameBytes);
  pos += kFrameBytes;
}

template <int Factor>
void Output8(TEngineCore& engine) {
  TAudioWerk& port = PortOf(engine);
  TOutputValues values[TAudioWerk::kOutputs];
  const int count =
      OutputValues<int16_t, TAudioWerk::kOutputs, Factor>(engine, port.cursor, values);
  for (int f = 0; f < count; ++f) {
    WriteGroup(port, 0, values, f, port.cursor.out, port.cursor.outEnd);
    WriteGroup(port, 4, values, f, port.second, port.secondEnd);
  }
}

// One channel of the smoothing filter at 0.75: x0, x1 the frames read in this phase, h1 and
// h2 the two history values.
float Smooth(int phase, float x0, float x1, float& h1, float& h2) {
  if (phase == 0) {
    const float out = 0.286469f * x0 + 0.129928f * h1 + 0.583604f * h2;
    h1 = x0;
    return out;
  }
  if (phase == 1) {
    const float out = 0.463532f * (h1 + x0) + 0.036469f * (x1 + h2);
    h1 = x1;
    h2 = x0;
    return out;
  }
  const float out = 0.129928f * x0 + 0.286469f * h2 + 0.583604f * h1;
  h2 = x0;
  return out;
}

// The input at factor 0.75: one frame read, then two, then one.
void Input075(TEngineCore& engine) {
  constexpr int kFactor = 1;
  TSampleCursor& c = PortOf(engine).cursor;
  int& phase = PhaseFor(c.inPhase, c.inFactor, kFactor);
  const int e = engine.rates.currentEntry;
  const TVoiceState state = engine.list.state[e][0];
  const int words = engine.list.record[e]->stateValues;
  float x[2][2] = {};
  const int reads = phase == 1 ? 2 : 1;
  for (int f = 0; f < reads; ++f) {
    for (int ch = 0; ch < 2; ++ch) x[f][ch] = ToEngine(TFlatSource::Read<int16_t>(c), engine);
  }
  for (int ch = 0; ch < 2 && 4 + ch < words; ++ch) {
    state[ch] = Smooth(phase, x[0][ch], x[1][ch], state[2 + ch], state[4 + ch]);
  }
  phase = (phase + 1) % kPhaseCount[kFactor];
}

template <int Factor>
constexpr AudioRoutine kInput = &Input<int16_t, 2, Factor, TFlatSource>;

constexpr TConverterSet kAw8Converters{
    {&Output8<0>, &Output8<1>, &Output8<2>, &Output8<3>, &Output8<4>, &Output8<5>},
    {kInput<0>, &Input075, kInput<2>, kInput<3>, kInput<4>, kInput<5>}};

}  // namespace

const TConverterSet& Aw8Converters() {
  return kAw8Converters;
}
