// Additions the program's tables use beyond the common grid: the series fill
// of the grade view and grids that never scroll. (Merging is the model's.)
#include "grid/GridCtrl.h"
#include "grid/core/ClipboardText.h"

std::string CGridCtrl::IncrementNumberText(const std::string& text) { return ::IncrementNumberText(text); }

void CGridCtrl::FillSeriesDown() {
  if (!IsValid(m_cellFocus) || IsFixedCell(m_cellFocus.row, m_cellFocus.col)) return;
  EndEditing();
  const int col = m_cellFocus.col;
  std::string text = GetItemText(m_cellFocus.row, col);
  const int last = GetRowCount() - 1;
  if (m_cellFocus.row >= last) return;
  for (int row = m_cellFocus.row + 1; row <= last; ++row) {
    text = IncrementNumberText(text);
    SetItemText(row, col, text);
  }
  // The filled numbers may feed totals and ranks like typed ones.
  RecalcAllFormulas();
  RedrawColumn(col);
  viewport()->update();
}

void CGridCtrl::RemoveScrollBarStyles() {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}
