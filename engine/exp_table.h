// ExpTable: the exponential lookup table of pitch, level and time conversions.
//
// P[i] = 2^((i - 1200) / 60) for i = 0..2400: 60 steps per octave, 2^-20 at 0, 1.0 at 1200 and
// 2^20 at 2400. D[i] = P[i+1] - P[i] lets a reader interpolate linearly between neighbours:
// E(u) = P[i] + D[i] * (u - i) with i the integer part of u. Each entry is computed in double
// precision and stored as float. Built once per engine; read-only afterwards.
#pragma once

struct ExpTable {
  static constexpr int kSize = 2401;
  static constexpr int kUnity = 1200;  // P[kUnity] = 1.0
  static constexpr int kStepsPerOctave = 60;

  ExpTable();

  float p[kSize];
  float d[kSize - 1];
};
