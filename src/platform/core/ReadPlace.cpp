#include "platform/core/ReadPlace.h"

#include "platform/core/Number.h"

namespace core {

std::string ReadPlace::Describe() const {
  std::string text = "offset " + FormatInt(static_cast<long long>(m_nOffset));
  for (const auto& [name, index] : m_path) text += ", " + name + " " + FormatInt(index);
  if (!m_strItem.empty()) text += ": " + m_strItem;
  return text;
}

bool PlacedReader::ReadRange(int& value, std::int32_t lo, std::int32_t hi, const char* item) {
  std::int32_t v = 0;
  if (!Int(v, item) || v < lo || v > hi) return false;
  value = v;
  return true;
}

ReadPlace PlacedReader::Place(std::initializer_list<std::pair<const char*, int>> path) const {
  ReadPlace place;
  place.m_nOffset = m_nItemAt;
  place.m_strItem = m_pItem;
  for (const auto& [name, index] : path)
    if (index >= 0) place.m_path.emplace_back(name, index);
  return place;
}

}  // namespace core
