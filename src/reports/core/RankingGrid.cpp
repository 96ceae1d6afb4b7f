/*
 * A rectangular grid of ranking cells, each with text, a format and a background colour. Resize
 * keeps the row and column counts equal to the stored rows and columns. Cell, Set and
 * SetBackground check both indices, so access out of range reads an empty cell or changes nothing.
 */
#include "reports/core/RankingGrid.h"

void CRankingGrid::Resize(int rows, int cols)
{
    // Negative sizes are clamped to 0.
    m_nRows = rows < 0 ? 0 : rows;
    m_nCols = cols < 0 ? 0 : cols;
    m_cells.resize(static_cast<std::size_t>(m_nRows));
    for (auto& row : m_cells)
        row.resize(static_cast<std::size_t>(m_nCols));
}

const CRankingGridCell& CRankingGrid::Cell(int r, int c) const
{
    // Any index out of range returns this shared default cell instead of touching storage.
    static const CRankingGridCell empty;
    if (r < 0 || r >= m_nRows || c < 0 || c >= m_nCols)
        return empty;
    return m_cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
}

void CRankingGrid::Set(int r, int c, const std::string& text, unsigned format)
{
    if (r < 0 || r >= m_nRows || c < 0 || c >= m_nCols)
        return;
    CRankingGridCell& cell = m_cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    cell.text = text;
    cell.format = format;
}

void CRankingGrid::SetBackground(int r, int c, std::uint32_t colour)
{
    if (r < 0 || r >= m_nRows || c < 0 || c >= m_nCols)
        return;
    m_cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)].background = colour;
}

int CRankingGrid::AppendRow()
{
    // Goes through Resize, so the new row gets m_nCols default cells; the answer is its index.
    Resize(m_nRows + 1, m_nCols);
    return m_nRows - 1;
}
