// The layout of a module's state words in the engine: one block per processing-list entry,
// word-major, so that one word of neighbouring voices lies side by side for vector code.
//
// Word k of voice v lies at words[k * stride + v]. The stride is the voice count rounded up to
// a whole number of lanes (kStateLanes), and the block starts on a kStateAlignment boundary, so
// word k of voices 8j .. 8j+7 is one aligned 32-byte vector. The lanes past the last voice are
// padding: vector routines may write them, nobody reads them.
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
// voice or the entry has no state. A view; copying it copies two words.
class TVoiceState {
 public:
  TVoiceState() = default;
  TVoiceState(float* first, int stride) : first(first), stride(stride) {}

  float& operator[](int k) const { return first[k * stride]; }
  explicit operator bool() const { return first != nullptr; }

 private:
  float* first = nullptr;
  int stride = 0;
};

// The state block of one entry: `words` (null when the kind keeps no state) and the distance
// between two words of one voice.
struct TStateBlock {
  float* words = nullptr;
  int stride = 0;

  // The stride of a block for `voices` voices.
  static constexpr int StrideFor(int voices) {
    return (voices + kStateLanes - 1) / kStateLanes * kStateLanes;
  }
  // Floats in a block of `count` words for `voices` voices.
  static constexpr std::size_t FloatsFor(int voices, int count) {
    return static_cast<std::size_t>(StrideFor(voices)) * static_cast<std::size_t>(count);
  }

  TVoiceState operator[](int voice) const { return TVoiceState(words + voice, stride); }
  // Word k of every voice: Row(k)[v] is word k of voice v.
  float* Row(int k) const { return words + static_cast<std::ptrdiff_t>(k) * stride; }
  explicit operator bool() const { return words != nullptr; }
  bool operator==(const TStateBlock&) const = default;
};
