#pragma once
// How many students of each class are among the first N of the whole grade.
#include <string>
#include <vector>

#include "model/ReportTable.h"

class CCjTable;
class CGradeCj;

namespace topn {

// What puts the whole grade in order for the count.
enum class TopNOrder {
  RankColumn,  // a "=index(" column: the whole-grade table's own order
  Total,       // no rank column: 总分, highest first
  None,        // neither: nothing can be counted
};

// The message shown when a grade has neither a rank column nor 总分.
extern const char* const kNeedsOrder;

// 10, 20, 50, 100, 200, 500.
const std::vector<int>& TopNList();

TopNOrder FindTopNOrder(const CGradeCj& grade);

// The 班级 texts of the whole-grade table (as last built) in the counted
// order: its own order after a rank column, else by 总分, highest first,
// equal totals in table order; empty for TopNOrder::None.
std::vector<std::string> RankedLabels(const CGradeCj& grade);

// Entries among the first min(n, size) of the ranked labels that equal the
// label exactly.
int CountClassInTopN(const std::vector<std::string>& ranked, const std::string& label, int n);

// Rebuilds the grade's whole-grade table, then one row per class: the label
// and its count for every N, under 班级, 前10名 ... 前500名. Without an
// order the counts stay empty.
CReportTable BuildTopNReport(CGradeCj& grade);

}  // namespace topn
