// TSampleBuffer: samples kept in module files ("Save Sample with Module File"), copied out as
// floats when the module is written and taken back when it is read.
#include <algorithm>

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

}  // namespace

bool TSampleBuffer::CopySamples(TSampleData& data) {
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
  TakeReadBlock(block, blockFrames, data.frames, rate, TStr());
  TAudioLockGuard lock(Core());
  StoreLengthInModule();
  return true;
}
