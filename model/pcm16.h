// Conversions between float samples (full scale -1 .. 1) and 16-bit PCM.
//
// Every place that turns a float sample into a 16-bit one uses FloatToPcm16: samples embedded
// in module files and the engine's WAV exports of float buffers. The scale is 32768 and the
// value is truncated toward zero, as the tape routines record; the result is clamped, so +1.0
// (which would be 32768) gives 32767, not a wrapped -32768, and NaN gives 0.
//
// Plain inline functions; any thread (real-time safe).
#pragma once

#include <cstdint>

inline constexpr float kPcm16Scale = 32768.0f;
inline constexpr float kPcm16Step = 1.0f / 32768.0f;  // 2^-15

// x × 32768, truncated toward zero and clamped to -32768 .. 32767; NaN gives 0.
inline int16_t FloatToPcm16(float x) {
  const float scaled = x * kPcm16Scale;
  if (scaled != scaled) return 0;
  if (scaled >= 32767.0f) return 32767;
  if (scaled <= -32768.0f) return -32768;
  return static_cast<int16_t>(scaled);
}

// A 16-bit sample as a float: s × 2^-15.
inline float Pcm16ToFloat(int16_t s) {
  return static_cast<float>(s) * kPcm16Step;
}
