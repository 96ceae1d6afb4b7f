/*
 * Copies a prepared ranking table into a grid window. Old merged blocks and fixed rows and columns
 * are cleared first, the grid is resized to the table, every cell gets its text, format and any
 * colour, then the table's merged blocks and column widths are applied and the scroll bars
 * recomputed.
 */
#include "reports/RankingGridView.h"

#include <QPushButton>
#include <algorithm>

#include "grid/GridCtrl.h"
#include "reports/core/RankingGrid.h"

void ShowRankingGrid(CGridCtrl& grid, const CRankingGrid& table) {
  const int rows = table.GetRowCount();
  const int cols = table.GetColumnCount();
  for (const GridMergeBlock& b : grid.GetMergeBlocks()) grid.UnmergeCells(b.row, b.col);
  // Fixed counts go to zero before the grid is resized, and the new counts are applied only after
  // the new size.
  grid.SetFixedRowCount(0);
  grid.SetFixedColumnCount(0);
  // Cells of an earlier table must not survive with their colours.
  grid.SetColumnCount(0);
  grid.SetRowCount(rows);
  grid.SetColumnCount(cols);
  // Fixed counts are clamped to the table's size: 3 fixed rows in a 2-row table become 2.
  grid.SetFixedRowCount(std::min(table.m_nFixedRows, rows));
  grid.SetFixedColumnCount(std::min(table.m_nFixedCols, cols));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const CRankingGridCell& cell = table.Cell(r, c);
      grid.SetItemText(r, c, cell.text);
      grid.SetItemFormat(r, c, cell.format);
      // Cells marked with no colour keep the grid's default background.
      if (cell.background != kReportNoColour) grid.SetItemBkColour(r, c, cell.background);
    }
  for (const CRankingGridMerge& m : table.m_merges) grid.MergeCellsPlain(m.row, m.col, m.rowSpan, m.colSpan);
  // Columns beyond the table's width list keep their width, and a listed width of 0 or less is
  // raised to 1.
  for (int c = 0; c < cols && c < static_cast<int>(table.m_widths.size()); ++c)
    grid.SetColumnWidth(c, std::max(1, table.m_widths[static_cast<std::size_t>(c)]));
  grid.ResetScrollBars();
  grid.viewport()->update();
}

QPushButton* MakeReportButton(const char* text, QWidget* parent) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setAutoDefault(false);
  b->setDefault(false);
  return b;
}
