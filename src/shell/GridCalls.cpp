/*
 * Copies a table into a grid: field names fill the fixed header row 0, and table row r fills grid
 * row r + 1.
 */
#include "shell/GridCalls.h"

namespace gridcalls {

void CopyTableIntoGrid(CGridCtrl& grid, CCjTable* table) {
  grid.m_pTable = table;
  // A null table only detaches the grid, which keeps whatever it showed.
  if (!table) return;
  const int cols = table->GetColumnCount();
  grid.SetRowCount(table->GetRowCount() + 1);
  grid.SetColumnCount(cols);
  grid.SetFixedRowCount(1);
  for (int c = 0; c < cols; ++c) {
    const CFieldRecord* field = table->GetField(c);
    grid.SetItemText(0, c, field ? field->m_szName : std::string());
    for (int r = 0; r < table->GetRowCount(); ++r) grid.SetItemText(r + 1, c, table->GetText(r, c));
  }
  grid.ResetScrollBars();
  grid.viewport()->update();
}

}  // namespace gridcalls
