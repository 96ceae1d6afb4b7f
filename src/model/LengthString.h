#pragma once
// The length-prefixed string of both file formats: an int32 byte count L
// followed by L bytes of GBK text without terminator, L at most 255.
// In memory the text is UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

namespace core {
class ByteReader;
class ByteWriter;
}  // namespace core

constexpr std::size_t kMaxLengthStringBytes = 255;

// Whether the text fits a stored string (at most 255 GBK bytes). The windows
// refuse longer texts where they are typed.
bool FitsLengthString(std::string_view utf8);

// Writes the text. A text that does not fit is cut at a whole character to
// 255 GBK bytes, so whatever is written can be read back; the result then is
// false.
bool WriteLengthString(core::ByteWriter& out, std::string_view utf8);

// Reads one string. False when the count is negative, above 255 or more than
// what remains; the cursor then stands somewhere inside the string and the
// caller gives the whole file up.
bool ReadLengthString(core::ByteReader& in, std::string& utf8);
