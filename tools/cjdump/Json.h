#pragma once
// A small JSON text builder for cjdump: UTF-8 strings, integers and doubles
// written the same in every locale.
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Number.h"

namespace cjdump {

class JsonText {
 public:
  JsonText& Raw(std::string_view s) {
    m_text.append(s.data(), s.size());
    return *this;
  }
  // `"key":`
  JsonText& Key(std::string_view key) {
    String(key);
    m_text += ':';
    return *this;
  }
  JsonText& Int(long long v) { return Raw(core::FormatInt(v)); }
  // The shortest text that reads back to the same double (or float);
  // null for a value that is not finite, which JSON cannot hold.
  JsonText& Double(double v) {
    if (!std::isfinite(v)) return Raw("null");
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return Raw(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
  }
  JsonText& Float(float v) {
    if (!std::isfinite(v)) return Raw("null");
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return Raw(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
  }
  JsonText& String(std::string_view s) {
    static const char* const kHex = "0123456789abcdef";
    m_text += '"';
    for (char ch : s) {
      const auto c = static_cast<unsigned char>(ch);
      switch (c) {
        case '"': m_text += "\\\""; break;
        case '\\': m_text += "\\\\"; break;
        case '\n': m_text += "\\n"; break;
        case '\r': m_text += "\\r"; break;
        case '\t': m_text += "\\t"; break;
        default:
          if (c < 0x20) {
            m_text += "\\u00";
            m_text += kHex[c >> 4];
            m_text += kHex[c & 15];
          } else {
            m_text += ch;
          }
      }
    }
    m_text += '"';
    return *this;
  }
  // A single byte as a one-character string; a byte above 0x7F stands for
  // the character of the same number.
  JsonText& Char(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) return String(std::string_view(&ch, 1));
    static const char* const kHex = "0123456789abcdef";
    m_text += "\"\\u00";
    m_text += kHex[c >> 4];
    m_text += kHex[c & 15];
    m_text += '"';
    return *this;
  }
  void Reserve(std::size_t n) { m_text.reserve(n); }
  const std::string& Text() const { return m_text; }
  // Appends the text to `out`, without a copy when `out` is empty: a dump
  // is as large as the file it shows.
  void MoveTo(std::string& out) {
    if (out.empty()) out = std::move(m_text);
    else out += m_text;
    m_text.clear();
  }

 private:
  std::string m_text;
};

}  // namespace cjdump
