#include "platform/core/ReadPlace.h"

#include <utility>

#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace core {

std::string ReadPlace::Describe() const {
  std::string text;
  for (const std::string& item : m_path) text += (text.empty() ? "" : "，") + item;
  if (!m_strItem.empty()) text += (text.empty() ? "" : "：") + m_strItem;
  if (text.empty()) text = "文件开头";
  return text + "（字节位置 " + FormatInt(static_cast<long long>(m_nOffset)) + "）";
}

std::string Ordinal(const char* format, int index) { return FormatMessage(format, {FormatInt(index + 1)}); }

std::string ColumnItem(int index, const std::string* fieldName) {
  std::string label = Ordinal("第%d列", index);
  if (fieldName) label += "（" + *fieldName + "）";
  return label;
}

bool PlacedReader::ReadRange(int& value, std::int32_t lo, std::int32_t hi, const char* item) {
  std::int32_t v = 0;
  if (!Int(v, item) || v < lo || v > hi) return false;
  value = v;
  return true;
}

ReadPlace PlacedReader::Place(std::vector<std::string> path) const {
  ReadPlace place;
  place.m_nOffset = m_nItemAt;
  place.m_strItem = m_pItem;
  place.m_path = std::move(path);
  return place;
}

}  // namespace core
