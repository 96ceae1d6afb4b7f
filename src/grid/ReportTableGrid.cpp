#include "grid/ReportTableGrid.h"

#include <algorithm>

#include "grid/GridCtrl.h"

void ShowReportTable(CGridCtrl& grid, const CReportTable& table, ReportGridCells cells) {
  // Blocks of the table shown before would be carried into the new one.
  for (const GridMergeBlock& b : grid.GetMergeBlocks()) grid.UnmergeCells(b.row, b.col);
  const int rows = table.GetRowCount();
  const int cols = table.GetColumnCount();
  grid.SetFixedRowCount(0);
  grid.SetFixedColumnCount(0);
  if (cells == ReportGridCells::FreshCells) grid.SetColumnCount(0);
  grid.SetRowCount(rows);
  grid.SetColumnCount(cols);
  grid.SetFixedRowCount(std::min(table.m_nFixedRows, rows));
  grid.SetFixedColumnCount(std::min(table.m_nFixedCols, cols));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const CReportCell& cell = table.Cell(r, c);
      grid.SetItemText(r, c, cell.text);
      grid.SetItemFormat(r, c, cell.format);
      grid.SetItemBkColour(r, c, cell.background == kReportNoColour ? CLR_DEFAULT_GRID : cell.background);
    }
  }
  for (const CReportSpan& s : table.m_spans) {
    if (s.plain) grid.MergeCellsPlain(s.row, s.col, s.rowSpan, s.colSpan);
    else grid.MergeCells(s.row, s.col, s.rowSpan, s.colSpan, false);
  }
  for (std::size_t c = 0; c < table.m_widths.size() && static_cast<int>(c) < cols; ++c)
    grid.SetColumnWidth(static_cast<int>(c), table.m_widths[c]);
  grid.ResetScrollBars();
  grid.update();
  grid.viewport()->update();
}

CReportTable ReadReportTable(const CGridCtrl& grid) {
  CReportTable table;
  table.Resize(grid.GetRowCount(), grid.GetColumnCount());
  table.m_nFixedRows = grid.GetFixedRowCount();
  table.m_nFixedCols = grid.GetFixedColumnCount();
  for (int r = 0; r < grid.GetRowCount(); ++r) {
    for (int c = 0; c < grid.GetColumnCount(); ++c) {
      const CGridCell* cell = grid.GetCell(r, c);
      const GridColour back = cell ? cell->m_crBack : CLR_DEFAULT_GRID;
      table.Set(r, c, grid.GetItemText(r, c), grid.GetItemFormat(r, c),
                back == CLR_DEFAULT_GRID ? kReportNoColour : back);
    }
  }
  for (const GridMergeBlock& b : grid.GetMergeBlocks())
    table.m_spans.push_back(CReportSpan{b.row, b.col, b.rowSpan, b.colSpan, b.plain});
  for (int c = 0; c < grid.GetColumnCount(); ++c) table.m_widths.push_back(grid.GetColumnWidth(c));
  return table;
}
