// ExpTable: filled from the power function.
#include "engine/exp_table.h"

#include <cmath>

ExpTable::ExpTable() {
  for (int i = 0; i < kSize; ++i) {
    p[i] = static_cast<float>(std::pow(2.0, static_cast<double>(i - kUnity) / kStepsPerOctave));
  }
  for (int i = 0; i + 1 < kSize; ++i) d[i] = p[i + 1] - p[i];
}
