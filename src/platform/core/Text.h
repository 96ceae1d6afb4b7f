#pragma once
// Text helpers for UTF-8 strings whose limits are counted in GBK bytes.
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Bytes the text takes in the files' code page (GBK, GB18030 four-byte codes
// for characters GBK lacks).
std::size_t GbkLength(std::string_view utf8);

// The longest prefix of whole characters that fits in maxBytes GBK bytes.
std::string CutToGbkBytes(std::string_view utf8, std::size_t maxBytes);

// White space as the C library's isspace sees it in the C locale.
bool IsBlank(char c);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
std::string Trim(std::string_view s);

// A name a user typed or a file holds (field, teacher, school, class), read
// by one rule everywhere: blanks around it dropped, the full-width blank
// (U+3000) included, so " 张老师 " and "张老师" are one person.
std::string ReadName(std::string_view typed);

// The text less its control characters (U+0000..U+001F, U+007F..U+009F),
// which no door takes into a stored text: they show as nothing or as boxes,
// a NUL is left out where the text is stored, and TAB and line feed are the
// paste's separators. `keepLineFeeds` keeps the line feeds of a text that
// holds lines (a comment).
std::string DropControlCharacters(std::string_view utf8, bool keepLineFeeds = false);
// Whether the code point is one of them (line feed included).
constexpr bool IsControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Every occurrence of `what` replaced by `with`.
std::string ReplaceAll(std::string_view s, std::string_view what, std::string_view with);
// Every ASCII space removed.
std::string RemoveBlanks(std::string_view s);
// ASCII letters to lower case; other bytes unchanged.
std::string AsciiLower(std::string_view s);
// True when every byte is below 0x80 (no character outside ASCII).
bool IsAscii(std::string_view s);
bool StartsWith(std::string_view s, std::string_view prefix);
bool EndsWith(std::string_view s, std::string_view suffix);
// Number of whole UTF-8 characters.
std::size_t CharCount(std::string_view utf8);

// Fills each %d, %s and %c of a message format in turn with the given
// texts; "%%" gives "%". Only for fixed message and label formats.
std::string FormatMessage(std::string_view format, const std::vector<std::string>& args);

}  // namespace core
