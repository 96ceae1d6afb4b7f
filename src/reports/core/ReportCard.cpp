/*
 * Holds the report card's logic that does not depend on a window. It chooses the rank mode and
 * steps from student to student, derives the control and page rectangles from the screen or
 * printer size, and builds the table of one student's scores with merged heading cells. It also
 * lays that table out as cell boxes for printing and converts the comment between the row's stored
 * CR LF form and the edit box's LF form. CReportCardLayout and CReportCardPage both size the grid
 * from its row count: two heading rows plus one row per numeric field.
 */
#include "reports/core/ReportCard.h"

#include <algorithm>

#include "model/CjTable.h"
#include "model/DataTable.h"
#include "model/FieldRecord.h"
#include "model/LengthString.h"
#include "platform/core/Text.h"

namespace cardchart {

int ReportCardRankMode(int classCount, int keepGradeRanks) {
  // Grade ranks are left out only when there is a single class and keepGradeRanks is 0; any other
  // input keeps both class and grade ranks.
  return classCount == 1 && keepGradeRanks == 0 ? kRankModeClassOnly : kRankModeClassAndGrade;
}

// Example: focus row 3 gives student row 2. A focus row of 0 or -1 starts at student 0.
int ReportCardFirstStudent(int focusRow) { return focusRow > 0 ? focusRow - 1 : 0; }

int ReportCardStepStudent(const CCjTable& table, int from, int step) {
  // With a step of 0 the loop below would keep testing the same row, so that case returns -1 at
  // once.
  if (step == 0) return -1;
  for (int r = from + step; r >= 0 && r < table.GetRowCount(); r += step)
    if (table.IsRowFilled(r)) return r;
  return -1;
}

// ---------------------------------------------------------------- window

CReportCardLayout::CReportCardLayout(int screenWidth, int screenHeight, int numericFields)
    : m_nScreenWidth(screenWidth),
      m_nScreenHeight(screenHeight - kTaskBarAllowance),
      m_nPageWidth(3 * m_nScreenHeight / 4),
      m_nRightEdge(m_nScreenWidth - m_nPageWidth / 20),
      m_nNumericFields(std::max(0, numericFields)) {}

// Buttons are 80×26 and start 100 pixels apart. Example: with PW = 600, button 2 starts at x = 30
// + 200 = 230.
PixelRect CReportCardLayout::Button(int k) const {
  return RectAt(m_nPageWidth / 20 + 100 * k, 7 * m_nScreenHeight / 8 + 20, 80, 26);
}

PixelRect CReportCardLayout::TitleEdit() const {
  const int pw = m_nPageWidth;
  return RectAt(pw / 10, 3 * pw / 40, 4 * pw / 5, 22);
}

PixelRect CReportCardLayout::StudentEdit() const {
  const int pw = m_nPageWidth;
  return RectAt(pw / 10, 11 * pw / 80, 4 * pw / 5, 22);
}

PixelRect CReportCardLayout::Grid() const {
  const int pw = m_nPageWidth;
  const int top = pw / 5;
  // The height grows with the subjects from a base above the grid's top, so
  // a class without subjects would give a negative height.
  const int bottom = std::max(top, std::min(3 * pw / 40 + 35 * GridRows(), 3 * pw / 4));
  return PixelRect{3 * pw / 40, top, 37 * pw / 40, bottom};
}

int CReportCardLayout::GridRowHeight() const {
  const PixelRect g = Grid();
  // The grid's height is divided evenly over its rows, less one pixel. The result is kept at 1 or
  // more, even when the grid has no height.
  return std::max(1, g.Height() / GridRows() - 1);
}

std::vector<int> CReportCardLayout::ColumnWidths(int columns) const {
  std::vector<int> widths;
  if (columns < 1) return widths;
  const int total = 17 * m_nPageWidth / 20;
  const int each = 17 * m_nPageWidth / (20 * columns);
  widths.assign(static_cast<std::size_t>(columns), each);
  // The last column takes what truncation leaves over. Example: PW = 600 and 4 columns give a
  // total of 510 and an each of 127, so the last column is 510 − 381 − 1 = 128.
  widths.back() = total - each * (columns - 1) - 1;
  return widths;
}

PixelRect CReportCardLayout::CommentLabel() const {
  return RectAt(3 * m_nPageWidth / 40, CommentTop() - 22, m_nPageWidth / 2, 22);
}

PixelRect CReportCardLayout::CommentBox() const {
  const int pw = m_nPageWidth;
  return PixelRect{3 * pw / 40, CommentTop(), 37 * pw / 40, 7 * m_nScreenHeight / 8 - pw / 80};
}

PixelRect CReportCardLayout::TabControl() const {
  const int x0 = 21 * m_nPageWidth / 20;
  const int y0 = m_nPageWidth / 20;
  return RectAt(x0, 7 * m_nScreenHeight / 8 - y0, m_nRightEdge - x0, 50);
}

PixelRect CReportCardLayout::LibraryViewer() const {
  const int x0 = 21 * m_nPageWidth / 20;
  const int y0 = m_nPageWidth / 20;
  // Ends where the tabs begin, so no line of the library hides behind them.
  const int bottom = std::min(7 * m_nScreenHeight / 8, TabControl().top);
  return PixelRect{x0, y0, m_nRightEdge, std::max(y0, bottom)};
}

PixelRect CReportCardLayout::SwitchButton() const {
  const int x0 = 21 * m_nPageWidth / 20;
  return RectAt((m_nRightEdge + x0 - 80) / 2, 7 * m_nScreenHeight / 8 + 28, 80, 25);
}

PixelRect CReportCardLayout::Page() const {
  const int pw = m_nPageWidth;
  return PixelRect{pw / 20, pw / 20, 19 * pw / 20, 7 * m_nScreenHeight / 8};
}

// ---------------------------------------------------------------- table

CCardTable::CCardTable(int nRows, int nCols)
    : rows(std::max(0, nRows)),
      cols(std::max(0, nCols)),
      cells(static_cast<std::size_t>(rows), std::vector<CCardCell>(static_cast<std::size_t>(cols))) {}

void CCardTable::Merge(int r, int c, int rowSpan, int colSpan) {
  // The spans count further cells, so the block covers rows r..r+rowSpan and columns c..c+colSpan.
  // A block that reaches past the last row or column is ignored as a whole.
  if (r < 0 || c < 0 || rowSpan < 0 || colSpan < 0 || r + rowSpan >= rows || c + colSpan >= cols) return;
  for (int i = r; i <= r + rowSpan; ++i)
    for (int j = c; j <= c + colSpan; ++j) At(i, j).covered = i != r || j != c;
  At(r, c).rowSpan = rowSpan;
  At(r, c).colSpan = colSpan;
}

CReportCardColumns::CReportCardColumns(const CCjTable& table) {
  const int cols = std::min(table.GetColumnCount(), table.GetFieldCount());
  for (int c = 0; c < cols; ++c) {
    const CFieldRecord* field = table.GetField(c);
    // When a name occurs more than once, the last matching column is used.
    if (field->m_szName == "学籍号") m_nNumberColumn = c;
    if (field->m_szName == "姓名") m_nNameColumn = c;
    if (field->IsNumeric()) m_numeric.push_back(c);
  }
}

namespace {

std::string StatText(const std::vector<std::string>& stats, int col) {
  return col >= 0 && static_cast<std::size_t>(col) < stats.size() ? stats[static_cast<std::size_t>(col)]
                                                                  : std::string();
}

}  // namespace

CCardTable BuildReportCardTable(const CCjTable& table, const CReportCardColumns& columns, int row, int rankMode) {
  const int n = static_cast<int>(columns.m_numeric.size());
  const bool gradeRanks = rankMode == kRankModeClassAndGrade;
  // The table has the subject column, the score, one or two rank columns, and the 最高分 and 平均分
  // columns: 6 columns with grade ranks, otherwise 5.
  CCardTable t(n + 2, gradeRanks ? 6 : 5);
  const int last = t.cols - 1;
  t.At(0, 0).text = "科目";
  t.Merge(0, 0, 1, 0);
  t.At(0, 1).text = "分数及成绩排名";
  // The heading spans the score and rank columns: columns 1–3 with 6 columns, or 1–2 with 5.
  t.Merge(0, 1, 0, t.cols - 4);
  t.At(1, 1).text = "分数";
  if (gradeRanks) {
    t.At(1, 2).text = "班排名";
    t.At(1, 3).text = "校排名";
  } else {
    t.At(1, 2).text = "排名";
  }
  t.At(0, last - 1).text = "班级情况";
  t.Merge(0, last - 1, 0, 1);
  t.At(1, last - 1).text = "最高分";
  t.At(1, last).text = "平均分";

  // An out-of-range row still gets subject names and class statistics; only its own cells stay
  // empty.
  const bool exists = row >= 0 && row < table.GetRowCount();
  for (int k = 0; k < n; ++k) {
    const int col = columns.m_numeric[static_cast<std::size_t>(k)];
    const int r = k + 2;
    t.At(r, 0).text = table.GetField(col)->m_szName;
    if (exists) {
      t.At(r, 1).text = table.GetText(row, col);
      t.At(r, 2).text = table.GetRankText(row, col, 1);
      if (gradeRanks) t.At(r, 3).text = table.GetRankText(row, col, 2);
    }
    // A column with no entry in m_max or m_avg gets an empty cell.
    t.At(r, last - 1).text = StatText(table.m_max, col);
    t.At(r, last).text = StatText(table.m_avg, col);
  }
  return t;
}

std::string ReportCardStudentLine(const CCjTable& table, const CReportCardColumns& columns, int row) {
  std::string line;
  if (columns.m_nNumberColumn >= 0) line += "学籍号: " + table.GetText(row, columns.m_nNumberColumn) + "   ";
  if (columns.m_nNameColumn >= 0) line += "姓名: " + table.GetText(row, columns.m_nNameColumn);
  return line;
}

// ---------------------------------------------------------------- paper

CReportCardPage::CReportCardPage(int horzRes, int vertRes, int h32, int h18, int h15, int gridRows, int dpi)
    : m_nDpi(dpi > 0 ? dpi : kScreenDpi) {
  // Margins are 100 screen pixels left and right and 20 at the bottom, scaled to the device's
  // resolution.
  PixelRect r{Units(100), 0, horzRes - Units(100), vertRes - Units(20)};
  m_rcTitle = PixelRect{r.left, r.top, r.right, r.top + h32};
  m_nRuleY = r.top + h32 + Units(10);
  m_nRuleWidth = std::max(1, Units(1));
  r.top += h32 + Units(40);
  m_ptStudent = PixelPoint{r.left, r.top};
  r.top += h18 + Units(40);
  const int rows = std::max(0, gridRows);
  m_rcGrid = r;
  // The grid grows by 60 screen pixels per row, is capped at 3/5 of the page height, and never
  // ends above its top.
  m_rcGrid.bottom = std::max(r.top, std::min(r.top + Units(60) * rows, 3 * vertRes / 5));
  // With no rows the row height is 0, which avoids a division by zero.
  m_nRowHeight = rows > 0 ? m_rcGrid.Height() / rows : 0;
  m_ptLabel = PixelPoint{r.left, m_rcGrid.bottom + Units(40)};
  m_rcFrame = PixelRect{r.left, m_rcGrid.bottom + Units(110), r.right, r.bottom};
  m_rcComment = PixelRect{m_rcFrame.left + Units(50), m_rcFrame.top + Units(50), m_rcFrame.right - Units(50),
                          m_rcFrame.bottom - Units(10)};
  m_rcSignature = PixelRect{(m_rcComment.left + m_rcComment.right) / 2, m_rcComment.bottom - h15 - Units(20),
                            m_rcComment.right, m_rcComment.bottom};
}

int CReportCardPage::Units(int pixels) const {
  const long long scaled = static_cast<long long>(pixels) * m_nDpi;
  // Scales by dpi/96 and rounds half up. Example: at 600 dpi, Units(100) = (60000 + 48) / 96 =
  // 625.
  return static_cast<int>((scaled + kScreenDpi / 2) / kScreenDpi);
}

std::vector<CCardCellBox> LayoutCardCells(const PixelRect& q, const CCardTable& table) {
  std::vector<CCardCellBox> boxes;
  if (table.rows < 1 || table.cols < 1) return boxes;
  auto y = [&](int i) {
    // Row lines are placed in proportion across q, using 64-bit products to avoid overflow.
    // Because a row's box runs from y(i) to y(i+1), adjacent cells share their edges exactly, with
    // no gaps from rounding.
    return q.top + static_cast<int>(static_cast<long long>(q.Height()) * std::min(i, table.rows) / table.rows);
  };
  auto x = [&](int j) {
    return q.left + static_cast<int>(static_cast<long long>(q.Width()) * std::min(j, table.cols) / table.cols);
  };
  for (int i = 0; i < table.rows; ++i) {
    for (int j = 0; j < table.cols; ++j) {
      const CCardCell& cell = table.At(i, j);
      if (cell.covered) continue;
      CCardCellBox box;
      box.row = i;
      box.col = j;
      box.rect = PixelRect{x(j), y(i), x(j + 1 + cell.colSpan), y(i + 1 + cell.rowSpan)};
      // An edge lying on q's own right or bottom border is not flagged.
      box.rightEdge = box.rect.right != q.right;
      box.bottomEdge = box.rect.bottom != q.bottom;
      boxes.push_back(box);
    }
  }
  return boxes;
}

// ---------------------------------------------------------------- comment

std::string CommentForDisplay(const std::string& stored) {
  std::string out;
  out.reserve(stored.size());
  for (std::size_t i = 0; i < stored.size(); ++i) {
    if (stored[i] == '\r') {
      out += '\n';
      // A CR LF pair and a lone CR both become one LF.
      if (i + 1 < stored.size() && stored[i + 1] == '\n') ++i;
    } else {
      out += stored[i];
    }
  }
  return out;
}

std::string CommentForStorage(const std::string& edited) {
  // Line ends are first made LF, so a CR LF already in the text does not become CR CR LF.
  const std::string lines = CommentForDisplay(edited);
  std::string out;
  out.reserve(lines.size() + 8);
  for (char ch : lines) {
    if (ch == '\n') out += '\r';
    out += ch;
  }
  // The text is cut to the limit counted in GBK bytes.
  std::string cut = core::CutToGbkBytes(out, kMaxLengthStringBytes);
  // A cut between CR and LF leaves no half line end behind.
  if (cut.size() < out.size() && !cut.empty() && cut.back() == '\r') cut.pop_back();
  return cut;
}

bool SaveComment(CDataRow& row, const std::string& edited) {
  // When the edited text matches what the box was filled with, the row is left untouched, even if
  // storing it would change its form.
  if (edited == CommentForDisplay(row.m_strComment)) return false;
  std::string stored = CommentForStorage(edited);
  // A text that only differs in line-end form, or beyond the cut, counts as unchanged.
  if (stored == row.m_strComment) return false;
  row.m_strComment = std::move(stored);
  return true;
}

}  // namespace cardchart
