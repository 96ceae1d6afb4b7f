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

// No writer leaves a byte after a document. A save in place stopped before
// its cut leaves a whole document followed by the end of the other version
// (the old document's last bytes behind a shorter new one, or the new one's
// tail behind the whole old one). But a disk that lost a block inside a
// document leaves the same picture: the reader takes the zeros for empty
// items (empty slots, rows, grades, schools), reaches the end of a document
// early, inside or behind the zeros, and what follows is again the real tail
// of a document of the same kind, laid out and ending as one does. Aligned
// zero runs tell nothing either, as empty rows and slots are runs of zeros
// of any length. So the bytes alone never tell a remnant from a loss: the
// reader opens the document and says both, with the place where it ended.
bool PlacedReader::AtEnd() {
  if (m_in.Remaining() == 0) return true;
  At("文件末尾多余的字节");
  return false;
}

void PlacedReader::NoteDoubt(const char* what, ReadPlace place, bool minor) {
  if (m_pDoubt && (!m_bMinorDoubt || minor)) return;
  m_pDoubt = what;
  m_bMinorDoubt = minor;
  m_doubtPlace = std::move(place);
}

ReadPlace PlacedReader::Outcome(bool read, ReadPlace here) const {
  if (!read) return here;
  return m_pDoubt ? m_doubtPlace : ReadPlace();
}

ReadPlace PlacedReader::Place(std::vector<std::string> path) const {
  ReadPlace place;
  place.m_nOffset = m_nItemAt;
  place.m_strItem = m_pItem;
  place.m_path = std::move(path);
  return place;
}

}  // namespace core
