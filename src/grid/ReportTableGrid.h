#pragma once
// Copies a plain report table into a grid window and reads edited cells back;
// sizes report columns and windows so that every text shows whole.
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/ReportTable.h"

class CGridCtrl;
class QAbstractButton;
class QPushButton;
class QWidget;

// What becomes of the cells a grid showed before: KeepWidths leaves the
// widths of the columns that remain (the table's widths still apply);
// FreshCells starts from new cells at the grid's default widths.
enum class ReportGridCells {
  KeepWidths,  // columns that remain keep their widths
  FreshCells,  // new cells at the grid's default widths
};

// How report columns are sized to their texts.
enum class ColumnFit {
  Widen,  // a column only grows, to its widest text; the widths given stay the least
  Share,  // shared evenly while every text fits the share; else widest text, room left shared
};

// Replaces what the grid showed: its blocks are removed, then size, fixed
// rows and columns, texts with their formats and colours, the merged blocks
// and, when the table gives them, the column widths.
void ShowReportTable(CGridCtrl& grid, const CReportTable& table, ReportGridCells cells = ReportGridCells::KeepWidths);

// The grid's cells as a plain table (texts, formats, colours, blocks, widths).
CReportTable ReadReportTable(const CGridCtrl& grid);

// Widths the texts of a grid's last rows need, taken from where the texts
// come from: a grid whose rows are made only when they are shown gives them,
// so that sizing its columns makes no row.
struct CPendingTextWidths {
  int firstRow = 0;         // the rows from here on are not read from the grid
  std::vector<int> widths;  // per column, as ColumnTextWidth measures normal cells
  // Per column, in bold as a fixed column's cells are measured; a column
  // beyond it keeps its normal width when it is made fixed.
  std::vector<int> boldWidths;
};

// Measures texts as the grid's normal cells show them (GetCellExtent's
// width), fast enough for every text of a large table: each character's
// advance is measured once, to a fraction of a pixel, and a text's width is
// the sum of its characters' advances, rounded up. Rounded one by one, the
// advances would add up to less than the text laid out whole, or to more,
// and another text would look the widest. Laid out whole, a text may still
// differ by a pixel (kerning): measure the widest again with ExactWidth.
class CCellTextMeter {
 public:
  // Bold: as the cells of fixed rows and columns.
  explicit CCellTextMeter(const CGridCtrl& grid, bool bold = false);
  int Width(std::string_view text);
  // The text laid out whole, as GetCellExtent measures it.
  int ExactWidth(const std::string& text) const;

 private:
  // Advances are kept in 64ths of a pixel, as the font engine places glyphs.
  static constexpr int kFractions = 64;
  int Advance(char32_t ch);

  QFont m_font;
  QFontMetrics m_metrics;
  QFontMetricsF m_fractions;
  int m_nMargins;
  int m_ascii[0x80];       // the advances most texts need, close at hand
  std::vector<int> m_bmp;  // advance per character of the basic plane; -1 = not measured yet
  std::unordered_map<char32_t, int> m_other;
};

// Width a column needs to show each of its texts whole, in the cell's own
// font with the cell margins; texts of blocks that span columns do not count.
int ColumnTextWidth(CGridCtrl& grid, int col);
// Client width the columns can share: the grid's inside width less the
// vertical scroll bar when the rows will need one.
int ShareableWidth(const CGridCtrl& grid);
// Sizes the columns to their texts (hidden columns stay hidden).
void FitColumnsToText(CGridCtrl& grid, ColumnFit fit, const CPendingTextWidths* pending = nullptr);
// Sizes the columns, then grows the window (up to the screen's available
// area) until the grid shows its whole table; controls below or right of the
// grid move with its edges. A table still wider than the grid keeps its
// first `frozenColumns` columns (its row headings) in view; an editor, whose
// cells the user edits, passes 0.
void FitReportWindow(QWidget& window, CGridCtrl& grid, ColumnFit fit, int frozenColumns = 1,
                     const CPendingTextWidths* pending = nullptr);

// A push button that Enter never presses by itself: in a report window
// Enter goes to the focused control and never ends the window.
QPushButton* MakeReportButton(const char* text, QWidget* parent);

// Widens each shown button of a row to its text and moves the buttons after
// it right as far as needed; the window grows (within the screen's available
// area) when the row no longer fits.
void FitButtonRow(const std::vector<QAbstractButton*>& row);
