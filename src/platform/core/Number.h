#pragma once
// Locale-free reading and formatting of the numbers kept as cell texts.
// The C library's atof/printf follow the user's locale and accept "nan",
// "inf" and hex; a score must read the same everywhere.
#include <optional>
#include <string>
#include <string_view>

namespace core {

// C conventions: leading white space, sign, digits, point, exponent; reading
// stops at the first other character. Text without a leading number reads 0.
// Results outside the range of double read 0 as well, so no value is ever
// infinite or not a number.
double ReadNumber(std::string_view text);

// What a numeric cell takes from typed, pasted or imported text: the text
// with its full-width digits, signs and decimal point (as a Chinese input
// method types them) read as their ASCII forms and white space around it
// (full-width blanks too) trimmed; a number written with an exponent is
// written out ("1e2" is "100"), so that every door keeps the same number
// and every table shows it as a score. False when what remains is not empty
// and not wholly one number that ReadNumber reads ("缺考", "九十", "85分"),
// or one that cannot be kept as written: more than 15 significant digits,
// which a double does not give back ("99999999999999999999"; leading zeros
// are not significant), or longer than the 255 bytes a file keeps of a
// cell. `number` is then left alone.
bool ReadNumberText(std::string_view text, std::string& number);
// Whether ReadNumberText takes an ASCII text and keeps it as it is, blanks
// around aside; without the copy. False for a text in any other form.
bool IsAsciiNumberText(std::string_view text);

// Decimal digits with at most one point among them and at least one digit,
// and nothing else: no blanks, sign or exponent ("85", "85.5", ".5", "7.").
bool IsPlainDecimal(std::string_view text);

// Leading white space, sign and decimal digits; clamped to the int range.
// Like ReadNumber, only for texts the program itself wrote.
int ReadInt(std::string_view text);

// The one reader of a number that a user typed into any box, cell, dialog
// grid, condition or setting, or that a file from elsewhere holds: full-width
// forms read as ASCII and blanks around dropped, as ReadNumberText does.
// Empty when the text is empty or no number ("abc", "12.5.3", "90分"), or
// one ReadNumberText refuses as not kept as written.
std::optional<double> ReadUserNumber(std::string_view text);
// The same for a whole number: an optional sign and decimal digits only
// ("１２０" and "0120" are 120; "12.5", "1e2" and a number beyond int are
// none).
std::optional<int> ReadUserInt(std::string_view text);
// The text with full-width digits, signs and point read as their ASCII forms
// and the full-width blank as a blank; everything else unchanged.
std::string AsciiNumberForms(std::string_view text);

// How every statistic, rank, total and formula reads a cell's stored text:
// a stored text is kept byte for byte, but "９５．５" counts as 95.5 exactly
// as an import or a typed score would make it. Otherwise the C conventions
// of ReadNumber (a text without a leading number reads 0).
double ReadCellNumber(std::string_view text);
// The 32-bit sort and rank key of a cell's stored text.
float CellKey(std::string_view text);
// A cell's stored text as a whole number, as score bands count it and the
// score colour compares it: ReadCellNumber's value without its decimals
// (towards 0), kept within the int range.
int ReadCellInt(std::string_view text);

// The 32-bit float key used by sorting and ranking.
float FloatKey(std::string_view text);
float FloatKey(double value);

// Fixed notation with `decimals` digits after the point, right-aligned in at
// least `width` characters with blanks ("%*.*f"). Exact ties round half away
// from zero (85.25 with one decimal is 85.3). Values that are not finite
// format as 0.
std::string FormatFixed(double value, int width, int decimals);

// "%d"
std::string FormatInt(long long value);

}  // namespace core
