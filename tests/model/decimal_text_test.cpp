// The dialogs' number readers: a text is taken only when it is wholly one number.
#include "model/decimal_text.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

// Spaces around the number and one sign right before the digits are allowed; values past the int
// range are taken but clamped, so "3000000000" reads as 2147483647.
TEST(DecimalTextTest, WholeNumbersOnly) {
  struct {
    const char* text;
    bool taken;
    int value;  // what `value` holds after the read (7 when refused)
  } const cases[] = {
      {"12", true, 12},          {" -5 ", true, -5},      {"+3", true, 3},
      {"3000000000", true, 2147483647},                   {"-3000000000", true, -2147483647 - 1},
      {"", false, 7},            {"  ", false, 7},        {"abc", false, 7},
      {"12abc", false, 7},       {"1.5", false, 7},       {"- 5", false, 7},
      {"0x10", false, 7},        {"1 2", false, 7},
  };
  for (const auto& c : cases) {
    // 7 is a sentinel no accepted case expects, so a refused read that still writes to `value`
    // fails the next check.
    int value = 7;
    EXPECT_EQ(ReadWholeDecimal(c.text, value), c.taken) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

// Values that underflow the float range read as zero ("1e-60", "-1e-400"), while overflow past
// FLT_MAX, nan, inf, hex floats and a bare exponent are refused.
TEST(DecimalTextTest, RealsWithinTheFloatRangeOnly) {
  struct {
    const char* text;
    bool taken;
    float value;  // 7 when refused
  } const cases[] = {
      {"0.25", true, 0.25f},     {" -1e3 ", true, -1000.0f}, {".5", true, 0.5f},
      {"3.4028234e38", true, FLT_MAX}, {"1e-60", true, 0.0f},   {"-1e-400", true, -0.0f},
      {"2", true, 2.0f},         {"", false, 7.0f},          {"nan", false, 7.0f},
      {"inf", false, 7.0f},      {"-inf", false, 7.0f},      {"1e39", false, 7.0f},
      {"-1e400", false, 7.0f},   {"0.25xyz", false, 7.0f},   {"0x1p3", false, 7.0f},
      {"1e", false, 7.0f},       {".", false, 7.0f},
  };
  for (const auto& c : cases) {
    float value = 7.0f;
    EXPECT_EQ(ReadWholeReal(c.text, value), c.taken) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

}  // namespace
