// TStr: the program's one string class.
//
// Module and port names, file names, settings values, menu and hint texts and every message
// pass through it. A TStr is a small value type that owns its buffer (copies never share);
// the text is UTF-8 bytes with a terminating NUL and is never null. Equality compares bytes;
// ordering and case changes fold ASCII letters only. Numbers are formatted and parsed in the
// C locale whatever the process locale is, so files and settings read the same everywhere.
#pragma once

#include <cstdarg>

class TStr {
 public:
  TStr();
  TStr(const TStr& other);
  TStr(const char* text);  // NOLINT: implicit on purpose, like a string literal; null gives ""
  virtual ~TStr();

  TStr& operator=(const TStr& other);
  TStr& operator=(const char* text);
  TStr& operator+=(const TStr& other);
  TStr& operator+=(const char* text);

  bool operator==(const TStr& other) const;
  bool operator==(const char* text) const;
  // Case-insensitive (ASCII) ordering, used to sort names in menus.
  bool operator<(const TStr& other) const;

  const char* CStr() const { return text; }
  int Length() const { return size - 1; }
  bool IsEmpty() const { return size == 1; }

  // Index of the first occurrence of `what`, -1 when absent.
  int Find(const TStr& what) const;
  // Index of the first (first != 0) or last (first == 0) occurrence of c, -1 when absent.
  int FindChar(char c, int first) const;
  // `count` bytes from `start`; a negative start counts as 0, count is cut to the text.
  TStr SubStr(int start, int count) const;

  void ToUpper();
  void ToLower();
  void RemoveChar(char c);
  // Puts `fill` in front (left != 0) or at the end until the text is `width` long;
  // returns the final length.
  int Pad(int width, char fill, int left);

  // Replaces the text with the printf-style formatted arguments (C locale).
  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Read a number at the start of the text into value and return the text after it. With no
  // number at the start, value is 0 and the whole text is returned.
  // ReadUInt converts as 32-bit unsigned ("-5" gives 4294967291) and stores the bits in value;
  // ReadInt clamps to the 32-bit range; ReadReal reads a float.
  TStr ReadUInt(int& value) const;
  TStr ReadInt(int& value) const;
  TStr ReadReal(float& value) const;

  // Cuts the first line off this string and returns it. A line ends at a newline or, when max
  // is above 0 and the line is longer, at the last blank within max bytes (or hard at max,
  // never inside a UTF-8 sequence). The break character belongs to neither part.
  TStr CutLine(int max);

  // Sets the text to the display form of a value: mode 4 is the short form of panel controls,
  // every other mode the long form of dialogs and module boxes.
  void FormatValue(float value, int mode);

 private:
  TStr(char* buffer, int length);  // adopts a buffer of length + 1 bytes
  void Adopt(char* buffer, int length);

  char* text;  // never null; NUL-terminated
  int size;    // length of the text + 1
};

bool operator!=(const TStr& a, const TStr& b);
bool operator!=(const TStr& a, const char* b);
TStr operator+(const TStr& a, const TStr& b);
TStr operator+(const TStr& a, const char* b);

// A new string formatted like printf (C locale).
TStr StrPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
TStr StrVPrintf(const char* format, va_list args);
