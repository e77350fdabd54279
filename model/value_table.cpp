// The position-to-value table of the sources.
#include "model/value_table.h"

#include <algorithm>
#include <cmath>

#include "model/midi_link.h"

namespace {

// Truncates toward zero, nudged away from zero so that a quotient that should be whole
// (0.3 / 0.1, 0.7 / 0.1) does not lose a step to rounding: by 1e-9, and by a millionth of the
// quotient, since the range ends are kept as floats (0.7 is stored as 0.69999999). Limited to
// the int range after the nudge (NaN gives 0).
int WholeSteps(double x) {
  constexpr double kLimit = 2147483647.0;
  const double nudged = x + std::copysign(1e-9 + 1e-6 * std::fabs(x), x);
  if (std::isnan(nudged)) return 0;
  return static_cast<int>(std::clamp(nudged, -kLimit, kLimit));
}

}  // namespace

void FillValueTable(float* table, int kind, float lowValue, int lowPosition, float highValue,
                    int highPosition, double step) {
  if (kind == kSourcePitchBend) {
    for (int i = 0; i <= 64; ++i) table[i] = lowValue * static_cast<float>(64 - i) / 64.0f;
    for (int i = 65; i < kValueTableSize; ++i) {
      table[i] = highValue * static_cast<float>(i - 64) / 63.0f;
    }
    return;
  }
  const double low = lowValue;
  const double span = static_cast<double>(highValue) - low;
  const double positions = highPosition - lowPosition;
  for (int i = 0; i < kValueTableSize; ++i) {
    double value = highValue;
    if (i <= lowPosition) {
      value = low;
    } else if (i <= highPosition) {
      const double fraction = (i - lowPosition) / positions;
      value = step > 0.0 ? low + WholeSteps(fraction * span / step) * step : low + span * fraction;
    }
    table[i] = static_cast<float>(value);
  }
  // A step finer than one position's change cannot reach the top by itself.
  if (step > 0.0 && step < std::fabs(span) / positions) table[highPosition] = highValue;
}
