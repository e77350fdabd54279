// The position-to-value table of the sources: the straight line over the position range,
// whole steps that still reach the top, and the pitch bend's centre.
#include "model/value_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Kind codes passed to FillValueTable; only the pitch-bend kind expects the middle position (64)
// to give the centre value.
constexpr int kFader = 1;
constexpr int kPitchBend = 10;

// One table to build: FillValueTable's arguments, plus the entries to check by position.
struct TableCase {
  const char* name;
  int kind;
  float low, high;
  int lowPosition, highPosition;
  double step;
  std::vector<std::pair<int, float>> expected;  // position, value
};
// Makes gtest print only the case's name, not its bytes, when a case fails.
void PrintTo(const TableCase& c, std::ostream* os) {
  *os << c.name;
}

class ValueTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(ValueTable, HoldsTheRangeAndItsSteps) {
  const TableCase& c = GetParam();
  // Positions 0 to 127. The step loop below reads every entry, so FillValueTable must fill all
  // 128, including those outside lowPosition..highPosition; PositionRange expects these to hold
  // the end values.
  float table[128];
  FillValueTable(table, c.kind, c.low, c.lowPosition, c.high, c.highPosition, c.step);
  for (const auto& [position, value] : c.expected) {
    EXPECT_NEAR(table[position], value, 1e-6) << "position " << position;
  }
  // A step of 0 means a straight line, so there is no whole-step check.
  if (c.step > 0.0) {
    for (float value : table) {
      // FineStepHoldsHighAtTheTop shows why: 1.0 / 0.003 is about 333.33 steps, yet position 127
      // must hold 1.0 exactly.
      if (value == c.high) continue;  // the top is exact, whole step or not
      // Example: low 0, step 0.1, value 0.2f gives about 2.0 steps. The 1e-4 tolerance absorbs the
      // float-to-double rounding.
      const double steps = (value - c.low) / c.step;
      EXPECT_NEAR(steps, std::round(steps), 1e-4) << value << " is no whole step";
    }
  }
}

// Each case's name field becomes its test name, so the names must be unique and be valid test-name
// text.
INSTANTIATE_TEST_SUITE_P(
    Tables, ValueTable,
    ::testing::Values(
        TableCase{
            "Linear", kFader, 0.0f, 1.0f, 0, 127, 0.0, {{0, 0.0f}, {127, 1.0f}, {64, 64 / 127.0f}}},
        TableCase{"StepReachesTheTop",
                  kFader,
                  0.0f,
                  0.3f,
                  0,
                  127,
                  0.1,
                  {{0, 0.0f}, {42, 0.0f}, {43, 0.1f}, {126, 0.2f}, {127, 0.3f}}},
        TableCase{
            "StepReachesAFloatTop", kFader, 0.0f, 0.7f, 0, 127, 0.1, {{126, 0.6f}, {127, 0.7f}}},
        TableCase{"QuarterSteps",
                  kFader,
                  0.0f,
                  1.0f,
                  0,
                  127,
                  0.25,
                  {{31, 0.0f}, {32, 0.25f}, {127, 1.0f}}},
        TableCase{"FineStepHoldsHighAtTheTop", kFader, 0.0f, 1.0f, 0, 127, 0.003, {{127, 1.0f}}},
        TableCase{"DescendingSteps",
                  kFader,
                  1.0f,
                  -1.0f,
                  0,
                  127,
                  0.5,
                  {{0, 1.0f}, {127, -1.0f}, {63, 0.5f}}},
        TableCase{"PositionRange",
                  kFader,
                  -1.0f,
                  1.0f,
                  10,
                  20,
                  0.0,
                  {{0, -1.0f}, {10, -1.0f}, {15, 0.0f}, {20, 1.0f}, {127, 1.0f}}},
        TableCase{"StepsBeyondCounting",  // more steps than an int counts: the top holds
                  kFader,
                  -3e38f,
                  3e38f,
                  0,
                  127,
                  1e-20,
                  {{0, -3e38f}, {127, 3e38f}}},
        TableCase{"PitchBendCentre",
                  kPitchBend,
                  -2.0f,
                  2.0f,
                  0,
                  127,
                  0.0,
                  {{0, -2.0f}, {32, -1.0f}, {64, 0.0f}, {127, 2.0f}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
