/*
 * Byte-level helpers for UTF-8 text. They measure and cut text by its GBK length and trim ASCII
 * and full-width blanks. They also drop control characters, replace and compare substrings, and
 * count characters. FormatMessage fills a format string from ready-made text arguments.
 */
#include "platform/core/Text.h"

#include <algorithm>

#include "platform/core/Gbk.h"

namespace core {

std::size_t GbkLength(std::string_view utf8) { return Utf8ToGbk(utf8).size(); }

std::string CutToGbkBytes(std::string_view utf8, std::size_t maxBytes) {
  std::string gbk = Utf8ToGbk(utf8);
  // Text that fits is returned as given, without the GBK round trip. Otherwise whole GBK
  // characters are kept while they fit. With maxBytes 3, "中文" (4 GBK bytes) keeps only "中",
  // because the second character would end at byte 4.
  if (gbk.size() <= maxBytes) return std::string(utf8);
  std::size_t end = 0;
  while (end < gbk.size()) {
    auto lead = static_cast<unsigned char>(gbk[end]);
    // When the lead is the last byte, 0 is passed in place of a trail byte.
    auto next = end + 1 < gbk.size() ? static_cast<unsigned char>(gbk[end + 1]) : 0;
    std::size_t len = static_cast<std::size_t>(GbkCharLength(lead, next));
    if (end + len > maxBytes) break;
    end += len;
  }
  return GbkToUtf8(std::string_view(gbk).substr(0, end));
}

// Space plus tab, line feed, vertical tab, form feed and carriage return (9 to 13).
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string TrimLeft(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && IsBlank(s[n - 1])) --n;
  return std::string(s.substr(0, n));
}

std::string Trim(std::string_view s) { return TrimLeft(TrimRight(s)); }

std::string ReadName(std::string_view typed) {
  static constexpr std::string_view kWideBlank = "\xE3\x80\x80";
  std::string_view s = typed;
  for (std::size_t before = s.size() + 1; s.size() != before;) {
    before = s.size();
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    if (StartsWith(s, kWideBlank)) s.remove_prefix(kWideBlank.size());
    if (EndsWith(s, kWideBlank)) s.remove_suffix(kWideBlank.size());
  }
  return std::string(s);
}

namespace {

// The bytes a control character takes at `i`: 1 for C0 and DEL, 2 for the
// C1 characters (UTF-8 C2 80..C2 9F), 0 for anything else.
std::size_t ControlAt(std::string_view s, std::size_t i, bool keepLineFeeds) {
  const auto c = static_cast<unsigned char>(s[i]);
  // Only the line feed can be kept. Tab and carriage return are dropped like every other C0 byte.
  if (c < 0x20) return keepLineFeeds && c == '\n' ? 0 : 1;
  if (c == 0x7F) return 1;
  // A C2 byte at the very end, or one followed by anything outside 80..9F, is copied as ordinary
  // text.
  if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) <= 0x9F &&
      static_cast<unsigned char>(s[i + 1]) >= 0x80)
    return 2;
  return 0;
}

}  // namespace

std::string DropControlCharacters(std::string_view utf8, bool keepLineFeeds) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t control = ControlAt(utf8, i, keepLineFeeds);
    if (control == 0) out += utf8[i++];
    else i += control;
  }
  return out;
}

std::string ReplaceAll(std::string_view s, std::string_view what, std::string_view with) {
  // An empty `what` would match at every position without moving on, so the input is returned
  // unchanged.
  if (what.empty()) return std::string(s);
  std::string out;
  std::size_t pos = 0;
  for (;;) {
    std::size_t hit = s.find(what, pos);
    if (hit == std::string_view::npos) break;
    out.append(s.substr(pos, hit - pos));
    out.append(with);
    // The search resumes after the match, so replaced text is never rescanned. Matches do not
    // overlap: in "aaa", "aa" is replaced once.
    pos = hit + what.size();
  }
  out.append(s.substr(pos));
  return out;
}

std::string RemoveBlanks(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != ' ') out.push_back(c);
  return out;
}

bool IsAscii(std::string_view s) {
  return std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::size_t CharCount(std::string_view utf8) {
  std::size_t n = 0;
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

std::string FormatMessage(std::string_view format, const std::vector<std::string>& args) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size()) {
      char k = format[i + 1];
      if (k == '%') {
        out.push_back('%');
        ++i;
        continue;
      }
      // %d, %s and %c all insert the next argument as text, in order. Once the arguments run out
      // they insert nothing. Other directives and a trailing % are copied as they stand.
      if (k == 'd' || k == 's' || k == 'c') {
        if (next < args.size()) out.append(args[next++]);
        ++i;
        continue;
      }
    }
    out.push_back(format[i]);
  }
  return out;
}

}  // namespace core
