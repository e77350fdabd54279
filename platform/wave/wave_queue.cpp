// TWaveQueue: the ring of held buffers and their stream positions.
#include "platform/wave/wave_queue.h"

bool TWaveQueue::Push(TWaveBuffer* buffer) {
  if (count == kCapacity) return false;
  At(count++) = {buffer, 0};
  return true;
}

TWaveBuffer* TWaveQueue::PopFront() {
  if (count == 0) return nullptr;
  TWaveBuffer* buffer = entries[first].buffer;
  first = (first + 1) % kCapacity;
  --count;
  // The front was handed over in full only if some buffers were; otherwise it was the partly
  // written one, so its partial count would wrongly carry to the next buffer.
  if (writtenBuffers > 0) {
    --writtenBuffers;
  } else {
    partFrames = 0;  // a buffer taken before it was written in full
  }
  return buffer;
}

TWaveBuffer* TWaveQueue::NextToWrite(uint32_t& doneFrames) const {
  doneFrames = partFrames;
  return writtenBuffers < count ? At(writtenBuffers).buffer : nullptr;
}

void TWaveQueue::Wrote(uint32_t frames) {
  if (writtenBuffers >= count) return;
  written += frames;
  partFrames += frames;
  TEntry& entry = At(writtenBuffers);
  // Compares frames, not bytes: a buffer of 100 frames written as 60 then 40 completes here, its
  // end set to the stream position.
  if (partFrames >= entry.buffer->bytes / kWaveFrameBytes) {
    entry.end = written;
    ++writtenBuffers;
    partFrames = 0;
  }
}

size_t TWaveQueue::PlayedBuffers(uint64_t played) const {
  size_t n = 0;
  while (n < writtenBuffers && At(n).end <= played) ++n;
  return n;
}

uint64_t TWaveQueue::FrontEnd() const {
  if (count == 0) return 0;
  if (writtenBuffers > 0) return At(0).end;
  // Written 500, 30 of a 100-frame front handed over: it will end at 570.
  return written + At(0).buffer->bytes / kWaveFrameBytes - partFrames;
}
