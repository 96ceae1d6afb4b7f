#include "platform/core/ReadPlace.h"

#include "platform/core/Number.h"

namespace core {

std::string ReadPlace::Describe() const {
  std::string text = "offset " + FormatInt(static_cast<long long>(m_nOffset));
  for (const auto& [name, index] : m_path) text += ", " + name + " " + FormatInt(index);
  if (!m_strItem.empty()) text += ": " + m_strItem;
  return text;
}

}  // namespace core
