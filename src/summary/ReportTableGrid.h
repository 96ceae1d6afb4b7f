#pragma once
// Copies Tovik's plain report tables into a grid and reads edited rows back.
#include <string>
#include <vector>

#include "summary/model/ReportTables.h"

class CGridCtrl;

namespace tovik {

// Size, fixed rows and columns, texts with their formats and colours, the
// merged blocks and, when the table gives them, the column widths. Blocks of
// a table shown before are removed first.
void ShowReportTable(CGridCtrl& grid, const CReportTable& table);

// The grid's cells as a plain table (texts, formats, colours, blocks).
CReportTable ReadReportTable(const CGridCtrl& grid);

}  // namespace tovik
