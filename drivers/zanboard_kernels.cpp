// The board port's output kernels: the family's float path (gain and weights in engine
// units), then the board's offset and limits on each finished value, written through the
// family's bounded flat sink, so no kernel writes beyond the 256 sample words (the marker word
// stays the port's). At factors 0.5 to 1 the history words hold engine values, so the Audio
// Out's history starts at 0, the engine value of the board's 32767.25.
//
// Audio thread only (the board's block thread, inside the tick).
#include "drivers/zanboard_kernels.h"

#include <cmath>

namespace {

using namespace sample_converters;

constexpr float kScale = 32768.0f;
constexpr float kOffset = 32767.25f;
constexpr float kTop = 65535.0f;

template <int Channels, int Factor>
void BoardOutput(TEngineCore& engine) {
  TSampleCursor& c = static_cast<TSampleDriver&>(*engine.driver).cursor;
  TOutputValues values[Channels];
  const int count = OutputValues<float, Channels, Factor>(engine, c, values);
  for (int f = 0; f < count; ++f) {
    for (int ch = 0; ch < Channels; ++ch) {
      TFlatSink::Write<uint16_t>(c, ToBoardWord(values[ch].y[f], engine));
    }
  }
}

template <int Channels>
constexpr TConverterSet kSet{
    {&BoardOutput<Channels, 0>, &BoardOutput<Channels, 1>, &BoardOutput<Channels, 2>,
     &BoardOutput<Channels, 3>, &BoardOutput<Channels, 4>, &BoardOutput<Channels, 5>},
    {}};

}  // namespace

uint16_t ToBoardWord(float v, TEngineCore& engine) {
  const float w = v * kScale + kOffset;
  if (std::isnan(w)) return 32767;
  if (w > kTop || w < 0.0f) {
    engine.usage.outputClip.store(true, std::memory_order_relaxed);
    return w > kTop ? 65535 : 0;
  }
  return static_cast<uint16_t>(w);
}

const TConverterSet& BoardSingleConverters() {
  return kSet<1>;
}

const TConverterSet& BoardDoubleConverters() {
  return kSet<2>;
}
