/*
 * Counts, for each class, how many of its students are among the first N of the whole grade, for
 * each N in a fixed list. The grade's order comes from a rank-formula field when one exists, else
 * from 总分 sorted downwards, else there is none. RankedLabels lists the whole-grade table's 班级
 * cells in that order. CountClassInTopN counts exact label matches in the first N of that list.
 * BuildTopNReport rebuilds the whole-grade table first, because RankedLabels reads the table as
 * last built.
 */
#include "reports/core/TopN.h"

#include <algorithm>
#include <numeric>

#include "model/CjTable.h"
#include "model/FormulaEngine.h"
#include "model/GradeCj.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace topn {

const char* const kNeedsOrder = "统计前N名需要排名列(计算公式为=index(...))或总分列，本年级两者都没有!";

namespace {
constexpr const char* kTotal = "总分";

// Any one field whose formula is of the rank kind is enough.
bool HasRankColumn(const CGradeCj& grade) {
  for (int i = 0; i < grade.GetFieldCount(); ++i)
    if (formula::GetFormulaKind(grade.GetField(i)->m_szFormula) == formula::FormulaKind::Rank) return true;
  return false;
}
}  // namespace

const std::vector<int>& TopNList() {
  static const std::vector<int> list = {10, 20, 50, 100, 200, 500};
  return list;
}

TopNOrder FindTopNOrder(const CGradeCj& grade) {
  if (HasRankColumn(grade)) return TopNOrder::RankColumn;
  if (grade.FindField(kTotal) >= 0) return TopNOrder::Total;
  return TopNOrder::None;
}

std::vector<std::string> RankedLabels(const CGradeCj& grade) {
  std::vector<std::string> labels;
  const CCjTable* table = grade.m_pGradeTable.get();
  const TopNOrder order = FindTopNOrder(grade);
  if (!table || order == TopNOrder::None) return labels;
  const int rows = table->GetRowCount();
  // The identity order stands as it is when a rank column orders the table.
  std::vector<int> index(static_cast<std::size_t>(rows));
  std::iota(index.begin(), index.end(), 0);
  if (order == TopNOrder::Total) {
    // Column 0 of the whole-grade table is 班级: fields follow one further.
    const int col = grade.FindField(kTotal) + 1;
    std::vector<double> values(index.size());
    for (int r = 0; r < rows; ++r) values[static_cast<std::size_t>(r)] = core::ReadCellNumber(table->GetText(r, col));
    // As the grade ranks order them: by 32-bit key, equal keys by their full
    // value. The key only rounds the value, so that is the full value's
    // order; equal totals keep table order (class by class, as the file
    // holds them).
    std::stable_sort(index.begin(), index.end(), [&values](int a, int b) {
      return values[static_cast<std::size_t>(a)] > values[static_cast<std::size_t>(b)];
    });
  }
  labels.reserve(index.size());
  for (int r : index) labels.push_back(table->GetText(r, 0));
  return labels;
}

int CountClassInTopN(const std::vector<std::string>& ranked, const std::string& label, int n) {
  // The clamp keeps the count inside the list. N = 500 with 320 students counts every entry, and a
  // negative N counts none.
  const auto m = static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(ranked.size())));
  return static_cast<int>(std::count(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(m), label));
}

CReportTable BuildTopNReport(CGradeCj& grade) {
  // The rebuild must come before RankedLabels, which reads this table.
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
  // Without an order the rows still list every class, with their count cells left empty.
  const bool counted = FindTopNOrder(grade) != TopNOrder::None;
  const std::vector<std::string> ranked = RankedLabels(grade);
  for (int slot = grade.FirstClass(); slot >= 0; slot = grade.NextClass(slot)) {
    const CCjTable* cls = grade.GetClass(slot);
    const int r = grid.AppendRow();
    grid.Set(r, 0, cls->m_strLabel);
    if (!counted) continue;
    for (std::size_t j = 0; j < list.size(); ++j)
      grid.Set(r, static_cast<int>(j) + 1, core::FormatInt(CountClassInTopN(ranked, cls->m_strLabel, list[j])));
  }
  return grid;
}

}  // namespace topn
