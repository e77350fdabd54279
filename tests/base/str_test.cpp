// TStr: construction, search and cutting, padding, parsing and the value display format.
#include "base/str.h"
#include "tests/support/tstr_printer.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <string>

namespace {

TEST(StrTest, NullPointerGivesEmptyString) {
  // The cast picks the const char* constructor, which must give an empty string rather than crash.
  TStr s(static_cast<const char*>(nullptr));
  EXPECT_EQ(s.Length(), 0);
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_STREQ(s.CStr(), "");
}

TEST(StrTest, CopiesNeverShareBuffers) {
  TStr a("abc");
  TStr b(a);
  b += "d";
  EXPECT_EQ(a, "abc");
  EXPECT_EQ(b, "abcd");
  // After the append the two strings hold distinct buffers, so changing a copy never shows in the
  // original.
  EXPECT_NE(a.CStr(), b.CStr());
  a = a;  // self-assignment keeps the text
  EXPECT_EQ(a, "abc");
  // The source points one byte into a's own buffer, so the assignment must read it before it
  // replaces the old text.
  a = a.CStr() + 1;  // assignment from the string's own text
  EXPECT_EQ(a, "bc");
  EXPECT_EQ(TStr("x") + TStr("y") + "z", "xyz");
}

TEST(StrTest, EqualityIsBytewiseAndOrderingFoldsAsciiOnly) {
  EXPECT_NE(TStr("a"), TStr("A"));
  // Ordering folds ASCII letters to one case. "apple" sorts before "Banana" since a < b, "ABC" and
  // "abc" tie so neither is less, and "ab" is a prefix of "ABC".
  EXPECT_TRUE(TStr("apple") < TStr("Banana"));
  EXPECT_FALSE(TStr("Banana") < TStr("apple"));
  EXPECT_FALSE(TStr("ABC") < TStr("abc"));
  EXPECT_TRUE(TStr("ab") < TStr("ABC"));
  TStr umlaut("\xC3\xA4x");  // "äx": the multi-byte letter is left as it is
  umlaut.ToUpper();
  EXPECT_EQ(umlaut, "\xC3\xA4X");
  TStr mixed("MiXeD 1");
  mixed.ToLower();
  EXPECT_EQ(mixed, "mixed 1");
}

TEST(StrTest, SubStrFindAndFindChar) {
  struct Case {
    int start, count;
    const char* expected;
  } cases[] = {{5, 10, ""}, {1, 100, "bc"}, {0, -3, ""}, {-2, 2, "ab"}, {3, 1, ""}, {0, 3, "abc"}};
  for (const Case& c : cases) {
    // SubStr clips to the string. Start 5 gives "", count 100 stops at the end, a negative count
    // gives "", and start -2 with count 2 yields "ab".
    EXPECT_EQ(TStr("abc").SubStr(c.start, c.count), c.expected) << c.start << "," << c.count;
  }
  // With 0 as the second argument the result is the last 'x' (index 3), with 1 it is the first
  // (index 1), and -1 means not found.
  EXPECT_EQ(TStr("axbx").FindChar('x', 0), 3);
  EXPECT_EQ(TStr("axbx").FindChar('x', 1), 1);
  EXPECT_EQ(TStr("axbx").FindChar('q', 1), -1);
  EXPECT_EQ(TStr("hello world").Find("o w"), 4);
  EXPECT_EQ(TStr("hello").Find("z"), -1);
}

TEST(StrTest, PadAndRemoveChar) {
  TStr n("42");
  // The third argument chooses the side, 1 filling on the left (42 becomes 00042) and 0 on the
  // right. The return is the length after padding.
  EXPECT_EQ(n.Pad(5, '0', 1), 5);
  EXPECT_EQ(n, "00042");
  TStr t("abc");
  EXPECT_EQ(t.Pad(2, ' ', 0), 3);
  EXPECT_EQ(t, "abc");
  EXPECT_EQ(t.Pad(5, '.', 0), 5);
  EXPECT_EQ(t, "abc..");
  for (int width : {0, -1, INT32_MIN}) {  // no width below the length changes anything
    EXPECT_EQ(t.Pad(width, '.', 1), 5) << width;
    EXPECT_EQ(t, "abc..") << width;
  }
  TStr r(" a b  c ");
  // Every occurrence is removed, not just the first, and Length follows: " a b  c " becomes "abc".
  r.RemoveChar(' ');
  EXPECT_EQ(r, "abc");
  EXPECT_EQ(r.Length(), 3);
}

TEST(StrTest, CutLine) {
  struct Case {
    const char* text;
    int max;
    const char* line;
    const char* rest;
  } cases[] = {
      {"first line here\nsecond", 10, "first", "line here\nsecond"},
      {"a\nb", 0, "a", "b"},
      {"abcdefgh", 4, "abcd", "efgh"},
      {"short", 10, "short", ""},
      {"ends with newline\n", 0, "ends with newline", ""},
      {"", 5, "", ""},
      // A hard cut never splits a UTF-8 sequence: "ä" is two bytes at 2..3.
      {"ab\xC3\xA4\x63\x64", 3, "ab", "\xC3\xA4\x63\x64"},
      // ... and a line whose first character is longer than max still takes it whole.
      {"\xE2\x82\xAC\xE2\x82\xAC", 1, "\xE2\x82\xAC", "\xE2\x82\xAC"},
  };
  // CutLine returns text up to a newline, or, when longer than max, up to the last space before
  // max, dropping that newline or space. The rest stays in the string. A max of 0 means no length
  // limit.
  for (const Case& c : cases) {
    TStr s(c.text);
    EXPECT_EQ(s.CutLine(c.max), c.line) << c.text;
    EXPECT_EQ(s, c.rest) << c.text;
  }
}

TEST(StrTest, FormatValueTable) {
  struct Case {
    float value;
    int mode;
    const char* text;
  } cases[] = {
      {0.0005f, 4, "0"},         {0.0005f, 0, "0.0005"}, {12345.0f, 4, ">>"},
      {12345.0f, 0, "12345"},    {-0.25f, 4, "-0.25"},   {2.5f, 0, "2.5"},
      {9999.9f, 4, ">>"},        {-9999.9f, 4, "<<"},    {100000.0f, 0, ">>"},
      {99999.9f, 0, "1e+05"},    {-100000.0f, 0, "<<"},  {0.0f, 0, "0"},
      {-0.00005f, 0, "0"},       {0.001f, 4, "0.001"},   {1.0f, 4, "1"},
      {0.123456f, 4, "0.123"},   {1234.567f, 4, "1235"}, {1234.567f, 1, "1234.6"},
      {0.0123456f, 0, "0.0123"}, {-60.0f, 4, "-60"},     {0.05f, 4, "0.05"},
  };
  // Mode 4 shows ">>" or "<<" from 9999.9 up, while mode 0 still prints 12345 and saturates only
  // at 100000. Just below that, 99999.9 comes out as 1e+05.
  for (const Case& c : cases) {
    TStr s;
    s.FormatValue(c.value, c.mode);
    EXPECT_EQ(s, c.text) << c.value << " mode " << c.mode;
  }
}

TEST(StrTest, ParsingEdgeCases) {
  struct IntCase {
    const char* text;
    int readInt;
    int readUInt;
    const char* rest;
  } cases[] = {
      {"42 rest", 42, 42, " rest"},
      {"  -7x", -7, -7, "x"},
      {"+3", 3, 3, ""},
      {"-5", -5, int(4294967291u), ""},
      {"4294967296", 2147483647, int(4294967295u), ""},
      {"2147483648", 2147483647, int(2147483648u), ""},
      {"-2147483648", -2147483647 - 1, int(2147483648u), ""},
      {"-99999999999", -2147483647 - 1, int(4294967295u), ""},
      {"abc", 0, 0, "abc"},
      {"-", 0, 0, "-"},
      {"", 0, 0, ""},
  };
  for (const IntCase& c : cases) {
    // The 12345 start value shows that the value is written even when nothing is read: it becomes
    // 0.
    int value = 12345;
    // ReadInt saturates to the int range (4294967296 gives 2147483647). ReadUInt wraps a negative
    // number (-5 gives 4294967291) and saturates at 4294967295. Both return the text after the
    // number.
    EXPECT_EQ(TStr(c.text).ReadInt(value), c.rest) << c.text;
    EXPECT_EQ(value, c.readInt) << c.text;
    value = 12345;
    EXPECT_EQ(TStr(c.text).ReadUInt(value), c.rest) << c.text;
    EXPECT_EQ(value, c.readUInt) << c.text;
  }
  struct RealCase {
    const char* text;
    float value;
    const char* rest;
  } reals[] = {
      {"2.5 dB", 2.5f, " dB"}, {"-.5", -0.5f, ""},           {"1e3x", 1000.0f, "x"},
      {"7e", 7.0f, "e"},       {"x1", 0.0f, "x1"},           {"nan", 0.0f, "nan"},
      {"0x10", 0.0f, "x10"},   {"1e99", 3.40282347e38f, ""},
  };
  for (const RealCase& c : reals) {
    float value = 99.0f;
    // "7e" reads 7 and leaves "e", "0x10" reads only the leading 0, "nan" is not a number, and
    // 1e99 saturates to the largest float.
    EXPECT_EQ(TStr(c.text).ReadReal(value), c.rest) << c.text;
    EXPECT_FLOAT_EQ(value, c.value) << c.text;
  }
}

// The UI library sets the process locale from the environment; numbers must still use '.'.
TEST(StrTest, NumbersUseTheCLocaleWhateverTheProcessLocale) {
  // setlocale returns null when the locale is not installed, so two spellings are tried before the
  // test is skipped.
  const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  if (!german) german = std::setlocale(LC_NUMERIC, "de_DE");
  if (!german) GTEST_SKIP() << "no locale with a decimal comma installed";
  TStr s = StrPrintf("%.1f", 2.5);
  float value = 0;
  TStr("3.25").ReadReal(value);
  // The C locale is restored before any expectation, so later tests never run with the decimal
  // comma.
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(s, "2.5");
  EXPECT_FLOAT_EQ(value, 3.25f);
}

TEST(StrTest, FormattingHasNoFixedLimit) {
  std::string big(10000, 'x');
  TStr s = StrPrintf("<%s>", big.c_str());
  // 10000 x plus the two angle brackets give 10002 characters, and "7-" plus 10000 x gives the
  // same for Format.
  EXPECT_EQ(s.Length(), 10002);
  TStr t;
  t.Format("%d-%s", 7, big.c_str());
  EXPECT_EQ(t.Length(), 10002);
  EXPECT_EQ(t.SubStr(0, 3), "7-x");
}

}  // namespace
