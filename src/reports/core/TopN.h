#pragma once
// How many students of each class are among the first N of the whole grade.
#include <string>
#include <vector>

#include "model/ReportTable.h"

class CCjTable;
class CGradeCj;

namespace topn {

// 10, 20, 50, 100, 200, 500.
const std::vector<int>& TopNList();

// Rows among the first min(n, rows) of the whole-grade table whose 班级
// column equals the label exactly.
int CountClassInTopN(const CCjTable& gradeTable, const std::string& label, int n);

// Rebuilds the grade's whole-grade table, then one row per class: the label
// and its count for every N, under 班级, 前10名 ... 前500名.
CReportTable BuildTopNReport(CGradeCj& grade);

}  // namespace topn
