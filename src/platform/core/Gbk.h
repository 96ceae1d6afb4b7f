#pragma once
// The files' code page. Inside the programs all text is UTF-8; on disk it is
// GBK, and a character GBK lacks is written as its GB18030 four-byte code so
// that nothing is lost. Bytes that do not decode become U+FFFD.
#include <string>
#include <string_view>

namespace core {

std::string Utf8ToGbk(std::string_view utf8);
std::string GbkToUtf8(std::string_view gbk);

// Length in bytes of the character starting at `lead` in GB18030 text, given
// the byte after it (0 when there is none).
int GbkCharLength(unsigned char lead, unsigned char next);

}  // namespace core
