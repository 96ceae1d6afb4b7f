/*
 * A grid of strings whose reads tolerate any index and whose writes grow it, plus small layout
 * helpers for the analysis dialogs: the report window's rectangle, even column widths and the step
 * buttons' state.
 */
#include "reports/core/AnalysisTable.h"

#include <algorithm>

void CAnalysisTable::SetSize(int rows, int cols) {
  rows = std::max(rows, 0);
  m_nCols = std::max(cols, 0);
  m_cells.resize(static_cast<std::size_t>(rows));
  for (auto& row : m_cells) row.resize(static_cast<std::size_t>(m_nCols));
}

std::string CAnalysisTable::GetText(int r, int c) const {
  // Any index outside the table reads as an empty string.
  if (r < 0 || r >= GetRowCount() || c < 0 || c >= m_nCols) return std::string();
  return m_cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
}

void CAnalysisTable::SetText(int r, int c, const std::string& text) {
  if (r < 0 || c < 0) return;
  // Writing past the edge grows the table; a 2 by 3 table given SetText(4, 5) becomes 5 by 6, with
  // the new cells empty. Negative indices are ignored.
  if (r >= GetRowCount() || c >= m_nCols) SetSize(std::max(r + 1, GetRowCount()), std::max(c + 1, m_nCols));
  m_cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = text;
}

std::vector<std::string> CAnalysisTable::Row(int r) const {
  if (r < 0 || r >= GetRowCount()) return {};
  return m_cells[static_cast<std::size_t>(r)];
}

CReportRect ComputeReportRect(int screenWidth, int screenHeight) {
  const int w = screenWidth;
  // Screens up to 800 wide use the full width and the height less 30. Wider screens get the
  // middle: 1920 by 1080 gives h 1050 and the values 192, 105, 1728, 945.
  const int h = screenHeight - 30;
  if (w <= 800) return CReportRect{0, 0, w, h};
  return CReportRect{w / 10, h / 10, 9 * w / 10, 9 * h / 10};
}

int EvenColumnWidth(int clientWidth, int columns) { return columns > 0 ? clientWidth / columns : 0; }

CStepButtons ComputeStepButtons(int prev, int next) {
  CStepButtons b;
  b.prevEnabled = prev >= 0;
  b.nextEnabled = next >= 0;
  // A negative neighbour index means no step that way. Focus goes to the next button when it is
  // enabled, else to the previous one, else to close.
  b.focus = b.nextEnabled ? StepFocus::Next : b.prevEnabled ? StepFocus::Prev : StepFocus::Close;
  return b;
}
