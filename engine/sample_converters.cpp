// The converter sets: the 48 flat members and the ring-reading 16-bit stereo set.
#include "engine/sample_converters.h"

#include <utility>

namespace {

using namespace sample_converters;

template <typename Sample, int Channels, class Source, class Sink, int... F>
constexpr TConverterSet MakeSet(std::integer_sequence<int, F...>) {
  return TConverterSet{{&Output<Sample, Channels, F, Sink>...},
                       {&Input<Sample, Channels, F, Source>...}};
}

template <typename Sample, int Channels, class Source = TFlatSource, class Sink = TFlatSink>
constexpr TConverterSet kSet =
    MakeSet<Sample, Channels, Source, Sink>(std::make_integer_sequence<int, 6>());

}  // namespace

const TConverterSet& FlatConverters(TSampleFormat format, int channels) {
  static constexpr const TConverterSet* kSets[][2] = {{&kSet<int16_t, 1>, &kSet<int16_t, 2>},
                                                      {&kSet<float, 1>, &kSet<float, 2>}};
  // Any format other than kFloat32 takes the 16-bit row; any channel count but 1 takes stereo, so
  // 4 channels of float give kSet<float, 2>.
  const int f = format == TSampleFormat::kFloat32 ? 1 : 0;
  return *kSets[f][channels == 1 ? 0 : 1];
}

const TConverterSet& RingConverters() {
  // Only the input side reads through the ring; the output keeps the default flat sink.
  return kSet<int16_t, 2, TRingSource>;
}
