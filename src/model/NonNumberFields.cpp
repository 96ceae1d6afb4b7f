/*
 * Sweeps a table's numeric columns: cells already in ASCII number form stay, other readable
 * numbers are rewritten, and the rest are emptied while Add counts them and keeps the first one
 * for Message.
 */
#include "model/NonNumberFields.h"

#include "model/CjTable.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"

void CNonNumberFields::Add(const std::string& place, const std::string& text) {
  // Every call raises the count, but only the first call stores its place and text; later calls
  // return at once.
  if (m_nCount++ > 0) return;
  m_strFirstPlace = place;
  m_strFirstText = text;
}

std::string CNonNumberFields::Message() const {
  if (m_nCount == 0) return std::string();
  return core::FormatMessage("有%d项不是数字，已留空。第一项：%s“%s”",
                             {core::FormatInt(m_nCount), m_strFirstPlace, m_strFirstText});
}

void CNonNumberFields::KeepNumbersOnly(CCjTable& table, const std::string& where) {
  for (int c = 0; c < table.GetColumnCount(); ++c) {
    const CFieldRecord* field = table.GetField(c);
    if (!field || !field->IsNumeric()) continue;
    std::string number;
    for (int r = 0; r < table.GetRowCount(); ++r) {
      CDataCell* cell = table.GetCell(r, c);
      if (!cell) continue;
      const std::string& text = cell->m_strText;
      // Blanks around a number are the file's own; only a number written
      // in full-width forms or with an exponent is rewritten.
      if (core::IsAsciiNumberText(text)) continue;
      if (core::ReadNumberText(text, number)) {
        // A read number that equals the trimmed text is left as typed, so the cell's surrounding
        // blanks survive.
        if (number != core::Trim(text)) cell->m_strText = number;
        continue;
      }
      // Rows are reported 1-based: row index 2 gives `where` followed by 第3行 and the field's name.
      Add(where + core::FormatMessage("第%d行 %s", {core::FormatInt(r + 1), field->m_szName}), text);
      cell->m_strText.clear();
    }
  }
}
