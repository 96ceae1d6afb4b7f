#include "reports/core/TopN.h"

#include <algorithm>

#include "model/CjTable.h"
#include "model/GradeCj.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace topn {

const std::vector<int>& TopNList() {
  static const std::vector<int> list = {10, 20, 50, 100, 200, 500};
  return list;
}

int CountClassInTopN(const CCjTable& gradeTable, const std::string& label, int n) {
  const int m = std::min(n, gradeTable.GetRowCount());
  int count = 0;
  for (int i = 0; i < m; ++i)
    if (gradeTable.GetText(i, 0) == label) ++count;
  return count;
}

CReportTable BuildTopNReport(CGradeCj& grade) {
  grade.BuildGradeTable();
  const std::vector<int>& list = TopNList();
  CReportTable grid;
  const int cols = static_cast<int>(list.size()) + 1;
  grid.Resize(1, cols);
  grid.m_nFixedRows = 1;
  grid.m_nFixedCols = 1;
  grid.Set(0, 0, "班级");
  for (std::size_t j = 0; j < list.size(); ++j)
    grid.Set(0, static_cast<int>(j) + 1, core::FormatMessage("前%d名", {core::FormatInt(list[j])}));
  const CCjTable* table = grade.m_pGradeTable.get();
  for (int slot = grade.FirstClass(); slot >= 0; slot = grade.NextClass(slot)) {
    const CCjTable* cls = grade.GetClass(slot);
    const int r = grid.AppendRow();
    grid.Set(r, 0, cls->m_strLabel);
    for (std::size_t j = 0; j < list.size(); ++j)
      grid.Set(r, static_cast<int>(j) + 1,
               core::FormatInt(table ? CountClassInTopN(*table, cls->m_strLabel, list[j]) : 0));
  }
  return grid;
}

}  // namespace topn
