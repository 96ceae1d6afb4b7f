#pragma once
// The report card's window-free part: the page and control geometry of the
// card window, the table of one student's scores, the student line, the
// printed page's layout and the cell boxes of a table drawn on paper, and
// the comment's round trip between the student's row and the comment box.
#include <string>
#include <vector>

#include "reports/core/CardChartGeometry.h"

class CCjTable;
class CDataRow;

namespace cardchart {

constexpr unsigned kCardCellFormat = 0x8025;  // centred on one line, no prefix, ellipsis
constexpr int kRankModeClassOnly = 1;
constexpr int kRankModeClassAndGrade = 2;

// A single class without kept grade ranks has no separate grade rank.
int ReportCardRankMode(int classCount, int keepGradeRanks);
// The first student shown for the class grid's focus row (row 0 is the
// heading row; -1 means no focus).
int ReportCardFirstStudent(int focusRow);
// The row of the next student from row `from` in direction step (+1 or -1):
// rows nobody filled are no students and are passed over; -1 when there is
// none.
int ReportCardStepStudent(const CCjTable& table, int from, int step);

// Geometry of the card window. All divisions truncate toward zero.
struct CReportCardLayout {
  // `screenWidth` and `screenHeight` are the whole screen's.
  CReportCardLayout(int screenWidth, int screenHeight, int numericFields);

  PixelRect Button(int k) const;  // k = 0..3: 关闭, 上一个, 下一个, 打印
  PixelRect TitleEdit() const;
  PixelRect StudentEdit() const;
  // The table; its bottom is capped at 3·PW/4 and never above its top.
  PixelRect Grid() const;
  int CommentTop() const { return Grid().bottom + 36; }
  PixelRect CommentLabel() const;
  PixelRect CommentBox() const;
  PixelRect LibraryViewer() const;
  PixelRect TabControl() const;
  PixelRect SwitchButton() const;
  PixelRect Page() const;  // the white page painted behind the card
  int GridRows() const { return m_nNumericFields + 2; }
  int GridRowHeight() const;
  // Every column but the last 17·PW/(20·cols); the last one the rest of
  // 17·PW/20, less 1.
  std::vector<int> ColumnWidths(int columns) const;

  int m_nScreenWidth;   // W
  int m_nScreenHeight;  // H: the screen less the task bar
  int m_nPageWidth;     // PW = 3H/4
  int m_nRightEdge;     // X = W - PW/20
  int m_nNumericFields;
};

// One cell of a plain table; a master cell spans further rows and columns,
// the cells it covers are marked.
struct CCardCell {
  std::string text;
  int rowSpan = 0;
  int colSpan = 0;
  bool covered = false;
};

struct CCardTable {
  int rows = 0;
  int cols = 0;
  std::vector<std::vector<CCardCell>> cells;

  CCardTable(int nRows, int nCols);
  CCardCell& At(int r, int c) { return cells[r][c]; }
  const CCardCell& At(int r, int c) const { return cells[r][c]; }
  void Merge(int r, int c, int rowSpan, int colSpan);
};

// Columns of the class: 学籍号 and 姓名 (-1 when missing) and the numeric fields.
struct CReportCardColumns {
  explicit CReportCardColumns(const CCjTable& table);
  int m_nNumberColumn = -1;
  int m_nNameColumn = -1;
  std::vector<int> m_numeric;
};

// The heading rows and one row per numeric field for student `row`; a row
// that does not exist leaves the score and rank cells empty.
CCardTable BuildReportCardTable(const CCjTable& table, const CReportCardColumns& columns, int row, int rankMode);
// "学籍号: <number>   姓名: <name>", each part only when its column exists.
std::string ReportCardStudentLine(const CCjTable& table, const CReportCardColumns& columns, int row);

// The printed page (device units) for the device's size and resolution and
// the heights of the 32-, 18- and 15-point fonts. The page's own distances
// (margins, gaps, the table's rows, the comment's insets) are screen pixels
// at 96 dpi, taken to the device's resolution, so that on paper the parts
// stand apart as they do on screen.
constexpr int kScreenDpi = 96;
struct CReportCardPage {
  CReportCardPage(int horzRes, int vertRes, int h32, int h18, int h15, int gridRows, int dpi = kScreenDpi);

  // A distance of `pixels` screen pixels on the device.
  int Units(int pixels) const;

  int m_nDpi;               // the device's vertical resolution
  PixelRect m_rcTitle;      // the title, centred on one line
  int m_nRuleY;             // rule under the title from m_rcTitle.left to .right
  int m_nRuleWidth;         // every rule: one screen pixel, at least one device pixel
  PixelPoint m_ptStudent;   // the student line
  PixelRect m_rcGrid;       // the table
  int m_nRowHeight;         // one row of the table
  PixelPoint m_ptLabel;     // "班主任评语:"
  PixelRect m_rcFrame;      // the comment frame
  PixelRect m_rcComment;    // the comment, word-wrapped
  PixelRect m_rcSignature;  // "班主任: " + head teacher, centred on one line
};

// A cell of a table drawn into a rectangle with equal row heights and column
// widths; which of its right and bottom edges are drawn.
struct CCardCellBox {
  int row = 0;
  int col = 0;
  PixelRect rect;
  bool rightEdge = false;
  bool bottomEdge = false;
};
// Boxes of every cell not covered by a merged block, row by row.
std::vector<CCardCellBox> LayoutCardCells(const PixelRect& q, const CCardTable& table);

// The comment as the comment box shows it (line ends as line feeds) and as
// the row stores it (CR LF, at most 255 GBK bytes: what the grade file holds).
std::string CommentForDisplay(const std::string& stored);
std::string CommentForStorage(const std::string& edited);
// Writes the edited text into the row when it differs from what the row
// holds; true when the row changed.
bool SaveComment(CDataRow& row, const std::string& edited);

}  // namespace cardchart
