#include "platform/core/Gbk.h"

#include <iconv.h>
#include <cerrno>

namespace core {
namespace {

bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// One converter per direction and thread, opened on first use.
class Converter {
 public:
  Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~Converter() {
    if (m_cd != reinterpret_cast<iconv_t>(-1)) iconv_close(m_cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool Valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

  // Converts as much as it can; stops at a byte sequence it cannot take and
  // reports how much input it used.
  std::size_t Convert(std::string_view in, std::string& out) {
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char buf[4096];
    while (srcLeft > 0) {
      char* dst = buf;
      std::size_t dstLeft = sizeof buf;
      std::size_t r = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
      out.append(buf, static_cast<std::size_t>(dst - buf));
      if (r == static_cast<std::size_t>(-1) && errno != E2BIG) break;
    }
    return in.size() - srcLeft;
  }

 private:
  iconv_t m_cd;
};

Converter& ToGbk() {
  thread_local Converter c("GB18030", "UTF-8");
  return c;
}

Converter& FromGbk() {
  thread_local Converter c("UTF-8", "GB18030");
  return c;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the UTF-8 sequence at the start of `s` (1 for a stray byte).
std::size_t Utf8SequenceLength(std::string_view s) {
  auto b = static_cast<unsigned char>(s[0]);
  std::size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  return n <= s.size() ? n : 1;
}

}  // namespace

int GbkCharLength(unsigned char lead, unsigned char next) {
  if (lead < 0x80) return 1;
  if (next >= 0x30 && next <= 0x39) return 4;
  return 2;
}

std::string Utf8ToGbk(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  Converter& c = ToGbk();
  while (!utf8.empty() && c.Valid()) {
    std::size_t used = c.Convert(utf8, out);
    utf8.remove_prefix(used);
    if (utf8.empty()) break;
    // Not valid UTF-8: the stray sequence cannot be held; skip it.
    utf8.remove_prefix(Utf8SequenceLength(utf8));
  }
  return out;
}

std::string GbkToUtf8(std::string_view gbk) {
  if (IsAscii(gbk)) return std::string(gbk);
  std::string out;
  out.reserve(gbk.size() * 3 / 2);
  Converter& c = FromGbk();
  while (!gbk.empty() && c.Valid()) {
    std::size_t used = c.Convert(gbk, out);
    gbk.remove_prefix(used);
    if (gbk.empty()) break;
    out.append(kReplacement);
    gbk.remove_prefix(1);
  }
  return out;
}

}  // namespace core
