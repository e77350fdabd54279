// TStr: construction, comparison, cutting, number formatting and parsing.
//
// Every buffer is allocated at exactly length + 1 bytes. Formatting and parsing switch the
// calling thread to the C locale for the duration of the call, because the UI library sets the
// process locale from the environment and a decimal comma must never reach a file or a field.
#include "base/str.h"

#include <locale.h>
#include <cfloat>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/errors.h"

namespace {

// Switches the calling thread to the C locale while it lives.
class CLocaleScope {
 public:
  CLocaleScope() : previous(uselocale(CLocale())) {}
  ~CLocaleScope() { uselocale(previous); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  static locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
  }
  locale_t previous;
};

char* AllocText(int length) {
  try {
    return new char[length + 1];
  } catch (const std::bad_alloc&) {
    ThrowError("Out of memory.");
  }
}

char* CopyText(const char* text, int length) {
  char* buffer = AllocText(length);
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
  return buffer;
}

char* JoinText(const char* a, int lengthA, const char* b, int lengthB) {
  char* buffer = AllocText(lengthA + lengthB);
  std::memcpy(buffer, a, lengthA);
  std::memcpy(buffer + lengthA, b, lengthB);
  buffer[lengthA + lengthB] = '\0';
  return buffer;
}

char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}
char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}
bool IsSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A decimal integer at the start of text, the way the C library's conversions read it:
// leading white space, an optional sign, digits. The magnitude saturates just above 2^32.
struct ScannedInt {
  bool found = false;
  bool negative = false;
  uint64_t magnitude = 0;
  const char* end = nullptr;
};

ScannedInt ScanInt(const char* text) {
  ScannedInt r;
  const char* p = text;
  while (IsSpace(*p)) ++p;
  if (*p == '+' || *p == '-') r.negative = (*p++ == '-');
  if (!IsDigit(*p)) return r;
  r.found = true;
  for (; IsDigit(*p); ++p) {
    if (r.magnitude <= UINT32_MAX) r.magnitude = r.magnitude * 10 + uint64_t(*p - '0');
  }
  r.end = p;
  return r;
}

// End of a decimal floating-point number at the start of text ([ws][sign]digits[.digits]
// [e[sign]digits], at least one digit before the exponent), or null when none stands there.
// Hexadecimal, "inf" and "nan" are not numbers to the program.
const char* ScanReal(const char* text) {
  const char* p = text;
  while (IsSpace(*p)) ++p;
  if (*p == '+' || *p == '-') ++p;
  bool digits = false;
  while (IsDigit(*p)) ++p, digits = true;
  if (*p == '.') {
    ++p;
    while (IsDigit(*p)) ++p, digits = true;
  }
  if (!digits) return nullptr;
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    if (*q == '+' || *q == '-') ++q;
    if (IsDigit(*q)) {
      while (IsDigit(*q)) ++q;
      p = q;
    }
  }
  return p;
}

// The display bands of FormatValue: the first band whose bound exceeds |x| picks the format.
struct ValueBand {
  double bound;
  const char* format;
};

struct ValueStyle {
  double limit;  // at or beyond +-limit the value shows as ">>" or "<<"
  double zero;   // strictly within +-zero it shows as "0"
  ValueBand bands[4];
  const char* otherwise;
};

constexpr ValueStyle kShortStyle = {
    9999.9, 0.001, {{0.01, "%3.1g"}, {0.1, "%3.2g"}, {1.0, "%3.3g"}, {0.0, nullptr}}, "%3.4g"};
constexpr ValueStyle kLongStyle = {
    99999.9, 0.0001, {{0.001, "%3.1g"}, {0.01, "%3.2g"}, {0.1, "%3.3g"}, {1.0, "%3.4g"}}, "%3.5g"};

}  // namespace

TStr::TStr() : text(CopyText("", 0)), size(1) {}

TStr::TStr(const TStr& other) : text(CopyText(other.text, other.Length())), size(other.size) {}

TStr::TStr(const char* source) {
  int length = source ? int(std::strlen(source)) : 0;
  text = CopyText(source ? source : "", length);
  size = length + 1;
}

TStr::TStr(char* buffer, int length) : text(buffer), size(length + 1) {}

TStr::~TStr() {
  delete[] text;
}

void TStr::Adopt(char* buffer, int length) {
  delete[] text;
  text = buffer;
  size = length + 1;
}

TStr& TStr::operator=(const TStr& other) {
  if (this != &other) Adopt(CopyText(other.text, other.Length()), other.Length());
  return *this;
}

TStr& TStr::operator=(const char* source) {
  int length = source ? int(std::strlen(source)) : 0;
  Adopt(CopyText(source ? source : "", length), length);
  return *this;
}

TStr& TStr::operator+=(const TStr& other) {
  int length = Length() + other.Length();
  Adopt(JoinText(text, Length(), other.text, other.Length()), length);
  return *this;
}

TStr& TStr::operator+=(const char* source) {
  int extra = source ? int(std::strlen(source)) : 0;
  Adopt(JoinText(text, Length(), source ? source : "", extra), Length() + extra);
  return *this;
}

bool TStr::operator==(const TStr& other) const {
  return size == other.size && std::memcmp(text, other.text, size) == 0;
}

bool TStr::operator==(const char* other) const {
  return std::strcmp(text, other ? other : "") == 0;
}

bool TStr::operator<(const TStr& other) const {
  const char* a = text;
  const char* b = other.text;
  for (;; ++a, ++b) {
    auto ca = static_cast<unsigned char>(AsciiLower(*a));
    auto cb = static_cast<unsigned char>(AsciiLower(*b));
    if (ca != cb) return ca < cb;
    if (ca == 0) return false;
  }
}

bool operator!=(const TStr& a, const TStr& b) {
  return !(a == b);
}
bool operator!=(const TStr& a, const char* b) {
  return !(a == b);
}

TStr operator+(const TStr& a, const TStr& b) {
  TStr result(a);
  result += b;
  return result;
}

TStr operator+(const TStr& a, const char* b) {
  TStr result(a);
  result += b;
  return result;
}

int TStr::Find(const TStr& what) const {
  const char* hit = std::strstr(text, what.text);
  return hit ? int(hit - text) : -1;
}

int TStr::FindChar(char c, int first) const {
  const char* hit = first ? std::strchr(text, c) : std::strrchr(text, c);
  return (hit && c != '\0') ? int(hit - text) : -1;
}

TStr TStr::SubStr(int start, int count) const {
  if (start < 0) start = 0;
  if (start >= Length()) return TStr();
  if (count > Length() - start) count = Length() - start;
  if (count < 0) count = 0;
  return TStr(CopyText(text + start, count), count);
}

void TStr::ToUpper() {
  for (char* p = text; *p; ++p) *p = AsciiUpper(*p);
}

void TStr::ToLower() {
  for (char* p = text; *p; ++p) *p = AsciiLower(*p);
}

void TStr::RemoveChar(char c) {
  int kept = 0;
  for (int i = 0; i < Length(); ++i) {
    if (text[i] != c) text[kept++] = text[i];
  }
  Adopt(CopyText(text, kept), kept);
}

int TStr::Pad(int width, char fill, int left) {
  if (width <= Length()) return Length();
  int missing = width - Length();
  char* buffer = AllocText(width);
  int at = left ? missing : 0;
  std::memset(buffer, fill, width);
  std::memcpy(buffer + at, text, Length());
  buffer[width] = '\0';
  Adopt(buffer, width);
  return Length();
}

TStr StrVPrintf(const char* format, va_list args) {
  CLocaleScope cLocale;
  va_list probe;
  va_copy(probe, args);
  int length = std::vsnprintf(nullptr, 0, format, probe);
  va_end(probe);
  if (length < 0) return TStr();
  TStr result;
  char* buffer = AllocText(length);
  std::vsnprintf(buffer, size_t(length) + 1, format, args);
  result = buffer;
  delete[] buffer;
  return result;
}

TStr StrPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  TStr result = StrVPrintf(format, args);
  va_end(args);
  return result;
}

void TStr::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  *this = StrVPrintf(format, args);
  va_end(args);
}

TStr TStr::ReadUInt(int& value) const {
  ScannedInt n = ScanInt(text);
  if (!n.found) {
    value = 0;
    return *this;
  }
  uint32_t bits = n.magnitude > UINT32_MAX ? UINT32_MAX : uint32_t(n.magnitude);
  if (n.negative && n.magnitude <= UINT32_MAX) bits = 0u - bits;
  value = int(bits);
  return TStr(n.end);
}

TStr TStr::ReadInt(int& value) const {
  ScannedInt n = ScanInt(text);
  if (!n.found) {
    value = 0;
    return *this;
  }
  if (n.negative) {
    value = n.magnitude >= uint64_t(INT32_MAX) + 1 ? INT32_MIN : -int(n.magnitude);
  } else {
    value = n.magnitude > uint64_t(INT32_MAX) ? INT32_MAX : int(n.magnitude);
  }
  return TStr(n.end);
}

TStr TStr::ReadReal(float& value) const {
  const char* end = ScanReal(text);
  if (!end) {
    value = 0.0f;
    return *this;
  }
  TStr number = SubStr(0, int(end - text));
  CLocaleScope cLocale;
  float v = std::strtof(number.CStr(), nullptr);
  if (v > FLT_MAX) v = FLT_MAX;
  if (v < -FLT_MAX) v = -FLT_MAX;
  value = v;
  return TStr(end);
}

TStr TStr::CutLine(int max) {
  const char* newline = std::strchr(text, '\n');
  int cut = newline ? int(newline - text) : Length();
  int rest = cut + 1;
  if (max > 0 && max < cut) {
    int blank = -1;
    for (int i = 0; i < max; ++i) {
      if (text[i] == ' ') blank = i;
    }
    if (blank >= 0) {
      cut = blank;
      rest = blank + 1;
    } else {
      // A hard cut: step back to the start of a UTF-8 sequence, or forward past it when the
      // sequence begins the line, so every line holds at least one whole character.
      cut = max;
      while (cut > 0 && IsContinuationByte(text[cut])) --cut;
      if (cut == 0) {
        cut = max;
        while (cut < Length() && IsContinuationByte(text[cut])) ++cut;
      }
      rest = cut;
    }
  }
  TStr line = SubStr(0, cut);
  *this = rest < Length() ? SubStr(rest, Length() - rest) : TStr();
  return line;
}

void TStr::FormatValue(float value, int mode) {
  const ValueStyle& style = mode == 4 ? kShortStyle : kLongStyle;
  const double x = value;
  if (x >= style.limit) {
    *this = ">>";
    return;
  }
  if (x <= -style.limit) {
    *this = "<<";
    return;
  }
  if (-style.zero < x && x < style.zero) {
    *this = "0";
    return;
  }
  const char* format = style.otherwise;
  for (const ValueBand& band : style.bands) {
    if (band.format && -band.bound < x && x < band.bound) {
      format = band.format;
      break;
    }
  }
  Format(format, x);
  RemoveChar(' ');
}
