#pragma once
// Copies a plain report table into a grid window and reads edited cells back.
#include "model/ReportTable.h"

class CGridCtrl;

// What becomes of the cells a grid showed before: KeepWidths leaves the
// widths of the columns that remain (the table's widths still apply);
// FreshCells starts from new cells at the grid's default widths.
enum class ReportGridCells {
  KeepWidths,  // the columns that remain keep their widths
  FreshCells   // new cells at the default widths
};

// Replaces what the grid showed: its blocks are removed, then size, fixed
// rows and columns, texts with their formats and colours, the merged blocks
// and, when the table gives them, the column widths.
void ShowReportTable(CGridCtrl& grid, const CReportTable& table, ReportGridCells cells = ReportGridCells::KeepWidths);

// The grid's cells as a plain table (texts, formats, colours, blocks, widths).
CReportTable ReadReportTable(const CGridCtrl& grid);
