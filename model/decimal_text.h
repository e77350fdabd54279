// Numbers as the dialogs show and read them.
//
// Whole numbers are written with "%d" and read as the number at the start of the text
// (leading blanks and a sign allowed, up to the first other character), saturated to 32 bits,
// 0 when the text starts with none. What a user typed into a number field is taken only when
// the whole text, blanks around it aside, is one number: ReadWholeDecimal and ReadWholeReal
// refuse "abc", "12abc", an empty text, "nan", "inf", hexadecimal and reals beyond the float
// range, so that a field never turns a typing error silently into another value.
#pragma once

#include "base/str.h"

inline TStr DecimalText(int value) {
  TStr text;
  text.Format("%d", value);
  return text;
}

inline int ReadDecimal(const TStr& text) {
  int value = 0;
  text.ReadInt(value);
  return value;
}

// True when `text` is one base-10 integer with blanks around it at most; `value` then takes
// it, saturated to 32 bits. Otherwise false, and `value` keeps what it held.
bool ReadWholeDecimal(const TStr& text, int& value);
// True when `text` is one decimal number (digits, a point, an exponent) with blanks around it
// at most and within the float range; `value` then takes it. Otherwise false, `value` kept.
bool ReadWholeReal(const TStr& text, float& value);
