#pragma once
// The plain table an analysis dialog shows: cell texts, merged blocks, the
// fixed heading rows and columns, and the window and print titles. The
// computations build it; the dialogs only copy it into their grids.
#include <string>
#include <vector>

class CDataTable;

// A merged block: further rows below and further columns to the right of
// the master cell (both 0 = not merged).
struct CAnalysisSpan {
  int row = 0;
  int col = 0;
  int rowSpan = 0;
  int colSpan = 0;
  bool operator==(const CAnalysisSpan& o) const {
    return row == o.row && col == o.col && rowSpan == o.rowSpan && colSpan == o.colSpan;
  }
};

class CAnalysisTable {
 public:
  int GetRowCount() const { return static_cast<int>(m_cells.size()); }
  int GetColumnCount() const { return m_nCols; }
  // Resizes, keeping the texts that stay inside; new cells are empty.
  void SetSize(int rows, int cols);
  // "" when out of range.
  std::string GetText(int r, int c) const;
  // Grows the table to hold (r, c); nothing for a negative index.
  void SetText(int r, int c, const std::string& text);
  // The row's texts (empty for a row out of range).
  std::vector<std::string> Row(int r) const;

  std::vector<CAnalysisSpan> m_spans;
  int m_nFixedRows = 0;
  int m_nFixedCols = 0;
  std::string m_strWindowTitle;
  std::string m_strPrintTitle;

 private:
  std::vector<std::vector<std::string>> m_cells;
  int m_nCols = 0;
};

// The rectangle of the report windows (screen coordinates, right and bottom
// exclusive): the screen less 30 pixels of height; its middle 8/10 in both
// directions when the screen is wider than 800.
struct CReportRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const CReportRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};
CReportRect ComputeReportRect(int screenWidth, int screenHeight);

// Width of each of `columns` columns sharing the client width evenly; 0 when
// there is no column (nothing to share).
int EvenColumnWidth(int clientWidth, int columns);

// The prev/next buttons of a report that steps through classes or subjects.
enum class StepFocus { Next, Prev, Close };
struct CStepButtons {
  bool prevEnabled = false;
  bool nextEnabled = false;
  StepFocus focus = StepFocus::Close;
};
// From the previous and next index (-1 = none): the focus goes to the next
// button when it is enabled, else to the previous one, else to the close button.
CStepButtons ComputeStepButtons(int prev, int next);
