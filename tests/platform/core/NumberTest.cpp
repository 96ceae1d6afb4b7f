/*
 * Unit tests pin down the core number readers and writers. ReadNumber does C-style prefix parsing.
 * ReadNumberText checks a typed cell and rewrites it into stored ASCII text. ReadUserNumber and
 * ReadUserInt read box input, ReadCellNumber and ReadCellInt read stored cells including
 * full-width forms, and FloatKey and FormatFixed convert for keys and display. Each table-driven
 * test loops over its cases and streams the input into the failure message, so a failing case
 * names itself. The last test switches the process locale and restores it, to show that reading
 * and formatting ignore the decimal separator.
 */
#include "platform/core/Number.h"

#include <gtest/gtest.h>
#include <climits>
#include <clocale>
#include <cmath>
#include <optional>
#include <string>

namespace {

// One input and the double expected from ReadNumber; the first test compares within a few ulps
// with EXPECT_DOUBLE_EQ, the second bit for bit with EXPECT_EQ.
struct ReadCase {
  const char* text;
  double value;
};

TEST(ReadNumber, FollowsTheCConventionsWithoutLocaleOrSpecialForms) {
  // Leading whitespace is skipped and trailing junk dropped ("\t-3.25x" gives -3.25), and a bare
  // "e" or "e+" ends the number. nan, inf, hex and out-of-range input like 1e999 give 0, and a
  // comma stops the read, so "12,5" is 12.
  const ReadCase cases[] = {
      {"", 0},
      {"85", 85},
      {"  85.5", 85.5},
      {"\t-3.25x", -3.25},
      {"+7", 7},
      {".5", 0.5},
      {"5.", 5},
      {"1e2", 100},
      {"1e", 1},
      {"1e+", 1},
      {"2E-1", 0.2},
      {"abc", 0},
      {"nan", 0},
      {"inf", 0},
      {"-infinity", 0},
      {"0x1A", 0},
      {"1e999", 0},
      {"-", 0},
      {".", 0},
      {"12,5", 12},
      {"3000000000123", 3000000000123.0},
      {"八十", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(core::ReadNumber(c.text), c.value) << c.text;
}

// Short plain decimals take a shortcut; these sit on either side of its
// limits (digit count, mantissa of 2^53, powers of ten up to 22) and must
// read exactly as the general reader does.
TEST(ReadNumber, ShortDecimalsReadExactlyAsTheGeneralReader) {
  // Each limit is straddled: 2^53 + 1 must round to even, down to 2^53, 1e22 and 1e23 sit on
  // either side of the powers-of-ten limit, and long fractions must equal the correctly rounded
  // literal.
  const ReadCase cases[] = {
      {"0.1", 0.1},
      {"85.5", 85.5},
      {"85.3", 85.3},
      {"-85.30", -85.3},
      {"0.05", 0.05},
      {"123456789012345", 123456789012345.0},      // 15 digits
      {"1234567890123456", 1234567890123456.0},    // 16 digits
      {"12345678901234567", 12345678901234567.0},  // 17 digits, beyond 2^53
      {"9007199254740992", 9007199254740992.0},    // 2^53
      {"9007199254740993", 9007199254740992.0},    // 2^53 + 1 rounds to even
      {"1234567890123456789", 1234567890123456789.0},
      {"12345678901234567890", 12345678901234567890.0},  // 20 digits
      {"0.1234567890123456789", 0.1234567890123456789},
      {"3.14159265358979323846264338327950288", 3.14159265358979323846264338327950288},
      {"85.50000000000000000000000", 85.5},
      {"0.000000000000000000000000000001", 1e-30},
      {"1e22", 1e22},
      {"1e23", 1e23},
      {"1.5e-22", 1.5e-22},
      {"1.5e-23", 1.5e-23},
      {"4.35e1", 43.5},
      {"2e-400", 0.0},
      {"0e999999999999", 0.0},
      {"123.456e-2", 1.23456},
      {"7.e2", 700},
  };
  // EXPECT_EQ demands the identical double, so any rounding drift in the shortcut fails here.
  for (const auto& c : cases) EXPECT_EQ(core::ReadNumber(c.text), c.value) << c.text;
  // Negative zero keeps its sign even through an exponent, but a lone minus is no number and gives
  // plain +0.
  EXPECT_TRUE(std::signbit(core::ReadNumber("-0")));
  EXPECT_TRUE(std::signbit(core::ReadNumber("-0.0e5")));
  EXPECT_FALSE(std::signbit(core::ReadNumber("-")));
  EXPECT_FALSE(std::signbit(core::ReadNumber("0")));
}

// A numeric cell takes a number, full width or not, or nothing.
TEST(ReadNumberText, TakesWholeNumbersInEitherWidthAndRefusesText) {
  // stored is the text expected to be written back, checked only when number is true.
  struct Case {
    std::string text;
    bool number;
    std::string stored;
  };
  // e308 is a 309-digit whole number and nines has 400 digits; both must be refused even though
  // e308 is still finite as a double.
  const std::string e308 = "1" + std::string(308, '0'), nines(400, '9');
  // Full-width digits, signs and points become ASCII, mixed widths too, and surrounding whitespace
  // is trimmed. Empty or blank input counts as a number and stores empty text. Letters, a comma, a
  // bare sign or point, or an inner space are refused.
  const Case cases[] = {
      {"95.5", true, "95.5"},
      {"  95.5\t", true, "95.5"},
      {"９５．５", true, "95.5"},
      {"－３", true, "-3"},
      {"＋１２", true, "+12"},
      {"9５.５", true, "95.5"},
      {"1e2", true, "100"},
      {".5", true, ".5"},
      {"", true, ""},
      {"   ", true, ""},
      {"缺考", false, ""},
      {"九十", false, ""},
      {"85分", false, ""},
      {"12,5", false, ""},
      {"1e", false, ""},
      {"1e999", false, ""},
      {"-", false, ""},
      {".", false, ""},
      {"nan", false, ""},
      {"0x1A", false, ""},
      {"file:///home/a/big.cj", false, ""},
      {"９５ ５", false, ""},
      {"\xE3\x80\x80９５\xE3\x80\x80", true, "95"},
      {"\xE3\x80\x80", true, ""},
      {e308, false, ""},
      {nines, false, ""},
      {"-" + nines, false, ""},
  };
  for (const auto& c : cases) {
    // Seeded with "old" so that a refused case shows stored was left untouched rather than
    // cleared.
    std::string stored = "old";
    EXPECT_EQ(core::ReadNumberText(c.text, stored), c.number) << c.text;
    EXPECT_EQ(stored, c.number ? c.stored : "old") << c.text;
  }
}

// A score is kept only when the stored text gives back the number typed: a
// double keeps 15 significant digits. An exponent is written out, so that
// every door keeps the same number and the tables show it as a score.
TEST(ReadNumberText, KeepsOnlyWhatTheStoredTextGivesBack) {
  struct Case {
    std::string text;
    bool number;
    std::string stored;
  };
  // Leading zeros and zeros ending a fraction are not counted, but a whole number's zeros are: 15
  // nines pass, 16 fail, and 1e15 fails because it expands to 16 digits. An exponent is expanded
  // keeping the mantissa's written precision, so "1.50e1" stores "15.0". 1e-250 expands to 249
  // zeros after the point, while 1e-300 is refused.
  const Case cases[] = {
      {"999999999999999", true, "999999999999999"},
      {"9999999999999999", false, ""},
      {"99999999999999999999", false, ""},
      {"９９９９９９９９９９９９９９９９９９９９", false, ""},
      {"100000000000000000000", false, ""},  // the zeros of a whole number are its digits
      {"1000000000000000", false, ""},
      {"12345678901234.5", true, "12345678901234.5"},
      {"1234567890123.456", false, ""},
      {"0000000000000000095", true, "0000000000000000095"},  // leading zeros are not significant
      {"-0.000000000000000001", true, "-0.000000000000000001"},
      {"95.5000000000000000000", true, "95.5000000000000000000"},
      {"0." + std::string(260, '0') + "1", false, ""},  // more than a file keeps
      {"1E2", true, "100"},
      {"+1e2", true, "+100"},
      {"１ｅ２", false, ""},  // no full-width letters
      {"1.5e1", true, "15"},
      {"1.50e1", true, "15.0"},
      {"15e-1", true, "1.5"},
      {"1e-3", true, "0.001"},
      {"-2.5E-1", true, "-0.25"},
      {"0.5e1", true, "5"},
      {".5e2", true, "50"},
      {"7.e2", true, "700"},
      {"000123e-2", true, "1.23"},
      {"0e5", true, "0"},
      {"1e14", true, "100000000000000"},
      {"1e15", false, ""},
      {"1e20", false, ""},
      {"1e-250", true, "0." + std::string(249, '0') + "1"},
      {"1e-300", false, ""},
      {"1e999999999999", false, ""},
      {"1e-999999999999", false, ""},
  };
  for (const auto& c : cases) {
    std::string stored = "old";
    EXPECT_EQ(core::ReadNumberText(c.text, stored), c.number) << c.text;
    EXPECT_EQ(stored, c.number ? c.stored : "old") << c.text;
    if (c.number) {
      // Round trip: the rewritten text must read to the same double as the typed text.
      EXPECT_EQ(core::ReadNumber(stored), core::ReadNumber(c.text)) << c.text;
    }
  }
}

// Only an ASCII text kept as it is: the others are ReadNumberText's to
// rewrite or refuse.
TEST(IsAsciiNumberText, TrueForWhatACellKeepsAsItIs) {
  // Kept as-is means ASCII that needs no rewrite, so a leading space or leading zeros pass. An
  // exponent, full-width digits, other text or more digits than a score keeps all fail.
  for (const char* kept : {"95.5", " 88", "-5", "0095", ""}) EXPECT_TRUE(core::IsAsciiNumberText(kept)) << kept;
  for (const char* other : {"1e2", "９５", "缺考", "99999999999999999999"})
    EXPECT_FALSE(core::IsAsciiNumberText(other)) << other;
}

TEST(ReadUserNumber, OneReaderForEveryBoxAndFile) {
  struct Case {
    const char* text;
    std::optional<double> number;
    std::optional<int> whole;
  };
  // As in the ReadNumberText cases, full width is accepted and 16 significant digits refused, but
  // empty or blank input gives nullopt. ReadUserInt also refuses a fraction, an exponent form and
  // anything past int range: 2147483647 passes, 2147483648 does not.
  const Case cases[] = {
      {"120", 120.0, 120},
      {"１２０", 120.0, 120},
      {" ６ ", 6.0, 6},
      {"－３", -3.0, -3},
      {"９５．５", 95.5, std::nullopt},
      {"1e2", 100.0, std::nullopt},
      {"12.5.3", std::nullopt, std::nullopt},
      {"abc", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"\xE3\x80\x80", std::nullopt, std::nullopt},
      {"2147483647", 2147483647.0, 2147483647},
      {"2147483648", 2147483648.0, std::nullopt},
      {"99999999999", 99999999999.0, std::nullopt},
      {"-5", -5.0, -5},
      {"0000000000000000095", 95.0, 95},
      {"123456789012345", 123456789012345.0, std::nullopt},
      {"1234567890123456", std::nullopt, std::nullopt},
      {"99999999999999999999", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(core::ReadUserNumber(c.text), c.number) << c.text;
    EXPECT_EQ(core::ReadUserInt(c.text), c.whole) << c.text;
  }
}

// Full-width characters count as their ASCII forms, then the C prefix rules apply, so trailing
// text is dropped and other text gives 0.
TEST(ReadCellNumber, StoredFullWidthFormsCountAsTheirNumbers) {
  EXPECT_EQ(core::ReadCellNumber("９５．５"), 95.5);
  EXPECT_EQ(core::ReadCellNumber("\xE3\x80\x80９５"), 95.0);
  EXPECT_EQ(core::ReadCellNumber("95.5"), 95.5);
  // The C conventions stay for everything else a stored text may hold.
  EXPECT_EQ(core::ReadCellNumber("85分"), 85.0);
  EXPECT_EQ(core::ReadCellNumber("缺考"), 0.0);
  // CellKey reads full-width text too and yields a float.
  EXPECT_EQ(core::CellKey("－１．５"), -1.5f);
  // Wide and ASCII forms mixed read as the whole ASCII form would.
  for (const char* mixed : {"95．5", "9５.5", "+９5.5", "9.55e１", "95.5e+０"})
    EXPECT_EQ(core::ReadCellNumber(mixed), 95.5) << mixed;
  // A space ends the number, so the full-width digit after it is never read.
  EXPECT_EQ(core::ReadCellNumber("95 ９"), 95.0);
  EXPECT_EQ(core::ReadCellNumber("-．５"), -0.5);
}

// Score bands and the score colour count the whole part of the number every
// statistic reads from a stored score.
TEST(ReadCellInt, TheWholePartOfWhatEveryStatisticReads) {
  // The whole part truncates toward zero ("-0.5" gives 0), and out-of-range values clamp to
  // INT_MAX or INT_MIN instead of overflowing.
  struct Case {
    const char* text;
    int value;
  } const cases[] = {
      {"９５．５", 95},  {"\xE3\x80\x80－８８", -88},
      {"95.5", 95},      {"1e2", 100},
      {"1.5e1", 15},     {"９.5e１", 95},
      {"-0.5", 0},       {"缺考", 0},
      {"1e12", INT_MAX}, {"-1e12", INT_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(core::ReadCellInt(c.text), c.value) << c.text;
}

TEST(IsPlainDecimal, DigitsWithAtMostOnePointAndNothingElse) {
  struct Case {
    const char* text;
    bool plain;
  };
  // At least one ASCII digit and at most one point, with no sign, space, exponent or full-width
  // digit.
  const Case cases[] = {
      {"85", true},   {"85.5", true}, {".5", true},   {"7.", true},   {"", false},    {".", false},    {"1.2.3", false},
      {"+85", false}, {"-1", false},  {" 85", false}, {"85 ", false}, {"1e2", false}, {"８５", false}, {"85分", false},
  };
  for (const auto& c : cases) EXPECT_EQ(core::IsPlainDecimal(c.text), c.plain) << c.text;
}

TEST(ReadInt, ReadsTheLeadingIntegerAndClamps) {
  // Leading whitespace and a sign are read, and the number stops at the first non-digit, so 69.5
  // gives 69. Out-of-range values clamp; the twenty-digit cases must clamp rather than wrap even
  // past 64 bits.
  const std::pair<const char*, int> cases[] = {
      {"", 0},
      {"42", 42},
      {" -7abc", -7},
      {"69.5", 69},
      {"x1", 0},
      {"99999999999", 2147483647},
      {"-99999999999", -2147483647 - 1},
      {"12345678901234567890", 2147483647},  // twenty digits: beyond 64 bits too
      {"-98765432109876543210", -2147483647 - 1},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(core::ReadInt(text), value) << text;
}

TEST(FloatKey, IsThe32BitValueAndNeverInfinite) {
  // FloatKey narrows to float. 1e300 clamps to the largest finite float instead of becoming
  // infinity, and two 13-digit values one apart collapse to the same float, so keys can tie.
  EXPECT_EQ(core::FloatKey("80.0"), 80.0f);
  EXPECT_EQ(core::FloatKey(""), 0.0f);
  EXPECT_EQ(core::FloatKey(1e300), 3.40282347e38f);
  EXPECT_EQ(core::FloatKey("2000000000001"), core::FloatKey("2000000000002"));
}

struct FormatCase {
  double value;
  int width;
  int decimals;
  const char* text;
};

TEST(FormatFixed, RoundsExactTiesAwayFromZeroAndPadsLeft) {
  // Rounding goes by the exact binary value: 85.25 and 0.125 are exact ties and round away from
  // zero, while 85.35 is stored just below its tie and rounds down. width is only a minimum, so
  // 1234567.0 overflows width 3 unpadded, and -0.04 keeps its minus sign at one decimal.
  const FormatCase cases[] = {
      {85.25, 0, 1, "85.3"}, {-85.25, 0, 1, "-85.3"}, {85.35, 0, 1, "85.3"},  // 85.35 is below the tie
      {2.5, 0, 0, "3"},      {0.125, 0, 2, "0.13"},   {170.5, 10, 1, "     170.5"},   {85.0, 6, 1, "  85.0"},
      {0.0, 5, 1, "  0.0"},  {37.5, 5, 1, " 37.5"},   {1234567.0, 3, 1, "1234567.0"}, {-0.04, 0, 1, "-0.0"},
      {7.0, 0, 0, "7"},
  };
  for (const auto& c : cases) EXPECT_EQ(core::FormatFixed(c.value, c.width, c.decimals), c.text) << c.value;
}

TEST(FormatFixed, NonFiniteValuesFormatAsZero) {
  // NaN and infinity print as zero with the requested number of decimals.
  EXPECT_EQ(core::FormatFixed(std::numeric_limits<double>::quiet_NaN(), 0, 1), "0.0");
  EXPECT_EQ(core::FormatFixed(std::numeric_limits<double>::infinity(), 0, 2), "0.00");
}

TEST(NumberHelpers, IgnoreADecimalCommaLocale) {
  const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"};
  // Copied into a std::string because a later setlocale call may overwrite the buffer the returned
  // pointer refers to.
  std::string old = std::setlocale(LC_ALL, nullptr);
  const char* found = nullptr;
  for (const char* n : names)
    if (std::setlocale(LC_ALL, n)) {
      found = n;
      break;
    }
  // If no name was accepted the locale was never changed, so skipping needs no restore.
  if (!found) GTEST_SKIP() << "no decimal-comma locale on this machine";
  EXPECT_DOUBLE_EQ(core::ReadNumber("85.5"), 85.5);
  // Under a comma locale the comma still ends the number, the point still reads as decimal, and
  // FormatFixed still writes a point.
  EXPECT_DOUBLE_EQ(core::ReadNumber("85,5"), 85.0);
  EXPECT_EQ(core::FormatFixed(85.25, 6, 1), "  85.3");
  // Restored so later tests run under the original locale; a failed EXPECT above does not return,
  // so this line always runs once a locale was set.
  std::setlocale(LC_ALL, old.c_str());
}

}  // namespace
