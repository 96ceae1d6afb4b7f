/*
 * Restricts chosen non-fixed columns of a grid to lists of allowed strings. SetColumnList appends
 * a list for a column, and FindColumnList finds the first list for that column by linear search.
 * Accepts uses that list to gate SetItemText and SetItem, and editing a listed column opens a
 * CInPlaceList instead of the base edit box.
 */
#include "grid/ComboGridCtrl.h"

#include <algorithm>

#include "grid/InPlaceList.h"

CComboGridCtrl::CComboGridCtrl(QWidget* parent) : CGridCtrl(0, 0, 0, 0, CGridProfile{}, parent) {}

CComboGridCtrl::~CComboGridCtrl() = default;

bool CComboGridCtrl::SetColumnList(int nCol, const std::vector<std::string>& values) {
  // A column below the fixed count is refused, so heading columns never get a list.
  if (nCol < GetFixedColumnCount()) return false;
  auto entry = std::make_unique<ColumnList>();
  entry->nCol = nCol;
  entry->values = values;
  m_arColumnLists.push_back(std::move(entry));
  return true;
}

int CComboGridCtrl::FindColumnList(int nCol) const {
  for (std::size_t i = 0; i < m_arColumnLists.size(); ++i)
    if (m_arColumnLists[i]->nCol == nCol) return static_cast<int>(i);
  return -1;
}

bool CComboGridCtrl::Accepts(int nRow, int nCol, const std::string& text) const {
  const int list = FindColumnList(nCol);
  // No list, or a heading row, accepts any text. Otherwise the match is exact and case-sensitive,
  // so "ab" does not match "Ab", and an empty list refuses every text, including an empty one.
  if (list < 0 || nRow < GetFixedRowCount()) return true;
  const auto& values = m_arColumnLists[static_cast<std::size_t>(list)]->values;
  return std::find(values.begin(), values.end(), text) != values.end();
}

bool CComboGridCtrl::SetItemText(int nRow, int nCol, const std::string& text) {
  if (!Accepts(nRow, nCol, text)) return false;
  return CGridCtrl::SetItemText(nRow, nCol, text);
}

bool CComboGridCtrl::SetItem(const CGridItem* pItem) {
  // A null item or an invalid cell refuses everything before any part is applied.
  if (!pItem || !IsValid(pItem->row, pItem->col)) return false;
  const int row = pItem->row, col = pItem->col;
  if ((pItem->mask & GVIF_TEXT) != 0) {
    // The text is checked before any other part is set, so a refused text leaves the whole cell
    // unchanged.
    if (!Accepts(row, col, pItem->strText)) return false;
    CGridCtrl::SetItemText(row, col, pItem->strText);
  }
  // The cells keep no image and no item data.
  if ((pItem->mask & GVIF_STATE) != 0) SetItemState(row, col, pItem->state);
  if ((pItem->mask & GVIF_FORMAT) != 0) SetItemFormat(row, col, pItem->nFormat);
  if ((pItem->mask & GVIF_BKCLR) != 0) SetItemBkColour(row, col, pItem->crBkClr);
  if ((pItem->mask & GVIF_FGCLR) != 0) SetItemFgColour(row, col, pItem->crFgClr);
  if ((pItem->mask & GVIF_FONT) != 0) SetItemFont(row, col, pItem->lfFont);
  return true;
}

void CComboGridCtrl::CreateInPlaceEditControl(const CRect& rect, unsigned dwStyle, int nID, int nRow, int nCol,
                                              const std::string& text, unsigned nChar) {
  const int list = FindColumnList(nCol);
  if (list < 0) {
    // Columns without a list get the base edit box.
    CGridCtrl::CreateInPlaceEditControl(rect, dwStyle, nID, nRow, nCol, text, nChar);
    return;
  }
  QStringList items;
  for (const std::string& v : m_arColumnLists[static_cast<std::size_t>(list)]->values)
    items << QString::fromStdString(v);
  // A drop-down list: only the values can be picked; the list deletes itself.
  constexpr unsigned kDropDownList = 0x0003;
  // The list's values are passed in their stored order.
  new CInPlaceList(this, viewport(), rect, kDropDownList, static_cast<unsigned>(nID), nRow, nCol, items,
                   QString::fromStdString(text), nChar);
}
