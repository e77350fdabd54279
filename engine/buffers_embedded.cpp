// TSampleBuffer: samples kept in module files ("Save Sample with Module File"), copied out as
// floats when the module is written and taken back when it is read.
//
// A module file holds no sample rate: its samples are read back at the engine's rate. A
// player's sample of another rate (read from a WAV file) is therefore written converted to the
// engine's rate, so that it plays at its pitch when the file is opened again at that rate.
#include <algorithm>
#include <cmath>

#include "engine/buffers_sample.h"
#include "model/pcm16.h"
#include "model/sample_store.h"
#include "model/smodul.h"

namespace {

// Value `channel` of frame `frame` of `data`, for a buffer of `channels` channels: a mono
// sample feeds every channel, a stereo sample is mixed for a mono buffer.
float SampleFor(const TSampleData& data, size_t frame, int channel, int channels) {
  const float* at = data.samples.data() + frame * static_cast<size_t>(data.channels);
  if (data.channels == channels) return at[channel];
  if (data.channels == 1) return at[0];
  return 0.5f * (at[0] + at[1]);
}

// `data` converted from `from` to `to` frames per second, read with linear interpolation
// (the last frame holds for the reads past it). At least one frame.
TSampleData Resampled(const TSampleData& data, int from, int to) {
  const double step = static_cast<double>(from) / to;
  TSampleData out;
  out.channels = data.channels;
  out.frames = std::max<int64_t>(std::llround(static_cast<double>(data.frames) / step), 1);
  const size_t channels = static_cast<size_t>(data.channels);
  out.samples.resize(static_cast<size_t>(out.frames) * channels);
  const int64_t last = data.frames - 1;
  for (int64_t j = 0; j < out.frames; ++j) {
    const double x = static_cast<double>(j) * step;
    const int64_t i = std::min(static_cast<int64_t>(x), last);
    const int64_t next = std::min(i + 1, last);
    const float f = static_cast<float>(x - static_cast<double>(i));
    for (size_t c = 0; c < channels; ++c) {
      const float a = data.samples[static_cast<size_t>(i) * channels + c];
      const float b = data.samples[static_cast<size_t>(next) * channels + c];
      out.samples[static_cast<size_t>(j) * channels + c] = a + f * (b - a);
    }
  }
  return out;
}

}  // namespace

int TSampleBuffer::EngineRate() const {
  const float engineRate = Core().rates.rate;
  return engineRate >= 1.0f ? static_cast<int>(engineRate) : rate;
}

bool TSampleBuffer::CopySamples(TSampleData& data) {
  if (!CopyHeldSamples(data)) return false;
  // Tapes and the BeatLoop (no tail) play at the engine's rate whatever their buffer's says.
  const int to = EngineRate();
  if (HasTail() && rate > 0 && rate != to) {
    data = Resampled(data, rate, to);
  }
  return true;
}

bool TSampleBuffer::CopyHeldSamples(TSampleData& data) {
  TAudioLockGuard lock(Core());
  UpdateRecordedEnd();
  const void* block = BlockData(0);
  const int64_t count = block && (IsTape() || loaded) ? DataBytes() / BytesPerFrame() : 0;
  if (count <= 0) return false;
  data.frames = count;
  data.channels = channels;
  data.samples.resize(static_cast<size_t>(count) * static_cast<size_t>(channels));
  if (bits == 16) {
    const auto* from = static_cast<const int16_t*>(block);
    std::transform(from, from + data.samples.size(), data.samples.begin(), &Pcm16ToFloat);
  } else {
    const auto* from = static_cast<const float*>(block);
    std::copy(from, from + data.samples.size(), data.samples.begin());
  }
  return true;
}

bool TSampleBuffer::TakeSamples(const TSampleData& data) {
  const int64_t tail = HasTail() ? kSampleTail : 0;
  const bool whole = data.frames > 0 && (data.channels == 1 || data.channels == 2) &&
                     data.samples.size() >= static_cast<size_t>(data.frames) * data.channels;
  if (!whole || data.frames > kMaxBufferFrames - tail) return false;
  const int64_t blockFrames = data.frames + tail;
  if (!CanAllocateNewBlock(blockFrames)) return false;
  IPtr<IFlexMem> block;
  try {
    block = NewBlock(blockFrames);
  } catch (int) {
    return false;
  }
  const size_t count = static_cast<size_t>(data.frames);
  void* start = block->WindowStart();
  for (size_t f = 0; f < count; ++f) {
    for (int c = 0; c < channels; ++c) {
      const float value = SampleFor(data, f, c, channels);
      const size_t at = f * static_cast<size_t>(channels) + static_cast<size_t>(c);
      if (bits == 16) {
        static_cast<int16_t*>(start)[at] = FloatToPcm16(value);
      } else {
        static_cast<float*>(start)[at] = value;
      }
    }
  }
  TakeReadBlock(block, blockFrames, data.frames, EngineRate(), TStr());
  TAudioLockGuard lock(Core());
  StoreLengthInModule();
  return true;
}
