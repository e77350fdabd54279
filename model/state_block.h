// The layout of a module's state words in the engine: one block per processing-list entry,
// in groups of eight voices (kStateLanes), each group word-major, so that one word of eight
// neighbouring voices lies side by side for vector code.
//
// Word k of voice v lies at words[(v / 8) * groupStride + k * 8 + v % 8]: the block holds one
// group per eight voices (the last one padded), a group holds every word of its voices, eight
// floats per word, and the block starts on a kStateAlignment boundary, so word k of voices
// 8j .. 8j+7 is one aligned 32-byte vector. Within a voice the distance from one word to the
// next is always eight floats, known to the compiler, so that routines address their words
// with fixed offsets. The lanes past the last voice are padding: vector routines may write
// them, nobody reads them.
//
// This header is the one place that knows the layout. The model points audio inputs at state
// words through it (record.state[voice][word]); the engine's accessors (engine/entry_access.h)
// build on it. Plain data, no ownership: the engine allocates and frees the words.
#pragma once

#include <cstddef>

// Voices computed side by side by the vector routines, and the alignment of a state block.
inline constexpr int kStateLanes = 8;
inline constexpr std::size_t kStateAlignment = 32;

// The state words of one voice: s[k] is the word the routines call sk. Empty (false) when the
// voice or the entry has no state. A view; copying it copies one pointer.
class TVoiceState {
 public:
  TVoiceState() = default;
  explicit TVoiceState(float* first) : first(first) {}

  float& operator[](int k) const { return first[k * kStateLanes]; }
  explicit operator bool() const { return first != nullptr; }

 private:
  float* first = nullptr;
};

// The state block of one entry: `words` (null when the kind keeps no state) and the distance
// from a word of voice v to the same word of voice v + 8 (the floats of one group of voices).
struct TStateBlock {
  float* words = nullptr;
  int groupStride = 0;

  // The block of `count` words per voice starting at `words`.
  static TStateBlock Of(float* words, int count) { return {words, GroupStrideFor(count)}; }
  // The floats of one group of eight voices with `count` words each.
  static constexpr int GroupStrideFor(int count) { return count * kStateLanes; }
  // Floats in a block of `count` words for `voices` voices.
  static constexpr std::size_t FloatsFor(int voices, int count) {
    const int groups = (voices + kStateLanes - 1) / kStateLanes;
    return static_cast<std::size_t>(groups) * static_cast<std::size_t>(GroupStrideFor(count));
  }

  // Where the words of voice `voice` start.
  float* VoiceStart(int voice) const {
    const auto v = static_cast<unsigned>(voice);
    return words + static_cast<std::ptrdiff_t>(v / kStateLanes) * groupStride + v % kStateLanes;
  }
  TVoiceState operator[](int voice) const { return TVoiceState(VoiceStart(voice)); }
  explicit operator bool() const { return words != nullptr; }
  bool operator==(const TStateBlock&) const = default;
};
