#pragma once
// The plain table a report shows: cell texts with their formats and
// background colours, merged blocks, fixed heading rows and columns, column
// widths and titles. The computations build it; the windows only copy it
// into a grid and read edited cells back.
#include <cstdint>
#include <string>
#include <vector>

// Cell formats: centred or left-aligned, vertically centred, one line, end
// ellipsis.
constexpr unsigned kReportCentred = 0x8025;
constexpr unsigned kReportLeft = 0x8024;
// Colours are 0x00BBGGRR; kReportNoColour keeps the grid's own colour.
constexpr std::uint32_t kReportNoColour = 0xFF000000u;
constexpr std::uint32_t kReportTotalColour = 0x0080FFFFu;  // RGB(255, 255, 128)
constexpr std::uint32_t kReportFixedColour = 0x00F0F0F0u;  // RGB(240, 240, 240)

struct CReportCell {
  std::string text;
  unsigned format = kReportCentred;
  std::uint32_t background = kReportNoColour;
};

// A merged block: the master cell, further rows below and further columns
// to the right (both 0 = not merged). `plain` blocks are header blocks (the
// grid's MergeCellsPlain); the others are ordinary unlocked merges.
struct CReportSpan {
  int row = 0;
  int col = 0;
  int rowSpan = 0;
  int colSpan = 0;
  bool plain = false;
  bool operator==(const CReportSpan& o) const {
    return row == o.row && col == o.col && rowSpan == o.rowSpan && colSpan == o.colSpan && plain == o.plain;
  }
};

class CReportTable {
 public:
  // Keeps the cells that stay inside; new cells are empty.
  void Resize(int rows, int cols);
  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nCols; }
  // Out of range: a shared empty cell for reading.
  const CReportCell& Cell(int r, int c) const;
  const std::string& GetText(int r, int c) const { return Cell(r, c).text; }
  // Grows the table to hold (r, c); nothing for a negative index.
  void SetText(int r, int c, const std::string& text);
  // Out of range: nothing.
  void Set(int r, int c, const std::string& text, unsigned format = kReportCentred,
           std::uint32_t background = kReportNoColour);
  void SetBackground(int r, int c, std::uint32_t colour);
  // Adds a row at the end and answers its index.
  int AppendRow();
  // The texts of one row (empty out of range).
  std::vector<std::string> Row(int r) const;

  int m_nFixedRows = 0;
  int m_nFixedCols = 0;
  std::vector<CReportSpan> m_spans;
  std::vector<int> m_widths;    // pixels per column; empty keeps the grid's widths
  std::string m_strTitle;       // window title; empty keeps the caption
  std::string m_strPrintTitle;  // for the reports that print under a title of their own

 private:
  CReportCell* At(int r, int c);

  int m_nRows = 0;
  int m_nCols = 0;
  std::vector<std::vector<CReportCell>> m_cells;
};
