#pragma once
// Copies a plain report table into a grid window and reads edited cells back;
// sizes report columns and windows so that every text shows whole.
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

// Width a column needs to show each of its texts whole, in the cell's own
// font with the cell margins; texts of blocks that span columns do not count.
int ColumnTextWidth(CGridCtrl& grid, int col);
// Client width the columns can share: the grid's inside width less the
// vertical scroll bar when the rows will need one.
int ShareableWidth(const CGridCtrl& grid);
// Sizes the columns to their texts (hidden columns stay hidden).
void FitColumnsToText(CGridCtrl& grid, ColumnFit fit);
// Sizes the columns, then grows the window (up to the screen's available
// area) until the grid shows its whole table; controls below or right of the
// grid move with its edges. A table still wider than the grid keeps its
// first `frozenColumns` columns (its row headings) in view; an editor, whose
// cells the user edits, passes 0.
void FitReportWindow(QWidget& window, CGridCtrl& grid, ColumnFit fit, int frozenColumns = 1);

// A push button that Enter never presses by itself: in a report window
// Enter goes to the focused control and never ends the window.
QPushButton* MakeReportButton(const char* text, QWidget* parent);

// Widens each shown button of a row to its text and moves the buttons after
// it right as far as needed; the window grows (within the screen's available
// area) when the row no longer fits.
void FitButtonRow(const std::vector<QAbstractButton*>& row);
