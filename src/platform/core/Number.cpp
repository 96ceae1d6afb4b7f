#include "platform/core/Number.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/Text.h"

namespace core {
namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the number at the start of `s` by the C conventions (without the
// hex, "nan" and "inf" forms); 0 when there is none.
std::size_t NumberPrefixLength(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) {
    ++i;
    ++digits;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) {
      ++i;
      ++digits;
    }
  }
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && IsDigit(s[j])) {
      while (j < s.size() && IsDigit(s[j])) ++j;
      i = j;
    }
  }
  return i;
}

std::string_view SkipSpace(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && IsSpace(s[i])) ++i;
  return s.substr(i);
}

// Scores are short plain decimals read over and over by sorting, ranking and
// statistics. When the digits form an integer m of at most 2^53 and the
// decimal exponent e is within 22, both m and 10^|e| are exact doubles, so a
// single multiplication or division gives the correctly rounded value, the
// same as the general reader. Needs double arithmetic without excess
// precision; elsewhere every text takes the general path.
constexpr bool kShortPathExact = FLT_EVAL_METHOD == 0;

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxExactPower = 22;
constexpr std::uint64_t kMaxExactMantissa = std::uint64_t{1} << 53;

// Reads the number at the start of `s` (blanks already skipped) when it is
// short enough for the exact path; false leaves it to the general reader.
// `stop` is where the reading ended.
// Inlined into both readers: the call would cost more than most scores take.
[[gnu::always_inline]] inline bool ReadShortDecimal(std::string_view s, double& value, const char*& stop) {
  const char* p = s.data();
  const char* const end = p + s.size();
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  // Up to 19 digits fit in 64 bits; longer texts (which may wrap here) go
  // to the general reader.
  std::uint64_t mantissa = 0;
  const char* const intStart = p;
  for (; p < end && IsDigit(*p); ++p) mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
  long digits = p - intStart;
  int exponent = 0;
  if (p < end && *p == '.') {
    const char* const fracStart = ++p;
    for (; p < end && IsDigit(*p); ++p) mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    digits += p - fracStart;
    exponent = -static_cast<int>(std::min<long>(p - fracStart, 1000));
  }
  stop = p;
  if (digits == 0) {
    value = 0.0;
    return true;
  }
  if (digits > 19) return false;
  if (p < end && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    bool negativeExponent = false;
    if (q < end && (*q == '+' || *q == '-')) {
      negativeExponent = *q == '-';
      ++q;
    }
    if (q < end && IsDigit(*q)) {
      int written = 0;
      for (; q < end && IsDigit(*q); ++q) {
        if (written > 1000) return false;
        written = written * 10 + (*q - '0');
      }
      exponent += negativeExponent ? -written : written;
      stop = q;
    }
  }
  if (mantissa > kMaxExactMantissa || exponent > kMaxExactPower || exponent < -kMaxExactPower) return false;
  const auto m = static_cast<double>(mantissa);
  value = exponent >= 0 ? m * kPowersOfTen[exponent] : m / kPowersOfTen[-exponent];
  if (negative) value = -value;
  return true;
}

}  // namespace

double ReadNumber(std::string_view text) {
  std::string_view s = SkipSpace(text);
  if constexpr (kShortPathExact) {
    double value = 0.0;
    const char* stop = nullptr;
    if (ReadShortDecimal(s, value, stop)) return value;
  }
  std::size_t n = NumberPrefixLength(s);
  if (n == 0) return 0.0;
  std::string_view num = s.substr(0, n);
  bool negative = false;
  if (num.front() == '+' || num.front() == '-') {
    negative = num.front() == '-';
    num.remove_prefix(1);
  }
  double value = 0.0;
  auto [ptr, ec] = std::from_chars(num.data(), num.data() + num.size(), value, std::chars_format::general);
  if (ec != std::errc() || !std::isfinite(value)) return 0.0;
  (void)ptr;
  return negative ? -value : value;
}

std::string AsciiNumberForms(std::string_view text) {
  std::string ascii;
  ascii.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    // U+FF0B '＋', U+FF0D '－', U+FF0E '．', U+FF10..U+FF19 '０'..'９' are
    // EF BC 8B, 8D, 8E and 90..99 in UTF-8; each stands for U+002B..U+0039.
    if (b0 == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBC) {
      const auto b2 = static_cast<unsigned char>(text[i + 2]);
      if (b2 == 0x8B || b2 == 0x8D || b2 == 0x8E || (b2 >= 0x90 && b2 <= 0x99)) {
        ascii += static_cast<char>(b2 - 0x8B + '+');
        i += 2;
        continue;
      }
    }
    // U+3000, the full-width blank, is trimmed like a blank.
    if (b0 == 0xE3 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
        static_cast<unsigned char>(text[i + 2]) == 0x80) {
      ascii += ' ';
      i += 2;
      continue;
    }
    ascii += text[i];
  }
  return ascii;
}

namespace {

// What a file keeps of a cell's text.
constexpr std::size_t kMaxStoredBytes = 255;
// The digits a double gives back as they were written.
constexpr long kMaxSignificantDigits = 15;

// A number written in full (NumberPrefixLength's form), taken apart: its
// digits without the point, and where the point stands among them once the
// exponent has moved it (3 for "1e2": 1, then two zeros to make up).
struct WrittenDigits {
  std::string_view sign;
  std::string digits;
  long point = 0;
};

WrittenDigits TakeApart(std::string_view s) {
  WrittenDigits w;
  std::size_t i = 0;
  if (s[0] == '+' || s[0] == '-') w.sign = s.substr(0, ++i);
  for (; i < s.size() && IsDigit(s[i]); ++i) w.digits += s[i];
  w.point = static_cast<long>(w.digits.size());
  if (i < s.size() && s[i] == '.')
    for (++i; i < s.size() && IsDigit(s[i]); ++i) w.digits += s[i];
  if (i == s.size()) return w;
  bool negative = false;
  if (s[++i] == '+' || s[i] == '-') negative = s[i++] == '-';
  // Beyond a million the number is refused whatever the exact exponent.
  long exponent = 0;
  for (; i < s.size(); ++i) exponent = std::min(exponent * 10 + (s[i] - '0'), 1000000L);
  w.point += negative ? -exponent : exponent;
  return w;
}

// Whether a double gives back every digit the number needs: from its first
// digit that is not 0 down to its units or its last digit that is not 0,
// whichever is lower. Leading zeros ("0095", "0.001") and zeros after the
// last decimal ("95.50") are no digits of the number; those of a whole
// number are ("100000000000000000000" is 21 digits).
bool KeepsItsDigits(const WrittenDigits& w) {
  const std::size_t first = w.digits.find_first_not_of('0');
  if (first == std::string::npos) return true;
  const auto last = static_cast<long>(w.digits.find_last_not_of('0'));
  return std::max(last, w.point - 1) - static_cast<long>(first) + 1 <= kMaxSignificantDigits;
}

// The number written without its exponent, as a cell keeps it: "1e2" is
// "100", "1.5e-3" is "0.0015". Empty when that is longer than a file keeps.
std::string PlainDecimal(const WrittenDigits& w) {
  const std::size_t first = w.digits.find_first_not_of('0');
  if (first == std::string::npos) return std::string(w.sign) + "0";
  const long size = static_cast<long>(w.digits.size());
  const long wholeDigits = std::max(w.point - static_cast<long>(first), 1L);
  const long decimals = std::max(size - w.point, 0L);
  if (static_cast<long>(w.sign.size()) + wholeDigits + (decimals > 0 ? decimals + 1 : 0) >
      static_cast<long>(kMaxStoredBytes))
    return std::string();
  std::string plain(w.sign);
  if (w.point <= static_cast<long>(first)) {
    plain += '0';
  } else {
    plain.append(w.digits, first, static_cast<std::size_t>(std::min(w.point, size) - static_cast<long>(first)));
    if (w.point > size) plain.append(static_cast<std::size_t>(w.point - size), '0');
  }
  if (decimals > 0) {
    plain += '.';
    if (w.point < 0) plain.append(static_cast<std::size_t>(-w.point), '0');
    plain.append(w.digits, static_cast<std::size_t>(std::max(w.point, 0L)), std::string::npos);
  }
  return plain;
}

// The text without the blanks around it, and whether that is empty or wholly
// one number.
bool TrimmedNumber(std::string_view text, std::string_view& written) {
  std::string_view s = SkipSpace(text);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  written = s;
  return s.empty() || NumberPrefixLength(s) == s.size();
}

bool HasExponent(std::string_view number) { return number.find_first_of("eE") != std::string_view::npos; }

// Whether a number without an exponent is kept as it is written.
bool KeptAsWritten(std::string_view number) {
  // Nearly every score is short: too few digits to lose any. Every cell of
  // a file read is asked this.
  if (number.size() <= static_cast<std::size_t>(kMaxSignificantDigits)) return true;
  return number.size() <= kMaxStoredBytes && KeepsItsDigits(TakeApart(number));
}

// The number an ASCII text holds as a cell keeps it: blanks trimmed, and a
// number written with an exponent written out (empty for an empty text).
// False when the text is no number, or one that cannot be kept as written:
// more digits than a double gives back, or longer than a file keeps.
// `written` is the trimmed text; `plain` the number written out, empty when
// it is `written` itself.
bool StoredNumber(std::string_view text, std::string_view& written, std::string& plain) {
  plain.clear();
  if (!TrimmedNumber(text, written)) return false;
  if (!HasExponent(written)) return KeptAsWritten(written);
  const WrittenDigits w = TakeApart(written);
  if (!KeepsItsDigits(w)) return false;
  plain = PlainDecimal(w);
  return !plain.empty();
}

// StoredNumber of a text in either width: full-width forms read as ASCII.
bool StoredNumberOfAnyText(std::string_view text, std::string& ascii, std::string_view& written, std::string& plain) {
  // Nearly every score is ASCII already: only a text with a wide character
  // is copied into its ASCII forms.
  if (IsAscii(text)) return StoredNumber(text, written, plain);
  ascii = AsciiNumberForms(text);
  return StoredNumber(ascii, written, plain);
}

}  // namespace

bool ReadNumberText(std::string_view text, std::string& number) {
  std::string ascii, plain;
  std::string_view written;
  if (!StoredNumberOfAnyText(text, ascii, written, plain)) return false;
  if (plain.empty()) number.assign(written.data(), written.size());
  else number = std::move(plain);
  return true;
}

bool IsAsciiNumberText(std::string_view text) {
  std::string_view written;
  return TrimmedNumber(text, written) && !HasExponent(written) && KeptAsWritten(written);
}

bool IsPlainDecimal(std::string_view text) {
  bool digit = false, point = false;
  for (const char c : text) {
    if (IsDigit(c)) {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

int ReadInt(std::string_view text) {
  std::string_view s = SkipSpace(text);
  bool negative = false;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  long long value = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i) {
    value = value * 10 + (s[i] - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

float FloatKey(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (!(value == value)) return 0.0f;
  if (value > kMax) return std::numeric_limits<float>::max();
  if (value < -kMax) return -std::numeric_limits<float>::max();
  return static_cast<float>(value);
}

float FloatKey(std::string_view text) { return FloatKey(ReadNumber(text)); }

std::optional<double> ReadUserNumber(std::string_view text) {
  std::string ascii, plain;
  std::string_view written;
  if (!StoredNumberOfAnyText(text, ascii, written, plain) || written.empty()) return std::nullopt;
  return ReadNumber(written);
}

std::optional<int> ReadUserInt(std::string_view text) {
  std::string ascii, plain;
  std::string_view number;
  if (!StoredNumberOfAnyText(text, ascii, number, plain) || number.empty()) return std::nullopt;
  std::string_view digits = number.substr(number[0] == '+' || number[0] == '-' ? 1 : 0);
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDigit)) return std::nullopt;
  digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size() - 1));
  if (digits.size() > 10) return std::nullopt;
  long long magnitude = 0;
  for (const char c : digits) magnitude = magnitude * 10 + (c - '0');
  const long long value = number[0] == '-' ? -magnitude : magnitude;
  if (value > INT_MAX || value < INT_MIN) return std::nullopt;
  return static_cast<int>(value);
}

namespace {
// Sorting and ranking ask this of every cell: kept here, where it inlines.
bool HasWideByte(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}
}  // namespace

double ReadCellNumber(std::string_view text) {
  // Nearly every stored score is ASCII and short. A wide character matters
  // only where the reading stopped: there it may continue the number in its
  // full-width form ("95．5", "　95"); after an ASCII character that ends
  // the number nothing can (an exponent's sign and digits aside).
  if constexpr (kShortPathExact) {
    const std::string_view s = SkipSpace(text);
    double value = 0.0;
    const char* stop = nullptr;
    if (ReadShortDecimal(s, value, stop)) {
      const char* const end = s.data() + s.size();
      if (stop == end || (static_cast<unsigned char>(*stop) < 0x80 && *stop != 'e' && *stop != 'E')) return value;
    }
  }
  if (!HasWideByte(text)) return ReadNumber(text);
  return ReadNumber(AsciiNumberForms(text));
}

float CellKey(std::string_view text) { return FloatKey(ReadCellNumber(text)); }

int ReadCellInt(std::string_view text) {
  // The number every statistic reads, cut to its whole part: "1e2" is 100
  // here too, and "89.5" lies in the band up to 89 as it always has.
  const double value = std::trunc(ReadCellNumber(text));
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

namespace {

// The decimal digits of |value| rounded to `decimals` places when the value
// lies exactly half way between two results; empty otherwise. Half-way values
// need exactly decimals+1 fractional digits, the last being 5, so
// value * 10^(decimals+1) is an integer ending in 5 and the product is exact.
std::string TieRoundedAway(double value, int decimals) {
  if (decimals > 20) return {};
  double scale = 1.0;
  for (int i = 0; i <= decimals; ++i) scale *= 10.0;
  double a = std::fabs(value);
  double prod = a * scale;
  if (prod >= 9007199254740992.0)  // 2^53: beyond it every double is even
    return {};
  if (std::fma(a, scale, -prod) != 0.0 || std::floor(prod) != prod) return {};
  auto n = static_cast<unsigned long long>(prod);
  if (n % 10 != 5) return {};
  return std::to_string(n / 10 + 1);
}

std::string InsertPoint(std::string digits, int decimals) {
  if (decimals <= 0) return digits;
  if (digits.size() <= static_cast<std::size_t>(decimals))
    digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
  digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
  return digits;
}

}  // namespace

std::string FormatFixed(double value, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 30) decimals = 30;
  if (!std::isfinite(value)) value = 0.0;
  std::string body;
  std::string tie = TieRoundedAway(value, decimals);
  if (!tie.empty()) {
    body = InsertPoint(tie, decimals);
    if (value < 0) body.insert(0, 1, '-');
  } else {
    char buf[400];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    body = ec == std::errc() ? std::string(buf, ptr) : std::string("0");
  }
  if (width > 0 && body.size() < static_cast<std::size_t>(width))
    body.insert(0, static_cast<std::size_t>(width) - body.size(), ' ');
  return body;
}

std::string FormatInt(long long value) { return std::to_string(value); }

}  // namespace core
