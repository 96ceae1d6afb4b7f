#pragma once
// The length-prefixed string of both file formats: an int32 byte count L
// followed by L bytes of GBK text without terminator, L at most 255.
// In memory the text is UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {
class ByteReader;
class ByteWriter;
}  // namespace core

constexpr std::size_t kMaxLengthStringBytes = 255;

// The longest file of either format. Their own limits (twelve grades, fifty
// classes a grade, 255 bytes a string, 512 a field record) bound neither the
// rows of a class nor the fields of a grade, nor Tovik's schools and their
// classes, so they give no bound of their own; what bounds every file is
// that both count and measure in signed 32-bit numbers, as the program they
// come from moved about its files: none was ever longer than the largest of
// them. A longer file is refused from its size alone, before it is read.
constexpr std::uint64_t kMaxStoredFileBytes = INT32_MAX;

// Whether the text fits a stored string (at most 255 GBK bytes). The windows
// refuse longer texts where they are typed.
bool FitsLengthString(std::string_view utf8);

// Writes the text, less any NUL it holds. A text that does not fit is cut
// at a whole character to 255 GBK bytes, so whatever is written can be read
// back; the result then is false.
bool WriteLengthString(core::ByteWriter& out, std::string_view utf8);

// Reads one string. False when the count is negative, above 255 or more than
// what remains; the cursor then stands somewhere inside the string and the
// caller gives the whole file up. No door of this version takes a NUL into a
// text, but earlier versions kept one from a paste: it is left out of the
// text, as the writer leaves it out, so what is read is what a save writes.
// `heldNul` tells whether one was, for the reader to say with the place.
bool ReadLengthString(core::ByteReader& in, std::string& utf8, bool& heldNul);

// What the doors say of a file read whole whose stored texts held a NUL.
extern const char* const kTextHeldNul;
