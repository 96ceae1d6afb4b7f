/*
 * Stores report cells as a vector of rows that Resize keeps in step with m_nRows and m_nCols.
 * Bounds-checked reads return a shared static empty cell. Writes through At ignore out-of-range
 * indexes, and only SetText and AppendRow grow the table.
 */
#include "model/ReportTable.h"

#include <algorithm>

void CReportTable::Resize(int rows, int cols) {
  m_nRows = std::max(rows, 0);
  m_nCols = std::max(cols, 0);
  m_cells.resize(static_cast<std::size_t>(m_nRows));
  // Every row, old or new, is resized to the new column count, so all rows keep the same length.
  for (auto& row : m_cells) row.resize(static_cast<std::size_t>(m_nCols));
}

CReportCell* CReportTable::At(int r, int c) {
  if (r < 0 || r >= m_nRows || c < 0 || c >= m_nCols) return nullptr;
  return &m_cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
}

const CReportCell& CReportTable::Cell(int r, int c) const {
  static const CReportCell empty;
  if (r < 0 || r >= m_nRows || c < 0 || c >= m_nCols) return empty;
  return m_cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
}

void CReportTable::SetText(int r, int c, const std::string& text) {
  if (r < 0 || c < 0) return;
  // Growing never shrinks either side: writing (5, 1) into a 3×4 table resizes it to 6×4.
  if (r >= m_nRows || c >= m_nCols) Resize(std::max(r + 1, m_nRows), std::max(c + 1, m_nCols));
  At(r, c)->text = text;
}

void CReportTable::Set(int r, int c, const std::string& text, unsigned format, std::uint32_t background) {
  if (CReportCell* cell = At(r, c)) *cell = CReportCell{text, format, background};
}

void CReportTable::SetBackground(int r, int c, std::uint32_t colour) {
  if (CReportCell* cell = At(r, c)) cell->background = colour;
}

int CReportTable::AppendRow() {
  Resize(m_nRows + 1, m_nCols);
  return m_nRows - 1;
}

std::vector<std::string> CReportTable::Row(int r) const {
  std::vector<std::string> out;
  if (r < 0 || r >= m_nRows) return out;
  for (const CReportCell& cell : m_cells[static_cast<std::size_t>(r)]) out.push_back(cell.text);
  return out;
}
