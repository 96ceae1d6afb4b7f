#include "platform/core/ReadPlace.h"

#include <algorithm>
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

namespace {

std::size_t ZerosBefore(std::string_view data, std::size_t end, std::size_t from) {
  std::size_t zeros = 0;
  while (end - zeros > from && data[end - zeros - 1] == '\0') ++zeros;
  return zeros;
}

std::size_t LongestZeros(std::string_view data) {
  std::size_t longest = 0, run = 0;
  for (const char ch : data) {
    run = ch == '\0' ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

}  // namespace

// A save in place writes the new document's tail behind the old bytes when it
// grows, then the whole new document from the start, then cuts the file to
// its length. Cut off before the cut, it leaves a whole document followed by
// the end of the other one: the old document's last bytes behind a shorter
// new one, or the new one's tail behind the whole old one. Those are bytes of
// a real document of the same kind, which ends (and is laid out) the way this
// one is. A file system that lost blocks hands back zeros instead; a reader
// that walks into them takes them for empty items and ends early, inside the
// zeros. So:
// - zeros alone are a remnant only when the document itself ends with at
//   least as many zero bytes (the other version may have ended alike);
// - real bytes are a remnant unless the zeros around the document's end
//   (its own last ones and the remnant's first ones) run longer than two of
//   the longest runs of zeros the document holds: such a run is a lost
//   block, and the document ended in it.
bool PlacedReader::LeftoverIsRemnant(std::size_t zerosFrom) {
  const std::string_view data = m_in.Data();
  const std::size_t end = m_in.Position();
  const std::string_view left = data.substr(end);
  At("文件末尾多余的字节");
  const std::size_t lead = std::min(left.find_first_not_of('\0'), left.size());
  if (lead == left.size()) return left.size() <= ZerosBefore(data, end, zerosFrom);
  if (lead == 0) return true;
  const std::string_view document = data.substr(0, end);
  return ZerosBefore(data, end, 0) + lead <= 2 * LongestZeros(document);
}

bool PlacedReader::LeftoverIsZeros() const {
  return m_in.Data().find_first_not_of('\0', m_in.Position()) == std::string_view::npos;
}

ReadPlace PlacedReader::Place(std::vector<std::string> path) const {
  ReadPlace place;
  place.m_nOffset = m_nItemAt;
  place.m_strItem = m_pItem;
  place.m_path = std::move(path);
  return place;
}

}  // namespace core
