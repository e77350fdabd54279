// TWaveQueue: the buffers an open wave device holds, in order, in a ring of fixed size, so
// queueing and finishing never allocate while the device streams.
//
// For an output it also keeps how much of the stream of frames went to the device: each
// buffer ends at a known frame of that stream once it was handed over in full, and it counts
// as played only when the device's play position has passed that end (the frames handed over
// less the device's delay). Not thread-safe: the device guards it with its own mutex.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/wave/wave_backend.h"

class TWaveQueue {
 public:
  static constexpr size_t kCapacity = 1024;  // more than a port's pools hold

  // Adds a buffer behind the others; false when the ring is full.
  bool Push(TWaveBuffer* buffer);
  bool Empty() const { return count == 0; }
  size_t Size() const { return count; }
  TWaveBuffer* Front() const { return count ? entries[first].buffer : nullptr; }
  // Takes the front buffer out (its end too, when it was written).
  TWaveBuffer* PopFront();

  // Output: the first buffer not yet handed to the device in full (null when none), and how
  // many of its frames were.
  TWaveBuffer* NextToWrite(uint32_t& doneFrames) const;
  // `frames` more frames of NextToWrite went to the device.
  void Wrote(uint32_t frames);
  // Frames handed to the device since the queue was cleared.
  uint64_t WrittenFrames() const { return written; }
  // How many buffers, from the front, the device has played in full once its play position
  // is at `played` frames of the stream.
  size_t PlayedBuffers(uint64_t played) const;
  // The stream position the front buffer ends at: known once it was handed over in full,
  // else where it will end when the rest follows. 0 when the queue is empty.
  uint64_t FrontEnd() const;

 private:
  struct TEntry {
    TWaveBuffer* buffer;
    uint64_t end;  // the stream position behind its last frame, once written in full
  };
  const TEntry& At(size_t i) const { return entries[(first + i) % kCapacity]; }
  TEntry& At(size_t i) { return entries[(first + i) % kCapacity]; }

  std::array<TEntry, kCapacity> entries{};
  size_t first = 0, count = 0;
  size_t writtenBuffers = 0;  // entries from the front handed over in full
  uint32_t partFrames = 0;    // frames of the next entry handed over
  uint64_t written = 0;
};
