// Whole numbers as the settings dialogs show and read them: written with "%d"; read as the
// number at the start of the text (leading blanks and a sign allowed, up to the first other
// character), saturated to 32 bits, 0 when the text starts with none.
#pragma once

#include "model/str.h"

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
