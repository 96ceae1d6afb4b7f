#pragma once
// The ranking table: a display table built from a class or the whole-grade
// table, every field but 排名, each numeric field followed by its rank
// column(s), and the two header rows that show it.
#include <memory>

#include "model/ReportTable.h"

class CCjTable;

namespace ranking {

// Rank display: 0 = 班排 and 校排 after every numeric field, 1 = one 排名.
constexpr int kRankBoth = 0;
constexpr int kRankOne = 1;

// Rebuilds `display` (a table without grade) from the source: its own field
// records and rows. selectedOnly keeps only the rows whose selected flag is
// set, in source order. A rank of 0 leaves its cell empty. The column count.
int BuildDisplayTable(const CCjTable& source, int mode, bool selectedOnly, CCjTable& display);

// The grid of the display table: two fixed header rows, the leading
// character columns fixed and grey, the texts below, and column widths in
// proportion to the field widths over max(clientWidth, 10 x display width).
CReportTable BuildRankingGrid(const CCjTable& display, int mode, int clientWidth);

}  // namespace ranking
