#pragma once
// What the score-band, top-N, ranking, selection and condition dialogs show:
// a plain grid of texts with formats, background colours, header merges,
// fixed rows and columns and optional column widths. The dialogs only copy
// it into their grid.
#include <cstdint>
#include <string>
#include <vector>

// Cell formats of the reports: centred or left-aligned, vertically centred,
// one line, end ellipsis.
constexpr unsigned kReportCentred = 0x8025;
constexpr unsigned kReportLeft = 0x8024;
// Colours are 0x00BBGGRR; this value keeps the grid's own colour.
constexpr std::uint32_t kReportNoColour = 0xFF000000u;
constexpr std::uint32_t kReportTotalColour = 0x0080FFFFu;  // RGB(255, 255, 128)
constexpr std::uint32_t kReportFixedColour = 0x00F0F0F0u;  // RGB(240, 240, 240)

struct CRankingGridCell {
    std::string text;
    unsigned format = kReportCentred;
    std::uint32_t background = kReportNoColour;
};

// A block of header cells shown as one: the cell and rowSpan further rows,
// colSpan further columns.
struct CRankingGridMerge {
    int row = 0;
    int col = 0;
    int rowSpan = 0;
    int colSpan = 0;
};

class CRankingGrid {
public:
    // Every cell is kept; a smaller size cuts, a larger one adds empty cells.
    void Resize(int rows, int cols);
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    // Out-of-range cells: a shared empty cell for reading, nothing for writing.
    const CRankingGridCell& Cell(int r, int c) const;
    const std::string& Text(int r, int c) const { return Cell(r, c).text; }
    void Set(int r, int c, const std::string& text, unsigned format = kReportCentred);
    void SetBackground(int r, int c, std::uint32_t colour);
    // Adds a row at the end and answers its index.
    int AppendRow();

    int m_nFixedRows = 0;
    int m_nFixedCols = 0;
    std::vector<CRankingGridMerge> m_merges;
    std::vector<int> m_widths;  // per column in pixels; empty keeps the grid's defaults

private:
    int m_nRows = 0;
    int m_nCols = 0;
    std::vector<std::vector<CRankingGridCell>> m_cells;
};
