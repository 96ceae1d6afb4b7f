/*
 * Builds the ranking table in two steps. BuildDisplayTable copies the filled (and, if asked,
 * selected) source rows into a display table, dropping any 排名 field and putting one or two rank
 * columns after each numeric field. BuildRankingGrid then turns that display table into a grid
 * with two header rows, where each numeric field's name spans its own column and its rank columns.
 * The grid also greys the leading non-numeric columns, which it fixes, and gives each column a
 * width in proportion to its field's width.
 */
#include "reports/core/RankingTable.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/CjTable.h"
#include "model/FieldRecord.h"

namespace ranking {

namespace {

constexpr int kRankWidth = 5;

struct RankColumn {
  const char* name;
  int type;
};

std::vector<RankColumn> RankColumnsFor(const CCjTable& source, int mode) {
  // Only kRankBoth gives the two columns 班排 and 校排. Any other mode gives one 排名 column, and its
  // rank type is RANK_GRADE only when the mode is kRankOne and the source has no grade.
  if (mode != kRankBoth) return {{"排名", mode == kRankOne && !source.HasGrade() ? RANK_GRADE : RANK_CLASS}};
  return {{"班排", RANK_CLASS}, {"校排", RANK_GRADE}};
}

std::string ShownRank(const CCjTable& source, int r, int c, int type) {
  const std::string text = source.GetRankText(r, c, type);
  // A rank of "0" is shown as an empty cell.
  return text == "0" ? std::string() : text;
}

}  // namespace

int BuildDisplayTable(const CCjTable& source, int mode, bool selectedOnly, CCjTable& display) {
  std::vector<int> rows;
  const std::vector<char> filled = source.FilledRows();  // rows nobody filled are no students
  for (int r = 0; r < source.GetRowCount(); ++r)
    if ((!selectedOnly || source.GetRow(r)->m_bSelected) && filled[static_cast<std::size_t>(r)]) rows.push_back(r);
  display.m_fields.clear();
  display.SetRowCount(0);
  display.SetColumnCount(0);
  display.SetRowCount(static_cast<int>(rows.size()));

  const std::vector<RankColumn> rankColumns = RankColumnsFor(source, mode);
  int k = 0;
  for (int i = 0; i < source.GetColumnCount(); ++i) {
    const CFieldRecord* field = source.GetField(i);
    // A field named 排名 in the source is dropped here, because the rank columns are rebuilt below.
    if (!field || field->m_szName == "排名") continue;
    display.AddFieldCopy(*field);
    // The column count grows before each column's texts are written, so SetText always addresses
    // an existing column.
    display.SetColumnCount(k + 1);
    for (std::size_t d = 0; d < rows.size(); ++d) display.SetText(static_cast<int>(d), k, source.GetText(rows[d], i));
    ++k;
    if (!field->IsNumeric()) continue;
    for (const RankColumn& rank : rankColumns) {
      display.m_fields.push_back(std::make_unique<CFieldRecord>(rank.name, kRankWidth));
      display.SetColumnCount(k + 1);
      for (std::size_t d = 0; d < rows.size(); ++d)
        display.SetText(static_cast<int>(d), k, ShownRank(source, rows[d], i, rank.type));
      ++k;
    }
  }
  display.SetColumnCount(k);
  return k;
}

CReportTable BuildRankingGrid(const CCjTable& display, int mode, int clientWidth) {
  const int cols = display.GetColumnCount();
  const int rows = display.GetRowCount();
  // rankSpan is the number of rank columns that follow each numeric field: 2 for kRankBoth,
  // otherwise 1.
  const int rankSpan = mode == kRankBoth ? 2 : 1;
  CReportTable grid;
  grid.Resize(rows + 2, cols);
  grid.m_nFixedRows = 2;

  // counter starts at 3, which is at least rankSpan. Non-numeric columns before the first numeric
  // one therefore take the last branch and span both header rows. After a numeric column the
  // counter is 0, so the next rankSpan columns get their names in row 1, under that field's merged
  // name. Example with kRankBoth and columns 姓名, 语文, 班排, 校排: 姓名 spans rows 0–1; 语文 spans columns
  // 1–3 in row 0 with 分数 below it; 班排 and 校排 go in row 1.
  int counter = 3;
  int firstNumeric = -1;
  for (int j = 0; j < cols; ++j) {
    const CFieldRecord* field = display.GetField(j);
    const std::string name = field ? field->m_szName : std::string();
    if (field && field->IsNumeric()) {
      if (firstNumeric < 0) firstNumeric = j;
      // The span is capped so that a numeric field in one of the last columns never reaches past
      // the last column.
      const int span = std::min(rankSpan, cols - 1 - j);
      grid.m_spans.push_back({0, j, 0, span, true});
      grid.Set(0, j, name);
      grid.Set(1, j, "分数");
      counter = 0;
    } else if (counter < rankSpan) {
      grid.Set(1, j, name);
      ++counter;
    } else {
      grid.m_spans.push_back({0, j, 1, 0, true});
      grid.Set(0, j, name);
    }
  }
  // Every column before the first numeric one is fixed. With no numeric field, no column is fixed.
  grid.m_nFixedCols = firstNumeric < 0 ? 0 : firstNumeric;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) {
      grid.Set(i + 2, j, display.GetText(i, j));
      if (j < grid.m_nFixedCols) grid.SetBackground(i + 2, j, kReportFixedColour);
    }

  const int d = display.GetDisplayWidth();
  if (d > 0) {
    // The widths are shared over at least ten pixels per display-width unit. Example: d = 50 and
    // clientWidth = 400 give w = 500, so a field of width 5 is 50 pixels wide.
    const long long w = std::max<long long>(clientWidth, 10LL * d);
    for (int j = 0; j < cols; ++j) {
      const CFieldRecord* field = display.GetField(j);
      // A column keeps at least one pixel, even for a field of no width.
      grid.m_widths.push_back(std::max(1, static_cast<int>(w * (field ? field->m_nWidth : 0) / d)));
    }
  }
  return grid;
}

}  // namespace ranking
