/*
 * Keeps a grid's cells, sizes, merged blocks, focus and selection apart from any window. Each row
 * owns its cells, and m_mapSelected records every selected cell by SelectionKey. Rows added
 * through SetRowCountDeferred stay empty and are counted in m_nDeferredRows until GetCell first
 * touches them. Structural changes follow a fixed order: deferred rows are made,
 * OnBeforeStructureChange runs, merge blocks are lifted off as GridMergeBlock records, cells
 * change, the blocks are shifted, clamped and reapplied, and MarkSizesChanged and OnLayoutChanged
 * run last. Geometry turns pixels into cells with binary searches over prefix sums of the sizes,
 * using the scroll position and client size given to SetViewState.
 */
#include "grid/core/GridModel.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>

#include "platform/core/Text.h"

namespace {

// True when pos falls after the master but no further than its last line. Example: a master at 3
// with span 2 covers 3..5; inserting at 4 or 5 lands inside it and grows it to span 3, while
// inserting at 6 leaves it alone.
bool InsideAfterInsert(int start, int span, int pos) { return pos > start && pos <= start + span; }

// Blocks after a row (or column) was inserted at pos: masters at or after it
// move on, blocks it cuts through grow by one.
void AdjustForInsert(std::vector<GridMergeBlock>& blocks, bool rows, int pos) {
  for (auto& b : blocks) {
    int& start = rows ? b.row : b.col;
    int& span = rows ? b.rowSpan : b.colSpan;
    // An insertion at the master's own line, or before it, pushes the whole block down (or right)
    // unchanged.
    if (start >= pos) {
      ++start;
    } else if (InsideAfterInsert(start, span, pos)) {
      ++span;
    }
  }
}

// Blocks after a row (or column) at pos was deleted: masters after it move
// back, blocks that held it shrink; a block losing its master row passes the
// master on to the next row of the block.
void AdjustForDelete(std::vector<GridMergeBlock>& blocks, bool rows, int pos) {
  std::vector<GridMergeBlock> kept;
  for (auto b : blocks) {
    int& start = rows ? b.row : b.col;
    int& span = rows ? b.rowSpan : b.colSpan;
    if (start > pos) {
      --start;
    } else if (start == pos) {
      // The master's line is deleted. With span 0 the block lay in that line alone and goes
      // entirely; otherwise the span shrinks and the start stays, so the block's next line, now at
      // pos, becomes its master.
      if (span == 0) continue;
      --span;
    } else if (pos <= start + span) {
      --span;
    }
    // A block whose spans both reach 0 is a single cell and is no longer a block.
    if (b.rowSpan > 0 || b.colSpan > 0) kept.push_back(b);
  }
  blocks.swap(kept);
}

void ClampBlocks(std::vector<GridMergeBlock>& blocks, int rowCount, int colCount) {
  std::vector<GridMergeBlock> kept;
  for (auto b : blocks) {
    // The master is past the new edge, so the block is dropped.
    if (b.row >= rowCount || b.col >= colCount) continue;
    // Spans are trimmed to reach the last line at most. Example: with 10 rows, a block at row 7
    // with rowSpan 4 keeps min(4, 9 - 7) = 2.
    b.rowSpan = std::min(b.rowSpan, rowCount - 1 - b.row);
    b.colSpan = std::min(b.colSpan, colCount - 1 - b.col);
    if (b.rowSpan > 0 || b.colSpan > 0) kept.push_back(b);
  }
  blocks.swap(kept);
}

// |span| without overflow; a span that cannot be represented is refused.
bool AbsSpan(int span, int& out) {
  // INT_MIN has no positive int counterpart, so std::abs would overflow on it.
  if (span == INT_MIN) return false;
  out = std::abs(span);
  return true;
}

}  // namespace

CGridModel::CGridModel(const CGridProfile& profile) : m_profile(profile) {}

CGridModel::~CGridModel() = default;

// ---------------------------------------------------------------- counts

std::unique_ptr<CGridCell> CGridModel::MakeCell(int row, int col) {
  // CreateCell returns a raw pointer; wrapping it here hands ownership to the row's vector.
  return std::unique_ptr<CGridCell>(CreateCell(row, col));
}

void CGridModel::DestroyCell(std::unique_ptr<CGridCell>& cell, int row, int col) {
  // This runs while the cell is still in its row and the counts still include it, so EmptyCell's
  // SetItemState can find the cell and take it out of the selection map before it is freed.
  if (cell) EmptyCell(cell.get(), row, col);
  cell.reset();
}

bool CGridModel::SetRowCount(int nRows) { return GrowRows(nRows, false); }

bool CGridModel::SetRowCountDeferred(int nRows) { return GrowRows(nRows, true); }

// Builds the cells of a row left empty by deferred growth. They are made directly rather than
// through CreateCell: the formats come from m_deferredFormats, taken from the row above when the
// rows were added, and the font is the grid font.
void CGridModel::MakeDeferredRow(int row) {
  auto& cells = m_arRows[static_cast<std::size_t>(row)];
  cells.reserve(static_cast<std::size_t>(m_nColumnCount));
  for (int c = 0; c < m_nColumnCount; ++c) {
    auto cell = std::make_unique<CGridCell>();
    if (static_cast<std::size_t>(c) < m_deferredFormats.size())
      cell->m_nFormat = m_deferredFormats[static_cast<std::size_t>(c)];
    cell->m_lfFont = m_lfGrid;
    // The selection map already holds the key of a cell selected while its row was deferred, so
    // setting the bit alone keeps cell and map in step.
    if (!m_mapSelected.empty() && m_mapSelected.count(SelectionKey(row, c))) cell->m_nState = GVIS_SELECTED;
    cells.push_back(std::move(cell));
  }
  // The count drops before OnRowCellsMade, so the hook already sees the row as made.
  --m_nDeferredRows;
  OnRowCellsMade(row);
}

// Stops early once no deferred rows are left, rather than walking the whole table.
void CGridModel::MakeDeferredRows() {
  for (int r = 0; r < m_nRowCount && m_nDeferredRows > 0; ++r)
    if (IsDeferredRow(r)) MakeDeferredRow(r);
}

// Lowers the count for deferred rows that are dropped without ever being made, so m_nDeferredRows
// stays equal to the number of waiting rows.
void CGridModel::ForgetDeferredRows(int from, int to) {
  for (int r = from; r < to && m_nDeferredRows > 0; ++r)
    if (IsDeferredRow(r)) --m_nDeferredRows;
}

bool CGridModel::GrowRows(int nRows, bool deferred) {
  // The count must lie between 0 and GRID_MAX_LINES; anything else is refused and nothing changes.
  if (nRows < 0 || nRows > GRID_MAX_LINES) return false;
  if (nRows == m_nRowCount) return true;
  // Rows waiting from an earlier deferred growth keep the formats they were
  // added with.
  if (deferred && nRows > m_nRowCount) MakeDeferredRows();
  // The hook runs before any cell, count or block changes.
  OnBeforeStructureChange();
  std::vector<GridMergeBlock> blocks;
  const bool shrinking = nRows < m_nRowCount;
  // Only a shrink can cut through a block, so blocks are lifted off only then and clamped to the
  // new size afterwards; growth leaves the flags in place.
  if (shrinking && m_nMergedBlocks > 0) {
    blocks = GetMergeBlocks();
    ClearBlockFlags(blocks);
  }
  // Fixed rows can never outnumber the rows.
  if (nRows < m_nFixedRowCount) m_nFixedRowCount = nRows;
  if (m_cellFocus.row >= nRows) SetFocusCell(-1, -1);
  // Cells of the dropped rows are destroyed while still counted; a deferred row has no cells, so
  // nothing is destroyed for it.
  for (int r = nRows; r < m_nRowCount; ++r) {
    auto& cells = m_arRows[static_cast<std::size_t>(r)];
    for (int c = 0; c < static_cast<int>(cells.size()); ++c) DestroyCell(cells[static_cast<std::size_t>(c)], r, c);
  }
  if (shrinking) {
    // This has to run before the resize, while the dropped rows can still be told deferred or not.
    ForgetDeferredRows(nRows, m_nRowCount);
    // The rows that go without ever being made leave their selection here.
    for (auto it = m_mapSelected.begin(); it != m_mapSelected.end();)
      it = it->second.row >= nRows ? m_mapSelected.erase(it) : std::next(it);
  }
  const int oldCount = m_nRowCount;
  if (shrinking) m_arRows.resize(static_cast<std::size_t>(nRows));
  if (deferred && !shrinking && m_nColumnCount > 0) {
    // The format a cell takes from the cell above it, as made rows do.
    m_deferredFormats.assign(static_cast<std::size_t>(m_nColumnCount), 0u);
    // With no row above (oldCount 0), every deferred format stays 0, as a cell of row 0 gets from
    // CreateCell.
    for (int c = 0; c < m_nColumnCount && oldCount > 0; ++c)
      if (const CGridCell* above = GetCell(oldCount - 1, c))
        m_deferredFormats[static_cast<std::size_t>(c)] = above->m_nFormat;
  }
  // The count is raised before the new rows are pushed. GetCell still returns null for a row
  // counted but not yet pushed, and a made row's CreateCell can read the format of the row just
  // above it.
  m_nRowCount = nRows;
  m_arRowHeights.resize(static_cast<std::size_t>(nRows));
  m_arRows.reserve(static_cast<std::size_t>(nRows));
  for (int r = oldCount; r < nRows; ++r) {
    m_arRowHeights[static_cast<std::size_t>(r)] = static_cast<unsigned>(m_nDefRowHeight);
    m_arRows.push_back(CellRow());
    // With no columns, nothing is deferred: the row has no cells to make anyway.
    if (deferred && m_nColumnCount > 0) {
      ++m_nDeferredRows;
      continue;
    }
    m_arRows.back().reserve(static_cast<std::size_t>(m_nColumnCount));
    for (int c = 0; c < m_nColumnCount; ++c) m_arRows.back().push_back(MakeCell(r, c));
  }
  // Blocks are only lifted off when shrinking, so this reapplies them, trimmed to the smaller
  // grid.
  if (!blocks.empty()) {
    ClampBlocks(blocks, m_nRowCount, m_nColumnCount);
    ApplyBlocks(blocks);
  }
  MarkSizesChanged();
  OnLayoutChanged();
  return true;
}

bool CGridModel::SetColumnCount(int nCols) {
  if (nCols < 0 || nCols > GRID_MAX_LINES) return false;
  if (nCols == m_nColumnCount) return true;
  // Every row must hold all its cells before columns are cut or appended, because both work on
  // each row's vector by index.
  MakeDeferredRows();
  OnBeforeStructureChange();
  std::vector<GridMergeBlock> blocks;
  const bool shrinking = nCols < m_nColumnCount;
  if (shrinking && m_nMergedBlocks > 0) {
    blocks = GetMergeBlocks();
    ClearBlockFlags(blocks);
  }
  if (nCols < m_nFixedColumnCount) m_nFixedColumnCount = nCols;
  // Focus in a column that goes is dropped before its cells are destroyed.
  if (m_cellFocus.col >= nCols) SetFocusCell(-1, -1);
  const int oldCount = m_nColumnCount;
  // Extra cells are destroyed first, so EmptyCell can still reach them, and then cut off.
  if (shrinking) {
    for (int r = 0; r < m_nRowCount; ++r) {
      auto& cells = m_arRows[static_cast<std::size_t>(r)];
      for (int c = nCols; c < static_cast<int>(cells.size()); ++c)
        DestroyCell(cells[static_cast<std::size_t>(c)], r, c);
      cells.resize(static_cast<std::size_t>(nCols));
    }
  }
  // The count is raised before the new cells are made, so CreateCell accepts the new column. Rows
  // are extended in order, so the row above already has its new cell when its format is copied.
  m_nColumnCount = nCols;
  m_arColWidths.resize(static_cast<std::size_t>(nCols));
  for (int c = oldCount; c < nCols; ++c)
    m_arColWidths[static_cast<std::size_t>(c)] = static_cast<unsigned>(m_nDefColumnWidth);
  if (!shrinking) {
    for (int r = 0; r < m_nRowCount; ++r) {
      for (int c = oldCount; c < nCols; ++c) {
        auto cell = MakeCell(r, c);
        m_arRows[static_cast<std::size_t>(r)].push_back(std::move(cell));
      }
    }
  }
  // As with rows, only a shrink lifted blocks off, so only then are they trimmed and reapplied.
  if (!blocks.empty()) {
    ClampBlocks(blocks, m_nRowCount, m_nColumnCount);
    ApplyBlocks(blocks);
  }
  MarkSizesChanged();
  OnLayoutChanged();
  return true;
}

bool CGridModel::SetFixedRowCount(int nFixedRows) {
  if (nFixedRows < 0) return false;
  // Asking for more fixed rows than there are rows first grows the table; if that growth is
  // refused, nothing changes.
  if (nFixedRows > m_nRowCount && !SetRowCount(nFixedRows)) return false;
  // A fixed cell does not keep the focus, so focus in a row that becomes fixed is dropped.
  if (m_cellFocus.row >= 0 && m_cellFocus.row < nFixedRows) SetFocusCell(-1, -1);
  m_nFixedRowCount = nFixedRows;
  MarkSizesChanged();
  // (-1, -1) reports a change to the whole grid, as every grid-wide change here does.
  OnCellChanged(-1, -1);
  return true;
}

bool CGridModel::SetFixedColumnCount(int nFixedCols) {
  if (nFixedCols < 0) return false;
  if (nFixedCols > m_nColumnCount && !SetColumnCount(nFixedCols)) return false;
  if (m_cellFocus.col >= 0 && m_cellFocus.col < nFixedCols) SetFocusCell(-1, -1);
  m_nFixedColumnCount = nFixedCols;
  MarkSizesChanged();
  OnCellChanged(-1, -1);
  return true;
}

void CGridModel::MeasureHeading(const std::string& text, int& width, int& height) const {
  // An estimate with no font: 7 pixels per unit of core::GbkLength plus a margin on each side, and
  // 16 pixels of height. Example: a length of 4 with a margin of 2 gives 32 by 20.
  width = static_cast<int>(core::GbkLength(text)) * 7 + 2 * m_nCellMargin;
  height = 16 + 2 * m_nCellMargin;
}

int CGridModel::InsertColumn(const std::string& heading, unsigned format, int position) {
  // -1 appends; any other position must name an existing column, where the new one is inserted
  // before it.
  if (position < -1 || (position >= 0 && position >= m_nColumnCount)) return -1;
  if (m_nColumnCount >= GRID_MAX_LINES) return -1;
  MakeDeferredRows();
  OnBeforeStructureChange();
  // Selection and focus are dropped, so no stored cell address has to be shifted.
  ResetSelectedRange();
  // The heading goes into row 0, so a grid with no rows first gets one.
  if (m_nRowCount == 0 && !SetRowCount(1)) return -1;
  std::vector<GridMergeBlock> blocks;
  // Any insertion can shift or grow a block, so blocks are always lifted off here, unlike in
  // SetColumnCount.
  if (m_nMergedBlocks > 0) {
    blocks = GetMergeBlocks();
    ClearBlockFlags(blocks);
  }
  const int col = position < 0 ? m_nColumnCount : position;
  // Placeholder width; the heading estimate replaces it below.
  m_arColWidths.insert(m_arColWidths.begin() + col, 0u);
  for (int r = 0; r < m_nRowCount; ++r) {
    auto& cells = m_arRows[static_cast<std::size_t>(r)];
    // Whatever format CreateCell copies into the new cell is overwritten by `format` once the
    // column is in place.
    cells.insert(cells.begin() + col, MakeCell(r, col));
  }
  ++m_nColumnCount;
  if (!blocks.empty()) {
    AdjustForInsert(blocks, false, col);
    ApplyBlocks(blocks);
  }
  // Sets the heading text in row 0 and, through SetItemText, reports the change.
  SetItemText(0, col, heading);
  // Every row, the heading row included, takes the requested format.
  for (int r = 0; r < m_nRowCount; ++r) SetItemFormat(r, col, format);
  int w = 0, h = 0;
  MeasureHeading(heading, w, h);
  // The column starts exactly as wide as its heading estimate.
  m_arColWidths[static_cast<std::size_t>(col)] = static_cast<unsigned>(std::max(0, w));
  MarkSizesChanged();
  OnLayoutChanged();
  return col;
}

int CGridModel::InsertRow(const std::string& heading, int position) {
  // -1 appends; any other position must be an existing row, where the new one is inserted before
  // it.
  if (position < -1 || (position >= 0 && position >= m_nRowCount)) return -1;
  if (m_nRowCount >= GRID_MAX_LINES) return -1;
  OnBeforeStructureChange();
  ResetSelectedRange();
  // The heading goes into column 0, so a grid with no columns first gets one.
  if (m_nColumnCount == 0 && !SetColumnCount(1)) return -1;
  std::vector<GridMergeBlock> blocks;
  if (m_nMergedBlocks > 0) {
    blocks = GetMergeBlocks();
    ClearBlockFlags(blocks);
  }
  const int row = position < 0 ? m_nRowCount : position;
  // Placeholder height; the heading estimate's height replaces it below.
  m_arRowHeights.insert(m_arRowHeights.begin() + row, 0u);
  m_arRows.insert(m_arRows.begin() + row, CellRow());
  ++m_nRowCount;
  for (int c = 0; c < m_nColumnCount; ++c) m_arRows[static_cast<std::size_t>(row)].push_back(MakeCell(row, c));
  if (!blocks.empty()) {
    AdjustForInsert(blocks, true, row);
    ApplyBlocks(blocks);
  }
  // The row's heading goes into column 0; its height comes from the same estimate as a column
  // heading's.
  SetItemText(row, 0, heading);
  int w = 0, h = 0;
  MeasureHeading(heading, w, h);
  m_arRowHeights[static_cast<std::size_t>(row)] = static_cast<unsigned>(std::max(0, h));
  MarkSizesChanged();
  OnLayoutChanged();
  return row;
}

bool CGridModel::DeleteColumn(int col) {
  if (col < 0 || col >= m_nColumnCount) return false;
  MakeDeferredRows();
  OnBeforeStructureChange();
  // Only the selection is cleared; focus is kept unless it lies in the deleted column.
  SetSelectedRange(-1, -1, -1, -1);
  std::vector<GridMergeBlock> blocks;
  if (m_nMergedBlocks > 0) {
    blocks = GetMergeBlocks();
    ClearBlockFlags(blocks);
  }
  // Focus in the deleted column is dropped; focus to its right shifts one column left below, so it
  // stays on the same cell.
  const bool focusHere = m_cellFocus.col == col;
  if (focusHere) SetFocusCell(-1, -1);
  for (int r = 0; r < m_nRowCount; ++r) {
    auto& cells = m_arRows[static_cast<std::size_t>(r)];
    DestroyCell(cells[static_cast<std::size_t>(col)], r, col);
    cells.erase(cells.begin() + col);
  }
  m_arColWidths.erase(m_arColWidths.begin() + col);
  --m_nColumnCount;
  // Deleting a fixed column leaves one fewer fixed column.
  if (col < m_nFixedColumnCount) --m_nFixedColumnCount;
  if (!focusHere && m_cellFocus.col > col) --m_cellFocus.col;
  if (!blocks.empty()) {
    // The blocks are shifted for the removed column; ClampBlocks then drops or trims any block
    // that still reaches past the last column before they are reapplied.
    AdjustForDelete(blocks, false, col);
    ClampBlocks(blocks, m_nRowCount, m_nColumnCount);
    ApplyBlocks(blocks);
  }
  MarkSizesChanged();
  OnLayoutChanged();
  return true;
}

bool CGridModel::DeleteRow(int row) {
  if (row < 0 || row >= m_nRowCount) return false;
  OnBeforeStructureChange();
  // Only the selection is cleared; focus is kept unless it lies in the deleted row, and focus
  // below it shifts up one row.
  SetSelectedRange(-1, -1, -1, -1);
  std::vector<GridMergeBlock> blocks;
  if (m_nMergedBlocks > 0) {
    blocks = GetMergeBlocks();
    ClearBlockFlags(blocks);
  }
  const bool focusHere = m_cellFocus.row == row;
  if (focusHere) SetFocusCell(-1, -1);
  auto& cells = m_arRows[static_cast<std::size_t>(row)];
  for (int c = 0; c < static_cast<int>(cells.size()); ++c) DestroyCell(cells[static_cast<std::size_t>(c)], row, c);
  // Must run before the erase, while the index still names the deleted row; a row deleted while
  // deferred lowers the count.
  ForgetDeferredRows(row, row + 1);
  m_arRows.erase(m_arRows.begin() + row);
  m_arRowHeights.erase(m_arRowHeights.begin() + row);
  --m_nRowCount;
  // Deleting a fixed row leaves one fewer fixed row.
  if (row < m_nFixedRowCount) --m_nFixedRowCount;
  if (!focusHere && m_cellFocus.row > row) --m_cellFocus.row;
  if (!blocks.empty()) {
    AdjustForDelete(blocks, true, row);
    ClampBlocks(blocks, m_nRowCount, m_nColumnCount);
    ApplyBlocks(blocks);
  }
  MarkSizesChanged();
  OnLayoutChanged();
  return true;
}

bool CGridModel::DeleteAllItems() {
  OnBeforeStructureChange();
  SetSelectedRange(-1, -1, -1, -1);
  // The remembered earlier selection is dropped too, so a later SetSelectedRange cannot restore
  // cells that no longer exist.
  m_mapPrevSelected.clear();
  m_arRowHeights.clear();
  m_arColWidths.clear();
  for (int r = 0; r < static_cast<int>(m_arRows.size()); ++r) {
    auto& cells = m_arRows[static_cast<std::size_t>(r)];
    for (int c = 0; c < static_cast<int>(cells.size()); ++c) DestroyCell(cells[static_cast<std::size_t>(c)], r, c);
  }
  m_arRows.clear();
  // Every row is gone, so no deferred row is left to count.
  m_nDeferredRows = 0;
  m_cellFocus = CGridCellAddress();
  m_nRowCount = m_nColumnCount = m_nFixedRowCount = m_nFixedColumnCount = 0;
  m_nMergedBlocks = 0;
  MarkSizesChanged();
  OnLayoutChanged();
  return true;
}

// ---------------------------------------------------------------- cells

CGridCell* CGridModel::GetCell(int row, int col) const {
  if (row < 0 || col < 0 || row >= m_nRowCount || col >= m_nColumnCount) return nullptr;
  // A row counted but not yet pushed, as during growth, gives null.
  if (static_cast<std::size_t>(row) >= m_arRows.size()) return nullptr;
  // Even a const read makes a deferred row on first touch, so const methods such as GetMergeBlocks
  // or GetItemFont can allocate cells.
  if (IsDeferredRow(row)) const_cast<CGridModel*>(this)->MakeDeferredRow(row);
  const auto& cells = m_arRows[static_cast<std::size_t>(row)];
  // A row shorter than the column count, as while columns are being appended, gives null for the
  // missing cells.
  if (static_cast<std::size_t>(col) >= cells.size()) return nullptr;
  return cells[static_cast<std::size_t>(col)].get();
}

CGridCell* CGridModel::CreateCell(int row, int col) {
  auto* cell = new CGridCell;
  // A new cell copies the format of the cell above it; cells of row 0, or of a column not yet
  // counted, start with format 0.
  if (row > 0 && col >= 0 && col < m_nColumnCount) {
    if (const CGridCell* above = GetCell(row - 1, col)) cell->m_nFormat = above->m_nFormat;
  }
  cell->m_lfFont = m_lfGrid;
  return cell;
}

void CGridModel::EmptyCell(CGridCell* cell, int row, int col) {
  // SetItemState with 0 also removes the cell from the selection map; the text is cleared
  // directly.
  SetItemState(row, col, 0);
  if (cell) cell->m_strText.clear();
}

bool CGridModel::IsValid(int row, int col) const {
  return row >= 0 && row < m_nRowCount && col >= 0 && col < m_nColumnCount;
}

bool CGridModel::IsValid(const CGridCellRange& r) const {
  // Every corner must lie inside the grid and the minimum must not pass the maximum; the default
  // range of -1s fails.
  return r.GetMinRow() >= 0 && r.GetMinCol() >= 0 && r.GetMaxRow() >= 0 && r.GetMaxCol() >= 0 &&
         r.GetMaxRow() < m_nRowCount && r.GetMaxCol() < m_nColumnCount && r.GetMinRow() <= r.GetMaxRow() &&
         r.GetMinCol() <= r.GetMaxCol();
}

// There is no lower bound, so any negative row or column counts as fixed.
bool CGridModel::IsFixedCell(int row, int col) const { return row < m_nFixedRowCount || col < m_nFixedColumnCount; }

bool CGridModel::IsCellEditable(int row, int col) const {
  const CGridCell* cell = GetCell(row, col);
  if (!cell) return false;
  // A cell is editable only when it is unlocked, the grid is editable and the cell's read-only bit
  // is clear.
  return !cell->m_bLocked && m_bEditable && (cell->m_nState & GVIS_READONLY) == 0;
}

bool CGridModel::SetCellReadOnly(int row, int col) {
  CGridCell* cell = GetCell(row, col);
  if (!cell) return false;
  // Going through SetItemState keeps the selection map in step with the state bits.
  return SetItemState(row, col, cell->m_nState | GVIS_READONLY);
}

bool CGridModel::ClearCellReadOnly(int row, int col) {
  CGridCell* cell = GetCell(row, col);
  if (!cell) return false;
  return SetItemState(row, col, cell->m_nState & ~GVIS_READONLY);
}

std::string CGridModel::GetItemText(int row, int col) const {
  const CGridCell* cell = GetCell(row, col);
  return cell ? cell->m_strText : std::string();
}

bool CGridModel::SetItemText(int row, int col, const std::string& text) {
  CGridCell* cell = GetCell(row, col);
  if (!cell) return false;
  cell->m_strText = text;
  // The change is reported before OnItemTextStored runs, and that call's answer becomes the
  // result.
  OnCellChanged(row, col);
  return OnItemTextStored(row, col);
}

bool CGridModel::SetItemState(int row, int col, unsigned state) {
  // A row whose cells are not made yet has no state but its selection, which
  // the selection map alone holds until the row is made: selecting whole
  // columns of a large table makes no row.
  if (IsValid(row, col) && IsDeferredRow(row) && (state & ~GVIS_SELECTED) == 0) {
    // m_mapSelected is keyed by SelectionKey and stores the address, so walks over it get row and
    // column back.
    if (state & GVIS_SELECTED) m_mapSelected[SelectionKey(row, col)] = CGridCellAddress(row, col);
    else m_mapSelected.erase(SelectionKey(row, col));
    return true;
  }
  // Any bit other than the selection makes a deferred row here, through GetCell.
  CGridCell* cell = GetCell(row, col);
  if (!cell) return false;
  const std::uint64_t key = SelectionKey(row, col);
  // The map gains or loses a key only when the selected bit flips, so it always lists exactly the
  // selected cells, deferred ones included.
  const bool was = (cell->m_nState & GVIS_SELECTED) != 0;
  const bool now = (state & GVIS_SELECTED) != 0;
  if (was && !now) m_mapSelected.erase(key);
  if (!was && now) m_mapSelected[key] = CGridCellAddress(row, col);
  cell->m_nState = state;
  return true;
}

unsigned CGridModel::GetItemState(int row, int col) const {
  // A deferred row is answered from the map alone; reading state never makes the row.
  if (IsValid(row, col) && IsDeferredRow(row)) return m_mapSelected.count(SelectionKey(row, col)) ? GVIS_SELECTED : 0;
  const CGridCell* cell = GetCell(row, col);
  return cell ? cell->m_nState : 0;
}

bool CGridModel::SetItemFormat(int row, int col, unsigned format) {
  CGridCell* cell = GetCell(row, col);
  if (!cell) return false;
  cell->m_nFormat = format;
  return true;
}

unsigned CGridModel::GetItemFormat(int row, int col) const {
  const CGridCell* cell = GetCell(row, col);
  return cell ? cell->m_nFormat : 0;
}

bool CGridModel::SetItemBkColour(int row, int col, GridColour colour) {
  CGridCell* cell = GetCell(row, col);
  if (!cell) return false;
  cell->m_crBack = colour;
  return true;
}

bool CGridModel::SetItemFgColour(int row, int col, GridColour colour) {
  CGridCell* cell = GetCell(row, col);
  if (!cell) return false;
  cell->m_crText = colour;
  return true;
}

bool CGridModel::SetItemFont(int row, int col, const LOGFONT& font) {
  CGridCell* cell = GetCell(row, col);
  if (!cell) return false;
  cell->m_lfFont = font;
  return true;
}

LOGFONT CGridModel::GetItemFont(int row, int col) const {
  const CGridCell* cell = GetCell(row, col);
  // A cell outside the grid reports the grid's font.
  return cell ? cell->m_lfFont : m_lfGrid;
}

// ---------------------------------------------------------------- sizes

int CGridModel::GetRowHeight(int row) const {
  // -1 marks a row outside the grid.
  if (row < 0 || row >= m_nRowCount) return -1;
  return static_cast<int>(m_arRowHeights[static_cast<std::size_t>(row)]);
}

int CGridModel::GetColumnWidth(int col) const {
  if (col < 0 || col >= m_nColumnCount) return -1;
  return static_cast<int>(m_arColWidths[static_cast<std::size_t>(col)]);
}

bool CGridModel::SetRowHeight(int row, int height) {
  // A negative height is refused.
  if (row < 0 || row >= m_nRowCount || height < 0) return false;
  m_arRowHeights[static_cast<std::size_t>(row)] = static_cast<unsigned>(height);
  MarkSizesChanged();
  return true;
}

bool CGridModel::SetColumnWidth(int col, int width) {
  if (col < 0 || col >= m_nColumnCount || width < 0) return false;
  m_arColWidths[static_cast<std::size_t>(col)] = static_cast<unsigned>(width);
  MarkSizesChanged();
  return true;
}

void CGridModel::RebuildSums() const {
  // Prefix sums with one extra entry: m_rowTops[r] is the top of row r from the grid's top, and
  // the last entry is the whole height. Example: heights 20, 25, 30 give 0, 20, 45, 75.
  m_rowTops.assign(static_cast<std::size_t>(m_nRowCount) + 1, 0);
  for (int r = 0; r < m_nRowCount; ++r)
    m_rowTops[static_cast<std::size_t>(r) + 1] =
        m_rowTops[static_cast<std::size_t>(r)] + m_arRowHeights[static_cast<std::size_t>(r)];
  m_colLefts.assign(static_cast<std::size_t>(m_nColumnCount) + 1, 0);
  for (int c = 0; c < m_nColumnCount; ++c)
    m_colLefts[static_cast<std::size_t>(c) + 1] =
        m_colLefts[static_cast<std::size_t>(c)] + m_arColWidths[static_cast<std::size_t>(c)];
  m_bSumsDirty = false;
}

long long CGridModel::RowTop(int row) const {
  if (m_bSumsDirty) RebuildSums();
  // Clamping to [0, count] lets RowTop(count) give the total height and keeps any index inside the
  // sums.
  row = std::clamp(row, 0, m_nRowCount);
  return m_rowTops[static_cast<std::size_t>(row)];
}

long long CGridModel::ColumnLeft(int col) const {
  if (m_bSumsDirty) RebuildSums();
  col = std::clamp(col, 0, m_nColumnCount);
  return m_colLefts[static_cast<std::size_t>(col)];
}

namespace {
// Saturates rather than wraps when a sum no longer fits an int.
int ClampInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }
}  // namespace

// The fixed rows' height is the top of the first non-fixed row; the same pattern gives the fixed
// width and the total sizes.
int CGridModel::GetFixedRowHeight() const { return ClampInt(RowTop(m_nFixedRowCount)); }
int CGridModel::GetFixedColumnWidth() const { return ClampInt(ColumnLeft(m_nFixedColumnCount)); }
int CGridModel::GetVirtualHeight() const { return ClampInt(RowTop(m_nRowCount)); }
int CGridModel::GetVirtualWidth() const { return ClampInt(ColumnLeft(m_nColumnCount)); }

// ---------------------------------------------------------------- merging

std::vector<GridMergeBlock> CGridModel::GetMergeBlocks() const {
  std::vector<GridMergeBlock> blocks;
  // With no blocks counted, the scan is skipped; the scan makes every deferred row through
  // GetCell.
  if (m_nMergedBlocks == 0) return blocks;
  for (int r = 0; r < m_nRowCount; ++r) {
    for (int c = 0; c < m_nColumnCount; ++c) {
      const CGridCell* cell = GetCell(r, c);
      // Only masters start a block; covered cells are reached through them.
      if (!cell || cell->m_bCovered || !cell->IsMaster()) continue;
      GridMergeBlock b;
      b.row = r;
      b.col = c;
      b.rowSpan = cell->m_nRowSpan;
      b.colSpan = cell->m_nColSpan;
      b.lock = cell->m_bLocked;
      // A plain block never hides lines, while a non-plain block with any span hides the master's
      // right or bottom line, so the flags tell the two kinds apart.
      b.plain = !cell->m_bNoRightLine && !cell->m_bNoBottomLine;
      blocks.push_back(b);
    }
  }
  return blocks;
}

void CGridModel::ClearBlockFlags(const std::vector<GridMergeBlock>& blocks) {
  // Every cell of each block, master included, goes back to unmerged, unlocked and with both lines
  // shown.
  for (const auto& b : blocks) {
    for (int i = 0; i <= b.rowSpan; ++i) {
      for (int j = 0; j <= b.colSpan; ++j) {
        CGridCell* cell = GetCell(b.row + i, b.col + j);
        if (!cell) continue;
        cell->m_bCovered = false;
        cell->m_nMasterRow = cell->m_nMasterCol = 0;
        cell->m_bLocked = false;
        cell->m_bNoRightLine = cell->m_bNoBottomLine = false;
        cell->m_nRowSpan = cell->m_nColSpan = 0;
      }
    }
  }
  // The count never drops below 0.
  m_nMergedBlocks = std::max(0, m_nMergedBlocks - static_cast<int>(blocks.size()));
}

void CGridModel::ApplyBlocks(const std::vector<GridMergeBlock>& blocks) {
  for (const auto& b : blocks) {
    CGridCell* master = GetCell(b.row, b.col);
    // A block whose master or far corner lies outside the grid is skipped and not counted.
    if (!master || !IsValid(b.row + b.rowSpan, b.col + b.colSpan)) continue;
    master->m_nRowSpan = b.rowSpan;
    master->m_nColSpan = b.colSpan;
    // Plain blocks only mark covered cells; line hiding and locking belong to the other kind.
    if (!b.plain) {
      master->m_bNoBottomLine = b.rowSpan > 0;
      master->m_bNoRightLine = b.colSpan > 0;
      master->m_bLocked = b.lock;
    }
    // Inside a non-plain block a cell hides its right line unless it is in the last column and its
    // bottom line unless it is in the last row. Example: a 2x2 block hides both lines of the
    // master, only the bottom of (0,1), only the right of (1,0) and neither of (1,1).
    for (int i = 0; i <= b.rowSpan; ++i) {
      for (int j = 0; j <= b.colSpan; ++j) {
        if (i == 0 && j == 0) continue;
        CGridCell* cell = GetCell(b.row + i, b.col + j);
        cell->m_bCovered = true;
        cell->m_nMasterRow = b.row;
        cell->m_nMasterCol = b.col;
        if (!b.plain) {
          cell->m_bLocked = b.lock;
          cell->m_bNoRightLine = j < b.colSpan;
          cell->m_bNoBottomLine = i < b.rowSpan;
        }
      }
    }
    // Each applied block is counted, so m_nMergedBlocks matches the masters GetMergeBlocks finds.
    ++m_nMergedBlocks;
  }
}

bool CGridModel::BlockFree(int row, int col, int rowSpan, int colSpan) const {
  for (int i = 0; i <= rowSpan; ++i) {
    for (int j = 0; j <= colSpan; ++j) {
      const CGridCell* cell = GetCell(row + i, col + j);
      // A missing cell, a covered cell or the master of another block anywhere in the rectangle
      // refuses the merge; blocks never overlap.
      if (!cell || cell->m_bCovered || cell->m_nRowSpan > 0 || cell->m_nColSpan > 0) return false;
    }
  }
  return true;
}

void CGridModel::MergeCells(int row, int col, int rowSpan, int colSpan, bool lock) {
  int rs = 0, cs = 0;
  // Spans are taken by absolute value; a span of INT_MIN refuses the merge.
  if (!AbsSpan(rowSpan, rs) || !AbsSpan(colSpan, cs)) return;
  if (!IsValid(row, col)) return;
  // Widened to long long so a huge span cannot overflow the sum.
  if (static_cast<long long>(row) + rs >= m_nRowCount || static_cast<long long>(col) + cs >= m_nColumnCount) return;
  // The master of a locking merge must be a non-fixed cell.
  if (IsFixedCell(row, col)) return;
  if (!BlockFree(row, col, rs, cs)) return;
  GridMergeBlock b{row, col, rs, cs, lock, false};
  // A merge of one cell only sets its lock; no block is made or counted.
  if (rs == 0 && cs == 0) {
    GetCell(row, col)->m_bLocked = lock;
    return;
  }
  ApplyBlocks({b});
  OnCellChanged(-1, -1);
}

void CGridModel::MergeCellsPlain(int row, int col, int rowSpan, int colSpan) {
  int rs = 0, cs = 0;
  if (!AbsSpan(rowSpan, rs) || !AbsSpan(colSpan, cs)) return;
  if (!IsValid(row, col)) return;
  if (static_cast<long long>(row) + rs >= m_nRowCount || static_cast<long long>(col) + cs >= m_nColumnCount) return;
  // Unlike MergeCells this needs the far corner to be fixed. Since a fixed cell is one in a fixed
  // row or in a fixed column, the block lies wholly in the header rows or wholly in the header
  // columns. Example: with 2 fixed rows, (0, 3) spanning 1 row ends at (1, 3), which is fixed.
  if (!IsFixedCell(row + rs, col + cs)) return;
  if (!BlockFree(row, col, rs, cs)) return;
  if (rs == 0 && cs == 0) return;
  ApplyBlocks({GridMergeBlock{row, col, rs, cs, false, true}});
  OnCellChanged(-1, -1);
}

void CGridModel::UnmergeCells(int row, int col) {
  CGridCell* master = GetCell(row, col);
  // Only a master that is not itself covered can be unmerged; naming a covered cell does nothing.
  if (!master || !master->IsMaster() || master->m_bCovered) return;
  GridMergeBlock b{row, col, master->m_nRowSpan, master->m_nColSpan, false, false};
  ClearBlockFlags({b});
  OnCellChanged(-1, -1);
}

void CGridModel::MergeSelection(bool lock) {
  const CGridCellRange range = GetSelectedCellRange();
  if (!IsValid(range)) return;
  // A selection of several cells is merged into one block; a single cell unmerges the block whose
  // master it is.
  if (range.Count() > 1) {
    MergeCells(range.GetMinRow(), range.GetMinCol(), range.GetMaxRow() - range.GetMinRow(),
               range.GetMaxCol() - range.GetMinCol(), lock);
    ResetSelectedRange();
  } else {
    UnmergeCells(range.GetMinRow(), range.GetMinCol());
    // SetFocusCell ignores a move to the cell that already has the focus, so clearing first makes
    // it report the focus on this cell again.
    SetFocusCell(-1, -1);
    SetFocusCell(range.GetMinRow(), range.GetMinCol());
  }
}

CGridCellAddress CGridModel::GetMasterCell(int row, int col) const {
  const CGridCell* cell = GetCell(row, col);
  // A covered cell whose master address is valid reports that master; any other cell reports
  // itself.
  if (cell && cell->m_bCovered && IsValid(cell->m_nMasterRow, cell->m_nMasterCol))
    return CGridCellAddress(cell->m_nMasterRow, cell->m_nMasterCol);
  return CGridCellAddress(row, col);
}

CGridCellRange CGridModel::GetMergedRange(int row, int col) const {
  const CGridCellAddress m = GetMasterCell(row, col);
  const CGridCell* master = GetCell(m.row, m.col);
  if (!master) return CGridCellRange(row, col, row, col);
  // The range is trimmed to the grid, and a negative span counts as 0. Example: a master at (2,3)
  // with spans 1 and 2 gives (2,3)-(3,5).
  const int endRow = std::min(m_nRowCount - 1, m.row + std::max(0, master->m_nRowSpan));
  const int endCol = std::min(m_nColumnCount - 1, m.col + std::max(0, master->m_nColSpan));
  return CGridCellRange(m.row, m.col, endRow, endCol);
}

// ---------------------------------------------------------------- focus, selection

CGridCellAddress CGridModel::SetFocusCell(CGridCellAddress cell) {
  // No change, no notification.
  if (cell == m_cellFocus) return cell;
  const CGridCellAddress old = m_cellFocus;
  // The new focus is stored before anything is reported, so handlers of both notifications and
  // OnFocusMoved already see it; the previous cell is returned.
  m_cellFocus = cell;
  if (IsValid(old)) {
    SendMessageToParent(old.row, old.col, GVN_ITEMCHANGING);
    SetItemState(old.row, old.col, GetItemState(old.row, old.col) & ~GVIS_FOCUSED);
    OnCellChanged(old.row, old.col);
  }
  if (IsValid(cell)) {
    SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GVIS_FOCUSED);
    OnCellChanged(cell.row, cell.col);
  }
  // OnFocusMoved comes after both cells' bits are updated and before the owner hears
  // GVN_ITEMCHANGED.
  OnFocusMoved(old, cell);
  if (IsValid(cell)) SendMessageToParent(cell.row, cell.col, GVN_ITEMCHANGED);
  return old;
}

// Builds the new selection in three passes: every selected cell is cleared, cells in
// m_mapPrevSelected are selected again, then each cell of the range not yet selected is selected.
// An invalid range, such as all -1s, leaves only the earlier selection. The final bool is unused.
void CGridModel::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, bool) {
  const CGridCellRange range(minRow, minCol, maxRow, maxCol);
  // The maps change as bits are cleared and set, so walk copies of them.
  const auto selected = m_mapSelected;
  // Cells inside the new range are not repainted here, since the last pass selects and repaints
  // them again.
  for (const auto& entry : selected) {
    const CGridCellAddress& c = entry.second;
    if (!IsValid(c)) continue;
    SetItemState(c.row, c.col, GetItemState(c.row, c.col) & ~GVIS_SELECTED);
    if (!range.InRange(c.row, c.col)) OnCellChanged(c.row, c.col);
  }
  // m_mapPrevSelected survives the clearing pass and is selected again whatever the range.
  const auto previous = m_mapPrevSelected;
  for (const auto& entry : previous) {
    const CGridCellAddress& c = entry.second;
    if (!IsValid(c)) continue;
    SetItemState(c.row, c.col, GetItemState(c.row, c.col) | GVIS_SELECTED);
    OnCellChanged(c.row, c.col);
  }
  // Deferred rows in the range are selected through the map alone, so selecting whole columns of a
  // large table makes no row.
  if (IsValid(range)) {
    for (int r = minRow; r <= maxRow; ++r) {
      for (int c = minCol; c <= maxCol; ++c) {
        const unsigned state = GetItemState(r, c);
        if (state & GVIS_SELECTED) continue;
        SetItemState(r, c, state | GVIS_SELECTED);
        OnCellChanged(r, c);
      }
    }
  }
}

void CGridModel::SelectAllCells() {
  // Selects every non-fixed cell; with no non-fixed rows or columns the range is invalid and
  // nothing beyond the earlier selection is selected.
  SetSelectedRange(m_nFixedRowCount, m_nFixedColumnCount, m_nRowCount - 1, m_nColumnCount - 1);
}

void CGridModel::SelectColumns(CGridCellAddress cell) {
  if (cell.col < m_nFixedColumnCount || !IsValid(cell)) return;
  // Whole columns between the selection anchor and the cell, in the non-fixed rows only.
  SetSelectedRange(m_nFixedRowCount, std::min(m_cellSelectionStart.col, cell.col), m_nRowCount - 1,
                   std::max(m_cellSelectionStart.col, cell.col));
}

void CGridModel::SelectRows(CGridCellAddress cell) {
  // Whole rows between the selection anchor and the cell, in the non-fixed columns only.
  if (cell.row < m_nFixedRowCount || !IsValid(cell)) return;
  SetSelectedRange(std::min(m_cellSelectionStart.row, cell.row), m_nFixedColumnCount,
                   std::max(m_cellSelectionStart.row, cell.row), m_nColumnCount - 1);
}

void CGridModel::SelectCells(CGridCellAddress cell) {
  // A fixed or invalid cell leaves the selection as it is; otherwise the rectangle between the
  // anchor and the cell is selected.
  if (IsFixedCell(cell.row, cell.col) || !IsValid(cell)) return;
  SetSelectedRange(std::min(m_cellSelectionStart.row, cell.row), std::min(m_cellSelectionStart.col, cell.col),
                   std::max(m_cellSelectionStart.row, cell.row), std::max(m_cellSelectionStart.col, cell.col));
}

void CGridModel::OnSelecting(const CGridCellAddress& cell) {
  // Mouse modes other than the four selecting ones leave the selection alone.
  switch (m_nMouseMode) {
    case MOUSE_SELECT_ALL: SelectAllCells(); break;
    case MOUSE_SELECT_COL: SelectColumns(cell); break;
    case MOUSE_SELECT_ROW: SelectRows(cell); break;
    case MOUSE_SELECT_CELLS: SelectCells(cell); break;
    default: break;
  }
}

CGridCellRange CGridModel::GetSelectedCellRange() const {
  // Starts inverted so that any selected cell tightens it; with nothing selected the result stays
  // (rows, cols, -1, -1), which IsValid rejects.
  CGridCellRange r(m_nRowCount, m_nColumnCount, -1, -1);
  for (const auto& entry : m_mapSelected) {
    const CGridCellAddress& c = entry.second;
    r.SetMinRow(std::min(r.GetMinRow(), c.row));
    r.SetMinCol(std::min(r.GetMinCol(), c.col));
    r.SetMaxRow(std::max(r.GetMaxRow(), c.row));
    r.SetMaxCol(std::max(r.GetMaxCol(), c.col));
  }
  return r;
}

void CGridModel::ResetSelectedRange() {
  SetSelectedRange(-1, -1, -1, -1);
  SetFocusCell(-1, -1);
}

// ---------------------------------------------------------------- geometry

void CGridModel::SetViewState(int scrollX, int scrollY, int clientWidth, int clientHeight) {
  // The model keeps the scroll position and client size itself, so every geometry query works
  // without a window.
  m_nScrollX = scrollX;
  m_nScrollY = scrollY;
  m_nClientWidth = clientWidth;
  m_nClientHeight = clientHeight;
}

// Only the stored positions are returned; the bool is unused.
int CGridModel::GetScrollPos32(int bar, bool) const { return bar == SB_VERT ? m_nScrollY : m_nScrollX; }

namespace {
// First index i in [first, last] whose offset (sums[i] - sums[first]) is at
// least pos; last when none.
int FirstAtOrPast(const CGridModel& g, bool rows, int first, int last, long long pos) {
  // Binary search over the prefix sums. Example: fixed rows 1 and heights 20, 20, 20 below them
  // give offsets 0, 20, 40; a scroll of 30 returns the row at offset 40, so a row scrolled part
  // way out counts as gone.
  if (first >= last) return first;
  auto sum = [&](int i) { return rows ? g.RowTop(i) : g.ColumnLeft(i); };
  const long long base = sum(first);
  int lo = first, hi = last;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (sum(mid) - base >= pos) hi = mid;
    else lo = mid + 1;
  }
  return lo;
}

// First index i in [from, count-1] whose far edge (sums[i+1]) exceeds limit;
// count when none.
int FirstEdgePast(const CGridModel& g, bool rows, int from, int count, long long limit) {
  auto sum = [&](int i) { return rows ? g.RowTop(i) : g.ColumnLeft(i); };
  // Binary search for the line containing pixel limit. Example: tops 0, 20, 45, 75 and limit 30:
  // the edge 20 is not past it, 45 is, so index 1.
  int lo = from, hi = count;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (sum(mid + 1) > limit) hi = mid;
    else lo = mid + 1;
  }
  return lo;
}
// Same with "at least" instead of "exceeds".
int FirstEdgeReaching(const CGridModel& g, bool rows, int from, int count, long long limit) {
  // On integer pixels, at least limit is the same as past limit - 1.
  return FirstEdgePast(g, rows, from, count, limit - 1);
}
}  // namespace

CGridCellAddress CGridModel::GetTopleftNonFixedCell() const {
  CGridCellAddress c;
  // With no non-fixed columns, first is not below last and the search returns m_nFixedColumnCount,
  // which may equal the column count; callers test for that.
  c.col = FirstAtOrPast(*this, false, m_nFixedColumnCount, m_nColumnCount - 1, GetScrollPos32(SB_HORZ));
  // The top-left row follows the same rule, from the vertical scroll position.
  c.row = FirstAtOrPast(*this, true, m_nFixedRowCount, m_nRowCount - 1, GetScrollPos32(SB_VERT));
  return c;
}

int CGridModel::LineScrollStep(int bar, bool forward) const {
  const bool vert = bar == SB_VERT;
  const CGridCellAddress tl = GetTopleftNonFixedCell();
  const int first = vert ? m_nFixedRowCount : m_nFixedColumnCount;
  const int count = vert ? m_nRowCount : m_nColumnCount;
  auto size = [&](int i) { return std::max(0, vert ? GetRowHeight(i) : GetColumnWidth(i)); };
  // Forward scrolls by the first non-empty line from the top-left; backward by the nearest
  // non-empty line above it. Lines of size 0 are skipped, and 0 means there is nowhere to go.
  if (forward) {
    for (int i = vert ? tl.row : tl.col; i >= first && i < count; ++i)
      if (size(i) > 0) return size(i);
  } else {
    for (int i = (vert ? tl.row : tl.col) - 1; i >= first; --i)
      if (size(i) > 0) return size(i);
  }
  return 0;
}

bool CGridModel::GetCellOrigin(int row, int col, int& x, int& y) const {
  if (!IsValid(row, col)) return false;
  const CGridCellAddress tl = GetTopleftNonFixedCell();
  // A non-fixed cell scrolled above or left of the top-left cell has no origin; a cell beyond the
  // client's far edge still gets one.
  if (row >= m_nFixedRowCount && row < tl.row) return false;
  if (col >= m_nFixedColumnCount && col < tl.col) return false;
  // Fixed cells sit at their absolute position; others sit after the fixed area, less what is
  // scrolled away. Example: fixed height 20, top-left row at 100 and the row at 140 give y = 60.
  if (col < m_nFixedColumnCount) x = ClampInt(ColumnLeft(col));
  else x = ClampInt(GetFixedColumnWidth() + ColumnLeft(col) - ColumnLeft(tl.col));
  if (row < m_nFixedRowCount) y = ClampInt(RowTop(row));
  else y = ClampInt(GetFixedRowHeight() + RowTop(row) - RowTop(tl.row));
  return true;
}

bool CGridModel::GetCellRect(int row, int col, GridRect& rect) const {
  int x = 0, y = 0;
  if (!GetCellOrigin(row, col, x, y)) return false;
  rect.left = x;
  rect.top = y;
  // The cell's own size, ignoring any block it belongs to.
  rect.right = x + GetColumnWidth(col);
  rect.bottom = y + GetRowHeight(row);
  return true;
}

bool CGridModel::GetBlockRect(int row, int col, GridRect& rect, bool fixedStart) const {
  // A cell outside any block gives its own rectangle.
  const CGridCellRange block = GetMergedRange(row, col);
  if (block.GetMinRow() == block.GetMaxRow() && block.GetMinCol() == block.GetMaxCol())
    return GetCellRect(block.GetMinRow(), block.GetMinCol(), rect);
  GridRect end;
  // The far corner of the block must have an origin; otherwise the rectangle falls back to the
  // single cell.
  if (!GetCellRect(block.GetMaxRow(), block.GetMaxCol(), end)) return GetCellRect(row, col, rect);
  const CGridCellAddress tl = GetTopleftNonFixedCell();
  const int mr = block.GetMinRow(), mc = block.GetMinCol();
  auto firstVisibleRow = [&](int r) { return r < m_nFixedRowCount ? r : std::max(r, tl.row); };
  auto firstVisibleCol = [&](int c) { return c < m_nFixedColumnCount ? c : std::max(c, tl.col); };
  // The start corner is clipped to the first cell that is shown, so a part scrolled away is not
  // drawn.
  CGridCellAddress start(mr, mc);
  // Without fixedStart both row and column move to the first visible. With it, a block reaching
  // non-fixed columns keeps its master row and moves only its column, one reaching only non-fixed
  // rows keeps its master column, and a block wholly in fixed cells starts at its master.
  if (!fixedStart) {
    start = CGridCellAddress(firstVisibleRow(mr), firstVisibleCol(mc));
  } else if (block.GetMaxCol() >= m_nFixedColumnCount) {
    start = CGridCellAddress(mr, firstVisibleCol(mc));
  } else if (block.GetMaxRow() >= m_nFixedRowCount) {
    start = CGridCellAddress(firstVisibleRow(mr), mc);
  }
  int x = 0, y = 0;
  // A start corner with no origin falls back to the single cell as well.
  if (!GetCellOrigin(start.row, start.col, x, y)) return GetCellRect(row, col, rect);
  rect.left = x;
  rect.top = y;
  rect.right = end.right;
  rect.bottom = end.bottom;
  return true;
}

CGridCellAddress CGridModel::GetCellFromPt(int x, int y, bool allowFixed) const {
  const CGridCellAddress tl = GetTopleftNonFixedCell();
  CGridCellAddress cell;
  const int fixedW = GetFixedColumnWidth();
  // A negative x, or an x in the fixed columns when they are not wanted, gives column -1.
  if (x < 0 || (!allowFixed && x < fixedW)) {
    cell.col = -1;
  } else if (x < fixedW) {
    cell.col = FirstEdgePast(*this, false, 0, m_nFixedColumnCount, x);
    if (cell.col >= m_nFixedColumnCount) cell.col = -1;
  } else {
    // The point is turned into a position in the whole grid. Example: fixed width 40, top-left
    // column starting at 200 and x 100 give 260, and the column whose right edge first passes 260
    // is the answer.
    const long long limit = static_cast<long long>(x) - fixedW + ColumnLeft(tl.col);
    cell.col = tl.col < m_nColumnCount ? FirstEdgePast(*this, false, tl.col, m_nColumnCount, limit) : m_nColumnCount;
    if (cell.col >= m_nColumnCount) cell.col = -1;
  }
  // Rows follow the same rules with the fixed height and the vertical position; a point past the
  // last cell gives -1.
  const int fixedH = GetFixedRowHeight();
  if (y < 0 || (!allowFixed && y < fixedH)) {
    cell.row = -1;
  } else if (y < fixedH) {
    cell.row = FirstEdgePast(*this, true, 0, m_nFixedRowCount, y);
    if (cell.row >= m_nFixedRowCount) cell.row = -1;
  } else {
    const long long limit = static_cast<long long>(y) - fixedH + RowTop(tl.row);
    cell.row = tl.row < m_nRowCount ? FirstEdgePast(*this, true, tl.row, m_nRowCount, limit) : m_nRowCount;
    if (cell.row >= m_nRowCount) cell.row = -1;
  }
  return cell;
}

CGridCellRange CGridModel::GetVisibleNonFixedCellRange(GridRect* rect) const {
  const CGridCellAddress tl = GetTopleftNonFixedCell();
  const int fixedH = GetFixedRowHeight(), fixedW = GetFixedColumnWidth();
  const int clientH = GetClientHeight(), clientW = GetClientWidth();
  // Rows: the first whose bottom reaches the client bottom ends the range.
  int i = tl.row < m_nRowCount ? FirstEdgeReaching(*this, true, tl.row, m_nRowCount, clientH - fixedH + RowTop(tl.row))
                               : tl.row;
  // When the rows end before the client's bottom, the drawn area ends at the last row's bottom.
  // Example: client height 100, fixed 20, tops 0, 30, 60, 90 from the top-left row: row 2 reaches
  // 80, so it is partly shown and the bottom is 100.
  long long bottom = i < m_nRowCount ? clientH : fixedH + RowTop(m_nRowCount) - RowTop(std::min(tl.row, m_nRowCount));
  // With no non-fixed row left on screen, only the fixed rows are drawn.
  if (tl.row >= m_nRowCount) bottom = fixedH;
  const int maxRow = std::min(i, m_nRowCount - 1);
  int j = tl.col < m_nColumnCount
              ? FirstEdgeReaching(*this, false, tl.col, m_nColumnCount, clientW - fixedW + ColumnLeft(tl.col))
              : tl.col;
  long long right =
      j < m_nColumnCount ? clientW : fixedW + ColumnLeft(m_nColumnCount) - ColumnLeft(std::min(tl.col, m_nColumnCount));
  if (tl.col >= m_nColumnCount) right = fixedW;
  const int maxCol = std::min(j, m_nColumnCount - 1);
  if (rect) {
    rect->left = 0;
    rect->top = 0;
    rect->right = ClampInt(right);
    rect->bottom = ClampInt(bottom);
  }
  return CGridCellRange(tl.row, tl.col, maxRow, maxCol);
}

CGridCellRange CGridModel::GetUnobstructedNonFixedCellRange() const {
  const CGridCellAddress tl = GetTopleftNonFixedCell();
  const int fixedH = GetFixedRowHeight(), fixedW = GetFixedColumnWidth();
  const int clientH = GetClientHeight(), clientW = GetClientWidth();
  int i = tl.row < m_nRowCount ? FirstEdgeReaching(*this, true, tl.row, m_nRowCount, clientH - fixedH + RowTop(tl.row))
                               : tl.row;
  int maxRow = std::min(i, m_nRowCount - 1);
  // The last row is dropped when it runs past the client's bottom. Example: with the tops above,
  // row 2 ends at 20 + 90 = 110 > 100, so the range stops at row 1.
  if (i < m_nRowCount && maxRow > 0 && fixedH + RowTop(i + 1) - RowTop(tl.row) > clientH) --maxRow;
  int j = tl.col < m_nColumnCount
              ? FirstEdgeReaching(*this, false, tl.col, m_nColumnCount, clientW - fixedW + ColumnLeft(tl.col))
              : tl.col;
  int maxCol = std::min(j, m_nColumnCount - 1);
  if (j < m_nColumnCount && maxCol > 0 && fixedW + ColumnLeft(j + 1) - ColumnLeft(tl.col) > clientW) --maxCol;
  return CGridCellRange(tl.row, tl.col, maxRow, maxCol);
}

CGridCellAddress CGridModel::GetBottomRightNonFixedCell() const {
  // Finds the last non-fixed cell that fits wholly within the client area.
  const CGridCellAddress tl = GetTopleftNonFixedCell();
  CGridCellAddress cell;
  const long long availW =
      GetClientWidth() + (ColumnLeft(tl.col) - ColumnLeft(m_nFixedColumnCount)) - GetFixedColumnWidth();
  // The room left for non-fixed columns, moved into whole-grid terms. Example: client 300, fixed
  // width 40, 100 pixels scrolled: 360 of room, and adding the fixed width gives a limit of 400;
  // the column before the first one ending past 400 is the answer.
  int c = FirstEdgePast(*this, false, m_nFixedColumnCount, m_nColumnCount, availW + ColumnLeft(m_nFixedColumnCount));
  // When no column ends past the limit, every column fits and the last one is returned.
  cell.col = c < m_nColumnCount ? c - 1 : m_nColumnCount - 1;
  const long long availH = GetClientHeight() + (RowTop(tl.row) - RowTop(m_nFixedRowCount)) - GetFixedRowHeight();
  int r = FirstEdgePast(*this, true, m_nFixedRowCount, m_nRowCount, availH + RowTop(m_nFixedRowCount));
  cell.row = r < m_nRowCount ? r - 1 : m_nRowCount - 1;
  return cell;
}

bool CGridModel::IsCellVisible(int row, int col) const {
  int x = 0, y = 0;
  if (!GetCellOrigin(row, col, x, y)) return false;
  // A cell that starts inside the client counts as visible even if it runs past the edge.
  return x < GetClientWidth() && y < GetClientHeight();
}

long long CGridModel::RowScreenTop(int row) const {
  // The top of a row in client coordinates; passing the row count gives the bottom of the last
  // row, which the resize tests use as a block's bottom edge.
  if (row < m_nFixedRowCount) return RowTop(row);
  return GetFixedRowHeight() + RowTop(row) - RowTop(GetTopleftNonFixedCell().row);
}

long long CGridModel::ColumnScreenLeft(int col) const {
  if (col < m_nFixedColumnCount) return ColumnLeft(col);
  return GetFixedColumnWidth() + ColumnLeft(col) - ColumnLeft(GetTopleftNonFixedCell().col);
}

// Inside a merged block only the block's outer edges are borders, so a row
// is never resized from the middle of a block.
int CGridModel::GetRowResizeTarget(int x, int y) const {
  // Rows are resized only from the fixed columns, the row headers.
  if (x >= GetFixedColumnWidth()) return -1;
  const CGridCellAddress cell = GetCellFromPt(x, y, true);
  if (!IsValid(cell)) return -1;
  const CGridCellRange block = GetMergedRange(cell.row, cell.col);
  const long long top = RowScreenTop(block.GetMinRow());
  const long long bottom = RowScreenTop(block.GetMaxRow() + 1);
  // Near the block's top edge the row above is resized (not above row 0); near the bottom edge the
  // block's last row is. Example: margin 3, block rows 4..5 from 100 to 150: y 102 gives row 3, y
  // 148 gives row 5.
  if (y - top <= GRID_RESIZE_MARGIN && block.GetMinRow() != 0) return block.GetMinRow() - 1;
  if (bottom - y <= GRID_RESIZE_MARGIN) return block.GetMaxRow();
  return -1;
}

int CGridModel::GetColumnResizeTarget(int x, int y) const {
  // Columns are resized only from the fixed rows, the column headers, by the same rule.
  if (y >= GetFixedRowHeight()) return -1;
  const CGridCellAddress cell = GetCellFromPt(x, y, true);
  if (!IsValid(cell)) return -1;
  const CGridCellRange block = GetMergedRange(cell.row, cell.col);
  const long long left = ColumnScreenLeft(block.GetMinCol());
  const long long right = ColumnScreenLeft(block.GetMaxCol() + 1);
  if (x - left <= GRID_RESIZE_MARGIN && block.GetMinCol() != 0) return block.GetMinCol() - 1;
  if (right - x <= GRID_RESIZE_MARGIN) return block.GetMaxCol();
  return -1;
}

bool CGridModel::MouseOverRowResizeArea(int x, int y) const { return GetRowResizeTarget(x, y) >= 0; }
bool CGridModel::MouseOverColumnResizeArea(int x, int y) const { return GetColumnResizeTarget(x, y) >= 0; }

bool CGridModel::ComputeScrollRanges(int& hMax, int& vMax, int& hPage, int& vPage) const {
  const int visW = GetClientWidth() - GetFixedColumnWidth();
  const int visH = GetClientHeight() - GetFixedRowHeight();
  // No room for non-fixed cells: no scroll ranges.
  if (visW <= 0 || visH <= 0) return false;
  // No non-fixed cell showing, as when there are no non-fixed rows or columns, also gives no
  // ranges.
  if (!IsValid(GetUnobstructedNonFixedCellRange())) return false;
  const int virtW = GetVirtualWidth() - GetFixedColumnWidth();
  const int virtH = GetVirtualHeight() - GetFixedRowHeight();
  hPage = visW;
  vPage = visH;
  // Ranges are in pixels of the scrolled area: the page is what shows and the maximum is what
  // remains hidden. Example: client height 300, fixed 20 and grid height 1000 give a page of 280
  // and a maximum of 700.
  hMax = visW < virtW ? virtW - visW : 0;
  vMax = visH < virtH ? virtH - visH : 0;
  return true;
}

bool CGridModel::ApplyColumnWeights(int clientWidth) {
  // Needs exactly one weight per column; otherwise no width changes.
  if (m_nColumnCount == 0 || m_arColWeights.size() != static_cast<std::size_t>(m_nColumnCount)) return false;
  unsigned long long sum = 0;
  for (unsigned w : m_arColWeights) sum += w;
  if (sum == 0 || clientWidth <= 0) return false;
  // Each column takes its share of clientWidth - 1, truncated and capped at INT_MAX. Example:
  // weights 1, 1, 2 and a client of 401 give 100, 100 and 200.
  for (int c = 0; c < m_nColumnCount; ++c) {
    const unsigned long long w =
        static_cast<unsigned long long>(clientWidth - 1) * m_arColWeights[static_cast<std::size_t>(c)] / sum;
    // Goes through SetColumnWidth, so the sums are marked for rebuilding.
    SetColumnWidth(c, static_cast<int>(std::min<unsigned long long>(w, INT_MAX)));
  }
  return true;
}
