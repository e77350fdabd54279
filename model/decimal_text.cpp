// The whole-text number readers of the dialogs.
#include "model/decimal_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool AllBlank(const TStr& rest) {
  for (const char* p = rest.CStr(); *p; ++p) {
    if (!IsBlank(*p)) return false;
  }
  return true;
}

// Whether the number that ReadReal took from the front of `text` (everything before `rest`)
// fits a float: the reader saturates, so the digits are read again at double precision.
bool FitsFloat(const TStr& text, const TStr& rest) {
  const char* begin = text.CStr();
  const char* end = begin + (text.Length() - rest.Length());
  while (IsBlank(*begin)) ++begin;
  if (*begin == '+') ++begin;
  double wide = 0.0;
  const auto [stop, error] = std::from_chars(begin, end, wide);
  if (error == std::errc::result_out_of_range) {
    // Too small even for a double reads as zero; too large is out.
    const char* exponent = std::strpbrk(begin, "eE");
    return exponent && exponent < end && exponent[1] == '-';
  }
  return error == std::errc() && stop == end && !std::isinf(static_cast<float>(wide));
}

}  // namespace

bool ReadWholeDecimal(const TStr& text, int& value) {
  int read = 0;
  const TStr rest = text.ReadInt(read);
  if (rest.Length() == text.Length() || !AllBlank(rest)) return false;
  value = read;
  return true;
}

bool ReadWholeReal(const TStr& text, float& value) {
  float read = 0.0f;
  const TStr rest = text.ReadReal(read);
  if (rest.Length() == text.Length() || !AllBlank(rest) || !FitsFloat(text, rest)) return false;
  value = read;
  return true;
}
